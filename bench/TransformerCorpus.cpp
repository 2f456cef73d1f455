// Writes the test texts of bench/transformer.sh:
//   TransformerCorpus ascii|accents|oneline|lines <bytes> <file>   (the file may be a pipe;
//   oneline is one single line, lines the same mix of words in short lines)
//   TransformerCorpus small <count> <folder>                 (files of 1 to 4 KB)
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Deterministic, so every run measures the same bytes.
class Random
{
public:
    // Three xorshift steps (13, 7, 17) advance the 64-bit state, and the modulo brings the result
    // into 0 to bound - 1; bound must be above zero.
    std::uint32_t next(std::uint32_t bound)
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 7;
        m_state ^= m_state << 17;
        return static_cast<std::uint32_t>(m_state % bound);
    }

private:
    // Every Random starts from this fixed non-zero seed, so each writeFile call and each
    // writeSmallFiles run draws the same sequence.
    std::uint64_t m_state = 0x2021083120210831ULL;
};

const std::vector<std::string_view> kPlainWords = {
    "the",  "quick", "brown", "fox",    "jumps", "over", "lazy",   "dog",    "and",
    "then", "some",  "more",  "plain",  "words", "text", "file",   "of",     "a",
    "with", "every", "line",  "number", "42",    "page", "report", "(note)", "data,",
};

// These words are multi-byte UTF-8, so one pick can add several bytes to the buffer while counting
// as one word.
const std::vector<std::string_view> kAccentedWords = {
    // French, German, Spanish, Portuguese
    "été",
    "à",
    "côté",
    "garçon",
    "naïve",
    "crème",
    "brûlée",
    "Straße",
    "Müller",
    "Größe",
    "über",
    "mañana",
    "niño",
    "pingüino",
    "São",
    "coração",
    "ação",
    // Vietnamese
    "Việt",
    "Nam",
    "Nguyễn",
    "Trần",
    "Phạm",
    "Hà",
    "Nội",
    "Đà",
    "Nẵng",
    "người",
    "tiếng",
    // Polish, Czech, Slovak, Hungarian, Romanian, Turkish, Nordic
    "Łódź",
    "Kraków",
    "źdźbło",
    "Dvořák",
    "Příbram",
    "žluťoučký",
    "kůň",
    "úpěl",
    "ďábelské",
    "ódy",
    "Ľudovít",
    "őrült",
    "fűszer",
    "București",
    "Timișoara",
    "Ağrı",
    "İstanbul",
    "Şişli",
    "Çankaya",
    "Ærøskøbing",
    "Øresund",
    "Þórshöfn",
    "Reykjavík",
    "Åland",
    // Greek and Cyrillic: no plain form
    "Ελλάδα",
    "Москва",
    // Typography
    "“quoted”",
    "—",
    "½",
    "…",
};

// Fills a buffer until it holds at least 65536 bytes, then writes only what is still owed, so the
// last chunk may stop in the middle of a word.
void writeText(
    std::FILE* file, std::uint64_t bytes, Random& random, int accentPercent, bool breakLines)
{
    std::string buffer;
    std::uint64_t written = 0;
    int wordsInLine = 0;
    while (written < bytes) {
        buffer.clear();
        while (buffer.size() < (1 << 16)) {
            // accentPercent is a chance per word out of 100: with 60, about 60 words in 100 come
            // from kAccentedWords.
            const bool accented = static_cast<int>(random.next(100)) < accentPercent;
            const auto& words = accented ? kAccentedWords : kPlainWords;
            buffer += words[random.next(static_cast<std::uint32_t>(words.size()))];
            // wordsInLine survives across chunks, and the limit of 8 + next(8), so 8 to 15, is
            // drawn again for each word; without breakLines every separator is a space.
            if (breakLines && ++wordsInLine >= 8 + static_cast<int>(random.next(8))) {
                buffer += '\n';
                wordsInLine = 0;
            } else {
                buffer += ' ';
            }
        }
        // Example: with 100000 bytes, the first pass writes a whole buffer of just over 65536
        // bytes, and the second writes only the remainder.
        const std::size_t count =
            static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), bytes - written));
        // A short write, such as to a pipe whose reader has gone, ends the process with status 1.
        if (std::fwrite(buffer.data(), 1, count, file) != count)
            std::exit(1);
        written += count;
    }
}

// Returns the process exit status: 1 when the file cannot be opened or closed, otherwise 0.
int writeFile(const char* path, std::uint64_t bytes, int accentPercent, bool breakLines)
{
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr)
        return 1;
    Random random;
    writeText(file, bytes, random, accentPercent, breakLines);
    return std::fclose(file) == 0 ? 0 : 1;
}

// One Random feeds every file, so each file gets a different size and text, yet the whole set
// comes out the same on each run.
int writeSmallFiles(int count, const std::string& folder)
{
    Random random;
    for (int i = 0; i < count; ++i) {
        const std::string path = folder + "/" + std::to_string(i) + ".txt";
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (file == nullptr)
            return 1;
        // 1024 + next(3072) gives 1024 to 4095 bytes, with 20 percent accented words and short
        // lines.
        writeText(file, 1024 + random.next(3 * 1024), random, 20, true);
        std::fclose(file);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(
            stderr, "usage: %s ascii|accents|oneline|lines|small <size> <path>\n", argv[0]);
        return 2;
    }
    const std::string_view kind = argv[1];
    // No parsing check: text that is not a number gives 0, which writes an empty file. For
    // "small", this value is the file count.
    const std::uint64_t size = std::strtoull(argv[2], nullptr, 10);
    if (kind == "ascii")
        return writeFile(argv[3], size, 3, true);
    if (kind == "accents")
        return writeFile(argv[3], size, 60, true);
    if (kind == "oneline")
        return writeFile(argv[3], size, 30, false);
    if (kind == "lines")
        return writeFile(argv[3], size, 30, true);
    if (kind == "small")
        return writeSmallFiles(static_cast<int>(size), argv[3]);
    // An unknown kind exits with 2, like a wrong argument count, but prints no usage.
    return 2;
}

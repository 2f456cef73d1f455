#include "transformer/ByteSink.h"
#include "transformer/Folding.h"
#include "transformer/FoldingSink.h"
#include "transformer/LineDecoder.h"
#include "transformer/MemorySource.h"

#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <string>

using transformer::EightBitCodePage;

namespace {

std::string fold(std::string_view input)
{
    return transformer::foldText(input, EightBitCodePage::Windows1252);
}

struct TextCase
{
    const char* name;
    std::string input;
    std::string expected;
};

const TextCase kTextCases[] = {
    {"empty input gives empty output", "", ""},
    {"last line without a break", "abc", "abc\r\n"},
    {"no extra empty line", "abc\r\n", "abc\r\n"},
    {"lone lf and lone cr", "a\nb\rc", "a\r\nb\r\nc\r\n"},
    {"empty lines stay", "a\n\n\r\r\nb", "a\r\n\r\n\r\n\r\nb\r\n"},
    {"sample sentence in utf8",
     "Pok\xC3\xA9mon becomes Pokemon and \xC3\x96land becomes Oland",
     "Pokemon becomes Pokemon and Oland becomes Oland\r\n"},
    {"sample sentence in windows-1252",
     "Pok\xE9mon becomes Pokemon and \xD6land becomes Oland",
     "Pokemon becomes Pokemon and Oland becomes Oland\r\n"},
    {"times sign is never a replacement character",
     "2\xC3\x97"
     "3",
     "2*3\r\n"},
    {"hebrew-held signs are not corrupted",
     "\xC2\xA0\xC3\x97\xC3\xB7\xC2\xA3\xC2\xB0\xC2\xAB\xC2\xBB\xC2\xBD\xC2\xB5",
     " */GBPdeg<<>> 1/2u\r\n"},
    {"nul passes", std::string("a\0b", 3), std::string("a\0b\r\n", 5)},
    // A capital spelled with two letters is in title case before a small letter only.
    {"capital digraphs in utf8",
     "\xC3\x9E\xC3\xB3runn \xC3\x86gir \xC3\x86GIR \xC3\x86 \xC5\x92uvre \xC6\xA9"
     "a \xC4\xB2ssel",
     "Thorunn Aegir AEGIR AE Oeuvre Sha IJssel\r\n"},
    {"capital digraphs in windows-1252",
     "\xDE\xF3runn \xC6gir \xC6GIR \xC6 \x8Cuvre \xC6\xE6",
     "Thorunn Aegir AEGIR AE Oeuvre Aeae\r\n"},
    {"capital digraphs in utf-16",
     std::string(
         "\xFF\xFE\xDE\x00\xF3\x00\x72\x00\x75\x00\x6E\x00\x6E\x00\x20\x00\xC6\x00\x47\x00\x49\x00"
         "\x52\x00\x20\x00\xC6\x00\x20\x00\x52\x01\x75\x00\x76\x00\x72\x00\x65\x00\x20\x00\xC6\x00",
         44),
     "Thorunn AEGIR AE Oeuvre AE\r\n"},
    {"utf8 mark",
     "\xEF\xBB\xBF"
     "caf\xC3\xA9",
     "cafe\r\n"},
    {"utf16le mark",
     std::string("\xFF\xFE"
                 "c\0a\0f\0\xE9\0\n\0",
                 12),
     "cafe\r\n"},
    {"utf16be mark", std::string("\xFE\xFF\0c\0a\0f\0\xE9", 10), "cafe\r\n"},
    {"utf32le mark", std::string("\xFF\xFE\0\0\xE9\0\0\0", 8), "e\r\n"},
    {"utf32be mark", std::string("\0\0\xFE\xFF\0\0\0\xE9", 8), "e\r\n"},
    {"mark alone", "\xEF\xBB\xBF", ""},
    {"malformed utf16 folds to question marks",
     std::string("\xFF\xFE\x00\xDC"
                 "a\0b",
                 7),
     "?a?\r\n"},
    {"decomposed letters fold like precomposed ones", "e\xCC\x81O\xCC\x88", "eO\r\n"},
    {"each line decided alone", "caf\xC3\xA9\ncaf\xE9", "cafe\r\ncafe\r\n"},
    {"soft hyphen vanishes", "Silben\xC2\xADtrennung", "Silbentrennung\r\n"},
    {"greek and cyrillic become one question mark each", "\xCE\xB1\xCE\xB2 \xD0\x96", "?? ?\r\n"},
    {"emoji is one question mark", "\xF0\x9F\x98\x80!", "?!\r\n"},
    {"vietnamese", "Vi\xE1\xBB\x87t Nam", "Viet Nam\r\n"},
};

} // namespace

TEST(FoldText, ConvertsBytesToAsciiLines)
{
    for (const TextCase& c : kTextCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fold(c.input), c.expected);
    }
}

// Every single byte, read in the Windows-1252 fallback (a lone high byte is never UTF-8).
TEST(FoldText, EveryByteAloneFoldsToItsAsciiFormAndOneLineEnd)
{
    const char* const kHighBytes[128] = {
        "EUR", "?",   ",", "f",   ",,",   "...",  "+",    "++", // 80
        "^",   "%0",  "S", "<",   "OE",   "?",    "Z",    "?",  // 88
        "?",   "'",   "'", "\"",  "\"",   "*",    "-",    "-",  // 90
        "~",   "TM",  "s", ">",   "oe",   "?",    "z",    "Y",  // 98
        " ",   "!",   "c", "GBP", "$",    "Y",    "|",    "S",  // A0
        "\"",  "(C)", "a", "<<",  "!",    "",     "(R)",  "-",  // A8
        "deg", "+/-", "2", "3",   "'",    "u",    "P",    "-",  // B0
        ",",   "1",   "o", ">>",  " 1/4", " 1/2", " 3/4", "?",  // B8
        "A",   "A",   "A", "A",   "A",    "A",    "AE",   "C",  // C0
        "E",   "E",   "E", "E",   "I",    "I",    "I",    "I",  // C8
        "D",   "N",   "O", "O",   "O",    "O",    "O",    "*",  // D0
        "O",   "U",   "U", "U",   "U",    "Y",    "TH",   "ss", // D8
        "a",   "a",   "a", "a",   "a",    "a",    "ae",   "c",  // E0
        "e",   "e",   "e", "e",   "i",    "i",    "i",    "i",  // E8
        "d",   "n",   "o", "o",   "o",    "o",    "o",    "/",  // F0
        "o",   "u",   "u", "u",   "u",    "y",    "th",   "y",  // F8
    };
    for (int byte = 0; byte <= 0xFF; ++byte) {
        SCOPED_TRACE(byte);
        const std::string input(1, static_cast<char>(byte));
        std::string expected;
        if (byte == '\r' || byte == '\n')
            expected = "\r\n";
        else if (byte < 0x80)
            expected = input + "\r\n";
        else
            expected = std::string(kHighBytes[byte - 0x80]) + "\r\n";
        EXPECT_EQ(fold(input), expected);
    }
}

namespace {

// Lines by the splitting rule: CR LF, lone CR and lone LF each end one; a last unterminated
// line counts too.
std::size_t countLines(std::string_view bytes)
{
    std::size_t lines = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n' ||
            (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n')))
            ++lines;
    }
    if (!bytes.empty() && bytes.back() != '\n' && bytes.back() != '\r')
        ++lines;
    return lines;
}

} // namespace

// Random bytes without a mark: output is ASCII, every line ends in CR LF, and there are as many
// lines as the input has.
TEST(FoldText, RandomBytesGiveAsciiLinesOfTheSameCount)
{
    std::mt19937 random(20210831);
    for (int round = 0; round < 300; ++round) {
        std::string input = "x"; // no byte-order mark, so the lines are the bytes' lines
        for (std::size_t i = random() % 400; i > 0; --i)
            input += static_cast<char>(random() % 4 == 0 ? "\r\n\xC3\xE2"[random() % 4]
                                                         : random() % 256);
        const std::string output = fold(input);
        SCOPED_TRACE(round);
        std::size_t crlf = 0;
        for (std::size_t i = 0; i < output.size(); ++i) {
            ASSERT_LT(static_cast<unsigned char>(output[i]), 0x80u);
            if (output[i] == '\n') {
                ASSERT_GT(i, 0u);
                ASSERT_EQ(output[i - 1], '\r');
                ++crlf;
            } else if (output[i] == '\r') {
                ASSERT_TRUE(i + 1 < output.size() && output[i + 1] == '\n');
            }
        }
        EXPECT_EQ(crlf, countLines(input));
        EXPECT_TRUE(output.ends_with("\r\n"));
    }
}

TEST(FoldText, LineLongerThanABlockKeepsConstantShape)
{
    // Two megabytes in one line: valid UTF-8 throughout, so every block folds the same way.
    std::string input;
    for (int i = 0; i < 1 << 20; ++i)
        input += "\xC3\xA9";
    const std::string output = fold(input);
    EXPECT_EQ(output.size(), (1u << 20) + 2);
    EXPECT_EQ(output.find_first_not_of('e'), 1u << 20);
}

namespace {

// Reads each block only at the next write() or wait(), as a sink that writes on a thread of its
// own may: a block that the fold changes before then shows in the text.
class LateReadingSink : public transformer::ByteSink
{
public:
    void write(const char* data, std::size_t size) override
    {
        wait();
        m_block = {data, size};
    }

    void wait() noexcept override
    {
        text += m_block;
        m_block = {};
    }

    std::string text;

private:
    std::string_view m_block;
};

std::string foldInBlocks(std::string_view input,
                         std::size_t readBlock,
                         std::size_t writeBlock,
                         transformer::LineEnd lineEnd = transformer::LineEnd::CrLf)
{
    transformer::MemorySource source(input);
    LateReadingSink out;
    {
        transformer::FoldingSink sink(out, EightBitCodePage::Windows1252, writeBlock, lineEnd);
        transformer::decodeLines(source, sink, readBlock);
    }
    return out.text;
}

} // namespace

// A filter's line ends: the same text, with LF alone wherever the transformer writes CR LF.
TEST(FoldText, LineFeedEndsReplaceEveryCrLf)
{
    for (const TextCase& c : kTextCases) {
        SCOPED_TRACE(c.name);
        std::string expected = c.expected;
        for (auto at = expected.find("\r\n"); at != std::string::npos;
             at = expected.find("\r\n", at))
            expected.erase(at, 1);
        EXPECT_EQ(foldInBlocks(c.input,
                               transformer::kReadBlockSize,
                               transformer::kReadBlockSize,
                               transformer::LineEnd::Lf),
                  expected);
    }
}

// Found by fuzzing: an ASCII run and a wide spelling landing together at the end of the write
// buffer overran it. Small write buffers put every line across flushes.
TEST(FoldText, AnyWriteBufferSizeGivesTheSameText)
{
    const std::string input = "Pok\xC3\xA9mcoes Pokemon\r\nand\xEF\xBB\xBF"
                              "2" +
                              std::string(21, '\xFF') +
                              "\n\xC2\xBD\xC2\xBD\xC2\xBD abcdefghijklmnopq"
                              "\xC3\xA9\xC3\xA9\n2\xC3\x97"
                              "3";
    const std::string expected = fold(input);
    for (std::size_t writeBlock = 1; writeBlock <= 48; ++writeBlock) {
        SCOPED_TRACE(writeBlock);
        EXPECT_EQ(foldInBlocks(input, transformer::kReadBlockSize, writeBlock), expected);
    }
}

// With a 4-byte read buffer the last line's lone lead byte C3 is followed in memory by the A9 of
// the line before it: a stale byte that must not complete the sequence.
TEST(FoldText, LeadByteAtTheEndIsNotCompletedByStaleBufferBytes)
{
    const std::string input = "\xC3\xA9\n\xC3\xA9\n\xC3";
    EXPECT_EQ(foldInBlocks(input, 4, transformer::kReadBlockSize), "e\r\ne\r\nA\r\n");
}

// A line that arrives in parts: a capital spelled with two letters at the end of what has come
// waits, through the pause, for the letter after it ("Æ|gir" as "Aegir"), under options too.
TEST(FoldText, ACapitalBeforeAPauseWaitsForTheNextLetter)
{
    const auto padded = [](std::string text) { return text + std::string(64, '\0'); };

    const struct
    {
        transformer::FoldOptions options;
        const char* capital;
        const char* expected;
    } cases[] = {{{}, "x\xC3\x86", "xAegir\r\n"},
                 {{transformer::Language::German}, "x\xC3\x84", "xAegir\r\n"}};

    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.options.language));
        LateReadingSink out;
        transformer::FoldingSink sink(out,
                                      EightBitCodePage::Windows1252,
                                      64,
                                      transformer::LineEnd::CrLf,
                                      transformer::vectorLevel(),
                                      c.options);
        const std::string first = padded(c.capital);
        ASSERT_TRUE(sink.tryUtf8({first.data(), std::strlen(c.capital)}));
        sink.inputPaused();
        out.wait();
        EXPECT_EQ(out.text, "x");
        const std::string rest = padded("gir");
        ASSERT_TRUE(sink.tryUtf8({rest.data(), 3}));
        sink.finish(true);
        out.wait();
        EXPECT_EQ(out.text, c.expected);
    }
}

// The folding kernels of every vector level this machine has, portable code included, checked
// against a plain character-by-character fold, with text laid across every block and buffer edge.
#include "transformer/kernels/TextKernels.h"

#include "transformer/ByteSink.h"
#include "transformer/CodePages.h"
#include "transformer/Folding.h"
#include "transformer/FoldingSink.h"
#include "transformer/FoldingTable.h"
#include "transformer/LineDecoder.h"
#include "transformer/MemorySource.h"
#include "transformer/Utf8.h"
#include "transformer/kernels/VectorLevel.h"

#include <algorithm>
#include <cctype>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <string_view>
#include <vector>

using transformer::EightBitCodePage;
using transformer::VectorLevel;

namespace {

constexpr auto kPage = EightBitCodePage::Windows1252;

std::vector<VectorLevel> levelsOfThisMachine()
{
    std::vector<VectorLevel> levels;
    for (int level = 0; level <= static_cast<int>(transformer::processorVectorLevel()); ++level)
        levels.push_back(static_cast<VectorLevel>(level));
    return levels;
}

class StringSink : public transformer::ByteSink
{
public:
    void write(const char* data, std::size_t size) override { text.append(data, size); }

    std::string text;
};

std::string foldAt(VectorLevel level,
                   std::string_view input,
                   std::size_t readBlock = transformer::kReadBlockSize,
                   std::size_t writeBlock = transformer::kReadBlockSize,
                   transformer::LineEnd lineEnd = transformer::LineEnd::CrLf)
{
    transformer::MemorySource source(input);
    StringSink out;
    transformer::FoldingSink sink(out, kPage, writeBlock, lineEnd, level);
    transformer::decodeLines(source, sink, readBlock);
    return out.text;
}

std::string foldLine(std::string_view line)
{
    std::vector<char32_t> characters;
    if (transformer::utf8::isValid(line)) {
        auto p = reinterpret_cast<const unsigned char*>(line.data());
        const auto end = p + line.size();
        while (p < end)
            characters.push_back(*p < 0x80 ? *p++ : transformer::utf8::decodeMultiByte(p, end));
    } else {
        for (const char byte : line)
            characters.push_back(
                transformer::eightBitCharacter(kPage, static_cast<unsigned char>(byte)));
    }
    std::string folded;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        std::string spelling(transformer::foldCharacter(characters[i]));
        // A capital spelled with more letters than one, before a character spelled small first.
        const std::string_view next =
            i + 1 < characters.size() ? transformer::foldCharacter(characters[i + 1]) : "";
        if (transformer::foldEntry(characters[i]).titleCases && !next.empty() &&
            std::islower(static_cast<unsigned char>(next.front())))
            std::transform(spelling.begin() + 1, spelling.end(), spelling.begin() + 1, ::tolower);
        folded += spelling;
    }
    return folded + "\r\n";
}

// The fold of an input without a byte-order mark whose lines are shorter than the read buffer,
// one line and one character at a time.
std::string expectedFold(std::string_view input)
{
    std::string folded;
    std::size_t start = 0;
    for (std::size_t i = 0; i < input.size(); ++i) {
        if (input[i] != '\r' && input[i] != '\n')
            continue;
        folded += foldLine(input.substr(start, i - start));
        if (input[i] == '\r' && i + 1 < input.size() && input[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < input.size())
        folded += foldLine(input.substr(start));
    return folded;
}

// Pieces that end an ASCII run: characters of every length, line ends, and malformed bytes
// that send their line to the fallback code page.
struct Piece
{
    const char* name;
    std::string bytes;
    bool wellFormed;
};

const Piece kPieces[] = {
    {"two-byte letter", "\xC3\xA9", true},
    {"three-byte letter", "\xE1\xBB\x87", true},
    {"first three-byte character", "\xE0\xA0\x80", true},
    {"last character before the surrogates", "\xED\x9F\xBF", true},
    {"last three-byte character", "\xEF\xBF\xBF", true},
    {"four-byte emoji", "\xF0\x9F\x98\x80", true},
    {"combining mark", "e\xCC\x81", true},
    {"long spelling", "\xC2\xBD", true},
    {"capital digraph before a small letter", "\xC3\x86g", true},
    {"capital digraph before a capital", "\xC3\x86G", true},
    {"capital digraph before a two-byte small letter", "\xC3\x9E\xC3\xB3", true},
    {"three-byte capital digraph before a small letter",
     "\xE1\xBA\x9E"
     "a",
     true},
    {"capital digraph before a line end", "\xC5\x92\n", true},
    {"lf", "\n", true},
    {"cr lf", "\r\n", true},
    {"lone cr", "\r", true},
    {"latin-1 byte", "\xE9", false},
    {"stray continuation byte", "\x80", false},
    {"lead byte before a line end", "\xC3\n", false},
    {"overlong form", "\xC0\xAF", false},
    {"overlong three-byte form", "\xE0\x9F\xBF", false},
    {"surrogate", "\xED\xA0\x80", false},
    {"lead byte cut short", "\xE1\xBB", false},
};

// ASCII that is not a line end, so the piece after it lands at a chosen offset.
std::string asciiRun(std::size_t length)
{
    std::string run;
    for (std::size_t i = 0; i < length; ++i)
        run += static_cast<char>('a' + i % 26);
    return run;
}

} // namespace

// Each piece at every offset from 0 to 130, so it straddles each 16-, 32- and 64-byte block, then
// again right after itself and after a second run; and last in the text.
TEST(TextKernels, EveryPieceAtEveryBlockOffset)
{
    for (const VectorLevel level : levelsOfThisMachine()) {
        SCOPED_TRACE(static_cast<int>(level));
        for (const Piece& piece : kPieces) {
            SCOPED_TRACE(piece.name);
            for (std::size_t offset = 0; offset <= 130; ++offset) {
                SCOPED_TRACE(offset);
                const std::string input = asciiRun(offset) + piece.bytes + piece.bytes +
                                          asciiRun(offset % 37) + piece.bytes + "\nend";
                ASSERT_EQ(foldAt(level, input), expectedFold(input));
                const std::string pieceLast = asciiRun(offset) + piece.bytes;
                ASSERT_EQ(foldAt(level, pieceLast), expectedFold(pieceLast));
            }
        }
    }
}

// Well-formed text folds the same whatever the buffer sizes, so each read-buffer edge and each
// flush of the output can fall inside a character, a run or a CR LF.
TEST(TextKernels, WellFormedTextAcrossEveryBufferEdge)
{
    std::string input;
    for (const Piece& piece : kPieces) {
        if (piece.wellFormed)
            input += asciiRun(input.size() % 7) + piece.bytes;
    }
    input += asciiRun(70) + "\xC3\xA9\r\n" + asciiRun(65) + "\xE1\xBB\x87";
    const std::string expected = expectedFold(input);
    for (const VectorLevel level : levelsOfThisMachine()) {
        SCOPED_TRACE(static_cast<int>(level));
        for (std::size_t readBlock = 4; readBlock <= 140; ++readBlock) {
            SCOPED_TRACE(readBlock);
            ASSERT_EQ(foldAt(level, input, readBlock), expected);
            ASSERT_EQ(foldAt(level, input, transformer::kReadBlockSize, readBlock % 70 + 1),
                      expected);
        }
    }
}

// Each piece across the edge of the program's own read buffer, in a short line that the refill
// moves to the front and in a line longer than the buffer, which is decided a block at a time
// (so there only well-formed pieces read as they would in a short line).
TEST(TextKernels, EveryPieceAcrossTheReadBufferEdge)
{
    constexpr std::size_t kEdge = transformer::kReadBlockSize;
    for (const VectorLevel level : levelsOfThisMachine()) {
        SCOPED_TRACE(static_cast<int>(level));
        for (const Piece& piece : kPieces) {
            SCOPED_TRACE(piece.name);
            for (std::size_t before = kEdge - 4; before <= kEdge + 1; ++before) {
                SCOPED_TRACE(before);
                const std::string shortLine = asciiRun(kEdge - 100) + "\n" +
                                              asciiRun(before - (kEdge - 99)) + piece.bytes +
                                              piece.bytes + "\nend";
                ASSERT_EQ(foldAt(level, shortLine), expectedFold(shortLine));
                if (!piece.wellFormed)
                    continue;
                const std::string longLine = asciiRun(before) + piece.bytes + asciiRun(9) + "\n";
                ASSERT_EQ(foldAt(level, longLine), expectedFold(longLine));
            }
        }
    }
}

// A full output buffer in the middle of a line is flushed only once the line is known to be
// UTF-8; a line that is not must still come out whole in the fallback code page.
TEST(TextKernels, FullBufferInALineThatTurnsOutMalformed)
{
    const std::string input = asciiRun(100) + "\xC3\xA9" + asciiRun(100) + "\xE9\n" + asciiRun(90) +
                              "\xC3\xA9\n" + asciiRun(200) + "\xFF";
    const std::string expected = expectedFold(input);
    for (const VectorLevel level : levelsOfThisMachine()) {
        SCOPED_TRACE(static_cast<int>(level));
        for (std::size_t writeBlock = 1; writeBlock <= 300; writeBlock += 7) {
            SCOPED_TRACE(writeBlock);
            ASSERT_EQ(foldAt(level, input, transformer::kReadBlockSize, writeBlock), expected);
        }
    }
}

// Lines of every length up to 130, some ending in an accented letter and some in a Latin-1 byte
// (a line that is not UTF-8), in a text long enough for the widest level's window fold: each
// kind of line end lands at every offset of a 64-byte block.
TEST(TextKernels, LinesOfEveryLengthInALongText)
{
    for (const char* lineEnd : {"\n", "\r\n"}) {
        SCOPED_TRACE(lineEnd[0] == '\n' ? "lf" : "cr lf");
        std::string input;
        for (std::size_t length = 0; input.size() < 40 * 1024; length = (length + 1) % 131)
            input += asciiRun(length) +
                     (length % 3 == 0   ? "\xC3\xA9"
                      : length % 5 == 0 ? "\xE9"
                                        : "") +
                     lineEnd;
        const std::string expected = expectedFold(input);
        std::string lfOnly = expected;
        std::erase(lfOnly, '\r');
        for (const VectorLevel level : levelsOfThisMachine()) {
            SCOPED_TRACE(static_cast<int>(level));
            ASSERT_EQ(foldAt(level, input), expected);
            ASSERT_EQ(foldAt(level,
                             input,
                             transformer::kReadBlockSize,
                             transformer::kReadBlockSize,
                             transformer::LineEnd::Lf),
                      lfOnly);
        }
    }
}

// Characters the widest level folds whole windows of: two- and three-byte letters and signs
// spelled in up to three letters, a combining mark spelled as nothing, and line ends.
const std::string kWindowPieces[] = {"\xC3\xA9",
                                     "\xC3\x86",
                                     "\xC3\x9F",
                                     "\xE1\xBB\x87",
                                     "\xE2\x80\xA6",
                                     "\xCC\x81",
                                     "\xCE\xB1",
                                     "\xC2\xBD",     // " 1/2": four bytes from two
                                     "\xE2\x85\x93", // " 1/3"
                                     "\n",
                                     "\r\n",
                                     "\r"};

// Random texts of the given kind: every level folds them like the plain fold, and like the
// portable level whatever the buffer sizes.
struct RandomTexts
{
    const char* name;
    int rounds;
    std::size_t longest;
    // Of every 64 characters, how many are plain ASCII, and how many of the rest come from
    // kWindowPieces; all others come from kPieces.
    unsigned asciiIn64;
    unsigned windowPiecesIn64;
};

const RandomTexts kRandomTexts[] = {
    // Characters of every length, malformed bytes and line ends amid ASCII.
    {"mostly ASCII", 400, 600, 40, 0},
    // Long and dense enough for the widest level's window fold, now and then a piece it leaves
    // to the narrower fold or a malformed byte.
    {"mostly letters in windows", 24, 48 * 1024, 12, 50},
};

TEST(TextKernels, RandomTextFoldsAlikeAtEveryLevel)
{
    std::mt19937 random(20210831);
    for (const RandomTexts& texts : kRandomTexts) {
        SCOPED_TRACE(texts.name);
        for (int round = 0; round < texts.rounds; ++round) {
            std::string input = "x"; // no byte-order mark
            const std::size_t length = random() % texts.longest;
            while (input.size() < length) {
                const unsigned kind = random() % 64;
                if (kind < texts.asciiIn64)
                    input += static_cast<char>(' ' + random() % 95);
                else if (kind < texts.asciiIn64 + texts.windowPiecesIn64)
                    input += kWindowPieces[random() % std::size(kWindowPieces)];
                else
                    input += kPieces[random() % std::size(kPieces)].bytes;
            }
            SCOPED_TRACE(round);
            const std::size_t readBlock = 4 + random() % 200;
            const std::size_t writeBlock = 1 + random() % 100;
            const std::string portable =
                foldAt(VectorLevel::Portable, input, readBlock, writeBlock);
            std::string lfOnly = portable;
            std::erase(lfOnly, '\r'); // folded text holds a CR only in line ends
            for (const VectorLevel level : levelsOfThisMachine()) {
                SCOPED_TRACE(static_cast<int>(level));
                ASSERT_EQ(foldAt(level, input), expectedFold(input));
                ASSERT_EQ(foldAt(level, input, readBlock, writeBlock), portable);
                ASSERT_EQ(foldAt(level, input, readBlock, writeBlock, transformer::LineEnd::Lf),
                          lfOnly);
            }
        }
    }
}

// From any start, every level's validity scan stops at the byte the portable one stops at: the
// first line end or malformed sequence. Long well-formed stretches reach the widest level's
// windows; a rare piece of any kind ends them.
TEST(TextKernels, ValidityScanStopsAtTheSameByteAtEveryLevel)
{
    std::mt19937 random(20261213);
    const auto& portable = transformer::textKernels(VectorLevel::Portable);
    for (int round = 0; round < 300; ++round) {
        std::string text;
        const std::size_t length = random() % 3000;
        while (text.size() < length) {
            const unsigned kind = random() % 256;
            if (kind < 96)
                text += static_cast<char>(' ' + random() % 95);
            else if (kind < 252)
                text += kWindowPieces[random() % (std::size(kWindowPieces) - 3)]; // no line end
            else
                text += kPieces[random() % std::size(kPieces)].bytes;
        }
        const std::size_t size = text.size();
        text.append(transformer::kKernelBlock, '\0');
        const auto begin = reinterpret_cast<const unsigned char*>(text.data());
        SCOPED_TRACE(round);
        for (const std::size_t start : {std::size_t{0}, random() % (size + 1)}) {
            const unsigned char* expected = portable.skipValid(begin + start, begin + size);
            for (const VectorLevel level : levelsOfThisMachine()) {
                SCOPED_TRACE(static_cast<int>(level));
                EXPECT_EQ(transformer::textKernels(level).skipValid(begin + start, begin + size) -
                              begin,
                          expected - begin);
            }
        }
    }
}

#include "transformer/parallel/PieceConversion.h"

#include "tests/transformer/FailingSink.h"
#include "tests/transformer/FileFolderTest.h"
#include "tests/transformer/TestFiles.h"
#include "transformer/Folding.h"
#include "transformer/FoldingSink.h"
#include "transformer/LineDecoder.h"
#include "transformer/MemorySource.h"
#include "transformer/io/FileError.h"
#include "transformer/parallel/FilePieces.h"
#include "transformer/parallel/UsableCores.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

using transformer::FilePiece;
using transformer::FilePieces;
using transformer::InputFile;

namespace {

using PieceTest = FileFolderTest;

// The first position at or after from where a line starts: after an LF, or after a CR that no LF
// follows.
std::uint64_t lineStartFrom(const std::string& text, std::size_t from)
{
    for (std::size_t p = std::max<std::size_t>(from, 1); p < text.size(); ++p) {
        if (text[p - 1] == '\n' || (text[p - 1] == '\r' && text[p] != '\n'))
            return p;
    }
    return FilePiece::kToEnd;
}

std::vector<FilePiece>
piecesOf(const InputFile& file, std::size_t size, std::size_t pieceSize, std::size_t blockSize)
{
    FilePieces pieces(file, 0, size, pieceSize, blockSize);
    std::vector<FilePiece> all;
    while (const std::optional<FilePiece> piece = pieces.next())
        all.push_back(*piece);
    return all;
}

bool usesSeveralCores()
{
    return transformer::threadBudget() >= 2;
}

bool inPieces(const InputFile& file,
              transformer::ByteSink& out,
              const transformer::ConversionOptions& options = {},
              transformer::ConversionReport* report = nullptr)
{
    transformer::ConversionReport unused;
    return transformer::convertInPieces(file,
                                        out,
                                        transformer::EightBitCodePage::Windows1252,
                                        options,
                                        report != nullptr ? *report : unused);
}

} // namespace

// Cuts fall between every kind of line end and within CR LF pairs and UTF-8 sequences.
TEST_F(PieceTest, PiecesAreCutAtTheFirstLineStartAfterEachPieceSize)
{
    std::mt19937 random(20261213);
    const char alphabet[] = {'a', '\r', '\n', '\xC3', '\xA9'};
    for (int round = 0; round < 200; ++round) {
        std::string text(random() % 60, 'a');
        for (char& c : text)
            c = alphabet[random() % sizeof alphabet];
        const InputFile file(fileOf(text).c_str());
        for (std::size_t pieceSize = 1; pieceSize <= 6; ++pieceSize) {
            SCOPED_TRACE(::testing::Message() << "round " << round << ", piece size " << pieceSize);
            const std::vector<FilePiece> pieces = piecesOf(file, text.size(), pieceSize, 1000);
            ASSERT_FALSE(pieces.empty());
            std::uint64_t start = 0;
            for (std::size_t i = 0; i < pieces.size(); ++i) {
                EXPECT_EQ(pieces[i].number, i);
                EXPECT_EQ(pieces[i].start, start);
                const std::uint64_t end = start + pieceSize < text.size()
                                              ? lineStartFrom(text, start + pieceSize)
                                              : FilePiece::kToEnd;
                EXPECT_EQ(pieces[i].end, end);
                start = end;
            }
            EXPECT_EQ(pieces.back().end, FilePiece::kToEnd);
        }
    }
}

// Piece by piece, with small read blocks so that long lines are decided block by block too, the
// pieces convert to what the whole text converts to, a capital cut off from the small letter
// after it ("Æ|g") included.
TEST_F(PieceTest, PiecesDecodeAsTheWholeText)
{
    std::mt19937 random(20261214);
    const std::string alphabet[] = {"a",
                                    "\r",
                                    "\n",
                                    "\r\n",
                                    "\xC3\xA9",
                                    "\xC3\x86g",
                                    "\xC3\x86",
                                    "\xE9",
                                    "\xE2\x85\x93",
                                    "\xC3",
                                    "\xEF\xBB\xBF",
                                    "\xFF\xFE"};
    for (int round = 0; round < 300; ++round) {
        std::string text = round % 3 == 0 ? "\xEF\xBB\xBF" : "";
        for (std::size_t n = random() % 80; n > 0; --n)
            text += alphabet[random() % std::size(alphabet)];
        // A text that begins with a UTF-16 mark is read whole, never in pieces.
        const std::optional<std::size_t> firstLine =
            transformer::firstLineOfBytewiseText(std::string_view(text).substr(0, 4));
        if (!firstLine)
            continue;
        const InputFile file(fileOf(text).c_str());
        const std::size_t blockSize = 4 + random() % 12;
        transformer::MemorySource whole(text);
        FailingSink expected;
        {
            transformer::FoldingSink sink(expected, transformer::EightBitCodePage::Windows1252, 64);
            transformer::decodeLines(whole, sink, blockSize);
        }
        for (std::size_t pieceSize = 1; pieceSize <= 8; ++pieceSize) {
            SCOPED_TRACE(::testing::Message() << "round " << round << ", piece size " << pieceSize);
            FilePieces pieces(file, *firstLine, text.size(), pieceSize, blockSize);
            transformer::ReadBuffer buffer(blockSize);
            FailingSink out;
            transformer::FoldingSink sink(out, transformer::EightBitCodePage::Windows1252, 64);
            while (const std::optional<FilePiece> piece = pieces.next()) {
                transformer::PieceSource source(file, *piece);
                const std::optional<std::string_view> next =
                    piece->endsInLine ? std::optional(std::string_view(text).substr(piece->end, 4))
                                      : std::nullopt;
                transformer::decodeLinePiece(source, sink, buffer, next);
            }
            ASSERT_EQ(out.text, expected.text);
        }
    }
}

// A line longer than a block goes on from piece to piece, cut where the decoder cuts it: a block
// after the last cut, less a UTF-8 sequence that the block leaves unfinished.
TEST_F(PieceTest, ALongLineIsCutWhereTheDecoderCutsIt)
{
    const std::string text =
        "ab\n" + std::string(9, 'x') + "\xC3\xA9" + std::string(60, 'y') + "\nc\n";
    const InputFile file(fileOf(text).c_str());
    const std::vector<FilePiece> pieces = piecesOf(file, text.size(), 2, 10);

    struct Expected
    {
        std::uint64_t start;
        std::uint64_t end;
        bool endsInLine;
    };

    const Expected expected[] = {{0, 3, false},
                                 {3, 12, true},
                                 {12, 22, true},
                                 {22, 32, true},
                                 {32, 42, true},
                                 {42, 52, true},
                                 {52, 62, true},
                                 {62, 72, true},
                                 {72, 75, false},
                                 {75, FilePiece::kToEnd, false}};
    ASSERT_EQ(pieces.size(), std::size(expected));
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pieces[i].start, expected[i].start);
        EXPECT_EQ(pieces[i].end, expected[i].end);
        EXPECT_EQ(pieces[i].endsInLine, expected[i].endsInLine);
    }
}

namespace {

// Some megabytes of lines of every kind the reading rule tells apart: ASCII, UTF-8 of every
// length, lines that are not UTF-8, each ended by CR LF, CR or LF; a line longer than a read block
// with a stray byte in the middle, lines longer than a piece and a block of words that start with a
// capital spelled with two letters, of which pieces cut one after "Æ" and one after "Œ" before
// "中" (spelled in small letters when other scripts are transliterated), and near the end a line of
// several blocks of accented text with a stray byte, which pieces cut inside.
std::string mixedText(const std::string& start, const std::string& end)
{
    const std::string words[] = {"plain words ",
                                 "Pok\xC3\xA9mon ",
                                 "\xC2\xBD\xE2\x85\x93 ",
                                 "\xE4\xB8\xAD\xE6\x96\x87 ",
                                 "\xF0\x9F\x98\x80 ",
                                 "caf\xE9 "};
    const std::string lineEnds[] = {"\r\n", "\r", "\n"};
    std::mt19937 random(20261213);
    std::string text = start;
    const auto addLines = [&](std::size_t bytes) {
        while (text.size() < bytes) {
            for (std::size_t n = random() % 12; n > 0; --n)
                text += words[random() % std::size(words)];
            text += lineEnds[random() % std::size(lineEnds)];
        }
    };
    addLines(1'500'000);
    text += std::string(150'000, 'x') + "\xE9" + std::string(200'000, 'y') + "\n";
    for (const char* word : {"\xC3\x86gir ", "\xC5\x92\xE4\xB8\xAD "}) {
        for (std::size_t shift = 0; shift < 6; ++shift) {
            text += std::string(shift, 'x');
            for (std::size_t n = 0; n < 70'000; ++n)
                text += word;
            text += "\n";
        }
    }
    addLines(3'000'000);
    for (std::size_t n = 0; n < 60'000; ++n)
        text += n == 30'000 ? "\xE9" : "Pok\xC3\xA9mon \xE2\x85\x93 ";
    text += "\r\n";
    addLines(3'100'000);
    return text + end;
}

} // namespace

TEST_F(PieceTest, PiecesConvertToWhatOneThreadWrites)
{
    if (!usesSeveralCores())
        GTEST_SKIP() << "one thread: the file is converted on one thread";
    const std::pair<std::string, std::string> cases[] = {
        {"", "last line open"}, {"\xEF\xBB\xBF", "ends with a lone CR\r"}, {"", "\r\n"}};
    for (const auto& [start, end] : cases) {
        const std::string text = mixedText(start, end);
        const InputFile file(fileOf(text).c_str());
        FailingSink out;
        ASSERT_TRUE(inPieces(file, out));
        EXPECT_TRUE(out.text ==
                    transformer::foldText(text, transformer::EightBitCodePage::Windows1252))
            << "differs for a text ending with \"" << end << "\"";
    }
}

// Kept line ends and counted characters need each piece to keep its own: the pieces give what one
// thread gives, the last line's missing end and the counts of every piece included.
TEST_F(PieceTest, PiecesKeepLineEndsAndCountAsOneThreadDoes)
{
    if (!usesSeveralCores())
        GTEST_SKIP() << "one thread: the file is converted on one thread";
    transformer::ConversionOptions options;
    options.lineEnd = transformer::LineEnd::Keep;
    options.report = true;
    for (const char* end : {"last line open", "ends with a lone CR\r", "\r\n"}) {
        SCOPED_TRACE(end);
        const std::string text = mixedText("", end);
        FailingSink expected;
        transformer::CharacterCounts expectedCounts;
        {
            transformer::MemorySource source(text);
            transformer::FoldingSink sink(expected,
                                          transformer::EightBitCodePage::Windows1252,
                                          64 * 1024,
                                          options.lineEnd,
                                          transformer::vectorLevel(),
                                          {},
                                          &expectedCounts);
            transformer::decodeLines(source, sink);
        }
        const InputFile file(fileOf(text).c_str());
        FailingSink out;
        transformer::ConversionReport report;
        ASSERT_TRUE(inPieces(file, out, options, &report));
        EXPECT_TRUE(out.text == expected.text);
        EXPECT_GT(expectedCounts.total(), 0u);
        EXPECT_EQ(report.characters.byFrequency(), expectedCounts.byFrequency());
    }
}

// A language and the other script modes spell each piece as one thread spells the whole text, a
// capital that ends a piece inside a line included.
TEST_F(PieceTest, PiecesSpellUnderOptionsAsOneThreadDoes)
{
    if (!usesSeveralCores())
        GTEST_SKIP() << "one thread: the file is converted on one thread";
    const std::string text = mixedText("", "\r\n");
    const InputFile file(fileOf(text).c_str());
    for (const transformer::FoldOptions fold :
         {transformer::FoldOptions{transformer::Language::German,
                                   transformer::ScriptMode::Transliterate},
          transformer::FoldOptions{transformer::Language::None, transformer::ScriptMode::Keep}}) {
        SCOPED_TRACE(static_cast<int>(fold.scripts));
        FailingSink expected;
        {
            transformer::MemorySource source(text);
            transformer::FoldingSink sink(expected,
                                          transformer::EightBitCodePage::Windows1252,
                                          64 * 1024,
                                          transformer::LineEnd::CrLf,
                                          transformer::vectorLevel(),
                                          fold);
            transformer::decodeLines(source, sink);
        }
        transformer::ConversionOptions options;
        options.fold = fold;
        FailingSink out;
        ASSERT_TRUE(inPieces(file, out, options));
        EXPECT_TRUE(out.text == expected.text);
    }
}

// Declined after a look at its first bytes, a large UTF-16 file is then read whole from its start.
TEST_F(PieceTest, ADeclinedFileIsReadFromItsStartAfterwards)
{
    std::string text("\xFF\xFE", 2);
    while (text.size() < 3 * 1024 * 1024)
        text += std::string("P\0\xE9\0\r\0\n\0", 8);
    InputFile file(fileOf(text).c_str());
    FailingSink out;
    ASSERT_FALSE(inPieces(file, out));
    {
        transformer::FoldingSink sink(out, transformer::EightBitCodePage::Windows1252, 64);
        transformer::decodeLines(file, sink);
    }
    EXPECT_TRUE(out.text ==
                transformer::foldText(text, transformer::EightBitCodePage::Windows1252));
}

TEST_F(PieceTest, AFailedWriteEndsTheRunWithItsFailure)
{
    if (!usesSeveralCores())
        GTEST_SKIP() << "one thread: the file is converted on one thread";
    const std::string text = mixedText("", "");
    const InputFile file(fileOf(text).c_str());
    FailingSink out;
    out.failingWrite = 5;
    EXPECT_THROW(inPieces(file, out), transformer::FileError);
    const std::string expected =
        transformer::foldText(text, transformer::EightBitCodePage::Windows1252);
    EXPECT_EQ(out.text, expected.substr(0, out.text.size()));
}

TEST_F(PieceTest, SmallFilesAndTextsOfWideUnitsAreLeftToOneThread)
{
    const std::string texts[] = {std::string(100'000, 'a'),
                                 "\xFF\xFE" + std::string(2'000'000, 'a'),
                                 std::string("\x00\x00\xFE\xFF", 4) + std::string(2'000'000, 'a')};
    for (const std::string& text : texts) {
        const InputFile file(fileOf(text).c_str());
        FailingSink out;
        EXPECT_FALSE(inPieces(file, out));
        EXPECT_EQ(out.text, "");
    }
}

TEST_F(PieceTest, APieceThatLostItsEndFails)
{
    const InputFile file(fileOf(std::string(1000, 'a')).c_str());
    transformer::PieceSource source(file, FilePiece{0, 0, 2000, false});
    char buffer[4096];
    EXPECT_EQ(source.read(buffer, sizeof buffer), 1000u);
    EXPECT_THROW(source.read(buffer, sizeof buffer), transformer::FileError);
}

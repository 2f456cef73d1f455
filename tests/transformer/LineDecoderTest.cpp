/*
 * Tests the line decoder by running it over bytes and recording each sink call as a short token in
 * one log string, so a whole decode compares as a single string. RecordingSink takes text as UTF-8
 * only when it validates; code points, line breaks, pauses and the final open or closed state each
 * add their own token. decode runs in-memory input through a chosen block size. ArrivingSource
 * hands over one preset piece per read and reports that its input arrives over time, which makes
 * the decoder log pauses between pieces.
 */
#include "transformer/LineDecoder.h"

#include "transformer/MemorySource.h"
#include "transformer/Utf8.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Writes every call down, so a test sees how the decoder split and classified the text.
class RecordingSink : public transformer::TextSink
{
public:
    bool tryUtf8(std::string_view text) override
    {
        // Returning false declines the text; the "8-bit line" case shows the decoder then passes
        // the same bytes to eightBit, so "\xE9\n" logs as 8[\xE9]/lf.
        if (!transformer::utf8::isValid(text))
            return false;
        m_log += "U[" + std::string(text) + "]";
        return true;
    }

    void eightBit(std::string_view bytes) override { m_log += "8[" + std::string(bytes) + "]"; }

    void codePoint(char32_t c) override { m_log += "C[" + std::to_string(c) + "]"; }

    void lineBreak(transformer::LineBreak kind) override
    {
        // Each break kind gets its own token, so "a\n\n\r\r\n" logs as U[a]/lf/lf/cr/crlf and a
        // split CR LF can be told apart from two breaks.
        m_log += kind == transformer::LineBreak::CrLf ? "/crlf"
                 : kind == transformer::LineBreak::Cr ? "/cr"
                                                      : "/lf";
    }

    void inputPaused() override { m_log += "~"; }

    // The flag shows whether the last line lacked a terminator: "abc" ends in |open, "abc\r\n" in
    // |closed, and empty input in |closed.
    void finish(bool lastLineOpen) override { m_log += lastLineOpen ? "|open" : "|closed"; }

    const std::string& log() const { return m_log; }

private:
    std::string m_log;
};

// The default block size is the decoder's own, so a call without a size gives the reference log
// that the block-boundary test compares every smaller size against.
std::string decode(std::string_view input, std::size_t blockSize = transformer::kReadBlockSize)
{
    transformer::MemorySource source(input);
    RecordingSink sink;
    transformer::decodeLines(source, sink, blockSize);
    return sink.log();
}

// Bytes that arrive over time, each read giving one piece, as a pipe gives what was written.
class ArrivingSource : public transformer::ByteSource
{
public:
    explicit ArrivingSource(std::vector<std::string> pieces)
        : m_pieces(std::move(pieces))
    {}

    std::size_t read(char* buffer, std::size_t size) override
    {
        // Returning 0 once every piece is used is how the decoder learns the input has ended.
        if (m_next == m_pieces.size())
            return 0;
        const std::string& piece = m_pieces[m_next++];
        // A piece shorter than the offered buffer always fits in one read, so each pause falls
        // exactly where the test split the input.
        EXPECT_LT(piece.size(), size);
        std::memcpy(buffer, piece.data(), piece.size());
        return piece.size();
    }

    // With this true, the expected logs show a "~" after each read, following the lines that read
    // completed.
    bool arrivesOverTime() const override { return true; }

private:
    std::vector<std::string> m_pieces;
    std::size_t m_next = 0;
};

struct SplitCase
{
    const char* name;
    std::string input;
    std::string expected;
};

const SplitCase kSplitCases[] = {
    {"empty", "", "|closed"},
    {"no terminator", "abc", "U[abc]|open"},
    {"crlf at end adds no empty line", "abc\r\n", "U[abc]/crlf|closed"},
    {"lone lf and lone cr", "a\nb\rc", "U[a]/lfU[b]/crU[c]|open"},
    {"empty lines stay", "a\n\n\r\r\n", "U[a]/lf/lf/cr/crlf|closed"},
    {"cr at the very end", "a\r", "U[a]/cr|closed"},
    {"lf cr is two breaks", "\n\r", "/lf/cr|closed"},
    {"utf8 line", "\xC3\xA9", "U[\xC3\xA9]|open"},
    {"8-bit line", "\xE9\n", "8[\xE9]/lf|closed"},
    {"utf16 characters",
     std::string("\xFF\xFE"
                 "a\0\xE9\0\r\0",
                 8),
     "C[97]C[233]/cr|closed"},
    {"utf8 mark then text",
     "\xEF\xBB\xBF"
     "a\r\n",
     "U[a]/crlf|closed"},
};

} // namespace

TEST(LineDecoder, SplitsLinesAndClassifiesThem)
{
    for (const SplitCase& c : kSplitCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decode(c.input), c.expected);
    }
}

// Lines shorter than a block, and every UTF-16/32 text, decode the same whatever the block size.
TEST(LineDecoder, BlockBoundariesChangeNothingForShortLines)
{
    const std::string inputs[] = {
        "ab\r\ncd\ref\n\xC3\xA9\xC3\xA9\r\n\xE9x\r",
        std::string("\xFF\xFE"
                    "a\0\r\0\n\0\x3D\xD8\x00\xDE\r\0",
                    14),
        std::string("\0\0\xFE\xFF\0\0\0a\0\0\0\r\0\0\0\n\0\x01\xF6\x00", 20),
    };
    for (const std::string& input : inputs) {
        const std::string whole = decode(input);
        // Sizes run from 4 to one past the input length, so the largest size reads the whole input
        // in a single block.
        for (std::size_t blockSize = 4; blockSize <= input.size() + 1; ++blockSize) {
            SCOPED_TRACE(blockSize);
            EXPECT_EQ(decode(input, blockSize), whole);
        }
    }
}

TEST(LineDecoder, LongLineIsDecidedBlockByBlock)
{
    // Block 1 is valid UTF-8, block 2 holds a Latin-1 byte.
    EXPECT_EQ(decode("\xC3\xA9"
                     "abcdef"
                     "gh\xE9",
                     8),
              "U[\xC3\xA9"
              "abcdef]8[gh\xE9]|open");
}

TEST(LineDecoder, SequenceSplitByABlockIsKeptWhole)
{
    // With 8-byte blocks the first block would end inside "\xC3\xA9", so it stops after 7 bytes
    // and the next block starts with the whole sequence.
    EXPECT_EQ(decode("abcdefg\xC3\xA9xyz", 8), "U[abcdefg]U[\xC3\xA9xyz]|open");
    EXPECT_EQ(decode("abcdef\xE2\x82\xAC", 8), "U[abcdef]U[\xE2\x82\xAC]|open");
}

TEST(LineDecoder, CrLfSplitByABlockIsOneBreak)
{
    // The first 4-byte block ends on the CR, yet the LF in the next block joins it into one /crlf
    // rather than /cr then /lf.
    EXPECT_EQ(decode("abc\r\nd", 4), "U[abc]/crlfU[d]|open");
}

// Each pause ("~") comes after the lines read before it, so they can be written while the input
// waits; a mark or a CR LF cut by a pause is still read whole.
TEST(LineDecoder, HandsOnItsLinesWhenTheInputPauses)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> pieces;
        std::string expected;
    };

    // In "a\r" then "\nb" the CR cannot be classed before the LF arrives, so the pause comes
    // before /crlf.
    const Case cases[] = {
        {"a line and the start of the next", {"a\nb", "c\n"}, "U[a]/lf~U[bc]/lf~|closed"},
        {"a cr then its lf", {"a\r", "\nb"}, "U[a]~/crlf~U[b]|open"},
        {"a utf-32 mark cut after its utf-16 part",
         {"\xFF\xFE", std::string("\0\0a\0\0\0\n\0\0\0", 10)},
         "~C[97]/lf~|closed"},
        {"a utf-8 mark cut after its first byte",
         {"\xEF",
          "\xBB\xBF"
          "a\n"},
         "~U[a]/lf~|closed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ArrivingSource source(c.pieces);
        RecordingSink sink;
        transformer::decodeLines(source, sink);
        EXPECT_EQ(sink.log(), c.expected);
    }
}

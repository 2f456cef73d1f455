#pragma once

#include "transformer/ByteSink.h"
#include "transformer/ConversionReport.h"
#include "transformer/FoldOptions.h"
#include "transformer/FoldingTable.h"
#include "transformer/TextDecoding.h"
#include "transformer/TextSink.h"
#include "transformer/kernels/TextKernels.h"
#include "transformer/kernels/VectorLevel.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace transformer {

// How every written line ends.
enum class LineEnd
{
    CrLf, // the transformer's files
    Lf,   // a Unix filter's output
    Keep, // as in the input, a last line without an end left so
};

// Where a FoldingSink takes each block to fill, when it keeps no two of its own: blocks that
// several sinks share, each free again once written.
class BlockSupply
{
public:
    // A block of FoldingSink::blockBytes(blockSize) bytes, blockSize being the sink's.
    virtual char* takeBlock() = 0;

protected:
    ~BlockSupply() = default;
};

// Folds decoded text to ASCII and writes it in large blocks, every line ended by lineEnd. Options
// other than the default spell character by character, past the vector kernels, but for runs of
// ASCII, which every option spells as itself. Counting into counts, and kept line ends, fold each
// line alone; a line whose spelling holds a "?" is then read once more to count.
class FoldingSink final : public TextSink
{
public:
    FoldingSink(ByteSink& out,
                EightBitCodePage fallback,
                std::size_t blockSize,
                LineEnd lineEnd = LineEnd::CrLf,
                VectorLevel level = vectorLevel(),
                const FoldOptions& options = {},
                CharacterCounts* counts = nullptr,
                BlockSupply* supply = nullptr);
    ~FoldingSink() override;
    FoldingSink(const FoldingSink&) = delete;
    FoldingSink& operator=(const FoldingSink&) = delete;

    // The size of each block a sink of blockSize fills: room for a fold's overrun past it.
    static constexpr std::size_t blockBytes(std::size_t blockSize)
    {
        return std::max<std::size_t>(blockSize, 1) + kSlack;
    }

    bool tryUtf8(std::string_view text) override;
    std::size_t wholeLines(std::string_view text) override;
    void eightBit(std::string_view bytes) override;
    void codePoint(char32_t character) override;
    void lineBreak(LineBreak kind) override;
    void inputPaused() override;
    void lineGoesOn(std::string_view next) override;
    void finish(bool lastLineOpen) override;

private:
    // Room for the longest entry, copied whole, and for what a fold writes past the capacity.
    static constexpr std::size_t kSlack = kFoldSlack;
    static_assert(sizeof(FoldEntry) <= kSlack);
    static_assert(kTextPadding >= kKernelBlock);
    static constexpr std::size_t kAsciiStep = 16;
    static_assert(kSlack >= kAsciiStep && kTextPadding >= kAsciiStep);

    FoldRun startRun(std::string_view text);
    bool makeRoom(FoldRun& run, const unsigned char*& validThrough);
    void foldLineAsEightBit(FoldRun& run);
    void flush();
    void put(const FoldEntry& entry);
    void reserveEntry();
    // One character's spelling, its case decided by the next one's when it is a capital.
    void putSpelling(const FoldEntry& entry);
    void spellEach(std::string_view utf8Text);
    // Writes the ASCII that text starts with, as it is, and returns its length.
    std::size_t putAsciiRun(std::string_view text);
    void count(char32_t c, const FoldEntry& spelling);
    // Counts what in text that the kernels folded had no plain form.
    void countEach(std::string_view utf8Text);
    // Whether a byte of the fallback code page is spelled with a small letter first.
    bool eightBitSpelledSmallFirst(char byte) const;
    void noteTitleCapital(const unsigned char* begin, const unsigned char* end);
    // Writes the waiting capital, if any, in title case when the next character is spelled small.
    void settleTitleCapital(bool nextSpelledSmall);

    ByteSink& m_out;
    // Two bytes, of which m_lineEndLength are written: one store whichever line end it is.
    char m_lineEnd[2];
    const std::size_t m_lineEndLength;
    const bool m_keepLineEnds;
    const TextKernels& m_kernels;
    const std::size_t m_capacity;
    // Filled in turn, unless m_supply gives the blocks: m_out may still be writing the other one.
    std::unique_ptr<char[]> m_buffers[2];
    BlockSupply* const m_supply;
    char* m_buffer;
    std::size_t m_used = 0;
    // How often the buffer was written: output folded before that is gone from it.
    std::size_t m_flushes = 0;
    const EightBitCodePage m_fallback;
    // Engaged for options other than the default.
    std::optional<OptionSpeller> m_speller;
    // Where the characters without a plain form are counted, when they are.
    CharacterCounts* const m_counts;
    const FoldEntry* m_highBytes[128];
    // Where the spelling of the last character written starts, when it is a capital whose case
    // the next call's first character decides.
    std::optional<std::size_t> m_titleCapital;
};

} // namespace transformer

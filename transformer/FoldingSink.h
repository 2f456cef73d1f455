#pragma once

#include "transformer/ByteSink.h"
#include "transformer/FoldingTable.h"
#include "transformer/TextDecoding.h"
#include "transformer/TextSink.h"

#include <memory>

namespace transformer {

// How every written line ends, whatever ended it in the input.
enum class LineEnd
{
    CrLf, // the transformer's files
    Lf,   // a Unix filter's output
};

// Folds decoded text to ASCII and writes it in large blocks, every line ended by lineEnd.
class FoldingSink final : public TextSink
{
public:
    FoldingSink(ByteSink& out,
                EightBitCodePage fallback,
                std::size_t blockSize,
                LineEnd lineEnd = LineEnd::CrLf);

    bool tryUtf8(std::string_view text) override;
    void eightBit(std::string_view bytes) override;
    void codePoint(char32_t character) override;
    void lineBreak(LineBreak kind) override;
    void finish(bool lastLineOpen) override;

private:
    // Room for one 16-byte ASCII step and one entry, each copied whole, past the checked
    // capacity, so the hot loops check space once per step.
    static constexpr std::size_t kSlack = 32;
    static_assert(16 + sizeof(FoldEntry) <= kSlack);

    void flush();
    void put(const FoldEntry& entry);
    void reserveEntry();

    ByteSink& m_out;
    const LineEnd m_lineEnd;
    const std::size_t m_capacity;
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_used = 0;
    const FoldEntry* m_highBytes[128];
    // Every code point below U+0800 (all two-byte sequences) spelled with one lookup, not three.
    static constexpr char32_t kTwoByteLimit = 0x800;
    const FoldEntry* m_twoByteEntries[kTwoByteLimit];
};

} // namespace transformer

/*
 * Offers folding outside a file: one character through the folding table, or a whole text through
 * the same decodeLines and FoldingSink that convert files. A StringSink in memory collects the
 * output.
 */
#include "transformer/Folding.h"

#include "transformer/FoldingSink.h"
#include "transformer/FoldingTable.h"
#include "transformer/LineDecoder.h"
#include "transformer/MemorySource.h"

namespace transformer {

namespace {

class StringSink : public ByteSink
{
public:
    void write(const char* data, std::size_t size) override { m_text.append(data, size); }

    std::string take() { return std::move(m_text); }

private:
    std::string m_text;
};

} // namespace

std::string_view foldCharacter(char32_t c)
{
    // Anything above kLastCodePoint takes U+FFFD's spelling.
    const FoldEntry& entry = foldEntry(c <= kLastCodePoint ? c : 0xFFFD);
    return {entry.text, entry.length};
}

std::string foldText(std::string_view bytes, EightBitCodePage fallback, const FoldOptions& options)
{
    MemorySource source(bytes);
    StringSink out;
    FoldingSink sink(out, fallback, kReadBlockSize, LineEnd::CrLf, vectorLevel(), options);
    decodeLines(source, sink);
    // The collected text is moved out, not copied.
    return out.take();
}

} // namespace transformer

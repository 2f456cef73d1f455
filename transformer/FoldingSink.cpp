#include "transformer/FoldingSink.h"

#include "transformer/CodePages.h"
#include "transformer/Utf8.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace transformer {

FoldingSink::FoldingSink(ByteSink& out,
                         EightBitCodePage fallback,
                         std::size_t blockSize,
                         LineEnd lineEnd)
    : m_out(out)
    , m_lineEnd(lineEnd)
    , m_capacity(std::max<std::size_t>(blockSize, 1))
    , m_buffer(new char[m_capacity + kSlack])
{
    for (int byte = 0x80; byte <= 0xFF; ++byte)
        m_highBytes[byte - 0x80] = &foldEntry(eightBitCharacter(fallback, byte));
    for (char32_t c = 0; c < kTwoByteLimit; ++c)
        m_twoByteEntries[c] = &foldEntry(c);
}

void FoldingSink::flush()
{
    if (m_used > 0)
        m_out.write(m_buffer.get(), m_used);
    m_used = 0;
}

void FoldingSink::reserveEntry()
{
    if (m_used > m_capacity)
        flush();
}

void FoldingSink::put(const FoldEntry& entry)
{
    std::memcpy(m_buffer.get() + m_used, entry.text, sizeof entry.text);
    m_used += entry.length;
}

namespace {

#if defined(__SSE2__) || defined(_M_X64)
// Copies 16 bytes from p to out, looked at or not (the text's padding and the buffer's slack keep
// this in bounds), and returns how many of the first limit bytes lead as ASCII.
int copyAsciiStep(const unsigned char* p, char* out, int limit)
{
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), bytes);
    const unsigned high = static_cast<unsigned>(_mm_movemask_epi8(bytes)) | (~0u << limit);
    return std::countr_zero(high);
}
#else
int copyAsciiStep(const unsigned char* p, char* out, int limit)
{
    int count = 0;
    while (count < limit && p[count] < 0x80) {
        out[count] = static_cast<char>(p[count]);
        ++count;
    }
    return count;
}
#endif

// The code point of a two-byte sequence at p, or 0 when p does not start one (0 is never the
// code point of a two-byte sequence). Accented Latin letters are two bytes long: the common case.
char32_t twoByteCodePoint(const unsigned char* p, const unsigned char* end)
{
    const unsigned lead = p[0] - 0xC2u;
    const unsigned second = p[1] ^ 0x80u;
    // One unsigned compare per byte: leads C2..DF, continuation bytes 80..BF.
    if (lead < 0xE0u - 0xC2u && second < 0x40u && end - p >= 2)
        return (char32_t(p[0] & 0x1F) << 6) | second;
    return 0;
}

} // namespace

// Folds while it validates, so a line is read once. Should the line turn out not to be UTF-8,
// its output is dropped again; the buffer is flushed in the middle of a line only once the
// rest of the line is known to be valid, so there is always something to drop it from.
bool FoldingSink::tryUtf8(std::string_view text)
{
    // A local count, not m_used: stores through out could alias a member and keep it in memory.
    std::size_t used = m_used;
    const std::size_t lineStart = used;
    bool restIsValid = false;
    auto p = reinterpret_cast<const unsigned char*>(text.data());
    const auto end = p + text.size();
    char* const out = m_buffer.get();
    while (p < end) {
        if (used > m_capacity) {
            if (!restIsValid &&
                !utf8::isValid({reinterpret_cast<const char*>(p), std::size_t(end - p)})) {
                m_used = lineStart;
                return false;
            }
            restIsValid = true;
            m_used = used;
            flush();
            used = 0;
        }
        const int limit = end - p < 16 ? static_cast<int>(end - p) : 16;
        const int count = copyAsciiStep(p, out + used, limit);
        p += count;
        used += count;
        if (count == limit)
            continue;
        // One character after each ASCII run, then the next run (maybe empty): text that switches
        // often between ASCII and accented letters takes no extra branch per switch.
        const FoldEntry* entry;
        if (const char32_t c = twoByteCodePoint(p, end); c != 0) {
            entry = m_twoByteEntries[c];
            p += 2;
        } else {
            const char32_t other = utf8::decodeMultiByte(p, end);
            if (other == utf8::kInvalid) {
                m_used = lineStart;
                return false;
            }
            entry = &foldEntry(other);
        }
        std::memcpy(out + used, entry->text, sizeof entry->text);
        used += entry->length;
    }
    m_used = used;
    return true;
}

void FoldingSink::eightBit(std::string_view bytes)
{
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        reserveEntry();
        if (byte < 0x80)
            m_buffer[m_used++] = c;
        else
            put(*m_highBytes[byte - 0x80]);
    }
}

void FoldingSink::codePoint(char32_t character)
{
    reserveEntry();
    put(foldEntry(character <= kLastCodePoint ? character : utf8::kReplacementCharacter));
}

void FoldingSink::lineBreak(LineBreak)
{
    reserveEntry();
    if (m_lineEnd == LineEnd::CrLf)
        m_buffer[m_used++] = '\r';
    m_buffer[m_used++] = '\n';
}

void FoldingSink::finish(bool lastLineOpen)
{
    if (lastLineOpen)
        lineBreak(LineBreak::CrLf);
    flush();
}

} // namespace transformer

/*
 * Validates UTF-8, measures an unfinished sequence at a text's end and encodes code points, with
 * the inline decoder and ASCII skipper of Utf8.h doing the byte work.
 */
#include "transformer/Utf8.h"

namespace transformer::utf8 {

bool isValid(std::string_view text)
{
    auto p = reinterpret_cast<const unsigned char*>(text.data());
    const auto end = p + text.size();
    while (p < end) {
        // ASCII runs are skipped in bulk and each other byte must start a whole sequence;
        // decodeMultiByte moves p past it.
        p = reinterpret_cast<const unsigned char*>(
            skipAscii(reinterpret_cast<const char*>(p), reinterpret_cast<const char*>(end)));
        if (p == end)
            return true;
        if (decodeMultiByte(p, end) == kInvalid)
            return false;
    }
    return true;
}

std::size_t unfinishedTailLength(std::string_view text)
{
    // Three bytes back is enough, since a four-byte sequence lacks at most three.
    const std::size_t lookBack = text.size() < 3 ? text.size() : 3;
    for (std::size_t back = 1; back <= lookBack; ++back) {
        const auto byte = static_cast<unsigned char>(text[text.size() - back]);
        if (isContinuation(byte))
            continue;
        const int length = sequenceLength(byte);
        // For a text ending in E2 82, 82 is skipped and E2 needs 3 bytes, more than 2, so 2 is
        // returned; for E2 82 AC the length 3 is not more than 3, so 0 is returned.
        return length > 1 && static_cast<std::size_t>(length) > back ? back : 0;
    }
    return 0;
}

void append(std::string& out, char32_t c)
{
    // The value's range picks the byte count: U+20AC is below 0x10000 and becomes E2 82 AC.
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace transformer::utf8

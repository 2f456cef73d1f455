#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace transformer::utf8 {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Number of bytes of the sequence that lead starts, or 0 when lead cannot start one.
inline int sequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if (lead < 0xC2)
        return 0;
    if (lead < 0xE0)
        return 2;
    if (lead < 0xF0)
        return 3;
    if (lead < 0xF5)
        return 4;
    return 0;
}

// True when text is well-formed UTF-8: shortest forms only, no surrogates, nothing above U+10FFFF.
bool isValid(std::string_view text);

// Length of an unfinished sequence at the end of text (0 to 3 bytes), which must not be
// decided before the bytes that complete it have been read.
std::size_t unfinishedTailLength(std::string_view text);

inline bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The second byte's range that keeps a sequence in shortest form, off surrogates and in range.
inline bool secondByteFits(unsigned char lead, unsigned char second)
{
    switch (lead) {
    case 0xE0:
        return second >= 0xA0 && second <= 0xBF;
    case 0xED:
        return second >= 0x80 && second <= 0x9F;
    case 0xF0:
        return second >= 0x90 && second <= 0xBF;
    case 0xF4:
        return second >= 0x80 && second <= 0x8F;
    default:
        return isContinuation(second);
    }
}

inline constexpr char32_t kInvalid = 0xFFFFFFFF;

// Decodes the multi-byte sequence at p (p < end, *p >= 0x80) and advances p past it; returns
// kInvalid, leaving p as it was, when the bytes are not a well-formed sequence.
inline char32_t decodeMultiByte(const unsigned char*& p, const unsigned char* end)
{
    const unsigned char lead = p[0];
    const int length = sequenceLength(lead);
    if (length == 0 || end - p < length || !secondByteFits(lead, p[1]))
        return kInvalid;
    if (length == 2) {
        const char32_t c = (char32_t(lead & 0x1F) << 6) | (p[1] & 0x3F);
        p += 2;
        return c;
    }
    if (!isContinuation(p[2]))
        return kInvalid;
    if (length == 3) {
        const char32_t c =
            (char32_t(lead & 0x0F) << 12) | (char32_t(p[1] & 0x3F) << 6) | (p[2] & 0x3F);
        p += 3;
        return c;
    }
    if (!isContinuation(p[3]))
        return kInvalid;
    const char32_t c = (char32_t(lead & 0x07) << 18) | (char32_t(p[1] & 0x3F) << 12) |
                       (char32_t(p[2] & 0x3F) << 6) | (p[3] & 0x3F);
    p += 4;
    return c;
}

void append(std::string& out, char32_t c);

// Skips bytes 00 to 7F, eight at a time where it can; returns the first other byte or end.
inline const char* skipAscii(const char* p, const char* end)
{
    while (end - p >= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        const std::uint64_t high = word & 0x8080808080808080ULL;
        if (high != 0) {
            if constexpr (std::endian::native == std::endian::little)
                return p + std::countr_zero(high) / 8;
            break;
        }
        p += 8;
    }
    while (p < end && static_cast<unsigned char>(*p) < 0x80)
        ++p;
    return p;
}

} // namespace transformer::utf8

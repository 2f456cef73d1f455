#pragma once

#include "transformer/FoldingTable.h"

#include <cstddef>

namespace transformer {

// A capital spelled with more letters than one ("Æ" as "AE", its entry's titleCases) is written
// in title case before a small letter ("Ægir" as "Aegir") and stays in capitals otherwise ("ÆGIR",
// a lone "Æ"). The fold decides it by the next character, so the table alone cannot.

inline bool isSmallLetter(unsigned char c)
{
    return c >= 'a' && c <= 'z';
}

// An empty spelling's first byte is its terminating zero.
inline bool startsWithSmallLetter(const FoldEntry& entry)
{
    return isSmallLetter(static_cast<unsigned char>(entry.text[0]));
}

// spelledSmallFirst for a character of three or four bytes, or a malformed one.
bool longCharacterSpelledSmallFirst(const unsigned char* next, const unsigned char* end);

// Whether the UTF-8 character at next (before end) is spelled with a small letter first.
inline bool spelledSmallFirst(const unsigned char* next, const unsigned char* end)
{
    if (next >= end)
        return false;
    if (*next < 0x80)
        return isSmallLetter(*next);
    if (*next >= 0xC2 && *next < 0xE0 && end - next >= 2 && (next[1] & 0xC0) == 0x80) {
        const char32_t c = char32_t(*next & 0x1F) << 6 | (next[1] & 0x3F);
        return isSmallLetter(static_cast<unsigned char>(kTwoByteSpellings[c].text[0]));
    }
    return longCharacterSpelledSmallFirst(next, end);
}

// Puts the letters after the first of a capital's spelling in small letters.
inline void writeTitleCase(char* spelling, std::size_t length)
{
    for (std::size_t i = 1; i < length; ++i)
        spelling[i] = static_cast<char>(spelling[i] | 0x20);
}

// The capital spelled at spelling, in title case when the UTF-8 character at next asks for it.
inline void titleCaseBefore(char* spelling,
                            std::size_t length,
                            const unsigned char* next,
                            const unsigned char* end)
{
    if (spelledSmallFirst(next, end))
        writeTitleCase(spelling, length);
}

} // namespace transformer

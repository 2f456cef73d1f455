#pragma once

#include "transformer/FoldingTable.h"

#include <cstddef>

namespace transformer {

// A capital spelled with more letters than one ("Æ" as "AE", its entry's titleCases) is written
// in title case before a small letter ("Ægir" as "Aegir") and stays in capitals otherwise ("ÆGIR",
// a lone "Æ"). The fold decides it by the next character, so the table alone cannot.

inline bool startsWithSmallLetter(const FoldEntry& entry)
{
    return entry.length > 0 && entry.text[0] >= 'a' && entry.text[0] <= 'z';
}

// Whether the UTF-8 character at next (before end) is spelled with a small letter first.
bool spelledSmallFirst(const unsigned char* next, const unsigned char* end);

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

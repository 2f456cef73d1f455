/*
 * Handles the three- and four-byte case out of line: the character is decoded and its fold entry's
 * spelling checked for a small first letter, with a malformed sequence counting as not small.
 */
#include "transformer/TitleCase.h"

#include "transformer/Utf8.h"

namespace transformer {

bool longCharacterSpelledSmallFirst(const unsigned char* next, const unsigned char* end)
{
    const char32_t c = utf8::decodeMultiByte(next, end);
    return c != utf8::kInvalid && startsWithSmallLetter(foldEntry(c));
}

} // namespace transformer

#include "transformer/TitleCase.h"

#include "transformer/Utf8.h"

namespace transformer {

bool spelledSmallFirst(const unsigned char* next, const unsigned char* end)
{
    if (next >= end)
        return false;
    if (*next < 0x80)
        return *next >= 'a' && *next <= 'z';
    const char32_t c = utf8::decodeMultiByte(next, end);
    return c != utf8::kInvalid && startsWithSmallLetter(foldEntry(c));
}

} // namespace transformer

#include "TextDecoding.h"

namespace transformer {

EightBitCodePage fallbackCodePage()
{
    return EightBitCodePage::Windows1252;
}

// TODO: the full reading rule replaces this; until then only the UTF-8 byte-order mark is known.
std::string decodeToUtf8(std::string_view bytes, EightBitCodePage)
{
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    return std::string(bytes);
}

} // namespace transformer

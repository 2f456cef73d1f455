#pragma once

#include <string>
#include <string_view>

namespace transformer {

// The 8-bit code pages that text without a byte-order mark is read in when it is not valid UTF-8;
// tools/generate_code_pages.py lists them in this order.
enum class EightBitCodePage
{
    Windows1252,
    Iso8859_1,
    Iso8859_15,
    Windows1250,
    Iso8859_2,
    Windows1251,
    Koi8R,
    Koi8U,
    Iso8859_5,
    Ibm866,
    Windows1257,
    Iso8859_13,
    Windows1253,
    Iso8859_7,
    Windows1254,
    Iso8859_9,
    Windows1255,
    Ibm437,
    Ibm850,
};

inline constexpr int kEightBitCodePageCount = static_cast<int>(EightBitCodePage::Ibm850) + 1;

// The fallback of this system: its own 8-bit code page, or Windows-1252 where it uses UTF-8.
EightBitCodePage fallbackCodePage();

// True when this system's own code page is UTF-8 (the locale of LC_ALL, LC_CTYPE or LANG says so,
// or there is none but C); otherwise it uses the 8-bit page that fallbackCodePage() names.
bool systemUsesUtf8();

// Decodes a whole text held in memory by the program's one reading rule (a byte-order mark selects
// UTF-8/16/32 and is dropped; otherwise each line that is valid UTF-8 is read as UTF-8, any other
// line in the fallback code page) and returns it as UTF-8. Line breaks are kept as they are.
std::string decodeToUtf8(std::string_view bytes, EightBitCodePage fallback = fallbackCodePage());

} // namespace transformer

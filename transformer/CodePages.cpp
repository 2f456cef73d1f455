#include "transformer/CodePages.h"

#include <cctype>
#include <string>

namespace transformer {

namespace {

// Bytes 80 to 9F of Windows-1252; the undefined 81, 8D, 8F, 90 and 9D keep their own value.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char32_t iso8859_15Character(unsigned char byte)
{
    switch (byte) {
    case 0xA4:
        return 0x20AC;
    case 0xA6:
        return 0x0160;
    case 0xA8:
        return 0x0161;
    case 0xB4:
        return 0x017D;
    case 0xB8:
        return 0x017E;
    case 0xBC:
        return 0x0152;
    case 0xBD:
        return 0x0153;
    case 0xBE:
        return 0x0178;
    default:
        return byte;
    }
}

} // namespace

char32_t eightBitCharacter(EightBitCodePage page, unsigned char byte)
{
    switch (page) {
    case EightBitCodePage::Windows1252:
        return byte >= 0x80 && byte < 0xA0 ? kWindows1252High[byte - 0x80] : byte;
    case EightBitCodePage::Iso8859_15:
        return iso8859_15Character(byte);
    case EightBitCodePage::Iso8859_1:
        break;
    }
    return byte;
}

namespace {

// The codeset of a locale name as one key: "ISO-8859-1", "iso88591" and "ISO_8859-1" all give
// "iso88591"; no codeset gives "".
std::string codesetKey(std::string_view localeName)
{
    const auto dot = localeName.find('.');
    if (dot == std::string_view::npos)
        return {};
    std::string_view codeset = localeName.substr(dot + 1);
    codeset = codeset.substr(0, codeset.find('@'));
    std::string key;
    for (const char c : codeset) {
        if (std::isalnum(static_cast<unsigned char>(c)))
            key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return key;
}

} // namespace

EightBitCodePage codePageOfLocale(std::string_view localeName)
{
    const std::string key = codesetKey(localeName);
    if (key == "iso88591")
        return EightBitCodePage::Iso8859_1;
    if (key == "iso885915")
        return EightBitCodePage::Iso8859_15;
    return EightBitCodePage::Windows1252;
}

bool localeUsesUtf8(std::string_view localeName)
{
    return localeName.empty() || localeName == "C" || localeName == "POSIX" ||
           codesetKey(localeName) == "utf8";
}

} // namespace transformer

/*
 * Maps bytes to characters through the generated tables, and matches code page names and locale
 * codesets by a normalized key. Every name and alias is reduced to lowercase letters and digits
 * before comparison. A lookup walks the pages in table order, checking each page's name and then
 * its space-separated aliases, and returns the first match.
 */
#include "transformer/CodePages.h"

#include "transformer/CodePageTables.h"

#include <cctype>
#include <string>

namespace transformer {

char32_t eightBitCharacter(EightBitCodePage page, unsigned char byte)
{
    // Bytes below 0x80 are ASCII and need no table; a high byte indexes the page's 128-entry row,
    // so byte 0xE9 reads entry 0x69.
    return byte < 0x80 ? byte : kCodePageHighBytes[static_cast<int>(page)][byte - 0x80];
}

std::span<const NamedCodePage> namedCodePages()
{
    return kNamedCodePages;
}

std::string_view codePageName(EightBitCodePage page)
{
    return kNamedCodePages[static_cast<int>(page)].name;
}

namespace {

// A name as one key, whatever its case and punctuation: "ISO-8859-1", "iso88591" and
// "ISO_8859-1" all give "iso88591".
std::string nameKey(std::string_view name)
{
    std::string key;
    for (const char c : name) {
        // The cast to unsigned char keeps bytes above 0x7F from reaching isalnum and tolower as
        // negative values.
        if (std::isalnum(static_cast<unsigned char>(c)))
            key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return key;
}

bool hasAlias(int index, std::string_view key)
{
    std::string_view aliases = kCodePageAliases[index];
    while (!aliases.empty()) {
        const auto space = aliases.find(' ');
        if (nameKey(aliases.substr(0, space)) == key)
            return true;
        // The last alias has no trailing space, so npos empties the view and ends the loop instead
        // of indexing past the end.
        aliases = space == std::string_view::npos ? std::string_view() : aliases.substr(space + 1);
    }
    return false;
}

// The codeset of a locale name as a key; no codeset gives "".
std::string codesetKey(std::string_view localeName)
{
    const auto dot = localeName.find('.');
    if (dot == std::string_view::npos)
        return {};
    const std::string_view codeset = localeName.substr(dot + 1);
    // For "de_DE.ISO-8859-15@euro" the codeset is "ISO-8859-15" and the key is "iso885915".
    return nameKey(codeset.substr(0, codeset.find('@')));
}

} // namespace

std::optional<EightBitCodePage> codePageByName(std::string_view name)
{
    const std::string key = nameKey(name);
    // An empty key is rejected up front, so a name made only of punctuation matches no page.
    if (key.empty())
        return std::nullopt;
    for (int i = 0; i < kEightBitCodePageCount; ++i) {
        if (nameKey(kNamedCodePages[i].name) == key || hasAlias(i, key))
            return kNamedCodePages[i].page;
    }
    return std::nullopt;
}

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

#pragma once

#include "transformer/TextDecoding.h"

#include <optional>
#include <span>
#include <string_view>

namespace transformer {

// The character that byte stands for in page. Every byte stands for some character: a byte the
// page leaves undefined reads as the C1 control of the same value (80..9F, as the five that
// Windows-1252 leaves undefined) or as U+FFFD.
char32_t eightBitCharacter(EightBitCodePage page, unsigned char byte);

// A code page as users choose it: its name ("windows-1250") and how a list shows it
// ("Central European (Windows-1250)").
struct NamedCodePage
{
    EightBitCodePage page;
    std::string_view name;
    std::string_view displayName;
};

// Every code page, in the order of EightBitCodePage: the choices of a drop-down.
std::span<const NamedCodePage> namedCodePages();

std::string_view codePageName(EightBitCodePage page);

// The page a name stands for, its own or a usual other one ("cp1250", "latin2", "KOI8R"), whatever
// its case and punctuation; none for a name no page has.
std::optional<EightBitCodePage> codePageByName(std::string_view name);

// The fallback for a locale name such as "de_DE.ISO-8859-15@euro": ISO-8859-1 and ISO-8859-15
// stand for themselves, every other codeset (UTF-8, none, "C", "POSIX") for Windows-1252.
EightBitCodePage codePageOfLocale(std::string_view localeName);

// True when a locale name such as "en_US.UTF-8" names UTF-8 text, and for no locale, "C" and
// "POSIX", whose bytes pass through unchanged.
bool localeUsesUtf8(std::string_view localeName);

} // namespace transformer

#pragma once

#include "transformer/TextDecoding.h"

#include <string_view>

namespace transformer {

// The character that byte stands for in page. Every byte stands for some character: the five
// bytes that Windows-1252 leaves undefined read as the C1 controls of the same value.
char32_t eightBitCharacter(EightBitCodePage page, unsigned char byte);

// The fallback for a locale name such as "de_DE.ISO-8859-15@euro": ISO-8859-1 and ISO-8859-15
// stand for themselves, every other codeset (UTF-8, none, "C", "POSIX") for Windows-1252.
EightBitCodePage codePageOfLocale(std::string_view localeName);

// True when a locale name such as "en_US.UTF-8" names UTF-8 text, and for no locale, "C" and
// "POSIX", whose bytes pass through unchanged.
bool localeUsesUtf8(std::string_view localeName);

} // namespace transformer

#pragma once

#include "transformer/CodePages.h"

#include <string>
#include <string_view>

// Sentences of the languages the code pages are for, as UTF-32 to be written in any page.
namespace codepagesamples {

inline constexpr std::u32string_view kFrench =
    U"Le cœur déçu mais l'âme plutôt naïve, Louÿs rêva de crapaüter en canoë au delà des îles.";
inline constexpr std::u32string_view kGerman =
    U"Zwölf Boxkämpfer jagen Viktor quer über den großen Sylter Deich.";
inline constexpr std::u32string_view kSpanish =
    U"El pingüino Wenceslao hizo kilómetros bajo exhaustiva lluvia y frío, añoraba a su "
    U"querido cachorro.";
inline constexpr std::u32string_view kPolish =
    U"Zażółć gęślą jaźń, pchnąć w tę łódź jeża lub ośm skrzyń fig.";
inline constexpr std::u32string_view kCzech = U"Příliš žluťoučký kůň úpěl ďábelské ódy.";
inline constexpr std::u32string_view kPolishAndCzech = U"Łódź, Příliš žluťoučký kůň";
inline constexpr std::u32string_view kRussian =
    U"Съешь же ещё этих мягких французских булок, да выпей чаю. В чащах юга жил бы цитрус.";
inline constexpr std::u32string_view kShortRussian = U"Привет, как дела?";

// text in page: every character of the samples is one of its bytes.
inline std::string inPage(std::u32string_view text, transformer::EightBitCodePage page)
{
    std::string bytes;
    for (const char32_t c : text) {
        int byte = 0;
        while (byte < 256 && transformer::eightBitCharacter(page, byte) != c)
            ++byte;
        bytes += static_cast<char>(byte < 256 ? byte : '?');
    }
    return bytes;
}

} // namespace codepagesamples

#pragma once

#include "transformer/FoldOptions.h"
#include "transformer/TextDecoding.h"

#include <string>
#include <string_view>

namespace transformer {

// The plain ASCII spelling of one character: ASCII unchanged, accented letters as their base
// letter in the same case, combining marks and invisible format characters as nothing, and every
// character without a plain form (or above U+10FFFF) as "?".
std::string_view foldCharacter(char32_t c);

// Converts a whole text held in memory as the console program converts a file: decoded by the
// reading rule, every character folded under options, CR LF after every line.
std::string foldText(std::string_view bytes,
                     EightBitCodePage fallback = fallbackCodePage(),
                     const FoldOptions& options = {});

} // namespace transformer

#pragma once

#include "transformer/CodePages.h"

#include <string_view>

namespace transformer {

// Written by tools/generate_code_pages.py, in the order of EightBitCodePage.
extern const NamedCodePage kNamedCodePages[kEightBitCodePageCount];
// Other names of each page, separated by spaces.
extern const std::string_view kCodePageAliases[kEightBitCodePageCount];
// The character of each byte 80..FF; bytes 00..7F are ASCII in every page.
extern const char16_t kCodePageHighBytes[kEightBitCodePageCount][128];

} // namespace transformer

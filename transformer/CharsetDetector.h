#pragma once

#include <string>
#include <string_view>

namespace transformer {

// The name of the character set that a detector takes text to be in ("WINDOWS-1250", "KOI8-R"),
// or "" when it cannot tell or the program was built without one.
std::string detectCharset(std::string_view text);

// False where the program was built without a detector.
bool hasCharsetDetector();

} // namespace transformer

#pragma once

#include "transformer/TextDecoding.h"

#include <optional>
#include <string_view>

namespace transformer {

// The 8-bit code page that the lines of sample which are not valid UTF-8 are most likely in, or
// unknownPage when the detector (transformer/CharsetDetector.h) names no listed page; none when
// there is no such line. A sample cut in a UTF-8 sequence is read as if it ended before it.
std::optional<EightBitCodePage> guessCodePage(std::string_view sample,
                                              EightBitCodePage unknownPage);

} // namespace transformer

#include "transformer/CharsetDetector.h"

namespace transformer {

// Builds for which no detector library is at hand (the MinGW cross build) read 8-bit text in the
// system's page, as without detection.
std::string detectCharset(std::string_view)
{
    return {};
}

bool hasCharsetDetector()
{
    return false;
}

} // namespace transformer

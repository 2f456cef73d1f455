/*
 * Picks the 8-bit page for a text's non-UTF-8 lines from the configured mode, and only in Detect
 * mode looks at the text's first bytes to guess one.
 */
#include "transformer/SourceEncoding.h"

#include "transformer/CodePageGuess.h"
#include "transformer/LineDecoder.h"

#include <optional>

namespace transformer {

ChosenCodePage chooseCodePage(const SourceEncoding& encoding,
                              std::string_view firstBytes,
                              EightBitCodePage systemPage)
{
    switch (encoding.mode) {
    case SourceEncoding::Mode::Named:
        return {encoding.named, false};
    case SourceEncoding::Mode::Detect:
        // Marked text is read as its mark says; its page only mends stray bytes.
        if (firstLineOfBytewiseText(firstBytes) == 0) {
            if (const std::optional<EightBitCodePage> page = guessCodePage(firstBytes, systemPage))
                return {*page, true};
        }
        break;
    case SourceEncoding::Mode::SystemFallback:
        break;
    }
    return {systemPage, false};
}

} // namespace transformer

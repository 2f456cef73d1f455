#include "transformer/CodePageGuess.h"

#include "transformer/CharsetDetector.h"
#include "transformer/CodePages.h"
#include "transformer/Utf8.h"

#include <algorithm>
#include <string>

namespace transformer {

namespace {

// The lines that are not valid UTF-8, each ended by a line feed: only they need a code page, and
// UTF-8 lines beside them would mislead the detector.
std::string eightBitLines(std::string_view text)
{
    std::string lines;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find_first_of("\r\n"), text.size());
        const std::string_view line = text.substr(0, end);
        if (!utf8::isValid(line)) {
            lines += line;
            lines += '\n';
        }
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return lines;
}

bool holdsC1Bytes(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 0x80 && byte < 0xA0;
    });
}

// An ISO page's bytes 80..9F are control characters, which text does not hold; the Windows page
// of the same script has letters and punctuation there. Short Central European text with "ź" or
// "ť" is taken for ISO-8859-2 by the detector although those bytes say Windows-1250. ISO-8859-1
// is always read as Windows-1252, which only adds characters where it has controls.
EightBitCodePage windowsPageFor(EightBitCodePage page, bool c1Bytes)
{
    switch (page) {
    case EightBitCodePage::Iso8859_1:
        return EightBitCodePage::Windows1252;
    case EightBitCodePage::Iso8859_2:
        return c1Bytes ? EightBitCodePage::Windows1250 : page;
    case EightBitCodePage::Iso8859_7:
        return c1Bytes ? EightBitCodePage::Windows1253 : page;
    case EightBitCodePage::Iso8859_9:
        return c1Bytes ? EightBitCodePage::Windows1254 : page;
    case EightBitCodePage::Iso8859_13:
        return c1Bytes ? EightBitCodePage::Windows1257 : page;
    case EightBitCodePage::Iso8859_15:
        return c1Bytes ? EightBitCodePage::Windows1252 : page;
    default:
        return page;
    }
}

} // namespace

std::optional<EightBitCodePage> guessCodePage(std::string_view sample, EightBitCodePage unknownPage)
{
    sample.remove_suffix(utf8::unfinishedTailLength(sample));
    const std::string lines = eightBitLines(sample);
    if (lines.empty())
        return std::nullopt;
    const std::optional<EightBitCodePage> page = codePageByName(detectCharset(lines));
    if (!page)
        return unknownPage;
    return windowsPageFor(*page, holdsC1Bytes(lines));
}

} // namespace transformer

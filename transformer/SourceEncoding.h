#pragma once

#include "transformer/TextDecoding.h"

#include <cstddef>
#include <string_view>

namespace transformer {

// Where the code page comes from that reads a text's lines which are not UTF-8, when the text has
// no byte-order mark (a mark always decides).
struct SourceEncoding
{
    enum class Mode
    {
        SystemFallback, // the system's own page: fallbackCodePage()
        Detect,         // guessed from the text itself, per text
        Named,          // the page in `named`
    };

    Mode mode = Mode::SystemFallback;
    EightBitCodePage named = EightBitCodePage::Windows1252;
};

struct ChosenCodePage
{
    EightBitCodePage page;
    // True when the page was guessed for lines that need one, also when the guess found nothing
    // better than the system's page: a report names such texts.
    bool guessed;
};

// How much of a text's start chooseCodePage needs to guess well.
inline constexpr std::size_t kCodePageSampleSize = 64 * 1024;

// The page that decodeLines, decodeToUtf8 or a FoldingSink is to read the 8-bit lines of a text
// with, from the first bytes of that text (kCodePageSampleSize of them, or all). With a byte-order
// mark, or without 8-bit lines to guess from, it is the named or the system's page.
ChosenCodePage chooseCodePage(const SourceEncoding& encoding,
                              std::string_view firstBytes,
                              EightBitCodePage systemPage = fallbackCodePage());

} // namespace transformer

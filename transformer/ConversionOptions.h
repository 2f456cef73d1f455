#pragma once

#include "transformer/FoldOptions.h"
#include "transformer/FoldingSink.h"
#include "transformer/SourceEncoding.h"

#include <string>
#include <string_view>

namespace transformer {

// What a conversion is asked for beyond its input and output, the same for the transformer and
// quillstrip-fold; only the default line end differs between them.
struct ConversionOptions
{
    FoldOptions fold;
    LineEnd lineEnd = LineEnd::CrLf;
    SourceEncoding source;
    // Tell which characters had no plain form, and which code page was guessed.
    bool report = false;
    // End with a failure status when a "?" was written or a code page guessed.
    bool strict = false;

    bool countsCharacters() const { return report || strict; }
};

struct OptionOutcome
{
    enum class Kind
    {
        Taken,
        Unknown,  // not one of these options: the caller decides
        BadValue, // one of them, with a value it does not have: message says which
    };

    Kind kind;
    std::string message;
};

// Reads one argument into options: --lang=none|de|da|sv|fi|is|nl|tr (and nb, nn, no),
// --scripts=question|latin|keep, --eol=crlf|lf|keep, --from=system|auto|<code page name>,
// --report and --strict.
OptionOutcome parseConversionOption(std::string_view argument, ConversionOptions& options);

// An argument as usage errors show it: 'text'.
std::string quoted(std::string_view text);

} // namespace transformer

#pragma once

#include "transformer/ConversionOptions.h"

#include <optional>
#include <string>
#include <vector>

namespace fold {

// The conversion of a Unix filter unless asked otherwise: LF line ends.
inline transformer::ConversionOptions filterConversion()
{
    transformer::ConversionOptions options;
    options.lineEnd = transformer::LineEnd::Lf;
    return options;
}

// What the command line of quillstrip-fold asks for.
struct FoldOptions
{
    transformer::ConversionOptions conversion = filterConversion();
    bool help = false;
    bool version = false;
    // -o FILE: the text goes there instead of to standard output.
    const char* output = nullptr;
    // -i[SUFFIX]: each input is replaced by its text; a suffix keeps the original under its name
    // followed by the suffix.
    std::optional<std::string> inPlaceSuffix;
    // Standard input ("-") when none is named.
    std::vector<const char*> inputs;
};

// Reads the arguments after argv[0] into options: short options may be joined ("-hV") and take
// their value joined or as the next argument, long ones as "--name=value" or the next argument;
// "-" alone is standard input, and every argument after "--" is a file. Returns an empty text, or
// why the command line cannot be run.
std::string parseFoldOptions(int argc, const char* const* argv, FoldOptions& options);

} // namespace fold

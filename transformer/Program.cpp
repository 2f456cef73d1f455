/*
 * Splits the command line between list mode and the single two-path conversion, reading the
 * options first so that a wrong value ends the run before any file is opened.
 */
#include "transformer/Program.h"

#include "transformer/ListMode.h"
#include "transformer/ProgramEntry.h"

#include <cstdio>
#include <cstring>

namespace transformer {

int runProgram(int argc, const char* const* argv)
{
    if (argc < 2)
        return 0;
    const bool list = std::strcmp(argv[1], kListOption) == 0;
    ConversionOptions options;
    // In list mode the options follow "--list"; otherwise they follow the input and output paths,
    // so with "in out --report" reading starts at argv + 3.
    if (const auto error = readProgramOptions(argv + (list ? 2 : 3), argv + argc, options)) {
        std::fprintf(stderr, "%s\n", programMessage(*error).c_str());
        return kUsageError;
    }
    if (list)
        return runListMode(options);
    // A missing output path is passed as null, which convertEntry turns into a failure once the
    // input has opened.
    const EntryResult result = convertEntry(argv[1], argc > 2 ? argv[2] : nullptr, options);
    std::fputs(result.report.c_str(), stdout);
    if (!result.diagnostic.empty())
        std::fprintf(stderr, "%s\n", result.diagnostic.c_str());
    return result.status;
}

} // namespace transformer

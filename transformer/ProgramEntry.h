#pragma once

#include "transformer/ConversionOptions.h"

#include <optional>
#include <string>

namespace transformer {

inline constexpr int kFailure = 1;
inline constexpr int kUsageError = 2;
inline constexpr int kNoPlainForm = 3;

// What the console program tells of one conversion.
struct EntryResult
{
    // 0, kFailure, or kNoPlainForm under --strict.
    int status = 0;
    // On failure, the line standard error gets ("DavadovuDiDuzid: <path>: <reason>"), without its
    // line end; empty otherwise.
    std::string diagnostic;
    // Under --report, machineReadableReport's lines.
    std::string report;
};

// Converts the input file into the output file (none given: a failure once the input opened), the
// output closed before it returns.
EntryResult
convertEntry(const char* inputPath, const char* outputPath, const ConversionOptions& options);

// Reads the conversion options among the arguments from first to last, ignoring any other; the
// message of the first wrong value.
std::optional<std::string>
readProgramOptions(const char* const* first, const char* const* last, ConversionOptions& options);

// "DavadovuDiDuzid: <message>", as the program's diagnostics start.
std::string programMessage(const std::string& message);

} // namespace transformer

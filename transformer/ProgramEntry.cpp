/*
 * Runs one input/output pair and turns the outcome into an EntryResult: convert opens, converts
 * and closes, while convertEntry maps its report or any exception to a status, a diagnostic and
 * the report text. readProgramOptions and programMessage serve both the two-path form and list
 * mode.
 */
#include "transformer/ProgramEntry.h"

#include "transformer/ConvertFile.h"
#include "transformer/Program.h"
#include "transformer/io/FileError.h"
#include "transformer/io/InputFile.h"
#include "transformer/io/OutputFile.h"

#include <exception>
#include <new>

namespace transformer {

namespace {

ConversionReport
convert(const char* inputPath, const char* outputPath, const ConversionOptions& options)
{
    // The input opens before the output path is checked, so an unreadable input is reported ahead
    // of a missing output.
    InputFile input(inputPath);
    if (outputPath == nullptr)
        throw FileError(inputPath, "no output file given");
    OutputFile output(outputPath, input);
    const ConversionReport report = convertFile(input, output, options);
    // The output is closed here, before the result is built, so the file is complete once
    // convertEntry returns.
    output.close();
    return report;
}

EntryResult failure(const std::string& message)
{
    // The diagnostic gets the program-name prefix and the report stays empty.
    return {kFailure, programMessage(message), {}};
}

} // namespace

EntryResult
convertEntry(const char* inputPath, const char* outputPath, const ConversionOptions& options)
{
    try {
        const ConversionReport report = convert(inputPath, outputPath, options);
        EntryResult result;
        if (options.report)
            result.report = machineReadableReport(report);
        // A "?" in the output or a guessed code page only changes the status under --strict;
        // otherwise the status stays 0.
        const bool fault = report.characters.anyQuestionMark() || report.guessedPage.has_value();
        if (options.strict && fault)
            result.status = kNoPlainForm;
        return result;
    } catch (const std::bad_alloc&) {
        return failure("out of memory");
    } catch (const std::exception& error) {
        return failure(error.what());
    }
}

std::optional<std::string>
readProgramOptions(const char* const* first, const char* const* last, ConversionOptions& options)
{
    // Accepted options and ignored arguments both let the loop go on; only the first BadValue
    // stops it, leaving options partly filled.
    for (; first < last; ++first) {
        OptionOutcome outcome = parseConversionOption(*first, options);
        if (outcome.kind == OptionOutcome::Kind::BadValue)
            return std::move(outcome.message);
    }
    return std::nullopt;
}

std::string programMessage(const std::string& message)
{
    return std::string(kProgramName) + ": " + message;
}

} // namespace transformer

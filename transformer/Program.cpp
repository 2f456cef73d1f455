#include "transformer/Program.h"

#include "transformer/ConvertFile.h"
#include "transformer/io/FileError.h"
#include "transformer/io/InputFile.h"
#include "transformer/io/OutputFile.h"

#include <cstdio>
#include <exception>
#include <new>
#include <string>

namespace transformer {

namespace {

constexpr int kFailure = 1;
constexpr int kUsageError = 2;
constexpr int kNoPlainForm = 3;

int fail(const std::string& message, int status = kFailure)
{
    std::fprintf(stderr, "%s: %s\n", kProgramName, message.c_str());
    return status;
}

ConversionReport
convert(const char* inputPath, const char* outputPath, const ConversionOptions& options)
{
    InputFile input(inputPath);
    if (outputPath == nullptr)
        throw FileError(inputPath, "no output file given");
    OutputFile output(outputPath, input);
    const ConversionReport report = convertFile(input, output, options);
    output.close();
    return report;
}

int finish(const ConversionReport& report, const ConversionOptions& options)
{
    if (options.report)
        std::fputs(machineReadableReport(report).c_str(), stdout);
    const bool fault = report.characters.anyQuestionMark() || report.guessedPage.has_value();
    return options.strict && fault ? kNoPlainForm : 0;
}

} // namespace

int runProgram(int argc, const char* const* argv)
{
    if (argc < 2)
        return 0;
    ConversionOptions options;
    for (int i = 3; i < argc; ++i) {
        const OptionOutcome outcome = parseConversionOption(argv[i], options);
        if (outcome.kind == OptionOutcome::Kind::BadValue)
            return fail(outcome.message, kUsageError);
    }
    try {
        return finish(convert(argv[1], argc > 2 ? argv[2] : nullptr, options), options);
    } catch (const FileError& error) {
        return fail(error.what());
    } catch (const std::bad_alloc&) {
        return fail("out of memory");
    } catch (const std::exception& error) {
        return fail(error.what());
    }
}

} // namespace transformer

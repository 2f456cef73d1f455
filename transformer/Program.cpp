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

int fail(const std::string& message)
{
    std::fprintf(stderr, "%s: %s\n", kProgramName, message.c_str());
    return kFailure;
}

void convert(const char* inputPath, const char* outputPath)
{
    InputFile input(inputPath);
    if (outputPath == nullptr)
        throw FileError(inputPath, "no output file given");
    OutputFile output(outputPath, input);
    convertFile(input, output, fallbackCodePage(), LineEnd::CrLf);
    output.close();
}

} // namespace

int runProgram(int argc, const char* const* argv)
{
    if (argc < 2)
        return 0;
    try {
        convert(argv[1], argc > 2 ? argv[2] : nullptr);
        return 0;
    } catch (const FileError& error) {
        return fail(error.what());
    } catch (const std::bad_alloc&) {
        return fail("out of memory");
    } catch (const std::exception& error) {
        return fail(error.what());
    }
}

} // namespace transformer

#include "fold/FoldFilter.h"

#include "fold/StandardStreams.h"
#include "transformer/ConvertFile.h"
#include "transformer/io/FileError.h"
#include "transformer/FoldingSink.h"
#include "transformer/io/InputFile.h"
#include "transformer/LineDecoder.h"
#include "transformer/parallel/WriteBehind.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <string_view>
#include <vector>

namespace fold {

namespace {

constexpr int kSuccess = 0;
constexpr int kFailure = 1;
constexpr int kUsageError = 2;

constexpr const char* kUsage = "Usage: quillstrip-fold [--crlf] [FILE]...\n";

constexpr const char* kHelp =
    "Write each FILE to standard output with accents and other diacritical marks removed,\n"
    "as plain ASCII text. With no FILE, or when FILE is -, read standard input.\n"
    "\n"
    "  --crlf     end every line with CR LF instead of LF\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "A byte-order mark selects UTF-8, UTF-16 or UTF-32; without one, each line that is\n"
    "valid UTF-8 is read as UTF-8 and any other line as Windows-1252 (or the locale's\n"
    "8-bit code page). CR LF, CR and LF each end a line. Lines are converted alone, so a\n"
    "text cut at line ends converts piece by piece to the same result.\n"
    "\n"
    "Exit status: 0 when every input was converted, 1 when an input could not be read\n"
    "or the output not written, 2 for an unknown option.\n";

struct Options
{
    transformer::LineEnd lineEnd = transformer::LineEnd::Lf;
    bool help = false;
    bool version = false;
    std::vector<const char*> inputs;
};

// Options may stand anywhere before "--"; "-" alone is standard input, not an option. Returns
// false, after telling why, for an option it does not know.
bool parseArguments(int argc, const char* const* argv, Options& options)
{
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (optionsEnded || argument.size() < 2 || argument[0] != '-')
            options.inputs.push_back(argv[i]);
        else if (argument == "--")
            optionsEnded = true;
        else if (argument == "--crlf")
            options.lineEnd = transformer::LineEnd::CrLf;
        else if (argument == "--help")
            options.help = true;
        else if (argument == "--version")
            options.version = true;
        else {
            std::fprintf(stderr,
                         "%s: unknown option '%s'\n%sTry '%s --help' for more information.\n",
                         kProgramName,
                         argv[i],
                         kUsage,
                         kProgramName);
            return false;
        }
    }
    if (options.inputs.empty())
        options.inputs.push_back("-");
    return true;
}

// Every input goes through one writer, so a failed write ends the run at the next input at the
// latest, even when the input it belonged to failed to read.
struct Output
{
    StandardOutput standard;
    transformer::WriteBehind writer{standard};
};

void convert(transformer::ByteSource& input, Output& out, transformer::LineEnd lineEnd)
{
    transformer::FoldingSink sink(
        out.writer, transformer::fallbackCodePage(), transformer::kWriteBehindBlockSize, lineEnd);
    transformer::decodeLines(input, sink);
}

void convertInput(const char* name, Output& out, transformer::LineEnd lineEnd)
{
    if (std::strcmp(name, "-") == 0) {
        StandardInput input;
        convert(input, out, lineEnd);
        return;
    }
    transformer::InputFile input(name);
    if (out.standard.isFedBy(input.descriptor()))
        throw transformer::FileError(name, "input file is output file");
    // A file is written on its own, after every block of the inputs before.
    out.writer.finish();
    transformer::convertFile(input, out.standard, transformer::fallbackCodePage(), lineEnd);
}

void tell(const char* message)
{
    std::fprintf(stderr, "%s: %s\n", kProgramName, message);
}

// An input that cannot be read is named and skipped; the output failing ends everything.
int convertAll(const Options& options)
{
    Output out;
    int status = kSuccess;
    for (const char* name : options.inputs) {
        try {
            convertInput(name, out, options.lineEnd);
        } catch (const transformer::FileError& error) {
            tell(error.what());
            status = kFailure;
        }
    }
    out.writer.finish();
    return status;
}

} // namespace

int runFoldFilter(int argc, const char* const* argv)
{
    Options options;
    if (!parseArguments(argc, argv, options))
        return kUsageError;
    if (options.help) {
        std::printf("%s%s", kUsage, kHelp);
        return kSuccess;
    }
    if (options.version) {
        std::printf("%s (Quillstrip) %s\n", kProgramName, QUILLSTRIP_VERSION);
        return kSuccess;
    }
    try {
        return convertAll(options);
    } catch (const OutputError& error) {
        // The reader went away (a pipe to head, say): end without a word, as cat does.
        if (error.error() != EPIPE)
            tell(error.what());
        return kFailure;
    } catch (const std::bad_alloc&) {
        tell("out of memory");
        return kFailure;
    } catch (const std::exception& error) {
        tell(error.what());
        return kFailure;
    }
}

} // namespace fold

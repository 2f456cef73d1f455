/*
 * Runs the quillstrip-fold command. It parses the options, answers -h or -V, and then converts in
 * one of three ways: in place, into the -o file, or to standard output. Every input's
 * ConversionReport is gathered in Findings, which prints --report at the end and turns a success
 * into status 3 under --strict. Standard output and -o share one Output for all inputs. In-place
 * mode builds one Output per file, writing into a ReplacementFile that is committed only after
 * conversion. An unreadable input sets status 1 and the loop goes on; an output failure ends the
 * run.
 */
#include "fold/FoldFilter.h"

#include "fold/FoldOptions.h"
#include "fold/ReplacementFile.h"
#include "fold/StandardStreams.h"
#include "transformer/CodePages.h"
#include "transformer/ConvertFile.h"
#include "transformer/io/FileError.h"
#include "transformer/io/InputFile.h"
#include "transformer/io/PlatformFile.h"
#include "transformer/parallel/WriteBehind.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <string>

namespace fold {

namespace {

namespace platform = transformer::platform;

// These exit statuses match those that kHelp lists.
constexpr int kSuccess = 0;
constexpr int kFailure = 1;
constexpr int kUsageError = 2;
constexpr int kNoPlainForm = 3;

constexpr int kStandardInput = 0;
constexpr int kStandardOutput = 1;

// Printed both before the help text and after a command-line error.
constexpr const char* kUsage = "Usage: quillstrip-fold [OPTION]... [FILE]...\n";

constexpr const char* kHelp =
    "Write each FILE to standard output with accents and other diacritical marks removed,\n"
    "as plain ASCII text. With no FILE, or when FILE is -, read standard input.\n"
    "\n"
    "  -o, --output=FILE        write to FILE instead of standard output\n"
    "  -i, --in-place[=SUFFIX]  replace each FILE by its text; with SUFFIX, keep the\n"
    "                           original as FILE followed by SUFFIX\n"
    "      --lang=CODE          spell letters as the language does: none (the default),\n"
    "                           de, da (or nb, nn, no), sv, fi, is, nl or tr;\n"
    "                           --lang=de writes Müller as Mueller\n"
    "      --scripts=MODE       other scripts than Latin: question (the default) writes\n"
    "                           \"?\", latin spells them in Latin letters, keep leaves\n"
    "                           them as they are (UTF-8); --scripts=latin writes Ελλάδα\n"
    "                           as Ellada\n"
    "      --eol=END            end every line with lf (the default) or crlf, or keep\n"
    "                           each line's own end; --eol=keep leaves a CR LF file so\n"
    "      --crlf               the same as --eol=crlf\n"
    "      --from=PAGE          read lines that are not UTF-8 in PAGE: system (the\n"
    "                           default), auto to guess it per input, or a code page\n"
    "                           such as windows-1250, iso-8859-2, windows-1251, koi8-r;\n"
    "                           --from=iso-8859-2 reads a Polish ISO-8859-2 file\n"
    "      --report             tell on standard error which characters had no plain\n"
    "                           form, and which input's code page was guessed\n"
    "      --strict             end with status 3 when a \"?\" was written for another\n"
    "                           character or a code page was guessed\n"
    "  -h, --help               show this help and exit\n"
    "  -V, --version            show the version and exit\n"
    "\n"
    "A byte-order mark selects UTF-8, UTF-16 or UTF-32; without one, each line that is\n"
    "valid UTF-8 is read as UTF-8 and any other line as Windows-1252 (or the locale's\n"
    "8-bit code page). CR LF, CR and LF each end a line. Lines are converted alone, so a\n"
    "text cut at line ends converts piece by piece to the same result. Lines from a pipe\n"
    "or a terminal are written as soon as no more input has come.\n"
    "\n"
    "A byte-order mark wins over --from.\n"
    "\n"
    "Exit status: 0 when every input was converted, 1 when an input could not be read\n"
    "or an output not written, 2 for a wrong command line, 3 under --strict when a\n"
    "character became \"?\" or a code page was guessed (the whole output is written).\n";

// Every input goes through one writer, so a failed write ends the run at the next input at the
// latest, even when the input it belonged to failed to read.
struct Output
{
    explicit Output(int fd)
        : descriptor(fd)
    {}

    // The descriptor must be declared before the writer. Members are built in declaration order,
    // so the writer is handed an already-built descriptor.
    DescriptorOutput descriptor;
    transformer::WriteBehind writer{descriptor};
};

// What --report and --strict tell of all inputs together.
class Findings
{
public:
    void add(const char* name, const transformer::ConversionReport& report)
    {
        // Counts from all inputs are merged, so the summary covers the whole run.
        m_characters.add(report.characters);
        if (report.guessedPage) {
            // Each guessed input gets its own line, "<name>: code page guessed as <page name>".
            m_guessed += std::string(name) + ": code page guessed as " +
                         std::string(transformer::codePageName(*report.guessedPage)) + "\n";
        }
    }

    // Writes the report when asked for; returns status, or under --strict 3 for a success that
    // wrote a "?" or guessed a page.
    int finish(const transformer::ConversionOptions& options, int status) const
    {
        if (options.report) {
            const std::string summary =
                transformer::charactersSummary(m_characters, options.fold.scripts);
            // A newline follows the summary only when it is non-empty, then the guessed-page lines
            // follow.
            std::fprintf(
                stderr, "%s%s%s", summary.c_str(), summary.empty() ? "" : "\n", m_guessed.c_str());
        }
        const bool fault = m_characters.anyQuestionMark() || !m_guessed.empty();
        // Only a success becomes 3; a status of 1 stays 1 even when a "?" was written.
        return status == kSuccess && options.strict && fault ? kNoPlainForm : status;
    }

private:
    transformer::CharacterCounts m_characters;
    std::string m_guessed;
};

void convertNamedFile(transformer::InputFile& input,
                      Output& out,
                      const transformer::ConversionOptions& options,
                      Findings& findings)
{
    // A file is written on its own, after every block of the inputs before.
    out.writer.finish();
    findings.add(input.path().c_str(), transformer::convertFile(input, out.descriptor, options));
}

bool isStandardInput(const char* name)
{
    // Only the exact text "-" means standard input. The parser has already made "-" the sole
    // default input.
    return std::strcmp(name, "-") == 0;
}

constexpr const char* kInputIsOutput = "input file is output file";

void convertInput(const char* name,
                  Output& out,
                  const transformer::ConversionOptions& options,
                  Findings& findings)
{
    if (isStandardInput(name)) {
        // When the output is reported as fed by standard input, the input is refused before
        // anything is read.
        if (out.descriptor.isFedBy(kStandardInput))
            throw transformer::FileError(name, kInputIsOutput);
        StandardInput input;
        // Standard input goes through the writer so that lines from a pipe or terminal can be
        // written as they come.
        findings.add(name, transformer::convertStream(input, out.writer, options));
        return;
    }
    transformer::InputFile input(name);
    // The comparison uses the descriptor of the file just opened, not its name.
    if (out.descriptor.isFedBy(input.descriptor()))
        throw transformer::FileError(name, kInputIsOutput);
    convertNamedFile(input, out, options, findings);
}

void tell(const std::string& message)
{
    // Messages read "quillstrip-fold: <message>".
    std::fprintf(stderr, "%s: %s\n", kProgramName, message.c_str());
}

std::string systemError(const char* path)
{
    // errno must still hold the failing call's error, so this is called before any other library
    // call.
    return std::string(path) + ": " + std::strerror(errno);
}

// An input that cannot be read is named and skipped; the output failing ends everything.
int convertAll(const FoldOptions& options, int outputFd)
{
    Output out(outputFd);
    Findings findings;
    int status = kSuccess;
    for (const char* name : options.inputs) {
        // Only FileError is caught per input; an OutputError leaves the loop and reaches
        // runFoldFilter().
        try {
            convertInput(name, out, options.conversion, findings);
        } catch (const transformer::FileError& error) {
            tell(error.what());
            status = kFailure;
        }
    }
    // The last queued blocks are written before the report, so the report follows the whole
    // output.
    out.writer.finish();
    return findings.finish(options.conversion, status);
}

// The file of -o is emptied only once no input is known to be it: nothing is written then.
int convertToFile(const FoldOptions& options)
{
    // The file is opened without emptying it, so a refused run leaves its contents untouched.
    const int fd = platform::openForWriting(options.output);
    if (fd < 0) {
        tell(systemError(options.output));
        return kFailure;
    }
    for (const char* name : options.inputs) {
        // The check is made only for a regular file. For "-" the descriptors are compared; a named
        // input is compared by name against fd.
        const bool isOutput = platform::isRegularFile(fd) &&
                              (isStandardInput(name) ? platform::isSameFile(kStandardInput, fd)
                                                     : platform::namesFile(name, fd));
        if (isOutput) {
            // The file is closed and 1 returned before anything is truncated or written.
            tell(transformer::FileError(name, kInputIsOutput).what());
            platform::closeFile(fd);
            return kFailure;
        }
    }
    if (!platform::truncateRegularFile(fd)) {
        // systemError() runs before closeFile(), so the reported error is the truncation's, not
        // the close's.
        tell(systemError(options.output));
        platform::closeFile(fd);
        return kFailure;
    }
    const int status = convertAll(options, fd);
    // A failed close turns any status, even 0 or 3, into 1, since the output may be incomplete.
    if (!platform::closeFile(fd)) {
        tell(systemError(options.output));
        return kFailure;
    }
    return status;
}

void replaceByItsText(const char* name, const FoldOptions& options, Findings& findings)
{
    // The replacement is made before the input is opened, and the commit comes last.
    ReplacementFile replacement(name);
    {
        transformer::InputFile input(name);
        Output out(replacement.descriptor());
        convertNamedFile(input, out, options.conversion, findings);
        out.writer.finish();
    }
    // The suffix is the text after -i or --in-place=, empty for a bare -i or --in-place.
    replacement.commit(*options.inPlaceSuffix);
}

// Each file is converted into a new file beside it, which then takes its place: a file that fails
// is named and stays as it was, and the others are still converted.
int convertInPlace(const FoldOptions& options)
{
    Findings findings;
    int status = kSuccess;
    for (const char* name : options.inputs) {
        try {
            replaceByItsText(name, options, findings);
        } catch (const transformer::FileError& error) {
            tell(error.what());
            status = kFailure;
        } catch (const OutputError& error) {
            tell(std::string(name) + ": " + error.what());
            status = kFailure;
        }
    }
    return findings.finish(options.conversion, status);
}

int convertAsAsked(const FoldOptions& options)
{
    // The in-place mode is checked first, though the parser already refuses -i together with -o.
    if (options.inPlaceSuffix)
        return convertInPlace(options);
    if (options.output != nullptr)
        return convertToFile(options);
    return convertAll(options, kStandardOutput);
}

} // namespace

int runFoldFilter(int argc, const char* const* argv)
{
    FoldOptions options;
    const std::string error = parseFoldOptions(argc, argv, options);
    if (!error.empty()) {
        // Example: "quillstrip-fold: <error>", then the usage line, then "Try 'quillstrip-fold
        // --help' for more information.".
        std::fprintf(stderr,
                     "%s: %s\n%sTry '%s --help' for more information.\n",
                     kProgramName,
                     error.c_str(),
                     kUsage,
                     kProgramName);
        return kUsageError;
    }
    // -h wins over -V when both are given.
    if (options.help) {
        std::printf("%s%s", kUsage, kHelp);
        return kSuccess;
    }
    if (options.version) {
        std::printf("%s (Quillstrip) %s\n", kProgramName, QUILLSTRIP_VERSION);
        return kSuccess;
    }
    try {
        return convertAsAsked(options);
    } catch (const OutputError& error) {
        // Also a reader gone away (a pipe to head, say) where SIGPIPE is ignored, as cat says it.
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

/*
 * Starts the converter as a Windows child process and collects its exit code and its captured
 * standard output and error for the tests. Arguments are turned from UTF-8 into wide text and
 * quoted into one command line; standard output and error go to inheritable capture files in the
 * run folder, which runWith reads back and deletes once the process has ended. The public
 * runProgram variants differ only in which handles they pass: none, descriptors the test supplies,
 * or an opened input file. runBoundByPermissions first checks whether a read-only attribute stops
 * writing, and returns no result when it does not.
 */
#include "tests/transformer/ProgramRun.h"
#include "tests/transformer/TestFiles.h"
#include "transformer/io/WideText.h"

#include <io.h>
#include <windows.h>

namespace {

// Quotes one argument by the rules the C runtime splits a command line with.
std::wstring quotedArgument(std::wstring_view argument)
{
    // Backslashes are held back until the next character decides their meaning: before a quote
    // each one is doubled and one more escapes the quote, so a\"b becomes a, three backslashes, a
    // quote, then b.
    std::wstring result = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        result.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        result += c;
    }
    result.append(2 * backslashes, L'\\');
    return result + L'"';
}

HANDLE createCapture(const std::filesystem::path& path)
{
    // The handle is inheritable so the child can write to it; CREATE_ALWAYS empties any capture
    // left by an earlier run.
    SECURITY_ATTRIBUTES inherited{sizeof(inherited), nullptr, TRUE};
    return CreateFileW(path.c_str(),
                       GENERIC_WRITE,
                       FILE_SHARE_READ,
                       &inherited,
                       CREATE_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL,
                       nullptr);
}

bool readOnlyFilesBind(const std::filesystem::path& folder)
{
    // Writes an empty probe, marks it read-only and tries to open it for writing; permissions bind
    // only if that open fails.
    const std::filesystem::path probe = folder / L".read-only-probe";
    testfiles::writeFile(probe, "");
    SetFileAttributesW(probe.c_str(), FILE_ATTRIBUTE_READONLY);
    const HANDLE file = CreateFileW(
        probe.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    const bool binds = file == INVALID_HANDLE_VALUE;
    if (!binds)
        CloseHandle(file);
    // The read-only mark is cleared first, because Windows refuses to delete a read-only file.
    SetFileAttributesW(probe.c_str(), FILE_ATTRIBUTE_NORMAL);
    std::filesystem::remove(probe);
    return binds;
}

// The handle of a descriptor of the C runtime, made inheritable for the program.
HANDLE inheritable(int fd)
{
    // A negative descriptor means the stream was not given, and null makes runWith fall back to
    // its default.
    if (fd < 0)
        return nullptr;
    const HANDLE handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    // CreateProcessW passes on only handles marked inheritable.
    SetHandleInformation(handle, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    return handle;
}

// Runs program with input (or none) as its standard input, and output (or a file read back) as
// its standard output.
ProgramRun runWith(const std::filesystem::path& program,
                   const std::filesystem::path& folder,
                   const std::vector<std::string>& arguments,
                   HANDLE input,
                   HANDLE output,
                   const std::function<void()>& whileRunning)
{
    // The program's own quoted path is the first token, as the child's argv[0].
    std::wstring commandLine = quotedArgument(program.native());
    for (const std::string& argument : arguments)
        commandLine += L' ' + quotedArgument(transformer::wide::fromUtf8(argument));
    const std::filesystem::path outPath = folder / L".stdout";
    const std::filesystem::path errPath = folder / L".stderr";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    const HANDLE capture = createCapture(outPath);
    startup.hStdInput = input;
    // The capture file is created even when an output handle is given, so .stdout is always there
    // to read back and remove.
    startup.hStdOutput = output != nullptr ? output : capture;
    startup.hStdError = createCapture(errPath);
    PROCESS_INFORMATION process{};
    // Handle inheritance is on so the standard handles reach the child; the command line must be a
    // writable buffer for CreateProcessW, and the folder is the working directory, so relative
    // arguments resolve there.
    const bool started = CreateProcessW(program.c_str(),
                                        commandLine.data(),
                                        nullptr,
                                        nullptr,
                                        TRUE,
                                        0,
                                        nullptr,
                                        folder.c_str(),
                                        &startup,
                                        &process);
    // The parent's copies are closed once the child holds its own, so only the child keeps the
    // capture files open.
    CloseHandle(capture);
    CloseHandle(startup.hStdError);
    ProgramRun result;
    // If the start failed, status keeps whatever ProgramRun starts with, and the captures are read
    // back all the same.
    if (started) {
        // Called before waiting, so it can feed or drain pipes the child would otherwise block on.
        if (whileRunning)
            whileRunning();
        WaitForSingleObject(process.hProcess, INFINITE);
        DWORD exitCode = 0;
        GetExitCodeProcess(process.hProcess, &exitCode);
        result.status = static_cast<int>(exitCode);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    // Read only after the wait, when the child has finished writing.
    result.out = testfiles::readFile(outPath);
    result.err = testfiles::readFile(errPath);
    std::filesystem::remove(outPath);
    std::filesystem::remove(errPath);
    return result;
}

} // namespace

ProgramRun runProgram(const std::filesystem::path& program,
                      const std::filesystem::path& folder,
                      const std::vector<std::string>& arguments)
{
    // No input and no output handle: standard input is null and standard output goes to the
    // capture file.
    return runWith(program, folder, arguments, nullptr, nullptr, {});
}

ProgramRun runProgram(const std::filesystem::path& program,
                      const std::filesystem::path& folder,
                      const std::vector<std::string>& arguments,
                      const Streams& streams)
{
    return runWith(program,
                   folder,
                   arguments,
                   inheritable(streams.input),
                   inheritable(streams.output),
                   streams.whileRunning);
}

ProgramRun runProgramReading(const std::filesystem::path& program,
                             const std::filesystem::path& folder,
                             const std::vector<std::string>& arguments,
                             const std::filesystem::path& input)
{
    // The input file is opened inheritable for the child and closed once runWith has waited for it
    // to end.
    SECURITY_ATTRIBUTES inherited{sizeof(inherited), nullptr, TRUE};
    const HANDLE file = CreateFileW(input.c_str(),
                                    GENERIC_READ,
                                    FILE_SHARE_READ,
                                    &inherited,
                                    OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL,
                                    nullptr);
    ProgramRun result = runWith(program, folder, arguments, file, nullptr, {});
    CloseHandle(file);
    return result;
}

// Windows makes a read-only file binding for administrators too; Wine run by root does not.
std::optional<ProgramRun> runBoundByPermissions(const std::filesystem::path& program,
                                                const std::filesystem::path& folder,
                                                const std::vector<std::string>& arguments)
{
    // Where the read-only mark does not stop writing, a permission failure could not be seen, so
    // there is no run.
    if (!readOnlyFilesBind(folder))
        return std::nullopt;
    return runProgram(program, folder, arguments);
}

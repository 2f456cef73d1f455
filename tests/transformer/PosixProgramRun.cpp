/*
 * Starts a program as a child process with fork and execve, in a given folder and with a reduced
 * environment, and collects its exit status plus the standard output and error it wrote to two
 * capture files. runAs does all the work. The public runProgram overloads and runProgramReading
 * only choose which Streams to pass. runBoundByPermissions adds a switch to another user when this
 * process is root. A caller's whileRunning callback runs in the parent between fork and waitpid,
 * so it can feed or drain pipes the child holds.
 */
#include "tests/transformer/ProgramRun.h"
#include "tests/transformer/TestFiles.h"

#include <cstdlib>
#include <fcntl.h>
#include <grp.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// User and group id the child takes in runBoundByPermissions; the same number goes to both setgid
// and setuid.
constexpr uid_t kNobody = 65534;
// Exit code of the child when chdir or the user switch fails; runBoundByPermissions reads it as
// "cannot run as such a user", so a program that itself exits with this code is read the same way.
constexpr int kCouldNotBecomeUser = 125;

// The program that runs the transformer, with its options, where the tests run it on another
// processor model (QUILLSTRIP_TEST_EMULATOR, words split at spaces); none to run it directly.
std::vector<std::string> emulatorWords()
{
    std::vector<std::string> words;
    const char* emulator = std::getenv("QUILLSTRIP_TEST_EMULATOR");
    // getenv gives null when the variable is unset; that is read as an empty string, giving no
    // words.
    std::istringstream text(emulator != nullptr ? emulator : "");
    // Extraction with >> skips whitespace, so repeated, leading or trailing blanks yield no empty
    // words: "emu  -L /lib " gives three words.
    for (std::string word; text >> word;)
        words.push_back(word);
    return words;
}

ProgramRun runAs(const std::filesystem::path& program,
                 const std::filesystem::path& folder,
                 const std::vector<std::string>& arguments,
                 std::optional<uid_t> user,
                 const Streams& streams)
{
    const std::string outPath = folder / ".stdout";
    const std::string errPath = folder / ".stderr";
    // The emulator words come first, so with an emulator set argv[0] is the emulator rather than
    // program; execve does no PATH search, so that first word must be a path.
    std::vector<std::string> words = emulatorWords();
    words.push_back(program);
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // argv points into the buffers of words, so words must stay alive and unchanged until execve;
    // both live in this frame.
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    // The child gets only these settings, not this process's environment: the locale is fixed to
    // C, and the two transformer settings pass through only when set here.
    std::vector<std::string> settings{"LC_ALL=C"};
    for (const char* name : {"QUILLSTRIP_VECTOR_LEVEL", "QUILLSTRIP_THREADS"}) {
        if (const char* value = std::getenv(name))
            settings.push_back(std::string(name) + '=' + value);
    }
    std::vector<char*> environment;
    for (std::string& setting : settings)
        environment.push_back(setting.data());
    environment.push_back(nullptr);
    const pid_t pid = ::fork();
    // Child only: redirect the streams, enter the folder, optionally drop privileges, then replace
    // itself with the program.
    if (pid == 0) {
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        ::dup2(streams.output >= 0 ? streams.output : out, 1);
        ::dup2(err, 2);
        if (streams.input >= 0)
            ::dup2(streams.input, 0);
        // chdir runs before the user switch, so the folder only has to be reachable by the
        // starting user.
        if (::chdir(folder.c_str()) != 0)
            ::_exit(kCouldNotBecomeUser);
        // setgroups clears supplementary groups, and setgid must come before setuid because a
        // process that has given up root can no longer change its group.
        if (user && (::setgroups(0, nullptr) != 0 || ::setgid(*user) != 0 || ::setuid(*user) != 0))
            ::_exit(kCouldNotBecomeUser);
        ::execve(argv[0], argv.data(), environment.data());
        ::_exit(127);
    }
    // Runs in the parent while the child may still be running, before it is reaped.
    if (streams.whileRunning)
        streams.whileRunning();
    int waitStatus = 0;
    ::waitpid(pid, &waitStatus, 0);
    ProgramRun result;
    // A child ended by a signal yields -1, the same value as the ProgramRun default.
    result.status = WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1;
    // Read only after waitpid, so the child has finished writing both files.
    result.out = testfiles::readFile(outPath);
    result.err = testfiles::readFile(errPath);
    ::unlink(outPath.c_str());
    ::unlink(errPath.c_str());
    return result;
}

} // namespace

ProgramRun runProgram(const std::filesystem::path& program,
                      const std::filesystem::path& folder,
                      const std::vector<std::string>& arguments)
{
    return runAs(program, folder, arguments, std::nullopt, {});
}

ProgramRun runProgram(const std::filesystem::path& program,
                      const std::filesystem::path& folder,
                      const std::vector<std::string>& arguments,
                      const Streams& streams)
{
    return runAs(program, folder, arguments, std::nullopt, streams);
}

ProgramRun runProgramReading(const std::filesystem::path& program,
                             const std::filesystem::path& folder,
                             const std::vector<std::string>& arguments,
                             const std::filesystem::path& input)
{
    // O_CLOEXEC keeps this descriptor from surviving execve, but dup2 onto descriptor 0 clears
    // that flag on the copy, so the child still reads it as standard input.
    const int fd = ::open(input.c_str(), O_RDONLY | O_CLOEXEC);
    Streams streams;
    streams.input = fd;
    ProgramRun result = runAs(program, folder, arguments, std::nullopt, streams);
    ::close(fd);
    return result;
}

std::optional<ProgramRun> runBoundByPermissions(const std::filesystem::path& program,
                                                const std::filesystem::path& folder,
                                                const std::vector<std::string>& arguments)
{
    // A process without effective root is already bound by file permissions, so it runs the
    // program as itself.
    if (::geteuid() != 0)
        return runProgram(program, folder, arguments);
    ProgramRun result = runAs(program, folder, arguments, kNobody, {});
    // The child could not chdir or become the other user, which the caller sees as no value rather
    // than as a run.
    if (result.status == kCouldNotBecomeUser)
        return std::nullopt;
    return result;
}

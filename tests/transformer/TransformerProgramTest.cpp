#include "transformer/Folding.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr uid_t kNobody = 65534;
constexpr int kCouldNotDropPrivileges = 125;

// Pipes to hand the program as standard input or output, and what the test does while the
// program runs (before it is waited for).
struct Streams
{
    int input = -1;
    int output = -1;
    std::function<void()> whileRunning;
};

struct RunResult
{
    int status = -1;
    std::string out;
    std::string err;
};

std::string readFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void writeFile(const std::string& path, std::string_view bytes)
{
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

bool exists(const std::string& path)
{
    struct stat status;
    return ::lstat(path.c_str(), &status) == 0;
}

class TransformerProgram : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = ::testing::TempDir() + "transformer-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr) << std::strerror(errno);
        m_dir = pattern;
        // Reachable by the unprivileged user of the permission tests.
        ::chmod(m_dir.c_str(), 0755);
    }

    void TearDown() override { std::system(("rm -rf '" + m_dir + "'").c_str()); }

    std::string path(const std::string& name) const { return m_dir + "/" + name; }

    // Runs the built program in the test folder, as an unprivileged user when asked.
    RunResult run(const std::vector<std::string>& args,
                  std::optional<uid_t> user = {},
                  const Streams& streams = {}) const
    {
        const std::string outPath = m_dir + "/.stdout";
        const std::string errPath = m_dir + "/.stderr";
        const pid_t pid = ::fork();
        if (pid == 0) {
            const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
            const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
            ::dup2(streams.output >= 0 ? streams.output : out, 1);
            ::dup2(err, 2);
            if (streams.input >= 0)
                ::dup2(streams.input, 0);
            if (::chdir(m_dir.c_str()) != 0)
                ::_exit(kCouldNotDropPrivileges);
            if (user &&
                (::setgroups(0, nullptr) != 0 || ::setgid(*user) != 0 || ::setuid(*user) != 0))
                ::_exit(kCouldNotDropPrivileges);
            std::vector<char*> argv{const_cast<char*>(TRANSFORMER_PATH)};
            for (const std::string& arg : args)
                argv.push_back(const_cast<char*>(arg.c_str()));
            argv.push_back(nullptr);
            char locale[] = "LC_ALL=C";
            char* environment[] = {locale, nullptr};
            ::execve(TRANSFORMER_PATH, argv.data(), environment);
            ::_exit(127);
        }
        if (streams.whileRunning)
            streams.whileRunning();
        int waitStatus = 0;
        ::waitpid(pid, &waitStatus, 0);
        RunResult result;
        result.status = WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1;
        result.out = readFile(outPath);
        result.err = readFile(errPath);
        ::unlink(outPath.c_str());
        ::unlink(errPath.c_str());
        return result;
    }

    // Runs as the unprivileged user, or skips when this process cannot become it.
    std::optional<RunResult> runUnprivileged(const std::vector<std::string>& args) const
    {
        if (::geteuid() != 0)
            return run(args);
        RunResult result = run(args, kNobody);
        if (result.status == kCouldNotDropPrivileges)
            return std::nullopt;
        return result;
    }

    std::vector<std::string> entries() const
    {
        std::vector<std::string> names;
        for (const char* name : {"in.txt", "out.txt", "third.txt", "old.txt"}) {
            if (exists(path(name)))
                names.push_back(name);
        }
        return names;
    }

    void expectFailure(const RunResult& result, const std::string& path, const std::string& reason)
    {
        EXPECT_NE(result.status, 0);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "DavadovuDiDuzid: " + path + ": " + reason + "\n");
    }

    std::string m_dir;
};

const std::string kSample = "Pok\xC3\xA9mon becomes Pokemon and \xC3\x96land becomes Oland\n";
const std::string kSampleOut = "Pokemon becomes Pokemon and Oland becomes Oland\r\n";

} // namespace

TEST_F(TransformerProgram, NoArgumentsDoesNothing)
{
    const RunResult result = run({});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
    EXPECT_TRUE(entries().empty());
}

TEST_F(TransformerProgram, OneArgumentOpensTheInputThenFails)
{
    writeFile(path("in.txt"), kSample);
    expectFailure(run({"in.txt"}), "in.txt", "no output file given");
    EXPECT_EQ(readFile(path("in.txt")), kSample);
    EXPECT_EQ(entries(), std::vector<std::string>{"in.txt"});

    expectFailure(run({"missing.txt"}), "missing.txt", std::strerror(ENOENT));
}

TEST_F(TransformerProgram, TwoArgumentsConvertSilently)
{
    writeFile(path("in.txt"), kSample);
    const RunResult result = run({"in.txt", "out.txt"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(readFile(path("out.txt")), kSampleOut);
    EXPECT_EQ(readFile(path("in.txt")), kSample);
}

TEST_F(TransformerProgram, ArgumentsAfterTheSecondAreIgnored)
{
    writeFile(path("in.txt"), kSample);
    EXPECT_EQ(run({"in.txt", "out.txt", "third.txt", "fourth"}).status, 0);
    EXPECT_EQ(readFile(path("out.txt")), kSampleOut);
    EXPECT_EQ(entries(), (std::vector<std::string>{"in.txt", "out.txt"}));
}

TEST_F(TransformerProgram, EmptyInputGivesEmptyOutput)
{
    writeFile(path("in.txt"), "");
    EXPECT_EQ(run({"in.txt", "out.txt"}).status, 0);
    ASSERT_TRUE(exists(path("out.txt")));
    EXPECT_EQ(readFile(path("out.txt")), "");
}

TEST_F(TransformerProgram, MissingInputCreatesNoOutputAndKeepsAnOldOne)
{
    expectFailure(run({"in.txt", "out.txt"}), "in.txt", std::strerror(ENOENT));
    EXPECT_FALSE(exists(path("out.txt")));

    writeFile(path("old.txt"), "earlier result\r\n");
    expectFailure(run({"in.txt", "old.txt"}), "in.txt", std::strerror(ENOENT));
    EXPECT_EQ(readFile(path("old.txt")), "earlier result\r\n");
}

TEST_F(TransformerProgram, LongerOldOutputIsReplacedWhole)
{
    writeFile(path("in.txt"), "short");
    writeFile(path("out.txt"), std::string(10000, 'x'));
    EXPECT_EQ(run({"in.txt", "out.txt"}).status, 0);
    EXPECT_EQ(readFile(path("out.txt")), "short\r\n");
}

// Writing the output over its own input would lose the text: every spelling of the same file
// is refused before anything is written.
TEST_F(TransformerProgram, SameFileInAnySpellingIsRefused)
{
    writeFile(path("in.txt"), kSample);
    ASSERT_EQ(::symlink("in.txt", path("link.txt").c_str()), 0);
    ASSERT_EQ(::link(path("in.txt").c_str(), path("hard.txt").c_str()), 0);
    ASSERT_EQ(::mkdir(path("sub").c_str(), 0755), 0);
    const std::pair<std::string, std::string> spellings[] = {
        {"in.txt", "in.txt"},
        {"in.txt", "./in.txt"},
        {"in.txt", m_dir + "/in.txt"},
        {"in.txt", "sub/../in.txt"},
        {"in.txt", ".//in.txt"},
        {"in.txt", "link.txt"},
        {"link.txt", "in.txt"},
        {"in.txt", "hard.txt"},
    };
    for (const auto& [input, output] : spellings) {
        SCOPED_TRACE(input + " -> " + output);
        expectFailure(run({input, output}), output, "is the input file");
        EXPECT_EQ(readFile(path("in.txt")), kSample);
    }
}

TEST_F(TransformerProgram, OutputInMissingFolderFails)
{
    writeFile(path("in.txt"), kSample);
    expectFailure(run({"in.txt", "nowhere/out.txt"}), "nowhere/out.txt", std::strerror(ENOENT));
    EXPECT_EQ(readFile(path("in.txt")), kSample);
}

TEST_F(TransformerProgram, FolderAsInputOrOutputFails)
{
    ASSERT_EQ(::mkdir(path("sub").c_str(), 0755), 0);
    expectFailure(run({"sub", "out.txt"}), "sub", std::strerror(EISDIR));
    EXPECT_FALSE(exists(path("out.txt")));

    writeFile(path("in.txt"), kSample);
    expectFailure(run({"in.txt", "sub"}), "sub", std::strerror(EISDIR));
}

TEST_F(TransformerProgram, UnwritableOutputFailsAndKeepsIt)
{
    writeFile(path("in.txt"), kSample);
    writeFile(path("out.txt"), "read-only\r\n");
    ::chmod(path("in.txt").c_str(), 0644);
    ::chmod(path("out.txt").c_str(), 0444);
    const auto result = runUnprivileged({"in.txt", "out.txt"});
    if (!result)
        GTEST_SKIP() << "cannot run as an unprivileged user here";
    expectFailure(*result, "out.txt", std::strerror(EACCES));
    EXPECT_EQ(readFile(path("out.txt")), "read-only\r\n");
}

TEST_F(TransformerProgram, OutputInUnwritableFolderFails)
{
    writeFile(path("in.txt"), kSample);
    ::chmod(path("in.txt").c_str(), 0644);
    // The test folder itself is 0755 and owned by root or by us.
    const auto result = runUnprivileged({"in.txt", "out.txt"});
    if (!result || ::geteuid() != 0)
        GTEST_SKIP() << "needs root to make a folder that another user cannot write";
    expectFailure(*result, "out.txt", std::strerror(EACCES));
    EXPECT_FALSE(exists(path("out.txt")));
}

TEST_F(TransformerProgram, UnreadableInputFailsBeforeTouchingTheOutput)
{
    writeFile(path("in.txt"), kSample);
    ::chmod(path("in.txt").c_str(), 0200);
    ::chmod(m_dir.c_str(), 0777);
    const auto result = runUnprivileged({"in.txt", "out.txt"});
    if (!result)
        GTEST_SKIP() << "cannot run as an unprivileged user here";
    expectFailure(*result, "in.txt", std::strerror(EACCES));
    EXPECT_FALSE(exists(path("out.txt")));
}

TEST_F(TransformerProgram, PathsAreTakenAsBytes)
{
    const std::string input = "in put \xE9 \xC3\xA9.txt";
    const std::string output = "out \"quoted\" \xFF.txt";
    writeFile(path(input), kSample);
    EXPECT_EQ(run({input, output}).status, 0);
    EXPECT_EQ(readFile(path(output)), kSampleOut);
}

// A file of several blocks, lines of every kind mixed, converts as the in-memory fold does.
TEST_F(TransformerProgram, LargeFileMatchesTheInMemoryConversion)
{
    std::string text;
    const std::string lines[] = {"plain ascii line\n",
                                 "caf\xC3\xA9 cr\xC3\xA8me\r\n",
                                 "latin-1 caf\xE9\r",
                                 std::string("nul\0byte\n", 9),
                                 "\xE2\x80\x9Cquoted\xE2\x80\x9D \xC2\xBD\n"};
    for (int i = 0; text.size() < 3 * 1024 * 1024; ++i)
        text += lines[i % 5];
    writeFile(path("in.txt"), text);
    EXPECT_EQ(run({"in.txt", "out.txt"}).status, 0);
    EXPECT_EQ(readFile(path("out.txt")),
              transformer::foldText(text, transformer::EightBitCodePage::Windows1252));
}

TEST_F(TransformerProgram, WriteFailureIsReported)
{
    if (!exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full here";
    writeFile(path("in.txt"), kSample);
    expectFailure(run({"in.txt", "/dev/full"}), "/dev/full", std::strerror(ENOSPC));
}

// Process substitution such as <(cmd) hands the program a pipe as its input.
TEST_F(TransformerProgram, PipeAsInputIsRead)
{
    int fds[2];
    ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
    const RunResult result = run({"/dev/stdin", "out.txt"},
                                 {},
                                 {.input = fds[0], .whileRunning = [&] {
                                      ::close(fds[0]);
                                      EXPECT_EQ(::write(fds[1], kSample.data(), kSample.size()),
                                                ssize_t(kSample.size()));
                                      ::close(fds[1]);
                                  }});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(readFile(path("out.txt")), kSampleOut);
}

// A reader that quits early (| head) must not kill the program without a word.
TEST_F(TransformerProgram, ClosedOutputPipeIsAWriteError)
{
    // Far more than a pipe holds, so the program is still writing when the reader quits.
    writeFile(path("in.txt"), std::string(4 * 1024 * 1024, 'a'));
    int fds[2];
    ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
    const RunResult result =
        run({"in.txt", "/dev/stdout"}, {}, {.output = fds[1], .whileRunning = [&] {
                                                ::close(fds[1]);
                                                // One byte read means the output is open and
                                                // written.
                                                char byte = 0;
                                                EXPECT_EQ(::read(fds[0], &byte, 1), 1);
                                                ::close(fds[0]);
                                            }});
    EXPECT_EQ(result.status, 1) << "a status of -1 means a signal ended the program";
    EXPECT_EQ(result.err,
              "DavadovuDiDuzid: /dev/stdout: " + std::string(std::strerror(EPIPE)) + "\n");
}

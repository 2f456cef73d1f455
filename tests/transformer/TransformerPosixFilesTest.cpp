#include "tests/transformer/TestFiles.h"
#include "tests/transformer/TransformerFixture.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

using testfiles::isPresent;
using testfiles::readFile;
using testfiles::writeFile;

TEST_F(TransformerProgram, SymbolicLinkToTheInputIsRefused)
{
    writeFile(path("in.txt"), kSample);
    std::filesystem::create_symlink("in.txt", path("link.txt"));
    for (const auto& [input, output] : {std::pair{"in.txt", "link.txt"}, {"link.txt", "in.txt"}}) {
        SCOPED_TRACE(std::string(input) + " -> " + output);
        expectFailure(run({input, output}), output, "is the input file");
        EXPECT_EQ(readFile(path("in.txt")), kSample);
    }
}

TEST_F(TransformerProgram, OutputInUnwritableFolderFails)
{
    writeFile(path("in.txt"), kSample);
    std::filesystem::permissions(path("in.txt"), std::filesystem::perms(0644));
    // The test folder itself is 0755 and owned by root or by us.
    const auto result = runBoundByPermissions({"in.txt", "out.txt"});
    if (!result || ::geteuid() != 0)
        GTEST_SKIP() << "needs root to make a folder that another user cannot write";
    expectFailure(*result, "out.txt", std::strerror(EACCES));
    EXPECT_FALSE(isPresent(path("out.txt")));
}

TEST_F(TransformerProgram, UnreadableInputFailsBeforeTouchingTheOutput)
{
    writeFile(path("in.txt"), kSample);
    std::filesystem::permissions(path("in.txt"), std::filesystem::perms(0200));
    std::filesystem::permissions(m_dir, std::filesystem::perms(0777));
    const auto result = runBoundByPermissions({"in.txt", "out.txt"});
    if (!result)
        GTEST_SKIP() << "cannot run as an unprivileged user here";
    expectFailure(*result, "in.txt", std::strerror(EACCES));
    EXPECT_FALSE(isPresent(path("out.txt")));
}

TEST_F(TransformerProgram, PathsAreTakenAsBytes)
{
    const std::string input = "in put \xE9 \xC3\xA9.txt";
    const std::string output = "out \"quoted\" \xFF.txt";
    writeFile(m_dir / input, kSample);
    EXPECT_EQ(run({input, output}).status, 0);
    EXPECT_EQ(readFile(m_dir / output), kSampleOut);
}

TEST_F(TransformerProgram, WriteFailureIsReported)
{
    if (!isPresent("/dev/full"))
        GTEST_SKIP() << "no /dev/full here";
    // A small file is written on one thread, a large one in pieces by several.
    for (const std::size_t copies : {1, 60'000}) {
        std::string text;
        for (std::size_t i = 0; i < copies; ++i)
            text += kSample;
        writeFile(path("in.txt"), text);
        expectFailure(run({"in.txt", "/dev/full"}), "/dev/full", std::strerror(ENOSPC));
    }
}

// Process substitution such as <(cmd) hands the program a pipe as its input.
TEST_F(TransformerProgram, PipeAsInputIsRead)
{
    int fds[2];
    ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
    const ProgramRun result = run({"/dev/stdin", "out.txt"},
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
    const ProgramRun result =
        run({"in.txt", "/dev/stdout"}, {.output = fds[1], .whileRunning = [&] {
                                            ::close(fds[1]);
                                            // One byte read means the output
                                            // is open and written.
                                            char byte = 0;
                                            EXPECT_EQ(::read(fds[0], &byte, 1), 1);
                                            ::close(fds[0]);
                                        }});
    EXPECT_EQ(result.status, 1) << "a status of -1 means a signal ended the program";
    EXPECT_EQ(result.err,
              "DavadovuDiDuzid: /dev/stdout: " + std::string(std::strerror(EPIPE)) + "\n");
}

#include "engine/QProcessRunner.h"
#include "engine/RunAndWait.h"
#include "engine/RunnerPool.h"
#include "engine/SystemProcessRunner.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <iterator>
#include <unistd.h>

#ifdef Q_OS_LINUX
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#endif

namespace {

const QString Shell = QStringLiteral("/bin/sh");

qint32 runShell(engine::ProcessRunner& runner, const QString& script, const QStringList& more = {})
{
    return engine::RunAndWait(
        runner, Shell, QStringList({QStringLiteral("-c"), script, QStringLiteral("sh")}) + more, 0);
}

// Polls only once a day, so a wait that returns at all returned because the program ended.
template <typename Runner> class DailyPolled : public Runner
{
public:
    std::chrono::milliseconds pollInterval() const override { return std::chrono::hours(24); }
};

#ifdef Q_OS_LINUX
// Makes the kernel refuse pidfd_open to this process from now on, as kernels before 5.3 and some
// container sandboxes do.
bool refuseProcessHandles()
{
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_pidfd_open, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ENOSYS),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}
#endif

// Both real runners keep one contract: QProcess where the system is not Linux.
template <typename Runner> class RealRunner : public ::testing::Test
{
};

using RealRunners = ::testing::Types<engine::QProcessRunner, engine::SystemProcessRunner>;
TYPED_TEST_SUITE(RealRunner, RealRunners);

} // namespace

TYPED_TEST(RealRunner, ReturnsTheExitStatus)
{
    struct Case
    {
        const char* name;
        const char* script;
        qint32 status;
    };

    const Case cases[] = {
        {"success", "exit 0", 0},
        {"chosen status", "exit 3", 3},
        {"ended by a signal", "kill -9 $$", 128 + 9},
    };
    TypeParam runner;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(runShell(runner, QString::fromUtf8(c.script)), c.status);
    }
}

TYPED_TEST(RealRunner, WaitEndsWhenTheProgramEndsNotAtTheNextPoll)
{
    DailyPolled<TypeParam> runner;
    EXPECT_EQ(engine::RunAndWait(runner, QStringLiteral("/bin/true"), {}, 0), 0);
}

TYPED_TEST(RealRunner, PassesArgumentsUnchangedWithoutAShell)
{
    TypeParam runner;
    const QString odd = QStringLiteral("a b\"c'$(touch x);d");
    EXPECT_EQ(runShell(runner, QStringLiteral("test \"$1\" = 'a b\"c'\\''$(touch x);d'"), {odd}),
              0);
}

TYPED_TEST(RealRunner, KeepsTheStandardErrorLineWithoutItsLineBreak)
{
    TypeParam runner;
    EXPECT_EQ(
        runShell(runner,
                 QStringLiteral(
                     "printf 'DavadovuDiDuzid: /a/Donn\\303\\251es.txt: gone\\n' >&2; exit 1")),
        1);
    EXPECT_EQ(runner.standardErrorText(),
              QString::fromUtf8("DavadovuDiDuzid: /a/Donn\xC3\xA9"
                                "es.txt: gone"));
    runShell(runner, QStringLiteral("exit 0"));
    EXPECT_EQ(runner.standardErrorText(), QString());
}

TYPED_TEST(RealRunner, AProgramWritingMoreThanAPipeHoldsStillEnds)
{
    TypeParam runner;
    EXPECT_EQ(runShell(runner, QStringLiteral("head -c 300000 /dev/zero | tr '\\0' x >&2")), 0);
    EXPECT_EQ(runner.standardErrorText().size(), 300000);
}

// The transformer's report comes on standard output: kept whole up to the bound, the rest read and
// dropped so the program still ends, and nothing of it left for the next program.
TYPED_TEST(RealRunner, KeepsTheStandardOutputUpToItsBound)
{
    TypeParam runner;
    EXPECT_EQ(runShell(runner, QStringLiteral("printf 'U+4E2D 6\\nguessed koi8-r\\n'")), 0);
    EXPECT_EQ(runner.standardOutput(), QByteArray("U+4E2D 6\nguessed koi8-r\n"));
    const qsizetype bound = engine::ProcessRunner::kStandardOutputLimit;
    EXPECT_EQ(runShell(runner,
                       QStringLiteral("head -c $1 /dev/zero | tr '\\0' x"),
                       {QString::number(bound + 300000)}),
              0);
    EXPECT_EQ(runner.standardOutput(), QByteArray(bound, 'x'));
    runShell(runner, QStringLiteral("exit 0"));
    EXPECT_EQ(runner.standardOutput(), QByteArray());
}

TYPED_TEST(RealRunner, StartFailuresCarryTheirErrorNumber)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString notRunnable = folder.filePath(QStringLiteral("plain.txt"));
    QFile file(notRunnable);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // Runnable by its permissions, so its start is not waited for; the failure comes later.
    const QString noProgram = folder.filePath(QStringLiteral("no-program"));
    QFile bytes(noProgram);
    ASSERT_TRUE(bytes.open(QIODevice::WriteOnly));
    bytes.write("\x7f"
                "ELF but nothing more");
    bytes.close();
    ASSERT_TRUE(bytes.setPermissions(QFile::ReadOwner | QFile::ExeOwner));

    struct Case
    {
        const char* name;
        QString program;
        int number;
    };

    const Case cases[] = {
        {"missing program file", folder.filePath(QStringLiteral("missing")), 53},
        {"missing program name", QStringLiteral("quillstrip-no-such-program"), 53},
        {"file without run permission", notRunnable, 70},
        {"folder", folder.path(), 70},
        {"runnable file that is no program", noProgram, 5},
    };
    TypeParam runner;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(engine::RunAndWait(runner, c.program, {}, 0), -2147221504 + c.number);
        EXPECT_EQ(runner.startErrorNumber(), c.number);
        EXPECT_TRUE(
            runner.standardErrorText().startsWith(QLatin1Char('"') + c.program + QLatin1Char('"')));
    }
}

TYPED_TEST(RealRunner, StopEndsARunningProgramAndFreesTheRunner)
{
    TypeParam runner;
    ASSERT_TRUE(runner.start(Shell, {QStringLiteral("-c"), QStringLiteral("exec sleep 600")}, 0));
    EXPECT_TRUE(runner.isRunning());
    runner.stop();
    EXPECT_FALSE(runner.isRunning());
    EXPECT_EQ(runner.exitStatus(), 128 + 9);
    EXPECT_EQ(runShell(runner, QStringLiteral("exit 4")), 4);
}

TYPED_TEST(RealRunner, TheProgramReadsNoInput)
{
    TypeParam runner;
    EXPECT_EQ(runShell(runner, QStringLiteral("if read line; then exit 1; fi")), 0);
}

// In a conversation the program answers each line as it comes: the second line is written only
// once the first one's answer has arrived, through a pool's wait as the batch window waits.
TYPED_TEST(RealRunner, AConversationAnswersEachLineAsItArrives)
{
    DailyPolled<TypeParam> first;
    first.setConversational(true);
    engine::RunnerPool pool(first, 1);
    ASSERT_TRUE(pool.start(0, QStringLiteral("/bin/cat"), {}, 0));
    QByteArray heard;
    const auto waitFor = [&](const QByteArray& expected) {
        while (heard != expected && !pool.isIdle() && !pool.wait().interrupted)
            heard += pool.runner(0).takeOutput();
    };
    pool.runner(0).writeInput("first\n");
    waitFor("first\n");
    EXPECT_EQ(heard, "first\n");
    pool.runner(0).writeInput("second\n");
    pool.runner(0).closeInput();
    while (!pool.isIdle())
        pool.wait();
    heard += pool.runner(0).takeOutput();
    EXPECT_EQ(heard, "first\nsecond\n");
    EXPECT_EQ(pool.runner(0).exitStatus(), 0);
}

// Output a stopped program left unread belongs to it alone, not to the next program's answers.
TYPED_TEST(RealRunner, AConversationStartsWithNoEarlierOutput)
{
    TypeParam runner;
    runner.setConversational(true);
    bool arrived = false;
    QObject::connect(&runner, &engine::ProcessRunner::outputArrived, [&] { arrived = true; });
    ASSERT_TRUE(
        runner.start(Shell, {QStringLiteral("-c"), QStringLiteral("echo old; exec cat")}, 0));
    while (!arrived && runner.isRunning())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    ASSERT_TRUE(arrived);
    runner.stop();
    ASSERT_TRUE(runner.start(QStringLiteral("/bin/cat"), {}, 0));
    EXPECT_EQ(runner.takeOutput(), QByteArray());
    runner.stop();
}

// Input for a program that reads none and ends is dropped: the writer is neither held nor ended.
TYPED_TEST(RealRunner, AConversationWithAProgramThatReadsNothingEnds)
{
    TypeParam runner;
    runner.setConversational(true);
    ASSERT_TRUE(runner.start(Shell, {QStringLiteral("-c"), QStringLiteral("exit 5")}, 0));
    runner.writeInput(QByteArray(1 << 20, 'x'));
    runner.closeInput();
    while (runner.isRunning())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    EXPECT_EQ(runner.exitStatus(), 5);
}

// A windowed program ignores and blocks signals of its own; the programs it starts must not
// inherit that: a transformer that ignored SIGTERM could not be ended. (QProcess passes them on.)
TEST(SystemProcessRunner, TheProgramStartsWithNoSignalIgnoredOrBlocked)
{
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction callerTerm = {};
    ASSERT_EQ(::sigaction(SIGTERM, &ignore, &callerTerm), 0);
    sigset_t blocked;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGUSR1);
    sigset_t callerMask;
    ASSERT_EQ(::pthread_sigmask(SIG_BLOCK, &blocked, &callerMask), 0);

    // The C library keeps the signals below SIGRTMIN for itself: the started program's own C
    // library sets them up, whatever it finds.
    quint64 libraryOwn = 0;
    for (int signal = 32; signal < SIGRTMIN; ++signal)
        libraryOwn |= quint64(1) << (signal - 1);

    engine::SystemProcessRunner runner;
    // Built-in commands only: a program the shell started could read the shell's mask while the
    // shell still blocks signals around that very start.
    const qint32 status =
        runShell(runner,
                 QStringLiteral("while read -r name value; do"
                                "  case $name in SigIgn:|SigBlk:)"
                                "    if [ $((0x$value & ~$1)) -ne 0 ]; then echo $name $value >&2;"
                                "      exit 1; fi;;"
                                "  esac;"
                                "done < /proc/$$/status"),
                 {QString::number(libraryOwn)});

    ::pthread_sigmask(SIG_SETMASK, &callerMask, nullptr);
    ::sigaction(SIGTERM, &callerTerm, nullptr);
    EXPECT_EQ(status, 0) << runner.standardErrorText().toStdString();
}

#ifdef Q_OS_LINUX
// The program holds the standard three descriptors and nothing else of this process, not even one
// this process left open across exec by mistake.
TEST(SystemProcessRunner, TheProgramSeesOnlyTheStandardDescriptors)
{
    const int leaking = ::open("/dev/null", O_RDONLY); // no O_CLOEXEC, on purpose
    ASSERT_GT(leaking, STDERR_FILENO);

    engine::SystemProcessRunner runner;
    // The shell lists its own descriptors; the listing's directory takes the lowest free number.
    const qint32 status = runShell(runner, QStringLiteral("cd /proc/self/fd && echo * >&2"));

    ::close(leaking);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(runner.standardErrorText().toStdString(), "0 1 2 3");
}
#endif

// With this process's standard input closed, the runner's own files may take its number: the
// program must still read from /dev/null and write its errors where the runner reads them.
TYPED_TEST(RealRunner, StartsWellWhenThisProcessHasNoStandardInput)
{
    const int savedInput = ::dup(STDIN_FILENO);
    ASSERT_GE(savedInput, 0);
    ::close(STDIN_FILENO);

    qint32 status = -1;
    QString standardError;
    {
        TypeParam runner;
        status = runShell(runner, QStringLiteral("if read line; then exit 1; fi; echo fine >&2"));
        standardError = runner.standardErrorText();
    }

    ::dup2(savedInput, STDIN_FILENO);
    ::close(savedInput);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(standardError, QStringLiteral("fine"));
}

#ifdef Q_OS_LINUX
// Runs programs through runners polled once a day, so a wait that ends at all ended because it was
// told: one runner alone and a pool of two side by side. Each must return its program's status and
// errors, and the pool must count no poll. Returns the exit code for a death test.
int exitCodeOfRunsTold()
{
    DailyPolled<engine::SystemProcessRunner> alone;
    const bool aloneTold = runShell(alone, QStringLiteral("echo gone >&2; exit 3")) == 3 &&
                           alone.standardErrorText() == QStringLiteral("gone");

    DailyPolled<engine::SystemProcessRunner> first;
    engine::RunnerPool pool(first, 2);
    for (int slot = 0; slot < 2; ++slot) {
        const QString script = QStringLiteral("exit %1").arg(4 + slot);
        if (!pool.start(slot, Shell, {QStringLiteral("-c"), script}, 0))
            return 2;
    }
    while (!pool.isIdle())
        pool.wait();
    const bool poolTold =
        pool.polls() == 0 && pool.runner(0).exitStatus() == 4 && pool.runner(1).exitStatus() == 5;
    return aloneTold && poolTold ? 0 : 1;
}

// Without process handles SIGCHLD tells the runners of each end at once. The refusal cannot be
// undone, so it runs in a process of its own, which an alarm ends should a wait never end.
TEST(SystemProcessRunnerDeathTest, IsToldOfEndsAtOnceWhereProcessHandlesAreRefused)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ::alarm(30);
            if (!refuseProcessHandles())
                std::_Exit(3);
            std::_Exit(exitCodeOfRunsTold());
        },
        ::testing::ExitedWithCode(0),
        "");
}
#endif

#include "engine/TempTextFiles.h"

#include "common/AppError.h"
#include "engine/EmbeddedTransformer.h"
#include "engine/QProcessRunner.h"
#include "engine/TempFolder.h"
#include "engine/TransformerDeployment.h"
#include "tests/engine/fakes/FakeProcessRunner.h"
#include "tests/engine/fakes/TempEnvironment.h"

#include <QDir>
#include <QFile>
#include <QLockFile>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using engine::FakeProcessRunner;
using engine::TempEnvironment;
using engine::TempTextFiles;

namespace {

QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Plays a transformer that writes `output` to the output path it is given.
void WritesOutput(FakeProcessRunner& runner, const QByteArray& output)
{
    runner.onStart = [output](const QString&, const QStringList& arguments) {
        WriteBytes(arguments.at(1), output);
    };
}

// Another copy of the program: a child process that takes the lock, reports through the `ready`
// pipe, and ends without unlocking (as a crash would) when the `release` pipe is closed.
pid_t StartLockHolder(const int ready[2], const int release[2])
{
    const QByteArray lockPath = QFile::encodeName(engine::TextFilesLockPath());
    const pid_t child = fork();
    if (child == 0) {
        close(ready[0]);
        close(release[1]);
        QLockFile lock(QFile::decodeName(lockPath));
        const char taken = lock.tryLock(0) ? 1 : 0;
        char ignored = 0;
        const bool told = write(ready[1], &taken, 1) == 1;
        _exit(told && read(release[0], &ignored, 1) >= 0 ? 0 : 1);
    }
    close(ready[1]);
    close(release[0]);
    return child;
}

} // namespace

TEST(TempTextFiles, CarriesTheTextThroughTheInputAndOutputFiles)
{
    TempEnvironment temp;
    FakeProcessRunner runner;
    runner.status = 0;
    WritesOutput(runner, "Pokemon\r\n");
    {
        TempTextFiles files;
        files.writeInput(QString::fromUtf8("Pok\xC3\xA9mon"));
        EXPECT_EQ(ReadBytes(engine::InputFilePath()), QByteArray("Pok\xC3\xA9mon\r\n"));
        ASSERT_TRUE(files.inputExists());
        EXPECT_EQ(files.runTransformer(runner), 0);
        EXPECT_EQ(runner.startedProgram, engine::DeployedTransformerPath());
        EXPECT_EQ(runner.startedArguments,
                  QStringList({engine::InputFilePath(), engine::OutputFilePath()}));
        EXPECT_EQ(runner.startedWindowStyle, 0);
        files.removeInput();
        ASSERT_TRUE(files.outputExists());
        EXPECT_EQ(files.readOutput(), QStringLiteral("Pokemon\r\n"));
        files.removeOutput();
    }
    EXPECT_TRUE(
        QDir(temp.privateFolder())
            .isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System));
}

TEST(TempTextFiles, AMissingOutputIsReportedAbsent)
{
    TempEnvironment temp;
    FakeProcessRunner runner;
    TempTextFiles files;
    files.writeInput(QStringLiteral("text"));
    files.runTransformer(runner);
    files.removeInput();
    EXPECT_FALSE(files.inputExists());
    EXPECT_FALSE(files.outputExists());
}

TEST(TempTextFiles, ASecondConversionIsRefusedAndNeverSeesTheFirstOnesFiles)
{
    TempEnvironment temp;
    TempTextFiles first;
    first.writeInput(QStringLiteral("first text"));
    WriteBytes(engine::OutputFilePath(), "first result\r\n");

    TempTextFiles second;
    try {
        second.writeInput(QStringLiteral("second text"));
        ADD_FAILURE() << "second conversion was let in";
    } catch (const common::AppError& error) {
        EXPECT_TRUE(error.description().startsWith(QStringLiteral("Another conversion")));
    }
    EXPECT_FALSE(second.inputExists());
    EXPECT_FALSE(second.outputExists());
    FakeProcessRunner runner;
    EXPECT_THROW(second.runTransformer(runner), common::AppError);
    EXPECT_EQ(runner.starts, 0);
    EXPECT_THROW(second.readOutput(), common::AppError);
    second.removeInput();
    second.removeOutput();
    EXPECT_EQ(ReadBytes(engine::InputFilePath()), QByteArray("first text\r\n"));
    EXPECT_EQ(first.readOutput(), QStringLiteral("first result\r\n"));
}

TEST(TempTextFiles, TheLockIsFreeAgainWhenAConversionEnds)
{
    TempEnvironment temp;
    {
        TempTextFiles first;
        first.writeInput(QStringLiteral("first text"));
    }
    TempTextFiles second;
    second.writeInput(QStringLiteral("second text"));
    EXPECT_TRUE(second.inputExists());
}

TEST(TempTextFiles, ARefusedFolderGetsNoTextAndHasNoFiles)
{
    TempEnvironment temp;
    ASSERT_EQ(mkdir(QFile::encodeName(temp.privateFolder()).constData(), 0755), 0);
    ASSERT_EQ(chmod(QFile::encodeName(temp.privateFolder()).constData(), 0755), 0);
    TempTextFiles files;
    EXPECT_THROW(files.writeInput(QStringLiteral("secret")), common::AppError);
    EXPECT_FALSE(files.inputExists());
    EXPECT_FALSE(files.outputExists());
    EXPECT_TRUE(QDir(temp.privateFolder()).isEmpty());
}

TEST(TempTextFiles, AnotherProgramHoldingTheLockKeepsThisOneOutUntilItEnds)
{
    TempEnvironment temp;
    int ready[2];
    int release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    const pid_t holder = StartLockHolder(ready, release);
    ASSERT_GT(holder, 0);
    char taken = 0;
    ASSERT_EQ(read(ready[0], &taken, 1), 1);
    ASSERT_EQ(taken, 1);

    TempTextFiles files;
    EXPECT_THROW(files.writeInput(QStringLiteral("text")), common::AppError);
    EXPECT_FALSE(files.inputExists());

    close(release[1]);
    int status = 0;
    ASSERT_EQ(waitpid(holder, &status, 0), holder);
    ASSERT_TRUE(QFile::exists(engine::TextFilesLockPath()));
    // The holder ended without unlocking: its lock is stale and taken over.
    files.writeInput(QStringLiteral("text"));
    EXPECT_TRUE(files.inputExists());
    close(ready[0]);
}

TEST(TempTextFiles, TheDeployedTransformerStripsTheAccents)
{
    TempEnvironment temp;
    engine::DeployTransformer(engine::EmbeddedTransformer());
    engine::QProcessRunner runner;
    TempTextFiles files;
    files.writeInput(
        QString::fromUtf8("Pok\xC3\xA9mon becomes Pokemon and \xC3\x96land becomes Oland"));
    EXPECT_EQ(files.runTransformer(runner), 0);
    files.removeInput();
    ASSERT_TRUE(files.outputExists());
    EXPECT_EQ(files.readOutput(),
              QStringLiteral("Pokemon becomes Pokemon and Oland becomes Oland\r\n"));
    files.removeOutput();
    engine::RemoveDeployedTransformer();
}

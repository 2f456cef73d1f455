/*
 * Checks TempTextFiles through one conversion: writeInput stores the text as UTF-8 with a CRLF
 * added, in a file inside the private temporary folder, and runTransformer starts the deployed
 * transformer at window style 0 with the input and output paths. The files are then read and
 * removed, and the folder must be left empty even after a failed run. Fakes check the calls and
 * the files. convertForReal runs the real transformer: in two processes at once, beside folders
 * planted at the private folder's name, and with a temporary folder that runs no programs, where
 * the cache home is used instead.
 */
#include "engine/TempTextFiles.h"

#include "common/AppError.h"
#include "engine/EmbeddedTransformer.h"
#include "engine/SystemProcessRunner.h"
#include "engine/TempFolder.h"
#include "engine/TransformerDeployment.h"
#include "tests/engine/fakes/AnotherUser.h"
#include "tests/engine/fakes/FakeProcessRunner.h"
#include "tests/engine/fakes/TempEnvironment.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using engine::FakeProcessRunner;
using engine::TempEnvironment;
using engine::TempTextFiles;

namespace {

const QString Sample =
    QString::fromUtf8("Pok\xC3\xA9mon becomes Pokemon and \xC3\x96land becomes Oland");
// The transformer's output ends with a CRLF, as the input file does once it is written.
const QString SampleConverted =
    QStringLiteral("Pokemon becomes Pokemon and Oland becomes Oland\r\n");

QByteArray readBytes(const QString& path)
{
    // A missing or unreadable file reads as empty, so these checks cannot tell it from an empty
    // file.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A failed assertion here ends only this helper, not the test that called it.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Plays a transformer that writes `output` to the output path it is given.
void writesOutput(FakeProcessRunner& runner, const QByteArray& output)
{
    // arguments.at(1) is the output path, because the started arguments are the input path and
    // then the output path.
    runner.onStart = [output](const QString&, const QStringList& arguments) {
        writeBytes(arguments.at(1), output);
    };
}

bool isEmptyFolder(const QString& path)
{
    return QDir(path).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden |
                              QDir::System);
}

bool makeFolderOpenToAll(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    return mkdir(name.constData(), 0777) == 0 && chmod(name.constData(), 0777) == 0;
}

// One whole conversion with the real transformer, as the main window makes it.
QString convertForReal(const QString& text)
{
    // The transformer is deployed for each conversion, and the guard removes it again even if a
    // step throws.
    engine::deployTransformer(engine::embeddedTransformer());
    const auto removeTransformer = qScopeGuard([] { engine::removeDeployedTransformer(); });
    engine::SystemProcessRunner runner;
    TempTextFiles files;
    files.writeInput(text);
    files.runTransformer(runner);
    // A missing output gives an empty string rather than an exception.
    return files.outputExists() ? files.readOutput() : QString();
}

// A tmpfs that allows no programs to run, mounted while this object lives (root only).
class NoexecMount
{
public:
    explicit NoexecMount(const QString& folder)
        : m_folder(QFile::encodeName(folder))
    {
        // mode=1777 makes the mount's root writable by all and sticky; MS_NOEXEC makes the kernel
        // refuse to run any file on it.
        m_mounted = QDir().mkpath(folder) &&
                    mount("tmpfs", m_folder.constData(), "tmpfs", MS_NOEXEC, "mode=1777") == 0;
    }

    ~NoexecMount()
    {
        // Only a mount that this object made is undone.
        if (m_mounted) {
            umount(m_folder.constData());
        }
    }

    // Not copyable, so the same mount is never unmounted twice.
    NoexecMount(const NoexecMount&) = delete;

    NoexecMount& operator=(const NoexecMount&) = delete;

    bool mounted() const { return m_mounted; }

private:
    QByteArray m_folder;
    bool m_mounted = false;
};

} // namespace

TEST(TempTextFiles, CarriesTheTextThroughTheInputAndOutputFiles)
{
    TempEnvironment temp;
    FakeProcessRunner runner;
    runner.status = 0;
    writesOutput(runner, "Pokemon\r\n");
    {
        TempTextFiles files;
        files.writeInput(QString::fromUtf8("Pok\xC3\xA9mon"));
        EXPECT_TRUE(files.inputPath().startsWith(temp.privateFolder() + u'/'));
        EXPECT_EQ(readBytes(files.inputPath()), QByteArray("Pok\xC3\xA9mon\r\n"));
        ASSERT_TRUE(files.inputExists());
        EXPECT_EQ(files.runTransformer(runner), 0);
        EXPECT_EQ(runner.startedProgram, engine::deployedTransformerPath());
        EXPECT_EQ(runner.startedArguments, QStringList({files.inputPath(), files.outputPath()}));
        EXPECT_EQ(runner.startedWindowStyle, 0);
        files.removeInput();
        ASSERT_TRUE(files.outputExists());
        EXPECT_EQ(files.readOutput(), QStringLiteral("Pokemon\r\n"));
        files.removeOutput();
    }
    // The folder is checked after the files' scope has ended, so anything left at their end would
    // show.
    EXPECT_TRUE(isEmptyFolder(temp.privateFolder()));
}

TEST(TempTextFiles, AMissingOutputIsReportedAbsent)
{
    TempEnvironment temp;
    FakeProcessRunner runner;
    TempTextFiles files;
    files.writeInput(QStringLiteral("text"));
    // Without writesOutput the fake is given nothing to write, so no output file appears.
    files.runTransformer(runner);
    files.removeInput();
    EXPECT_FALSE(files.inputExists());
    EXPECT_FALSE(files.outputExists());
}

TEST(TempTextFiles, NothingIsRunOrReadBeforeTheTextIsWritten)
{
    TempEnvironment temp;
    TempTextFiles files;
    FakeProcessRunner runner;
    EXPECT_FALSE(files.inputExists());
    EXPECT_FALSE(files.outputExists());
    EXPECT_THROW(files.runTransformer(runner), common::AppError);
    EXPECT_EQ(runner.starts, 0);
    EXPECT_THROW(files.readOutput(), common::AppError);
}

TEST(TempTextFiles, EveryConversionHasFilesOfItsOwn)
{
    TempEnvironment temp;
    TempTextFiles first;
    first.writeInput(QStringLiteral("first text"));
    // The test writes the first conversion's output itself, so a name shared with the second
    // conversion would show up as an output there.
    writeBytes(first.outputPath(), "first result\r\n");
    TempTextFiles second;
    second.writeInput(QStringLiteral("second text"));
    EXPECT_NE(second.inputPath(), first.inputPath());
    EXPECT_NE(second.outputPath(), first.outputPath());
    EXPECT_FALSE(second.outputExists());
    EXPECT_EQ(readBytes(first.inputPath()), QByteArray("first text\r\n"));
    EXPECT_EQ(first.readOutput(), QStringLiteral("first result\r\n"));
}

TEST(TempTextFiles, NothingStaysBehindAfterAFailedRun)
{
    TempEnvironment temp;
    FakeProcessRunner runner;
    runner.status = 1;
    writesOutput(runner, "half a result");
    {
        TempTextFiles files;
        files.writeInput(QStringLiteral("text"));
        files.runTransformer(runner);
    }
    // Both the input and the half-written output are gone once the files' scope ends, although
    // nothing removed them explicitly.
    EXPECT_TRUE(isEmptyFolder(temp.privateFolder()));
}

TEST(TempTextFiles, TheDeployedTransformerStripsTheAccents)
{
    TempEnvironment temp;
    EXPECT_EQ(convertForReal(Sample), SampleConverted);
    EXPECT_TRUE(isEmptyFolder(temp.privateFolder()));
}

// Two copies of the program convert at the same moment: each gets its own result.
TEST(TempTextFiles, TwoProgramsConvertAtOnce)
{
    TempEnvironment temp;
    const QString texts[] = {QStringLiteral("premi\u00e8re"),
                             QStringLiteral("seconde \u00e9t\u00e9")};
    const QString expected[] = {QStringLiteral("premiere\r\n"), QStringLiteral("seconde ete\r\n")};
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    pid_t children[2];
    for (int i = 0; i < 2; ++i) {
        children[i] = fork();
        if (children[i] == 0) {
            // Each child closes its write end; otherwise its own copy would keep its read from
            // ever seeing end of file.
            close(go[1]);
            char ignored = 0;
            // Both start when the test closes the pipe.
            const bool started = read(go[0], &ignored, 1) == 0;
            // _exit skips the exit handlers and destructors that the child copied from the test
            // process.
            _exit(started && convertForReal(texts[i]) == expected[i] ? 0 : 1);
        }
        ASSERT_GT(children[i], 0);
    }
    // Closing both ends here releases both children at once.
    close(go[0]);
    close(go[1]);
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // A child exits with 0 only when its own text came back converted.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_TRUE(isEmptyFolder(temp.privateFolder()));
}

TEST(TempTextFiles, AFolderOpenToAllGetsNoTextAndBlocksNothing)
{
    TempEnvironment temp;
    // The private folder's name is taken by a folder anyone can write; the conversion must still
    // work and leave no file in that folder.
    ASSERT_TRUE(makeFolderOpenToAll(temp.privateFolder()));
    EXPECT_EQ(convertForReal(Sample), SampleConverted);
    EXPECT_TRUE(isEmptyFolder(temp.privateFolder()));
}

TEST(TempTextFiles, AFolderAnotherUserPlantedGetsNoTextAndBlocksNothing)
{
    if (geteuid() != 0) {
        GTEST_SKIP() << "only root can act as another user";
    }
    TempEnvironment temp;
    // Sticky and writable by all, so that the other user can make the folder there.
    ASSERT_EQ(chmod(QFile::encodeName(temp.base()).constData(), 01777), 0);
    ASSERT_TRUE(engine::asAnotherUser([&] { return makeFolderOpenToAll(temp.privateFolder()); }));
    EXPECT_EQ(convertForReal(Sample), SampleConverted);
    EXPECT_TRUE(isEmptyFolder(temp.privateFolder()));
}

TEST(TempTextFiles, ATemporaryFolderThatRunsNoProgramsIsPassedOver)
{
    TempEnvironment temp;
    if (geteuid() != 0) {
        GTEST_SKIP() << "only root can mount a noexec file system here";
    }
    const QString noexec = temp.base() + QStringLiteral("/noexec");
    const NoexecMount mount(noexec);
    if (!mount.mounted()) {
        GTEST_SKIP() << "cannot mount a tmpfs here";
    }
    qputenv("TEMP", QFile::encodeName(noexec));
    // A TEMP folder on a noexec mount is passed over for the quillstrip folder in the cache home,
    // and the real conversion must then work from there.
    EXPECT_EQ(engine::tempFolder(), temp.cacheHome() + QStringLiteral("/quillstrip"));
    EXPECT_EQ(convertForReal(Sample), SampleConverted);
}

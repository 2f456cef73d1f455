#include "engine/TransformerDeployment.h"

#include "common/AppError.h"
#include "engine/EmbeddedTransformer.h"
#include "engine/RunAndWait.h"
#include "engine/SystemProcessRunner.h"
#include "engine/TempFolder.h"
#include "tests/engine/fakes/TempEnvironment.h"

#include <QDir>
#include <QFile>

#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using engine::TempEnvironment;

namespace {

// Stands in for the embedded transformer: a program whose run shows it was the one deployed.
const QByteArray Embedded = QByteArrayLiteral("#!/bin/sh\nexit 4\n");

// Snapshot of one path as lstat sees it; the zero defaults stand for a path that could not be
// examined.
struct FileState
{
    QByteArray bytes;
    mode_t mode = 0;
    uid_t owner = 0;
    ino_t inode = 0;
    bool regular = false;
};

// Uses lstat, not stat, so a symbolic link shows up as not regular instead of as its target. A
// failed lstat returns the empty defaults, and bytes are read only for a regular file.
FileState stateOf(const QString& path)
{
    FileState state;

    struct stat info
    {
    };

    if (lstat(QFile::encodeName(path).constData(), &info) != 0) {
        return state;
    }
    // Keeps the permission, setuid, setgid and sticky bits only, so a mode compares directly with
    // a literal such as 0700.
    state.mode = info.st_mode & 07777;
    state.owner = info.st_uid;
    state.inode = info.st_ino;
    state.regular = S_ISREG(info.st_mode);
    QFile file(path);
    if (state.regular && file.open(QIODevice::ReadOnly)) {
        state.bytes = file.readAll();
    }
    return state;
}

// Writes the bytes, closes the file, then sets the mode with chmod, so the mode is exact and not
// narrowed by the umask. Returns false as soon as any step fails.
bool plant(const QString& path, const QByteArray& bytes, mode_t mode)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() &&
           (file.close(), chmod(QFile::encodeName(path).constData(), mode) == 0);
}

// The deployed file holds the embedded bytes, it is the user's own and only the user may touch
// it, and it runs (the stand-in program exits with 4).
void expectDeployedAndRunnable(const QString& path)
{
    const FileState state = stateOf(path);
    EXPECT_TRUE(state.regular);
    EXPECT_EQ(state.bytes, Embedded);
    // Owner read, write and execute, and nothing for group or others.
    EXPECT_EQ(state.mode, 0700u);
    EXPECT_EQ(state.owner, geteuid());
    engine::SystemProcessRunner runner;
    EXPECT_EQ(engine::RunAndWait(runner, path, {}, 0), 4);
}

} // namespace

TEST(TransformerDeployment, WritesTheTransformerRunnableByTheUserOnly)
{
    TempEnvironment temp;
    engine::deployTransformer(Embedded);
    expectDeployedAndRunnable(engine::deployedTransformerPath());
    engine::removeDeployedTransformer();
}

TEST(TransformerDeployment, KeepsAnIdenticalCopyOfTheUsersOwn)
{
    TempEnvironment temp;
    engine::deployTransformer(Embedded);
    const FileState before = stateOf(engine::deployedTransformerPath());
    engine::deployTransformer(Embedded);
    const FileState after = stateOf(engine::deployedTransformerPath());
    // An unchanged inode shows a correct copy the user already owns is kept as it is, not
    // rewritten.
    EXPECT_EQ(after.inode, before.inode);
    EXPECT_EQ(after.bytes, Embedded);
    engine::removeDeployedTransformer();
    // Two deploys need two removals to balance them.
    engine::removeDeployedTransformer();
}

TEST(TransformerDeployment, ReplacesAnythingElseFoundThere)
{
    struct Case
    {
        const char* name;
        std::function<bool(const QString& path)> plant;
    };

    // Each case differs from a correct deployment in one way only: other content, a longer file
    // that starts with the right bytes, too wide a mode, no execute bit, or a link to a correct
    // file.
    const Case cases[] = {
        {"other content",
         [](const QString& path) { return plant(path, "#!/bin/sh\nexit 9\n", 0700); }},
        {"longer content",
         [](const QString& path) { return plant(path, Embedded + "exit 9\n", 0700); }},
        {"same bytes, writable by others",
         [](const QString& path) { return plant(path, Embedded, 0777); }},
        {"same bytes, not runnable",
         [](const QString& path) { return plant(path, Embedded, 0600); }},
        {"symbolic link to the same bytes",
         [](const QString& path) {
             const QString real = path + QStringLiteral(".real");
             // The link target is itself correct, so only the lstat-based check that the path
             // became a regular file can tell the case apart.
             return plant(real, Embedded, 0700) && QFile::link(real, path);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh environment per case keeps the files planted by one case out of the next.
        TempEnvironment temp;
        const QString path = engine::deployedTransformerPath();
        // The program folder must exist before plant can create a file in it.
        QDir().mkpath(engine::programFolder());
        ASSERT_TRUE(c.plant(path));
        engine::deployTransformer(Embedded);
        expectDeployedAndRunnable(path);
        engine::removeDeployedTransformer();
    }
}

TEST(TransformerDeployment, ReplacesTheSameBytesOwnedBySomeoneElse)
{
    TempEnvironment temp;
    const QString path = engine::deployedTransformerPath();
    QDir().mkpath(engine::programFolder());
    ASSERT_TRUE(plant(path, Embedded, 0755));
    // Giving the file to user and group 65534 works only for root, so other users skip the test.
    if (chown(QFile::encodeName(path).constData(), 65534, 65534) != 0)
        GTEST_SKIP() << "only root may hand a file to another user";
    engine::deployTransformer(Embedded);
    expectDeployedAndRunnable(path);
    engine::removeDeployedTransformer();
}

TEST(TransformerDeployment, ReportsWhatCannotBeReplaced)
{
    TempEnvironment temp;
    const QString path = engine::deployedTransformerPath();
    // A folder that has something inside cannot simply be replaced by a file, so deployment has to
    // throw an AppError that names the path.
    ASSERT_TRUE(QDir().mkpath(path + QStringLiteral("/inside")));
    try {
        engine::deployTransformer(Embedded);
        ADD_FAILURE() << "deployed over a folder";
    } catch (const common::AppError& error) {
        EXPECT_TRUE(error.description().contains(path));
    }
    engine::removeDeployedTransformer();
}

TEST(TransformerDeployment, NeverPlacesItInAFolderThatIsNotPrivate)
{
    TempEnvironment temp;
    // The second chmod is needed because mkdir's mode is narrowed by the umask; only 0777 makes
    // the folder writable by everyone.
    ASSERT_EQ(mkdir(QFile::encodeName(temp.privateFolder()).constData(), 0777), 0);
    ASSERT_EQ(chmod(QFile::encodeName(temp.privateFolder()).constData(), 0777), 0);
    engine::deployTransformer(Embedded);
    EXPECT_TRUE(QDir(temp.privateFolder()).isEmpty());
    EXPECT_FALSE(engine::deployedTransformerPath().startsWith(temp.privateFolder() + u'/'));
    EXPECT_EQ(stateOf(engine::deployedTransformerPath()).bytes, Embedded);
    engine::removeDeployedTransformer();
}

TEST(TransformerDeployment, RemovalIsSilentAndComplete)
{
    TempEnvironment temp;
    // Removal with nothing deployed must neither throw nor fail.
    engine::removeDeployedTransformer();
    engine::deployTransformer(Embedded);
    engine::removeDeployedTransformer();
    EXPECT_FALSE(QFile::exists(engine::deployedTransformerPath()));
    EXPECT_TRUE(QDir(temp.privateFolder()).isEmpty());
}

TEST(TransformerDeployment, TheEmbeddedTransformerRunsOnceDeployed)
{
    TempEnvironment temp;
    engine::deployTransformer(engine::embeddedTransformer());
    engine::SystemProcessRunner runner;
    // Started without files, the transformer touches nothing and ends with status 0.
    EXPECT_EQ(engine::RunAndWait(runner, engine::deployedTransformerPath(), {}, 0), 0);
    engine::removeDeployedTransformer();
}

TEST(TransformerDeployment, StaysWhileAnotherCommandStillUsesIt)
{
    TempEnvironment temp;
    engine::deployTransformer(Embedded); // one window's conversion
    engine::deployTransformer(Embedded); // the other window's, started meanwhile
    engine::removeDeployedTransformer();
    EXPECT_EQ(stateOf(engine::deployedTransformerPath()).bytes, Embedded);
    engine::removeDeployedTransformer();
    EXPECT_FALSE(QFile::exists(engine::deployedTransformerPath()));
}

TEST(TransformerDeployment, AFolderTheUserCannotWriteGivesAnErrorAndNothingToRun)
{
    TempEnvironment temp;
    // The child may run as nobody (root ignores file modes): let it make its folder in the base.
    ASSERT_EQ(chmod(QFile::encodeName(temp.base()).constData(), 01777), 0);
    const pid_t child = fork();
    if (child == 0) {
        // Root ignores file modes, so a root child becomes user 65534 first. Exit codes 10 to 13
        // tell which step went wrong; 0 means deploy threw and left no file.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
            _exit(10);
        }
        try {
            const QByteArray folder = QFile::encodeName(engine::tempFolder());
            // Read and search only, so nothing can be written into the temporary folder.
            if (chmod(folder.constData(), 0500) != 0) {
                _exit(11);
            }
            engine::deployTransformer(Embedded);
            _exit(12);
        } catch (const common::AppError&) {
            _exit(QFile::exists(engine::deployedTransformerPath()) ? 13 : 0);
        }
    }
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child ended by a signal fails here instead of having a meaningless exit code read.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

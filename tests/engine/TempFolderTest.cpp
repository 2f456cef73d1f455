/*
 * Checks where tempFolder puts this user's private folder: at mode 0700 under TEMP, under TMPDIR
 * when TEMP is empty, in XDG_RUNTIME_DIR only when that is a real private folder, and in a new
 * sibling whenever something else already stands at the private folder's name. The folder found
 * first must stay the same for the whole run, a folder made for one process must be gone once it
 * exits, and an AppError naming the TEMP path must come when no folder serves.
 */
#include "engine/TempFolder.h"

#include "common/AppError.h"
#include "tests/engine/fakes/AnotherUser.h"
#include "tests/engine/fakes/TempEnvironment.h"

#include <QDir>
#include <QFile>

#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using engine::TempEnvironment;

namespace {

// lstat keeps a link from being followed, and the mask keeps the permission, sticky and set-id
// bits, so 0700 compares exactly; a failed lstat is reported and yields 0.
mode_t modeOf(const QString& path)
{
    struct stat info
    {
    };

    EXPECT_EQ(lstat(QFile::encodeName(path).constData(), &info), 0);
    return info.st_mode & 07777;
}

// A link to a private folder fails here, since lstat describes the link itself and S_ISDIR is
// false for it; the owner must be the effective user and the mode exactly 0700.
bool isPrivateFolderOfTheUser(const QString& path)
{
    struct stat info
    {
    };

    return lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == geteuid() && (info.st_mode & 07777) == 0700;
}

// The chmod after mkdir sets the mode in full, because the umask cuts mkdir's mode: 0777 under a
// umask of 022 would leave 0755.
bool makeFolder(const QString& path, mode_t mode)
{
    const QByteArray name = QFile::encodeName(path);
    return mkdir(name.constData(), mode) == 0 && chmod(name.constData(), mode) == 0;
}

// Hidden and System entries count too, so a dotfile or a socket left behind keeps the folder from
// counting as empty.
bool isEmptyFolder(const QString& path)
{
    return QDir(path).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden |
                              QDir::System);
}

TEST(tempFolder, IsAPrivateFolderOfTheUserInsideTemp)
{
    TempEnvironment temp;
    EXPECT_EQ(engine::tempFolder(), temp.privateFolder());
    EXPECT_EQ(modeOf(temp.privateFolder()), 0700u);
    EXPECT_EQ(engine::programFolder(),
              temp.privateFolder() + QStringLiteral("/run-") + QString::number(getpid()));
    EXPECT_EQ(engine::deployedTransformerPath(),
              engine::programFolder() + QStringLiteral("/DavadovuDiDuzid"));
}

TEST(tempFolder, KeepsAnExistingPrivateFolderAndItsFiles)
{
    TempEnvironment temp;
    const QString folder = engine::tempFolder();
    QFile kept(folder + QStringLiteral("/kept.txt"));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.close();
    EXPECT_EQ(engine::tempFolder(), folder);
    EXPECT_TRUE(kept.exists());
}

TEST(tempFolder, FallsBackToTmpdirWhenTempIsEmpty)
{
    TempEnvironment temp;
    QTemporaryDir other;
    qputenv("TEMP", QByteArray());
    const QByteArray oldTmpdir = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(other.path()));
    const QString folder = engine::tempFolder();
    // TMPDIR is put back right after the call; only the folder's parent is compared, because the
    // folder's own name is left to tempFolder.
    qputenv("TMPDIR", oldTmpdir);
    EXPECT_EQ(QFileInfo(folder).path(), other.path());
}

TEST(tempFolder, UsesTheRuntimeFolderOnlyWhenItIsPrivate)
{
    struct Case
    {
        const char* name;
        std::function<bool(const QString& runtime)> make;
        bool used;
    };

    // A link to a private folder is refused like a folder others can read, and a missing runtime
    // folder falls back to the private folder under TEMP.
    const Case cases[] = {
        {"private", [](const QString& runtime) { return makeFolder(runtime, 0700); }, true},
        {"readable by others",
         [](const QString& runtime) { return makeFolder(runtime, 0755); },
         false},
        {"link to a private folder",
         [](const QString& runtime) {
             return makeFolder(runtime + QStringLiteral("-real"), 0700) &&
                    QFile::link(runtime + QStringLiteral("-real"), runtime);
         },
         false},
        {"missing", [](const QString&) { return true; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempEnvironment temp;
        const QString runtime = temp.base() + QStringLiteral("/runtime");
        ASSERT_TRUE(c.make(runtime));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
        EXPECT_EQ(engine::tempFolder(), c.used ? runtime : temp.privateFolder());
    }
}

// What can stand at the private folder's name in the shared temporary folder before it is made.
struct Planting
{
    const char* name;
    std::function<bool(const QString& folder)> plant;
};

const Planting NotAPrivateFolder[] = {
    {"folder open to all", [](const QString& folder) { return makeFolder(folder, 0777); }},
    {"plain file",
     [](const QString& folder) {
         QFile file(folder);
         return file.open(QIODevice::WriteOnly);
     }},
    {"link to a folder open to all",
     [](const QString& folder) {
         return makeFolder(folder + QStringLiteral("-theirs"), 0777) &&
                QFile::link(folder + QStringLiteral("-theirs"), folder);
     }},
};

// Plants at the private folder's name in a shared temporary folder with `asWhom`, then expects a
// private folder of the user's own next to it, the same for the whole run, and the planting
// untouched.
void expectPassedOver(const Planting& planting,
                      const std::function<bool(const std::function<bool()>&)>& asWhom)
{
    SCOPED_TRACE(planting.name);
    TempEnvironment temp;
    // Sticky and writable by all, like a system temporary folder, so another user can plant in it.
    ASSERT_EQ(chmod(QFile::encodeName(temp.base()).constData(), 01777), 0);
    const QString planted = temp.privateFolder();
    ASSERT_TRUE(asWhom([&] { return planting.plant(planted); }));

    const QString folder = engine::tempFolder();
    // The replacement is a sibling whose name is the planted name followed by a dash.
    EXPECT_TRUE(folder.startsWith(planted + QStringLiteral("-"))) << folder.toStdString();
    EXPECT_TRUE(isPrivateFolderOfTheUser(folder));
    EXPECT_EQ(engine::tempFolder(), folder) << "one folder for the whole run";
    QFile file(folder + QStringLiteral("/text.txt"));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    // A planted file stays a file; a planted folder, or the folder a link points to, has had
    // nothing written into it.
    EXPECT_TRUE(QFileInfo(planted).isFile() || isEmptyFolder(planted));
}

// Has the same signature as engine::asAnotherUser, so expectPassedOver takes either one.
bool asThisUser(const std::function<bool()>& work)
{
    return work();
}

} // namespace

TEST(tempFolder, PassesOverWhatIsNotAPrivateFolder)
{
    for (const Planting& planting : NotAPrivateFolder) {
        expectPassedOver(planting, asThisUser);
    }
}

// Another local user makes our folder's name first in the shared temporary folder.
TEST(tempFolder, PassesOverWhatAnotherUserPlanted)
{
    if (geteuid() != 0) {
        GTEST_SKIP() << "only root can act as another user";
    }
    for (const Planting& planting : NotAPrivateFolder) {
        expectPassedOver(planting, engine::asAnotherUser);
    }
    // A folder of mode 0700 that another user owns must be passed over too.
    expectPassedOver(
        {"their private folder", [](const QString& folder) { return makeFolder(folder, 0700); }},
        engine::asAnotherUser);
}

TEST(tempFolder, TheFolderForThisRunGoesWhenTheProgramEnds)
{
    TempEnvironment temp;
    QFile planted(temp.privateFolder());
    // A file at the private folder's name makes the child choose a sibling folder, and that
    // sibling is the one expected to be gone.
    ASSERT_TRUE(planted.open(QIODevice::WriteOnly));
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    const pid_t child = fork();
    if (child == 0) {
        const QByteArray folder = QFile::encodeName(engine::tempFolder());
        const bool told =
            write(report[1], folder.constData(), size_t(folder.size())) == folder.size();
        // std::exit, not _exit, so the child's exit-time handlers and static destructors run
        // before the folder is checked.
        std::exit(told ? 0 : 1);
    }
    close(report[1]);
    char buffer[4096];
    const ssize_t length = read(report[0], buffer, sizeof buffer);
    close(report[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_GT(length, 0);
    const QString folder = QFile::decodeName(QByteArray(buffer, length));
    EXPECT_NE(folder, temp.privateFolder());
    EXPECT_FALSE(QFileInfo::exists(folder)) << folder.toStdString();
}

TEST(tempFolder, SaysSoWhenNoFolderServes)
{
    TempEnvironment temp;
    const QString missing = temp.base() + QStringLiteral("/missing");
    qputenv("TEMP", QFile::encodeName(missing));
    QFile notAFolder(temp.base() + QStringLiteral("/file"));
    ASSERT_TRUE(notAFolder.open(QIODevice::WriteOnly));
    // A plain file as the cache home keeps the cache fallback from serving, so the error is the
    // only outcome left.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(notAFolder.fileName()));
    try {
        engine::tempFolder();
        ADD_FAILURE() << "accepted";
    } catch (const common::AppError& error) {
        EXPECT_EQ(error.number(), common::AppError::PermissionDenied);
        EXPECT_TRUE(error.description().contains(missing)) << error.description().toStdString();
    }
}

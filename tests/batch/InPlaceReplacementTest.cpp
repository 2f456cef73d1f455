#include "batch/InPlaceReplacement.h"

#include "common/AppError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using batch::createTempFileBeside;
using batch::replaceWithConverted;

namespace {

constexpr uid_t Nobody = 65534;
// A group that the converting user belongs to besides their own.
constexpr gid_t SharedGroup = 4242;

struct stat statusOf(const QString& path)
{
    struct stat status
    {
    };

    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
    return status;
}

// Runs `body` in a child process as user 65534, member of SharedGroup; true when it returns 0.
bool runAsGroupMember(const std::function<int()>& body)
{
    const pid_t child = ::fork();
    if (child == 0) {
        const gid_t groups[] = {SharedGroup};
        if (::setgroups(1, groups) != 0 || ::setgid(Nobody) != 0 || ::setuid(Nobody) != 0)
            ::_exit(2);
        ::_exit(body());
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

// Runs the replacement of `target` as user 65534, member of SharedGroup.
bool replaceAsGroupMember(const QString& target)
{
    return runAsGroupMember([&] {
        try {
            const QString converted = createTempFileBeside(target);
            QFile file(converted);
            if (!file.open(QIODevice::WriteOnly) || file.write("converted\r\n") != 11)
                return 3;
            file.close();
            replaceWithConverted(converted, target);
        } catch (...) {
            return 4;
        }
        return 0;
    });
}

} // namespace

// A file of a shared group, converted in place by a member who does not own it: the group and
// the mode (set-group-id included) stay as they were; the owner becomes the converting user.
TEST(InPlaceReplacement, KeepsTheGroupAndModeWhereTheUserMaySetThem)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as a second user in a shared group";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(folder.path()).constData(), 0777), 0);
    const QString target = folder.filePath(QStringLiteral("shared.txt"));
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("original\r\n");
    file.close();
    const QByteArray name = QFile::encodeName(target);
    ASSERT_EQ(::chown(name.constData(), 0, SharedGroup), 0);
    ASSERT_EQ(::chmod(name.constData(), 02664), 0);

    ASSERT_TRUE(replaceAsGroupMember(target));

    const struct stat status = statusOf(target);
    EXPECT_EQ(status.st_gid, SharedGroup);
    EXPECT_EQ(status.st_mode & 07777, 02664u);
    EXPECT_EQ(status.st_uid, Nobody);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("converted\r\n"));
}

TEST(InPlaceReplacement, AsRootKeepsTheOwnerToo)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root may hand a file to another user";
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("theirs.txt"));
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QByteArray name = QFile::encodeName(target);
    ASSERT_EQ(::chown(name.constData(), Nobody, SharedGroup), 0);
    ASSERT_EQ(::chmod(name.constData(), 0640), 0);
    replaceWithConverted(createTempFileBeside(target), target);
    const struct stat status = statusOf(target);
    EXPECT_EQ(status.st_uid, Nobody);
    EXPECT_EQ(status.st_gid, SharedGroup);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
}

// The temporary file's name means nothing to the user: a failure names their own file.
TEST(InPlaceReplacement, FailureNamesTheOriginalOnly)
{
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("gone.txt"));
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString converted = createTempFileBeside(target);
    ASSERT_TRUE(QFile::remove(target));
    try {
        replaceWithConverted(converted, target);
        ADD_FAILURE() << "a vanished original was replaced";
    } catch (const common::AppError& error) {
        EXPECT_EQ(error.description(),
                  QStringLiteral("Cannot keep the permissions of %1: No such file or directory")
                      .arg(target));
    }
}

// The user's own file made read-only, in a folder they may write: a rename could replace it, but
// a file the user may not write keeps its text, and the failure says why.
TEST(InPlaceReplacement, RefusesAFileTheUserMayNotWrite)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as a user that write permissions bind";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(folder.path()).constData(), 0777), 0);
    const QString target = folder.filePath(QStringLiteral("read-only.txt"));
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("original\r\n");
    file.close();
    const QByteArray name = QFile::encodeName(target);
    ASSERT_EQ(::chown(name.constData(), Nobody, Nobody), 0);
    ASSERT_EQ(::chmod(name.constData(), 0444), 0);

    EXPECT_TRUE(runAsGroupMember([&] {
        try {
            createTempFileBeside(target);
        } catch (const common::AppError& error) {
            return error.description() == QStringLiteral("Permission denied") ? 0 : 5;
        }
        return 6;
    }));

    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("original\r\n"));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("read-only.txt")});
}

// The temporary file is named after the original; a name near the file system's limit still
// leaves room for it.
TEST(InPlaceReplacement, LongestNameStillGetsATemporaryFileBeside)
{
    QTemporaryDir folder;
    const QString target = folder.filePath(QString(251, QLatin1Char('a')) + QStringLiteral(".txt"));
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("original\r\n");
    file.close();
    const QString converted = createTempFileBeside(target);
    EXPECT_EQ(QFileInfo(converted).absolutePath(), folder.path());
    replaceWithConverted(converted, target);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QFileInfo(target).fileName()});
}

// A new result gets what a file created under its name would get, and never takes the name of a
// file that appeared there meanwhile.
TEST(InPlaceReplacement, ANewResultTakesOnlyAFreeName)
{
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("result.txt"));
    const QString converted = createTempFileBeside(target);
    const mode_t mask = ::umask(022);
    batch::placeConverted(converted, target);
    ::umask(mask);
    EXPECT_FALSE(QFile::exists(converted));
    EXPECT_EQ(statusOf(target).st_mode & 07777, mode_t(0644));

    const QString second = createTempFileBeside(target);
    EXPECT_THROW(batch::placeConverted(second, target), common::AppError);
    EXPECT_TRUE(QFile::exists(second));
}

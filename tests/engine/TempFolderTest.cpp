#include "engine/TempFolder.h"

#include "common/AppError.h"
#include "tests/engine/fakes/TempEnvironment.h"

#include <QDir>
#include <QFile>

#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <sys/stat.h>
#include <unistd.h>

using engine::TempEnvironment;

namespace {

mode_t ModeOf(const QString& path)
{
    struct stat info
    {
    };

    EXPECT_EQ(lstat(QFile::encodeName(path).constData(), &info), 0);
    return info.st_mode & 07777;
}

} // namespace

TEST(TempFolder, IsAPrivateFolderOfTheUserInsideTemp)
{
    TempEnvironment temp;
    EXPECT_EQ(engine::TempFolder(), temp.privateFolder());
    EXPECT_EQ(ModeOf(temp.privateFolder()), 0700u);
    EXPECT_EQ(engine::InputFilePath(), temp.privateFolder() + QStringLiteral("/Input.txt"));
    EXPECT_EQ(engine::OutputFilePath(), temp.privateFolder() + QStringLiteral("/Output.txt"));
    EXPECT_EQ(engine::DeployedTransformerPath(),
              temp.privateFolder() + QStringLiteral("/DavadovuDiDuzid"));
}

TEST(TempFolder, KeepsAnExistingPrivateFolderAndItsFiles)
{
    TempEnvironment temp;
    const QString folder = engine::TempFolder();
    QFile kept(folder + QStringLiteral("/kept.txt"));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.close();
    EXPECT_EQ(engine::TempFolder(), folder);
    EXPECT_TRUE(kept.exists());
}

TEST(TempFolder, FallsBackToTmpdirWhenTempIsEmpty)
{
    TempEnvironment temp;
    QTemporaryDir other;
    qputenv("TEMP", QByteArray());
    const QByteArray oldTmpdir = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(other.path()));
    const QString folder = engine::TempFolder();
    qputenv("TMPDIR", oldTmpdir);
    EXPECT_EQ(QFileInfo(folder).path(), other.path());
}

TEST(TempFolder, RefusesAFolderThatIsNotPrivate)
{
    // Each planting returns false where this user cannot make it (giving a folder away needs root).
    struct Case
    {
        const char* name;
        std::function<bool(const QByteArray& folder)> plant;
    };

    const Case cases[] = {
        {"readable by others",
         [](const QByteArray& folder) {
             return mkdir(folder.constData(), 0700) == 0 && chmod(folder.constData(), 0755) == 0;
         }},
        {"owned by someone else",
         [](const QByteArray& folder) {
             return mkdir(folder.constData(), 0700) == 0 &&
                    chown(folder.constData(), 65534, 65534) == 0;
         }},
        {"symbolic link to a private folder",
         [](const QByteArray& folder) {
             const QByteArray real = folder + "-real";
             return mkdir(real.constData(), 0700) == 0 &&
                    symlink(real.constData(), folder.constData()) == 0;
         }},
        {"plain file",
         [](const QByteArray& folder) {
             QFile file(QFile::decodeName(folder));
             return file.open(QIODevice::WriteOnly);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempEnvironment temp;
        if (!c.plant(QFile::encodeName(temp.privateFolder()))) {
            std::cout << "skipped: " << c.name << '\n';
            continue;
        }
        try {
            engine::TempFolder();
            ADD_FAILURE() << "accepted";
        } catch (const common::AppError& error) {
            EXPECT_EQ(error.number(), common::AppError::PermissionDenied);
            EXPECT_TRUE(error.description().contains(temp.privateFolder()));
        }
    }
}

TEST(TempFolder, ReportsATempFolderThatDoesNotExist)
{
    TempEnvironment temp;
    qputenv("TEMP", QFile::encodeName(temp.base() + QStringLiteral("/missing")));
    try {
        engine::TempFolder();
        ADD_FAILURE() << "accepted";
    } catch (const common::AppError& error) {
        EXPECT_EQ(error.number(), common::AppError::PathNotFound);
    }
}

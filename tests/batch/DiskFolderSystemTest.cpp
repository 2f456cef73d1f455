/*
 * Checks DiskFolderSystem, the real-disk FolderSystem, against files and folders made in a fresh
 * temporary folder for each test. It covers the attribute bits reported for folders, dot names,
 * read-only files and links, and whether hasAttributes agrees with them. It also covers which
 * folder counts as root, and how subfolder and file names are listed, filtered by wildcard and
 * ordered. Failures are checked through the number carried by the common::AppError a call throws,
 * which errorNumberOf reads. Folder identity must be equal for a folder and a link to it, and
 * empty for a missing path.
 */
#include "batch/DiskFolderSystem.h"

#include "common/AppError.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using batch::DiskFolderSystem;
using batch::FolderSystem;

namespace {

// Each test gets its own QTemporaryDir, removed with the fixture, so paths built by path() never
// collide between tests.
class DiskFolderSystemTest : public ::testing::Test
{
protected:
    // If the temporary folder could not be made, every path built below would point nowhere, so
    // the test stops here.
    void SetUp() override { ASSERT_TRUE(m_root.isValid()); }

    // An empty relative path gives the root itself with no trailing separator; "a/b" gives the
    // root plus "/a/b". Tests add separators themselves when the spelling matters.
    QString path(const QString& relative = {}) const
    {
        return relative.isEmpty() ? m_root.path() : m_root.path() + u'/' + relative;
    }

    // mkpath also creates every missing parent, so "locked/inner" makes both folders.
    void makeFolder(const QString& relative) const { ASSERT_TRUE(QDir().mkpath(path(relative))); }

    void makeFile(const QString& relative) const
    {
        // The file is created empty and closed when the QFile leaves scope.
        QFile file(path(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    // Returns the number of the AppError the call throws, or 0 when the call returns normally; any
    // other exception type passes through and fails the test.
    int errorNumberOf(const std::function<void()>& call) const
    {
        try {
            call();
        } catch (const common::AppError& error) {
            return error.number();
        }
        return 0;
    }

    QTemporaryDir m_root;
    DiskFolderSystem m_disk;
};

TEST_F(DiskFolderSystemTest, AttributesComeFromTheTypeADotNameWritabilityAndLinks)
{
    makeFolder(QStringLiteral("folder"));
    makeFolder(QStringLiteral(".hiddenfolder"));
    makeFile(QStringLiteral("file.txt"));
    makeFile(QStringLiteral(".hidden.txt"));
    makeFile(QStringLiteral("readonly.txt"));
    // Only the owner's read bit is left, so the owner cannot write, which is what ReadOnly
    // reports.
    ASSERT_TRUE(QFile::setPermissions(path(QStringLiteral("readonly.txt")), QFile::ReadOwner));
    // On POSIX, QFile::link makes a symbolic link, so these two paths are links rather than
    // copies.
    ASSERT_TRUE(QFile::link(path(QStringLiteral("file.txt")), path(QStringLiteral("filelink"))));
    ASSERT_TRUE(QFile::link(path(QStringLiteral("folder")), path(QStringLiteral("folderlink"))));

    // Each row's name goes to SCOPED_TRACE, so a failing row is named in the output. A link
    // reports the type bit of its target plus ReparsePoint.
    const struct
    {
        const char* name;
        QString path;
        qint32 expected;
    } cases[] = {
        {"folder", path(QStringLiteral("folder")), FolderSystem::Directory},
        {"folder given with a separator", path(QStringLiteral("folder/")), FolderSystem::Directory},
        {"dot folder",
         path(QStringLiteral(".hiddenfolder")),
         FolderSystem::Directory | FolderSystem::Hidden},
        {"file", path(QStringLiteral("file.txt")), FolderSystem::Archive},
        {"dot file",
         path(QStringLiteral(".hidden.txt")),
         FolderSystem::Archive | FolderSystem::Hidden},
        {"file the owner cannot write",
         path(QStringLiteral("readonly.txt")),
         FolderSystem::Archive | FolderSystem::ReadOnly},
        {"link to a file",
         path(QStringLiteral("filelink")),
         FolderSystem::Archive | FolderSystem::ReparsePoint},
        {"link to a folder",
         path(QStringLiteral("folderlink")),
         FolderSystem::Directory | FolderSystem::ReparsePoint},
    };

    // The loop goes on after a mismatch, so one run shows every failing row.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(m_disk.attributes(c.path), c.expected);
    }
}

TEST_F(DiskFolderSystemTest, AttributesOfMissingPathRaiseFileNotFound)
{
    // A missing path raises error 53, as the test name says, rather than returning zero bits.
    EXPECT_EQ(errorNumberOf([&] { m_disk.attributes(path(QStringLiteral("missing"))); }), 53);
}

// The answer agrees with attributes(); only a name that rules the value out spares the disk.
TEST_F(DiskFolderSystemTest, HasAttributesAgreesWithAttributes)
{
    makeFile(QStringLiteral("file.txt"));
    makeFile(QStringLiteral(".hidden.txt"));
    makeFile(QStringLiteral(".readonly.txt"));
    ASSERT_TRUE(QFile::setPermissions(path(QStringLiteral(".readonly.txt")), QFile::ReadOwner));
    ASSERT_TRUE(QFile::link(path(QStringLiteral(".hidden.txt")), path(QStringLiteral(".link"))));
    // A writable dot file reports exactly this value. It is the one value a dot name alone cannot
    // settle, because a read-only bit or a link adds to it.
    constexpr qint32 hiddenArchive = FolderSystem::Archive | FolderSystem::Hidden;

    // hasAttributes tests for equality, not for a subset. "file.txt" lacks Hidden, and
    // ".hidden.txt" has Hidden beyond Archive, so both of those rows are false.
    const struct
    {
        const char* name;
        QString path;
        qint32 value;
        bool expected;
    } cases[] = {
        {"file, archive", path(QStringLiteral("file.txt")), FolderSystem::Archive, true},
        {"file, archive + hidden", path(QStringLiteral("file.txt")), hiddenArchive, false},
        {"dot file, archive + hidden", path(QStringLiteral(".hidden.txt")), hiddenArchive, true},
        {"dot file, archive", path(QStringLiteral(".hidden.txt")), FolderSystem::Archive, false},
        {"read-only dot file, archive + hidden",
         path(QStringLiteral(".readonly.txt")),
         hiddenArchive,
         false},
        {"link with a dot name, archive + hidden",
         path(QStringLiteral(".link")),
         hiddenArchive,
         false},
        {"missing file whose name rules the value out",
         path(QStringLiteral("missing.txt")),
         hiddenArchive,
         false},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(m_disk.hasAttributes(c.path, c.value), c.expected);
    }
    // A missing dot name cannot be ruled out by its name, so the disk is read and raises 53. By
    // contrast, "missing.txt" above gave false without an error.
    EXPECT_EQ(errorNumberOf(
                  [&] { m_disk.hasAttributes(path(QStringLiteral(".missing")), hiddenArchive); }),
              53);
}

TEST_F(DiskFolderSystemTest, RootFolderIsTheFileSystemRootOnly)
{
    EXPECT_TRUE(m_disk.isRootFolder(QStringLiteral("/")));
    // The temporary folder is the top of this test's tree but is still not a root folder.
    EXPECT_FALSE(m_disk.isRootFolder(path()));
}

TEST_F(DiskFolderSystemTest, SubFolderNamesListFoldersInNameOrder)
{
    // ".hidden" sorts first because '.' precedes letters, and "A" before "b" shows case is
    // ignored. The file is left out, while the link to "b" counts as a folder.
    for (const char* folder : {"b", "A", "c", ".hidden"})
        makeFolder(QString::fromLatin1(folder));
    makeFile(QStringLiteral("file.txt"));
    ASSERT_TRUE(QFile::link(path(QStringLiteral("b")), path(QStringLiteral("link"))));

    EXPECT_EQ(m_disk.subFolderNames(path()), (QStringList{".hidden", "A", "b", "c", "link"}));
}

TEST_F(DiskFolderSystemTest, SubFolderNamesOfMissingFolderRaisePathNotFound)
{
    // A missing folder being listed raises 76, unlike the 53 that attributes() raises for a
    // missing path.
    EXPECT_EQ(errorNumberOf([&] { m_disk.subFolderNames(path(QStringLiteral("missing"))); }), 76);
}

// Neither readable nor searchable, or readable alone. Root reads every folder, so the listing
// runs in a child that has become the user "nobody".
TEST_F(DiskFolderSystemTest, SubFolderNamesOfUnreadableFolderRaisePermissionDenied)
{
    makeFolder(QStringLiteral("locked/inner"));
    // Others may read and search the test root, so the child running as "nobody" reaches "locked"
    // and fails on that folder rather than on its parent.
    ASSERT_TRUE(QFile::setPermissions(path(),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                          QFile::ReadOther | QFile::ExeOther));
    const QByteArray locked = QFile::encodeName(path(QStringLiteral("locked")));
    // The guard restores 0700 even when an assertion returns early, so QTemporaryDir can still
    // remove "locked/inner" afterwards.
    const auto unlock = qScopeGuard([&] { ::chmod(locked.constData(), 0700); });
    const auto listLocked = [&] {
        return errorNumberOf([&] { m_disk.subFolderNames(path(QStringLiteral("locked"))); });
    };
    // 0000 allows neither reading nor searching; 0444 allows reading without searching. Both must
    // raise 70.
    for (const mode_t mode : {0000, 0444}) {
        SCOPED_TRACE(mode);
        ASSERT_EQ(::chmod(locked.constData(), mode), 0);
        // For a non-root user the permission bits already apply, so the listing runs in this
        // process.
        if (::geteuid() != 0) {
            EXPECT_EQ(listLocked(), 70);
            continue;
        }
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            constexpr uid_t nobody = 65534;
            // Supplementary groups are dropped first, then the group, and the user last, because
            // after setuid the process can no longer change its group. Exit status 255 marks a
            // failed switch, distinct from 0 and 70.
            if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0)
                ::_exit(255);
            ::_exit(listLocked());
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        // An environment that forbids the switch skips the test instead of failing it.
        if (WEXITSTATUS(status) == 255)
            GTEST_SKIP() << "cannot become an unprivileged user here";
        EXPECT_EQ(WEXITSTATUS(status), 70);
    }
}

TEST_F(DiskFolderSystemTest, FileNamesMatchWindowsWildcards)
{
    for (const char* file : {"a.txt", "B.TXT", "c.txt.bak", "noextension", "d..txt", ".hidden.txt"})
        makeFile(QString::fromLatin1(file));

    // These are Windows-style wildcards: "*.*" also matches "noextension", "*.txt" matches "B.TXT"
    // regardless of case, and "*..txt" needs the doubled dot. Hits come in case-insensitive name
    // order.
    const struct
    {
        const char* pattern;
        QStringList expected;
    } cases[] = {
        {"*.*", {".hidden.txt", "a.txt", "B.TXT", "c.txt.bak", "d..txt", "noextension"}},
        {"*.txt", {".hidden.txt", "a.txt", "B.TXT", "d..txt"}},
        {"*..txt", {"d..txt"}},
        {"*.doc", {}},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(m_disk.fileNames(path(), QString::fromLatin1(c.pattern)), c.expected);
    }
}

// ASCII names take the place their lower case gives them ("_" before "a"); other characters, by
// the code of their folded case, come after all of ASCII ("ß" after "~", "Ω" with "ω").
TEST_F(DiskFolderSystemTest, FileNamesListInCaseInsensitiveOrder)
{
    const QStringList names{
        QStringLiteral("_under"), QStringLiteral("[bracket"), QStringLiteral("`tick"),
        QStringLiteral("{brace"), QStringLiteral("~tilde"),   QStringLiteral("Zed"),
        QStringLiteral("apple"),  QStringLiteral("Apricot"),  QStringLiteral("aE"),
        QStringLiteral("aé"),     QStringLiteral("a😀"),       QStringLiteral("Éz"),
        QStringLiteral("é"),      QStringLiteral("e"),        QStringLiteral("ez"),
        QStringLiteral("f"),      QStringLiteral("ß"),        QStringLiteral("ss"),
        QStringLiteral("Ω"),      QStringLiteral("ω1"),       QStringLiteral("😀"),
        QStringLiteral("0"),      QStringLiteral("9z")};
    for (const QString& name : names)
        makeFile(name);
    // Digits come before "[", which precedes "_" and "`" because letters fold to lower case. "aE"
    // comes before "apple" because "ae" < "ap". "é" precedes "Éz" since both fold alike and the
    // shorter name comes first.
    const QStringList expected{
        QStringLiteral("0"),      QStringLiteral("9z"),      QStringLiteral("[bracket"),
        QStringLiteral("_under"), QStringLiteral("`tick"),   QStringLiteral("aE"),
        QStringLiteral("apple"),  QStringLiteral("Apricot"), QStringLiteral("aé"),
        QStringLiteral("a😀"),     QStringLiteral("e"),       QStringLiteral("ez"),
        QStringLiteral("f"),      QStringLiteral("ss"),      QStringLiteral("Zed"),
        QStringLiteral("{brace"), QStringLiteral("~tilde"),  QStringLiteral("ß"),
        QStringLiteral("é"),      QStringLiteral("Éz"),      QStringLiteral("Ω"),
        QStringLiteral("ω1"),     QStringLiteral("😀")};
    EXPECT_EQ(m_disk.fileNames(path(), QStringLiteral("*.*")), expected);
}

// Of a folder, a named pipe, a link to a file and a broken link, only the link to a regular file
// is listed alongside "file.txt".
TEST_F(DiskFolderSystemTest, FileNamesLeaveOutFoldersAndSpecialFiles)
{
    makeFolder(QStringLiteral("folder.txt"));
    makeFile(QStringLiteral("file.txt"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(path(QStringLiteral("pipe.txt"))).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(path(QStringLiteral("file.txt")), path(QStringLiteral("link.txt"))));
    ASSERT_TRUE(QFile::link(path(QStringLiteral("gone")), path(QStringLiteral("broken.txt"))));

    EXPECT_EQ(m_disk.fileNames(path(), QStringLiteral("*.*")),
              (QStringList{"file.txt", "link.txt"}));
}

// Identity is compared, not shown: a link spelled with a trailing separator shares the identity of
// "a", a sibling folder differs, and a missing path yields an empty string rather than an error.
TEST_F(DiskFolderSystemTest, FolderIdentityIsSharedByLinksOnly)
{
    makeFolder(QStringLiteral("a"));
    makeFolder(QStringLiteral("b"));
    ASSERT_TRUE(QFile::link(path(QStringLiteral("a")), path(QStringLiteral("link"))));

    const QString identity = m_disk.folderIdentity(path(QStringLiteral("a")));
    EXPECT_FALSE(identity.isEmpty());
    EXPECT_EQ(m_disk.folderIdentity(path(QStringLiteral("link/"))), identity);
    EXPECT_NE(m_disk.folderIdentity(path(QStringLiteral("b"))), identity);
    EXPECT_TRUE(m_disk.folderIdentity(path(QStringLiteral("missing"))).isEmpty());
}

} // namespace

/*
 * Tests the file helpers against real files in a temporary folder. The areas covered are existence
 * checks, reading text with encoding detection, writing text with a CRLF ending in the locale's
 * code page, writing bytes without overwriting, and two kinds of removal. Failures surface as
 * AppError exceptions, and each test compares the error's number with the expected AppError code.
 * The fixture saves LC_ALL before each test and restores it afterwards, because some tests switch
 * the locale that WriteTextFile encodes with. Permission tests go through runUnprivileged so that
 * file modes apply even when the suite runs as root.
 */
#include "common/FileHelpers.h"

#include "common/AppError.h"
#include "tests/support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace common;

class FileHelpersTest : public ::testing::Test
{
protected:
    // LC_ALL is captured here and put back in TearDown, so a locale set by one test never leaks
    // into the next.
    void SetUp() override { m_locale = qgetenv("LC_ALL"); }

    void TearDown() override { qputenv("LC_ALL", m_locale); }

    QString path(const QString& name) const { return m_dir.filePath(name); }

    // Writes the bytes to a file in the temporary folder, replacing any earlier file of that name,
    // and returns its full path; a failed open is recorded as a test failure but the path is still
    // returned.
    QString writeBytes(const QString& name, const QByteArray& bytes) const
    {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path(name);
    }

    static QByteArray bytesOf(const QString& filePath)
    {
        QFile file(filePath);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    // Runs the action and returns the number of the AppError it throws, or 0 when it throws
    // nothing; exceptions of other types pass through to the test.
    static int errorNumberOf(const std::function<void()>& action)
    {
        try {
            action();
        } catch (const AppError& error) {
            return error.number();
        }
        return 0;
    }

    // Removed together with its contents when the fixture is destroyed after each test.
    QTemporaryDir m_dir;
    QByteArray m_locale;
};

// Runs the action as an ordinary user (root ignores file modes) and gives its result.
int runUnprivileged(const std::function<int()>& action)
{
    // When not root, file modes already bind this process, so the action runs in place.
    if (geteuid() != 0)
        return action();
    // As root, the action runs in a forked child that first switches to a fixed non-root group and
    // user id; the group goes first because once setuid drops root the child can no longer change
    // its group.
    const pid_t child = fork();
    if (child == 0) {
        // If either switch fails, the child exits with 255 instead of running the action as root.
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(255);
        _exit(action());
    }
    int status = 0;
    waitpid(child, &status, 0);
    // The child's exit status carries the action's result, so only its low eight bits reach the
    // caller; a child that did not exit normally gives 254.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 254;
}

TEST_F(FileHelpersTest, TestsTellFilesFoldersAndMissingPathsApart)
{
    const QString file = writeBytes(QStringLiteral("a.txt"), "a");
    const QString folder = m_dir.path();
    const QString missing = path(QStringLiteral("missing.txt"));

    const struct
    {
        const char* name;
        QString path;
        bool exists;
        bool isFile;
        bool isFolder;
    } cases[] = {
        {"file", file, true, true, false},
        {"folder", folder, true, false, true},
        {"folder with trailing separator", folder + QDir::separator(), true, false, true},
        {"missing path", missing, false, false, false},
        {"inside a missing folder", path(QStringLiteral("no/such.txt")), false, false, false},
        {"empty path", QString(), false, false, false},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FileExists(c.path), c.exists);
        EXPECT_EQ(IsExistingFile(c.path), c.isFile);
        EXPECT_EQ(IsFolder(c.path), c.isFolder);
    }
}

TEST_F(FileHelpersTest, ReadTextFileOfMissingPathIsEmpty)
{
    // A missing file reads as an empty string rather than raising.
    EXPECT_EQ(ReadTextFile(path(QStringLiteral("missing.txt"))), QString());
}

TEST_F(FileHelpersTest, ReadTextFileOfEmptyFileSaysSo)
{
    // A file of zero bytes gives the literal text "empty file", which keeps it apart from a
    // missing one.
    EXPECT_EQ(ReadTextFile(writeBytes(QStringLiteral("empty.txt"), {})),
              QStringLiteral("empty file"));
}

TEST_F(FileHelpersTest, ReadTextFileTakesTheByteOrderMarkElseUtf8ElseTheEightBitPage)
{
    // The order is: a byte-order mark picks the encoding and is dropped, otherwise valid UTF-8 is
    // read as UTF-8, otherwise each byte is read in Windows-1252, where 0xE9 is é and 0x80 is the
    // euro sign; line breaks and NUL pass through untouched.
    const struct
    {
        const char* name;
        QByteArray bytes;
        QString expected;
    } cases[] = {
        {"line breaks kept", QByteArray("a\r\n"), QStringLiteral("a\r\n")},
        {"mixed line breaks", QByteArray("a\rb\nc\r\n\r\n"), QStringLiteral("a\rb\nc\r\n\r\n")},
        {"NUL kept", QByteArray("a\0b", 3), QString::fromUtf16(u"a\u0000b", 3)},
        {"UTF-8", QByteArray("Pok\xC3\xA9mon"), QString::fromUtf16(u"Pok\u00E9mon")},
        {"Windows-1252", QByteArray("Pok\xE9mon \x80"), QString::fromUtf16(u"Pok\u00E9mon \u20AC")},
        {"UTF-8 byte-order mark dropped",
         QByteArray("\xEF\xBB\xBF\xC3\x96land"),
         QString::fromUtf16(u"\u00D6land")},
        {"UTF-16 LE with byte-order mark",
         QByteArray("\xFF\xFE\xD6\x00l\x00", 6),
         QString::fromUtf16(u"\u00D6l")},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case rewrites the same file, so each read sees only that case's bytes.
        EXPECT_EQ(ReadTextFile(writeBytes(QStringLiteral("in.txt"), c.bytes)), c.expected);
    }
}

TEST_F(FileHelpersTest, ReadTextFileOfFolderRaisesPermissionDenied)
{
    // A folder exists but cannot be read as a file, and this is reported as PermissionDenied
    // rather than FileNotFound.
    EXPECT_EQ(errorNumberOf([&] { ReadTextFile(m_dir.path()); }), AppError::PermissionDenied);
}

TEST_F(FileHelpersTest, ReadTextFileOfUnreadableFileRaisesPermissionDenied)
{
    // The folder gives its owner full rights and others only pass-through rights, so the
    // unprivileged user can reach the file by name and is stopped only by the file's mode, which
    // grants others nothing.
    QFile::setPermissions(m_dir.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                              QFileDevice::ExeOther);
    const QString file = writeBytes(QStringLiteral("secret.txt"), "text");
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The nested lambdas turn the raised error into its number, which becomes the child's exit
    // status when the suite runs as root.
    EXPECT_EQ(runUnprivileged([&] { return errorNumberOf([&] { ReadTextFile(file); }); }),
              AppError::PermissionDenied);
}

TEST_F(FileHelpersTest, WriteTextFileEndsTheTextWithCrLf)
{
    const struct
    {
        const char* name;
        QString text;
        QByteArray expected;
    } cases[] = {
        {"empty text", QString(), QByteArray("\r\n")},
        {"abc", QStringLiteral("abc"), QByteArray("abc\r\n")},
        {"line breaks as given", QStringLiteral("a\nb\r"), QByteArray("a\nb\r\r\n")},
        {"no byte-order mark", QString::fromUtf16(u"\u00D6"), QByteArray("\xC3\x96\r\n")},
    };

    // A UTF-8 locale makes the expected bytes plain UTF-8; the text is written as given, with CRLF
    // appended even to empty text and no byte-order mark.
    qputenv("LC_ALL", "C.UTF-8");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(QStringLiteral("out.txt"));
        WriteTextFile(c.text, file);
        EXPECT_EQ(bytesOf(file), c.expected);
    }
}

TEST_F(FileHelpersTest, WriteTextFileReplacesALongerFile)
{
    const QString file = writeBytes(QStringLiteral("out.txt"), "a much longer old content");
    WriteTextFile(QStringLiteral("new"), file);
    // Only the new text and its CRLF remain, so the old, longer content is truncated rather than
    // partly left behind.
    EXPECT_EQ(bytesOf(file), QByteArray("new\r\n"));
}

TEST_F(FileHelpersTest, WriteTextFileUsesTheSystemsEightBitCodePage)
{
    qputenv("LC_ALL", "fr_FR.ISO-8859-1");
    const QString file = path(QStringLiteral("out.txt"));
    // Under ISO-8859-1, é becomes byte 0xE9, ő (which the page lacks) falls back to a plain o, and
    // the CJK character, with no near match, becomes a question mark.
    WriteTextFile(QString::fromUtf16(u"\u00E9t\u00E9 \u0151 \u4E2D"), file);
    EXPECT_EQ(bytesOf(file), QByteArray("\xE9t\xE9 o ?\r\n"));
}

TEST_F(FileHelpersTest, ReadTextFileAfterWriteTextFileGivesTheTextAndCrLf)
{
    const QString text = QString::fromUtf16(u"Pok\u00E9mon\r\n\u00D6land");
    const QString file = path(QStringLiteral("round.txt"));
    WriteTextFile(text, file);
    // The round trip adds exactly one CRLF, the one the writer appends, and keeps the text's own
    // CRLF unchanged.
    EXPECT_EQ(ReadTextFile(file), text + QStringLiteral("\r\n"));
}

TEST_F(FileHelpersTest, WriteTextFileIntoMissingFolderRaisesPathNotFound)
{
    // A missing parent folder raises PathNotFound, not FileNotFound.
    EXPECT_EQ(errorNumberOf(
                  [&] { WriteTextFile(QStringLiteral("x"), path(QStringLiteral("no/a.txt"))); }),
              AppError::PathNotFound);
}

TEST_F(FileHelpersTest, WriteTextFileOntoFolderRaisesPermissionDenied)
{
    EXPECT_EQ(errorNumberOf([&] { WriteTextFile(QStringLiteral("x"), m_dir.path()); }),
              AppError::PermissionDenied);
}

TEST_F(FileHelpersTest, WriteTextFileOntoReadOnlyFileRaisesPermissionDenied)
{
    QFile::setPermissions(m_dir.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                              QFileDevice::ExeOther);
    const QString file = writeBytes(QStringLiteral("locked.txt"), "old");
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadOther);
    // As root this runs in the child as a non-owner; the file grants others only read, so opening
    // it for writing is refused.
    EXPECT_EQ(runUnprivileged([&] {
                  return errorNumberOf([&] { WriteTextFile(QStringLiteral("new"), file); });
              }),
              AppError::PermissionDenied);
    // The refused write leaves the old content untouched.
    EXPECT_EQ(bytesOf(file), QByteArray("old"));
}

TEST_F(FileHelpersTest, AppErrorDescriptionNamesThePath)
{
    const QString file = path(QStringLiteral("no/a.txt"));
    try {
        WriteTextFile(QStringLiteral("x"), file);
        FAIL() << "no error raised";
    } catch (const AppError& error) {
        // The description ends with the full path that failed, and what() gives the same text as
        // UTF-8 bytes.
        EXPECT_TRUE(error.description().endsWith(file)) << error.what();
        EXPECT_EQ(QString::fromUtf8(error.what()), error.description());
    }
}

TEST_F(FileHelpersTest, WriteByteFileWritesEveryByte)
{
    QByteArray bytes;
    // All 256 byte values, including NUL and bytes that are not valid text, must come back
    // unchanged.
    for (int byte = 0; byte < 256; ++byte)
        bytes.append(static_cast<char>(byte));
    const QString file = path(QStringLiteral("bytes.bin"));
    WriteByteFile(bytes, file);
    EXPECT_EQ(bytesOf(file), bytes);
}

TEST_F(FileHelpersTest, WriteByteFileNeverOverwrites)
{
    const QString file = writeBytes(QStringLiteral("existing.bin"), "old");
    // An existing file is left as it was, and no error is raised.
    WriteByteFile(QByteArray("new content"), file);
    EXPECT_EQ(bytesOf(file), QByteArray("old"));
}

TEST_F(FileHelpersTest, WriteByteFileIntoMissingFolderRaisesPathNotFound)
{
    EXPECT_EQ(errorNumberOf([&] { WriteByteFile("x", path(QStringLiteral("no/a.bin"))); }),
              AppError::PathNotFound);
}

TEST_F(FileHelpersTest, RemoveFileDeletesFilesReadOnlyOrNot)
{
    const QString plain = writeBytes(QStringLiteral("plain.txt"), "a");
    const QString readOnly = writeBytes(QStringLiteral("readonly.txt"), "a");
    // With only owner read permission the file is still removed, because on POSIX deleting depends
    // on the folder's rights, not the file's.
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner);
    RemoveFile(plain);
    RemoveFile(readOnly);
    EXPECT_FALSE(FileExists(plain));
    EXPECT_FALSE(FileExists(readOnly));
}

TEST_F(FileHelpersTest, RemoveFileOfMissingFileRaisesNothingAndCreatesNothing)
{
    const QString kept = writeBytes(QStringLiteral("kept.txt"), "a");
    // Missing files, missing folders and an empty path are all ignored silently.
    EXPECT_NO_THROW(RemoveFile(path(QStringLiteral("missing.txt"))));
    EXPECT_NO_THROW(RemoveFile(path(QStringLiteral("no/missing.txt"))));
    EXPECT_NO_THROW(RemoveFile(QString()));
    // Removing a file inside a missing folder must not create that folder.
    EXPECT_FALSE(IsFolder(path(QStringLiteral("no"))));
    EXPECT_EQ(bytesOf(kept), QByteArray("a"));
}

TEST_F(FileHelpersTest, RemoveFileLeavesFolders)
{
    const QString folder = path(QStringLiteral("sub"));
    QDir().mkdir(folder);
    // Called on a folder, RemoveFile does nothing and raises nothing.
    RemoveFile(folder);
    EXPECT_TRUE(IsFolder(folder));
}

TEST_F(FileHelpersTest, ForceDeleteFileDeletesReadOnlyFile)
{
    const QString readOnly = writeBytes(QStringLiteral("readonly.txt"), "a");
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner);
    ForceDeleteFile(readOnly);
    EXPECT_FALSE(FileExists(readOnly));
}

TEST_F(FileHelpersTest, ForceDeleteFileOfMissingFileRaises)
{
    // Unlike RemoveFile, a missing target raises: FileNotFound when its folder exists, and
    // PathNotFound when the folder is missing too.
    EXPECT_EQ(errorNumberOf([&] { ForceDeleteFile(path(QStringLiteral("missing.txt"))); }),
              AppError::FileNotFound);
    EXPECT_EQ(errorNumberOf([&] { ForceDeleteFile(path(QStringLiteral("no/missing.txt"))); }),
              AppError::PathNotFound);
}

} // namespace

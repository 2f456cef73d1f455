/*
 * Checks the helpers that turn native file names into text. pathFromNative accepts only bytes that
 * decode as UTF-8. shownNativeName and shownPath write undecodable bytes and control characters as
 * visible escapes. isSpecialFile picks out existing entries that are not regular files. The name
 * tests work on literal byte strings, while the special-file test builds a real link, folder, pipe
 * and socket under a temporary directory.
 */
#include "batch/PathNames.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using batch::isSpecialFile;
using batch::pathFromNative;
using batch::shownNativeName;
using batch::shownPath;

namespace {

// Each case pairs native bytes with the decoded path or nullopt. A line break is valid UTF-8 and
// is admitted. Invalid sequences, such as a stray byte, an overlong form, a cut lead byte or an
// encoded surrogate, are refused rather than decoded lossily.
TEST(PathNames, PathFromNativeAdmitsOnlyNamesThatSurviveTheRoundTrip)
{
    const struct
    {
        const char* name;
        QByteArray native;
        std::optional<QString> expected;
    } cases[] = {
        {"ascii", "/tmp/a.txt", QStringLiteral("/tmp/a.txt")},
        {"utf-8",
         "/tmp/Donn\xc3\xa9"
         "es.txt",
         QStringLiteral("/tmp/Données.txt")},
        {"line break", "/tmp/a\nb.txt", QStringLiteral("/tmp/a\nb.txt")},
        {"byte 0xFF", "/tmp/bad\xff.txt", std::nullopt},
        {"overlong slash", "/tmp/\xc0\xaf", std::nullopt},
        {"cut sequence", "/tmp/\xc3", std::nullopt},
        {"surrogate", "/tmp/\xed\xa0\x80", std::nullopt},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pathFromNative(c.native), c.expected);
    }
}

// Undecodable bytes become \xHH in upper-case hex, one per byte, so ASCII after a cut sequence
// survives. Controls with a C escape use it (\n, \t, \r). Others, including DEL and a C1 control
// decoded from valid UTF-8, fall back to \xHH of their code point.
TEST(PathNames, ShownNamesMakeEveryByteAndControlVisible)
{
    const struct
    {
        const char* name;
        QByteArray native;
        QString expected;
    } cases[] = {
        {"plain", "/tmp/a.txt", QStringLiteral("/tmp/a.txt")},
        {"utf-8 kept",
         "/tmp/Donn\xc3\xa9"
         "es",
         QStringLiteral("/tmp/Données")},
        {"byte 0xFF", "/tmp/bad\xff.txt", QStringLiteral("/tmp/bad\\xFF.txt")},
        {"lone lead then ascii", "\xc3(", QStringLiteral("\\xC3(")},
        {"surrogate bytes", "\xed\xa0\x80", QStringLiteral("\\xED\\xA0\\x80")},
        {"line break", "ok/nl\nname", QStringLiteral("ok/nl\\nname")},
        {"tab, return, escape, delete",
         "a\tb\rc\x1b"
         "d\x7f",
         QStringLiteral("a\\tb\\rc\\x1Bd\\x7F")},
        {"c1 control",
         "a\xc2\x85"
         "b",
         QStringLiteral("a\\x85b")},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shownNativeName(c.native), c.expected);
    }
}

// Starts from decoded text. Printable non-ASCII, even a line separator, passes through unchanged,
// while a real newline is still escaped.
TEST(PathNames, ShownPathKeepsPrintableTextAsItIs)
{
    EXPECT_EQ(shownPath(QStringLiteral("/tmp/Données \u2028 ok.txt")),
              QStringLiteral("/tmp/Données \u2028 ok.txt"));
    EXPECT_EQ(shownPath(QStringLiteral("/tmp/ok/nl\nname.txt")),
              QStringLiteral("/tmp/ok/nl\\nname.txt"));
}

// Gives each test a fresh temporary directory. path builds a name inside it, and native gives the
// same name in the file system's encoding for the POSIX calls.
class SpecialFiles : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_root.isValid()); }

    QString path(const char* name) const { return m_root.filePath(QString::fromLatin1(name)); }

    QByteArray native(const char* name) const { return QFile::encodeName(path(name)); }

    QTemporaryDir m_root;
};

TEST_F(SpecialFiles, OnlyExistingNonRegularFilesAreSpecial)
{
    QFile file(path("file.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_TRUE(QFile::link(path("file.txt"), path("link.txt")));
    ASSERT_TRUE(QFile::link(path("gone"), path("broken.txt")));
    ASSERT_EQ(::mkdir(native("folder.txt").constData(), 0700), 0);
    ASSERT_TRUE(QFile::link(path("folder.txt"), path("folder-link.txt")));
    ASSERT_EQ(::mkfifo(native("pipe.txt").constData(), 0600), 0);
    const int socketFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(socketFd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray socketPath = native("socket.txt");
    // The path must fit in sun_path with room for its terminating zero, which the zero-initialised
    // address supplies.
    ASSERT_LT(static_cast<size_t>(socketPath.size()), sizeof address.sun_path);
    std::copy(socketPath.begin(), socketPath.end(), address.sun_path);
    ASSERT_EQ(::bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(socketFd);

    // Links are followed: a link to a file or a dangling link is not special, but a link to a
    // folder is. A missing name is never special.
    const struct
    {
        const char* name;
        bool special;
    } cases[] = {
        {"file.txt", false},
        {"link.txt", false},
        {"broken.txt", false},
        {"missing.txt", false},
        {"folder.txt", true},
        {"folder-link.txt", true},
        {"pipe.txt", true},
        {"socket.txt", true},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isSpecialFile(path(c.name)), c.special);
    }
    EXPECT_TRUE(isSpecialFile(QStringLiteral("/dev/null")));
}

} // namespace

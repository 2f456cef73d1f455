/*
 * Tests the path helpers: splitting a path into file name and folder, collapsing doubled
 * separators, the desktop folder lookup, and shortening the product name into the application
 * title. The string operations take the separator as an argument, so checkBothSeparators runs each
 * case once with a backslash and once with a slash, and the other slash is then an ordinary
 * character. The desktop tests pin HOME and XDG_CONFIG_HOME to a known home and restore them
 * afterwards.
 */
#include "common/PathHelpers.h"

#include "common/AppError.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

using namespace common;

struct PathCase
{
    const char* name;
    const char16_t* path;
    const char16_t* expected;
};

// Each case is written with "\" and run with both separators: "/" takes its place throughout.
void checkBothSeparators(const PathCase& c, QString (*operation)(const QString&, QChar))
{
    for (const QChar separator : {QChar(u'\\'), QChar(u'/')}) {
        SCOPED_TRACE(std::string(c.name) + " with separator " + QString(separator).toStdString());
        QString path = QString::fromUtf16(c.path);
        QString expected = QString::fromUtf16(c.expected);
        // Both the input and the expected result are rewritten, so each case has to hold for
        // either separator.
        path.replace(u'\\', separator);
        expected.replace(u'\\', separator);
        EXPECT_EQ(operation(path, separator), expected);
    }
}

TEST(PathHelpers, FileNameOfTakesWhatFollowsTheLastSeparator)
{
    // Everything after the last separator is the name, so a path ending in a separator has an
    // empty name, and a name alone is returned whole.
    const PathCase cases[] = {
        {"file in a folder", u"C:\\a\\b.txt", u"b.txt"},
        {"name alone", u"b.txt", u"b.txt"},
        {"folder with trailing separator", u"C:\\a\\", u""},
        {"empty path", u"", u""},
        {"network path", u"\\\\server\\share\\c.txt", u"c.txt"},
        {"root file", u"\\c.txt", u"c.txt"},
    };
    for (const PathCase& c : cases)
        checkBothSeparators(c, &FileNameOf);
}

TEST(PathHelpers, FolderOfKeepsItsTrailingSeparator)
{
    // The folder is everything up to and including the last separator; with no separator it is
    // empty.
    const PathCase cases[] = {
        {"file in a folder", u"C:\\a\\b.txt", u"C:\\a\\"},
        {"name alone", u"b.txt", u""},
        {"folder with trailing separator", u"C:\\a\\", u"C:\\a\\"},
        {"empty path", u"", u""},
        {"root file", u"\\c.txt", u"\\"},
    };
    for (const PathCase& c : cases)
        checkBothSeparators(c, &FolderOf);
}

TEST(PathHelpers, CollapseBackslashesHalvesDoubledSeparatorsAndKeepsTwoForANetworkPath)
{
    // Away from the start, each pair of separators becomes one, scanning left to right, so three
    // become two and four become two; a leading run of two or more is left as exactly two, so a
    // network path keeps its prefix while a single leading separator stays single.
    const PathCase cases[] = {
        {"doubled before the name", u"C:\\out\\\\b.txt", u"C:\\out\\b.txt"},
        {"nothing doubled", u"C:\\out\\b.txt", u"C:\\out\\b.txt"},
        {"run of three becomes two", u"C:\\a\\\\\\b", u"C:\\a\\\\b"},
        {"run of four becomes two", u"C:\\a\\\\\\\\b", u"C:\\a\\\\b"},
        {"network path keeps its two", u"\\\\server\\share\\\\x.txt", u"\\\\server\\share\\x.txt"},
        {"three leading become two", u"\\\\\\server\\x", u"\\\\server\\x"},
        {"four leading become two", u"\\\\\\\\server\\\\x", u"\\\\server\\x"},
        {"single leading stays single", u"\\home\\\\u\\a.txt", u"\\home\\u\\a.txt"},
        {"root alone", u"\\", u"\\"},
        {"folder joined with a separator", u"C:\\texts\\\\a.txt", u"C:\\texts\\a.txt"},
        {"trailing doubled", u"C:\\a\\\\", u"C:\\a\\"},
        {"empty path", u"", u""},
    };
    for (const PathCase& c : cases)
        checkBothSeparators(c, &CollapseBackslashes);
}

TEST(PathHelpers, OtherSlashIsAnOrdinaryCharacter)
{
    // With backslash as the separator, the slash in c/d.txt is part of the name.
    EXPECT_EQ(FileNameOf(QStringLiteral("C:\\a/b\\c/d.txt"), u'\\'), QStringLiteral("c/d.txt"));
    EXPECT_EQ(FolderOf(QStringLiteral("a/b.txt"), u'\\'), QString());
    EXPECT_EQ(CollapseBackslashes(QStringLiteral("C:\\a//b"), u'\\'), QStringLiteral("C:\\a//b"));
    EXPECT_EQ(FileNameOf(QStringLiteral("/a\\b.txt"), u'/'), QStringLiteral("a\\b.txt"));
}

TEST(PathHelpers, NativeSeparatorIsTheDefault)
{
    // Without a separator argument the native one is used, which these expectations show to be a
    // slash.
    EXPECT_EQ(CollapseBackslashes(QStringLiteral("/home//u/a.txt")),
              QStringLiteral("/home/u/a.txt"));
    EXPECT_EQ(FileNameOf(QStringLiteral("/home/u/a.txt")), QStringLiteral("a.txt"));
    EXPECT_EQ(FolderOf(QStringLiteral("/home/u/a.txt")), QStringLiteral("/home/u/"));
}

// A home folder of a known name, without a user-dirs file, so the desktop is its "Desktop".
class KnownHome : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qputenv("HOME", "/home/tester");
        qputenv("XDG_CONFIG_HOME", "/home/tester/.config");
    }

    void TearDown() override
    {
        qputenv("HOME", m_home);
        qputenv("XDG_CONFIG_HOME", m_configHome);
    }

private:
    // Both are read when the fixture is constructed, before SetUp replaces them, so TearDown can
    // restore the caller's values.
    QByteArray m_home = qgetenv("HOME");
    QByteArray m_configHome = qgetenv("XDG_CONFIG_HOME");
};

TEST_F(KnownHome, GetSpecialFolderPathGivesTheDesktopEndedByNul)
{
    // The result carries a trailing NUL character after the desktop path.
    EXPECT_EQ(GetSpecialFolderPath(SpecialFolderDesktop),
              QStringLiteral("/home/tester/Desktop") + QChar(u'\0'));
}

TEST_F(KnownHome, GetSpecialFolderPathOfAnotherIdIsEmpty)
{
    // Any id other than the desktop's, including a negative one, gives an empty string.
    EXPECT_EQ(GetSpecialFolderPath(0x05), QString());
    EXPECT_EQ(GetSpecialFolderPath(-1), QString());
}

TEST_F(KnownHome, GetDesktopFolderIsTheDesktopWithTheSeparator)
{
    // Unlike GetSpecialFolderPath, this ends with a separator and has no NUL.
    EXPECT_EQ(GetDesktopFolder(), QStringLiteral("/home/tester/Desktop/"));
}

TEST(PathHelpers, ShortenedTitleCutsWordsUntilShortEnough)
{
    // Words are dropped from the end: each two-word name here loses its last word, a single word
    // is kept, and the ten-word name keeps its first six.
    const struct
    {
        const char* name;
        QString productName;
        QString expected;
    } cases[] = {
        {"product name", QStringLiteral("Quillstrip Software"), QStringLiteral("Quillstrip")},
        {"at least one word goes", QStringLiteral("A B"), QStringLiteral("A")},
        {"long name",
         QStringLiteral("Quillstrip Accent Remover For Many Text Files At Once Edition"),
         QStringLiteral("Quillstrip Accent Remover For Many Text")},
        {"single word stays", QStringLiteral("Quillstrip"), QStringLiteral("Quillstrip")},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shortenedTitle(c.productName), c.expected);
    }
}

TEST(PathHelpers, SetApplicationTitleGivesTheShortTitle)
{
    SetApplicationTitle();
    // The title reported afterwards is the product name cut to its first word, as shortenedTitle
    // does for a two-word name.
    EXPECT_EQ(applicationTitle(), QStringLiteral("Quillstrip"));
    EXPECT_EQ(productName(), QStringLiteral("Quillstrip Software"));
}

} // namespace

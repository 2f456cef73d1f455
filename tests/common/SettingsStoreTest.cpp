/*
 * Tests the QSettings-backed store, the in-memory store, the key defaults and the conversions
 * between text and booleans. SetUp points the user and system INI paths of QSettings into a fresh
 * temporary folder, so each test starts with no settings files. The store tests cover: defaults
 * for absent keys, writes reaching the file at once, values surviving across store objects, user
 * values overriding system ones, and external edits being seen. The other tests build a temporary
 * home folder and check what readSetting returns on an empty MemorySettingsStore.
 */
#include "common/AppError.h"
#include "common/MemorySettingsStore.h"
#include "common/PathHelpers.h"
#include "common/QSettingsStore.h"
#include "common/SettingsKeys.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TemporaryHome.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace common;

// Every test gets its own user and system config folders.
class SettingsStoreTest : public ::testing::Test
{
protected:
    // QSettings::setPath affects the whole process, so it must run before any store is built; the
    // temporary folder goes away with the fixture.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, userFolder());
        QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, systemFolder());
    }

    QString userFolder() const { return m_dir.filePath(QStringLiteral("user")); }

    QString systemFolder() const { return m_dir.filePath(QStringLiteral("system")); }

    // EXPECT rather than ASSERT is used because gtest ASSERT macros only work in functions
    // returning void; a failed open yields empty text.
    static QString fileText(const QString& path)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QString::fromUtf8(file.readAll());
    }

    QTemporaryDir m_dir;
};

TEST_F(SettingsStoreTest, AbsentKeyGivesTheDefaultAndCreatesNothing)
{
    QSettingsStore store;
    EXPECT_EQ(store.read(QStringLiteral("Extension"), QStringLiteral("*")), QStringLiteral("*"));
    // Reading a missing key must not create the file, so a first read leaves nothing on disk.
    EXPECT_FALSE(QFile::exists(store.fileName()));
}

TEST_F(SettingsStoreTest, WriteIsStoredAtOnceInTheUsersFile)
{
    QSettingsStore store;
    store.write(QStringLiteral("LastFolder"), QStringLiteral("/home/u/texts"));
    // The file lies under the user folder set in SetUp, in an organisation and application
    // subfolder; QSettings writes the space in the group name as %20.
    EXPECT_EQ(store.fileName(), userFolder() + QStringLiteral("/Corvanta/Corvanta.ini"));
    const QString text = fileText(store.fileName());
    EXPECT_TRUE(text.contains(QStringLiteral("[Quillstrip%20Software]"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("LastFolder=/home/u/texts"))) << text.toStdString();
}

TEST_F(SettingsStoreTest, ValuesLastAcrossStores)
{
    // A separate store object reads the value, so it can only have come through the file.
    QSettingsStore(QSettings::UserScope).write(QStringLiteral("Text1"), QStringLiteral("/out/"));
    EXPECT_EQ(QSettingsStore().read(QStringLiteral("Text1"), QString()), QStringLiteral("/out/"));
}

TEST_F(SettingsStoreTest, WriteReplacesTheStoredText)
{
    QSettingsStore store;
    const QStringList texts = {QStringLiteral("a"), QStringLiteral("ab"), QStringLiteral("abc")};
    for (const QString& text : texts)
        store.write(QStringLiteral("Text1"), text);
    // Shorter text followed by longer text: each write replaces the value rather than adding to
    // it.
    EXPECT_EQ(store.read(QStringLiteral("Text1"), QString()), QStringLiteral("abc"));
}

TEST_F(SettingsStoreTest, TextsKeepEveryCharacter)
{
    QSettingsStore store;
    // Backslashes, an accented letter, quotes, separators and # are all characters that INI syntax
    // treats specially; a fresh store must read them back unchanged.
    const QString text = QString::fromUtf16(u"C:\\Donn\u00E9es\\ |a;b=c, \"q\" #x");
    store.write(QStringLiteral("Snapshot"), text);
    EXPECT_EQ(QSettingsStore().read(QStringLiteral("Snapshot"), QString()), text);
}

TEST_F(SettingsStoreTest, InstallersValueIsReadWhenTheUserHasNone)
{
    // The system scope stands for values an installer placed; the user file has no such key, so
    // the read takes the system value instead of the default.
    QSettingsStore(QSettings::SystemScope)
        .write(QStringLiteral("Snapshot"), QStringLiteral("scrambled"));
    EXPECT_EQ(QSettingsStore().read(QStringLiteral("Snapshot"), QStringLiteral("False")),
              QStringLiteral("scrambled"));
    EXPECT_TRUE(QFile::exists(systemFolder() + QStringLiteral("/Corvanta/Corvanta.ini")));
}

TEST_F(SettingsStoreTest, UsersValueComesBeforeTheInstallers)
{
    QSettingsStore(QSettings::SystemScope)
        .write(QStringLiteral("Extension"), QStringLiteral("doc"));
    // With the key in both files, the user's value wins.
    QSettingsStore().write(QStringLiteral("Extension"), QStringLiteral("txt"));
    EXPECT_EQ(QSettingsStore().read(QStringLiteral("Extension"), QStringLiteral("*")),
              QStringLiteral("txt"));
}

TEST_F(SettingsStoreTest, ValueWrittenByAnotherProgramIsSeenAtOnce)
{
    QSettingsStore store;
    store.write(QStringLiteral("Option1"), QStringLiteral("True"));
    {
        // This object writes the same user file under the same group, and it is destroyed at the
        // closing brace, which flushes its write; reading False afterwards shows the store does
        // not answer from a cached True.
        QSettings other(QSettings::IniFormat,
                        QSettings::UserScope,
                        QStringLiteral("Corvanta"),
                        QStringLiteral("Corvanta"));
        other.setValue(QStringLiteral("Quillstrip Software/Option1"), QStringLiteral("False"));
    }
    EXPECT_EQ(store.read(QStringLiteral("Option1"), QString()), QStringLiteral("False"));
}

TEST_F(SettingsStoreTest, FailingWriteRaisesToTheCaller)
{
    // A folder where the settings file belongs cannot be written as a file, even by root.
    ASSERT_TRUE(QDir().mkpath(userFolder() + QStringLiteral("/Corvanta/Corvanta.ini")));
    QSettingsStore store;
    // The write error must reach the caller as AppError rather than be silently dropped.
    EXPECT_THROW(store.write(QStringLiteral("Text1"), QStringLiteral("x")), AppError);
}

TEST_F(SettingsStoreTest, KeysHaveTheirDefaults)
{
    // The temporary home gives defaults that depend on the home folder, such as Text1's Desktop
    // path, a known value.
    const testsupport::TemporaryHome home;
    ASSERT_TRUE(home.makeFolder(QStringLiteral("Desktop")));
    MemorySettingsStore store;

    const struct
    {
        // A reference is enough because each case only reads the key while the array lives.
        const SettingKey& key;
        const char* name;
        QString expected;
    } cases[] = {
        {settings::Text1, "Text1", home.path() + QStringLiteral("/Desktop/")},
        {settings::Option1, "Option1", QStringLiteral("1")},
        {settings::Option2, "Option2", QStringLiteral("0")},
        {settings::Extension, "Extension", QStringLiteral("*")},
        {settings::LastFolder, "LastFolder", QString()},
        {settings::LastFolderDot, "LastFolderDot", QString()},
        {settings::Snapshot, "Snapshot", QStringLiteral("False")},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Checks the key's stored name against the spelling the settings files use.
        EXPECT_EQ(QString(c.key.name), QString::fromLatin1(c.name));
        // The store is empty, so each read returns the key's default.
        EXPECT_EQ(readSetting(store, c.key), c.expected);
    }
    // Output folders are joined to file names directly, so the desktop path must end with the
    // separator.
    EXPECT_TRUE(GetDesktopFolder().endsWith(nativeSeparator()));
    EXPECT_TRUE(textToBoolean(readSetting(store, settings::Option1)));
    EXPECT_FALSE(textToBoolean(readSetting(store, settings::Option2)));
    EXPECT_FALSE(textToBoolean(readSetting(store, settings::Snapshot)));
}

// Counts the calls to countedDefault, so the test can see how often a default is computed.
int defaultComputations = 0;

QString countedDefault()
{
    ++defaultComputations;
    return QStringLiteral("default");
}

TEST_F(SettingsStoreTest, DefaultIsComputedOnEveryRead)
{
    // A key whose default function counts its calls.
    const SettingKey key{QLatin1String("Text1"), &countedDefault};
    MemorySettingsStore store;
    defaultComputations = 0;
    EXPECT_EQ(readSetting(store, key), QStringLiteral("default"));
    writeSetting(store, key, QStringLiteral("/stored/"));
    EXPECT_EQ(readSetting(store, key), QStringLiteral("/stored/"));
    // Two calls for two reads: the default is computed even on the read that finds a stored value,
    // so it must be cheap and free of side effects.
    EXPECT_EQ(defaultComputations, 2);
    // writeSetting stores the value under the key's name.
    EXPECT_EQ(store.values().value(QStringLiteral("Text1")), QStringLiteral("/stored/"));
}

// A first run proposes a folder that exists: many Linux installs have no desktop folder.
TEST(OutputFolderDefault, IsTheFirstExistingOfDesktopDocumentsAndHome)
{
    const struct
    {
        const char* name;
        QStringList folders;
        QString desktopName; // in user-dirs.dirs
        QString expected;
    } cases[] = {
        {"desktop", {"Desktop", "Documents"}, {}, "Desktop/"},
        {"desktop named in the user's language", {"Bureau"}, "Bureau", "Bureau/"},
        {"documents", {"Documents"}, {}, "Documents/"},
        {"home", {}, {}, ""},
    };

    // Each case builds its own home, so folders from one case cannot leak into the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const testsupport::TemporaryHome home;
        for (const QString& folder : c.folders) {
            ASSERT_TRUE(home.makeFolder(folder));
        }
        if (!c.desktopName.isEmpty()) {
            // Records the desktop under a localised name in user-dirs.dirs, where it must be
            // looked up rather than assumed.
            ASSERT_TRUE(home.nameDesktop(c.desktopName));
        }
        // In the home case nothing exists, so the expected value is the home path plus a trailing
        // slash.
        EXPECT_EQ(settings::outputFolderDefault(), home.path() + u'/' + c.expected);
    }
}

TEST(textToBoolean, ReadsTrueAndFalseInAnyCaseAndNumbersAsNonZero)
{
    const struct
    {
        const char* text;
        bool expected;
    } cases[] = {
        {"True", true},
        {"False", false},
        {"true", true},
        {"FALSE", false},
        {" True ", true},
        {"1", true},
        {"0", false},
        {"-1", true},
        {"2.5", true},
        {"0.0", false},
    };

    // Words are matched without regard to case or surrounding blanks; numeric text is true unless
    // it equals zero, so "-1" and "2.5" are true and "0.0" is false.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(textToBoolean(QString::fromLatin1(c.text)), c.expected);
    }
}

TEST(textToBoolean, RejectsOtherTextWithTypeMismatch)
{
    // Empty text, other words, misspellings and numbers with trailing letters must all fail.
    for (const char* text : {"", "yes", "Truee", "1a", "no"}) {
        SCOPED_TRACE(text);
        try {
            textToBoolean(QString::fromLatin1(text));
            // Reached only if no exception was thrown.
            ADD_FAILURE() << "accepted";
        } catch (const AppError& error) {
            EXPECT_EQ(error.number(), AppError::TypeMismatch);
        }
    }
}

TEST(textToBoolean, BooleansAreWrittenAsWords)
{
    // Booleans are written as the words that textToBoolean reads, so a written value reads back
    // the same.
    EXPECT_EQ(booleanToText(true), QStringLiteral("True"));
    EXPECT_EQ(booleanToText(false), QStringLiteral("False"));
}

} // namespace

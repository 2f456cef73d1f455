/*
 * Tests how sample files listed in the settings are added to the batch file list. Most tests build
 * a fresh list, scripted UI and in-memory settings in init(), store a scrambled, '|'-joined sample
 * list under "Snapshot", then call LoadSampleFiles directly with a fixed samples folder. They
 * check the list contents and the messages and folder openings the scripted UI recorded. The last
 * two tests go through the Form2 window's button instead. The final test also runs the real
 * snapshot command in a child process against real settings files, so the whole path from
 * registration to loading is covered.
 */
#include "ui/batch/SampleLoader.h"

#include "batch/SampleList.h"
#include "common/MemorySettingsStore.h"
#include "common/QSettingsStore.h"
#include "tests/engine/fakes/FakeProcessRunner.h"
#include "tests/support/ScriptedUiServices.h"
#include "ui/batch/FileList.h"
#include "ui/batch/FolderCommands.h"
#include "ui/batch/Form2.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using batchwin::FileList;
using common::MessageAnswer;

namespace {

// The question every load asks, whether or not anything was listed; tests compare message texts
// against it exactly.
const QString Question = QStringLiteral(
    "Would you like this software to open the folder where these sample files are stored (so "
    "that you can view them before working with them)?");

class SampleLoaderTest : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void addsListedFilesOnce();
    void addsPathThatDiffersOnlyInLetterCase();
    void skipsMissingPathsAndEmptyParts();
    void asksEvenWithoutSampleList();
    void opensSamplesFolderOnYes();
    void saysWhereTheSamplesAreWhenTheFolderCannotBeOpened();
    void reportsSampleListTooLong();
    void loadsSamplesRegisteredByTheSnapshotCommand();

private:
    QString path(const QString& name) const { return m_folder.filePath(name); }

    void makeFiles(const QStringList& names) const;
    void storeSampleList(const QStringList& parts);
    void load(MessageAnswer answer = MessageAnswer::No);
    QStringList listed() const;

    // Built once with the test object, not in init(), so every test function shares this folder;
    // each test uses file names no other test creates, which keeps missing.txt absent.
    QTemporaryDir m_folder;
    std::unique_ptr<testsupport::ScriptedUiServices> m_ui;
    std::unique_ptr<common::MemorySettingsStore> m_settings;
    std::unique_ptr<FileList> m_list;
    // Only the two Form2 tests use it, since the window needs a process runner to be built.
    engine::FakeProcessRunner m_runner;
};

// Runs before each test function, so queued answers, recorded calls, stored settings and list
// entries never leak from one test into the next.
void SampleLoaderTest::init()
{
    QVERIFY(m_folder.isValid());
    m_ui = std::make_unique<testsupport::ScriptedUiServices>();
    m_settings = std::make_unique<common::MemorySettingsStore>();
    m_list = std::make_unique<FileList>();
}

// Creates empty files, because the loader only checks that a path exists. A failed QVERIFY here
// returns from this helper alone, but QTest still marks the test as failed.
void SampleLoaderTest::makeFiles(const QStringList& names) const
{
    for (const QString& name : names) {
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
}

// Writes the value the way the loader reads it: parts joined with '|' and scrambled with the
// sample-list key. Empty parts leave adjacent separators, e.g. {a, "", b} becomes "a||b".
void SampleLoaderTest::storeSampleList(const QStringList& parts)
{
    m_settings->write(QStringLiteral("Snapshot"),
                      batch::scrambleText(parts.join(u'|'), batch::SampleListKey));
}

// Queues exactly one answer for the question and then loads. The default No keeps the samples
// folder from being opened. The folder path keeps its trailing slash, and that slash reaches
// openFolder unchanged.
void SampleLoaderTest::load(MessageAnswer answer)
{
    m_ui->answerMessageBox(answer);
    batchwin::LoadSampleFiles(*m_list, *m_settings, *m_ui, QStringLiteral("/program/Samples/"));
}

QStringList SampleLoaderTest::listed() const
{
    QStringList texts;
    for (int i = 0; i < m_list->count(); ++i)
        texts.append(m_list->at(i));
    return texts;
}

// Two loads of the same list leave each path in the list once, so the loader skips entries already
// present. The question is still asked on each load.
void SampleLoaderTest::addsListedFilesOnce()
{
    makeFiles({"path1.txt", "path2.txt"});
    storeSampleList({path("path1.txt"), path("path2.txt")});

    load();
    load();

    QCOMPARE(listed(), (QStringList{path("path1.txt"), path("path2.txt")}));
    QCOMPARE(m_ui->messageTexts(), (QStringList{Question, Question}));
}

// The duplicate check is case-sensitive: "SAMPLE.txt" already in the list does not stop
// "sample.txt" from being appended after it.
void SampleLoaderTest::addsPathThatDiffersOnlyInLetterCase()
{
    makeFiles({"sample.txt"});
    m_list->append(path("SAMPLE.txt"));
    storeSampleList({path("sample.txt")});

    load();

    QCOMPARE(listed(), (QStringList{path("SAMPLE.txt"), path("sample.txt")}));
}

// A path that does not exist and empty parts (a null or an empty string) are dropped, a folder is
// kept, and the listed order is preserved.
void SampleLoaderTest::skipsMissingPathsAndEmptyParts()
{
    makeFiles({"present.txt"});
    QVERIFY(QDir(m_folder.path()).mkdir(QStringLiteral("folder")));
    storeSampleList({path("missing.txt"), QString(), path("present.txt"), path("folder"), ""});

    load();

    QCOMPARE(listed(), (QStringList{path("present.txt"), path("folder")}));
}

// With no "Snapshot" value at all, nothing is added but the question is still asked once. The No
// answer means no folder is opened.
void SampleLoaderTest::asksEvenWithoutSampleList()
{
    load();

    QCOMPARE(listed(), QStringList());
    const QList<testsupport::UiCall> asked = m_ui->callsTo(QStringLiteral("messageBox"));
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0].arguments.value(0), Question);
    QVERIFY(m_ui->callsTo(QStringLiteral("openFolder")).isEmpty());
}

void SampleLoaderTest::opensSamplesFolderOnYes()
{
    load(MessageAnswer::Yes);

    const QList<testsupport::UiCall> opened = m_ui->callsTo(QStringLiteral("openFolder"));
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened[0].arguments, QStringList{"/program/Samples/"});
}

// Two answers are queued: Yes for the question, then Ok for the notice that follows when no folder
// viewer is available. That notice must end with the folder path so the user can find it by hand.
void SampleLoaderTest::saysWhereTheSamplesAreWhenTheFolderCannotBeOpened()
{
    m_ui->setFolderViewerAvailable(false);
    m_ui->answerMessageBox(MessageAnswer::Yes).answerMessageBox(MessageAnswer::Ok);

    batchwin::LoadSampleFiles(*m_list, *m_settings, *m_ui, QStringLiteral("/program/Samples/"));

    QCOMPARE(m_ui->messageTexts().size(), 2);
    QVERIFY(m_ui->messageTexts()[1].contains(QStringLiteral("could not be opened")));
    QVERIFY(m_ui->messageTexts()[1].endsWith(QStringLiteral(" /program/Samples/")));
}

// A 32768-character stored value makes the button handler fail. The error report is the only
// message, so the question is never reached, and the list stays empty.
void SampleLoaderTest::reportsSampleListTooLong()
{
    QTemporaryDir programFolder;
    m_settings->write(QStringLiteral("Snapshot"), QString(32768, u'x'));
    batchwin::Form2 window(*m_ui, *m_settings, m_runner, programFolder.path());
    m_ui->answerMessageBox(MessageAnswer::Ok);

    // Form2's button is found by object name, so renaming it in the window breaks this lookup with
    // a null pointer.
    window.findChild<QPushButton*>(QStringLiteral("PushButton7"))->click();

    QCOMPARE(m_ui->messageTexts().size(), 1);
    QVERIFY(m_ui->messageTexts()[0].contains(
        QStringLiteral("\r\nin Quillstrip_Tool2021/08/31.Form2.PushButton7_Click at line ")));
    QCOMPARE(window.fileList().count(), 0);
}

// The command an installer runs, then the button, through the real settings files.
void SampleLoaderTest::loadsSamplesRegisteredByTheSnapshotCommand()
{
    QTemporaryDir programFolder;
    QTemporaryDir configFolder;
    const QString samples = programFolder.filePath(QStringLiteral("Samples"));
    QVERIFY(QDir().mkpath(samples));
    for (const char* name : {"b.txt", "a.txt"}) {
        QFile file(samples + u'/' + QString::fromLatin1(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // INI user-scope settings in this process and XDG_CONFIG_HOME in the child both point at
    // configFolder, so the command and the window read and write the same file.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, configFolder.path());
    QProcess snapshot;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configFolder.path());
    snapshot.setProcessEnvironment(environment);
    snapshot.start(QStringLiteral(QUILLSTRIP_SNAPSHOT_COMMAND), {samples});
    // waitForFinished gives up after its default timeout and returns false, which fails the test
    // before the exit code is read.
    QVERIFY(snapshot.waitForFinished());
    QCOMPARE(snapshot.exitCode(), 0);

    common::QSettingsStore settings;
    batchwin::Form2 window(*m_ui, settings, m_runner, programFolder.path());
    m_ui->answerMessageBox(MessageAnswer::Yes);
    window.findChild<QPushButton*>(QStringLiteral("PushButton7"))->click();

    // The files were created as b.txt then a.txt, yet they come out in name order. The Yes answer
    // opens the Samples folder with a trailing slash.
    QCOMPARE(window.fileList().count(), 2);
    QCOMPARE(window.fileList().at(0), samples + QStringLiteral("/a.txt"));
    QCOMPARE(window.fileList().at(1), samples + QStringLiteral("/b.txt"));
    QCOMPARE(m_ui->callsTo(QStringLiteral("openFolder")).value(0).arguments,
             QStringList{samples + u'/'});
}

} // namespace

QTEST_MAIN(SampleLoaderTest)
#include "SampleLoaderTest.moc"

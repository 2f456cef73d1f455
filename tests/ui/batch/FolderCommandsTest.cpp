/*
 * Tests the batch window's folder commands, which add every matching file under a folder to the
 * window's file list. Each test builds a fresh window over in-memory settings and scripted UI
 * services, queues answers for the extension prompt and folder picker, runs a command, then checks
 * the listed paths, the stored settings, the pointer changes and any message texts.
 * StagedFolderSystem wraps the real disk so that one folder can refuse listing or one file's
 * attributes can fail.
 */
#include "ui/batch/FolderCommands.h"

#include "batch/DiskFolderSystem.h"
#include "common/AppError.h"
#include "common/MemorySettingsStore.h"
#include "tests/engine/fakes/FakeProcessRunner.h"
#include "tests/support/ScriptedUiServices.h"
#include "ui/batch/FileList.h"
#include "ui/batch/FileListView.h"
#include "ui/batch/Form2.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using batchwin::FolderCommands;
using batchwin::Form2;
using common::MessageAnswer;

namespace {

// The whole prompt text is compared in stopsWithoutAnswer, so any change to the wording of the
// window's input box must be made here too.
const QString ExtensionPrompt =
    QStringLiteral("Enter file extension to load:\r\r(* for all files, txt for all txt files, doc "
                   "for all doc files, etc.)");

// The real disk, except that listing `locked` is refused and reading the attributes of
// `unreadable` fails.
class StagedFolderSystem : public batch::DiskFolderSystem
{
public:
    // Compared against QDir::cleanPath of the requested folder, so it must be set in cleaned form
    // to match.
    QString locked;
    QString unreadable;

    // Cleaning the path first means a request such as "dir//b.txt" still hits the staged failure
    // for "dir/b.txt".
    qint32 attributes(const QString& path) const override
    {
        if (QDir::cleanPath(path) == unreadable)
            throw common::AppError(common::AppError::FileNotFound,
                                   QStringLiteral("File not found"));
        return DiskFolderSystem::attributes(path);
    }

    // Staged values do not follow the names, so every test reads them.
    bool hasAttributes(const QString& path, qint32 value) const override
    {
        // Going through attributes makes the staged failure surface in whichever of the two checks
        // the command uses.
        return attributes(path) == value;
    }

    QStringList subFolderNames(const QString& folder) const override
    {
        // Throwing here makes the whole walk of this folder fail, as a real permission error
        // would.
        if (QDir::cleanPath(folder) == locked)
            throw common::AppError(common::AppError::PermissionDenied,
                                   QStringLiteral("Permission denied"));
        return DiskFolderSystem::subFolderNames(folder);
    }
};

class FolderCommandsTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test, so each one starts with an empty tree, fresh UI services and
    // settings, and no window.
    void init();

    void addsFilesMatchingTheAnswer_data();
    void addsFilesMatchingTheAnswer();
    void stopsWithoutAnswer_data();
    void stopsWithoutAnswer();
    void stopsWhenPickerIsCancelled();
    void addsEveryFileAgainOnSecondRun();
    void proposesLastAnswerAndFolderAfterRestart();
    void addsNothingFromUnlistableFolderAndClearsBusy();
    void reportsFileThatCannotBeReadAndGoesOn();
    void droppedFolderSkipsWhatCannotBeRead();
    void clickOnAddAllRunsTheCommand();
    void droppedFolderAddsItsTreeAndFilesStayAsDropped();

private:
    // Joins with '/' to build the exact strings the file list is expected to hold.
    QString path(const QString& relative) const { return m_tree.path() + u'/' + relative; }

    void makeFiles(const QStringList& relatives) const;
    // Clears the UI log after opening, so calls made while the window is built are not counted by
    // the assertions.
    Form2& openWindow();
    // Opens the window and hands out what its folder commands use.
    FolderCommands::Parts openWindowParts();
    QStringList listed() const;
    // Both answers are queued; calling this twice scripts two runs, as the second-run test relies
    // on.
    void answer(const std::optional<QString>& extension, const QString& folder);
    // For a run that reaches the disk this reads {"Busy", "Default"}.
    QStringList pointerChanges() const;

    // Recreated in init, so its path is the same for the whole test class.
    QTemporaryDir m_tree;
    QTemporaryDir m_programFolder;
    // Held by pointer so init can replace them between tests.
    std::unique_ptr<testsupport::ScriptedUiServices> m_ui;
    std::unique_ptr<common::MemorySettingsStore> m_settings;
    engine::FakeProcessRunner m_runner;
    // Built by openWindow; the tests read its file list through listed.
    std::unique_ptr<Form2> m_window;
};

void FolderCommandsTest::init()
{
    QVERIFY(m_tree.isValid());
    // Removing and recreating the tree drops files left by earlier tests.
    QVERIFY(QDir(m_tree.path()).removeRecursively() && QDir().mkpath(m_tree.path()));
    m_ui = std::make_unique<testsupport::ScriptedUiServices>();
    m_settings = std::make_unique<common::MemorySettingsStore>();
    m_window.reset();
}

void FolderCommandsTest::makeFiles(const QStringList& relatives) const
{
    for (const QString& relative : relatives) {
        // Parent folders are made first, so nested names like "sub/d.txt" work.
        QVERIFY(QDir().mkpath(QFileInfo(path(relative)).path()));
        QFile file(path(relative));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
}

Form2& FolderCommandsTest::openWindow()
{
    m_window = std::make_unique<Form2>(*m_ui, *m_settings, m_runner, m_programFolder.path());
    m_ui->clearLog();
    return *m_window;
}

FolderCommands::Parts FolderCommandsTest::openWindowParts()
{
    Form2& window = openWindow();
    // Brace order follows Parts: UI services, settings, window, its file list, then the program
    // folder.
    return {*m_ui, *m_settings, window, window.fileList(), m_programFolder.path()};
}

QStringList FolderCommandsTest::listed() const
{
    QStringList texts;
    for (int i = 0; i < m_window->fileList().count(); ++i)
        texts.append(m_window->fileList().at(i));
    return texts;
}

void FolderCommandsTest::answer(const std::optional<QString>& extension, const QString& folder)
{
    m_ui->answerInputBox(extension);
    m_ui->answerPickFolder(folder);
}

QStringList FolderCommandsTest::pointerChanges() const
{
    QStringList changes;
    // value(0) yields an empty string for a call without arguments instead of failing.
    for (const testsupport::UiCall& call : m_ui->callsTo(QStringLiteral("setPointer")))
        changes.append(call.arguments.value(0));
    return changes;
}

void FolderCommandsTest::addsFilesMatchingTheAnswer_data()
{
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QStringList>("expected");

    // "*" is used as given, so "noextension" is included; the expected order lists a folder's own
    // files before those of its subfolders.
    QTest::addRow("* adds every file")
        << QStringLiteral("*")
        << QStringList{"a.txt", "b.doc", "c..txt", "noextension", "sub/d.txt"};
    QTest::addRow("txt adds *.txt")
        << QStringLiteral("txt") << QStringList{"a.txt", "c..txt", "sub/d.txt"};
    // The answer is appended after "*.", so ".txt" becomes "*..txt" and only "c..txt" matches.
    QTest::addRow(".txt is used as typed: *..txt")
        << QStringLiteral(".txt") << QStringList{"c..txt"};
}

void FolderCommandsTest::addsFilesMatchingTheAnswer()
{
    QFETCH(QString, extension);
    QFETCH(QStringList, expected);
    makeFiles({"a.txt", "b.doc", "c..txt", "noextension", "sub/d.txt"});
    FolderCommands commands(openWindowParts());
    answer(extension, m_tree.path());

    commands.addAllFilesInFolder();

    QStringList expectedPaths;
    for (const QString& relative : std::as_const(expected))
        expectedPaths.append(path(relative));
    QCOMPARE(listed(), expectedPaths);
    // A run that lists files saves both the answer and the chosen folder for the next run.
    QCOMPARE(m_settings->read(QStringLiteral("Extension"), {}), extension);
    QCOMPARE(m_settings->read(QStringLiteral("LastFolder"), {}), m_tree.path());
    QCOMPARE(pointerChanges(), (QStringList{"Busy", "Default"}));
    QVERIFY(m_ui->messageTexts().isEmpty());
}

void FolderCommandsTest::stopsWithoutAnswer_data()
{
    QTest::addColumn<std::optional<QString>>("extension");
    // A cancelled box and an empty answer must both end the command.
    QTest::addRow("cancelled") << std::optional<QString>();
    QTest::addRow("empty answer") << std::optional<QString>(QString());
}

void FolderCommandsTest::stopsWithoutAnswer()
{
    QFETCH(std::optional<QString>, extension);
    m_settings->write(QStringLiteral("Extension"), QStringLiteral("doc"));
    makeFiles({"a.txt"});
    FolderCommands commands(openWindowParts());
    m_ui->answerInputBox(extension);

    commands.addAllFilesInFolder();

    const QList<testsupport::UiCall> asked = m_ui->callsTo(QStringLiteral("inputBox"));
    QCOMPARE(asked.size(), 1);
    // Arguments are prompt, empty title, and the stored extension offered as the default.
    QCOMPARE(asked[0].arguments, (QStringList{ExtensionPrompt, QString(), "doc"}));
    QCOMPARE(m_settings->read(QStringLiteral("Extension"), {}), QStringLiteral("doc"));
    // Only the prompt was shown: no picker, no pointer change.
    QCOMPARE(m_ui->calls().size(), 1);
    QCOMPARE(listed(), QStringList());
}

void FolderCommandsTest::stopsWhenPickerIsCancelled()
{
    m_settings->write(QStringLiteral("LastFolder"), QStringLiteral("/earlier"));
    makeFiles({"a.txt"});
    FolderCommands commands(openWindowParts());
    // An empty folder answer is how the picker's cancel is scripted.
    answer(QStringLiteral("txt"), QString());

    commands.addAllFilesInFolder();

    const QList<testsupport::UiCall> picked = m_ui->callsTo(QStringLiteral("pickFolder"));
    QCOMPARE(picked.size(), 1);
    QCOMPARE(picked[0].arguments, (QStringList{"Please select folder:", "/earlier"}));
    QCOMPARE(m_settings->read(QStringLiteral("Extension"), {}), QStringLiteral("txt"));
    // The extension is already saved by the time the picker is cancelled, but the last folder is
    // kept.
    QCOMPARE(m_settings->read(QStringLiteral("LastFolder"), {}), QStringLiteral("/earlier"));
    QCOMPARE(listed(), QStringList());
    // The pointer is only set busy after a folder has been picked.
    QCOMPARE(pointerChanges(), QStringList());
}

void FolderCommandsTest::addsEveryFileAgainOnSecondRun()
{
    makeFiles({"a.txt", "sub/b.txt"});
    FolderCommands commands(openWindowParts());
    answer(QStringLiteral("txt"), m_tree.path());
    answer(QStringLiteral("txt"), m_tree.path());

    commands.addAllFilesInFolder();
    commands.addAllFilesInFolder();

    // Nothing is de-duplicated: the second run appends the same two paths again.
    QCOMPARE(listed(),
             (QStringList{path("a.txt"), path("sub/b.txt"), path("a.txt"), path("sub/b.txt")}));
}

void FolderCommandsTest::proposesLastAnswerAndFolderAfterRestart()
{
    answer(QStringLiteral("doc"), m_tree.path());
    // This first window is replaced by the next openWindowParts; only the settings carry over.
    FolderCommands(openWindowParts()).addAllFilesInFolder();

    // A new window over the same settings, as after a restart.
    FolderCommands commands(openWindowParts());
    answer(QStringLiteral("txt"), QString());
    commands.addAllFilesInFolder();

    // Index 2 is the default text of the prompt and index 1 the picker's starting folder.
    QCOMPARE(m_ui->callsTo(QStringLiteral("inputBox")).value(0).arguments.value(2),
             QStringLiteral("doc"));
    QCOMPARE(m_ui->callsTo(QStringLiteral("pickFolder")).value(0).arguments.value(1),
             m_tree.path());
}

void FolderCommandsTest::addsNothingFromUnlistableFolderAndClearsBusy()
{
    makeFiles({"a.txt", "sub/b.txt"});
    StagedFolderSystem disk;
    disk.locked = m_tree.path();
    // The second argument replaces the folder system the commands read the disk through.
    FolderCommands commands(openWindowParts(), disk);
    answer(QStringLiteral("*"), m_tree.path());

    commands.addAllFilesInFolder();

    // A folder that cannot be listed adds nothing and shows no message, yet the pointer still goes
    // back to default.
    QCOMPARE(listed(), QStringList());
    QCOMPARE(pointerChanges(), (QStringList{"Busy", "Default"}));
    QVERIFY(m_ui->messageTexts().isEmpty());
}

void FolderCommandsTest::reportsFileThatCannotBeReadAndGoesOn()
{
    makeFiles({"a.txt", "b.txt", "c.txt"});
    StagedFolderSystem disk;
    disk.unreadable = path("b.txt");
    FolderCommands commands(openWindowParts(), disk);
    answer(QStringLiteral("txt"), m_tree.path());
    // Queues the Ok answer for the one error message this run shows.
    m_ui->answerMessageBox(MessageAnswer::Ok);

    commands.addAllFilesInFolder();

    QCOMPARE(listed(), (QStringList{path("a.txt"), path("c.txt")}));
    QCOMPARE(m_ui->messageTexts().size(), 1);
    // Checks only the start of the message: the error text, a fixed location line, then a blank
    // line.
    QVERIFY(m_ui->messageTexts()[0].startsWith(QStringLiteral(
        "File not found\r\nin Quillstrip_Tool2021/08/31.Form2.PushButton4_Click at line 132\r\r")));
    QCOMPARE(pointerChanges(), (QStringList{"Busy", "Default"}));
}

void FolderCommandsTest::droppedFolderSkipsWhatCannotBeRead()
{
    // In a dropped folder, names starting with "~" are left out and there is no extension filter,
    // so "sub/c" is added.
    makeFiles({"a.txt", "~lock.txt", "b.doc", "sub/c"});
    StagedFolderSystem disk;
    disk.unreadable = path("a.txt");
    FolderCommands commands(openWindowParts(), disk);

    commands.addDroppedFolder(m_tree.path());

    // The unreadable "a.txt" is skipped here without a message, unlike in addAllFilesInFolder.
    QCOMPARE(listed(), (QStringList{path("b.doc"), path("sub/c")}));
    // No UI calls at all: no prompt, no picker, no message and no pointer change.
    QVERIFY(m_ui->calls().isEmpty());
}

void FolderCommandsTest::clickOnAddAllRunsTheCommand()
{
    makeFiles({"a.txt"});
    Form2& window = openWindow();
    answer(QStringLiteral("*"), m_tree.path());

    // Clicking PushButton4 must reach addAllFilesInFolder through the window's own wiring.
    window.findChild<QPushButton*>(QStringLiteral("PushButton4"))->click();

    QCOMPARE(listed(), QStringList{path("a.txt")});
}

void FolderCommandsTest::droppedFolderAddsItsTreeAndFilesStayAsDropped()
{
    makeFiles({"folder/a.txt", "folder/~lock.txt", "folder/sub/b", "~draft.txt"});
    Form2& window = openWindow();

    // Emitting filesDropped drives the window's drop handling without a real drag.
    emit window.findChild<batchwin::FileListView*>(QStringLiteral("ListView1"))
        ->filesDropped({path("folder"), path("~draft.txt")});

    // The folder expands to its tree without "~lock.txt", while a dropped file is added as it is,
    // even "~draft.txt", in drop order.
    QCOMPARE(listed(),
             (QStringList{path("folder/a.txt"), path("folder/sub/b"), path("~draft.txt")}));
}

} // namespace

// QTEST_MAIN creates the application and runs each private slot, calling init before each one.
QTEST_MAIN(FolderCommandsTest)
#include "FolderCommandsTest.moc"

/*
 * Drives app::ProgramWindows with scripted dialog answers, settings kept in memory and fake
 * process runners, and checks how its main and batch windows behave together. The slots check that
 * both windows share one set of options, that the batch window is made once and kept while hidden,
 * that each window takes the other's place, that command-line paths are listed as a drop would
 * list them, and that closing either window ends the event loop. The members live across slots, so
 * a slot that scripts answers uses them all or clears the log.
 */
#include "app/ProgramWindows.h"

#include "batch/CommandLinePaths.h"
#include "common/ConversionOptions.h"
#include "common/MemorySettingsStore.h"
#include "tests/engine/fakes/FakeProcessRunner.h"
#include "tests/support/ScriptedUiServices.h"
#include "ui/batch/FileList.h"
#include "ui/batch/Form2.h"
#include "ui/main/TextBox.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// "@" stands for the test folder, in arguments as bytes and in expected texts.
QByteArray inFolder(QByteArray text, const QByteArray& folder)
{
    // Every '@' in the copy is replaced, so "@/a.txt" with the folder "/tmp/x" becomes
    // "/tmp/x/a.txt".
    return text.replace('@', folder);
}

QString inFolder(QString text, const QString& folder)
{
    return text.replace(u'@', folder);
}

} // namespace

class ProgramWindowsTest : public QObject
{
    Q_OBJECT

    testsupport::ScriptedUiServices m_ui;
    // Shared by every slot, so options saved by one are read by the ones after it.
    common::MemorySettingsStore m_settings;
    engine::FakeProcessRunner m_runner;
    engine::FakeProcessRunner m_batchRunner;
    QTemporaryDir m_appFolder;

private slots:

    // One set of options: what is chosen in one window is what the other shows.
    void optionsChosenInOneWindowShowInTheOther()
    {
        using Options = common::ConversionOptions;
        // A store of its own, so no options saved by other slots are read at start.
        common::MemorySettingsStore settings;
        app::ProgramWindows windows(m_ui, settings, m_runner, m_batchRunner, m_appFolder.path());
        // The four answers meet the four clicks in order: scripts kept in the main window, nothing
        // chosen in the batch window, Turkish in the batch window, nothing in the main window.
        m_ui.answerConversionOptions(Options{{}, Options::Scripts::Keep})
            .answerConversionOptions(std::nullopt)
            .answerConversionOptions(Options{Options::Language::Turkish})
            .answerConversionOptions(std::nullopt);
        windows.form1().PushButton11->click();
        windows.showBatchWindow();
        const auto batchOptions = windows.form2()->findChild<QPushButton*>("PushButton11");
        batchOptions->click();
        // The batch window's dialog opens showing the scripts choice made in the main window.
        QCOMPARE(m_ui.calls().last().arguments, QStringList{"--scripts=keep"});
        batchOptions->click();
        windows.form1().PushButton11->click();
        // Only "--lang=tr" shows, since that answer left the scripts at their default and replaced
        // the kept ones.
        QCOMPARE(m_ui.calls().last().arguments, QStringList{"--lang=tr"});
        // No answer is left over, so each of the four clicks did open the options dialog.
        QCOMPARE(m_ui.remainingAnswers(), 0);
    }

    void batchWindowIsCreatedOnceAndKeptWhileHidden()
    {
        app::ProgramWindows windows(m_ui, m_settings, m_runner, m_batchRunner, m_appFolder.path());
        mainwin::Form1& form1 = windows.form1();
        form1.show();
        form1.Text1->setText(QStringLiteral("kept input"));
        // No batch window exists until it is first asked for.
        QVERIFY(!windows.form2());

        form1.PushButton10->click();
        batchwin::Form2* form2 = windows.form2();
        QVERIFY(form2);
        QVERIFY(form2->isVisible());
        // The batch window replaces the main one rather than opening beside it.
        QVERIFY(form1.isHidden());

        form2->findChild<QPushButton*>(QStringLiteral("PushButton3"))->click(); // "< Back"
        QVERIFY(form1.isVisible());
        QVERIFY(form2->isHidden());
        // The main window was only hidden, so its text is still there.
        QCOMPARE(form1.Text1->text(), QStringLiteral("kept input"));

        form1.PushButton10->click();
        // Opening again gives back the same Form2, not a new one.
        QCOMPARE(windows.form2(), form2);
    }

    // Each window shows where the other one was, frame for frame, though they differ in height.
    void windowsTakeEachOthersPlace()
    {
        app::ProgramWindows windows(m_ui, m_settings, m_runner, m_batchRunner, m_appFolder.path());
        mainwin::Form1& form1 = windows.form1();
        form1.move(40, 30);
        form1.show();
        // The frame position is compared only once the window is on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&form1));

        form1.PushButton10->click();
        batchwin::Form2* form2 = windows.form2();
        QVERIFY(QTest::qWaitForWindowExposed(form2));
        // Only the top-left corner is compared, as the two windows differ in height.
        QCOMPARE(form2->frameGeometry().topLeft(), QPoint(40, 30));

        form2->move(70, 20);
        form2->findChild<QPushButton*>(QStringLiteral("PushButton3"))->click(); // "< Back"
        // The other way round: the main window takes the place the batch window was moved to.
        QCOMPARE(form1.frameGeometry().topLeft(), QPoint(70, 20));
    }

    // What the command line names, against a folder holding a.txt, b.txt, a folder tree, a FIFO
    // and a file whose name is not valid UTF-8.
    void startWithFilesAddsThemAsADropDoes_data()
    {
        // Arguments are raw bytes as typed, relative ones taken against the test folder; listed
        // gives the expected list in order, and refusals the message expected, or an empty text
        // when none is.
        QTest::addColumn<QList<QByteArray>>("arguments");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QString>("refusals");

        QTest::addRow("files in the order given") << QList<QByteArray>{"@/b.txt", "@/a.txt"}
                                                  << QStringList{"@/b.txt", "@/a.txt"} << QString();
        QTest::addRow("a relative path is taken in the current folder")
            << QList<QByteArray>{"a.txt", "tree/../b.txt"}
            << QStringList{"@/a.txt", "@/tree/../b.txt"} << QString();
        // "tree/~c.txt" is created but left out of the expected list, so adding the tree skips
        // that name.
        QTest::addRow("a folder brings its tree as a dropped one")
            << QList<QByteArray>{"@/a.txt", "tree"}
            << QStringList{"@/a.txt", "@/tree/c.txt", "@/tree/sub/d.txt"} << QString();
        QTest::addRow("a missing path is named")
            << QList<QByteArray>{"a.txt", "missing.txt"} << QStringList{"@/a.txt"}
            << QStringLiteral("1 of 2 paths could not be added:\r\n"
                              "@/missing.txt: No such file or directory");
        QTest::addRow("a fifo is named")
            << QList<QByteArray>{"pipe.txt", "b.txt"} << QStringList{"@/b.txt"}
            << QStringLiteral("1 of 2 paths could not be added:\r\n"
                              "@/pipe.txt: not a regular file");
        // The byte no text holds shows in the message as the four characters \xFF.
        QTest::addRow("a name that is no text is named, never listed")
            << QList<QByteArray>{"bad\xFF.txt", "a.txt"} << QStringList{"@/a.txt"}
            << QStringLiteral("1 of 2 paths could not be added:\r\n"
                              "@/bad\\xFF.txt: the file name cannot be read");
    }

    void startWithFilesAddsThemAsADropDoes()
    {
        QFETCH(QList<QByteArray>, arguments);
        QFETCH(QStringList, listed);
        QFETCH(QString, refusals);
        QTemporaryDir dir;
        const QString folder = dir.path();
        const QByteArray nativeFolder = QFile::encodeName(folder);
        QVERIFY(QDir(folder).mkpath(QStringLiteral("tree/sub")));
        for (const char* name : {"a.txt", "b.txt", "tree/c.txt", "tree/~c.txt", "tree/sub/d.txt"})
            QVERIFY(QFile(folder + u'/' + QLatin1StringView(name)).open(QIODevice::WriteOnly));
        QCOMPARE(::mkfifo((nativeFolder + "/pipe.txt").constData(), 0600), 0);
        // Opened with raw bytes, so the name is made exactly as given, with its byte that no text
        // holds.
        const int badName =
            ::open((nativeFolder + "/bad\xFF.txt").constData(), O_CREAT | O_WRONLY, 0600);
        QVERIFY(badName >= 0);
        ::close(badName);
        for (QByteArray& argument : arguments)
            argument = inFolder(argument, nativeFolder);
        // A message box answer is queued only when a refusal message is expected, keeping every
        // scripted answer used.
        if (!refusals.isEmpty())
            m_ui.answerMessageBox();

        app::ProgramWindows windows(m_ui, m_settings, m_runner, m_batchRunner, m_appFolder.path());
        // The test folder is passed as the current folder, which is how "a.txt" becomes "@/a.txt".
        windows.startWithFiles(batch::admitCommandLinePaths(arguments, nativeFolder));

        batchwin::Form2* form2 = windows.form2();
        QVERIFY(form2 && form2->isVisible());
        QVERIFY(windows.form1().isHidden());
        QStringList entries;
        for (int i = 0; i < form2->fileList().count(); ++i)
            entries.append(form2->fileList().at(i));
        for (QString& path : listed)
            path = inFolder(path, folder);
        QCOMPARE(entries, listed);
        // All refusals of one start come in a single message.
        QCOMPARE(m_ui.messageTexts(),
                 refusals.isEmpty() ? QStringList() : QStringList{inFolder(refusals, folder)});

        form2->findChild<QPushButton*>(QStringLiteral("PushButton3"))->click(); // "< Back"
        QVERIFY(windows.form1().isVisible());
        // Back in the main window with the log cleared, the shared m_ui is ready for the next data
        // row.
        m_ui.clearLog();
    }

    void closingEitherWindowEndsTheProgram_data()
    {
        QTest::addColumn<bool>("closeBatchWindow");
        QTest::addRow("main window") << false;
        QTest::addRow("batch window") << true;
    }

    void closingEitherWindowEndsTheProgram()
    {
        QFETCH(bool, closeBatchWindow);
        app::ProgramWindows windows(m_ui, m_settings, m_runner, m_batchRunner, m_appFolder.path());
        windows.form1().show();
        windows.showBatchWindow();
        QWidget* closing = closeBatchWindow ? static_cast<QWidget*>(windows.form2())
                                            : static_cast<QWidget*>(&windows.form1());
        // The close is queued and runs only once exec has started the event loop; exec returning 0
        // shows that closing the window ended the program.
        QTimer::singleShot(0, closing, &QWidget::close);
        QCOMPARE(QCoreApplication::exec(), 0);
    }
};

QTEST_MAIN(ProgramWindowsTest)
#include "ProgramWindowsTest.moc"

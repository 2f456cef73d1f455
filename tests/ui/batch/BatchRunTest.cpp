/*
 * Qt Test cases that drive the batch window's conversion run from the start button to its closing
 * message. RunHarness gives each test a window whose runner the test steers through its onStart
 * and onEnd hooks, status, diagnostic and poll counts. Each test lists files, presses the start
 * button, then checks the messages, the runner's start and stop counts and the files left on disk.
 * RealRunHarness builds the window on SystemProcessRunner, so the real transformer runs as child
 * processes. Zero-interval QTimer helpers watch the progress bar or the deployed transformer, so a
 * test can act while a run is going.
 */
#include "common/ConversionOptions.h"
#include "engine/SystemProcessRunner.h"
#include "engine/TempFolder.h"
#include "tests/engine/fakes/TempEnvironment.h"
#include "tests/support/TemporaryHome.h"
#include "tests/ui/batch/BatchWindowHarness.h"
#include "ui/batch/FileList.h"
#include "ui/batch/ProgressBarControl.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <functional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Returns "<missing>" when the file cannot be opened, so a comparison fails visibly instead of
// matching an empty file.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    // Parent folders are made first so tests can write nested paths such as "in/sub/b.txt" in one
    // call.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // QVERIFY in a void helper records the failure and returns from this helper only; the calling
    // test carries on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A stand-in for the transformer: writes the input's bytes in upper case to the output.
void convertToUpperCase(const QString&, const QStringList& arguments)
{
    // Argument 0 is the input and argument 1 the output path, the order
    // resultGoesIntoTheChosenFolder checks. Upper-casing lets every check tell a converted file
    // from its original by its bytes.
    writeFile(arguments.at(1), readAll(arguments.at(0)).toUpper());
}

// A Unix domain socket bound at `path`; the file stays when the socket is closed.
bool makeSocket(const QString& path)
{
    // The path goes into sun_path in the local 8-bit file name encoding.
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address is zero-initialised, so a name shorter than sun_path keeps a terminating zero; a
    // name that fills it is refused and the function returns false.
    if (size_t(name.size()) >= sizeof address.sun_path)
        return false;
    std::copy(name.begin(), name.end(), address.sun_path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // bind creates the socket's file on disk; it is that file, not the socket, that the run later
    // meets in the list.
    const bool bound =
        fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

// Files in `folder` besides the ones named, such as a temporary file left behind.
QStringList strayFiles(const QString& folder, const QStringList& expected)
{
    // Hidden files are listed too, because the transformer writes under a dot-prefixed temporary
    // name (see resultGoesIntoTheChosenFolder). An empty result means nothing but the expected
    // files is in the folder.
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    for (const QString& name : expected)
        names.removeAll(name);
    return names;
}

// A window set up for a run with every conversion going through the fake runner.
struct RunHarness : BatchWindowHarness
{
    // Members are built in this order, after the BatchWindowHarness base, so home, temp
    // environment and file folder exist before the constructor body writes settings.
    testsupport::TemporaryHome home;
    engine::TempEnvironment temp;
    QTemporaryDir files;

    // The two strings go to the radio options: the default ("True", "False") converts into the
    // chosen folder; ("False", "True") converts beside the originals; both "False" converts
    // nothing (neitherOptionSkipsEveryFile).
    RunHarness(const QString& option1 = QStringLiteral("True"),
               const QString& option2 = QStringLiteral("False"))
    {
        settings.write(QStringLiteral("Option1"), option1);
        settings.write(QStringLiteral("Option2"), option2);
        // The output folder is stored and created before open(), so a default run passes the
        // folder check without the test touching Text1.
        settings.write(QStringLiteral("Text1"), outputFolder());
        QDir().mkpath(outputFolder());
        // Every conversion upper-cases its input unless a test replaces this hook.
        runner.onStart = convertToUpperCase;
        open();
    }

    QString outputFolder() const { return files.filePath(QStringLiteral("out")); }

    // Creates the file with the given bytes and lists it.
    QString addFile(const QString& relativePath, const QByteArray& bytes = "text")
    {
        const QString path = files.filePath(relativePath);
        writeFile(path, bytes);
        window->fileList().append(path);
        return path;
    }

    void startRemoving()
    {
        // An answer is queued before the click because the run may show a question and always ends
        // with a message. Tests check results right after this returns, so the click returns only
        // once the run has ended.
        ui.answerMessageBox();
        control<QPushButton>("PushButton2")->click();
    }

    // value() yields an empty string when no message was shown, where last() would assert.
    QString lastMessage() const { return ui.messageTexts().value(ui.messageTexts().size() - 1); }

    // The first lines of the closing message of a finished run into the output folder.
    QString converted(int files) const
    {
        // The count is printed as a plain number even for one file, e.g. converted(1) gives
        // "Done.\r\n1 files converted into …/out".
        return QString("Done.\r\n%1 files converted into %2.").arg(files).arg(outputFolder());
    }

    // The closing message of a run beside the originals whose only file failed, up to its path.
    static QString onlyFileFailedBeside()
    {
        // Tests append the failed file's path and its reason to this text.
        return "Done.\r\n0 files converted in their own folders.\r\nThe file could not be "
               "converted:\r\n";
    }

    // Where the desktop's trash keeps a file of that name.
    QString inTrash(const QString& name) const
    {
        // A file moved to the trash keeps its own name under the temporary home, as
        // originalsGoToTheTrashBeforeTheirResultTakesTheName checks.
        return home.path() + "/.local/share/Trash/files/" + name;
    }
};

// A window that converts with the real transformer into "out" of a folder of its own, in a home
// of its own (the trash's).
struct RealRunHarness
{
    // Unlike RunHarness it has no BatchWindowHarness base; it builds the window itself on the
    // system process runner.
    testsupport::TemporaryHome home;
    engine::TempEnvironment temp;
    QTemporaryDir files;
    testsupport::ScriptedUiServices ui;
    common::MemorySettingsStore settings;
    engine::SystemProcessRunner runner;
    // Declared last, so the window is destroyed first, before the runner, settings and UI services
    // it was given.
    std::unique_ptr<batchwin::Form2> window;

    RealRunHarness()
    {
        // The output folder is stored and created before the window is built from these settings
        // and the file folder.
        settings.write("Text1", out());
        QDir().mkpath(out());
        window = std::make_unique<batchwin::Form2>(ui, settings, runner, files.path());
    }

    QString out() const { return files.filePath("out"); }
};

} // namespace

class BatchRunTest : public QObject
{
    Q_OBJECT

private slots:
    void emptyListChangesNothing();
    // Each _data slot fills the rows that the test slot of the same name fetches with QFETCH.
    void missingOutputFolderStopsTheRun_data();
    void missingOutputFolderStopsTheRun();
    void resultGoesIntoTheChosenFolder_data();
    void resultGoesIntoTheChosenFolder();
    void optionsChosenInTheWindowReachEveryTransformer();
    void clashingResultsAreSettledOnceBeforeAnythingIsWritten_data();
    void clashingResultsAreSettledOnceBeforeAnythingIsWritten();
    void aFileListedTwiceIsConvertedOnce_data();
    void aFileListedTwiceIsConvertedOnce();
    void originalsGoToTheTrashBeforeTheirResultTakesTheName();
    void anOriginalNoTrashTakesStaysAsItWas();
    void besideTheOriginalConvertsInPlace();
    void chosenFolderThatHoldsTheFileAsksBeforeEveryRun();
    void failedInPlaceConversionLeavesTheOriginal();
    void failedInPlaceWriteNamesTheOriginal();
    void failuresAreCountedAndNamed();
    void startFailureIsReported();
    void noUsableTemporaryFolderIsOneMessage();
    void successWithoutAResultIsAFailure();
    void progressCountsFinishedFiles();
    void waitCountFollowsTheOldestRunningFile();
    void filesFinishingOutOfOrderAllConvert();
    void entriesSharingAFileRunInListOrder_data();
    void entriesSharingAFileRunInListOrder();
    void failuresAreReportedInListOrder();
    void closingTheWindowStopsEveryTransformer_data();
    void closingTheWindowStopsEveryTransformer();
    void closingKeepsTheResultAnEarlierEntryFinished();
    void stopDuringARunKeepsWhatFinishedAndRemovesWhatRan_data();
    void stopDuringARunKeepsWhatFinishedAndRemovesWhatRan();
    void neitherOptionSkipsEveryFile();
    void runLeavesTheListAndNoTransformerBehind();
    void realTransformerWritesAccentFreeCopies();
    void realTransformersReportWhatHadNoPlainForm();
    void realTransformerSkipsSpecialFilesAndNamesEveryFailure();
    void filesThatAreNotTextAreNeitherConvertedNorWritten();
    void filesFromFoldersKeepTheirPlaceBelowTheOutputFolder();
    void realTransformersNeverWriteOneResultTogether();
    void stopInTheMiddleOfManyFilesLeavesOnlyWholeResults();
    void anEntryThatEndsTwoTransformersFailsAlone();
    void aTransformerKilledMidListLeavesTheRestToAnother();
};

void BatchRunTest::emptyListChangesNothing()
{
    RunHarness h;
    // Clearing the log drops the calls made while opening, so only the run's calls remain to be
    // checked.
    h.ui.clearLog();
    h.startRemoving();
    QCOMPARE(h.ui.messageTexts(), QStringList{"No files added."});
    // An empty list never sets the busy pointer, starts no transformer and never deploys one.
    QVERIFY(h.ui.callsTo("setPointer").isEmpty());
    QCOMPARE(h.runner.starts, 0);
    QVERIFY(!QFile::exists(engine::deployedTransformerPath()));
}

void BatchRunTest::missingOutputFolderStopsTheRun_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("option2");
    QTest::addColumn<int>("starts");
    // The third row turns Option2 on; the folder box is then ignored and the one file is converted
    // in its own folder.
    QTest::addRow("empty box") << ""
                               << "False" << 0;
    QTest::addRow("missing folder") << "/no/such/folder"
                                    << "False" << 0;
    QTest::addRow("beside originals ignores the box") << "/no/such/folder"
                                                      << "True" << 1;
}

void BatchRunTest::missingOutputFolderStopsTheRun()
{
    QFETCH(QString, folder);
    QFETCH(QString, option2);
    QFETCH(int, starts);
    // Option1 is always the opposite of option2, e.g. option2 "True" gives ("False", "True"), so
    // exactly one option is on.
    RunHarness h(option2 == "True" ? QString("False") : QString("True"), option2);
    h.addFile("in/a.txt");
    h.control<QLineEdit>("Text1")->setText(folder);
    h.startRemoving();
    QCOMPARE(h.runner.starts, starts);
    // With no start, the run stopped at the folder check; with one, it went to the end beside the
    // original.
    QCOMPARE(h.lastMessage(),
             starts == 0 ? QString("Folder does not exist. Please select another folder.")
                         : QString("Done.\r\n1 files converted in their own folders.\r\n1 "
                                   "originals were moved to the trash."));
}

// Alt+N in the batch window stores the options; every file's transformer gets them after its
// two paths.
void BatchRunTest::optionsChosenInTheWindowReachEveryTransformer()
{
    using Options = common::ConversionOptions;
    RunHarness h;
    const QString first = h.addFile("in/a.txt");
    const QString second = h.addFile("in/b.txt");
    // The window must be shown and active for the Alt+N key click to reach it.
    h.window->show();
    QVERIFY(QTest::qWaitForWindowActive(h.window.get()));
    // The answer is queued before Alt+N opens the dialog, which returns these options.
    h.ui.answerConversionOptions(
        Options{Options::Language::Danish, {}, Options::LineEnds::Keep, {}});
    QTest::keyClick(h.window.get(), Qt::Key_N, Qt::AltModifier);
    // QTRY_COMPARE waits, because the dialog is only opened once the key event has been handled.
    QTRY_COMPARE(h.ui.callsTo("conversionOptionsDialog").size(), 1);
    // The output is a temporary name beside the result; the options follow the two paths.
    QStringList started;
    h.runner.onStart = [&](const QString&, const QStringList& arguments) {
        // Argument 1, the temporary output name, differs on each run, so it is left out: the entry
        // reads e.g. "…/in/a.txt --lang=da --eol=keep --report".
        started << (QStringList{arguments.first()} + arguments.mid(2)).join(' ');
        convertToUpperCase({}, arguments);
    };
    h.startRemoving();
    // Sorted so the check does not depend on which file started first.
    started.sort();
    QCOMPARE(started,
             (QStringList{first + " --lang=da --eol=keep --report",
                          second + " --lang=da --eol=keep --report"}));
    QVERIFY(h.lastMessage().startsWith("Done."));
}

void BatchRunTest::resultGoesIntoTheChosenFolder_data()
{
    QTest::addColumn<QString>("separator");
    QTest::addRow("without trailing separator") << "";
    QTest::addRow("with trailing separator") << "/";
}

void BatchRunTest::resultGoesIntoTheChosenFolder()
{
    QFETCH(QString, separator);
    RunHarness h;
    // The input holds non-ASCII bytes so upper-casing shows a real change and the original can be
    // compared after the run.
    const QString input = h.addFile("in/report.txt", "café");
    h.control<QLineEdit>("Text1")->setText(h.outputFolder() + separator);
    // Choice 1 picks "Open Folder" from the "OK|Open Folder" closing box, which is why openFolder
    // must be called once.
    h.ui.answerChoiceBox(1);
    h.control<QPushButton>("PushButton2")->click();
    const QString result = h.outputFolder() + "/report.txt";
    // The transformer writes beside the result, under a name of its own.
    QCOMPARE(h.runner.startedArguments.value(0), input);
    QCOMPARE(QFileInfo(h.runner.startedArguments.value(1)).path(), h.outputFolder());
    // The temporary name is the result's name with a leading dot and a further suffix, inside the
    // output folder.
    QVERIFY(QFileInfo(h.runner.startedArguments.value(1)).fileName().startsWith(".report.txt."));
    QCOMPARE(readAll(result), QByteArray("café").toUpper());
    QCOMPARE(readAll(input), QByteArray("café"));
    QCOMPARE(h.lastMessage(), h.converted(1));
    QCOMPARE(h.ui.callsTo("choiceBox").last().arguments.at(1), "OK|Open Folder");
    QCOMPARE(h.ui.callsTo("openFolder").size(), 1);
    // The folder is opened as the user typed it, trailing separator included.
    QCOMPARE(h.ui.callsTo("openFolder").first().arguments.at(0), h.outputFolder() + separator);
}

void BatchRunTest::clashingResultsAreSettledOnceBeforeAnythingIsWritten_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<QStringList>("results");
    // Each list holds pairs of a result name and its expected contents; an empty contents means
    // the file must not exist. Replace lets the later entry win, so a.txt ends as "SECOND".
    QTest::addRow("Replace") << 0 << QStringList{"a.txt", "SECOND", "b.txt", "B"};
    // Keep both leaves the old result and numbers the two new ones in list order: (2) for first,
    // (3) for second.
    QTest::addRow("Keep both")
        << 1
        << QStringList{
               "a.txt", "old result", "a (2).txt", "FIRST", "a (3).txt", "SECOND", "b.txt", "B"};
    // Cancel starts nothing, so even b.txt, which clashes with nothing, is never written.
    QTest::addRow("Cancel") << 2 << QStringList{"a.txt", "old result", "b.txt", ""};
}

// Two entries with one result, and a file already there: one question names the path once.
void BatchRunTest::clashingResultsAreSettledOnceBeforeAnythingIsWritten()
{
    QFETCH(int, choice);
    QFETCH(QStringList, results);
    RunHarness h;
    // An earlier result already stands at the path both a.txt entries would write.
    const QString clash = h.outputFolder() + "/a.txt";
    writeFile(clash, "old result");
    h.addFile("first/a.txt", "first");
    h.addFile("second/a.txt", "second");
    h.addFile("second/b.txt", "b");
    h.ui.clearLog();
    h.ui.answerChoiceBox(choice);
    h.startRemoving();
    const QList<testsupport::UiCall> asked = h.ui.callsTo("choiceBox");
    // Two entries share this path, yet the question counts 1 result and names the path once.
    QCOMPARE(asked.first().arguments.at(0),
             "1 result would take the name of a file that is already there, or of another "
             "result:\r\n" +
                 clash);
    QCOMPARE(asked.first().arguments.at(1), "Replace|Keep both|Cancel");
    // Three starts for three entries: the two a.txt entries are converted separately, then b.txt.
    QCOMPARE(h.runner.starts, choice == 2 ? 0 : 3);
    // messageTexts holds the question first, so mid(1) is only what followed it: the closing
    // message, or nothing after Cancel.
    QCOMPARE(h.ui.messageTexts().mid(1), choice == 2 ? QStringList() : QStringList{h.converted(3)});
    // Steps through the pairs of the row, two items at a time.
    for (qsizetype i = 0; i < results.size(); i += 2) {
        const QString path = h.outputFolder() + "/" + results.at(i);
        if (results.at(i + 1).isEmpty())
            QVERIFY2(!QFile::exists(path), qPrintable(path));
        else
            QCOMPARE(readAll(path), results.at(i + 1).toUtf8());
    }
    // No temporary file may remain beside the results, whatever the choice.
    QCOMPARE(strayFiles(h.outputFolder(), {"a.txt", "a (2).txt", "a (3).txt", "b.txt"}),
             QStringList());
}

void BatchRunTest::aFileListedTwiceIsConvertedOnce_data()
{
    QTest::addColumn<QString>("option2");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("result");
    QTest::addRow("into the chosen folder")
        << "False" << QStringList{"in/a.txt", "other.txt", "in/a.txt"} << "out/a.txt";
    // "in//a.txt" names the same file as "in/a.txt"; the duplicate must be found by the file, not
    // the text.
    QTest::addRow("in place, spelt two ways")
        << "True" << QStringList{"in/a.txt", "other.txt", "in//a.txt"} << "in/a.txt";
}

void BatchRunTest::aFileListedTwiceIsConvertedOnce()
{
    QFETCH(QString, option2);
    QFETCH(QStringList, entries);
    QFETCH(QString, result);
    RunHarness h(option2 == "True" ? QString("False") : QString("True"), option2);
    for (const QString& entry : entries) {
        // Each file holds its own relative path, so the result shows which entry produced it; a
        // duplicate entry does not rewrite its file.
        if (!QFile::exists(h.files.filePath(entry)))
            writeFile(h.files.filePath(entry), entry.toUtf8());
        h.window->fileList().append(h.files.filePath(entry));
    }
    h.startRemoving();
    // Two starts: one for the file listed twice and one for other.txt.
    QCOMPARE(h.runner.starts, 2);
    QCOMPARE(readAll(h.files.filePath(result)), QByteArray("IN/A.TXT"));
    QVERIFY2(h.lastMessage().startsWith("Done."), qPrintable(h.lastMessage()));
}

// Beside the originals every original is replaced, and each can be restored from the trash of a
// home that never had a data folder.
void BatchRunTest::originalsGoToTheTrashBeforeTheirResultTakesTheName()
{
    RunHarness h("False", "True");
    // The home starts with no .local, so the run must create the trash folders itself.
    QVERIFY(!QFile::exists(h.home.path() + "/.local"));
    const QString first = h.addFile("in/a.txt", "first");
    const QString second = h.addFile("in/sub/b.txt", "second");
    h.startRemoving();
    QCOMPARE(h.lastMessage(),
             "Done.\r\n2 files converted in their own folders.\r\n2 originals were moved to the "
             "trash.");
    QCOMPARE(readAll(first), QByteArray("FIRST"));
    QCOMPARE(readAll(second), QByteArray("SECOND"));
    QCOMPARE(readAll(h.inTrash("a.txt")), QByteArray("first"));
    QCOMPARE(readAll(h.inTrash("b.txt")), QByteArray("second"));
    QVERIFY(QFile::exists(h.home.path() + "/.local/share/Trash/info/a.txt.trashinfo"));
    // The folders the run creates above the trash must give no rights to group or others.
    const QFileDevice::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                            QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    QCOMPARE(QFile::permissions(h.home.path() + "/.local/share") & others, 0);
}

// A trash that cannot be made (here a file stands where its folder would be): the original stays
// byte for byte, and is named.
void BatchRunTest::anOriginalNoTrashTakesStaysAsItWas()
{
    RunHarness h("False", "True");
    // A file named Trash stands where the trash folder must go, so no trash can be made.
    QVERIFY(h.home.makeFolder(".local/share"));
    writeFile(h.home.path() + "/.local/share/Trash", "not a folder");
    const QString input = h.addFile("in/a.txt", "original bytes\r\n");
    h.startRemoving();
    QCOMPARE(readAll(input), QByteArray("original bytes\r\n"));
    // No temporary result may be left beside the original when the move to the trash fails.
    QCOMPARE(strayFiles(h.files.filePath("in"), {"a.txt"}), QStringList());
    QCOMPARE(h.lastMessage(),
             h.onlyFileFailedBeside() + input + ": the original could not be moved to the trash");
    // Nothing may fall back to writing the trash's info file below the current folder.
    QVERIFY(!QFile::exists(QDir::current().filePath("info/a.txt.trashinfo")));
}

void BatchRunTest::besideTheOriginalConvertsInPlace()
{
    RunHarness h("False", "True");
    const QString input = h.addFile("in/a.txt", "original");
    // The original is given unusual permissions; the result that replaces it must keep them
    // exactly.
    QVERIFY(QFile::setPermissions(input, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    const QFileDevice::Permissions permissions = QFile::permissions(input);
    h.startRemoving();
    QCOMPARE(readAll(input), QByteArray("ORIGINAL"));
    QCOMPARE(QFile::permissions(input), permissions);
    QCOMPARE(strayFiles(h.files.filePath("in"), {"a.txt"}), QStringList());
    QCOMPARE(h.lastMessage(),
             "Done.\r\n1 files converted in their own folders.\r\n1 originals were moved to the "
             "trash.");
}

// A new user's default output folder can hold the files: nothing is replaced unless the user says
// so, on every run.
void BatchRunTest::chosenFolderThatHoldsTheFileAsksBeforeEveryRun()
{
    RunHarness h;
    // The listed file lies in the output folder itself, so its result would replace it.
    const QString input = h.addFile("out/a.txt", "original");
    // Another spelling of the same folder: identity decides, not the text.
    h.control<QLineEdit>("Text1")->setText(h.files.filePath("in/../out//"));
    // "in" is created so the spelling "in/../out//" leads to the output folder.
    QDir().mkpath(h.files.filePath("in"));
    const QString question = "1 results would replace their original files. Replace the originals?";
    h.ui.clearLog();
    // No is queued first: nothing starts and the original stays.
    h.ui.answerMessageBox(common::MessageAnswer::No);
    h.control<QPushButton>("PushButton2")->click();
    QCOMPARE(h.ui.messageTexts(), QStringList{question});
    QCOMPARE(h.runner.starts, 0);
    QCOMPARE(readAll(input), QByteArray("original"));
    // Argument 3 of the message box holds its buttons, here Yes and No.
    QCOMPARE(h.ui.callsTo("messageBox").first().arguments.at(3), "YesNo");

    // The log is not cleared, so messageTexts holds the first question, this run's question and
    // its closing message.
    h.ui.answerMessageBox(common::MessageAnswer::Yes);
    h.startRemoving();
    QCOMPARE(h.ui.messageTexts(),
             (QStringList{
                 question, question, h.converted(1) + "\r\n1 originals were moved to the trash."}));
    QCOMPARE(readAll(input), QByteArray("ORIGINAL"));
    QCOMPARE(readAll(h.inTrash("a.txt")), QByteArray("original"));
    QCOMPARE(strayFiles(h.outputFolder(), {"a.txt"}), QStringList());

    // An option chosen while the run reads its entries (once its transformer is in place) is for
    // the next run: this one still asks.
    h.ui.clearLog();
    h.ui.answerMessageBox(common::MessageAnswer::No);
    // A zero-interval timer fires while the run processes events; the deployed transformer's file
    // shows that the run has started.
    QTimer whilePlanning;
    QObject::connect(&whilePlanning, &QTimer::timeout, [&] {
        if (QFile::exists(engine::deployedTransformerPath())) {
            whilePlanning.stop();
            // Option2 is clicked once only, since the timer is stopped first.
            h.control<QRadioButton>("Option2")->click();
        }
    });
    whilePlanning.start(0);
    h.control<QPushButton>("PushButton2")->click();
    // The click took effect in the window, but the run kept the option it started with and still
    // asked.
    QVERIFY(h.control<QRadioButton>("Option2")->isChecked());
    QCOMPARE(h.ui.messageTexts(), QStringList{question});
    // The No answer left the result of the second run unchanged.
    QCOMPARE(readAll(input), QByteArray("ORIGINAL"));
}

void BatchRunTest::failedInPlaceConversionLeavesTheOriginal()
{
    RunHarness h("False", "True");
    const QString input = h.addFile("in/a.txt", "original bytes\r\n");
    // The transformer leaves a half-written output and fails with status 1; neither may reach the
    // original.
    h.runner.onStart = [](const QString&, const QStringList& arguments) {
        writeFile(arguments.at(1), "half");
    };
    h.runner.status = 1;
    h.runner.diagnostic = "DavadovuDiDuzid: disk full";
    h.startRemoving();
    QCOMPARE(readAll(input), QByteArray("original bytes\r\n"));
    QCOMPARE(strayFiles(h.files.filePath("in"), {"a.txt"}), QStringList());
    // Only the reason after the diagnostic's leading prefix is shown, beside the original's path.
    QCOMPARE(h.lastMessage(), h.onlyFileFailedBeside() + input + ": disk full");
}

// The transformer names the temporary file it writes; the user knows only their own file.
void BatchRunTest::failedInPlaceWriteNamesTheOriginal()
{
    RunHarness h("False", "True");
    const QString input = h.addFile("in/a.txt", "original bytes\r\n");
    h.runner.onStart = [&h](const QString&, const QStringList& arguments) {
        // The diagnostic names the temporary output path and ends with a newline.
        h.runner.diagnostic = "DavadovuDiDuzid: " + arguments.at(1) + ": No space left on device\n";
    };
    h.runner.status = 1;
    h.startRemoving();
    QCOMPARE(readAll(input), QByteArray("original bytes\r\n"));
    // The temporary path is replaced by the original's and the trailing newline is gone.
    QCOMPARE(h.lastMessage(),
             h.onlyFileFailedBeside() + input + ": cannot write " + input +
                 ": No space left on device");
}

void BatchRunTest::failuresAreCountedAndNamed()
{
    RunHarness h;
    QStringList inputs;
    for (int i = 1; i <= 7; ++i)
        inputs.append(h.addFile(QString("in/%1.txt").arg(i)));
    // Every one of the seven conversions ends with status 2.
    h.runner.status = 2;
    h.startRemoving();
    QCOMPARE(h.runner.starts, 7);
    QString expected = h.converted(0) + "\r\n7 of 7 files could not be converted:";
    QStringList every;
    for (int i = 0; i < 7; ++i)
        every.append(inputs.at(i) + ": The converter ended with status 2.");
    // The message shows the first five failures, then "... and 2 more." for the other two.
    for (int i = 0; i < 5; ++i)
        expected += "\r\n" + every.at(i);
    expected += "\r\n... and 2 more.";
    QCOMPARE(h.lastMessage(), expected);
    // Every failure is in the details, not only the first few.
    QCOMPARE(h.ui.callsTo("choiceBox").last().arguments.at(2), every.join('\n'));
    QCOMPARE(h.ui.callsTo("choiceBox").last().arguments.at(3), "Warning");
}

void BatchRunTest::startFailureIsReported()
{
    RunHarness h;
    const QString input = h.addFile("in/a.txt");
    // Starting the transformer fails; the error number appears in the message.
    h.runner.failStartWith = 53;
    h.startRemoving();
    QCOMPARE(h.lastMessage(),
             h.converted(0) + "\r\nThe file could not be converted:\r\n" + input +
                 ": The converter could not be started (error 53).");
}

// Without a place for the transformer no file can be converted: one message says why, instead
// of an error report followed by the same failure for every file.
void BatchRunTest::noUsableTemporaryFolderIsOneMessage()
{
    RunHarness h;
    h.addFile("in/a.txt");
    h.addFile("in/b.txt");
    // TEMP points at a folder that does not exist and a file blocks the cache folder, so no place
    // is left for the transformer.
    const QString missing = h.temp.base() + "/missing";
    qputenv("TEMP", QFile::encodeName(missing));
    writeFile(h.temp.cacheHome(), "a file where the cache folder should be");
    h.startRemoving();
    // Nothing starts, one warning is shown, and the progress bar never moves.
    QCOMPARE(h.runner.starts, 0);
    QCOMPARE(h.ui.messageTexts().size(), 1);
    QVERIFY2(h.lastMessage().startsWith("No file could be converted:\r\n") &&
                 h.lastMessage().contains(missing),
             qPrintable(h.lastMessage()));
    QCOMPARE(h.ui.callsTo("messageBox").last().arguments.at(2), "Warning");
    QCOMPARE(h.control<batchwin::ProgressBarControl>("ProgressBar1")->value(), 0);
}

void BatchRunTest::successWithoutAResultIsAFailure()
{
    RunHarness h;
    const QString input = h.addFile("in/a.txt");
    // The transformer deletes its output and still reports status 0.
    h.runner.onStart = [](const QString&, const QStringList& arguments) {
        QFile::remove(arguments.at(1));
    };
    h.startRemoving();
    QCOMPARE(h.lastMessage(),
             h.converted(0) + "\r\nThe file could not be converted:\r\n" + input +
                 ": no result was written to " + h.outputFolder() + "/a.txt");
}

void BatchRunTest::progressCountsFinishedFiles()
{
    RunHarness h;
    // Two conversions run at once, so files start in pairs.
    h.window->batchRun().setRunsAtOnce(2);
    // Four files at two at a time give two rounds of two starts.
    for (const QString& name : QStringList{"a.txt", "b.txt", "c.txt", "d%p.txt"})
        h.addFile("in/" + name);
    auto* bar = h.control<batchwin::ProgressBarControl>("ProgressBar1");
    QStringList seen;
    // Records the bar's value and text at each start.
    h.runner.onStart = [&](const QString&, const QStringList& arguments) {
        seen.append(QString("start %1 %2").arg(bar->value()).arg(bar->text()));
        convertToUpperCase({}, arguments);
    };
    h.startRemoving();
    // a and b start together at 0% with the bar naming a.txt; after both finish, 2 of 4 done is
    // 50% and c and d start with the bar naming c.txt.
    QCOMPARE(seen,
             (QStringList{"start 0 Processing: a.txt",
                          "start 0 Processing: a.txt",
                          "start 50 Processing: c.txt",
                          "start 50 Processing: c.txt"}));
    // After the run the bar is reset to 0 with its idle text.
    QCOMPARE(bar->value(), 0);
    QCOMPARE(bar->text(), "Progress Bar");
}

void BatchRunTest::waitCountFollowsTheOldestRunningFile()
{
    RunHarness h;
    h.window->batchRun().setRunsAtOnce(2);
    for (const QString& name : QStringList{"slow.txt", "b.txt", "c.txt"})
        h.addFile("in/" + name);
    auto* bar = h.control<batchwin::ProgressBarControl>("ProgressBar1");
    h.runner.onStart = [&](const QString&, const QStringList& arguments) {
        // slow.txt needs 400 polls before it ends; the others end at once.
        h.runner.pollsUntilEnd = arguments.at(0).endsWith("slow.txt") ? 400 : 0;
        convertToUpperCase({}, arguments);
    };
    QString textAtSlowEnd;
    QStringList counts;
    // Captures the bar's text at the moment slow.txt ends.
    h.runner.onEnd = [&](const QStringList& arguments) {
        if (arguments.at(0).endsWith("slow.txt"))
            textAtSlowEnd = bar->text();
    };
    QTimer watch;
    watch.setInterval(0);
    // The watch records each new text that holds "Please wait", skipping repeats of the last one.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (bar->text().contains("Please wait") && counts.value(counts.size() - 1) != bar->text())
            counts.append(bar->text());
    });
    watch.start();
    h.startRemoving();
    // The oldest file is named, and the count is its own: it only goes up.
    QVERIFY2(textAtSlowEnd.startsWith("Processing: slow.txt, Please wait.. "),
             qPrintable(textAtSlowEnd));
    // The last blank-separated word of the text is the wait count, which must be above 0.
    QVERIFY(textAtSlowEnd.section(' ', -1).toInt() > 0);
    // From the second text on, each names slow.txt and has a count above the previous one.
    for (qsizetype i = 1; i < counts.size(); ++i) {
        QVERIFY2(counts.at(i).startsWith("Processing: slow.txt, "), qPrintable(counts.at(i)));
        QVERIFY(counts.at(i).section(' ', -1).toInt() > counts.at(i - 1).section(' ', -1).toInt());
    }
    QCOMPARE(bar->text(), "Progress Bar");
    // All three files converted despite the slow one holding the bar.
    QCOMPARE(h.lastMessage(), h.converted(3));
}

void BatchRunTest::filesFinishingOutOfOrderAllConvert()
{
    RunHarness h;
    h.window->batchRun().setRunsAtOnce(3);
    QStringList inputs;
    for (int i = 1; i <= 7; ++i)
        inputs.append(h.addFile(QString("in/%1.txt").arg(i), QString("text %1").arg(i).toUtf8()));
    QStringList ends;
    // Earlier files take longer, so every file finishes after a later one.
    h.runner.onStart = [&](const QString&, const QStringList& arguments) {
        // File n needs 2 * (8 - n) polls: file 1 needs 14, file 7 needs 2, so later files end
        // first.
        h.runner.pollsUntilEnd = 2 * (8 - QFileInfo(arguments.at(0)).baseName().toInt());
    };
    // The output is written when a conversion ends, as a real transformer would finish its file.
    h.runner.onEnd = [&](const QStringList& arguments) {
        ends.append(QFileInfo(arguments.at(0)).baseName());
        convertToUpperCase({}, arguments);
    };
    h.startRemoving();
    // Ends did not come in list order, but all seven came and each result holds its own file's
    // text.
    QCOMPARE_NE(ends, (QStringList{"1", "2", "3", "4", "5", "6", "7"}));
    QCOMPARE(ends.size(), 7);
    for (int i = 1; i <= 7; ++i)
        QCOMPARE(readAll(h.outputFolder() + QString("/%1.txt").arg(i)),
                 QString("TEXT %1").arg(i).toUtf8());
    QCOMPARE(h.lastMessage(), h.converted(7));
}

void BatchRunTest::entriesSharingAFileRunInListOrder_data()
{
    QTest::addColumn<QString>("option2");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<bool>("replacesAnOriginal");
    // second/a.txt is listed last, so its contents win: "SECOND/A.TXT".
    QTest::addRow("same name from two folders")
        << "False" << QStringList{"first/a.txt", "other.txt", "second/a.txt"} << "out/a.txt"
        << QByteArray("SECOND/A.TXT") << false;
    // The first entry's result out/a.txt is also the third entry's input, so the run asks to
    // replace an original; the third entry then converts the first one's result, giving "IN/A.TXT"
    // again.
    QTest::addRow("one entry's result is a later entry's input")
        << "False" << QStringList{"in/a.txt", "other.txt", "out/a.txt"} << "out/a.txt"
        << QByteArray("IN/A.TXT") << true;
}

// Each input holds its own relative path; a conversion ends long after it starts, so a later
// entry that ran beside an earlier one would finish first and be overwritten.
void BatchRunTest::entriesSharingAFileRunInListOrder()
{
    QFETCH(QString, option2);
    QFETCH(QStringList, entries);
    QFETCH(QString, result);
    QFETCH(QByteArray, expected);
    QFETCH(bool, replacesAnOriginal);
    RunHarness h(option2 == "True" ? QString("False") : QString("True"), option2);
    // Three at once would let all three entries start together were it not for their shared file.
    h.window->batchRun().setRunsAtOnce(3);
    // The user allows what the run asks about: the original, then the result written twice.
    if (replacesAnOriginal)
        h.ui.answerMessageBox(common::MessageAnswer::Yes);
    h.ui.answerChoiceBox(0);
    for (const QString& entry : entries) {
        if (!QFile::exists(h.files.filePath(entry)))
            writeFile(h.files.filePath(entry), entry.toUtf8());
        h.window->fileList().append(h.files.filePath(entry));
    }
    QStringList log;
    int running = 0;
    h.runner.onStart = [&](const QString&, const QStringList& arguments) {
        log.append("start " + arguments.at(0));
        // The first conversion started takes 6 polls, later ones 1, so a later entry run beside it
        // would end first.
        h.runner.pollsUntilEnd = log.size() == 1 ? 6 : 1;
        ++running;
    };
    h.runner.onEnd = [&](const QStringList& arguments) {
        log.append("end " + arguments.at(0));
        --running;
        convertToUpperCase({}, arguments);
    };
    h.startRemoving();
    const QString first = h.files.filePath(entries.at(0));
    const QString last = h.files.filePath(entries.at(2));
    // Six log lines: three starts and three ends.
    QCOMPARE(log.size(), 6);
    // The first entry ended before the third entry started.
    QVERIFY2(log.indexOf("end " + first) < log.lastIndexOf("start " + last),
             qPrintable(log.join('\n')));
    QCOMPARE(readAll(h.files.filePath(result)).toUpper(), expected);
    QVERIFY2(h.lastMessage().startsWith("Done."), qPrintable(h.lastMessage()));
}

void BatchRunTest::failuresAreReportedInListOrder()
{
    RunHarness h;
    h.window->batchRun().setRunsAtOnce(3);
    QStringList inputs;
    for (int i = 1; i <= 4; ++i)
        inputs.append(h.addFile(QString("in/%1.txt").arg(i)));
    h.runner.status = 2;
    h.runner.onStart = [&](const QString&, const QStringList& arguments) {
        // File n needs 2 * (5 - n) polls: file 1 needs 8, file 4 needs 2, so failures arrive in
        // reverse.
        h.runner.pollsUntilEnd = 2 * (5 - QFileInfo(arguments.at(0)).baseName().toInt());
    };
    h.startRemoving();
    QString expected = h.converted(0) + "\r\n4 of 4 files could not be converted:";
    for (const QString& input : inputs)
        expected += "\r\n" + input + ": The converter ended with status 2.";
    // The message still lists them in list order.
    QCOMPARE(h.lastMessage(), expected);
}

void BatchRunTest::closingTheWindowStopsEveryTransformer_data()
{
    QTest::addColumn<QString>("option2");
    QTest::addRow("into the chosen folder") << "False";
    QTest::addRow("in place") << "True";
}

void BatchRunTest::closingTheWindowStopsEveryTransformer()
{
    QFETCH(QString, option2);
    RunHarness h(option2 == "True" ? QString("False") : QString("True"), option2);
    h.window->batchRun().setRunsAtOnce(2);
    // An earlier result of a file that the run never reaches stays as it was.
    const QString kept = h.outputFolder() + "/kept.txt";
    // kept.txt is the fifth entry, which the run never reaches, so its earlier result must stay.
    writeFile(kept, "an earlier result");
    QStringList inputs;
    for (int i = 1; i <= 4; ++i)
        inputs.append(h.addFile(QString("in/%1.txt").arg(i), "original"));
    h.addFile("in/kept.txt", "not reached");
    // 1000 polls each, so no conversion ends before the window closes.
    h.runner.pollsUntilEnd = 1000;
    // Replacing what is there was allowed; the run never got that far.
    if (option2 == "False")
        h.ui.answerChoiceBox(0);
    h.runner.onStart = [&](const QString&, const QStringList& arguments) {
        writeFile(arguments.at(1), "half");
        // The close is queued with singleShot, so it happens after the second start returns.
        if (h.runner.starts == 2)
            QTimer::singleShot(0, h.window.get(), &QWidget::close);
    };
    h.ui.clearLog();
    h.startRemoving();
    QCOMPARE(h.runner.starts, 2);
    // Both running transformers are stopped and no more are started.
    QCOMPARE(h.runner.stops, 2);
    // No closing message: only the question about the earlier result, asked before the run.
    QCOMPARE(h.ui.messageTexts().size(), option2 == "False" ? 1 : 0);
    // The transformer file is removed and the pointer reset even though the run was cut short.
    QVERIFY(!QFile::exists(engine::deployedTransformerPath()));
    QCOMPARE(h.ui.pointer(h.window.get()), common::Pointer::Default);
    // Originals stay as they were even in place, and the half outputs are removed from both
    // folders.
    for (const QString& input : inputs)
        QCOMPARE(readAll(input), QByteArray("original"));
    QCOMPARE(strayFiles(h.files.filePath("in"), {"1.txt", "2.txt", "3.txt", "4.txt", "kept.txt"}),
             QStringList());
    QCOMPARE(strayFiles(h.outputFolder(), {"kept.txt"}), QStringList());
    QCOMPARE(readAll(kept), QByteArray("an earlier result"));
}

// The second x.txt waits for the first, whose result it will replace; stopped before its
// transformer has touched that result, it leaves the first one's complete result in place.
void BatchRunTest::closingKeepsTheResultAnEarlierEntryFinished()
{
    RunHarness h;
    h.window->batchRun().setRunsAtOnce(2);
    h.addFile("a/x.txt", "first");
    h.addFile("b/x.txt", "second");
    h.runner.onStart = [&](const QString&, const QStringList&) {
        // The first conversion ends after 3 polls; the second would need 1000 and triggers the
        // close.
        h.runner.pollsUntilEnd = h.runner.starts == 1 ? 3 : 1000;
        if (h.runner.starts == 2)
            QTimer::singleShot(0, h.window.get(), &QWidget::close);
    };
    // Results are written at the end, so the second entry never writes its result.
    h.runner.onEnd = [&](const QStringList& arguments) { convertToUpperCase({}, arguments); };
    h.ui.clearLog();
    h.ui.answerChoiceBox(0);
    h.startRemoving();
    QCOMPARE(h.runner.starts, 2);
    // Only the second entry was still running, so only one transformer is stopped.
    QCOMPARE(h.runner.stops, 1);
    QCOMPARE(readAll(h.outputFolder() + "/x.txt"), QByteArray("FIRST"));
}

void BatchRunTest::stopDuringARunKeepsWhatFinishedAndRemovesWhatRan_data()
{
    QTest::addColumn<bool>("byEscape");
    QTest::addRow("Stop") << false;
    QTest::addRow("Escape") << true;
}

// The button reads "Stop" while busy; what ran is removed, what finished stays, originals too.
void BatchRunTest::stopDuringARunKeepsWhatFinishedAndRemovesWhatRan()
{
    QFETCH(bool, byEscape);
    RunHarness h;
    h.window->batchRun().setRunsAtOnce(2);
    h.window->show();
    for (int i = 1; i <= 4; ++i)
        h.addFile(QString("in/%1.txt").arg(i), "original");
    auto* button = h.control<QPushButton>("PushButton2");
    QString caption;
    h.runner.onStart = [&](const QString&, const QStringList& arguments) {
        writeFile(arguments.at(1), "half");
        // The first file ends at once, so one result is finished; the others run 1000 polls.
        h.runner.pollsUntilEnd = h.runner.starts == 1 ? 0 : 1000;
        // At the third start the caption is read and the run is stopped by Escape or by the same
        // button.
        if (h.runner.starts == 3) {
            caption = button->text();
            if (byEscape)
                QTest::keyClick(h.window.get(), Qt::Key_Escape);
            else
                button->click();
        }
    };
    h.runner.onEnd = [&](const QStringList& arguments) { convertToUpperCase({}, arguments); };
    h.startRemoving();
    // "&Stop" carries its mnemonic; after the run the caption returns to "Start &Removing".
    QCOMPARE(caption, "&Stop");
    QCOMPARE(button->text(), "Start &Removing");
    QCOMPARE(h.runner.starts, 3);
    // The second and third files were running when stopped, so two transformers are stopped.
    QCOMPARE(h.runner.stops, 2);
    // Only the first file finished; its result stays and the half outputs of the others are
    // removed.
    QCOMPARE(h.lastMessage(), "Stopped: 1 of 4 files converted.");
    QCOMPARE(readAll(h.outputFolder() + "/1.txt"), QByteArray("ORIGINAL"));
    QCOMPARE(strayFiles(h.outputFolder(), {"1.txt"}), QStringList());
    for (int i = 1; i <= 4; ++i)
        QCOMPARE(readAll(h.files.filePath(QString("in/%1.txt").arg(i))), QByteArray("original"));
    // Escape stopped the run without closing the window.
    QVERIFY(h.window->isVisible());
}

void BatchRunTest::neitherOptionSkipsEveryFile()
{
    // With neither option on every file is skipped: nothing starts and none is counted.
    RunHarness h("False", "False");
    h.addFile("in/a.txt");
    h.startRemoving();
    QCOMPARE(h.runner.starts, 0);
    QCOMPARE(h.lastMessage(), "Done.\r\n0 files converted in their own folders.");
}

void BatchRunTest::runLeavesTheListAndNoTransformerBehind()
{
    RunHarness h;
    const QString input = h.addFile("in/a.txt");
    QStringList pointers;
    h.runner.onStart = [&](const QString& program, const QStringList& arguments) {
        // During a run the transformer's program exists and the pointer is busy.
        QVERIFY(QFile::exists(program));
        QCOMPARE(h.ui.pointer(h.window.get()), common::Pointer::Busy);
        convertToUpperCase(program, arguments);
    };
    h.startRemoving();
    // The second run finds the first one's result: it may replace it.
    h.ui.answerChoiceBox(0);
    h.startRemoving();
    QCOMPARE(h.runner.starts, 2);
    // The list is kept after a run, entry and order unchanged.
    QCOMPARE(h.window->fileList().count(), 1);
    QCOMPARE(h.window->fileList().at(0), input);
    // No transformer is left deployed and the pointer is back to default after two runs.
    QVERIFY(!QFile::exists(engine::deployedTransformerPath()));
    QCOMPARE(h.ui.pointer(h.window.get()), common::Pointer::Default);
}

void BatchRunTest::realTransformerWritesAccentFreeCopies()
{
    RealRunHarness real;
    const QString utf8 = real.files.filePath("in/utf8.txt");
    const QString latin1 = real.files.filePath("in/latin1.txt");
    writeFile(utf8, "Pok\xC3\xA9mon\n\xC3\x96land");
    writeFile(latin1, "Gar\xE7on\r\n");
    real.window->fileList().append(utf8);
    real.window->fileList().append(latin1);
    real.ui.answerMessageBox();
    real.window->findChild<QPushButton*>("PushButton2")->click();
    QCOMPARE(real.ui.messageTexts(),
             QStringList{"Done.\r\n2 files converted into " + real.files.filePath("out") + "."});
    // The expected bytes show line ends written as "\r\n", with one added after the last line.
    QCOMPARE(readAll(real.files.filePath("out/utf8.txt")), QByteArray("Pokemon\r\nOland\r\n"));
    QCOMPARE(readAll(real.files.filePath("out/latin1.txt")), QByteArray("Garcon\r\n"));
    QVERIFY(!QFile::exists(engine::deployedTransformerPath()));

    // Beside the originals: converted in place.
    real.ui.answerMessageBox();
    // Switching to Option2 converts the same files in place on the next run.
    real.window->findChild<QRadioButton*>("Option2")->click();
    real.window->findChild<QPushButton*>("PushButton2")->click();
    QCOMPARE(real.ui.messageTexts().last(),
             "Done.\r\n2 files converted in their own folders.\r\n2 originals were moved to the "
             "trash.");
    QCOMPARE(readAll(utf8), QByteArray("Pokemon\r\nOland\r\n"));
    QCOMPARE(readAll(latin1), QByteArray("Garcon\r\n"));
    // No temporary file is left beside the converted originals.
    QCOMPARE(strayFiles(real.files.filePath("in"), {"utf8.txt", "latin1.txt"}), QStringList());
}

// The files' counts are added up into one sentence; a file whose code page was guessed is named.
void BatchRunTest::realTransformersReportWhatHadNoPlainForm()
{
    using Options = common::ConversionOptions;
    RealRunHarness real;
    // The options are written to settings before the run, which then detects the code page of
    // 8-bit text.
    Options{{}, {}, {}, Options::EightBitText::Detect}.write(real.settings);
    const QString han = real.files.filePath("in/han.txt");
    const QString snowman = real.files.filePath("in/snowman.txt");
    const QString polish = real.files.filePath("in/polish.txt");
    writeFile(han, "\xE4\xB8\xAD\xE4\xB8\xAD \xE2\x98\x83\n");
    writeFile(snowman, "\xE2\x98\x83\xE4\xB8\xAD\xE2\x98\x83\xE2\x98\x83\n");
    // Windows-1250: "Zażółć gęślą jaźń, Łódź i Kraków są w Polsce."
    writeFile(polish,
              "Za\xBF\xF3\xB3\xE6 g\xEA\x9Cl\xB9 ja\x9F\xF1, \xA3\xF3"
              "d\x9F i Krak\xF3w "
              "s\xB9 w Polsce.\n");
    for (const QString& file : {han, snowman, polish})
        real.window->fileList().append(file);
    real.ui.answerMessageBox();
    real.window->findChild<QPushButton*>("PushButton2")->click();
    // The characters without a plain form are counted over all three files into one line.
    QCOMPARE(
        real.ui.messageTexts(),
        QStringList{"Done.\r\n3 files converted into " + real.files.filePath("out") + ".\r\n" +
                    QString::fromUtf8("7 characters had no plain form: \u2603 (4), \u4E2D (3)")});
    // Argument 2 of the last call, the details, names the file whose code page was guessed.
    QCOMPARE(real.ui.calls().last().arguments.value(2),
             polish + ": code page guessed as windows-1250");
    QCOMPARE(readAll(real.files.filePath("out/polish.txt")),
             QByteArray("Zazolc gesla jazn, Lodz i Krakow sa w Polsce.\r\n"));
}

// A FIFO would keep the transformer waiting for a writer, and the window with it.
void BatchRunTest::realTransformerSkipsSpecialFilesAndNamesEveryFailure()
{
    RealRunHarness real;
    const QString out = real.out();
    const QString before = real.files.filePath("in/before.txt");
    const QString pipe = real.files.filePath("in/pipe.txt");
    const QString socket = real.files.filePath("in/socket.txt");
    const QString gone = real.files.filePath("in/gone.txt");
    const QString blocked = real.files.filePath("in/blocked.txt");
    // A name holding a line break; it is listed and then removed before the run.
    const QString lineBreak = real.files.filePath("in/line\nbreak.txt");
    const QString after = real.files.filePath("in/after.txt");
    writeFile(before, "caf\xC3\xA9");
    writeFile(blocked, "text");
    writeFile(lineBreak, "text");
    writeFile(after, "na\xC3\xAFve");
    // A FIFO made with owner rights only; opening it for reading would wait for a writer.
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    QVERIFY(makeSocket(socket));
    // A folder where the result would go.
    QVERIFY(QDir().mkpath(out + "/blocked.txt"));
    for (const QString& path : {before, pipe, socket, gone, blocked, lineBreak, after})
        real.window->fileList().append(path);
    // Removed after listing, so the run finds it missing.
    QFile::remove(lineBreak);
    real.ui.answerMessageBox();
    real.window->findChild<QPushButton*>("PushButton2")->click();
    // Failures come in list order; the line break in a name is shown as a backslash and "n".
    QCOMPARE(real.ui.messageTexts().last(),
             "Done.\r\n2 files converted into " + out +
                 ".\r\n5 of 7 files could not be converted:\r\n" + pipe +
                 ": not a regular file\r\n" + socket + ": not a regular file\r\n" + gone +
                 ": No such file or directory\r\n" + blocked + ": cannot write " + out +
                 "/blocked.txt: Is a directory\r\n" + real.files.filePath("in/line\\nbreak.txt") +
                 ": No such file or directory");
    QCOMPARE(readAll(out + "/before.txt"), QByteArray("cafe\r\n"));
    QCOMPARE(readAll(out + "/after.txt"), QByteArray("naive\r\n"));
    // No result is written for the FIFO.
    QVERIFY(!QFile::exists(out + "/pipe.txt"));
}

// A dropped folder lists everything; only the run leaves pictures and archives alone.
void BatchRunTest::filesThatAreNotTextAreNeitherConvertedNorWritten()
{
    RealRunHarness real;
    const QString out = real.out();
    // The length is given because the bytes contain zero bytes that would end a plain C string.
    const QByteArray png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    const QByteArray gzip("\x1f\x8b\x08\x08\xf3\x1c\xa4\x65\x00\x03", 10);
    writeFile(real.files.filePath("in/picture.png"), png);
    writeFile(real.files.filePath("in/notes.gz"), gzip);
    writeFile(real.files.filePath("in/wide.txt"),
              QByteArray("\xff\xfe"
                         "c\0a\0f\0\xe9\0",
                         10));
    // Dropping the folder lists its three files, pictures and archives included.
    real.window->addAsDropped({real.files.filePath("in")});
    QCOMPARE(real.window->fileList().count(), 3);
    real.ui.answerMessageBox();
    real.window->findChild<QPushButton*>("PushButton2")->click();
    const QString message = real.ui.messageTexts().last();
    QVERIFY2(message.contains(real.files.filePath("in/picture.png") + ": not a text file"),
             qPrintable(message));
    QVERIFY2(message.contains(real.files.filePath("in/notes.gz") + ": not a text file"),
             qPrintable(message));
    // The files that are not text are left as they were, and no result is written for them.
    QCOMPARE(readAll(real.files.filePath("in/picture.png")), png);
    QCOMPARE(readAll(real.files.filePath("in/notes.gz")), gzip);
    // The dropped folder's tree is kept below the output folder.
    QCOMPARE(QDir(out + "/in").entryList(QDir::Files | QDir::Hidden), QStringList{"wide.txt"});
    QCOMPARE(readAll(out + "/in/wide.txt"), QByteArray("cafe\r\n"));
}

// As a recursive copy would: two notes.txt from two dropped folders stay apart; a file added alone
// goes into the output folder itself.
// Also after entries were removed and exchanged: each keeps the folder it was collected from.
void BatchRunTest::filesFromFoldersKeepTheirPlaceBelowTheOutputFolder()
{
    RunHarness h;
    writeFile(h.files.filePath("a/notes.txt"), "from a");
    writeFile(h.files.filePath("b/deep/notes.txt"), "from b");
    writeFile(h.files.filePath("c/notes.txt"), "added alone");
    writeFile(h.files.filePath("c/removed.txt"), "removed");
    batchwin::FileList& list = h.window->fileList();
    // removed.txt is listed alone first; the two folders then add a/notes.txt and
    // b/deep/notes.txt; c/notes.txt is listed alone last.
    list.append(h.files.filePath("c/removed.txt"));
    h.window->addAsDropped({h.files.filePath("a"), h.files.filePath("b")});
    list.append(h.files.filePath("c/notes.txt"));
    // Removing removed.txt and swapping the first and third entries moves entries away from the
    // places they were collected in.
    list.removeAt(0);
    list.exchange(0, 2);
    h.startRemoving();
    QCOMPARE(h.lastMessage(), h.converted(3));
    QCOMPARE(readAll(h.outputFolder() + "/a/notes.txt"), QByteArray("FROM A"));
    QCOMPARE(readAll(h.outputFolder() + "/b/deep/notes.txt"), QByteArray("FROM B"));
    // The file added alone goes straight into the output folder, and the removed entry is not
    // converted.
    QCOMPARE(readAll(h.outputFolder() + "/notes.txt"), QByteArray("ADDED ALONE"));
    QVERIFY(!QFile::exists(h.outputFolder() + "/removed.txt"));
}

// A large file and a small one with one result, converted side by side: the small one, later in
// the list, wins whole, however the two transformers' writes would interleave.
void BatchRunTest::realTransformersNeverWriteOneResultTogether()
{
    RealRunHarness real;
    const QString out = real.out();
    real.window->batchRun().setRunsAtOnce(2);
    QByteArray large;
    // 400,000 lines make the first file's conversion long, so it still runs when the small one is
    // converted.
    for (int i = 0; i < 400000; ++i)
        large += "caf\xC3\xA9 na\xC3\xAFve line\n";
    writeFile(real.files.filePath("A/same.txt"), large);
    writeFile(real.files.filePath("B/same.txt"), "r\xC3\xA9sum\xC3\xA9");
    real.window->fileList().append(real.files.filePath("A/same.txt"));
    real.window->fileList().append(real.files.filePath("B/same.txt"));
    // Replace answers the question about the shared result; the message box answer is for the
    // closing message.
    real.ui.answerChoiceBox(0).answerMessageBox();
    real.window->findChild<QPushButton*>("PushButton2")->click();
    QCOMPARE(real.ui.messageTexts().last(), "Done.\r\n2 files converted into " + out + ".");
    // The later entry's whole result stands, and no temporary file of either remains.
    QCOMPARE(readAll(out + "/same.txt"), QByteArray("resume\r\n"));
    QCOMPARE(strayFiles(out, {"same.txt"}), QStringList());
}

// Process ids of this process's children that still exist.
QStringList childProcesses()
{
    QStringList children;
    const QString self = QString::number(::getpid());
    // Every numeric folder in /proc is a process; one that cannot be opened has ended and is
    // skipped.
    for (const QString& pid : QDir("/proc").entryList({"[0-9]*"}, QDir::Dirs)) {
        QFile stat("/proc/" + pid + "/stat");
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ...": the name may hold blanks, so count from its closing bracket.
        const QByteArray fields = stat.readAll();
        // After ") " come the state and then the parent id; e.g. "12 (a b) S 34 …" gives ["S",
        // "34", …], so value(1) is the parent.
        const QList<QByteArray> after = fields.mid(fields.lastIndexOf(')') + 2).split(' ');
        // A child that has ended but was not reaped keeps its /proc entry and is still listed.
        if (after.value(1) == self.toLatin1())
            children.append(pid);
    }
    return children;
}

// Accented lines and their converted form, for files of the real transformer's runs.
const QByteArray accented = QByteArray("caf\xC3\xA9 cr\xC3\xA8me\n").repeated(200);
// Each result of an accented file is compared with these bytes, 200 lines of "cafe creme\r\n".
const QByteArray plain = QByteArray("cafe creme\r\n").repeated(200);

// Lists `count` accented files "in/<i>.txt" in the window.
void listAccentedFiles(RealRunHarness& real, int count)
{
    // Files are named from 0: "in/0.txt" to "in/<count - 1>.txt".
    for (int i = 0; i < count; ++i) {
        const QString path = real.files.filePath(QString("in/%1.txt").arg(i));
        writeFile(path, accented);
        real.window->fileList().append(path);
    }
}

// Calls `act` once, as soon as the progress bar reaches `percent`.
void onceTheBarReaches(RealRunHarness& real, QTimer& watch, int percent, std::function<void()> act)
{
    // The watch timer is captured by reference, so it must outlive the run; act is copied into the
    // handler.
    auto* bar = real.window->findChild<batchwin::ProgressBarControl*>("ProgressBar1");
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&watch, bar, percent, act] {
        // ">=" lets it fire even when the bar jumps past the value between two polls.
        if (bar->value() >= percent) {
            // Stopped before act runs, so act is called once.
            watch.stop();
            act();
        }
    });
    watch.start();
}

// Stopped part-way through 20,000 files: each result is whole or absent, no temporary file and no
// transformer is left, every original is as it was.
void BatchRunTest::stopInTheMiddleOfManyFilesLeavesOnlyWholeResults()
{
    RealRunHarness real;
    const QString out = real.out();
    // So many files that the run is still going when the bar reaches 10%.
    constexpr int FileCount = 20000;
    listAccentedFiles(real, FileCount);
    QTimer watch;
    // At 10% the start button, which reads "Stop" while busy, is clicked again to stop the run.
    onceTheBarReaches(
        real, watch, 10, [&] { real.window->findChild<QPushButton*>("PushButton2")->click(); });
    real.ui.answerMessageBox();
    real.window->findChild<QPushButton*>("PushButton2")->click();
    const QString message = real.ui.messageTexts().last();
    QVERIFY2(message.startsWith("Stopped: "), qPrintable(message));
    const QStringList results = QDir(out).entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(message,
             QString("Stopped: %1 of %2 files converted.").arg(results.size()).arg(FileCount));
    QVERIFY(results.size() < FileCount);
    for (const QString& name : results) {
        // No dot-prefixed temporary file remains, and each result equals the whole converted text.
        QVERIFY2(!name.startsWith('.'), qPrintable(name));
        QCOMPARE(readAll(out + "/" + name), plain);
    }
    // Every 997th original is read back: in/0.txt, in/997.txt, … up to in/19940.txt, 21 files.
    for (int i = 0; i < FileCount; i += 997)
        QCOMPARE(readAll(real.files.filePath(QString("in/%1.txt").arg(i))), accented);
    // No transformer process is left.
    QCOMPARE(childProcesses(), QStringList());
}

// A file that ends every transformer given it fails with what was seen; it is given to a second
// one only, and the files behind it convert.
void BatchRunTest::anEntryThatEndsTwoTransformersFailsAlone()
{
    RunHarness h;
    h.window->batchRun().setRunsAtOnce(2);
    QStringList inputs;
    for (const QString& name : QStringList{"a.txt", "fatal.txt", "c.txt", "d.txt"})
        inputs.append(h.addFile("in/" + name, name.toUtf8()));
    QStringList converting;
    h.runner.onStart = [&](const QString&, const QStringList& arguments) {
        converting.append(QFileInfo(arguments.at(0)).fileName());
        // fatal.txt ends with status 128 + 9, which the message reports as signal 9.
        h.runner.status = arguments.at(0).endsWith("fatal.txt") ? 128 + 9 : 0;
        if (h.runner.status == 0)
            convertToUpperCase({}, arguments);
    };
    h.startRemoving();
    // fatal.txt is given to a transformer twice and then fails alone.
    QCOMPARE(converting.count("fatal.txt"), 2);
    QCOMPARE(h.lastMessage(),
             h.converted(3) + "\r\n1 of 4 files could not be converted:\r\n" + inputs.at(1) +
                 ": The converter stopped twice while converting the file (signal 9).");
    for (const QString& name : QStringList{"a.txt", "c.txt", "d.txt"})
        QCOMPARE(readAll(h.outputFolder() + "/" + name), name.toUpper().toUtf8());
    // The other three convert, and nothing is left for fatal.txt in the output folder.
    QCOMPARE(strayFiles(h.outputFolder(), {"a.txt", "c.txt", "d.txt"}), QStringList());
}

// One of the real transformers is killed while it converts: it leaves no result half-written, and
// every file it had been given is converted by another.
void BatchRunTest::aTransformerKilledMidListLeavesTheRestToAnother()
{
    RealRunHarness real;
    constexpr int FileCount = 600;
    // 600 files keep two transformers busy past 20%.
    listAccentedFiles(real, FileCount);
    real.window->batchRun().setRunsAtOnce(2);
    QTimer watch;
    int killed = 0;
    // At 20% the first child found is killed with SIGKILL; killed counts only a kill that
    // succeeded.
    onceTheBarReaches(real, watch, 20, [&] {
        const QStringList children = childProcesses();
        if (!children.isEmpty() && ::kill(children.first().toInt(), SIGKILL) == 0)
            ++killed;
    });
    real.ui.answerMessageBox();
    real.window->findChild<QPushButton*>("PushButton2")->click();
    // One transformer was killed, yet all 600 files are reported converted.
    QCOMPARE(killed, 1);
    QCOMPARE(real.ui.messageTexts().last(),
             QString("Done.\r\n%1 files converted into %2.").arg(FileCount).arg(real.out()));
    const QStringList results = QDir(real.out()).entryList(QDir::Files | QDir::Hidden);
    // All 600 results exist and each holds the whole converted text.
    QCOMPARE(results.size(), FileCount);
    for (const QString& name : results)
        QCOMPARE(readAll(real.out() + "/" + name), plain);
    // No transformer process is left after the run.
    QCOMPARE(childProcesses(), QStringList());
}

// QTEST_MAIN creates the application object the widgets need and runs each private slot as a test.
QTEST_MAIN(BatchRunTest)
#include "BatchRunTest.moc"

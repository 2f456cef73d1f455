/*
 * Tests the batch window Form2 through BatchWindowHarness, which opens the window, records calls
 * made to its fake UI (message boxes, file and folder dialogs, pointers) and keeps a settings
 * store that outlives each h.open(). Each test builds its own harness and queues any dialog answer
 * before the action that shows the dialog. It then drives the window with clicks, keys,
 * synthesised drag and drop or accessibility actions, and checks the file list, the stored
 * settings and the recorded calls. The helpers read and fill the list, send mouse and drop events,
 * and run a removal so a callback can act while the window is busy.
 */
#include "ui/batch/Form2.h"

#include "common/KeyboardAccess.h"
#include "common/PathHelpers.h"
#include "tests/engine/fakes/TempEnvironment.h"
#include "tests/support/FocusWalk.h"
#include "tests/support/TemporaryHome.h"
#include "tests/ui/batch/BatchWindowHarness.h"
#include "ui/batch/FileList.h"
#include "ui/batch/FileListView.h"
#include "ui/batch/PathElision.h"
#include "ui/batch/ProgressBarControl.h"

#include <QAccessible>
#include <QApplication>
#include <QDropEvent>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <fcntl.h>
#include <functional>
#include <unistd.h>
#include <utility>

using batchwin::FileList;
using batchwin::FileListView;
using batchwin::Form2;
using common::Pointer;

namespace {

using Harness = BatchWindowHarness;

// Reads the stored paths in order through count() and at(), not through the model's display role,
// so tests compare raw paths rather than the escaped or elided text the list shows.
QStringList entries(const FileList& list)
{
    QStringList texts;
    for (int i = 0; i < list.count(); ++i)
        texts.append(list.at(i));
    return texts;
}

// Appends the paths and waits until the list shows them all (it shows bursts in batches).
void fill(FileList& list, const QStringList& paths)
{
    for (const QString& path : paths)
        list.append(path);
    // rowCount() counts the rows the model shows and count() the paths held; QTRY_COMPARE keeps
    // the event loop turning until the batched display catches up, and fails after its timeout.
    QTRY_COMPARE(list.rowCount(), list.count());
}

// One synthetic button-less move at the widget's centre, so hover handlers that set the pointer
// run without a real mouse; the global position is mapped from the same centre.
void moveMouseOver(QWidget* widget)
{
    const QPointF centre = QRectF(widget->rect()).center();
    QMouseEvent move(QEvent::MouseMove,
                     centre,
                     widget->mapToGlobal(centre),
                     Qt::NoButton,
                     Qt::NoButton,
                     Qt::NoModifier);
    // sendEvent delivers synchronously, so callers can read the pointer as soon as this returns.
    QCoreApplication::sendEvent(widget, &move);
}

// Sends a drag-enter and, when accepted, a drop of `data` onto the list's middle.
bool dropOnto(FileListView* view, QMimeData* data)
{
    // Item views take drag and drop on their viewport, so both events go there, at its centre.
    const QPoint centre = view->viewport()->rect().center();
    QDragEnterEvent enter(centre, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view->viewport(), &enter);
    // Qt delivers no drop after a refused drag-enter, so the helper stops and reports false;
    // dropAcceptsAFileListOnly relies on that for plain text.
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(centre, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view->viewport(), &drop);
    return true;
}

// Runs "Start Removing" over the list into a folder of its own and calls `during` once, while the
// first transformer works.
void duringARun(Harness& h, const std::function<void()>& during)
{
    // The environment and the output folder live only for this call, so nothing the run writes
    // survives it.
    engine::TempEnvironment temp;
    QTemporaryDir output;
    // Option1 saves into Text1's folder, which is set to the fresh temporary folder.
    h.control<QRadioButton>("Option1")->click();
    h.control<QLineEdit>("Text1")->setText(output.path());
    bool called = false;
    // onStart fires for each transformer started; std::exchange returns the old flag and sets it,
    // so `during` runs on the first start only, however many files the list holds.
    h.runner.onStart = [&](const QString&, const QStringList&) {
        if (!std::exchange(called, true))
            during();
    };
    // Queues a message-box answer before the click that leads to it.
    h.ui.answerMessageBox();
    h.control<QPushButton>("PushButton2")->click();
    // Fails the test when `during` never ran.
    QVERIFY(called);
}

QPoint centreOfRow(FileListView* view, int row)
{
    // Centre of the row's rectangle in viewport coordinates, the coordinates the QTest mouse calls
    // on the viewport expect.
    return view->visualRect(view->model()->index(row, 0)).center();
}

// The batch window's tab order, as designed.
const QStringList designTabOrder = {"ListView1",
                                    "ProgressBar1",
                                    "PushButton1",
                                    "PushButton4",
                                    "PushButton2",
                                    "PushButton6",
                                    "PushButton7",
                                    "Option1",
                                    "Option2",
                                    "Text1",
                                    "PushButton9",
                                    "PushButton3"};

} // namespace

// Each private slot is a test QTest runs in declaration order; a slot ending in _data supplies the
// rows for the same-named test, which reads them with QFETCH.
class Form2Test : public QObject
{
    Q_OBJECT

private slots:
    void controlsHaveTheirCaptionsAndPlaces_data();
    void controlsHaveTheirCaptionsAndPlaces();
    void tabOrderFollowsTheDesign();
    void dragExchangesEntries_data();
    void dragExchangesEntries();
    void dragOfAnEntryOntoAnEqualTextChangesNothing();
    void dragNearTheBottomEdgeScrollsOn();
    void dropAcceptsAFileListOnly();
    void dropAppendsFilesUnchangedAndSkipsVanishedPaths();
    void dropRefusesUnreadableNamesAndShowsLineBreaks();
    void refusedNamesAreCountedInWords();
    void deleteAndDoubleClickRemoveTheSelectedEntry();
    void clearListEmptiesTheList();
    void removalAndClearAreRefusedWhileBusy();
    void addFilesAppendsEveryChosenPath();
    void addFilesCancelledAddsNothing();
    void backHidesTheWindowAndAsksForTheMainWindow();
    void startUpRestoresTheStoredChoice();
    void startUpWithoutSettingsProposesTheDefaultOutputFolder();
    void choicesSurviveARestart();
    void startUpLoadsTheHandCursorWhenPresent();
    void unreadableHandCursorIsReportedAndStartUpGoesOn();
    void typingIntoTheFolderBoxStoresEachText();
    void optionClicksStoreBothStatesAndGreyTheFolder();
    void pickFolderAddsASeparatorUnlessPresent_data();
    void pickFolderAddsASeparatorUnlessPresent();
    void pickFolderCancelledChangesNothing();
    void pointerFollowsTheMouseUnlessBusy();
    void clickingAnEntryShowsTheDragCursorWhenPresent();
    void progressBarClampsItsValueAndShowsItsCaptionAsIs();
    void keyboardStartsInTheListAndTabWalksTheDesign();
    void mnemonicsAreUniqueAndKeysPressTheirButtons();
    void optionCaptionsLieOverTheFrameTheyReachInto();
    void altUpAndDownMoveTheSelectedEntryUnlessBusy();
    void accessibilityActionOfAnOptionRunsItsHandler();
    void screenReadersGetNamesAndTheProgressText();
    void pathsLoseTheMiddleOfTheirFolderOnly_data();
    void pathsLoseTheMiddleOfTheirFolderOnly();
    void theColumnFillsTheList();
};

void Form2Test::controlsHaveTheirCaptionsAndPlaces_data()
{
    // Each row names a button by objectName, its caption without the mnemonic marker, and its
    // exact geometry in its parent's coordinates.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("geometry");
    QTest::addRow("back") << "PushButton3"
                          << "< Back" << QRect(8, 8, 520, 27);
    QTest::addRow("add files") << "PushButton1"
                               << "Add File(s)" << QRect(8, 217, 256, 27);
    QTest::addRow("add all") << "PushButton4"
                             << "Add All File(s) In Folder" << QRect(272, 217, 256, 27);
    QTest::addRow("clear") << "PushButton6"
                           << "Clear List" << QRect(8, 251, 256, 27);
    QTest::addRow("samples") << "PushButton7"
                             << "Load Sample/Example Files" << QRect(272, 251, 256, 27);
    QTest::addRow("start") << "PushButton2"
                           << "Start Removing" << QRect(8, 412, 520, 27);
    QTest::addRow("pick folder") << "PushButton9"
                                 << "..." << QRect(400, 20, 40, 23);
    QTest::addRow("options") << "PushButton11"
                             << "Options…" << QRect(8, 482, 256, 27);
}

void Form2Test::controlsHaveTheirCaptionsAndPlaces()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QRect, geometry);
    Harness h;
    Form2& window = h.open();
    auto* button = window.findChild<QPushButton*>(name);
    QVERIFY(button != nullptr);
    // Stripping the mnemonic lets the caption match whichever letter is underlined.
    QCOMPARE(common::captionWithoutMnemonic(button->text()), caption);
    QCOMPARE(button->geometry(), geometry);
}

void Form2Test::tabOrderFollowsTheDesign()
{
    Harness h;
    Form2& window = h.open();
    // The progress bar stands outside the chain; it is checked by keys.
    QStringList expected = designTabOrder;
    // Only the progress bar is removed; every other designed name must appear in the focus chain.
    expected.removeOne("ProgressBar1");
    QStringList chain;
    // The walk starts at the first expected widget and follows nextInFocusChain until it returns
    // there, keeping only the named widgets, so unlisted widgets may sit anywhere but the listed
    // ones must keep this order.
    QWidget* first = window.findChild<QWidget*>(expected.first());
    QWidget* widget = first;
    do {
        if (expected.contains(widget->objectName()))
            chain.append(widget->objectName());
        widget = widget->nextInFocusChain();
    } while (widget != first);
    QCOMPARE(chain, expected);
}

void Form2Test::dragExchangesEntries_data()
{
    QTest::addColumn<int>("target");
    QTest::addColumn<QStringList>("expected");
    // A drag exchanges two entries instead of shifting the rest: onto row 1, /a and /b swap; onto
    // row 3, /a and /d swap while /b and /c stay.
    QTest::addRow("1 over 2") << 1 << QStringList{"/b", "/a", "/c", "/d"};
    QTest::addRow("1 jumps to 4") << 3 << QStringList{"/d", "/b", "/c", "/a"};
}

void Form2Test::dragExchangesEntries()
{
    QFETCH(int, target);
    QFETCH(QStringList, expected);
    Harness h;
    Form2& window = h.open();
    fill(window.fileList(), {"/a", "/b", "/c", "/d"});
    window.show();
    auto* view = window.findChild<FileListView*>("ListView1");
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, centreOfRow(view, 0));
    QTest::mouseMove(view->viewport(), centreOfRow(view, target));
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, centreOfRow(view, target));
    QCOMPARE(entries(window.fileList()), expected);
    // The selection follows the dragged entry to its new row, and the drag state ends with the
    // release.
    QCOMPARE(view->currentIndex().row(), target);
    QVERIFY(!view->isItemDragging());
}

void Form2Test::dragOfAnEntryOntoAnEqualTextChangesNothing()
{
    Harness h;
    Form2& window = h.open();
    // Two equal texts let the test tell an exchange between twins from none at all.
    fill(window.fileList(), {"/same", "/same", "/other"});
    window.show();
    auto* view = window.findChild<FileListView*>("ListView1");
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, centreOfRow(view, 0));
    QTest::mouseMove(view->viewport(), centreOfRow(view, 1));
    QTest::mouseMove(view->viewport(), centreOfRow(view, 2));
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, centreOfRow(view, 2));
    // The dragged entry stayed at 1 while over its twin, so the last step exchanged 1 and 3.
    QCOMPARE(entries(window.fileList()), (QStringList{"/other", "/same", "/same"}));
}

void Form2Test::dragNearTheBottomEdgeScrollsOn()
{
    Harness h;
    Form2& window = h.open();
    QStringList paths;
    // Fifty entries make the list taller than its viewport, so it can scroll.
    for (int i = 0; i < 50; ++i)
        paths.append(QString("/f%1").arg(i));
    fill(window.fileList(), paths);
    window.show();
    auto* view = h.control<FileListView>("ListView1");
    // A point four pixels inside the viewport's lower-left corner, on the last row that shows.
    const QPoint bottom(4, view->viewport()->height() - 4);
    const int lastShown = view->indexAt(bottom).row();
    // Checks that the point lies on a row and that rows remain below it, else scrolling could not
    // be seen.
    QVERIFY(lastShown > 0 && lastShown < 49);
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, centreOfRow(view, 0));
    QTest::mouseMove(view->viewport(), bottom);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, bottom);
    // The drop at the bottom exchanged /f0 with the row under the pointer.
    QCOMPARE(window.fileList().at(lastShown), "/f0");
    // The entry after the one under the pointer came into view.
    QVERIFY(view->indexAt(bottom).row() > lastShown);
}

void Form2Test::dropAcceptsAFileListOnly()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("a.txt");
    // An empty file, so the dropped URL names a path that exists.
    QFile(file).open(QIODevice::WriteOnly);
    Harness h;
    Form2& window = h.open();
    window.show();
    auto* view = window.findChild<FileListView*>("ListView1");

    // Plain text holding a path is refused at drag-enter and adds nothing.
    QMimeData text;
    text.setText(file);
    QVERIFY(!dropOnto(view, &text));
    QCOMPARE(window.fileList().count(), 0);

    QMimeData files;
    // A URL list of local files is accepted and the path is appended as given.
    files.setUrls({QUrl::fromLocalFile(file)});
    QVERIFY(dropOnto(view, &files));
    QCOMPARE(entries(window.fileList()), QStringList{file});
}

void Form2Test::dropAppendsFilesUnchangedAndSkipsVanishedPaths()
{
    QTemporaryDir dir;
    // A name starting with a tilde, to show such names are not altered.
    const QString tilde = dir.filePath("~draft.txt");
    QFile(tilde).open(QIODevice::WriteOnly);
    Harness h;
    Form2& window = h.open();
    // The same path is already listed; the drop appends it again, so duplicates are kept.
    window.fileList().append(tilde);
    window.show();
    QMimeData files;
    // Of the three URLs only the existing local file is added: the missing file and the web URL
    // leave the list as it was.
    files.setUrls({QUrl::fromLocalFile(tilde),
                   QUrl::fromLocalFile(dir.filePath("gone.txt")),
                   QUrl(QStringLiteral("https://example.org/a.txt"))});
    QVERIFY(dropOnto(window.findChild<FileListView*>("ListView1"), &files));
    QCOMPARE(entries(window.fileList()), (QStringList{tilde, tilde}));
}

// A name with byte 0xFF is never listed under a wrong name; a line break is shown, not obeyed.
void Form2Test::dropRefusesUnreadableNamesAndShowsLineBreaks()
{
    QTemporaryDir dir;
    const QString lineBreak = dir.filePath("ok\nname.txt");
    QVERIFY(QFile(lineBreak).open(QIODevice::WriteOnly));
    // Built as raw bytes via encodeName, so the 0xFF byte reaches the file system unchanged; creat
    // takes those bytes where QFile would need a QString.
    const QByteArray undecodable = QFile::encodeName(dir.path()) + "/bad\xff.txt";
    const int fd = ::creat(undecodable.constData(), 0644);
    QVERIFY(fd >= 0);
    ::close(fd);
    // The guard unlinks the file when the test leaves, even through a failing QVERIFY's early
    // return.
    const auto removeUndecodable = qScopeGuard([&] { ::unlink(undecodable.constData()); });
    Harness h;
    Form2& window = h.open();
    window.show();
    QMimeData files;
    // fromEncoded with percent-encoded bytes keeps the raw byte in the URL; "/" is left unescaped
    // so the path keeps its shape.
    files.setUrls({QUrl::fromEncoded("file://" + undecodable.toPercentEncoding("/")),
                   QUrl::fromLocalFile(lineBreak)});
    // Queued for the report of the refused name.
    h.ui.answerMessageBox();
    QVERIFY(dropOnto(window.findChild<FileListView*>("ListView1"), &files));
    // The stored entry keeps the real newline, while the display role shows it as a backslash and
    // n.
    QCOMPARE(entries(window.fileList()), QStringList{lineBreak});
    QCOMPARE(window.fileList().data(window.fileList().index(0), Qt::DisplayRole).toString(),
             dir.path() + "/ok\\nname.txt");
    // The report gives the count, a CRLF, then each refused path with the byte written as \xFF and
    // the reason.
    QCOMPARE(h.ui.messageTexts(),
             QStringList{"1 file was not added:\r\n" + dir.path() +
                         "/bad\\xFF.txt: the file name cannot be read"});
}

void Form2Test::refusedNamesAreCountedInWords()
{
    QTemporaryDir dir;
    QList<QUrl> urls;
    QStringList undecodable;
    for (const char* name : {"/a\xff.txt", "/b\xff.txt", "/c\xff.txt"}) {
        // fromLatin1 maps each byte to one character and toLatin1 maps it back, so the QString
        // carries the raw bytes to creat, the URL and unlink.
        undecodable.append(QString::fromLatin1(QFile::encodeName(dir.path()) + name));
        const int fd = ::creat(undecodable.last().toLatin1().constData(), 0644);
        QVERIFY(fd >= 0);
        ::close(fd);
        urls.append(
            QUrl::fromEncoded("file://" + undecodable.last().toLatin1().toPercentEncoding("/")));
    }
    const auto removeUndecodable = qScopeGuard([&] {
        for (const QString& name : undecodable)
            ::unlink(name.toLatin1().constData());
    });
    Harness h;
    Form2& window = h.open();
    window.show();
    QMimeData files;
    files.setUrls(urls);
    h.ui.answerMessageBox();
    QVERIFY(dropOnto(window.findChild<FileListView*>("ListView1"), &files));
    // Three refusals take the plural wording; the single refusal in the previous test reads "1
    // file was not added".
    QVERIFY(h.ui.messageTexts().value(0).startsWith("3 files were not added:\r\n"));
}

void Form2Test::deleteAndDoubleClickRemoveTheSelectedEntry()
{
    Harness h;
    Form2& window = h.open();
    fill(window.fileList(), {"/a", "/b", "/c"});
    window.show();
    auto* view = window.findChild<FileListView*>("ListView1");
    // Row 1 selected, Delete removes /b.
    view->setCurrentIndex(view->model()->index(1, 0));
    QTest::keyClick(view, Qt::Key_Delete);
    QCOMPARE(entries(window.fileList()), (QStringList{"/a", "/c"}));
    // The click selects row 0, and the double-click on it removes /a.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centreOfRow(view, 0));
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, centreOfRow(view, 0));
    QCOMPARE(entries(window.fileList()), QStringList{"/c"});
    // Backspace is not a removal key: the count stays 1.
    QTest::keyClick(view, Qt::Key_Backspace);
    QCOMPARE(window.fileList().count(), 1);
}

void Form2Test::clearListEmptiesTheList()
{
    Harness h;
    Form2& window = h.open();
    fill(window.fileList(), {"/a", "/b"});
    // Clear List works without the window being shown.
    window.findChild<QPushButton*>("PushButton6")->click();
    QCOMPARE(window.fileList().count(), 0);
}

// The run's own state refuses them; a busy pointer shown for any other reason refuses nothing.
void Form2Test::removalAndClearAreRefusedWhileBusy()
{
    Harness h;
    Form2& window = h.open();
    fill(window.fileList(), {"/a", "/b"});
    window.show();
    auto* view = h.control<FileListView>("ListView1");
    view->setCurrentIndex(view->model()->index(0, 0));
    QStringList duringRun;
    // Inside the run, Delete, double-click and Clear List are all tried; the snapshot is taken
    // before the run goes on.
    duringARun(h, [&] {
        QVERIFY(window.isBusy());
        QTest::keyClick(view, Qt::Key_Delete);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, centreOfRow(view, 0));
        h.control<QPushButton>("PushButton6")->click();
        duringRun = entries(window.fileList());
    });
    QCOMPARE(duringRun, (QStringList{"/a", "/b"}));
    // The busy state ends when the run finishes.
    QVERIFY(!window.isBusy());

    // A busy pointer set directly, not by a run, leaves Delete working: /a is removed.
    h.ui.setPointer(&window, Pointer::Busy);
    view->setCurrentIndex(view->model()->index(0, 0));
    QTest::keyClick(view, Qt::Key_Delete);
    QCOMPARE(entries(window.fileList()), QStringList{"/b"});
}

void Form2Test::addFilesAppendsEveryChosenPath()
{
    Harness h;
    Form2& window = h.open();
    // An entry already present, so the single chosen /in/a.txt shows that duplicates are appended.
    window.fileList().append("/in/a.txt");
    // Two answers queued, taken in order by the two clicks that follow.
    h.ui.answerOpenFileDialog({"/in/a.txt"}).answerOpenFileDialog({"//in//b.txt", "/in/c.txt"});
    h.control<QPushButton>("PushButton1")->click();
    h.control<QPushButton>("PushButton1")->click();
    // One file comes as chosen; several pass through the separator collapse.
    QCOMPARE(entries(window.fileList()),
             (QStringList{"/in/a.txt", "/in/a.txt", "//in/b.txt", "/in/c.txt"}));
    // The first dialog call's arguments: title, filter in description|pattern form, a flags string
    // compared literally, and an empty start folder.
    const auto dialog = h.ui.callsTo("openFileDialog").first().arguments;
    QCOMPARE(dialog.at(0), "Add File(s) - Hold Ctrl to select multiple files");
    QCOMPARE(dialog.at(1), "All Files (*.*)|*.*");
    QCOMPARE(dialog.at(2), "0x280201");
    QCOMPARE(dialog.at(3), QString());
}

void Form2Test::addFilesCancelledAddsNothing()
{
    Harness h;
    Form2& window = h.open();
    // An empty answer stands for a cancelled dialog: nothing is added and no message appears.
    h.ui.answerOpenFileDialog({});
    h.control<QPushButton>("PushButton1")->click();
    QCOMPARE(window.fileList().count(), 0);
    QVERIFY(h.ui.messageTexts().isEmpty());
}

void Form2Test::backHidesTheWindowAndAsksForTheMainWindow()
{
    Harness h;
    Form2& window = h.open();
    window.show();
    // backRequested fires once per click and the window hides itself.
    QSignalSpy back(&window, &Form2::backRequested);
    window.findChild<QPushButton*>("PushButton3")->click();
    QCOMPARE(back.count(), 1);
    QVERIFY(!window.isVisible());
}

void Form2Test::startUpRestoresTheStoredChoice()
{
    Harness h;
    // Options are stored as the texts "True" and "False".
    h.settings.write("Text1", "/out/");
    h.settings.write("Option1", "False");
    h.settings.write("Option2", "True");
    h.open();
    QCOMPARE(h.control<QLineEdit>("Text1")->text(), "/out/");
    QVERIFY(!h.control<QRadioButton>("Option1")->isChecked());
    QVERIFY(h.control<QRadioButton>("Option2")->isChecked());
    // Frame3, which holds the folder box, is disabled while Option2 is chosen.
    QVERIFY(!h.control<QGroupBox>("Frame3")->isEnabled());
    QCOMPARE(h.window->windowTitle(), "Quillstrip Software");
    QVERIFY(h.ui.messageTexts().isEmpty());
    // Without HAND-M.CUR no cursor is loaded.
    QVERIFY(h.ui.callsTo("loadCustomPointer").isEmpty());
}

void Form2Test::startUpWithoutSettingsProposesTheDefaultOutputFolder()
{
    // Home points at a fresh folder holding a Desktop folder, which becomes the proposed output
    // folder with a trailing separator.
    const testsupport::TemporaryHome home;
    QVERIFY(home.makeFolder(QStringLiteral("Desktop")));
    Harness h;
    h.open();
    QCOMPARE(h.control<QLineEdit>("Text1")->text(), home.path() + QStringLiteral("/Desktop/"));
    QVERIFY(h.control<QRadioButton>("Option1")->isChecked());
    QVERIFY(!h.control<QRadioButton>("Option2")->isChecked());
    QVERIFY(h.control<QGroupBox>("Frame3")->isEnabled());
    auto* view = h.control<FileListView>("ListView1");
    // The list's single column has the header "Text File(s)" and starts 467 pixels wide before the
    // window is shown.
    QCOMPARE(view->model()->headerData(0, Qt::Horizontal).toString(), "Text File(s)");
    QCOMPARE(view->columnWidth(0), 467);
    // Designed white, the window and its frames take the button face at start-up.
    for (QWidget* surface : {static_cast<QWidget*>(h.window.get()),
                             static_cast<QWidget*>(h.control<QGroupBox>("Frame5"))}) {
        QCOMPARE(surface->palette().color(QPalette::Window),
                 surface->palette().color(QPalette::Button));
    }
}

void Form2Test::startUpLoadsTheHandCursorWhenPresent()
{
    Harness h;
    // A small file named HAND-M.CUR in the program folder, whose full path must be what
    // loadCustomPointer first receives.
    const QString cursor = h.programFolder.filePath("HAND-M.CUR");
    QFile file(cursor);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("\0\0\2\0", 4));
    file.close();
    h.open();
    QCOMPARE(h.ui.callsTo("loadCustomPointer").first().arguments, QStringList{cursor});
    QVERIFY(h.ui.messageTexts().isEmpty());
}

void Form2Test::unreadableHandCursorIsReportedAndStartUpGoesOn()
{
    Harness h;
    QFile file(h.programFolder.filePath("HAND-M.CUR"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Content that is not a cursor makes the load fail.
    file.write("not a cursor");
    file.close();
    h.settings.write("Text1", "/out/");
    h.ui.answerMessageBox();
    h.open();
    // Exactly one error box, titled "Application Error", naming the load routine and its line;
    // Text1 is still restored, so start-up went on past the failure.
    QCOMPARE(h.ui.messageTexts().size(), 1);
    QVERIFY(h.ui.messageTexts().first().contains(
        "in Quillstrip_Tool2021/08/31.Form2.Form_Load at line 104"));
    QCOMPARE(h.ui.callsTo("messageBox").first().arguments.at(1), "Application Error");
    QCOMPARE(h.control<QLineEdit>("Text1")->text(), "/out/");
}

void Form2Test::choicesSurviveARestart()
{
    Harness h;
    h.open();
    // The edit and the click are stored as they happen; the second open() builds a new window from
    // the same settings store and restores them.
    h.control<QLineEdit>("Text1")->setText("/chosen/");
    h.control<QRadioButton>("Option2")->click();
    h.open();
    QCOMPARE(h.control<QLineEdit>("Text1")->text(), "/chosen/");
    QVERIFY(h.control<QRadioButton>("Option2")->isChecked());
    QVERIFY(!h.control<QRadioButton>("Option1")->isChecked());
    QVERIFY(!h.control<QGroupBox>("Frame3")->isEnabled());
}

void Form2Test::typingIntoTheFolderBoxStoresEachText()
{
    Harness h;
    h.open();
    auto* text1 = h.control<QLineEdit>("Text1");
    // Clearing first makes the stored texts start from empty.
    text1->clear();
    QStringList stored;
    // The window connected its own handler at open(), and Qt calls slots in connection order, so
    // this lambda reads the value that handler has just stored.
    QObject::connect(
        text1, &QLineEdit::textChanged, [&] { stored.append(h.settings.read("Text1", "?")); });
    QTest::keyClicks(text1, "/ab");
    // One stored text per keystroke, never just the final one.
    QCOMPARE(stored, (QStringList{"/", "/a", "/ab"}));
}

void Form2Test::optionClicksStoreBothStatesAndGreyTheFolder()
{
    Harness h;
    h.open();
    // A click on either option writes both keys, and Frame3 is enabled only while Option1 is
    // chosen.
    h.control<QRadioButton>("Option2")->click();
    QCOMPARE(h.settings.read("Option1", {}), "False");
    QCOMPARE(h.settings.read("Option2", {}), "True");
    QVERIFY(!h.control<QGroupBox>("Frame3")->isEnabled());
    h.control<QRadioButton>("Option1")->click();
    QCOMPARE(h.settings.read("Option1", {}), "True");
    QCOMPARE(h.settings.read("Option2", {}), "False");
    QVERIFY(h.control<QGroupBox>("Frame3")->isEnabled());
}

void Form2Test::pickFolderAddsASeparatorUnlessPresent_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("expected");
    // A separator is appended to a folder without one; the root "/" already ends in one and stays
    // as it is.
    QTest::addRow("folder") << "/data/out"
                            << "/data/out/";
    QTest::addRow("root") << "/"
                          << "/";
}

void Form2Test::pickFolderAddsASeparatorUnlessPresent()
{
    QFETCH(QString, chosen);
    QFETCH(QString, expected);
    Harness h;
    // LastFolderDot seeds the folder dialog's start folder.
    h.settings.write("LastFolderDot", "/before");
    h.open();
    h.ui.answerPickFolder(chosen);
    h.control<QPushButton>("PushButton9")->click();
    QCOMPARE(h.ui.callsTo("pickFolder").first().arguments,
             (QStringList{"Please select folder:", "/before"}));
    QCOMPARE(h.control<QLineEdit>("Text1")->text(), expected);
    QCOMPARE(h.settings.read("Text1", {}), expected);
    // LastFolderDot keeps the chosen path as returned, without the separator added for Text1.
    QCOMPARE(h.settings.read("LastFolderDot", {}), chosen);
}

void Form2Test::pickFolderCancelledChangesNothing()
{
    Harness h;
    h.settings.write("Text1", "/out/");
    h.open();
    // An empty answer means cancel: the box, its setting and LastFolderDot are all left alone.
    h.ui.answerPickFolder({});
    h.control<QPushButton>("PushButton9")->click();
    QCOMPARE(h.control<QLineEdit>("Text1")->text(), "/out/");
    QCOMPARE(h.settings.read("Text1", {}), "/out/");
    QVERIFY(!h.settings.contains("LastFolderDot"));
}

void Form2Test::pointerFollowsTheMouseUnlessBusy()
{
    Harness h;
    Form2& window = h.open();
    window.show();
    auto* button = h.control<QPushButton>("PushButton1");
    moveMouseOver(button);
    // Over a button the pointer is the custom one; over the Frame5 surface it is the default.
    QCOMPARE(h.ui.pointer(&window), Pointer::Custom);
    moveMouseOver(h.control<QGroupBox>("Frame5"));
    QCOMPARE(h.ui.pointer(&window), Pointer::Default);
    // An entry is needed for the run to start a transformer and so call `during`.
    window.fileList().append(QStringLiteral("/a"));
    Pointer duringRun = Pointer::Default;
    duringARun(h, [&] {
        moveMouseOver(button);
        duringRun = h.ui.pointer(&window);
    });
    // During the run the pointer stays busy even over a button.
    QCOMPARE(duringRun, Pointer::Busy);
}

void Form2Test::clickingAnEntryShowsTheDragCursorWhenPresent()
{
    Harness h;
    Form2& window = h.open();
    fill(window.fileList(), {"/a"});
    window.show();
    auto* view = h.control<FileListView>("ListView1");
    // Pressing on an entry asks for drag.ico in the program folder, sets the view's pointer to
    // custom while pressed, and back to default on release.
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, centreOfRow(view, 0));
    // Without drag.ico the list keeps working with the arrow.
    QCOMPARE(h.ui.callsTo("loadCustomPointer").last().arguments.first(),
             h.programFolder.filePath("drag.ico"));
    QCOMPARE(h.ui.pointer(view), Pointer::Custom);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, centreOfRow(view, 0));
    QCOMPARE(h.ui.pointer(view), Pointer::Default);
}

void Form2Test::progressBarClampsItsValueAndShowsItsCaptionAsIs()
{
    Harness h;
    h.open();
    auto* bar = h.control<batchwin::ProgressBarControl>("ProgressBar1");
    QCOMPARE(bar->text(), "Progress Bar");
    // setValue clamps to 0..100: 104 becomes 100 and -3 becomes 0.
    bar->setValue(104);
    QCOMPARE(bar->value(), 100);
    bar->setValue(-3);
    QCOMPARE(bar->value(), 0);
    // QProgressBar's own formatting would put the percentage in place of %p; this caption must
    // come back exactly as set.
    bar->setText("Processing: 50%p.txt");
    // Painting asks the QProgressBar for its text.
    QCOMPARE(static_cast<QProgressBar*>(bar)->text(), "Processing: 50%p.txt");
}

// From start-up, keys alone: the list has the focus; Tab and Shift+Tab walk the design's order.
// Of the two options Tab visits the selected one only, as in any group of options.
void Form2Test::keyboardStartsInTheListAndTabWalksTheDesign()
{
    QStringList expected = designTabOrder;
    expected.removeOne("Option2"); // not selected
    // PushButton11 follows the design's last control, and the first name is repeated so the walk
    // must close the loop.
    expected.append("PushButton11");
    expected.append(expected.first());
    Harness h;
    Form2& window = h.open();
    window.show();
    // Key events only reach focus once the window is active.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QCOMPARE(testsupport::focusWalk(expected.size()), expected);
    QCOMPARE(testsupport::focusWalk(expected.size(), true), expected);
}

void Form2Test::mnemonicsAreUniqueAndKeysPressTheirButtons()
{
    Harness h;
    Form2& window = h.open();
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QSet<int> keys;
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        // The "..." button has no mnemonic letter, so its explicit shortcut stands in for one.
        const QKeySequence key =
            button->text() == "..." ? button->shortcut() : QKeySequence::mnemonic(button->text());
        QVERIFY2(!key.isEmpty(), qPrintable(button->objectName()));
        // toCombined folds key and modifiers into one int; the set is as large as the button list
        // only if no two buttons share a key.
        keys.insert(key[0].toCombined());
    }
    QCOMPARE(keys.size(), window.findChildren<QAbstractButton*>().size());
    QVERIFY(h.control<QPushButton>("PushButton1")->toolTip().endsWith("(Ctrl+O)"));
    QVERIFY(h.control<QPushButton>("PushButton3")->toolTip().endsWith("(Esc or Alt+Left)"));

    h.ui.answerOpenFileDialog({"/picked.txt"});
    // Ctrl+O runs Add File(s) with the queued answer.
    QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(entries(window.fileList()), QStringList{"/picked.txt"});
    h.ui.answerOpenFileDialog({"/second.txt"});
    QTest::keyClick(&window, Qt::Key_A, Qt::AltModifier);
    // QTRY_COMPARE lets the event loop run until the second path has been appended.
    QTRY_COMPARE(window.fileList().count(), 2);
    h.control<QPushButton>("PushButton6")->setFocus();
    // Return on a focused button clicks it, emptying the list.
    QTest::keyClick(h.control<QPushButton>("PushButton6"), Qt::Key_Return);
    QCOMPARE(window.fileList().count(), 0);

    QSignalSpy back(&window, &Form2::backRequested);
    // Escape requests the main window and hides this one, so it is shown and activated again
    // before Alt+Left is tried.
    QTest::keyClick(&window, Qt::Key_Escape);
    QCOMPARE(back.size(), 1);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_Left, Qt::AltModifier);
    QCOMPARE(back.size(), 2);
}

// The lowest pixels of "Save results to this folder:", its Alt+T underline among them, reach into
// the folder's frame below it: nothing may cover them.
void Form2Test::optionCaptionsLieOverTheFrameTheyReachInto()
{
    Harness h;
    h.open().show();
    for (const char* name : {"Option1", "Option2"}) {
        auto* option = h.control<QRadioButton>(name);
        const QRect place = option->geometry();
        // Along the bottom pixel row of each option, childAt must return the option itself, so no
        // sibling is stacked above it.
        for (int x = place.left(); x <= place.right(); ++x)
            QCOMPARE(option->parentWidget()->childAt(x, place.bottom()), option);
    }
}

void Form2Test::altUpAndDownMoveTheSelectedEntryUnlessBusy()
{
    Harness h;
    Form2& window = h.open();
    fill(window.fileList(), {"/a", "/b", "/c"});
    window.show();
    auto* view = h.control<FileListView>("ListView1");
    view->setCurrentIndex(view->model()->index(0, 0));
    // Two Alt+Down presses move /a from first to last, and the selection follows it to row 2.
    QTest::keyClick(view, Qt::Key_Down, Qt::AltModifier);
    QTest::keyClick(view, Qt::Key_Down, Qt::AltModifier);
    QCOMPARE(entries(window.fileList()), (QStringList{"/b", "/c", "/a"}));
    QCOMPARE(view->currentIndex().row(), 2);
    QTest::keyClick(view, Qt::Key_Down, Qt::AltModifier); // the last stays last
    // Alt+Up then moves /a back to row 1.
    QTest::keyClick(view, Qt::Key_Up, Qt::AltModifier);
    QCOMPARE(entries(window.fileList()), (QStringList{"/b", "/a", "/c"}));
    QCOMPARE(view->currentIndex().row(), 1);
    QStringList duringRun;
    duringARun(h, [&] {
        // During the run Alt+Up leaves the order unchanged.
        QTest::keyClick(view, Qt::Key_Up, Qt::AltModifier);
        duringRun = entries(window.fileList());
    });
    QCOMPARE(duringRun, (QStringList{"/b", "/a", "/c"}));
}

// A screen reader's action selects the option through the same click a mouse makes.
void Form2Test::accessibilityActionOfAnOptionRunsItsHandler()
{
    Harness h;
    h.open();
    auto* option2 = h.control<QRadioButton>("Option2");
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(option2);
    QVERIFY(accessible != nullptr);
    QCOMPARE(accessible->role(), QAccessible::RadioButton);
    QCOMPARE(accessible->text(QAccessible::Name), "Save results in folder of original file");
    QVERIFY(accessible->actionInterface() != nullptr);
    // The toggle action reaches the option's click handler; QTRY_COMPARE gives the event loop time
    // to deliver it before the stored value is read.
    accessible->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QTRY_COMPARE(h.settings.read("Option2", {}), "True");
    QVERIFY(accessible->state().checked);
    QCOMPARE(h.settings.read("Option1", {}), "False");
    QVERIFY(!h.control<QGroupBox>("Frame3")->isEnabled());
}

void Form2Test::screenReadersGetNamesAndTheProgressText()
{
    Harness h;
    Form2& window = h.open();
    const auto nameOf = [](QWidget* widget) {
        return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
    };
    QCOMPARE(nameOf(h.control<QPushButton>("PushButton9")), "Choose output folder");
    QCOMPARE(nameOf(h.control<QPushButton>("PushButton3")), "< Back");
    // Frame3's accessible name must differ from the plain text "Save Option".
    QVERIFY(nameOf(h.control<QGroupBox>("Frame3")) != "Save Option");
    for (QWidget* control : window.findChildren<QWidget*>()) {
        // Top-level windows and widgets that never take focus are skipped; every other widget must
        // have a non-empty accessible name.
        if (control->isWindow() || control->focusPolicy() == Qt::NoFocus)
            continue;
        QVERIFY2(!nameOf(control).isEmpty(), qPrintable(control->objectName()));
    }

    auto* bar = h.control<batchwin::ProgressBarControl>("ProgressBar1");
    // The bar's accessible description carries its caption and follows each setText.
    QTRY_COMPARE(QAccessible::queryAccessibleInterface(bar)->text(QAccessible::Description),
                 "Progress Bar");
    bar->setText("Processing: a.txt");
    QTRY_COMPARE(QAccessible::queryAccessibleInterface(bar)->text(QAccessible::Description),
                 "Processing: a.txt");
}

void Form2Test::pathsLoseTheMiddleOfTheirFolderOnly_data()
{
    // Each row gives a path, the room in widths of 'x', and the required start and end of the
    // shown text.
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("widthInCharacters");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    // A path that fits is shown whole; a long folder keeps "/home" and the full file name; a lone
    // long name, with no folder to shorten, is cut in its own middle.
    QTest::addRow("fits") << "/tmp/a.txt" << 40 << "/tmp/a.txt"
                          << "/tmp/a.txt";
    QTest::addRow("long folder") << "/home/user/documents/letters/2024/Portuguese-Windows-1252.txt"
                                 << 40 << "/home"
                                 << "/Portuguese-Windows-1252.txt";
    QTest::addRow("long name alone")
        << "/Portuguese-Windows-1252-with-a-very-long-name.txt" << 20 << "/Portug"
        << "name.txt";
}

void Form2Test::pathsLoseTheMiddleOfTheirFolderOnly()
{
    QFETCH(QString, path);
    QFETCH(int, widthInCharacters);
    QFETCH(QString, start);
    QFETCH(QString, end);
    const QFontMetrics metrics(QFont(QStringLiteral("Monospace")));
    // Room in pixels, as a count of 'x' widths in a monospace font.
    const int width = widthInCharacters * metrics.horizontalAdvance(u'x');
    const QString shown = batchwin::elidePathKeepingName(path, metrics, width);
    // The shown text never exceeds the room it was given.
    QVERIFY2(metrics.horizontalAdvance(shown) <= width, qPrintable(shown));
    QVERIFY2(shown.startsWith(start), qPrintable(shown));
    QVERIFY2(shown.endsWith(end), qPrintable(shown));
}

// No blank strip right of the header; a column widened past the list stays wide.
void Form2Test::theColumnFillsTheList()
{
    Harness h;
    Form2& window = h.open();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* view = h.control<FileListView>("ListView1");
    // The column starts exactly as wide as the viewport; widened to 2000 it keeps that width,
    // narrowed to 10 it returns to the viewport's width.
    QCOMPARE(view->columnWidth(0), view->viewport()->width());
    view->setColumnWidth(0, 2000);
    QCOMPARE(view->columnWidth(0), 2000);
    view->setColumnWidth(0, 10);
    QCOMPARE(view->columnWidth(0), view->viewport()->width());
    fill(window.fileList(), {"/a"});
    // The tooltip role carries the full path of the entry.
    QVERIFY(window.fileList()
                .data(window.fileList().index(0), Qt::ToolTipRole)
                .toString()
                .contains("/a"));
}

// QTEST_MAIN creates the application and runs every test slot; the moc include is needed because
// the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(Form2Test)
#include "Form2Test.moc"

#include "Form2.h"

#include "FileList.h"
#include "FileListView.h"

#include <QDropEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using batch::FileList;
using batch::FileListView;
using batch::Form2;

namespace {

QStringList entries(const FileList& list)
{
    QStringList texts;
    for (int i = 0; i < list.count(); ++i)
        texts.append(list.at(i));
    return texts;
}

void fill(FileList& list, const QStringList& paths)
{
    for (const QString& path : paths)
        list.append(path);
}

// Sends a drag-enter and, when accepted, a drop of `data` onto the list's middle.
bool dropOnto(FileListView* view, QMimeData* data)
{
    const QPoint centre = view->viewport()->rect().center();
    QDragEnterEvent enter(centre, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view->viewport(), &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(centre, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view->viewport(), &drop);
    return true;
}

QPoint centreOfRow(FileListView* view, int row)
{
    return view->visualRect(view->model()->index(row, 0)).center();
}

} // namespace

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
    void dropAcceptsAFileListOnly();
    void dropAppendsFilesUnchangedAndSkipsVanishedPaths();
    void deleteAndDoubleClickRemoveTheSelectedEntry();
    void clearListEmptiesTheList();
    void backHidesTheWindowAndAsksForTheMainWindow();
};

void Form2Test::controlsHaveTheirCaptionsAndPlaces_data()
{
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
}

void Form2Test::controlsHaveTheirCaptionsAndPlaces()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QRect, geometry);
    Form2 window;
    auto* button = window.findChild<QPushButton*>(name);
    QVERIFY(button != nullptr);
    QCOMPARE(button->text(), caption);
    QCOMPARE(button->geometry(), geometry);
}

void Form2Test::tabOrderFollowsTheDesign()
{
    Form2 window;
    // The progress bar takes no focus, so Tab passes over its place after ListView1.
    const QStringList expected = {"ListView1",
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
    QStringList chain;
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
    QTest::addRow("1 over 2") << 1 << QStringList{"/b", "/a", "/c", "/d"};
    QTest::addRow("1 jumps to 4") << 3 << QStringList{"/d", "/b", "/c", "/a"};
}

void Form2Test::dragExchangesEntries()
{
    QFETCH(int, target);
    QFETCH(QStringList, expected);
    Form2 window;
    fill(window.fileList(), {"/a", "/b", "/c", "/d"});
    window.show();
    auto* view = window.findChild<FileListView*>("ListView1");
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, centreOfRow(view, 0));
    QTest::mouseMove(view->viewport(), centreOfRow(view, target));
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, centreOfRow(view, target));
    QCOMPARE(entries(window.fileList()), expected);
    QCOMPARE(view->currentIndex().row(), target);
    QVERIFY(!view->isItemDragging());
}

void Form2Test::dragOfAnEntryOntoAnEqualTextChangesNothing()
{
    Form2 window;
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

void Form2Test::dropAcceptsAFileListOnly()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("a.txt");
    QFile(file).open(QIODevice::WriteOnly);
    Form2 window;
    window.show();
    auto* view = window.findChild<FileListView*>("ListView1");

    QMimeData text;
    text.setText(file);
    QVERIFY(!dropOnto(view, &text));
    QCOMPARE(window.fileList().count(), 0);

    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(file)});
    QVERIFY(dropOnto(view, &files));
    QCOMPARE(entries(window.fileList()), QStringList{file});
}

void Form2Test::dropAppendsFilesUnchangedAndSkipsVanishedPaths()
{
    QTemporaryDir dir;
    const QString tilde = dir.filePath("~draft.txt");
    QFile(tilde).open(QIODevice::WriteOnly);
    Form2 window;
    window.fileList().append(tilde);
    window.show();
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(tilde),
                   QUrl::fromLocalFile(dir.filePath("gone.txt")),
                   QUrl(QStringLiteral("https://example.org/a.txt"))});
    QVERIFY(dropOnto(window.findChild<FileListView*>("ListView1"), &files));
    QCOMPARE(entries(window.fileList()), (QStringList{tilde, tilde}));
}

void Form2Test::deleteAndDoubleClickRemoveTheSelectedEntry()
{
    Form2 window;
    fill(window.fileList(), {"/a", "/b", "/c"});
    window.show();
    auto* view = window.findChild<FileListView*>("ListView1");
    view->setCurrentIndex(view->model()->index(1, 0));
    QTest::keyClick(view, Qt::Key_Delete);
    QCOMPARE(entries(window.fileList()), (QStringList{"/a", "/c"}));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centreOfRow(view, 0));
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, centreOfRow(view, 0));
    QCOMPARE(entries(window.fileList()), QStringList{"/c"});
    QTest::keyClick(view, Qt::Key_Backspace);
    QCOMPARE(window.fileList().count(), 1);
}

void Form2Test::clearListEmptiesTheList()
{
    Form2 window;
    fill(window.fileList(), {"/a", "/b"});
    window.findChild<QPushButton*>("PushButton6")->click();
    QCOMPARE(window.fileList().count(), 0);
}

void Form2Test::backHidesTheWindowAndAsksForTheMainWindow()
{
    Form2 window;
    window.show();
    QSignalSpy back(&window, &Form2::backRequested);
    window.findChild<QPushButton*>("PushButton3")->click();
    QCOMPARE(back.count(), 1);
    QVERIFY(!window.isVisible());
}

QTEST_MAIN(Form2Test)
#include "Form2Test.moc"

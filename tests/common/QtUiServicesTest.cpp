/*
 * Drives QtUiServices against real Qt dialogs under QtTest. Each dialog call blocks in its own
 * modal loop, so whenModalShows queues a zero-delay timer that fires inside that loop. The timer
 * finds the active modal widget, reads what it shows and answers it, and the call then returns the
 * answer for the test to compare. The tests cover message and choice boxes, input, file and folder
 * dialogs, the conversion options dialog, Windows filter conversion, the clipboard, mouse pointers
 * and printing. initTestCase sets the application title first, because message boxes without a
 * title use it.
 */
#include "common/QtUiServices.h"

#include "common/AppError.h"
#include "common/ConversionOptionsDialog.h"
#include "common/PathHelpers.h"

#include <QAccessible>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <QtEndian>
#include <QtTest>

#include <functional>

using namespace common;

// Real dialogs are modal: the action runs once the dialog is up, and answers it.
static void whenModalShows(std::function<void(QWidget*)> action)
{
    // The timer must be queued before the dialog call, since that call does not return until the
    // dialog is answered; a zero delay fires as soon as the dialog's own event loop runs. The
    // action is captured by value because the parameter is gone by then.
    QTimer::singleShot(0, [action] {
        QWidget* modal = QApplication::activeModalWidget();
        // A failed QVERIFY here records the failure and returns only from the timer lambda.
        QVERIFY(modal != nullptr);
        action(modal);
    });
}

class QtUiServicesTest : public QObject
{
    Q_OBJECT

private slots:

    // initTestCase runs once before all test slots.
    void initTestCase() { SetApplicationTitle(); }

    void messageBoxReturnsTheChosenButton_data();
    void messageBoxReturnsTheChosenButton();
    void messageBoxShowsWindowsLineBreaks();
    void messageBoxTitleDefaultsToTheApplicationTitle();
    void messageBoxWithoutIconKeepsNoIconColumn();
    void choiceBoxShowsItsButtonsAndDetails();
    void messageTextReachesTheLabelAsWritten();
    void inputBoxReturnsTheAnswerOrNothing();
    void openFileDialogReturnsTheChosenFiles();
    void saveFileDialogTakesAnyName();
    void pickFolderStartsAtTheGivenFolder();
    void conversionOptionsDialogReturnsTheChoiceOrNothing();
    void windowsFilterTextBecomesQtNameFilters_data();
    void windowsFilterTextBecomesQtNameFilters();
    void clipboardHoldsTheText();
    void pointerBusyIsTheWaitCursor();
    void customPointerComesFromAPicture();
    void customPointerKeepsTheHotSpotOfACursorFile();
    void customPointerNeedsAReadablePicture();
    void printingWithoutAPrinterFails();
};

// Each row gives the buttons shown, the standard button clicked (-1 for closing without one) and
// the expected answer.
void QtUiServicesTest::messageBoxReturnsTheChosenButton_data()
{
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("clicked");
    QTest::addColumn<int>("expected");
    QTest::addRow("ok") << int(MessageButtons::Ok) << int(QMessageBox::Ok)
                        << int(MessageAnswer::Ok);
    QTest::addRow("yes") << int(MessageButtons::YesNo) << int(QMessageBox::Yes)
                         << int(MessageAnswer::Yes);
    QTest::addRow("no") << int(MessageButtons::YesNo) << int(QMessageBox::No)
                        << int(MessageAnswer::No);
    // Closed without a button, as with Escape or the close box.
    QTest::addRow("ok box closed") << int(MessageButtons::Ok) << -1 << int(MessageAnswer::Ok);
    // A yes/no box closed without a choice counts as No, while an Ok box closed the same way still
    // gives Ok.
    QTest::addRow("yes/no box closed")
        << int(MessageButtons::YesNo) << -1 << int(MessageAnswer::No);
}

void QtUiServicesTest::messageBoxReturnsTheChosenButton()
{
    QFETCH(int, buttons);
    QFETCH(int, clicked);
    QFETCH(int, expected);
    whenModalShows([clicked](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY(box != nullptr);
        // reject() stands for Escape or the close box.
        if (clicked < 0)
            box->reject();
        else
            box->button(QMessageBox::StandardButton(clicked))->click();
    });
    QtUiServices ui;
    QCOMPARE(int(ui.messageBox(QStringLiteral("Question?"), MessageButtons(buttons))), expected);
}

void QtUiServicesTest::messageBoxShowsWindowsLineBreaks()
{
    QString shownText;
    QString shownTitle;
    QMessageBox::Icon shownIcon = QMessageBox::NoIcon;
    whenModalShows([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY(box != nullptr);
        shownText = box->text();
        shownTitle = box->windowTitle();
        shownIcon = box->icon();
        box->button(QMessageBox::Ok)->click();
    });
    QtUiServices ui;
    ui.messageBox(QStringLiteral("Description\r\nin here at line 102\r\rPlease email"),
                  MessageButtons::Ok,
                  MessageIcon::Warning,
                  QStringLiteral("Application Error"));
    // The box shows Windows line breaks as Qt ones: CRLF becomes one newline and the pair of
    // carriage returns becomes two, so no break is doubled.
    QCOMPARE(shownText, QStringLiteral("Description\nin here at line 102\n\nPlease email"));
    QCOMPARE(shownTitle, QStringLiteral("Application Error"));
    QCOMPARE(shownIcon, QMessageBox::Warning);
}

void QtUiServicesTest::messageBoxTitleDefaultsToTheApplicationTitle()
{
    QString shownTitle;
    whenModalShows([&](QWidget* modal) {
        shownTitle = modal->windowTitle();
        qobject_cast<QMessageBox*>(modal)->button(QMessageBox::Ok)->click();
    });
    QtUiServices ui;
    ui.messageBox(QStringLiteral("Done."));
    // No title argument is given, so the box takes the application title set in initTestCase.
    QCOMPARE(shownTitle, QStringLiteral("Quillstrip"));
}

void QtUiServicesTest::messageBoxWithoutIconKeepsNoIconColumn()
{
    bool iconShown = true;
    int width = 0;
    whenModalShows([&](QWidget* modal) {
        // The icon label stays hidden when no icon is asked for.
        iconShown = modal->findChild<QLabel*>("qt_msgboxex_icon_label")->isVisible();
        width = modal->width();
        qobject_cast<QMessageBox*>(modal)->button(QMessageBox::Ok)->click();
    });
    QtUiServices ui;
    ui.messageBox(QStringLiteral("Done."));
    QVERIFY(!iconShown);
    // Wide enough for the title bar's icon, title and buttons.
    QVERIFY(width >= QFontMetrics(QApplication::font()).height() * 6);
}

// The buttons in the order given, the first the default; the details behind their own button;
// Escape gives the last button.
void QtUiServicesTest::choiceBoxShowsItsButtonsAndDetails()
{
    QStringList captions;
    QString details;
    QString defaultCaption;
    whenModalShows([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY(box != nullptr);
        // The order of box->buttons() need not follow the given order, so captions are checked by
        // membership and the click target is found by caption.
        for (QAbstractButton* button : box->buttons())
            captions.append(button->text());
        details = box->detailedText();
        defaultCaption = box->defaultButton()->text();
        box->buttons().at(captions.indexOf(QStringLiteral("Keep both")))->click();
    });
    QtUiServices ui;
    const QStringList buttons{
        QStringLiteral("Replace"), QStringLiteral("Keep both"), QStringLiteral("Cancel")};
    // choiceBox returns the index of the clicked caption in the given list, so "Keep both" gives
    // 1.
    QCOMPARE(
        ui.choiceBox(QStringLiteral("Clash"), buttons, QStringLiteral("a\nb"), MessageIcon::None),
        1);
    QCOMPARE(details, QStringLiteral("a\nb"));
    QCOMPARE(defaultCaption, QStringLiteral("Replace"));
    for (const QString& caption : buttons)
        QVERIFY(captions.contains(caption));

    whenModalShows([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
    // Escape gives the last caption, "Cancel", at index 2, even with no details.
    QCOMPARE(ui.choiceBox(QStringLiteral("Clash"), buttons, {}, MessageIcon::Warning), 2);
}

// The label, and through it a screen reader, gets no line break the text does not hold; the
// label itself wraps the long paragraph on the screen.
void QtUiServicesTest::messageTextReachesTheLabelAsWritten()
{
    const QString paragraph = QStringLiteral("Click a text area where you normally type and press "
                                             "Ctrl+V to paste the clipboard.");
    QString labelText;
    QString readOut;
    bool wraps = false;
    whenModalShows([&](QWidget* modal) {
        const auto* label = modal->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        labelText = label->text();
        // The accessible name is what a screen reader announces for the label.
        readOut = QAccessible::queryAccessibleInterface(const_cast<QLabel*>(label))
                      ->text(QAccessible::Name);
        // It counts as wrapping only if word wrap is on and the label is narrower than the
        // paragraph laid out on one line.
        wraps =
            label->wordWrap() && label->width() < label->fontMetrics().horizontalAdvance(paragraph);
        qobject_cast<QMessageBox*>(modal)->button(QMessageBox::Ok)->click();
    });
    QtUiServices ui;
    // The "\r\r" must arrive as a blank line ("\n\n"), and the paragraph must reach the label with
    // no breaks inserted.
    ui.messageBox(QStringLiteral("Results have been copied to the clipboard.\r\r") + paragraph);
    const QString written =
        QStringLiteral("Results have been copied to the clipboard.\n\n") + paragraph;
    QCOMPARE(labelText, written);
    QCOMPARE(readOut, written);
    QVERIFY(wraps);
}

void QtUiServicesTest::inputBoxReturnsTheAnswerOrNothing()
{
    QtUiServices ui;
    QString proposed;
    whenModalShows([&](QWidget* modal) {
        auto* dialog = qobject_cast<QInputDialog*>(modal);
        QVERIFY(dialog != nullptr);
        // The third argument of inputBox appears as the proposed text, "*".
        proposed = dialog->textValue();
        dialog->setTextValue(QStringLiteral("txt"));
        static_cast<QDialog*>(dialog)->accept();
    });
    QCOMPARE(ui.inputBox(QStringLiteral("Enter file extension to load:"), {}, QStringLiteral("*")),
             std::optional<QString>(QStringLiteral("txt")));
    QCOMPARE(proposed, QStringLiteral("*"));

    whenModalShows([](QWidget* modal) { qobject_cast<QInputDialog*>(modal)->reject(); });
    // A cancelled dialog returns no value at all rather than an empty string.
    QCOMPARE(ui.inputBox(QStringLiteral("Enter file extension to load:")), std::nullopt);
}

void QtUiServicesTest::openFileDialogReturnsTheChosenFiles()
{
    QTemporaryDir dir;
    for (const char* name : {"a.txt", "b.txt"}) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QtUiServices ui;
    FileDialogRequest request;
    request.title = QStringLiteral("Add File(s) - Hold Ctrl to select multiple files");
    request.filter = QStringLiteral("All Files (*.*)|*.*");
    // The flags are passed as given, and with them the dialog is expected to open in ExistingFiles
    // mode.
    request.flags = 0x280201;
    QString shownTitle;
    QFileDialog::FileMode mode = QFileDialog::AnyFile;
    whenModalShows([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog != nullptr);
        shownTitle = dialog->windowTitle();
        mode = dialog->fileMode();
        dialog->setDirectory(dir.path());
        // Quoted names separated by a space select several files at once in a Qt file dialog.
        dialog->selectFile(QStringLiteral("\"a.txt\" \"b.txt\""));
        static_cast<QDialog*>(dialog)->accept();
    });
    const QStringList chosen = ui.openFileDialog(request);
    QCOMPARE(shownTitle, request.title);
    QCOMPARE(mode, QFileDialog::ExistingFiles);
    // The chosen files come back as full paths in the folder.
    QCOMPARE(chosen,
             QStringList(
                 {dir.filePath(QStringLiteral("a.txt")), dir.filePath(QStringLiteral("b.txt"))}));

    whenModalShows([](QWidget* modal) { qobject_cast<QFileDialog*>(modal)->reject(); });
    // Cancelling returns an empty list.
    QVERIFY(ui.openFileDialog(request).isEmpty());
}

void QtUiServicesTest::saveFileDialogTakesAnyName()
{
    QTemporaryDir dir;
    QtUiServices ui;
    FileDialogRequest request;
    request.title = QStringLiteral("Save");
    request.filter = QStringLiteral("Text Files (*.txt)|*.txt|All Files (*.*)|*.*|");
    request.flags = 0x280201;
    bool confirmsOverwrite = true;
    whenModalShows([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog != nullptr);
        // The save dialog must not ask before overwriting, so confirmsOverwrite must end false.
        confirmsOverwrite = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
        dialog->setDirectory(dir.path());
        dialog->selectFile(QStringLiteral("result.txt"));
        static_cast<QDialog*>(dialog)->accept();
    });
    QCOMPARE(ui.saveFileDialog(request), dir.filePath(QStringLiteral("result.txt")));
    QVERIFY(!confirmsOverwrite);
}

void QtUiServicesTest::pickFolderStartsAtTheGivenFolder()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("texts")));
    QtUiServices ui;
    QString shownFolder;
    QString caption;
    whenModalShows([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog != nullptr);
        // The dialog must open at the folder passed to pickFolder.
        shownFolder = dialog->directory().absolutePath();
        caption = dialog->windowTitle();
        dialog->selectFile(dir.filePath(QStringLiteral("texts")));
        static_cast<QDialog*>(dialog)->accept();
    });
    QCOMPARE(ui.pickFolder(nullptr, QStringLiteral("Please select folder:"), dir.path()),
             dir.filePath(QStringLiteral("texts")));
    QCOMPARE(shownFolder, dir.path());
    QCOMPARE(caption, QStringLiteral("Please select folder:"));

    whenModalShows([](QWidget* modal) { qobject_cast<QFileDialog*>(modal)->reject(); });
    // Cancelling gives an empty string, here with no starting folder given.
    QCOMPARE(ui.pickFolder(nullptr, QStringLiteral("Please select folder:"), QString()), QString());
}

void QtUiServicesTest::conversionOptionsDialogReturnsTheChoiceOrNothing()
{
    QtUiServices ui;
    // Only the language is set; the other fields keep their defaults.
    const ConversionOptions current{ConversionOptions::Language::Icelandic};
    std::optional<ConversionOptions> shown;
    whenModalShows([&](QWidget* modal) {
        auto* dialog = qobject_cast<ConversionOptionsDialog*>(modal);
        QVERIFY(dialog != nullptr);
        shown = dialog->options();
        // Index 1 of the LineEnds box is expected to select LineEnds::Lf while the language stays
        // unchanged.
        dialog->findChild<QComboBox*>(QStringLiteral("LineEnds"))->setCurrentIndex(1);
        dialog->accept();
    });
    QCOMPARE(ui.conversionOptionsDialog(nullptr, current),
             std::optional<ConversionOptions>(ConversionOptions{
                 ConversionOptions::Language::Icelandic, {}, ConversionOptions::LineEnds::Lf}));
    // The dialog starts from the options passed in.
    QCOMPARE(shown, std::optional<ConversionOptions>(current));

    whenModalShows([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
    // Rejecting returns nullopt.
    QCOMPARE(ui.conversionOptionsDialog(nullptr, current), std::nullopt);
}

void QtUiServicesTest::windowsFilterTextBecomesQtNameFilters_data()
{
    QTest::addColumn<QString>("windowsFilter");
    QTest::addColumn<QStringList>("expected");
    // Windows filter text alternates label and pattern separated by "|", and a trailing "|" adds
    // nothing. Each result is the label's name followed by its patterns in parentheses; "*.*"
    // becomes "*" and patterns joined by ";" are separated by spaces.
    QTest::addRow("text and all files")
        << QStringLiteral("Text Files (*.txt)|*.txt|All Files (*.*)|*.*|")
        << QStringList({QStringLiteral("Text Files (*.txt)"), QStringLiteral("All Files (*)")});
    QTest::addRow("single entry") << QStringLiteral("All Files (*.*)|*.*")
                                  << QStringList({QStringLiteral("All Files (*)")});
    QTest::addRow("several patterns") << QStringLiteral("Documents|*.txt;*.doc")
                                      << QStringList({QStringLiteral("Documents (*.txt *.doc)")});
}

void QtUiServicesTest::windowsFilterTextBecomesQtNameFilters()
{
    QFETCH(QString, windowsFilter);
    QFETCH(QStringList, expected);
    QCOMPARE(qtNameFilters(windowsFilter), expected);
}

void QtUiServicesTest::clipboardHoldsTheText()
{
    QtUiServices ui;
    ui.setClipboardText(QStringLiteral("Pokemon"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Pokemon"));
    // After clearing, the clipboard holds empty text.
    ui.clearClipboard();
    QCOMPARE(QGuiApplication::clipboard()->text(), QString());
}

void QtUiServicesTest::pointerBusyIsTheWaitCursor()
{
    QtUiServices ui;
    QWidget window;
    auto* textBox = new QPlainTextEdit(&window);
    // A new window reports Default.
    QCOMPARE(ui.pointer(&window), Pointer::Default);
    ui.setPointer(&window, Pointer::Busy);
    QCOMPARE(window.cursor().shape(), Qt::WaitCursor);
    // The wait cursor also reaches the text box's viewport, which otherwise shows its own I-beam.
    QCOMPARE(textBox->viewport()->cursor().shape(), Qt::WaitCursor);
    QCOMPARE(ui.pointer(&window), Pointer::Busy);
    ui.setPointer(&window, Pointer::Custom);
    QCOMPARE(ui.pointer(&window), Pointer::Custom);
    // With no custom picture loaded, Custom gives the arrow on the window and the text box gets
    // its I-beam back, yet pointer() still reports Custom.
    QCOMPARE(window.cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(textBox->viewport()->cursor().shape(), Qt::IBeamCursor);
    ui.setPointer(&window, Pointer::Default);
    QCOMPARE(ui.pointer(&window), Pointer::Default);
}

void QtUiServicesTest::customPointerComesFromAPicture()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("hand.png"));
    // A plain 32 by 32 black PNG is enough to make a bitmap cursor.
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::black);
    QVERIFY(image.save(path, "PNG"));
    QtUiServices ui;
    QWidget window;
    // loadCustomPointer only loads the picture; it appears once Custom is set.
    ui.loadCustomPointer(&window, path);
    ui.setPointer(&window, Pointer::Custom);
    QCOMPARE(window.cursor().shape(), Qt::BitmapCursor);
    QCOMPARE(ui.pointer(&window), Pointer::Custom);
}

void QtUiServicesTest::customPointerKeepsTheHotSpotOfACursorFile()
{
    QTemporaryDir dir;
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::black);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // Qt writes the picture as an icon file, which is patched into a cursor file below.
    QVERIFY(image.save(&buffer, "ICO"));
    // A cursor file is an icon file of type 2 with the hot spot in its directory entry.
    QByteArray bytes = buffer.data();
    // Offset 2 of the header holds the file type, 1 for icons and 2 for cursors.
    qToLittleEndian<quint16>(2, bytes.data() + 2);
    // The first directory entry starts at offset 6; its fields at offsets 10 and 12, colour planes
    // and bit count in an icon, hold the hot spot's x and y in a cursor, here 5 and 7.
    qToLittleEndian<quint16>(5, bytes.data() + 10);
    qToLittleEndian<quint16>(7, bytes.data() + 12);
    const QString path = dir.filePath(QStringLiteral("HAND-M.CUR"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();

    QtUiServices ui;
    QWidget window;
    ui.loadCustomPointer(&window, path);
    ui.setPointer(&window, Pointer::Custom);
    QCOMPARE(window.cursor().shape(), Qt::BitmapCursor);
    // The cursor keeps the hot spot 5, 7 written into the file.
    QCOMPARE(window.cursor().hotSpot(), QPoint(5, 7));
}

void QtUiServicesTest::customPointerNeedsAReadablePicture()
{
    QTemporaryDir dir;
    const QString notAPicture = dir.filePath(QStringLiteral("HAND-M.CUR"));
    QFile file(notAPicture);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a cursor");
    file.close();
    QtUiServices ui;
    QWidget window;
    const auto numberOf = [&](const QString& path) {
        try {
            ui.loadCustomPointer(&window, path);
        } catch (const AppError& error) {
            return error.number();
        }
        return 0;
    };
    // Bytes that are not a picture raise InvalidPicture, and a missing file raises FileNotFound.
    QCOMPARE(numberOf(notAPicture), AppError::InvalidPicture);
    QCOMPARE(numberOf(dir.filePath(QStringLiteral("missing.cur"))), AppError::FileNotFound);
    ui.setPointer(&window, Pointer::Custom);
    // After both failed loads there is no custom picture, so Custom falls back to the arrow.
    QCOMPARE(window.cursor().shape(), Qt::ArrowCursor);
}

void QtUiServicesTest::printingWithoutAPrinterFails()
{
    // Skipped on machines with a default printer, where printing would really print.
    if (!QPrinterInfo::defaultPrinter().isNull())
        QSKIP("this machine has a default printer");
    QtUiServices ui;
    // Both printing and ending the print document raise AppError when no printer exists.
    QVERIFY_THROWS_EXCEPTION(AppError, ui.printText(QStringLiteral("text")));
    QVERIFY_THROWS_EXCEPTION(AppError, ui.endPrintDocument());
}

// QTEST_MAIN builds the application object and runs every private slot; the moc include is needed
// because the Q_OBJECT class is declared in this file.
QTEST_MAIN(QtUiServicesTest)
#include "QtUiServicesTest.moc"

/*
 * Tests the main window: its layout, keyboard access and optional start-up files, the Start
 * Conversion command, and the text, file, clipboard, print and help commands. Each test gets fresh
 * temporary folders (TEMP points at one of them), scripted UI services that hand out queued
 * answers in order and record every call, in-memory settings and a scripted transformer. form() or
 * formWith() then builds a Form1 from these. Tests whose names end in ForReal swap in the system
 * process runner, so the actual transformer program converts the text. Assertions read the
 * recorded calls: message texts, pointer changes, dialog arguments and files left in TEMP.
 */
#include "ui/main/Form1.h"

#include "common/AppError.h"
#include "common/BuildConfig.h"
#include "common/CodePage.h"
#include "common/ConversionOptions.h"
#include "common/KeyboardAccess.h"
#include "common/MemorySettingsStore.h"
#include "common/PathHelpers.h"
#include "engine/SystemProcessRunner.h"
#include "tests/engine/fakes/FakeProcessRunner.h"
#include "tests/support/FocusWalk.h"
#include "tests/support/ScriptedUiServices.h"
#include "ui/main/TextBox.h"

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

using common::Pointer;
using mainwin::Form1;
using testsupport::ScriptedUiServices;

namespace {

// The main window's tab order, as designed.
const QStringList designTabOrder = {"Text1",
                                    "Text2",
                                    "PushButton6",
                                    "PushButton3",
                                    "PushButton5",
                                    "PushButton7",
                                    "PushButton4",
                                    "PushButton1",
                                    "PushButton2",
                                    "PushButton9",
                                    "PushButton8",
                                    "PushButton10"};

// QVERIFY in a plain helper only returns from the helper; QTest still records the failure for the
// running test.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A file that is missing or cannot be opened reads as empty bytes, so such a file compares equal
// to an empty one.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void moveMouseOver(QWidget* widget)
{
    // The move is placed at local point (2, 2) and sent straight to the widget, so the window's
    // hover handling runs before this call returns, with no event loop needed.
    QMouseEvent move(QEvent::MouseMove,
                     QPointF(2, 2),
                     widget->mapToGlobal(QPointF(2, 2)),
                     Qt::NoButton,
                     Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
}

// A stand-in transformer: on start it writes the output a real one would give for plain ASCII
// input (each line followed by CR LF), then reports itself running for a few polls.
class ScriptedTransformer : public engine::FakeProcessRunner
{
public:
    ScriptedTransformer()
    {
        pollsUntilEnd = 3;
        // Copies the input file (first argument) byte for byte to the output file (second
        // argument). Any CR LF in the result therefore comes from the window's own input file.
        onStart = [this](const QString&, const QStringList& arguments) {
            startedInput = readFile(arguments.value(0));
            if (writesOutput) {
                writeFile(arguments.value(1), startedInput);
            }
        };
    }

    bool isRunning() override
    {
        // std::exchange empties duringRun before calling it, so a poll made from inside the
        // callback does not run it a second time.
        if (duringRun) {
            std::exchange(duringRun, {})();
        }
        return FakeProcessRunner::isRunning();
    }

    bool writesOutput = true;
    QByteArray startedInput;
    // Runs once, at the first poll: what the user does while the transformer works.
    std::function<void()> duringRun;
};

// Settings that cannot be written, as a read-only config folder.
class RefusingSettings : public common::MemorySettingsStore
{
public:
    // Reads still work from the inherited in-memory store; only writing fails, with a permission
    // error.
    void write(const QString&, const QString&) override
    {
        throw common::AppError(common::AppError::PermissionDenied,
                               QStringLiteral("Cannot write the settings file"));
    }
};

} // namespace

class Form1Test : public QObject
{
    Q_OBJECT

private:
    // Raw pointers so init() can create and cleanup() can delete the folders for each test
    // function, giving every test empty folders.
    QTemporaryDir* m_temp = nullptr;
    QTemporaryDir* m_appFolder = nullptr;
    std::unique_ptr<ScriptedUiServices> m_ui;
    std::unique_ptr<common::MemorySettingsStore> m_settings;
    std::unique_ptr<ScriptedTransformer> m_transformer;
    std::unique_ptr<Form1> m_form;

    // The window opens the home page only on a roll of seven, so a constant 50 keeps openUrl from
    // ever being called.
    static int noHomePage() { return 50; }

    // Every call builds a new window and destroys the previous one, so a reference kept from an
    // earlier call dangles afterwards; tests that build again go on through m_form.
    Form1& form(mainwin::PercentRoll roll = noHomePage)
    {
        return formWith(*m_transformer, std::move(roll));
    }

    Form1& formWith(engine::ProcessRunner& runner, mainwin::PercentRoll roll = noHomePage)
    {
        m_form = std::make_unique<Form1>(mainwin::Form1Services{
            *m_ui, runner, *m_settings, m_appFolder->path(), std::move(roll)});
        return *m_form;
    }

    QStringList filesLeftInTemp() const
    {
        QStringList files;
        // Hidden and system files count too, and subfolders are searched, but only files are
        // listed. A private folder left behind empty does not count.
        QDirIterator it(m_temp->path(),
                        QDir::Files | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            files << it.next();
        }
        return files;
    }

    QStringList errorReportLines() const
    {
        QStringList lines;
        for (const auto& call : m_ui->callsTo(QStringLiteral("messageBox"))) {
            if (call.arguments.value(1) == QStringLiteral("Application Error")) {
                // Keeps exactly the three characters after the first "at line " in each message
                // titled "Application Error". A shorter number would therefore carry the
                // characters that follow it.
                lines << call.arguments.value(0).section(QStringLiteral("at line "), 1, 1).left(3);
            }
        }
        return lines;
    }

    QStringList pointerChanges() const
    {
        QStringList changes;
        for (const auto& call : m_ui->callsTo(QStringLiteral("setPointer"))) {
            changes << call.arguments.value(0);
        }
        return changes;
    }

private slots:

    void init()
    {
        m_temp = new QTemporaryDir;
        m_appFolder = new QTemporaryDir;
        // Points the window's temporary files at this test's folder so filesLeftInTemp() can see
        // whatever is not removed. The variable stays set after the test, until the next init()
        // replaces it.
        qputenv("TEMP", m_temp->path().toLocal8Bit());
        m_ui = std::make_unique<ScriptedUiServices>();
        m_settings = std::make_unique<common::MemorySettingsStore>();
        m_transformer = std::make_unique<ScriptedTransformer>();
    }

    void cleanup()
    {
        // The window is destroyed first, while the folders it was given still exist.
        m_form.reset();
        delete m_appFolder;
        delete m_temp;
    }

    // --- the window ---

    void buttonsHaveTheirCaptionsPlacesAndBoldFont_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QRect>("place");
        QTest::addRow("PushButton10")
            << "PushButton10"
            << "Remove Accents From Multiple Text Files" << QRect(8, 8, 520, 27);
        QTest::addRow("PushButton4") << "PushButton4"
                                     << "Load Text From Text File" << QRect(8, 197, 256, 27);
        QTest::addRow("PushButton9") << "PushButton9"
                                     << "Help" << QRect(272, 197, 256, 27);
        QTest::addRow("PushButton1") << "PushButton1"
                                     << "Clear Text" << QRect(8, 231, 256, 27);
        QTest::addRow("PushButton8") << "PushButton8"
                                     << "Load Sample/Example Data" << QRect(272, 231, 256, 27);
        QTest::addRow("PushButton2") << "PushButton2"
                                     << "Start Conversion" << QRect(8, 265, 520, 27);
        QTest::addRow("PushButton6") << "PushButton6"
                                     << "Save Results As Text File" << QRect(8, 455, 256, 27);
        QTest::addRow("PushButton3") << "PushButton3"
                                     << "Print Results" << QRect(272, 455, 256, 27);
        QTest::addRow("PushButton7") << "PushButton7"
                                     << "Copy Results To Clipboard" << QRect(8, 489, 256, 27);
        QTest::addRow("PushButton5") << "PushButton5"
                                     << "Clear Results" << QRect(272, 489, 256, 27);
        QTest::addRow("PushButton11") << "PushButton11"
                                      << "Options…" << QRect(8, 523, 256, 27);
    }

    void buttonsHaveTheirCaptionsPlacesAndBoldFont()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QRect, place);
        const auto* button = form().findChild<QPushButton*>(name);
        QVERIFY(button);
        // The mnemonic marker is stripped before comparing, so the caption check holds whatever
        // letter a button uses.
        QCOMPARE(common::captionWithoutMnemonic(button->text()), caption);
        QCOMPARE(button->geometry(), place);
        QCOMPARE(button->font().pointSizeF(), 11.25);
        QVERIFY(button->font().bold());
    }

    void windowIsFixedWhiteAndCaptioned()
    {
        Form1& window = form();
        QCOMPARE(window.size(), QSize(536, 557));
        // Equal minimum and maximum sizes make the window fixed-size.
        QCOMPARE(window.minimumSize(), window.maximumSize());
        QVERIFY(!(window.windowFlags() & Qt::WindowMaximizeButtonHint));
        QCOMPARE(window.palette().color(QPalette::Window), QColor(Qt::white));
        QCOMPARE(window.windowTitle(), QStringLiteral("Quillstrip Software"));
        QVERIFY(!window.windowIcon().isNull());
        QCOMPARE(common::applicationTitle(), QStringLiteral("Quillstrip"));
        QCOMPARE(window.Text1->geometry(), QRect(8, 42, 520, 148));
        QCOMPARE(window.Text2->geometry(), QRect(8, 300, 520, 148));
        QCOMPARE(window.font().pointSizeF(), 9.0);
        QVERIFY(window.Text1->text().isEmpty());
        QVERIFY(window.Text2->text().isEmpty());
    }

    void tabOrderFollowsTheDesign()
    {
        const QStringList& expected = designTabOrder;
        Form1& window = form();
        QStringList order;
        // Follows the focus chain from the input box for one full cycle and keeps only names from
        // the design list. Other widgets in the chain, such as the options button, are skipped.
        QWidget* widget = window.Text1;
        do {
            if (expected.contains(widget->objectName())) {
                order << widget->objectName();
            }
            widget = widget->nextInFocusChain();
        } while (widget != window.Text1);
        QCOMPARE(order, expected);
    }

    // From start-up, with keys alone: the input box has the focus, Tab and Shift+Tab walk the
    // design's order (out of both text boxes too) and wrap around.
    void keyboardStartsInTheInputAndTabWalksTheDesign()
    {
        // The options button is outside the design order and comes last. The walk ends back at
        // Text1, which checks the wrap-around.
        const QStringList expected = designTabOrder + QStringList{"PushButton11", "Text1"};
        Form1& window = form();
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QCOMPARE(testsupport::focusWalk(expected.size()), expected);
        QCOMPARE(testsupport::focusWalk(expected.size(), true), expected);
        // The input stays empty, so Tab pressed inside a text box moves the focus rather than
        // typing a tab character.
        QVERIFY(window.Text1->text().isEmpty());
    }

    // Every push button has an Alt+letter of its own, which presses it; Return presses the
    // focused button.
    void mnemonicsAndReturnPressButtons()
    {
        Form1& window = form();
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QSet<int> mnemonics;
        for (const QPushButton* button : window.findChildren<QPushButton*>()) {
            const QKeySequence mnemonic = QKeySequence::mnemonic(button->text());
            QVERIFY2(!mnemonic.isEmpty(), qPrintable(button->objectName()));
            mnemonics.insert(mnemonic[0].toCombined());
        }
        // A set holds each mnemonic once, so equal sizes prove that no two buttons share a
        // mnemonic.
        QCOMPARE(mnemonics.size(), window.findChildren<QPushButton*>().size());

        // A mnemonic shows the button pressed for a moment, then clicks it.
        QTest::keyClick(&window, Qt::Key_E, Qt::AltModifier);
        // Alt+E presses the sample button. The click comes only after the pressed look has shown
        // for a moment, so the result is awaited with QTRY_COMPARE.
        QTRY_COMPARE(window.Text1->text(), mainwin::sampleText());
        window.PushButton1->setFocus();
        QTest::keyClick(window.PushButton1, Qt::Key_Return);
        QVERIFY(window.Text1->text().isEmpty());
        window.PushButton8->setFocus();
        QTest::keyClick(window.PushButton8, Qt::Key_Enter);
        QCOMPARE(window.Text1->text(), mainwin::sampleText());
    }

    // Alt+N shows the options stored; what the user chooses is stored and every later conversion
    // hands it to the transformer after the two paths, also in a window made anew (a restart),
    // but for how to read 8-bit files: the window's own text is in the system's page.
    void chosenOptionsAreStoredAndReachTheTransformer()
    {
        using Options = common::ConversionOptions;
        const Options chosen{Options::Language::German,
                             Options::Scripts::Latin,
                             Options::LineEnds::Lf,
                             Options::EightBitText::Detect};
        const QStringList chosenArguments{
            "--lang=de", "--scripts=latin", "--eol=lf", "--from=auto"};
        Form1& window = form();
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QVERIFY(window.PushButton11->toolTip().endsWith(QStringLiteral("(Alt+N)")));
        m_ui->answerConversionOptions(chosen);
        QTest::keyClick(&window, Qt::Key_N, Qt::AltModifier);
        QTRY_COMPARE(m_ui->callsTo(QStringLiteral("conversionOptionsDialog")).size(), 1);
        // Nothing was stored yet, so the dialog receives no arguments; it receives the stored
        // options as arguments.
        QCOMPARE(m_ui->calls().last().arguments, QStringList());
        QCOMPARE(Options::read(*m_settings), chosen);

        // This form() call is the restart: the old window is gone and `window` dangles, so the
        // rest goes through m_form. Two answers are queued: a cancel for the dialog, then one for
        // the Done message.
        form().Text1->setText(QStringLiteral("text"));
        m_ui->answerConversionOptions(std::nullopt).answerMessageBox();
        m_form->PushButton11->click();
        QCOMPARE(m_ui->calls().last().arguments, chosenArguments);
        QCOMPARE(Options::read(*m_settings), chosen); // cancelled: kept
        m_form->PushButton2->click();
        // The first two arguments are the input and output paths. The 8-bit reading choice is
        // dropped and a report flag is added.
        QCOMPARE(m_transformer->startedArguments.mid(2),
                 chosenArguments.mid(0, 3) + QStringList{QStringLiteral("--report")});
        QCOMPARE(m_form->Text2->text(), QStringLiteral("text\r\n"));
    }

    // The choice that cannot be kept is said, and the stored options stay as they were.
    void optionsThatCannotBeStoredAreReported()
    {
        // Swapped in before the window is built, because the window keeps a reference to whichever
        // store it was given.
        m_settings = std::make_unique<RefusingSettings>();
        Form1& window = form();
        m_ui->answerConversionOptions(
                common::ConversionOptions{common::ConversionOptions::Language::German})
            .answerMessageBox();
        window.PushButton11->click();
        QCOMPARE(errorReportLines(), QStringList{QStringLiteral("102")});
        QVERIFY(m_ui->messageTexts().value(0).contains(
            QStringLiteral("in Quillstrip_Tool2021/08/31.Form1.PushButton11_Click at line 102")));
        QCOMPARE(common::ConversionOptions::read(*m_settings), common::ConversionOptions());
    }

    void loadWithoutOptionalFilesShowsNothing()
    {
        Form1& window = form();
        // No optional files means no UI service call at all during construction: no message, no
        // pointer loading and no page opened.
        QVERIFY(m_ui->calls().isEmpty());
        QVERIFY(window.styleSheet().isEmpty());
    }

    void skinFileColoursAndSkinsTheWindow()
    {
        QVERIFY(QDir(m_appFolder->path()).mkpath(QStringLiteral("x")));
        writeFile(m_appFolder->filePath(QStringLiteral("x/o.cjs")), "QPushButton { color: navy; }");
        Form1& window = form();
        // A skin file present makes the window background take the button colour as well as
        // applying the file's text as the style sheet.
        QCOMPARE(window.palette().color(QPalette::Window),
                 window.palette().color(QPalette::Button));
        QCOMPARE(window.styleSheet(), QStringLiteral("QPushButton { color: navy; }"));
        QVERIFY(m_ui->calls().isEmpty());
    }

    void handCursorFileBecomesTheCustomPointer()
    {
        const QString cursor = m_appFolder->filePath(QStringLiteral("HAND-M.CUR"));
        // Only needs to be a file the pointer loader accepts, so the window loads it without any
        // message.
        writeFile(cursor, QByteArray("\0\0\2\0", 4) + QByteArray(64, '\0'));
        form();
        QCOMPARE(m_ui->callsTo(QStringLiteral("loadCustomPointer")).value(0).arguments,
                 QStringList{cursor});
        QVERIFY(m_ui->messageTexts().isEmpty());
    }

    void unreadableHandCursorIsReportedAndLoadGoesOn()
    {
        writeFile(m_appFolder->filePath(QStringLiteral("HAND-M.CUR")), "not a picture");
        m_ui->answerMessageBox();
        Form1& window = form();
        QCOMPARE(errorReportLines(), QStringList{QStringLiteral("108")});
        QVERIFY(m_ui->messageTexts().value(0).contains(
            QStringLiteral("in Quillstrip_Tool2021/08/31.Form1.Form_Load at line 108")));
        // The failed pointer load is reported, but construction goes on, as the title set later
        // shows.
        QCOMPARE(window.windowTitle(), QStringLiteral("Quillstrip Software"));
    }

    void homePageOpensOnARollOfSevenOnly_data()
    {
        QTest::addColumn<int>("roll");
        QTest::addColumn<bool>("opened");
        QTest::addRow("seven") << 7 << true;
        QTest::addRow("one") << 1 << false;
        QTest::addRow("hundred") << 100 << false;
    }

    void homePageOpensOnARollOfSevenOnly()
    {
        QFETCH(int, roll);
        QFETCH(bool, opened);
        // The roll is a callable the window consults while loading, so a lambda returning a fixed
        // value picks the case.
        form([roll] { return roll; });
        const auto urls = m_ui->callsTo(QStringLiteral("openUrl"));
        QCOMPARE(urls.size(), opened ? 1 : 0);
        if (opened) {
            QCOMPARE(urls.value(0).arguments.value(0), common::build::homePage());
        }
    }

    void hoverShowsHandOverButtonsAndDefaultElsewhere()
    {
        Form1& window = form();
        moveMouseOver(window.PushButton9);
        // The custom hand pointer is shown over buttons, and the default pointer over a text box's
        // viewport and over the bare window.
        QCOMPARE(m_ui->pointer(&window), Pointer::Custom);
        moveMouseOver(window.Text1->viewport());
        QCOMPARE(m_ui->pointer(&window), Pointer::Default);
        moveMouseOver(window.PushButton2);
        moveMouseOver(&window);
        QCOMPARE(m_ui->pointer(&window), Pointer::Default);
    }

    // --- Start Conversion ---

    void emptyInputOnlyAsksForText()
    {
        Form1& window = form();
        window.Text2->setText(QStringLiteral("earlier result"));
        // Two answers for two presses. If the busy flag stayed set after the first press, the
        // second would not ask again.
        m_ui->answerMessageBox().answerMessageBox();
        window.PushButton2->click();
        window.PushButton2->click(); // the flag was cleared: the same answer again
        QCOMPARE(m_ui->messageTexts(),
                 QStringList(2, QStringLiteral("You forgot to load text to convert.")));
        QCOMPARE(window.Text2->text(), QStringLiteral("earlier result"));
        QCOMPARE(m_transformer->starts, 0);
        // The empty check comes before the pointer turns busy and before any temporary file is
        // made.
        QVERIFY(pointerChanges().isEmpty());
        QVERIFY(filesLeftInTemp().isEmpty());
    }

    void controlKeysPressTheirButtons()
    {
        Form1& window = form();
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        m_ui->answerMessageBox().answerMessageBox();
        // Ctrl with either Return or the keypad Enter starts a conversion; with empty input each
        // press gives the reminder.
        QTest::keyClick(&window, Qt::Key_Return, Qt::ControlModifier);
        QTest::keyClick(&window, Qt::Key_Enter, Qt::ControlModifier);
        QCOMPARE(m_ui->messageTexts(),
                 QStringList(2, QStringLiteral("You forgot to load text to convert.")));
    }

    void blanksAloneAreTextToConvert()
    {
        Form1& window = form();
        window.Text1->setText(QStringLiteral(" "));
        m_ui->answerMessageBox();
        window.PushButton2->click();
        // A lone space is not empty input: the transformer starts, and the copied result comes
        // back with a CR LF appended.
        QCOMPARE(m_transformer->starts, 1);
        QCOMPARE(window.Text2->text(), QStringLiteral(" \r\n"));
        QCOMPARE(m_ui->messageTexts(), QStringList{QStringLiteral("Done.")});
    }

    void conversionRunsTheTransformerAndCleansUp()
    {
        Form1& window = form();
        window.Text1->setText(QStringLiteral("line one\nline two\n"));
        m_ui->answerMessageBox();
        window.PushButton2->click();
        // One line end is added to the input, matching its LF lines; "abc" with no line end gets
        // CR LF in other tests.
        QCOMPARE(m_transformer->startedInput, QByteArray("line one\nline two\n\n"));
        QCOMPARE(m_transformer->startedArguments.mid(2), QStringList{QStringLiteral("--report")});
        QCOMPARE(window.Text2->text(), QStringLiteral("line one\nline two\n\n"));
        QCOMPARE(pointerChanges(), (QStringList{"Busy", "Default"}));
        QCOMPARE(m_ui->messageTexts(), QStringList{QStringLiteral("Done.")});
        QCOMPARE(filesLeftInTemp(), QStringList());
    }

    // The result box keeps the line ends the transformer wrote, and saving writes them so; a text
    // with LF lines goes to the transformer with LF.
    void resultsKeepTheirLineEndsForReal()
    {
        using Options = common::ConversionOptions;
        engine::SystemProcessRunner transformer;
        Form1& window = formWith(transformer);
        const QString path = m_temp->filePath(QStringLiteral("out.txt"));
        // LF output is requested. Input with CR LF lines then comes back with LF lines, and saving
        // adds one more LF.
        Options{{}, {}, Options::LineEnds::Lf}.write(*m_settings);
        window.Text1->setText(QStringLiteral("caf\u00e9\r\nna\u00efve"));
        m_ui->answerMessageBox().answerSaveFileDialog(path);
        window.PushButton2->click();
        QCOMPARE(window.Text2->text(), QStringLiteral("cafe\nnaive\n"));
        window.PushButton6->click();
        QCOMPARE(readFile(path), QByteArray("cafe\nnaive\n\n"));

        // With Keep, input that already has LF lines comes back with LF lines.
        Options{{}, {}, Options::LineEnds::Keep}.write(*m_settings);
        window.Text1->setText(QStringLiteral("caf\u00e9\nna\u00efve"));
        m_ui->answerMessageBox();
        window.PushButton2->click();
        QCOMPARE(window.Text2->text(), QStringLiteral("cafe\nnaive\n"));
    }

    // The window writes its text in the system's code page; how to read 8-bit files is for the
    // user's files, never for that text.
    void ownTextIsReadInTheSystemsPageWhateverTheOptionsSayForReal()
    {
        using Options = common::ConversionOptions;
        const QByteArray locale = qgetenv("LC_ALL");
        // The guard restores LC_ALL when the scope ends, also when a QCOMPARE returns early.
        const auto restore = qScopeGuard([&] { qputenv("LC_ALL", locale); });
        qputenv("LC_ALL", "fr_FR.ISO-8859-1");
        engine::SystemProcessRunner transformer;
        Form1& window = formWith(transformer);
        // Both 8-bit choices must give the same result, because the window's own text never goes
        // through them.
        for (const auto choice :
             {Options::EightBitText::Windows1251, Options::EightBitText::Detect}) {
            Options{{}, {}, {}, choice}.write(*m_settings);
            window.Text1->setText(
                QStringLiteral("Cr\u00e8me br\u00fbl\u00e9e \u00e0 la fran\u00e7aise"));
            m_ui->answerMessageBox();
            window.PushButton2->click();
            QCOMPARE(window.Text2->text(), QStringLiteral("Creme brulee a la francaise\r\n"));
        }
        QCOMPARE(m_ui->messageTexts(), (QStringList{"Done.", "Done."}));
    }

    // The code page guessed for a loaded file is named when that text is converted, not once it
    // was edited.
    void aGuessedCodePageIsNamedForReal()
    {
        using Options = common::ConversionOptions;
        const QString path = m_temp->filePath(QStringLiteral("polish.txt"));
        const QString polish =
            QStringLiteral("Za\u017c\u00f3\u0142\u0107 g\u0119\u015bl\u0105 ja\u017a\u0144, "
                           "pchn\u0105\u0107 w t\u0119 \u0142\u00f3d\u017a je\u017ca.");
        // The file is written in Windows-1250 and the options say to detect, so the load has to
        // guess the code page.
        writeFile(path, common::encodeEightBit(polish, transformer::EightBitCodePage::Windows1250));
        Options{{}, {}, {}, Options::EightBitText::Detect}.write(*m_settings);
        engine::SystemProcessRunner transformer;
        Form1& window = formWith(transformer);
        // One file answer for the load, then one message answer for each of the two Done messages.
        m_ui->answerOpenFileDialog({path}).answerMessageBox().answerMessageBox();
        window.PushButton4->click();
        window.PushButton2->click();
        QCOMPARE(window.Text2->text(),
                 QStringLiteral("Zazolc gesla jazn, pchnac w te lodz jeza.\r\n"));
        window.Text1->setText(window.Text1->text() + QStringLiteral(" Koniec."));
        window.PushButton2->click();
        // The guess is named only for the first conversion; after the text was edited, the plain
        // Done comes back.
        QCOMPARE(
            m_ui->messageTexts(),
            (QStringList{"Done.\r\rThe text's code page was guessed as windows-1250.", "Done."}));
    }

    void sampleIsConvertedForReal()
    {
        engine::SystemProcessRunner transformer;
        Form1& window = formWith(transformer);
        m_ui->answerMessageBox();
        window.PushButton8->click();
        window.PushButton2->click();
        QCOMPARE(window.Text2->text(),
                 QStringLiteral("Pokemon becomes Pokemon and Oland becomes Oland\r\n"));
        QCOMPARE(m_ui->messageTexts(), QStringList{QStringLiteral("Done.")});
        QCOMPARE(filesLeftInTemp(), QStringList());
    }

    // The characters that became "?", or were kept, are counted, the most frequent first.
    void charactersWithoutAPlainFormAreCountedForReal()
    {
        using Options = common::ConversionOptions;
        engine::SystemProcessRunner transformer;
        Form1& window = formWith(transformer);
        window.Text1->setText(QString::fromUtf8("\u2603 caf\u00E9 \u4E2D\u4E2D"));
        m_ui->answerMessageBox().answerMessageBox();
        window.PushButton2->click();
        // Without a plain form, the snowman and the two CJK characters become "?". The second
        // press converts the same input again with Scripts set to Keep.
        QCOMPARE(window.Text2->text(), QStringLiteral("? cafe ??\r\n"));

        Options{{}, Options::Scripts::Keep}.write(*m_settings);
        window.PushButton2->click();
        QCOMPARE(window.Text2->text(), QString::fromUtf8("\u2603 cafe \u4E2D\u4E2D\r\n"));
        // The report counts three characters, the repeated CJK character (2) before the snowman
        // (1).
        QCOMPARE(
            m_ui->messageTexts(),
            (QStringList{QString::fromUtf8("Done.\r\r3 characters had no plain form: \u4E2D (2), "
                                           "\u2603 (1)"),
                         QString::fromUtf8("Done.\r\r3 characters had no plain form and were "
                                           "kept unchanged: \u4E2D (2), \u2603 (1)")}));
    }

    void failedTransformerIsReportedWithItsDiagnostic()
    {
        m_transformer->writesOutput = false;
        m_transformer->status = 1;
        // Only the part after the leading name and its colon is expected at the end of the failure
        // message.
        m_transformer->diagnostic = QStringLiteral("DavadovuDiDuzid: /tmp/in: disk full");
        Form1& window = form();
        window.Text1->setText(QStringLiteral("abc"));
        m_ui->answerMessageBox();
        window.PushButton2->click();
        const QStringList messages = m_ui->messageTexts();
        QCOMPARE(messages.size(), 1);
        QVERIFY(messages[0].startsWith(QStringLiteral("The conversion failed.")));
        QVERIFY(messages[0].endsWith(QStringLiteral("\r\r/tmp/in: disk full")));
        QVERIFY(window.Text2->text().isEmpty());
        QCOMPARE(pointerChanges(), (QStringList{"Busy", "Default"}));
        QCOMPARE(filesLeftInTemp(), QStringList());
    }

    void transformerThatCannotStartIsReported()
    {
        // Makes the fake's start fail, so the transformer never runs and no Done is shown.
        m_transformer->failStartWith = 70;
        Form1& window = form();
        window.Text1->setText(QStringLiteral("abc"));
        m_ui->answerMessageBox();
        window.PushButton2->click();
        QVERIFY(m_ui->messageTexts().value(0).startsWith(QStringLiteral("The conversion failed.")));
        QVERIFY(!m_ui->messageTexts().contains(QStringLiteral("Done.")));
        QCOMPARE(filesLeftInTemp(), QStringList());
    }

    // A step that throws is reported with its line and the handler goes on with the next one, so
    // the result box, the pointer, the files and the guard are cleaned up and the next press
    // converts.
    void failingStepIsReportedAndTheRestOfTheHandlerRuns()
    {
        Form1& window = form();
        window.Text1->setText(QStringLiteral("abc"));
        window.Text2->setText(QStringLiteral("earlier result"));
        // Keeps the working start handler so it can be put back for the second press.
        const auto convert =
            std::exchange(m_transformer->onStart, [](const QString&, const QStringList&) {
                throw common::AppError(common::AppError::PermissionDenied,
                                       QStringLiteral("Permission denied"));
            });
        // Three answers: the error report and the failure message for this press, and the Done of
        // the later press.
        m_ui->answerMessageBox().answerMessageBox().answerMessageBox();
        window.PushButton2->click();
        const QStringList messages = m_ui->messageTexts();
        QCOMPARE(errorReportLines(), QStringList{QStringLiteral("124")});
        QVERIFY(messages.value(0).startsWith(
            QStringLiteral("Permission denied\r\nin "
                           "Quillstrip_Tool2021/08/31.Form1.PushButton2_Click at line 124\r\r")));
        QCOMPARE(messages.size(), 2);
        QVERIFY(messages[1].startsWith(QStringLiteral("The conversion failed.")));
        // The earlier result is cleared even though this run failed.
        QVERIFY(window.Text2->text().isEmpty());
        QCOMPARE(pointerChanges(), (QStringList{"Busy", "Default"}));
        QCOMPARE(filesLeftInTemp(), QStringList());

        m_transformer->onStart = convert;
        window.PushButton2->click();
        QCOMPARE(window.Text2->text(), QStringLiteral("abc\r\n"));
        QCOMPARE(m_ui->messageTexts().mid(2), QStringList{QStringLiteral("Done.")});
    }

    void temporaryFolderOpenToOthersIsPassedOver()
    {
#ifdef Q_OS_UNIX
        // Someone else's idea of the private folder: readable by others, so it gets no text.
        const QString folder = m_temp->filePath(QStringLiteral("quillstrip-%1").arg(::getuid()));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::setPermissions(folder,
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                          QFile::ReadOther | QFile::ExeOther));
        Form1& window = form();
        window.Text1->setText(QStringLiteral("abc"));
        m_ui->answerMessageBox();
        window.PushButton2->click();
        QCOMPARE(m_ui->messageTexts(), QStringList{QStringLiteral("Done.")});
        QCOMPARE(window.Text2->text(), QStringLiteral("abc\r\n"));
        QVERIFY(QDir(folder).isEmpty());
#else
        QSKIP("The private temporary folder exists on POSIX only.");
#endif
    }

    void noUsableTemporaryFolderIsOneMessage()
    {
#ifdef Q_OS_UNIX
        const QString missing = m_temp->filePath(QStringLiteral("missing"));
        // TEMP names a path that does not exist, and XDG_CACHE_HOME names a regular file. Neither
        // place can hold the private folder.
        qputenv("TEMP", QFile::encodeName(missing));
        QFile notAFolder(m_temp->filePath(QStringLiteral("file")));
        QVERIFY(notAFolder.open(QIODevice::WriteOnly));
        const QByteArray cacheHome = qgetenv("XDG_CACHE_HOME");
        qputenv("XDG_CACHE_HOME", QFile::encodeName(notAFolder.fileName()));
        const auto restore = qScopeGuard([&] { qputenv("XDG_CACHE_HOME", cacheHome); });
        Form1& window = form();
        window.Text1->setText(QStringLiteral("abc"));
        m_ui->answerMessageBox();
        window.PushButton2->click();
        // The outcome is a single failure message naming the missing path, and the transformer is
        // never started. The pointer is still restored, and TEMP is reset by the next init().
        QCOMPARE(m_ui->messageTexts().size(), 1);
        QVERIFY(m_ui->messageTexts().value(0).startsWith(QStringLiteral("The conversion failed.")));
        QVERIFY(m_ui->messageTexts().value(0).contains(missing));
        QCOMPARE(m_transformer->starts, 0);
        QCOMPARE(pointerChanges(), (QStringList{"Busy", "Default"}));
#else
        QSKIP("The private temporary folder exists on POSIX only.");
#endif
    }

    void secondPressAndEditsDuringARunChangeNothing()
    {
        Form1& window = form();
        window.Text1->setText(QStringLiteral("first"));
        // Runs at the first poll, while the conversion is under way: a second press and an edit of
        // the input. Neither may start another run or change what is converted.
        m_transformer->duringRun = [&] {
            window.PushButton2->click();
            window.Text1->setText(QStringLiteral("second"));
        };
        m_ui->answerMessageBox();
        window.PushButton2->click();
        QCOMPARE(m_transformer->starts, 1);
        QCOMPARE(window.Text2->text(), QStringLiteral("first\r\n"));
        QCOMPARE(m_ui->messageTexts(), QStringList{QStringLiteral("Done.")});
    }

    void hourglassSurvivesHoveringDuringARun()
    {
        Form1& window = form();
        window.Text1->setText(QStringLiteral("abc"));
        QList<Pointer> duringRun;
        m_transformer->duringRun = [&] {
            moveMouseOver(window.PushButton3);
            duringRun << m_ui->pointer(&window);
            moveMouseOver(window.Text2->viewport());
            duringRun << m_ui->pointer(&window);
            moveMouseOver(&window);
            duringRun << m_ui->pointer(&window);
        };
        m_ui->answerMessageBox();
        window.PushButton2->click();
        // The busy pointer stays over a button, a text box and the bare window during the run.
        // Hovering restores the hand only after the run ends.
        QCOMPARE(duringRun, QList<Pointer>(3, Pointer::Busy));
        moveMouseOver(window.PushButton3);
        QCOMPARE(m_ui->pointer(&window), Pointer::Custom);
    }

    // --- the text commands ---

    void clearAndSampleReplaceTheBoxes()
    {
        Form1& window = form();
        window.Text1->setText(QStringLiteral("old"));
        window.PushButton8->click();
        QCOMPARE(window.Text1->text(),
                 QStringLiteral("Pok\u00e9mon becomes Pokemon and \u00d6land becomes Oland"));
        // 47 characters: each accented letter is a single precomposed character.
        QCOMPARE(window.Text1->text().size(), 47);
        window.PushButton1->click();
        QVERIFY(window.Text1->text().isEmpty());
        window.Text2->setText(QStringLiteral("result"));
        window.PushButton5->click();
        QVERIFY(window.Text2->text().isEmpty());
    }

    void loadReplacesTheInputWithTheFile()
    {
        const QString path = m_temp->filePath(QStringLiteral("in.txt"));
        // UTF-8 bytes with a CR LF line end are read as text, and the line end is kept unchanged.
        writeFile(path, "caf\xc3\xa9\r\nsecond");
        Form1& window = form();
        window.Text1->setText(QStringLiteral("old"));
        m_ui->answerOpenFileDialog({path});
        window.PushButton4->click();
        QCOMPARE(window.Text1->text(), QStringLiteral("caf\u00e9\r\nsecond"));
        QCOMPARE(pointerChanges(), (QStringList{"Busy", "Default"}));
        const auto dialog = m_ui->callsTo(QStringLiteral("openFileDialog")).value(0).arguments;
        // The second dialog argument is the file-type filter, with its pattern pairs separated by
        // '|'.
        QCOMPARE(dialog.value(1), QStringLiteral("Text Files (*.txt)|*.txt|All Files (*.*)|*.*|"));
    }

    // 8-bit text is read as the options say, as the batch reads it.
    void loadReadsEightBitTextByTheOptions()
    {
        using Options = common::ConversionOptions;
        const QString path = m_temp->filePath(QStringLiteral("polish.txt"));
        writeFile(path,
                  "\xa3\xf3"
                  "d\x9f"); // "\u0141\u00f3d\u017a" in Windows-1250
        Form1& window = form();
        m_ui->answerOpenFileDialog({path}).answerOpenFileDialog({path});
        window.PushButton4->click();
        // With no option stored, 8-bit bytes are read as Windows-1252.
        QCOMPARE(window.Text1->text(), QStringLiteral("\u00a3\u00f3d\u0178")); // Windows-1252
        Options{{}, {}, {}, Options::EightBitText::Windows1250}.write(*m_settings);
        window.PushButton4->click();
        QCOMPARE(window.Text1->text(), QStringLiteral("\u0141\u00f3d\u017a"));
    }

    void loadWarnsOfABinaryFileAndKeepsTheInput()
    {
        const QString path = m_temp->filePath(QStringLiteral("picture.png"));
        // The bytes of a binary file: the load reports the path as not text and keeps the old
        // input.
        writeFile(path, QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
        Form1& window = form();
        window.Text1->setText(QStringLiteral("old"));
        m_ui->answerOpenFileDialog({path}).answerMessageBox();
        window.PushButton4->click();
        QCOMPARE(window.Text1->text(), QStringLiteral("old"));
        QCOMPARE(m_ui->messageTexts(), QStringList{path + QStringLiteral(": not a text file")});
        QCOMPARE(pointerChanges(), (QStringList{"Busy", "Default"}));
    }

    void cancelledDialogsChangeNothing()
    {
        Form1& window = form();
        window.Text1->setText(QStringLiteral("input"));
        window.Text2->setText(QStringLiteral("result"));
        // Empty answers cancel both dialogs. The pointer never turns busy, so the busy state
        // starts only once a path was chosen.
        m_ui->answerOpenFileDialog({}).answerSaveFileDialog({});
        window.PushButton4->click();
        window.PushButton6->click();
        QCOMPARE(window.Text1->text(), QStringLiteral("input"));
        QCOMPARE(window.Text2->text(), QStringLiteral("result"));
        QVERIFY(pointerChanges().isEmpty());
        QCOMPARE(m_ui->pointer(&window), Pointer::Default);
        QVERIFY(m_ui->messageTexts().isEmpty());
    }

    void saveReplacesAnExistingFileWithoutAsking()
    {
        const QString path = m_temp->filePath(QStringLiteral("out.txt"));
        writeFile(path, "a much longer earlier content");
        Form1& window = form();
        window.Text2->setText(QStringLiteral("new"));
        m_ui->answerSaveFileDialog(path);
        window.PushButton6->click();
        // The longer earlier content is gone entirely, and the saved text gets CR LF appended.
        QCOMPARE(readFile(path), QByteArray("new\r\n"));
        const auto dialog = m_ui->callsTo(QStringLiteral("saveFileDialog")).value(0).arguments;
        QCOMPARE(
            dialog.mid(0, 3),
            (QStringList{"Save", "Text Files (*.txt)|*.txt|All Files (*.*)|*.*|", "0x280201"}));
        QCOMPARE(pointerChanges(), (QStringList{"Busy", "Default"}));
        QVERIFY(m_ui->messageTexts().isEmpty());
    }

    void unwritableSaveIsReportedAndThePointerRestored()
    {
        Form1& window = form();
        // The chosen path's folder does not exist, so writing fails. The error is reported and the
        // pointer still goes back to default.
        m_ui->answerSaveFileDialog(m_temp->filePath(QStringLiteral("missing/out.txt")))
            .answerMessageBox();
        window.PushButton6->click();
        QCOMPARE(errorReportLines(), QStringList{QStringLiteral("122")});
        QCOMPARE(pointerChanges(), (QStringList{"Busy", "Default"}));
    }

    void copyPutsTheResultOnTheClipboardAndConfirms_data()
    {
        QTest::addColumn<int>("busyAttempts");
        QTest::addColumn<QString>("clipboard");
        QTest::addRow("free clipboard") << 0 << "the result";
        QTest::addRow("held for a while") << 999 << "the result";
        // The first given number of clipboard calls fail. The copy survives 999 failures and gives
        // up at 2000, so the window's retry limit lies between these counts. The confirmation
        // appears in every case.
        QTest::addRow("held for good") << 2000 << "";
    }

    void copyPutsTheResultOnTheClipboardAndConfirms()
    {
        QFETCH(int, busyAttempts);
        QFETCH(QString, clipboard);
        Form1& window = form();
        window.Text2->setText(QStringLiteral("the result"));
        m_ui->failClipboardCalls(busyAttempts);
        m_ui->answerMessageBox();
        window.PushButton7->click();
        QCOMPARE(m_ui->clipboardText(), clipboard);
        QCOMPARE(m_ui->messageTexts(),
                 QStringList{QStringLiteral(
                     "Results have been copied to the clipboard.\r\rClick a text area where you "
                     "normally type and press Ctrl+V to paste the clipboard.")});
    }

    void printWithoutPrinterReportsBothStepsAndRestoresThePointer()
    {
        Form1& window = form();
        window.Text2->setText(QStringLiteral("to print"));
        m_ui->setPrinterAvailable(false);
        m_ui->answerMessageBox().answerMessageBox();
        window.PushButton3->click();
        // With no printer, two separate steps are reported, and the pointer is still restored.
        QCOMPARE(errorReportLines(), (QStringList{"110", "112"}));
        QCOMPARE(pointerChanges(), (QStringList{"Busy", "Default"}));
    }

    void printHandsTheResultToThePrinterAndSkipsAnEmptyOne()
    {
        Form1& window = form();
        // With an empty result box, nothing is handed to the printer.
        window.PushButton3->click();
        QVERIFY(m_ui->printedDocuments().isEmpty());
        window.Text2->setText(QStringLiteral("line\r\nnext"));
        window.PushButton3->click();
        // The printed document gets a trailing LF added to the result text.
        QCOMPARE(m_ui->printedDocuments(), QStringList{QStringLiteral("line\r\nnext\n")});
    }

    void helpNamesBothAddresses()
    {
        Form1& window = form();
        m_ui->answerMessageBox();
        window.PushButton9->click();
        QCOMPARE(m_ui->messageTexts(),
                 QStringList{QStringLiteral("If the software does not produce results, you may "
                                            "need to download and install the latest .NET "
                                            "Framework found at: ") +
                             common::build::dotNetFrameworkPage() + QStringLiteral("\r\r") +
                             QStringLiteral("Questions? Please contact Team Corvanta at ") +
                             common::build::contactPage()});
        // The second messageBox argument is the title, here the application title.
        QCOMPARE(m_ui->callsTo(QStringLiteral("messageBox")).value(0).arguments.value(1),
                 QStringLiteral("Quillstrip"));
    }

    void batchCommandAsksForTheBatchWindowAndHides()
    {
        Form1& window = form();
        window.show();
        QSignalSpy requested(&window, &Form1::batchWindowRequested);
        window.PushButton10->click();
        // One request signal, and the window hides itself so the batch window can take over.
        QCOMPARE(requested.size(), 1);
        QVERIFY(window.isHidden());
    }

    void closingTellsTheOwner()
    {
        Form1& window = form();
        window.show();
        QSignalSpy closed(&window, &Form1::closed);
        window.close();
        QCOMPARE(closed.size(), 1);
    }
};

QTEST_MAIN(Form1Test)
#include "Form1Test.moc"

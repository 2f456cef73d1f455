/*
 * Runs the main window's button commands other than the conversion. Each command hands its
 * numbered steps to runHandler, under a location made of Form1 and the button's click handler
 * name, and exitHandler ends a handler early. Load and save share one dialog request, so each sets
 * the fields it needs before opening it. Loading keeps the text as the input box holds it,
 * together with the guessed code page, for startConversion to use later. The busy flag is set
 * around loading, saving and printing.
 */
#include "ui/main/TextCommands.h"

#include "common/BuildConfig.h"
#include "common/ConversionOptions.h"
#include "common/FileHelpers.h"
#include "common/HandlerRunner.h"
#include "common/TextFileCheck.h"
#include "ui/main/ClipboardProcedures.h"
#include "ui/main/Form1.h"
#include "ui/main/TextBox.h"

#include <QDir>

namespace mainwin {

using common::exitHandler;
using common::ifThen;

namespace {

// Save dialog flags: long file names, Explorer style, multiple selection, read-only box ticked.
// The overwrite prompt is not among them, so an existing file is replaced without a question.
constexpr quint32 SaveDialogFlags =
    common::fileDialogFlags::LongNames | common::fileDialogFlags::Explorer |
    common::fileDialogFlags::AllowMultiSelect | common::fileDialogFlags::ReadOnly;
// The assertion fixes the combined value, so a change to any of the four flag constants stops the
// build here.
static_assert(SaveDialogFlags == 2621953);

} // namespace

QString sampleText()
{
    return QStringLiteral("Pok\u00e9mon becomes Pokemon and \u00d6land becomes Oland");
}

QString textFileFilter()
{
    // Bars separate the description and pattern pairs: Text Files with *.txt, then All Files with
    // *.*.
    return QStringLiteral("Text Files (*.txt)|*.txt|All Files (*.*)|*.*|");
}

TextCommands::TextCommands(Form1& window,
                           common::UiServices& ui,
                           engine::ProcessRunner& transformerRunner,
                           const common::SettingsStore& settings)
    : m_window(window)
    , m_ui(ui)
    , m_transformerRunner(transformerRunner)
    , m_settings(settings)
    , m_busy(ui, window)
{
    // The request names the window as its owner for both the open and the save dialog.
    m_commonDialog1.owner = &window;
}

QString TextCommands::location(const char* handler) const
{
    return common::handlerLocation(QStringLiteral("Form1"), QString::fromLatin1(handler));
}

void TextCommands::clearText()
{
    // setText with an empty string also resets the box's line end to CR LF, since there is no line
    // end to copy; Clear Results does the same for Text2.
    common::runHandler(m_ui,
                       location("PushButton1_Click"),
                       {
                           {100, [&] { m_window.Text1->setText({}); }},
                       });
}

void TextCommands::loadTextFromFile()
{
    // Load starts from the platform's own title and flags rather than those the last save left.
    common::runHandler(
        m_ui,
        location("PushButton4_Click"),
        {
            {100,
             [&] {
                 m_commonDialog1.fileName.clear();
                 m_commonDialog1.title.clear();
                 m_commonDialog1.flags = 0;
             }},
            {102, [&] { m_commonDialog1.filter = textFileFilter(); }},
            {104,
             [&] { m_commonDialog1.fileName = m_ui.openFileDialog(m_commonDialog1).value(0); }},
            {106,
             [&] {
                 // A cancelled dialog returns no names, and value(0) of an empty list is an empty
                 // string. The handler then ends before the busy flag is set, so the flag never
                 // stays on.
                 if (m_commonDialog1.fileName.isEmpty()) {
                     exitHandler();
                 }
             }},
            {108, [&] { m_busy.set(true); }},
            // Binary bytes in the box would be no text to convert: said instead.
            {110,
             [&] {
                 const QString& path = m_commonDialog1.fileName;
                 if (common::isTextFile(path)) {
                     // The source encoding comes from the conversion options as they are stored in
                     // the settings at this moment.
                     const common::TextFileContents contents = common::ReadTextFileAndPage(
                         path, common::ConversionOptions::read(m_settings).sourceEncoding());
                     m_window.Text1->setText(contents.text);
                     // The text is taken back from the box, not from the file, so it compares
                     // equal to what startConversion reads. For example, for a, LF, b, CR LF, c
                     // the box keeps LF as its line end, and text() gives a, LF, b, LF, c.
                     m_loadedText = m_window.Text1->text();
                     m_loadedTextGuessedPage = contents.guessedPage;
                 } else
                     m_ui.messageBox(QDir::toNativeSeparators(path) + QStringLiteral(": ") +
                                         common::notTextFileReason(),
                                     common::MessageButtons::Ok,
                                     common::MessageIcon::Warning);
             }},
            {112, [&] { m_busy.set(false); }},
        });
}

void TextCommands::loadSample()
{
    common::runHandler(m_ui,
                       location("PushButton8_Click"),
                       {
                           {100, [&] { m_window.Text1->setText(sampleText()); }},
                       });
}

void TextCommands::showHelp()
{
    // Two CRs separate the paragraphs of the message, as in the other messages of these commands.
    const QString text =
        QStringLiteral("If the software does not produce results, you may need to download and "
                       "install the latest .NET Framework found at: ") +
        common::build::dotNetFrameworkPage() + QStringLiteral("\r\r") +
        QStringLiteral("Questions? Please contact Team Corvanta at ") +
        common::build::contactPage();
    common::runHandler(m_ui,
                       location("PushButton9_Click"),
                       {
                           {100, [&] { m_ui.messageBox(text); }},
                       });
}

void TextCommands::clearResults()
{
    common::runHandler(m_ui,
                       location("PushButton5_Click"),
                       {
                           {100, [&] { m_window.Text2->setText({}); }},
                       });
}

void TextCommands::saveResults()
{
    QString fileName;
    common::runHandler(
        m_ui,
        location("PushButton6_Click"),
        {
            {106, [&] { m_commonDialog1.fileName.clear(); }},
            {108, [&] { m_commonDialog1.flags = SaveDialogFlags; }},
            {110, [&] { m_commonDialog1.title = QStringLiteral("Save"); }},
            {112, [&] { m_commonDialog1.filter = textFileFilter(); }},
            {114, [&] { m_commonDialog1.fileName = m_ui.saveFileDialog(m_commonDialog1); }},
            {116, [&] { fileName = m_commonDialog1.fileName; }},
            {118,
             [&] {
                 // An empty name means the dialog was cancelled: the handler ends before the busy
                 // flag is set, and nothing is written.
                 if (fileName.isEmpty()) {
                     exitHandler();
                 }
             }},
            {120, [&] { m_busy.set(true); }},
            {122,
             [&] {
                 // The result is written with Text2's own line end, so text that was set with LF
                 // lines is saved with LF.
                 common::WriteTextFile(m_window.Text2->text(), fileName, m_window.Text2->lineEnd());
             }},
            {124, [&] { m_busy.set(false); }},
        });
}

void TextCommands::printResults()
{
    // The busy flag brackets the whole handler. With an empty result box nothing goes to the
    // printer, and endPrintDocument is called only after printText.
    common::runHandler(m_ui,
                       location("PushButton3_Click"),
                       {
                           {100, [&] { m_busy.set(true); }},
                           ifThen(108,
                                  [&] { return !m_window.Text2->text().isEmpty(); },
                                  {
                                      {110, [&] { m_ui.printText(m_window.Text2->text()); }},
                                      {112, [&] { m_ui.endPrintDocument(); }},
                                  }),
                           {114, [&] { m_busy.set(false); }},
                       });
}

void TextCommands::copyResults()
{
    // ClearClipboard and SetClipboardText each retry up to ClipboardAttempts times and then give
    // up silently; step 110 follows in both cases.
    common::runHandler(m_ui,
                       location("PushButton7_Click"),
                       {
                           {106, [&] { ClearClipboard(m_ui); }},
                           {108, [&] { SetClipboardText(m_ui, m_window.Text2->text()); }},
                           {110,
                            [&] {
                                m_ui.messageBox(
                                    QStringLiteral("Results have been copied to the clipboard.\r\r"
                                                   "Click a text area where you normally type and "
                                                   "press Ctrl+V to paste the clipboard."));
                            }},
                       });
}

void TextCommands::openBatchWindow()
{
    // The signal is emitted before this window hides, so the batch window is requested while the
    // main window is still shown.
    common::runHandler(m_ui,
                       location("PushButton10_Click"),
                       {
                           {100, [&] { emit m_window.batchWindowRequested(); }},
                           {102, [&] { m_window.hide(); }},
                       });
}

} // namespace mainwin

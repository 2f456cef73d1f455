#pragma once

#include "common/UiServices.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <optional>

namespace testsupport {

// One call of the platform services, in the order made. The arguments per method:
//   messageBox: text, title (the application title when none was given), icon, buttons
//   choiceBox: text, the button captions joined by "|", details, icon
//   inputBox: prompt, title, proposed answer
//   openFileDialog, saveFileDialog: title, filter, flags (hex, "0x280201"), file name
//   pickFolder: caption, start folder
//   conversionOptionsDialog: the shown options' transformer arguments
//   clearClipboard: -; setClipboardText: text
//   printText: text; endPrintDocument: -
//   openUrl: url; openFolder: path
//   loadCustomPointer: image path; setPointer: "Default", "Busy" or "Custom"
struct UiCall
{
    QString method;
    QStringList arguments;
};

// Platform services for tests: modal calls take their answers from a script, in order, and every
// call is logged. A modal call without a scripted answer of its kind fails the test at once
// (by default with qFatal), so a test never waits for a dialog nobody will close.
class ScriptedUiServices : public common::UiServices
{
public:
    ScriptedUiServices();

    // The script. Each answer is taken by the next call of its kind; kinds must come in order.
    // A choice box also takes a message-box answer, as its first (default) button.
    ScriptedUiServices& answerMessageBox(common::MessageAnswer answer = common::MessageAnswer::Ok);
    ScriptedUiServices& answerChoiceBox(int button);
    ScriptedUiServices& answerInputBox(std::optional<QString> answer);
    ScriptedUiServices& answerOpenFileDialog(QStringList paths);
    ScriptedUiServices& answerSaveFileDialog(QString path);
    ScriptedUiServices& answerPickFolder(QString folder);
    // std::nullopt: the dialog is cancelled.
    ScriptedUiServices& answerConversionOptions(std::optional<common::ConversionOptions> answer);

    int remainingAnswers() const { return static_cast<int>(m_answers.size()); }

    // Replaces qFatal as the way a scripting error fails the test (e.g. with ADD_FAILURE()).
    // When the handler returns, the call gives the box's cancelling answer, std::nullopt or "".
    void setFailureHandler(std::function<void(const QString&)> handler);

    // The platform around the dialogs.
    void setPrinterAvailable(bool available) { m_printerAvailable = available; }

    void setFolderViewerAvailable(bool available) { m_folderViewerAvailable = available; }

    // The next `count` clipboard calls raise AppError, as a clipboard held by another program.
    void failClipboardCalls(int count) { m_clipboardFailures = count; }

    QStringList printedDocuments() const { return m_printedDocuments; }

    // The log.
    const QList<UiCall>& calls() const { return m_calls; }

    QList<UiCall> callsTo(const QString& method) const;
    // The texts of the message boxes and choice boxes shown, in order.
    QStringList messageTexts() const;

    void clearLog() { m_calls.clear(); }

    common::MessageAnswer messageBox(const QString& text,
                                     common::MessageButtons buttons = common::MessageButtons::Ok,
                                     common::MessageIcon icon = common::MessageIcon::None,
                                     const QString& title = {}) override;
    int choiceBox(const QString& text,
                  const QStringList& buttons,
                  const QString& details = {},
                  common::MessageIcon icon = common::MessageIcon::None) override;
    std::optional<QString> inputBox(const QString& prompt,
                                    const QString& title = {},
                                    const QString& proposedAnswer = {}) override;
    QStringList openFileDialog(const common::FileDialogRequest& request) override;
    QString saveFileDialog(const common::FileDialogRequest& request) override;
    QString pickFolder(QObject* owner, const QString& caption, const QString& startFolder) override;
    std::optional<common::ConversionOptions>
    conversionOptionsDialog(QObject* owner, const common::ConversionOptions& current) override;
    void clearClipboard() override;
    void setClipboardText(const QString& text) override;

    // What the clipboard holds now.
    QString clipboardText() const { return m_clipboard; }

    void printText(const QString& text) override;
    void endPrintDocument() override;
    void openUrl(const QUrl& url) override;
    bool openFolder(const QString& path) override;
    void loadCustomPointer(QObject* target, const QString& imagePath) override;
    void setPointer(QObject* target, common::Pointer pointer) override;
    common::Pointer pointer(const QObject* target) const override;

private:
    struct Answer
    {
        QString method;
        common::MessageAnswer button = common::MessageAnswer::Ok;
        // An optional<QString> here sets off a false maybe-uninitialized warning of GCC 12 -O2.
        bool cancelled = false; // input box
        QString text;           // input box, save dialog, folder picker
        QStringList paths;      // open dialog
        int choice = 0;         // choice box
    };

    std::optional<Answer> takeAnswer(const QString& method);
    void log(const QString& method, QStringList arguments);
    void clipboardCall();

    std::deque<Answer> m_answers;
    // The chosen options of the options dialog's answers that are not cancelled, in order.
    std::deque<common::ConversionOptions> m_chosenOptions;
    QList<UiCall> m_calls;
    std::function<void(const QString&)> m_failureHandler;
    QString m_clipboard;
    int m_clipboardFailures = 0;
    bool m_printerAvailable = true;
    bool m_folderViewerAvailable = true;
    QString m_printDocument;
    QStringList m_printedDocuments;
    QHash<const QObject*, common::Pointer> m_pointers;
};

} // namespace testsupport

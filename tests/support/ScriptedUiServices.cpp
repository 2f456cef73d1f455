#include "tests/support/ScriptedUiServices.h"

#include "common/AppError.h"
#include "common/FileHelpers.h"
#include "common/PathHelpers.h"

#include <QFile>
#include <QtGlobal>

namespace testsupport {

namespace {

using common::AppError;
using common::MessageAnswer;

// Indexes the array by the enum's numeric value, so the array order must follow the enum's
// declaration order; the same holds for buttonsName and pointerName.
QString iconName(common::MessageIcon icon)
{
    static const char* const names[] = {"None", "Warning"};
    return QString::fromLatin1(names[static_cast<int>(icon)]);
}

QString buttonsName(common::MessageButtons buttons)
{
    static const char* const names[] = {"Ok", "YesNo"};
    return QString::fromLatin1(names[static_cast<int>(buttons)]);
}

QString pointerName(common::Pointer pointer)
{
    static const char* const names[] = {"Default", "Busy", "Custom"};
    return QString::fromLatin1(names[static_cast<int>(pointer)]);
}

// Flags are written in hex with a "0x" prefix, so a flags value of 641 is logged as "0x281".
QStringList requestArguments(const common::FileDialogRequest& request)
{
    return {request.title,
            request.filter,
            QStringLiteral("0x") + QString::number(request.flags, 16),
            request.fileName};
}

// The signatures of the picture files a window may load as a pointer.
bool looksLikePicture(const QString& path)
{
    // A file that cannot be opened counts as no picture rather than throwing, so loadCustomPointer
    // reports it as an invalid picture.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // A file shorter than four bytes yields a shorter head, and startsWith simply fails for the
    // longer signatures.
    const QByteArray head = file.read(4);
    return head.startsWith(QByteArrayLiteral("\0\0\1\0")) ||
           head.startsWith(QByteArrayLiteral("\0\0\2\0")) ||
           head.startsWith(QByteArrayLiteral("\x89PNG")) || head.startsWith("BM") ||
           head.startsWith("GIF8") || head.startsWith("\xFF\xD8");
}

} // namespace

// The default handler aborts the process, so a test that has run out of script stops at once
// instead of waiting on a dialog.
ScriptedUiServices::ScriptedUiServices()
    : m_failureHandler([](const QString& message) { qFatal("%s", qPrintable(message)); })
{}

ScriptedUiServices& ScriptedUiServices::answerMessageBox(MessageAnswer answer)
{
    m_answers.push_back({QStringLiteral("messageBox"), answer, false, {}, {}, 0});
    return *this;
}

ScriptedUiServices& ScriptedUiServices::answerChoiceBox(int button)
{
    m_answers.push_back({QStringLiteral("choiceBox"), MessageAnswer::Ok, false, {}, {}, button});
    return *this;
}

ScriptedUiServices& ScriptedUiServices::answerInputBox(std::optional<QString> answer)
{
    // A std::nullopt answer is stored as cancelled with an empty text, and inputBox checks the
    // cancelled flag before it reads the text.
    m_answers.push_back({QStringLiteral("inputBox"),
                         MessageAnswer::Ok,
                         !answer.has_value(),
                         std::move(answer).value_or(QString()),
                         {},
                         0});
    return *this;
}

ScriptedUiServices& ScriptedUiServices::answerOpenFileDialog(QStringList paths)
{
    m_answers.push_back(
        {QStringLiteral("openFileDialog"), MessageAnswer::Ok, false, {}, std::move(paths), 0});
    return *this;
}

ScriptedUiServices& ScriptedUiServices::answerSaveFileDialog(QString path)
{
    m_answers.push_back(
        {QStringLiteral("saveFileDialog"), MessageAnswer::Ok, false, std::move(path), {}, 0});
    return *this;
}

ScriptedUiServices& ScriptedUiServices::answerPickFolder(QString folder)
{
    m_answers.push_back(
        {QStringLiteral("pickFolder"), MessageAnswer::Ok, false, std::move(folder), {}, 0});
    return *this;
}

ScriptedUiServices&
ScriptedUiServices::answerConversionOptions(std::optional<common::ConversionOptions> answer)
{
    // Only answers that are not cancelled push options, so m_chosenOptions holds one entry per
    // uncancelled options answer, in the same order as those answers in m_answers.
    m_answers.push_back(
        {QStringLiteral("conversionOptionsDialog"), MessageAnswer::Ok, !answer, {}, {}});
    if (answer)
        m_chosenOptions.push_back(*answer);
    return *this;
}

void ScriptedUiServices::setFailureHandler(std::function<void(const QString&)> handler)
{
    m_failureHandler = std::move(handler);
}

QList<UiCall> ScriptedUiServices::callsTo(const QString& method) const
{
    QList<UiCall> result;
    for (const UiCall& call : m_calls)
        if (call.method == method)
            result.append(call);
    return result;
}

QStringList ScriptedUiServices::messageTexts() const
{
    QStringList texts;
    for (const UiCall& call : m_calls) {
        if (call.method == QLatin1String("messageBox") || call.method == QLatin1String("choiceBox"))
            texts.append(call.arguments.value(0));
    }
    return texts;
}

std::optional<ScriptedUiServices::Answer> ScriptedUiServices::takeAnswer(const QString& method)
{
    // On a mismatch the front answer stays queued, so later calls of the expected kind can still
    // take it.
    if (m_answers.empty() || m_answers.front().method != method) {
        const QString next = m_answers.empty()
                                 ? QStringLiteral("nothing")
                                 : QStringLiteral("an answer to ") + m_answers.front().method;
        // Reads the last logged call for its first argument, so every caller must call log before
        // takeAnswer; an empty log here would have no last element.
        const UiCall& call = m_calls.last();
        // For example, inputBox("Name") with a queued message-box answer reports: inputBox("Name")
        // was called, but the script holds an answer to messageBox next.
        m_failureHandler(QStringLiteral("ScriptedUiServices: %1(\"%2\") was called, but the "
                                        "script holds %3 next")
                             .arg(method, call.arguments.value(0), next));
        return std::nullopt;
    }
    Answer answer = std::move(m_answers.front());
    m_answers.pop_front();
    return answer;
}

void ScriptedUiServices::log(const QString& method, QStringList arguments)
{
    m_calls.append({method, std::move(arguments)});
}

MessageAnswer ScriptedUiServices::messageBox(const QString& text,
                                             common::MessageButtons buttons,
                                             common::MessageIcon icon,
                                             const QString& title)
{
    // An empty title is logged as the application title, matching what a real box would show.
    log(QStringLiteral("messageBox"),
        {text,
         title.isEmpty() ? common::applicationTitle() : title,
         iconName(icon),
         buttonsName(buttons)});
    const auto answer = takeAnswer(QStringLiteral("messageBox"));
    return answer ? answer->button : common::cancellingAnswer(buttons);
}

int ScriptedUiServices::choiceBox(const QString& text,
                                  const QStringList& buttons,
                                  const QString& details,
                                  common::MessageIcon icon)
{
    log(QStringLiteral("choiceBox"),
        {text, buttons.join(QLatin1Char('|')), details, iconName(icon)});
    // A queued message-box answer is used up as the first button, index 0, whatever its button
    // value says.
    if (!m_answers.empty() && m_answers.front().method == QLatin1String("messageBox")) {
        m_answers.pop_front();
        return 0;
    }
    const auto answer = takeAnswer(QStringLiteral("choiceBox"));
    // Without an answer the last button counts as chosen; with three buttons that is index 2.
    return answer ? answer->choice : int(buttons.size()) - 1;
}

std::optional<QString> ScriptedUiServices::inputBox(const QString& prompt,
                                                    const QString& title,
                                                    const QString& proposedAnswer)
{
    log(QStringLiteral("inputBox"),
        {prompt, title.isEmpty() ? common::applicationTitle() : title, proposedAnswer});
    const auto answer = takeAnswer(QStringLiteral("inputBox"));
    if (!answer || answer->cancelled)
        return std::nullopt;
    return answer->text;
}

QStringList ScriptedUiServices::openFileDialog(const common::FileDialogRequest& request)
{
    log(QStringLiteral("openFileDialog"), requestArguments(request));
    const auto answer = takeAnswer(QStringLiteral("openFileDialog"));
    return answer ? answer->paths : QStringList();
}

QString ScriptedUiServices::saveFileDialog(const common::FileDialogRequest& request)
{
    log(QStringLiteral("saveFileDialog"), requestArguments(request));
    const auto answer = takeAnswer(QStringLiteral("saveFileDialog"));
    return answer ? answer->text : QString();
}

QString ScriptedUiServices::pickFolder(QObject*, const QString& caption, const QString& startFolder)
{
    log(QStringLiteral("pickFolder"), {caption, startFolder});
    const auto answer = takeAnswer(QStringLiteral("pickFolder"));
    return answer ? answer->text : QString();
}

std::optional<common::ConversionOptions>
ScriptedUiServices::conversionOptionsDialog(QObject*, const common::ConversionOptions& current)
{
    log(QStringLiteral("conversionOptionsDialog"), current.transformerArguments());
    const auto answer = takeAnswer(QStringLiteral("conversionOptionsDialog"));
    if (!answer || answer->cancelled)
        return std::nullopt;
    // The front of m_chosenOptions belongs to this answer because only uncancelled answers pushed
    // options, and those come out in queue order.
    const common::ConversionOptions chosen = m_chosenOptions.front();
    m_chosenOptions.pop_front();
    return chosen;
}

void ScriptedUiServices::clipboardCall()
{
    // failClipboardCalls(2) makes the next two clipboard calls throw and the third one succeed;
    // the call is logged before this check, so failed calls still appear in the log.
    if (m_clipboardFailures > 0) {
        --m_clipboardFailures;
        throw AppError(AppError::PermissionDenied,
                       QStringLiteral("The clipboard is held by another program"));
    }
}

void ScriptedUiServices::clearClipboard()
{
    log(QStringLiteral("clearClipboard"), {});
    clipboardCall();
    // The clipboard keeps its old text when clipboardCall throws, because this line is never
    // reached.
    m_clipboard.clear();
}

void ScriptedUiServices::setClipboardText(const QString& text)
{
    log(QStringLiteral("setClipboardText"), {text});
    clipboardCall();
    m_clipboard = text;
}

void ScriptedUiServices::printText(const QString& text)
{
    log(QStringLiteral("printText"), {text});
    // Without a printer the text is not added, so the document being built keeps only the text
    // printed earlier.
    if (!m_printerAvailable)
        throw AppError(AppError::PrinterError, QStringLiteral("No default printer is installed"));
    // Each text becomes one line, so printText("a") then printText("b") builds "a\nb\n".
    m_printDocument += text + u'\n';
}

void ScriptedUiServices::endPrintDocument()
{
    log(QStringLiteral("endPrintDocument"), {});
    if (!m_printerAvailable)
        throw AppError(AppError::PrinterError, QStringLiteral("No default printer is installed"));
    // Moves the finished document into the list and leaves an empty buffer for the next one.
    m_printedDocuments.append(std::exchange(m_printDocument, QString()));
}

void ScriptedUiServices::openUrl(const QUrl& url)
{
    log(QStringLiteral("openUrl"), {url.toString()});
}

bool ScriptedUiServices::openFolder(const QString& path)
{
    log(QStringLiteral("openFolder"), {path});
    return m_folderViewerAvailable;
}

void ScriptedUiServices::loadCustomPointer(QObject*, const QString& imagePath)
{
    log(QStringLiteral("loadCustomPointer"), {imagePath});
    // Existence is checked before content, so a missing file raises FileNotFound and never
    // InvalidPicture.
    if (!common::IsExistingFile(imagePath))
        throw AppError(AppError::FileNotFound, QStringLiteral("File not found: %1").arg(imagePath));
    if (!looksLikePicture(imagePath))
        throw AppError(AppError::InvalidPicture,
                       QStringLiteral("Invalid picture: %1").arg(imagePath));
}

void ScriptedUiServices::setPointer(QObject* target, common::Pointer pointer)
{
    log(QStringLiteral("setPointer"), {pointerName(pointer)});
    // Pointers are kept per target object, so setting one target's pointer leaves the others
    // unchanged.
    m_pointers.insert(target, pointer);
}

common::Pointer ScriptedUiServices::pointer(const QObject* target) const
{
    // A target that has never had a pointer set reads as Default.
    return m_pointers.value(target, common::Pointer::Default);
}

} // namespace testsupport

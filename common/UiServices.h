#pragma once

#include "common/ConversionOptions.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace common {

enum class MessageIcon
{
    None,
    Warning,
};

enum class MessageButtons
{
    Ok,
    YesNo,
};

enum class MessageAnswer
{
    Ok,
    Yes,
    No,
};

// The answer of a box closed without a button (Escape, the close box): OK, or No for Yes/No.
constexpr MessageAnswer cancellingAnswer(MessageButtons buttons)
{
    return buttons == MessageButtons::YesNo ? MessageAnswer::No : MessageAnswer::Ok;
}

// A window's mouse pointer. Custom is the image loaded with loadCustomPointer for that window or
// control (the hand cursor of the windows, "drag.ico" of the file list), the arrow without one.
enum class Pointer
{
    Default,
    Busy,
    Custom,
};

// Flags of the Windows common file dialog that the commands set.
namespace fileDialogFlags {
inline constexpr quint32 ReadOnly = 0x1;
inline constexpr quint32 AllowMultiSelect = 0x200;
inline constexpr quint32 Explorer = 0x80000;
inline constexpr quint32 LongNames = 0x200000;
} // namespace fileDialogFlags

struct FileDialogRequest
{
    QObject* owner = nullptr;
    QString title; // empty: the platform's own ("Open", "Save")
    // In the Windows form "Text Files (*.txt)|*.txt|All Files (*.*)|*.*|": name|patterns pairs.
    QString filter;
    quint32 flags = 0;
    QString fileName; // proposed file name, may be empty
};

// Everything the windows need of the platform: dialogs, clipboard, printer, the shell and the
// mouse pointer. The windows reach these only through this interface, so tests script them.
// An empty title means the application title (common::applicationTitle()).
class UiServices
{
public:
    virtual ~UiServices() = default;

    // A modal message box; returns the button the user chose.
    virtual MessageAnswer messageBox(const QString& text,
                                     MessageButtons buttons = MessageButtons::Ok,
                                     MessageIcon icon = MessageIcon::None,
                                     const QString& title = {}) = 0;

    // A modal message box with buttons captioned `buttons`, the first the default and the last
    // the answer of a box closed without a button. Non-empty `details` are behind "Show Details…"
    // as selectable text. Returns the position of the chosen button.
    virtual int choiceBox(const QString& text,
                          const QStringList& buttons,
                          const QString& details = {},
                          MessageIcon icon = MessageIcon::None) = 0;

    // A modal input box with a proposed answer; std::nullopt when the user cancels.
    virtual std::optional<QString> inputBox(const QString& prompt,
                                            const QString& title = {},
                                            const QString& proposedAnswer = {}) = 0;

    // The chosen files as full paths; more than one only with AllowMultiSelect. Empty: cancelled.
    virtual QStringList openFileDialog(const FileDialogRequest& request) = 0;

    // The chosen file; empty when cancelled. An existing file is chosen without a question.
    virtual QString saveFileDialog(const FileDialogRequest& request) = 0;

    // A modal folder chooser owned by owner, opened at startFolder when that exists. Returns the
    // folder without a trailing separator (a root keeps its own), or "" when cancelled.
    virtual QString
    pickFolder(QObject* owner, const QString& caption, const QString& startFolder) = 0;

    // The conversion options dialog owned by owner, showing `current`; std::nullopt when cancelled.
    virtual std::optional<ConversionOptions>
    conversionOptionsDialog(QObject* owner, const ConversionOptions& current) = 0;

    // Raise common::AppError when the clipboard cannot be used; the caller retries.
    virtual void clearClipboard() = 0;
    virtual void setClipboardText(const QString& text) = 0;

    // Adds the text and a line end to the print document of the default printer.
    // Raises common::AppError when there is no printer.
    virtual void printText(const QString& text) = 0;
    // Ends the print document and hands it to the printer. Raises common::AppError on failure.
    virtual void endPrintDocument() = 0;

    // Fire and forget: a web page in the browser, a folder in the file manager.
    virtual void openUrl(const QUrl& url) = 0;
    // False when no program to show folders could be started.
    virtual bool openFolder(const QString& path) = 0;

    // Loads an image file (a cursor or icon file) as target's custom pointer.
    // Raises common::AppError when the file is missing or not a readable picture.
    virtual void loadCustomPointer(QObject* target, const QString& imagePath) = 0;
    virtual void setPointer(QObject* target, Pointer pointer) = 0;
    // Busy exactly while target's pointer is the busy cursor.
    virtual Pointer pointer(const QObject* target) const = 0;
};

} // namespace common

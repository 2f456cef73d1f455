#pragma once

#include "common/UiServices.h"

#include <QString>

namespace common {

// The platform services with Qt's dialogs, clipboard, printer and desktop services. The only code
// of the program that shows a QMessageBox, QInputDialog, QFileDialog or
// ConversionOptionsDialog or sets a cursor.
class QtUiServices : public UiServices
{
public:
    MessageAnswer messageBox(const QString& text,
                             MessageButtons buttons = MessageButtons::Ok,
                             MessageIcon icon = MessageIcon::None,
                             const QString& title = {}) override;
    std::optional<QString> inputBox(const QString& prompt,
                                    const QString& title = {},
                                    const QString& proposedAnswer = {}) override;
    QStringList openFileDialog(const FileDialogRequest& request) override;
    QString saveFileDialog(const FileDialogRequest& request) override;
    QString pickFolder(QObject* owner, const QString& caption, const QString& startFolder) override;
    std::optional<ConversionOptions>
    conversionOptionsDialog(QObject* owner, const ConversionOptions& current) override;
    void clearClipboard() override;
    void setClipboardText(const QString& text) override;
    void printText(const QString& text) override;
    void endPrintDocument() override;
    void openUrl(const QUrl& url) override;
    bool openFolder(const QString& path) override;
    int choiceBox(const QString& text,
                  const QStringList& buttons,
                  const QString& details,
                  MessageIcon icon) override;
    void loadCustomPointer(QObject* target, const QString& imagePath) override;
    void setPointer(QObject* target, Pointer pointer) override;
    Pointer pointer(const QObject* target) const override;

private:
    QString m_printDocument;
};

// "Text Files (*.txt)|*.txt|All Files (*.*)|*.*|" -> {"Text Files (*.txt)", "All Files (*)"}:
// Qt name filters; "*.*" means every file, as on Windows.
QStringList qtNameFilters(const QString& windowsFilter);

// Message text with Windows line breaks (CR LF, lone CR) as Qt shows them (LF).
QString displayText(const QString& text);

} // namespace common

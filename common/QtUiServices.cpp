/*
 * Implements the program's UI services on Qt widgets: message, choice and input boxes, file and
 * folder dialogs, the options dialog, the clipboard, printing, links and the mouse pointer.
 * Dialogs are modal, parented to the owner's window or else the active window, and given the
 * application title when called without a title. printText collects lines in m_printDocument, and
 * endPrintDocument sends them as one job. Pointer state lives in dynamic properties on the target
 * widget: loadCustomPointer stores a cursor that setPointer(Custom) later shows, and the busy
 * state saves and restores the child controls' own cursors.
 */
#include "common/QtUiServices.h"

#include "common/AppError.h"
#include "common/ConversionOptionsDialog.h"
#include "common/FileHelpers.h"
#include "common/PathHelpers.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTextDocument>
#include <QWidget>
#include <QtEndian>

namespace common {

namespace {

// Dynamic property names on widgets: the loaded custom cursor, the last Pointer set, and a
// control's own cursor saved while the window is busy.
const char* const CustomCursorProperty = "quillstripCustomCursor";
const char* const PointerProperty = "quillstripPointer";
const char* const OwnCursorProperty = "quillstripOwnCursor";

// Controls with a cursor of their own (the I-beam of a text box) would hide the window's
// hourglass: while busy they show it too, and get their own back afterwards.
void showBusyOnControls(QWidget& window, bool busy)
{
    for (QWidget* control : window.findChildren<QWidget*>()) {
        const QVariant own = control->property(OwnCursorProperty);
        // Only controls with an explicitly set cursor are changed. A control already holding a
        // saved cursor is skipped, so a second busy call cannot save the wait cursor over it.
        if (busy && !own.isValid() && control->testAttribute(Qt::WA_SetCursor)) {
            control->setProperty(OwnCursorProperty, control->cursor());
            control->setCursor(Qt::WaitCursor);
        } else if (!busy && own.isValid()) {
            // The saved cursor is restored and its mark cleared, so the next busy period saves it
            // again.
            control->setCursor(own.value<QCursor>());
            control->setProperty(OwnCursorProperty, QVariant());
        }
    }
}

QWidget* widgetOf(QObject* object)
{
    return qobject_cast<QWidget*>(object);
}

QWidget* dialogParent(QObject* owner = nullptr)
{
    if (QWidget* widget = widgetOf(owner))
        return widget->window();
    // With no widget owner, the box is parented to the active window, which may be null.
    return QApplication::activeWindow();
}

QString titleOrApplicationTitle(const QString& title)
{
    return title.isEmpty() ? applicationTitle() : title;
}

QMessageBox::Icon qtIcon(MessageIcon icon)
{
    return icon == MessageIcon::Warning ? QMessageBox::Warning : QMessageBox::NoIcon;
}

QMessageBox::StandardButtons qtButtons(MessageButtons buttons)
{
    // Any value other than YesNo shows only an OK button.
    return buttons == MessageButtons::YesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok;
}

MessageAnswer answerOf(int button, MessageButtons buttons)
{
    switch (button) {
    case QMessageBox::Yes:
        return MessageAnswer::Yes;
    case QMessageBox::No:
        return MessageAnswer::No;
    case QMessageBox::Ok:
        return MessageAnswer::Ok;
    default:
        // Closing the box without one of these buttons gives an answer that cancellingAnswer picks
        // for the button set.
        return cancellingAnswer(buttons);
    }
}

void prepareFileDialog(QFileDialog& dialog, const FileDialogRequest& request)
{
    if (!request.title.isEmpty())
        dialog.setWindowTitle(request.title);
    if (!request.filter.isEmpty())
        dialog.setNameFilters(qtNameFilters(request.filter));
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
}

QStringList nativePaths(const QStringList& paths)
{
    QStringList result;
    for (const QString& path : paths)
        result.append(QDir::toNativeSeparators(path));
    return result;
}

// A .cur file keeps its hot spot in its first directory entry; other pictures point with their
// top left corner, as an arrow does.
QPoint cursorHotSpot(const QString& imagePath)
{
    QFile file(imagePath);
    if (!file.open(QIODevice::ReadOnly))
        return {0, 0};
    const QByteArray header = file.read(14);
    // A file that cannot be opened, is shorter than 14 bytes or does not have the .cur layout
    // points with (0, 0).
    if (header.size() < 14 || qFromLittleEndian<quint16>(header.constData() + 2) != 2)
        return {0, 0};
    return {qFromLittleEndian<quint16>(header.constData() + 10),
            qFromLittleEndian<quint16>(header.constData() + 12)};
}

// Width that a window manager's title bar needs for `title` beside its icon and buttons.
int titleBarWidth(const QWidget& window, const QString& title)
{
    const QFontMetrics metrics = window.fontMetrics();
    // For example, a title 100 pixels wide in a font with 16-pixel lines needs 150 + 96 = 246
    // pixels.
    return metrics.horizontalAdvance(title) * 3 / 2 + 6 * metrics.height();
}

// Qt's box would cut its title off and keep an empty icon column. Its text stays as written, so a
// screen reader reads no line breaks of ours: the box's label wraps it where its width ends.
void fitMessageBox(QMessageBox& box)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid == nullptr)
        return;
    // The icon label is dropped only when no icon is shown, so warning boxes keep theirs.
    if (box.icon() == QMessageBox::NoIcon) {
        if (auto* iconLabel = box.findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label"))) {
            grid->removeWidget(iconLabel);
            iconLabel->hide();
        }
    }
    // An empty spacer in a new bottom row spanning every column sets the box's minimum width to
    // the title bar's.
    grid->addItem(new QSpacerItem(titleBarWidth(box, box.windowTitle()), 0),
                  grid->rowCount(),
                  0,
                  1,
                  grid->columnCount());
}

} // namespace

QStringList qtNameFilters(const QString& windowsFilter)
{
    QStringList parts = windowsFilter.split(u'|');
    QStringList filters;
    // The pieces go in pairs of description and patterns, and a last unpaired piece is ignored.
    // For example, "Text files (*.txt)|*.txt|All files (*.*)|*.*" gives "Text files (*.txt)" and
    // "All files (*)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        QStringList patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts);
        for (QString& pattern : patterns) {
            pattern = pattern.trimmed();
            if (pattern == u"*.*")
                pattern = QStringLiteral("*");
        }
        // Qt reads the patterns from the last parentheses, so the shown ones go.
        const qsizetype open = description.lastIndexOf(u'(');
        // open > 0 keeps a description that is nothing but a parenthesis.
        if (open > 0 && description.endsWith(u')'))
            description = description.left(open).trimmed();
        filters.append(QStringLiteral("%1 (%2)").arg(description, patterns.join(u' ')));
    }
    return filters;
}

QString displayText(const QString& text)
{
    QString result = text;
    // CRLF is replaced first so it becomes one newline, not two. The lone CRs left over then
    // become newlines each.
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    result.replace(u'\r', u'\n');
    return result;
}

MessageAnswer QtUiServices::messageBox(const QString& text,
                                       MessageButtons buttons,
                                       MessageIcon icon,
                                       const QString& title)
{
    QMessageBox box(qtIcon(icon),
                    titleOrApplicationTitle(title),
                    displayText(text),
                    qtButtons(buttons),
                    dialogParent());
    // Plain text, so characters such as < and & in file names show literally.
    box.setTextFormat(Qt::PlainText);
    fitMessageBox(box);
    return answerOf(box.exec(), buttons);
}

int QtUiServices::choiceBox(const QString& text,
                            const QStringList& buttons,
                            const QString& details,
                            MessageIcon icon)
{
    QMessageBox box(qtIcon(icon),
                    titleOrApplicationTitle({}),
                    displayText(text),
                    QMessageBox::NoButton,
                    dialogParent());
    box.setTextFormat(Qt::PlainText);
    QList<QAbstractButton*> shown;
    for (const QString& caption : buttons)
        shown.append(box.addButton(caption, QMessageBox::ActionRole));
    // The first button is the default and the last is the escape button. Escape or closing the box
    // therefore counts as the last choice.
    if (!shown.isEmpty()) {
        box.setDefaultButton(qobject_cast<QPushButton*>(shown.first()));
        box.setEscapeButton(shown.last());
    }
    box.setDetailedText(details);
    fitMessageBox(box);
    box.exec();
    const qsizetype chosen = shown.indexOf(box.clickedButton());
    // For example, with {"Retry", "Skip", "Cancel"} Escape gives 2. With no buttons the result is
    // -1.
    return int(chosen >= 0 ? chosen : shown.size() - 1);
}

std::optional<QString>
QtUiServices::inputBox(const QString& prompt, const QString& title, const QString& proposedAnswer)
{
    QInputDialog dialog(dialogParent());
    dialog.setWindowTitle(titleOrApplicationTitle(title));
    dialog.setLabelText(displayText(prompt));
    dialog.setTextValue(proposedAnswer);
    // Cancel gives nullopt, told apart from an accepted empty answer.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

QStringList QtUiServices::openFileDialog(const FileDialogRequest& request)
{
    QFileDialog dialog(dialogParent(request.owner));
    prepareFileDialog(dialog, request);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode((request.flags & fileDialogFlags::AllowMultiSelect) != 0
                           ? QFileDialog::ExistingFiles
                           : QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return nativePaths(dialog.selectedFiles());
}

QString QtUiServices::saveFileDialog(const FileDialogRequest& request)
{
    QFileDialog dialog(dialogParent(request.owner));
    prepareFileDialog(dialog, request);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // No overwrite question is asked here.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    // value(0) gives "" when nothing was selected.
    return nativePaths(dialog.selectedFiles()).value(0);
}

QString QtUiServices::pickFolder(QObject* owner, const QString& caption, const QString& startFolder)
{
    QFileDialog dialog(dialogParent(owner), caption);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    // The start folder is used only when it exists. Otherwise the dialog opens where Qt chooses.
    if (IsFolder(startFolder))
        dialog.setDirectory(startFolder);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    QString folder = QDir::toNativeSeparators(dialog.selectedFiles().value(0));
    // Trailing separators are removed except from a root. For example, "/home/u/" becomes
    // "/home/u", while "/" stays.
    while (folder.size() > 1 && folder.endsWith(QDir::separator()) && !QDir(folder).isRoot())
        folder.chop(1);
    return folder;
}

std::optional<ConversionOptions>
QtUiServices::conversionOptionsDialog(QObject* owner, const ConversionOptions& current)
{
    ConversionOptionsDialog dialog(current, dialogParent(owner));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.options();
}

void QtUiServices::clearClipboard()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    // With no clipboard the call raises AppError instead of doing nothing.
    if (clipboard == nullptr)
        throw AppError(AppError::PermissionDenied,
                       QStringLiteral("The clipboard is not available"));
    clipboard->clear();
}

void QtUiServices::setClipboardText(const QString& text)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr)
        throw AppError(AppError::PermissionDenied,
                       QStringLiteral("The clipboard is not available"));
    clipboard->setText(text);
}

void QtUiServices::printText(const QString& text)
{
    // Checked on every line. Without a default printer the first line already raises, and nothing
    // is collected.
    if (QPrinterInfo::defaultPrinter().isNull())
        throw AppError(AppError::PrinterError, QStringLiteral("No default printer is installed"));
    m_printDocument += text + u'\n';
}

void QtUiServices::endPrintDocument()
{
    // The buffer is emptied before anything can raise, so a failed job does not carry its text
    // into the next one.
    const QString document = std::exchange(m_printDocument, QString());
    const QPrinterInfo printerInfo = QPrinterInfo::defaultPrinter();
    if (printerInfo.isNull())
        throw AppError(AppError::PrinterError, QStringLiteral("No default printer is installed"));
    QPrinter printer(printerInfo);
    // The print queue and the document itself name the program, as a Windows job did.
    printer.setDocName(applicationTitle());
    QTextDocument text;
    text.setPlainText(document);
    text.print(&printer);
    // An error state after printing is raised as AppError, with the printer's name in the message.
    if (printer.printerState() == QPrinter::Error)
        throw AppError(
            AppError::PrinterError,
            QStringLiteral("The printer %1 refused the document").arg(printerInfo.printerName()));
}

void QtUiServices::openUrl(const QUrl& url)
{
    QDesktopServices::openUrl(url);
}

bool QtUiServices::openFolder(const QString& path)
{
    // Returns whether the desktop services accepted the folder's URL.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void QtUiServices::loadCustomPointer(QObject* target, const QString& imagePath)
{
    // The file must exist and load as a picture before its hot spot is read. With a null target
    // the image is only checked.
    if (!IsExistingFile(imagePath))
        throw AppError(AppError::FileNotFound, QStringLiteral("File not found: %1").arg(imagePath));
    const QPixmap picture(imagePath);
    if (picture.isNull())
        throw AppError(AppError::InvalidPicture,
                       QStringLiteral("Invalid picture: %1").arg(imagePath));
    const QPoint hotSpot = cursorHotSpot(imagePath);
    if (target != nullptr)
        target->setProperty(CustomCursorProperty,
                            QVariant::fromValue(QCursor(picture, hotSpot.x(), hotSpot.y())));
}

void QtUiServices::setPointer(QObject* target, Pointer pointer)
{
    QWidget* widget = widgetOf(target);
    // A batch asks for the busy pointer once per file: walking every control again changes nothing.
    if (widget == nullptr || (pointer == Pointer::Busy && this->pointer(widget) == Pointer::Busy))
        return;
    // The requested pointer is stored first, so pointer() can report Custom later.
    widget->setProperty(PointerProperty, static_cast<int>(pointer));
    showBusyOnControls(*widget, pointer == Pointer::Busy);
    switch (pointer) {
    case Pointer::Busy:
        widget->setCursor(Qt::WaitCursor);
        return;
    case Pointer::Custom: {
        const QVariant custom = widget->property(CustomCursorProperty);
        // Custom with no loaded cursor shows the arrow.
        widget->setCursor(custom.isValid() ? custom.value<QCursor>() : QCursor(Qt::ArrowCursor));
        return;
    }
    case Pointer::Default:
        widget->setCursor(Qt::ArrowCursor);
        return;
    }
}

Pointer QtUiServices::pointer(const QObject* target) const
{
    const QWidget* widget = qobject_cast<const QWidget*>(target);
    if (widget == nullptr)
        return Pointer::Default;
    // The busy state is the cursor itself, whoever set it.
    if (widget->cursor().shape() == Qt::WaitCursor)
        return Pointer::Busy;
    // A missing property gives 0 from toInt() and is compared with Custom like any other value.
    return widget->property(PointerProperty).toInt() == static_cast<int>(Pointer::Custom)
               ? Pointer::Custom
               : Pointer::Default;
}

} // namespace common

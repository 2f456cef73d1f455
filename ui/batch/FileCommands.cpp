#include "ui/batch/FileCommands.h"

#include "batch/PathNames.h"
#include "common/FileHelpers.h"
#include "common/HandlerRunner.h"
#include "common/PathHelpers.h"
#include "common/UiServices.h"
#include "ui/batch/FileList.h"
#include "ui/batch/FolderCommands.h"

#include <QFileInfo>
#include <QWidget>

namespace batchwin {

namespace flags = common::fileDialogFlags;

FileCommands::FileCommands(common::UiServices& ui,
                           QWidget& window,
                           FileList& list,
                           FolderCommands& folderCommands,
                           std::function<bool()> isBusy)
    : m_ui(ui)
    , m_window(window)
    , m_list(list)
    , m_folderCommands(folderCommands)
    , m_isBusy(std::move(isBusy))
{}

// The dialog reads names as text: bytes the file-name encoding cannot read come back as U+FFFD,
// and such a path names another file or none. Those are named in a message, not listed.
QStringList FileCommands::withoutUnreadableNames(QStringList paths) const
{
    const auto unreadable = [](const QString& path) {
        return path.contains(QChar::ReplacementCharacter) && !QFileInfo::exists(path);
    };
    QStringList shown;
    for (const QString& path : std::as_const(paths)) {
        if (unreadable(path))
            shown.append(batch::shownPath(path));
    }
    paths.removeIf(unreadable);
    m_folderCommands.reportUnreadableNames(shown);
    return paths;
}

// The dialog hands back full paths and has no name-buffer limit, so the "too many files" answer
// of a fixed-size buffer never arises.
void FileCommands::addFiles()
{
    common::FileDialogRequest request;
    request.owner = &m_window;
    QStringList chosen;
    common::runHandler(
        m_ui,
        common::handlerLocation("Form2", "PushButton1_Click"),
        {
            {104, [&] { request.fileName.clear(); }},
            {106,
             [&] {
                 request.flags =
                     flags::Explorer | flags::LongNames | flags::AllowMultiSelect | flags::ReadOnly;
             }},
            {108,
             [&] {
                 request.title = QStringLiteral("Add File(s) - Hold Ctrl to select multiple files");
             }},
            {110, [&] { request.filter = QStringLiteral("All Files (*.*)|*.*"); }},
            {112, [&] { chosen = withoutUnreadableNames(m_ui.openFileDialog(request)); }},
            {114,
             [&] {
                 if (chosen.isEmpty())
                     common::exitHandler();
             }},
            {118,
             [&] {
                 if (chosen.size() == 1) {
                     m_list.append(chosen.first());
                     common::exitHandler();
                 }
             }},
            {124,
             [&] {
                 for (const QString& path : chosen)
                     m_list.append(common::CollapseBackslashes(path));
             }},
        });
}

void FileCommands::clearList()
{
    common::runHandler(
        m_ui, common::handlerLocation("Form2", "PushButton6_Click"), {{100, [&] {
                                                                           if (!m_isBusy())
                                                                               m_list.clear();
                                                                       }}});
}

void FileCommands::removeEntry(int row)
{
    if (!m_isBusy() && m_list.count() > 0 && row >= 0 && row < m_list.count())
        m_list.removeAt(row);
}

// A path that vanished since it was dragged cannot be inspected, so it is skipped.
void FileCommands::addDropped(const QStringList& paths)
{
    for (const QString& path : paths) {
        if (common::IsFolder(path))
            m_folderCommands.addDroppedFolder(path);
        else if (common::FileExists(path))
            m_list.append(path);
    }
}

} // namespace batchwin

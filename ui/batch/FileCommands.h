#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace common {
class UiServices;
} // namespace common

namespace batchwin {

class FileList;
class FolderCommands;

// Filling and emptying the batch list by hand: "Add File(s)", dropping, removal and "Clear List".
class FileCommands
{
public:
    // `isBusy` tells whether a command of the window is at work; removal waits for it.
    FileCommands(common::UiServices& ui,
                 QWidget& window,
                 FileList& list,
                 FolderCommands& folderCommands,
                 std::function<bool()> isBusy);

    // PushButton1_Click.
    void addFiles();
    // PushButton6_Click.
    void clearList();
    // Double-click or Delete on the list; `row` is the selected entry, -1 for none.
    void removeEntry(int row);
    // ListView1_OLEDragDrop: folders bring their whole tree, files come as they are.
    void addDropped(const QStringList& paths);

private:
    QStringList withoutUnreadableNames(QStringList paths) const;
    common::UiServices& m_ui;
    QWidget& m_window;
    FileList& m_list;
    FolderCommands& m_folderCommands;
    std::function<bool()> m_isBusy;
};

} // namespace batchwin

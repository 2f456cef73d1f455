#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace common {
class UiServices;
} // namespace common

namespace batch {

class FileList;
class FolderCommands;

// Filling and emptying the batch list by hand: "Add File(s)", dropping, removal and "Clear List".
class FileCommands
{
public:
    FileCommands(common::UiServices& ui,
                 QWidget& window,
                 FileList& list,
                 FolderCommands& folderCommands);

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
    bool isBusy() const;

    common::UiServices& m_ui;
    QWidget& m_window;
    FileList& m_list;
    FolderCommands& m_folderCommands;
};

} // namespace batch

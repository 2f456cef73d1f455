#pragma once

#include "batch/DiskFolderSystem.h"

#include <QString>

namespace batch {

class FolderScan;
class Form2;

// The commands that fill the batch list from whole folders and from the installed sample files.
class FolderCommands
{
public:
    explicit FolderCommands(Form2& window);
    // Scans `disk` instead of the real one.
    FolderCommands(Form2& window, const FolderSystem& disk);

    // "Add All File(s) In Folder" (PushButton4_Click).
    void addAllFilesInFolder();
    // "Load Sample/Example Files" (PushButton7_Click).
    void loadSampleFiles();
    // A folder dropped onto the list: all files of its tree are appended.
    void addDroppedFolder(const QString& path);
    // Names the files that were not added because their names cannot be read (shown as
    // ShownNativeName does), in one message; nothing when there are none.
    void reportUnreadableNames(const QStringList& shownNames) const;

private:
    FolderScan scan() const;
    void appendToList(const QString& path);

    Form2& m_window;
    DiskFolderSystem m_realDisk;
    const FolderSystem& m_disk;
};

} // namespace batch

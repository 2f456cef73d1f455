#pragma once

#include "batch/DiskFolderSystem.h"
#include "common/BusyFlag.h"

#include <QString>

class QWidget;

namespace common {
class SettingsStore;
class UiServices;
} // namespace common

namespace batch {
class FolderScan;
} // namespace batch

namespace batchwin {

class FileList;

// The commands that fill the batch list from whole folders and from the installed sample files.
class FolderCommands
{
public:
    // What the commands use: the platform, the settings that keep their answers, the window their
    // dialogs and pointer belong to, the list they fill and the folder holding "Samples".
    struct Parts
    {
        common::UiServices& ui;
        common::SettingsStore& settings;
        QWidget& window;
        FileList& list;
        QString applicationFolder;
    };

    explicit FolderCommands(Parts parts);
    // Scans `disk` instead of the real one.
    FolderCommands(Parts parts, const batch::FolderSystem& disk);

    // "Add All File(s) In Folder" (PushButton4_Click).
    void addAllFilesInFolder();
    // "Load Sample/Example Files" (PushButton7_Click).
    void loadSampleFiles();
    // A folder dropped onto the list: all files of its tree are appended.
    void addDroppedFolder(const QString& path);
    // Names the files that were not added because their names cannot be read (shown as
    // shownNativeName does), in one message; nothing when there are none.
    void reportUnreadableNames(const QStringList& shownNames) const;

    // True while "Add All File(s) In Folder" collects files.
    bool isBusy() const { return m_busy.isSet(); }

private:
    batch::FolderScan scan() const;
    void appendToList(const QString& path, const QString& root);

    Parts m_parts;
    batch::DiskFolderSystem m_realDisk;
    const batch::FolderSystem& m_disk;
    common::BusyFlag m_busy;
};

} // namespace batchwin

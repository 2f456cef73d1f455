#pragma once

#include <QString>

namespace batch {

class Form2;

// The commands that fill the batch list from whole folders and from the installed sample files.
class FolderCommands
{
public:
    explicit FolderCommands(Form2& window);

    // "Add All File(s) In Folder".
    void addAllFilesInFolder();
    // "Load Sample/Example Files".
    void loadSampleFiles();
    // A folder dropped onto the list: all files of its tree are appended.
    void addDroppedFolder(const QString& path);

private:
    Form2& m_window;
};

} // namespace batch

#include "FolderCommands.h"

#include "Form2.h"

namespace batch {

FolderCommands::FolderCommands(Form2& window)
    : m_window(window)
{}

// TODO: the folder scan fills these three; until then they add nothing.
void FolderCommands::addAllFilesInFolder()
{}

void FolderCommands::loadSampleFiles()
{}

void FolderCommands::addDroppedFolder(const QString& path)
{
    Q_UNUSED(path);
}

} // namespace batch

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace batch {

// The files and folders named on the program's command line, sorted as a drop would take them.
struct CommandLinePaths
{
    // Existing folders and regular files (or links to them), in the order given, for the drop.
    QStringList admitted;
    // Every other path as "<path>: <reason>": missing, not a regular file, or a name the file-name
    // encoding cannot read.
    QStringList refused;
};

// Sorts command-line arguments, taken as the bytes the system passed. A relative path is taken
// against currentFolder (native bytes too), so the list shows where each file really is.
CommandLinePaths admitCommandLinePaths(const QList<QByteArray>& arguments,
                                       const QByteArray& currentFolder);

// The current folder as native bytes, even where its name is no valid text; empty when it cannot
// be read (deleted under the program).
QByteArray currentFolderBytes();

} // namespace batch

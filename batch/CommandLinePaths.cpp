/*
 * Turns the raw command-line path bytes into absolute text paths. Each path is admitted, or
 * refused with a reason. Relative arguments are joined to the current folder's bytes. Names that
 * cannot be read as text, missing paths and special files are refused. currentFolderBytes supplies
 * that folder from getcwd.
 */
#include "batch/CommandLinePaths.h"

#include "batch/PathNames.h"
#include "common/FileHelpers.h"

#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace batch {

namespace {

QString missingReason()
{
    // The system's no-such-file message is used for any path that is neither a folder, a regular
    // file nor a special file.
    return QString::fromLocal8Bit(std::strerror(ENOENT));
}

// Why a readable path is not added, or an empty text when it is.
QString refusalOf(const QString& path)
{
    if (common::IsFolder(path) || QFileInfo(path).isFile())
        return {};
    return isSpecialFile(path) ? notRegularFileReason() : missingReason();
}

} // namespace

CommandLinePaths admitCommandLinePaths(const QList<QByteArray>& arguments,
                                       const QByteArray& currentFolder)
{
    CommandLinePaths sorted;
    for (const QByteArray& argument : arguments) {
        // Only a leading '/' counts as absolute, so "a.txt" under "/home/u" becomes
        // "/home/u/a.txt".
        const bool relative = !argument.startsWith('/');
        if (relative && currentFolder.isEmpty()) {
            sorted.refused.append(shownNativeName(argument) +
                                  QStringLiteral(": the current folder cannot be read"));
            continue;
        }
        const QByteArray native = relative ? currentFolder + '/' + argument : argument;
        const std::optional<QString> path = pathFromNative(native);
        if (!path) {
            sorted.refused.append(shownNativeName(native) + QStringLiteral(": ") +
                                  unreadableNameReason());
            continue;
        }
        const QString reason = refusalOf(*path);
        if (reason.isEmpty())
            sorted.admitted.append(*path);
        else
            sorted.refused.append(shownPath(*path) + QStringLiteral(": ") + reason);
    }
    return sorted;
}

QByteArray currentFolderBytes()
{
    std::vector<char> buffer(4096);
    // ERANGE means the buffer was too short, so it grows 4096, 8192 and so on. Any other error
    // gives empty, and every relative argument is then refused.
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE)
            return {};
        buffer.resize(buffer.size() * 2);
    }
    return QByteArray(buffer.data());
}

} // namespace batch

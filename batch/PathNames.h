#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// File names between the disk's bytes and the text the program lists, shows and converts. Every
// front end (the batch window, the command line) admits and shows paths through these.
namespace batch {

// The path as text, or nullopt when its bytes do not survive the round trip through the file-name
// encoding (QFile::decodeName, then encodeName): such a path would name another file, or none.
std::optional<QString> pathFromNative(const QByteArray& native);

// A native name for a message: the bytes the file-name encoding reads as text, each other byte as
// "\xFF", control characters as shownPath shows them.
QString shownNativeName(const QByteArray& native);

// A path as the list and the messages show it: control characters become visible stand-ins ("\n",
// "\t", "\r", else "\x01"), so a name with a line break reads as one line. Only for showing:
// conversions use the real path.
QString shownPath(const QString& path);

// True when the path exists and is not a regular file, nor a link to one: a folder, FIFO, socket
// or device, which the transformer would wait on or refuse. A missing path is not special.
bool isSpecialFile(const QString& path);

// The reason given for a special file that is not converted.
inline QString notRegularFileReason()
{
    return QStringLiteral("not a regular file");
}

// The reason given for a name that the file-name encoding cannot read.
inline QString unreadableNameReason()
{
    return QStringLiteral("the file name cannot be read");
}

} // namespace batch

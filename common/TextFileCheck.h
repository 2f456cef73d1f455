#pragma once

#include <QByteArray>
#include <QString>

namespace common {

// Whether a file's first block reads as text: after any byte-order mark it holds no NUL byte (the
// rule git and grep use), and it does not start with the signature of a well-known binary format.
// UTF-16 and UTF-32 text with a byte-order mark is text, NULs and all.
bool looksLikeText(const QByteArray& firstBlock);

// looksLikeText for the start of the file at `path`. A path that is no regular file, or that
// cannot be read, counts as text: whoever reads it next names the real reason.
bool isTextFile(const QString& path);

// isTextFile for a path known to be a regular file, without asking again.
bool regularFileIsText(const QString& path);

// Why a file was not converted or loaded.
inline QString notTextFileReason()
{
    return QStringLiteral("not a text file");
}

} // namespace common

#pragma once

#include <QString>

namespace batch {

// True when both paths name one existing file, however spelt: links, "..", doubled separators.
// Decided by identity (device and inode; volume and file index on Windows), not by the texts.
bool isSameFile(const QString& first, const QString& second);

// A text that every spelling of one file shares, existing or about to be written: the identity of
// an existing file, else its folder's key followed by "/" and its name.
QString fileKey(const QString& path);

} // namespace batch

#pragma once

#include <QString>

namespace batch {

// The identity of the existing file that `path` names (device and inode; volume and file index on
// Windows) as a text that every spelling of it shares: links, "..", doubled separators. Empty when
// no file exists there. Two paths name one existing file exactly when their identities are equal.
QString identityKey(const QString& path);

// A text that every spelling of one file shares, existing or about to be written: the identity of
// an existing file (identityKey), else its folder's key followed by "/" and its name.
QString fileKey(const QString& path);

// fileKey for a path where no file exists: its folder's key followed by "/" and its name.
QString keyThroughFolder(const QString& path);

} // namespace batch

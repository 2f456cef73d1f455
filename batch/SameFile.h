#pragma once

#include <QString>

namespace batch {

// True when both paths name one existing file, however spelt: links, "..", doubled separators.
// Decided by identity (device and inode; volume and file index on Windows), not by the texts.
bool IsSameFile(const QString& first, const QString& second);

} // namespace batch

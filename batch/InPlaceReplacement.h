#pragma once

#include <QString>

namespace batch {

// Converting a file into itself: the converted text goes to a temporary file beside the original,
// which replaces the original in one step only once the conversion has succeeded. So the
// original is never truncated or half-written, and a failure leaves it exactly as it was.

// Creates an empty temporary file, readable by the user only, in the folder of `target`.
// Raises common::AppError when the user may not write `target` (a rename would replace a
// read-only file all the same) or the folder takes no new file.
QString createTempFileBeside(const QString& target);

// Gives `converted` the permissions (and, where allowed, the owner) of `target`, then renames it
// over `target` atomically. Raises common::AppError on failure; `target` is then unchanged and
// `converted` is still there for the caller to remove.
void replaceWithConverted(const QString& converted, const QString& target);

} // namespace batch

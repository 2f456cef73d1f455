#pragma once

#include <QString>

namespace batch {

// Every result is written under a temporary name in its own folder and takes its final name in
// one step only once the conversion has succeeded. So no result is ever half-written, and a
// failure leaves the file that had the name exactly as it was.

// Creates an empty temporary file, readable by the user only, in the folder of `target`.
// Raises common::AppError when the user may not write an existing `target` (a rename would
// replace a read-only file all the same) or the folder takes no new file.
QString createTempFileBeside(const QString& target);

// Gives `converted` the permissions (and, where allowed, the owner) of `existing`.
// Raises common::AppError on failure.
void takeAccessOf(const QString& existing, const QString& converted);

// Renames `converted` over `target` atomically. Raises common::AppError on failure; `target` is
// then unchanged and `converted` is still there for the caller to remove.
void renameOver(const QString& converted, const QString& target);

// takeAccessOf(target) and renameOver(target).
void replaceWithConverted(const QString& converted, const QString& target);

// Gives `converted` the permissions of a newly created file and renames it to `target`, which must
// not exist: a file that appeared there meanwhile is kept. Raises common::AppError on failure.
void placeConverted(const QString& converted, const QString& target);

} // namespace batch

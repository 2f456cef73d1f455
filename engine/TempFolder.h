#pragma once

#include <QString>

namespace engine {

/// The folder that conversions deploy the transformer and keep their temporary files in.
/// Windows: %TEMP% as it is. POSIX: a folder that is the user's own, that only the user may open
/// and that allows running programs (not on a "noexec" file system), the first of:
/// $XDG_RUNTIME_DIR; "quillstrip-<uid>" inside $TEMP, else $TMPDIR, else /tmp (made when
/// missing); a fresh "quillstrip-<uid>-XXXXXX" there, made once for this run and removed when the
/// program ends; "quillstrip" in the user's cache folder ($XDG_CACHE_HOME, else ~/.cache).
/// Anything another user planted at one of these names (a folder not private to the user, a file,
/// a link) is skipped, never followed. Chosen afresh on every call; common::AppError 70 when none
/// of them serves.
QString tempFolder();

/// This running program's own folder in tempFolder(), "run-<process id>", where it deploys the
/// transformer: another copy of the program, ending its command, never removes the file that this
/// one is about to start. Named only; deployTransformer() makes it.
QString programFolder();

/// The deployed transformer's path in programFolder().
QString deployedTransformerPath();

} // namespace engine

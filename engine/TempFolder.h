#pragma once

#include <QString>

namespace engine {

/// The folder that conversions deploy the transformer and keep their temporary files in. Windows:
/// %TEMP% as it is. POSIX: "quillstrip-<uid>" inside $TEMP, else $TMPDIR, else /tmp, created with
/// mode 0700 when missing. Text the user converts never lands where others can read it, so a folder
/// that is not the user's own with mode 0700 (or is a symbolic link) is refused:
/// common::AppError 70. Formed and checked afresh on every call.
QString TempFolder();

/// The deployed transformer's path in TempFolder().
QString DeployedTransformerPath();

/// The main window's temporary input file, "Input.txt" in TempFolder().
QString InputFilePath();

/// The main window's temporary output file, "Output.txt" in TempFolder().
QString OutputFilePath();

/// The inter-process lock file that guards the input and output files (TempTextFiles).
QString TextFilesLockPath();

} // namespace engine

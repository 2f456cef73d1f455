#pragma once

#include "engine/ProcessRunner.h"
#include "engine/ProgressBar.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace engine {

/// The window style used when none is given or the given one is outside 0..6.
inline constexpr int DefaultWindowStyle = 6;

/// The result of a wait given up because the application is quitting while the program still runs.
inline constexpr qint32 StillActive = 259;

/// A window style as the runs use it: the given one when it lies in 0..6, DefaultWindowStyle
/// otherwise.
int settleWindowStyle(std::optional<int> windowStyle);

/// The result of a failed start with error `number`: the number plus 0x80040000 as a signed 32-bit
/// value, so always negative (-2147221451 for a missing program file).
qint32 startFailureResult(int number);

/// Starts `program` with `arguments` through `runner` and waits until it has ended, handling events
/// meanwhile, so windows stay responsive and other commands can run during the wait. Returns the
/// exit status as soon as the program ends; startFailureResult(runner.startErrorNumber()) at once
/// when it cannot be started; StillActive when the application quits during the wait.
qint32 RunAndWait(ProcessRunner& runner,
                  const QString& program,
                  const QStringList& arguments,
                  std::optional<int> windowStyle = std::nullopt);

/// RunAndWait that also keeps `progressBar` moving during long waits (see WaitProgress) and sets
/// its text back to `caption` ("Progress Bar" when that is empty) when the program has ended.
/// Without a bar it is RunAndWait. Throws common::AppError (5) when a bar is given with `fileCount`
/// below 1.
qint32 RunAndWaitWithProgress(ProcessRunner& runner,
                              const QString& program,
                              const QStringList& arguments,
                              std::optional<int> windowStyle,
                              ProgressBar* progressBar,
                              const QString& caption,
                              qint32 startValue,
                              qint32 fileCount);

} // namespace engine

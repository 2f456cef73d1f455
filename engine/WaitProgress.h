#pragma once

#include "engine/ProgressBar.h"

#include <QString>

namespace engine {

/// The feedback a batch gives on its progress bar while one file's conversion takes long. Each poll
/// (one every 100 ms) counts; from the 50th poll the bar reads the caption, ", ", "Please wait.. "
/// and the count minus 50, and every 150 polls after that the value moves one step towards a limit:
/// step = 100 / fileCount / 10 and limit = 100 / fileCount + startValue - step, both rounded half
/// to even, so with 20 or more files the value stays at startValue.
class WaitProgress
{
public:
    /// Throws common::AppError (5) when `fileCount` is below 1.
    WaitProgress(ProgressBar& bar, const QString& caption, qint32 startValue, qint32 fileCount);

    /// Counts one poll and updates the bar as described above.
    void poll();

    /// Updates the bar for a wait that has lasted `polls` polls, for a batch that counts them
    /// itself. Returns false while the wait is too short for feedback; the bar is then left alone.
    bool showWait(int polls);

    /// Sets the bar's text back to the caption, or "Progress Bar" when the caption is empty.
    void finish();

private:
    ProgressBar& m_bar;
    QString m_caption;
    qint32 m_startValue;
    qint32 m_fileCount;
    int m_polls = 0;
};

} // namespace engine

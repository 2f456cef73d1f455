/*
 * Turns the polls of one long file conversion into progress bar feedback. poll() and showWait()
 * share the rules, and finish() restores the caption. Example with fileCount 4 and startValue 10:
 * step rounds 2.5 to 2 and limit is 33, so the value goes 10, 12, 14 and so on, every 150 polls,
 * and stops at 33.
 */
#include "engine/WaitProgress.h"

#include "common/AppError.h"
#include "common/Rounding.h"

namespace engine {

namespace {

constexpr int PollsBeforeFeedback = 50;
constexpr int PollsPerStep = 150;

} // namespace

WaitProgress::WaitProgress(ProgressBar& bar,
                           const QString& caption,
                           qint32 startValue,
                           qint32 fileCount)
    : m_bar(bar)
    , m_caption(caption)
    , m_startValue(startValue)
    , m_fileCount(fileCount)
{
    // Rejecting zero here also keeps the divisions by m_fileCount in showWait() finite.
    if (fileCount < 1) {
        throw common::AppError(
            common::AppError::InvalidArgument,
            QStringLiteral("A batch needs at least one file, not %1.").arg(fileCount));
    }
}

void WaitProgress::poll()
{
    // Pre-increment makes the first poll count 1, so feedback starts on the 50th call. The bool
    // result is not needed here.
    showWait(++m_polls);
}

bool WaitProgress::showWait(int polls)
{
    if (polls < PollsBeforeFeedback) {
        return false;
    }
    const int count = polls - PollsBeforeFeedback;
    QString text = m_caption;
    if (!text.isEmpty()) {
        text += QStringLiteral(", ");
    }
    m_bar.setText(text + QStringLiteral("Please wait.. ") + QString::number(count));
    // The text changes on every poll, but the value only when count is 0, 150, 300 and so on. At
    // count 0 the value is set to startValue.
    if (count % PollsPerStep != 0) {
        return true;
    }
    // With 20 or more files, 100 / fileCount / 10 is at most 0.5 and rounds to 0, so the value
    // never moves.
    const double step = common::roundHalfToEven(100.0 / m_fileCount / 10.0);
    const double limit = common::roundHalfToEven(100.0 / m_fileCount + m_startValue - step);
    // A whole number: count is a multiple of PollsPerStep and step is whole.
    const double value = static_cast<double>(count) / PollsPerStep * step + m_startValue;
    // Clamps to the limit, so a very long wait cannot push the bar into the next file's share.
    m_bar.setValue(static_cast<int>(value >= limit ? limit : value));
    return true;
}

void WaitProgress::finish()
{
    m_bar.setText(m_caption.isEmpty() ? QStringLiteral("Progress Bar") : m_caption);
}

} // namespace engine

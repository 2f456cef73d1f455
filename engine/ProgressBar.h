#pragma once

#include <QString>

namespace engine {

/// The parts of a progress bar that a wait with progress reads and writes. The batch window adapts
/// its bar to this, so the progress arithmetic is tested without widgets. Values past the bar's
/// range may be set: clamping them is the adapter's job.
class ProgressBar
{
public:
    virtual ~ProgressBar() = default;

    virtual int value() const = 0;

    virtual void setValue(int value) = 0;

    virtual QString text() const = 0;

    virtual void setText(const QString& text) = 0;
};

} // namespace engine

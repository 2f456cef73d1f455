#pragma once

#include <QTimer>

#include <chrono>
#include <functional>

namespace batchwin {

// Runs an action at most once per interval: at once when it has not run for an interval, else once
// when the interval is over, so the last request is never lost. Keeps repaints of a list or a bar
// that changes thousands of times a second down to what the eye can follow.
class Throttle
{
public:
    Throttle(std::chrono::milliseconds interval, std::function<void()> action);

    void request();
    // Runs a waiting request now.
    void flush();

private:
    void run();

    std::function<void()> m_action;
    QTimer m_timer;
    bool m_pending = false;
};

} // namespace batchwin

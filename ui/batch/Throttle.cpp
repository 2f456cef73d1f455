/*
 * A single-shot timer marks the interval after each run. Requests inside the interval only set the
 * pending flag, and the timeout runs the action once for them.
 */
#include "ui/batch/Throttle.h"

namespace batchwin {

Throttle::Throttle(std::chrono::milliseconds interval, std::function<void()> action)
    : m_action(std::move(action))
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(interval);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { flush(); });
}

void Throttle::request()
{
    if (m_timer.isActive())
        m_pending = true;
    else
        run();
}

void Throttle::flush()
{
    if (m_pending)
        run();
}

void Throttle::run()
{
    m_pending = false;
    m_action();
    // Restarting here makes a pending run open a new interval of its own.
    m_timer.start();
}

} // namespace batchwin

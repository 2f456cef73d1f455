/*
 * Runs tasks one at a time on a single helper thread, created on the first start and joined by the
 * destructor. Before sleeping on the condition, each side yields briefly, so short gaps between
 * tasks cost no wakeup. wait blocks until the task is done and hands back the first exception
 * thrown since the last wait.
 */
#include "transformer/HelperThread.h"

#include <chrono>
#include <system_error>
#include <utility>

namespace transformer {

namespace {

// More than the owner takes to fill a block of 128 KB, so that a helper kept busy never sleeps.
constexpr std::chrono::microseconds kKeepCoreTime{250};

} // namespace

HelperThread::~HelperThread()
{
    if (!m_thread.joinable())
        return;
    {
        const std::lock_guard lock(m_mutex);
        m_ending = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

bool HelperThread::start(std::function<void()> task)
{
    if (!m_thread.joinable()) {
        try {
            m_thread = std::thread([this] { runTasks(); });
        } catch (const std::system_error&) {
            return false;
        }
    }
    keepCoreWhileInHandIs(true);
    {
        std::unique_lock lock(m_mutex);
        // Only one task is held at a time, so a second start waits for the first to finish.
        m_changed.wait(lock, [this] { return !m_task; });
        m_task = std::move(task);
        m_inHand = true;
    }
    m_changed.notify_all();
    return true;
}

std::exception_ptr HelperThread::wait() noexcept
{
    keepCoreWhileInHandIs(true);
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return !m_task; });
    return std::exchange(m_failure, nullptr);
}

void HelperThread::runTasks()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        if (!m_task) {
            lock.unlock();
            keepCoreWhileInHandIs(false);
            lock.lock();
        }
        m_changed.wait(lock, [this] { return m_task || m_ending; });
        // A task already handed over still runs before m_ending ends the loop.
        if (!m_task)
            return;
        lock.unlock();
        std::exception_ptr failure;
        try {
            m_task();
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        // Only the first failure is kept until wait takes it.
        if (!m_failure)
            m_failure = failure;
        m_task = nullptr;
        m_inHand = false;
        m_changed.notify_all();
    }
}

// Yields for up to kKeepCoreTime while m_inHand still equals inHand.
void HelperThread::keepCoreWhileInHandIs(bool inHand) const noexcept
{
    const auto until = std::chrono::steady_clock::now() + kKeepCoreTime;
    while (m_inHand == inHand && std::chrono::steady_clock::now() < until)
        std::this_thread::yield();
}

} // namespace transformer

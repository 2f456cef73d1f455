/*
 * Runs tasks on one thread that starts with the first start(): start() waits until no task is in
 * hand, stores the next and wakes runTasks, which runs it without the lock, keeps its failure and
 * clears m_inHand for wait() and the next start().
 */
#include "transformer/parallel/HelperThread.h"

#include <system_error>
#include <utility>

namespace transformer {

HelperThread::~HelperThread()
{
    if (!m_thread.joinable())
        return;
    {
        const std::lock_guard lock(m_mutex);
        // Lets runTasks leave its wait for a task; a task in hand finishes first, since join waits
        // for it.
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
    {
        std::unique_lock lock(m_mutex);
        awaitInHand(false, lock);
        m_task = std::move(task);
        m_inHand = true;
    }
    m_changed.notify_all();
    return true;
}

std::exception_ptr HelperThread::wait() noexcept
{
    std::unique_lock lock(m_mutex);
    awaitInHand(false, lock);
    return std::exchange(m_failure, nullptr);
}

void HelperThread::runTasks()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        awaitInHand(true, lock);
        // An empty m_task ends the thread, as when m_ending wakes it with no task.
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
        // Only the first failure since the last wait() is kept; wait() takes and clears it.
        if (!m_failure)
            m_failure = failure;
        m_task = nullptr;
        m_inHand = false;
        m_changed.notify_all();
    }
}

void HelperThread::awaitInHand(bool inHand, std::unique_lock<std::mutex>& lock)
{
    m_changed.wait(lock, [this, inHand] { return m_inHand == inHand || (inHand && m_ending); });
}

} // namespace transformer

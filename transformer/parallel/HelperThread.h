#pragma once

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace transformer {

// A second thread that runs one task at a time for its owner. It starts with the first task and
// ends with its owner, after the task in hand. Each side sleeps while it waits for the other: a
// wait that kept the core spinning gained nothing measurable, and lost where the cores are shared.
class HelperThread
{
public:
    HelperThread() = default;
    ~HelperThread();
    HelperThread(const HelperThread&) = delete;
    HelperThread& operator=(const HelperThread&) = delete;

    // Hands task over once the task before it is done. Returns false, running nothing, where the
    // system refuses a thread: the owner then does the work itself.
    bool start(std::function<void()> task);
    // Returns once no task is in hand, with what the tasks since the last wait() threw first.
    std::exception_ptr wait() noexcept;

private:
    void runTasks();
    // Waits, holding lock when it returns, until m_inHand is inHand (or, waiting for a task, the
    // owner ends).
    void awaitInHand(bool inHand, std::unique_lock<std::mutex>& lock);

    std::mutex m_mutex;
    std::condition_variable m_changed;
    // The task in hand; empty once it is done.
    std::function<void()> m_task;
    // Whether m_task holds a task.
    bool m_inHand = false;
    std::exception_ptr m_failure;
    bool m_ending = false;
    std::thread m_thread;
};

} // namespace transformer

#pragma once

#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace transformer {

// A second thread that runs one task at a time for its owner. It starts with the first task and
// ends with its owner, after the task in hand. While its waits are short, each side keeps its core
// a little while before it sleeps, yielding it to any other thread: waking a sleeping core takes
// longer than writing a block of 64 KB on a virtual machine, so two threads that slept at every
// hand-over ran slower than one. After a longer wait it sleeps at once: a run that waits for its
// input, or shares its cores with other work, takes no core for nothing.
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
    // owner ends). It spins first if keepsCore, which then tells whether this wait was short.
    void awaitInHand(bool inHand, std::unique_lock<std::mutex>& lock, bool& keepsCore);

    std::mutex m_mutex;
    std::condition_variable m_changed;
    // The task in hand; empty once it is done.
    std::function<void()> m_task;
    // Whether m_task holds a task, readable without the lock.
    std::atomic<bool> m_inHand = false;
    std::exception_ptr m_failure;
    bool m_ending = false;
    bool m_ownerKeepsCore = true;
    std::thread m_thread;
};

} // namespace transformer

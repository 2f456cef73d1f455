/*
 * Writes blocks to a ByteSink one block behind the caller. The first block is written inline, and
 * the second write() starts a thread that writes each later block while the caller prepares the
 * next. Only one block is pending at a time, held as a bare pointer, so a buffer must stay
 * untouched until the next write(), wait() or finish() returns. A failure on the thread is kept
 * and thrown by the caller's next write() or finish().
 */
#include "transformer/WriteBehind.h"

#include <system_error>

namespace transformer {

WriteBehind::WriteBehind(ByteSink& out)
    : m_out(out)
{}

WriteBehind::~WriteBehind()
{
    // No thread was ever started, so every block was written inline and nothing is left to write.
    if (!m_thread.joinable())
        return;
    {
        const std::lock_guard lock(m_mutex);
        // A block still pending is written by the thread before it sees m_ending and returns.
        m_ending = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void WriteBehind::write(const char* data, std::size_t size)
{
    if (!m_thread.joinable() && !startAfterFirstBlock()) {
        m_out.write(data, size);
        return;
    }
    std::unique_lock lock(m_mutex);
    // Waits until the block in flight is written, so at most one block is ever pending.
    m_changed.wait(lock, [this] { return m_pending == nullptr; });
    throwFailure();
    m_pending = data;
    m_pendingSize = size;
    lock.unlock();
    m_changed.notify_all();
}

bool WriteBehind::startAfterFirstBlock()
{
    if (!m_wroteFirst || m_writesInline) {
        m_wroteFirst = true;
        return false;
    }
    try {
        m_thread = std::thread([this] { writeInTurn(); });
        return true;
    } catch (const std::system_error&) {
        // When no thread can be started, this block and every later one are written inline.
        m_writesInline = true;
        return false;
    }
}

void WriteBehind::wait() noexcept
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_pending == nullptr; });
}

void WriteBehind::finish()
{
    wait();
    const std::lock_guard lock(m_mutex);
    throwFailure();
}

// Once a write has failed, no later block is written: the output ends where it failed, and every
// later call throws the same failure.
void WriteBehind::throwFailure()
{
    if (m_failure)
        std::rethrow_exception(m_failure);
}

void WriteBehind::writeInTurn()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_pending != nullptr || m_ending; });
        if (m_pending == nullptr)
            return;
        const char* const data = m_pending;
        const std::size_t size = m_pendingSize;
        const bool failed = m_failure != nullptr;
        lock.unlock();
        std::exception_ptr failure;
        // After a failure the block is not written but is still cleared, so waiting callers wake
        // and then throw.
        if (!failed) {
            try {
                m_out.write(data, size);
            } catch (...) {
                failure = std::current_exception();
            }
        }
        lock.lock();
        if (failure)
            m_failure = failure;
        m_pending = nullptr;
        m_changed.notify_all();
    }
}

} // namespace transformer

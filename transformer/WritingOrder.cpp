#include "transformer/WritingOrder.h"

#include <chrono>
#include <thread>

namespace transformer {

namespace {

using Clock = std::chrono::steady_clock;

// The threads fold pieces of the same size side by side, so a turn usually comes within the time
// one piece takes to write; waking a sleeping thread would cost more.
constexpr std::chrono::microseconds kKeepCoreTime{250};

} // namespace

void WritingOrder::awaitTurn(std::size_t piece)
{
    const auto start = Clock::now();
    while (!isTurnOf(piece) && Clock::now() - start < kKeepCoreTime)
        std::this_thread::yield();
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this, piece] { return isTurnOf(piece); });
    if (m_stopped)
        throw Stopped{};
}

void WritingOrder::passTurn(std::size_t piece)
{
    {
        const std::lock_guard lock(m_mutex);
        m_turn = piece + 1;
    }
    m_changed.notify_all();
}

void WritingOrder::stop()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopped = true;
    }
    m_changed.notify_all();
}

bool WritingOrder::isTurnOf(std::size_t piece) const
{
    return m_turn == piece || m_stopped;
}

} // namespace transformer

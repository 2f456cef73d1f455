#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>

namespace transformer {

// Lets threads that convert numbered pieces write them one after another in the pieces' order.
class WritingOrder
{
public:
    // Thrown to a thread that waits for its turn when another has stopped the run.
    struct Stopped
    {
    };

    // Returns once every piece before piece is written; throws Stopped after stop().
    void awaitTurn(std::size_t piece);
    // Gives the turn to the piece after piece.
    void passTurn(std::size_t piece);
    // Ends every wait for a turn: a piece failed, so none after it may be written.
    void stop();

private:
    bool isTurnOf(std::size_t piece) const;

    std::atomic<std::size_t> m_turn = 0;
    std::atomic<bool> m_stopped = false;
    std::mutex m_mutex;
    std::condition_variable m_changed;
};

} // namespace transformer

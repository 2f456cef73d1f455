#pragma once

#include <chrono>
#include <thread>

namespace transformer {

using Clock = std::chrono::steady_clock;

// How long a thread that waits for another keeps its core before it sleeps. Waking a sleeping
// core of a virtual machine takes longer than writing a block, the usual wait here, and this is
// well more than that.
inline constexpr std::chrono::microseconds kKeepCoreTime{250};

// Yields the core to any other thread until done() holds or kKeepCoreTime has passed since start.
template <class Done> void keepCoreUntil(Clock::time_point start, Done done)
{
    while (!done() && Clock::now() - start < kKeepCoreTime)
        std::this_thread::yield();
}

} // namespace transformer

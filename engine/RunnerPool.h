#pragma once

#include "engine/ProcessRunner.h"

#include <QEventLoop>
#include <QTimer>

#include <memory>
#include <vector>

namespace engine {

/// Runs up to size() programs at once, each through a runner of its own, and waits for them while
/// handling events, so windows stay responsive. The first runner is the one given; the others are
/// made like it. A repeating poll interval (the first runner's) counts the time programs take.
class RunnerPool
{
public:
    RunnerPool(ProcessRunner& first, int size);
    ~RunnerPool();
    RunnerPool(const RunnerPool&) = delete;
    RunnerPool& operator=(const RunnerPool&) = delete;

    /// A runner with no program started, or -1 when every runner has one.
    int freeSlot() const;

    /// True while no started program is waited for.
    bool isIdle() const;

    /// True while the slot's program has been started and not seen to end.
    bool isBusy(int slot) const { return m_slots[slot].busy; }

    int size() const { return static_cast<int>(m_slots.size()); }

    ProcessRunner& runner(int slot) { return *m_slots[slot].runner; }

    /// Starts `program` in the free `slot`. False when it could not be started; the slot's runner
    /// says why and the slot stays free.
    bool start(int slot, const QString& program, const QStringList& arguments, int windowStyle);

    struct Wake
    {
        std::vector<int> ended; // slots whose program has ended; they are free again
        bool interrupted = false;
    };

    /// Handles events until a started program ends, one in a conversation has written output, a
    /// poll interval passes, interrupt() is called or the application quits. Once interrupted,
    /// every later wait returns at once.
    Wake wait();

    /// Ends the current or the next wait at once (the window is closing).
    void interrupt();

    bool isInterrupted() const { return m_interrupted; }

    /// Stops every program still running; returns their slots, which are free again.
    std::vector<int> stopAll();

    /// Poll intervals elapsed since the pool was made.
    int polls() const { return m_polls; }

private:
    struct Slot
    {
        ProcessRunner* runner;
        bool busy = false;
    };

    std::vector<int> collectEnded();

    std::vector<std::unique_ptr<ProcessRunner>> m_madeRunners;
    std::vector<Slot> m_slots;
    QEventLoop m_loop;
    QTimer m_tick;
    int m_polls = 0;
    bool m_interrupted = false;
    bool m_outputArrived = false; // since the last wait, perhaps while no wait ran
};

} // namespace engine

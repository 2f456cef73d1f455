#include "engine/RunnerPool.h"

#include <algorithm>

namespace engine {

namespace {

// Exit codes of the pool's own loop; any other one means the application is quitting.
enum WaitEnd
{
    PollElapsed = 1,
    ProgramEnded = 2,
    Interrupted = 3,
    OutputArrived = 4,
};

} // namespace

RunnerPool::RunnerPool(ProcessRunner& first, int size)
{
    m_slots.push_back({&first});
    for (int i = 1; i < size; ++i) {
        m_madeRunners.push_back(first.another());
        m_slots.push_back({m_madeRunners.back().get()});
    }
    for (const Slot& slot : m_slots) {
        QObject::connect(
            slot.runner, &ProcessRunner::finished, &m_loop, [this] { m_loop.exit(ProgramEnded); });
        QObject::connect(slot.runner, &ProcessRunner::outputArrived, &m_loop, [this] {
            m_outputArrived = true;
            m_loop.exit(OutputArrived);
        });
    }
    // Counted even while no wait runs, so a long start or a busy handler still moves time on.
    QObject::connect(&m_tick, &QTimer::timeout, &m_loop, [this] {
        ++m_polls;
        m_loop.exit(PollElapsed);
    });
    m_tick.setTimerType(Qt::PreciseTimer);
    m_tick.start(first.pollInterval());
}

RunnerPool::~RunnerPool()
{
    stopAll();
}

int RunnerPool::freeSlot() const
{
    const auto free =
        std::find_if(m_slots.begin(), m_slots.end(), [](const Slot& slot) { return !slot.busy; });
    return free == m_slots.end() ? -1 : static_cast<int>(free - m_slots.begin());
}

bool RunnerPool::isIdle() const
{
    return std::none_of(m_slots.begin(), m_slots.end(), [](const Slot& slot) { return slot.busy; });
}

bool RunnerPool::start(int slot,
                       const QString& program,
                       const QStringList& arguments,
                       int windowStyle)
{
    m_slots[slot].busy = m_slots[slot].runner->start(program, arguments, windowStyle);
    return m_slots[slot].busy;
}

RunnerPool::Wake RunnerPool::wait()
{
    Wake wake;
    if (!m_interrupted) {
        // An end seen while events ran outside the wait exits no loop: look before waiting.
        wake.ended = collectEnded();
        if (wake.ended.empty() && !m_outputArrived) {
            const int end = m_loop.exec();
            // A later exit of the same pass may have replaced Interrupted: keep the flag.
            if (end != PollElapsed && end != ProgramEnded && end != OutputArrived)
                m_interrupted = true;
            wake.ended = collectEnded();
        }
    }
    m_outputArrived = false;
    wake.interrupted = m_interrupted;
    return wake;
}

void RunnerPool::interrupt()
{
    m_interrupted = true;
    m_loop.exit(Interrupted);
}

std::vector<int> RunnerPool::stopAll()
{
    std::vector<int> stopped;
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        if (m_slots[i].busy) {
            m_slots[i].runner->stop();
            m_slots[i].busy = false;
            stopped.push_back(static_cast<int>(i));
        }
    }
    return stopped;
}

std::vector<int> RunnerPool::collectEnded()
{
    std::vector<int> ended;
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        if (m_slots[i].busy && !m_slots[i].runner->isRunning()) {
            m_slots[i].busy = false;
            ended.push_back(static_cast<int>(i));
        }
    }
    return ended;
}

} // namespace engine

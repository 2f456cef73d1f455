#pragma once

#include "engine/ProcessRunner.h"

#include <functional>
#include <memory>

namespace engine {

/// A ProcessRunner that runs nothing: it "ends" after a set number of polls with a set status, and
/// its polls take no time. It records what it was asked to start. The runners that another() makes
/// follow this one's settings and add to its records, so a test scripts a whole batch in one place.
class FakeProcessRunner : public ProcessRunner
{
public:
    int pollsUntilEnd = 0; // polls that still report "running"; onStart may change it per start
    qint32 status = 0;     // exit status once ended
    int failStartWith = 0; // error number of a failed start; 0 lets the start succeed
    QString diagnostic;    // standard error of the ended program
    std::function<void(const QString& program, const QStringList& arguments)> onStart;
    // Called when a started program is seen to have ended (not when it was stopped).
    std::function<void(const QStringList& arguments)> onEnd;

    int starts = 0;
    int polls = 0;
    int stops = 0; // programs stopped while running
    QString startedProgram;
    QStringList startedArguments;
    int startedWindowStyle = -1;

    bool start(const QString& program, const QStringList& arguments, int windowStyle) override
    {
        FakeProcessRunner& script = settings();
        ++script.starts;
        script.startedProgram = program;
        script.startedArguments = arguments;
        script.startedWindowStyle = windowStyle;
        if (script.failStartWith != 0) {
            return false;
        }
        m_arguments = arguments;
        if (script.onStart) {
            script.onStart(program, arguments);
        }
        m_remaining = script.pollsUntilEnd;
        m_running = true;
        return true;
    }

    bool isRunning() override
    {
        FakeProcessRunner& script = settings();
        ++script.polls;
        if (!m_running) {
            return false;
        }
        if (m_remaining > 0) {
            --m_remaining;
            return true;
        }
        m_running = false;
        if (script.onEnd) {
            script.onEnd(m_arguments);
        }
        return false;
    }

    void stop() override
    {
        if (m_running) {
            ++settings().stops;
            m_running = false;
        }
    }

    qint32 exitStatus() const override { return settings().status; }

    int startErrorNumber() const override { return settings().failStartWith; }

    QString standardErrorText() const override { return settings().diagnostic; }

    QByteArray standardOutput() const override { return {}; }

    std::chrono::milliseconds pollInterval() const override { return std::chrono::milliseconds(0); }

    std::unique_ptr<ProcessRunner> another() const override
    {
        auto runner = std::make_unique<FakeProcessRunner>();
        runner->m_origin = &settings();
        return runner;
    }

private:
    FakeProcessRunner& settings() const
    {
        return m_origin != nullptr ? *m_origin : const_cast<FakeProcessRunner&>(*this);
    }

    FakeProcessRunner* m_origin = nullptr;
    QStringList m_arguments;
    int m_remaining = 0;
    bool m_running = false;
};

} // namespace engine

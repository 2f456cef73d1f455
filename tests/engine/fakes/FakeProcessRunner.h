#pragma once

#include "engine/ProcessRunner.h"

#include <functional>

namespace engine {

/// A ProcessRunner that runs nothing: it "ends" after a set number of polls with a set status, and
/// its polls take no time. It records what it was asked to start.
class FakeProcessRunner : public ProcessRunner
{
public:
    int pollsUntilEnd = 0; // polls that still report "running"
    qint32 status = 0;     // exit status once ended
    int failStartWith = 0; // error number of a failed start; 0 lets the start succeed
    QString diagnostic;    // standard error of the ended program
    std::function<void(const QString& program, const QStringList& arguments)> onStart;

    int starts = 0;
    int polls = 0;
    QString startedProgram;
    QStringList startedArguments;
    int startedWindowStyle = -1;

    bool start(const QString& program, const QStringList& arguments, int windowStyle) override
    {
        ++starts;
        startedProgram = program;
        startedArguments = arguments;
        startedWindowStyle = windowStyle;
        if (failStartWith != 0) {
            return false;
        }
        m_remaining = pollsUntilEnd;
        if (onStart) {
            onStart(program, arguments);
        }
        return true;
    }

    bool isRunning() override
    {
        ++polls;
        if (m_remaining == 0) {
            return false;
        }
        --m_remaining;
        return true;
    }

    qint32 exitStatus() const override { return status; }

    int startErrorNumber() const override { return failStartWith; }

    QString standardErrorText() const override { return diagnostic; }

    std::chrono::milliseconds pollInterval() const override { return std::chrono::milliseconds(0); }

private:
    int m_remaining = 0;
};

} // namespace engine

#pragma once

#include "engine/ProcessRunner.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace engine {

/// A ProcessRunner that runs nothing: it "ends" after a set number of polls with a set status, and
/// its polls take no time. It records what it was asked to start. The runners that another() makes
/// follow this one's settings and add to its records, so a test scripts a whole batch in one place.
/// In a conversation it plays a transformer in list mode: each entry written to it counts as a
/// start of its own (with the entry's two paths and the options after "--list" as its arguments),
/// runs for its polls, and answers "<n> <status>[ <diagnostic>]"; a status of 128 or more ends the
/// whole program with that status instead, as a crash would.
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
        if (script.m_conversational) {
            --script.starts; // counted per entry
            m_options = arguments.mid(1);
            m_program = program;
            m_conversation = Conversation{};
            m_output.clear();
            m_running = true;
            return true;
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
        if (m_conversation) {
            return converseOnePoll();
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
        if (m_conversation) {
            if (m_running && (m_conversation->current || !m_conversation->pending.empty())) {
                ++settings().stops;
            }
            m_running = false;
            m_conversation.reset();
            return;
        }
        if (m_running) {
            ++settings().stops;
            m_running = false;
        }
    }

    qint32 exitStatus() const override
    {
        return settings().m_conversational ? m_programStatus : settings().status;
    }

    int startErrorNumber() const override { return settings().failStartWith; }

    QString standardErrorText() const override
    {
        return settings().m_conversational ? QString() : settings().diagnostic;
    }

    QByteArray standardOutput() const override { return {}; }

    std::chrono::milliseconds pollInterval() const override { return std::chrono::milliseconds(0); }

    std::unique_ptr<ProcessRunner> another() const override
    {
        auto runner = std::make_unique<FakeProcessRunner>();
        runner->m_origin = &settings();
        return runner;
    }

    void setConversational(bool conversational) override
    {
        settings().m_conversational = conversational;
    }

    void writeInput(const QByteArray& bytes) override
    {
        if (!m_conversation || m_conversation->inputClosed) {
            return;
        }
        QByteArray& unread = m_conversation->unread;
        unread.append(bytes);
        for (;;) {
            const qsizetype inputEnd = unread.indexOf('\0');
            const qsizetype outputEnd = inputEnd < 0 ? -1 : unread.indexOf('\0', inputEnd + 1);
            if (outputEnd < 0) {
                return;
            }
            m_conversation->pending.push_back(
                QStringList{QString::fromUtf8(unread.left(inputEnd)),
                            QString::fromUtf8(unread.mid(inputEnd + 1, outputEnd - inputEnd - 1))} +
                m_options);
            unread.remove(0, outputEnd + 1);
        }
    }

    void closeInput() override
    {
        if (m_conversation) {
            m_conversation->inputClosed = true;
        }
    }

    QByteArray takeOutput() override { return std::exchange(m_output, {}); }

private:
    struct Conversation
    {
        QByteArray unread;
        std::deque<QStringList> pending;
        std::optional<QStringList> current;
        int number = 0;
        bool inputClosed = false;
    };

    // One poll of a list-mode program: starts the next entry, or counts down the current one and
    // answers for it once it ends.
    bool converseOnePoll()
    {
        FakeProcessRunner& script = settings();
        Conversation& talk = *m_conversation;
        if (!talk.current) {
            if (talk.pending.empty()) {
                m_running = !talk.inputClosed;
                return m_running;
            }
            talk.current = talk.pending.front();
            talk.pending.pop_front();
            ++talk.number;
            ++script.starts;
            script.startedProgram = m_program;
            script.startedArguments = *talk.current;
            if (script.onStart) {
                script.onStart(m_program, *talk.current);
            }
            m_remaining = script.pollsUntilEnd;
        }
        if (m_remaining > 0) {
            --m_remaining;
            return true;
        }
        const QStringList entry = *std::exchange(talk.current, std::nullopt);
        if (script.onEnd) {
            script.onEnd(entry);
        }
        if (script.status >= 128) {
            m_programStatus = script.status;
            m_running = false;
            return false;
        }
        QByteArray line = QByteArray::number(talk.number) + ' ' + QByteArray::number(script.status);
        if (!script.diagnostic.isEmpty()) {
            line += ' ' + script.diagnostic.toUtf8().replace('\\', "\\\\").replace('\n', "\\n");
        }
        m_output.append(line + '\n');
        emit outputArrived();
        return true;
    }

    FakeProcessRunner& settings() const
    {
        return m_origin != nullptr ? *m_origin : const_cast<FakeProcessRunner&>(*this);
    }

    FakeProcessRunner* m_origin = nullptr;
    bool m_conversational = false; // the script's
    std::optional<Conversation> m_conversation;
    QString m_program;
    QStringList m_options;
    QByteArray m_output;
    qint32 m_programStatus = 0;
    QStringList m_arguments;
    int m_remaining = 0;
    bool m_running = false;
};

} // namespace engine

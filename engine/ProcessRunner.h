#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>

namespace engine {

/// Starts one program at a time and lets a waiter poll it. The real runners are LinuxProcessRunner
/// (posix_spawn) and QProcessRunner (elsewhere); tests use a fake that ends after a given number of
/// polls. One run at a time per runner: give each window its own runner, and make more with
/// another() to run several programs at once.
class ProcessRunner : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    /// Starts `program` with `arguments` directly, without a shell, so no text in a path can change
    /// what runs. `windowStyle` (0..6) is how a windowing system shows the program; Linux ignores
    /// it. Returns false when the program could not be started; startErrorNumber() then says why.
    virtual bool start(const QString& program, const QStringList& arguments, int windowStyle) = 0;

    /// One poll: true while the started program has not ended.
    virtual bool isRunning() = 0;

    /// Ends the started program at once, if it still runs, and waits until it has ended.
    virtual void stop() = 0;

    /// The exit status of the program that ended; 128 + the signal number when a signal ended it;
    /// the start failure's result (negative) when it failed to start after start() returned true.
    virtual qint32 exitStatus() const = 0;

    /// Why the last start failed: 53 program file not found, 70 permission denied, 5 anything else.
    virtual int startErrorNumber() const = 0;

    /// What the ended program wrote to its standard error, as text (the transformer's one-line
    /// diagnostic on failure), without the final line break; after a failed start, why it failed.
    virtual QString standardErrorText() const = 0;

    /// What the ended program wrote to its standard output (the transformer's --report), its first
    /// kStandardOutputLimit bytes at most; empty after a failed start.
    virtual QByteArray standardOutput() const = 0;
    static constexpr qsizetype kStandardOutputLimit = qsizetype(1) << 20;

    /// Before start(): whether the next programs hold a conversation. In one, their standard input
    /// is what writeInput() sends, and their standard output arrives as they write it
    /// (outputArrived(), takeOutput()) instead of being kept for standardOutput(). Off by default:
    /// input empty, output kept until the end.
    virtual void setConversational(bool conversational) = 0;

    /// In a conversation: sends `bytes` to the program's standard input, in order, without waiting
    /// for it to read them. Bytes for a program that has ended are dropped.
    virtual void writeInput(const QByteArray& bytes) = 0;

    /// In a conversation: the program's input ends once what was written has been sent.
    virtual void closeInput() = 0;

    /// In a conversation: the standard output that arrived since the last call. After the end,
    /// what the program wrote last is here too.
    virtual QByteArray takeOutput() = 0;

    /// Time between two polls while waiting; a real program is polled every 100 ms.
    virtual std::chrono::milliseconds pollInterval() const
    {
        return std::chrono::milliseconds(100);
    }

    /// A new runner of the same kind, for one more program running at the same time.
    virtual std::unique_ptr<ProcessRunner> another() const = 0;

signals:
    /// Emitted once when the started program has ended, so a wait ends without waiting for a poll.
    void finished();

    /// In a conversation: emitted when standard output has arrived for takeOutput().
    void outputArrived();
};

} // namespace engine

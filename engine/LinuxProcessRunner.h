#pragma once

#include "engine/ProcessRunner.h"

#include <QSocketNotifier>

#include <memory>
#include <sys/types.h>

namespace engine {

/// The ProcessRunner of Linux. posix_spawn starts the program without copying this process (a
/// fork of a windowed program costs more than a small file's whole conversion), its input
/// connected to /dev/null, its standard output and error to files in memory, which never fill up
/// and so never hold the program back, and no other descriptor of this process. A process file
/// descriptor tells when the program ends; where the system gives none, SIGCHLD does
/// (ChildEndSignal), and each poll asks as well. In a conversation, standard input and output are
/// both one end of a socket pair, whose other end this runner reads as data arrives and writes
/// without blocking.
class LinuxProcessRunner : public ProcessRunner
{
    Q_OBJECT

public:
    explicit LinuxProcessRunner(QObject* parent = nullptr);
    ~LinuxProcessRunner() override;

    bool start(const QString& program, const QStringList& arguments, int windowStyle) override;

    bool isRunning() override;

    void stop() override;

    qint32 exitStatus() const override;

    int startErrorNumber() const override;

    QString standardErrorText() const override;

    QByteArray standardOutput() const override;

    std::unique_ptr<ProcessRunner> another() const override;

    void setConversational(bool conversational) override;

    void writeInput(const QByteArray& bytes) override;

    void closeInput() override;

    QByteArray takeOutput() override;

private:
    class SpawnSettings;

    bool prepareStandardFiles();
    void watchEnd(int processHandle);
    void hearChildEnds();
    void reapIfEnded();
    void failStart(const QString& program, const QStringList& arguments, int error);
    bool reap(int waitOptions);
    int spawnConversing(pid_t& pid, const char* path, char* const* argv);
    void readArrived();
    void sendPendingInput();
    void endConversation();

    pid_t m_pid = 0;
    int m_nullDevice = -1;
    int m_standardOutputFile = -1;
    int m_standardErrorFile = -1;
    std::unique_ptr<SpawnSettings> m_spawnSettings; // made with the three files above
    bool m_standardFilesWritten = false; // by the last program: empty them before the next
    // The running program's handle sits in the epoll set m_endEvents, which m_endWatch watches.
    int m_processHandle = -1;
    int m_endEvents = -1;
    QSocketNotifier m_endWatch;
    qint32 m_exitStatus = 0;
    int m_startErrorNumber = 0;
    QString m_standardError;
    QByteArray m_standardOutput;

    bool m_conversational = false;
    int m_conversation = -1; // this runner's end of the running program's socket pair
    QSocketNotifier m_arrivalWatch;
    QSocketNotifier m_sendWatch;
    QByteArray m_unsentInput;
    bool m_inputEnds = false;
    QByteArray m_arrived;
};

} // namespace engine

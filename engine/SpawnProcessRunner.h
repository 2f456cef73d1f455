#pragma once

#include "engine/ProcessRunner.h"

#include <QByteArray>

#include <memory>
#include <sys/types.h>

class QSocketNotifier;

namespace engine {

/// The POSIX runner: starts the program with posix_spawn, its input and output connected to
/// nothing and its standard error kept for standardErrorText(), and learns of its end through a
/// process file descriptor. Starting this way costs a fraction of QProcess's set-up per run, which
/// counts when a batch runs the transformer for thousands of small files.
class SpawnProcessRunner : public ProcessRunner
{
    Q_OBJECT

public:
    explicit SpawnProcessRunner(QObject* parent = nullptr);
    ~SpawnProcessRunner() override;

    bool start(const QString& program, const QStringList& arguments, int windowStyle) override;

    bool isRunning() override;

    qint32 exitStatus() const override;

    int startErrorNumber() const override;

    QString standardErrorText() const override;

private:
    bool startFailed(const QString& program, const QStringList& arguments, const QString& reason);
    void readStandardError();
    void takeEnd();
    void closeChannels();

    pid_t m_pid = 0;
    int m_processFd = -1;
    int m_errorFd = -1;
    std::unique_ptr<QSocketNotifier> m_ended;
    std::unique_ptr<QSocketNotifier> m_errorOutput;
    QByteArray m_errorBytes;
    qint32 m_exitStatus = 0;
    int m_startErrorNumber = 0;
    QString m_standardError;
};

} // namespace engine

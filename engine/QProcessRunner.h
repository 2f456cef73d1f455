#pragma once

#include "engine/ProcessRunner.h"

#include <QProcess>

namespace engine {

/// The real ProcessRunner: starts the program with QProcess, its input connected to nothing, its
/// standard output kept for standardOutput() and its standard error for standardErrorText(); in a
/// conversation, input and output are QProcess's pipes. A
/// program file that exists and may run counts as started at once; if it still fails to start, the
/// run ends with the start failure's result (startFailureResult) as its exit status.
class QProcessRunner : public ProcessRunner
{
    Q_OBJECT

public:
    explicit QProcessRunner(QObject* parent = nullptr);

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
    void noteStartFailure();
    void takeStandardOutput();
    void takeStandardError();

    QProcess m_process;
    QString m_program;
    QStringList m_arguments;
    int m_startErrorNumber = 0;
    QString m_standardError;
    QByteArray m_standardOutput;
    bool m_conversational = false;
    QByteArray m_arrived;
};

} // namespace engine

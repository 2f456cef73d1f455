#pragma once

#include "engine/ProcessRunner.h"

#include <QProcess>

namespace engine {

/// The real ProcessRunner: starts the program with QProcess, its input and output connected to
/// nothing and its standard error kept for standardErrorText().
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

    std::unique_ptr<ProcessRunner> another() const override;

private:
    void takeStandardError();

    QProcess m_process;
    int m_startErrorNumber = 0;
    QString m_standardError;
};

} // namespace engine

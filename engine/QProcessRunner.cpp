#include "engine/QProcessRunner.h"

#include "common/AppError.h"
#include "engine/CommandLine.h"
#include "engine/StartError.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace engine {

QProcessRunner::QProcessRunner(QObject* parent)
    : ProcessRunner(parent)
{
    m_process.setStandardInputFile(QProcess::nullDevice());
    m_process.setStandardOutputFile(QProcess::nullDevice());
    connect(&m_process, &QProcess::finished, this, [this] {
        takeStandardError();
        emit finished();
    });
}

bool QProcessRunner::start(const QString& program, const QStringList& arguments, int windowStyle)
{
    m_standardError.clear();
    if (m_process.state() != QProcess::NotRunning) {
        m_startErrorNumber = common::AppError::InvalidArgument;
        m_standardError = QStringLiteral("%1 cannot be started: the runner is still busy")
                              .arg(CommandLineText(program, arguments));
        return false;
    }
#ifdef Q_OS_WIN
    m_process.setCreateProcessArgumentsModifier(
        [windowStyle](QProcess::CreateProcessArguments* startup) {
            startup->startupInfo->dwFlags |= STARTF_USESHOWWINDOW;
            startup->startupInfo->wShowWindow = static_cast<WORD>(windowStyle);
        });
#else
    Q_UNUSED(windowStyle)
#endif
    m_process.start(program, arguments, QIODevice::ReadOnly);
    if (!m_process.waitForStarted(-1)) {
        m_startErrorNumber = StartErrorNumber(program);
        m_standardError = QStringLiteral("%1 cannot be started: %2")
                              .arg(CommandLineText(program, arguments), m_process.errorString());
        return false;
    }
    m_startErrorNumber = 0;
    return true;
}

bool QProcessRunner::isRunning()
{
    return m_process.state() != QProcess::NotRunning;
}

qint32 QProcessRunner::exitStatus() const
{
#ifdef Q_OS_UNIX
    // QProcess gives the signal number as the exit code of a program that a signal ended.
    if (m_process.exitStatus() == QProcess::CrashExit) {
        return 128 + m_process.exitCode();
    }
#endif
    return m_process.exitCode();
}

int QProcessRunner::startErrorNumber() const
{
    return m_startErrorNumber;
}

QString QProcessRunner::standardErrorText() const
{
    return m_standardError;
}

void QProcessRunner::takeStandardError()
{
    m_standardError = StandardErrorText(m_process.readAllStandardError());
}

} // namespace engine

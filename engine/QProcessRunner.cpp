#include "engine/QProcessRunner.h"

#include "common/AppError.h"
#include "engine/RunAndWait.h"
#include "engine/RunnerTexts.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <utility>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace engine {

namespace {

using common::AppError;

// QProcess tells only that a start failed, so the reason is read from the program file itself.
int startErrorNumberOf(const QString& program)
{
    const bool hasFolder = QDir::fromNativeSeparators(program).contains(QLatin1Char('/'));
    const QString path = hasFolder ? program : QStandardPaths::findExecutable(program);
    const QFileInfo file(path);
    if (path.isEmpty() || !file.exists()) {
        return AppError::FileNotFound;
    }
    if (file.isDir() || !file.isExecutable()) {
        return AppError::PermissionDenied;
    }
    return AppError::InvalidArgument;
}

} // namespace

QProcessRunner::QProcessRunner(QObject* parent)
    : ProcessRunner(parent)
{
    m_process.setStandardInputFile(QProcess::nullDevice());
    // Read as it comes, so a program that writes more than the bound is held neither in the pipe
    // nor in memory.
    connect(&m_process, &QProcess::readyReadStandardOutput, this, [this] { takeStandardOutput(); });
    connect(&m_process, &QProcess::finished, this, [this] {
        takeStandardOutput();
        takeStandardError();
        emit finished();
    });
    connect(&m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart && m_startErrorNumber == 0) {
            noteStartFailure();
            emit finished();
        }
    });
}

bool QProcessRunner::start(const QString& program, const QStringList& arguments, int windowStyle)
{
    m_standardError.clear();
    m_standardOutput.clear();
    if (m_process.state() != QProcess::NotRunning) {
        m_startErrorNumber = AppError::InvalidArgument;
        m_standardError =
            cannotStartText(program, arguments, QStringLiteral("the runner is still busy"));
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
    m_startErrorNumber = 0;
    m_arrived.clear();
    m_program = program;
    m_arguments = arguments;
    m_process.start(
        program, arguments, m_conversational ? QIODevice::ReadWrite : QIODevice::ReadOnly);
    // Waiting for the program's start would hold this thread for the whole start of the new
    // process, so a runnable program file counts as started; a late failure ends the run.
    if (startErrorNumberOf(program) == AppError::InvalidArgument || m_process.waitForStarted(-1)) {
        return true;
    }
    noteStartFailure();
    return false;
}

bool QProcessRunner::isRunning()
{
    return m_process.state() != QProcess::NotRunning;
}

void QProcessRunner::stop()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(-1);
    }
}

qint32 QProcessRunner::exitStatus() const
{
    if (m_startErrorNumber != 0) {
        return startFailureResult(m_startErrorNumber);
    }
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

QByteArray QProcessRunner::standardOutput() const
{
    return m_standardOutput;
}

std::unique_ptr<ProcessRunner> QProcessRunner::another() const
{
    auto runner = std::make_unique<QProcessRunner>();
    runner->setConversational(m_conversational);
    return runner;
}

void QProcessRunner::setConversational(bool conversational)
{
    m_conversational = conversational;
    // An empty name gives the program a pipe of its own again.
    m_process.setStandardInputFile(conversational ? QString() : QProcess::nullDevice());
}

void QProcessRunner::writeInput(const QByteArray& bytes)
{
    if (m_process.state() != QProcess::NotRunning)
        m_process.write(bytes);
}

void QProcessRunner::closeInput()
{
    m_process.closeWriteChannel();
}

QByteArray QProcessRunner::takeOutput()
{
    return std::exchange(m_arrived, {});
}

void QProcessRunner::noteStartFailure()
{
    m_startErrorNumber = startErrorNumberOf(m_program);
    m_standardError = cannotStartText(m_program, m_arguments, m_process.errorString());
}

void QProcessRunner::takeStandardOutput()
{
    const QByteArray bytes = m_process.readAllStandardOutput();
    if (m_conversational) {
        m_arrived.append(bytes);
        if (!bytes.isEmpty())
            emit outputArrived();
        return;
    }
    m_standardOutput.append(bytes.left(kStandardOutputLimit - m_standardOutput.size()));
}

void QProcessRunner::takeStandardError()
{
    m_standardError = standardErrorTextOf(m_process.readAllStandardError());
}

} // namespace engine

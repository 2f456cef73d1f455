/*
 * Runs one program at a time with posix_spawn. Its standard input and output go to /dev/null, and
 * its standard error goes into a non-blocking pipe. Two socket notifiers drive the rest from the
 * event loop: one drains the pipe as it fills, the other fires when the pidfd reports the end.
 * That end handler reaps the child, keeps its status and decoded standard error, and only then
 * emits finished. isRunning stays true until that handler has run, so callers must keep handling
 * events to see the program end.
 */
#include "engine/SpawnProcessRunner.h"

#include "common/AppError.h"
#include "engine/CommandLine.h"
#include "engine/StartError.h"

#include <QFile>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace engine {

namespace {

// The spawn's file actions, freed on every way out of start().
class SpawnActions
{
public:
    SpawnActions() { posix_spawn_file_actions_init(&m_actions); }

    ~SpawnActions() { posix_spawn_file_actions_destroy(&m_actions); }

    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;

    posix_spawn_file_actions_t* get() { return &m_actions; }

private:
    posix_spawn_file_actions_t m_actions;
};

} // namespace

SpawnProcessRunner::SpawnProcessRunner(QObject* parent)
    : ProcessRunner(parent)
{}

SpawnProcessRunner::~SpawnProcessRunner()
{
    // Like QProcess: a program still running when its runner goes is ended, not left behind.
    if (m_pid > 0) {
        // SIGKILL cannot be caught, and waitpid then reaps the child so no zombie is left.
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
    closeChannels();
}

bool SpawnProcessRunner::start(const QString& program,
                               const QStringList& arguments,
                               int windowStyle)
{
    Q_UNUSED(windowStyle)
    m_standardError.clear();
    m_errorBytes.clear();
    // A second start while the first program has not been reaped is refused, and the slot's
    // earlier state is left in place.
    if (m_pid > 0) {
        m_startErrorNumber = common::AppError::InvalidArgument;
        m_standardError = QStringLiteral("%1 cannot be started: the runner is still busy")
                              .arg(CommandLineText(program, arguments));
        return false;
    }
    std::vector<QByteArray> texts;
    texts.reserve(static_cast<std::size_t>(arguments.size()) + 1);
    texts.push_back(QFile::encodeName(program));
    for (const QString& argument : arguments)
        texts.push_back(QFile::encodeName(argument));
    // argv points into the byte arrays held by texts, so texts must stay alive until posix_spawnp
    // has copied the arguments.
    std::vector<char*> argv;
    for (QByteArray& text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);

    int errorPipe[2];
    // O_CLOEXEC keeps both pipe ends out of the child. The dup2 below gives the child a plain copy
    // of the write end as its fd 2.
    if (pipe2(errorPipe, O_CLOEXEC) != 0)
        return startFailed(program, arguments, QString::fromLocal8Bit(std::strerror(errno)));
    SpawnActions actions;
    posix_spawn_file_actions_addopen(actions.get(), 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(actions.get(), 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(actions.get(), errorPipe[1], 2);
    pid_t pid = 0;
    // The p variant finds a program given by name alone on the PATH, as QProcess does.
    const int error = posix_spawnp(&pid, argv[0], actions.get(), nullptr, argv.data(), environ);
    // The parent's copy of the write end must be closed. Otherwise the read end would never see
    // end of file, because the parent would still hold a writer open.
    close(errorPipe[1]);
    if (error != 0) {
        close(errorPipe[0]);
        return startFailed(program, arguments, QString::fromLocal8Bit(std::strerror(error)));
    }
    m_pid = pid;
    m_errorFd = errorPipe[0];
    // Non-blocking reads let readStandardError drain whatever is waiting and return on EAGAIN,
    // instead of stalling the event loop.
    fcntl(m_errorFd, F_SETFL, fcntl(m_errorFd, F_GETFL) | O_NONBLOCK);
    m_processFd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    // Without a pidfd the end could never be noticed. So the child that is already running is
    // killed and reaped, and the start is reported as failed.
    if (m_processFd < 0) {
        const int reason = errno;
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        m_pid = 0;
        closeChannels();
        return startFailed(program, arguments, QString::fromLocal8Bit(std::strerror(reason)));
    }
    // The error pipe is read as it fills, so a talkative program never blocks on it.
    m_errorOutput = std::make_unique<QSocketNotifier>(m_errorFd, QSocketNotifier::Read);
    connect(m_errorOutput.get(), &QSocketNotifier::activated, this, [this] {
        readStandardError();
    });
    m_ended = std::make_unique<QSocketNotifier>(m_processFd, QSocketNotifier::Read);
    connect(m_ended.get(), &QSocketNotifier::activated, this, [this] {
        takeEnd();
    });
    // A successful start clears the error number left by an earlier failed one.
    m_startErrorNumber = 0;
    return true;
}

bool SpawnProcessRunner::isRunning()
{
    // The pid is cleared only in takeEnd, so this is true until the end notifier has been handled,
    // even if the child has already exited.
    return m_pid > 0;
}

qint32 SpawnProcessRunner::exitStatus() const
{
    return m_exitStatus;
}

int SpawnProcessRunner::startErrorNumber() const
{
    return m_startErrorNumber;
}

QString SpawnProcessRunner::standardErrorText() const
{
    return m_standardError;
}

bool SpawnProcessRunner::startFailed(const QString& program,
                                     const QStringList& arguments,
                                     const QString& reason)
{
    m_startErrorNumber = StartErrorNumber(program);
    m_standardError =
        QStringLiteral("%1 cannot be started: %2").arg(CommandLineText(program, arguments), reason);
    return false;
}

void SpawnProcessRunner::readStandardError()
{
    char buffer[4096];
    for (;;) {
        // Reads in a loop until the pipe is empty (EAGAIN) or closed, retrying after EINTR.
        const ssize_t count = read(m_errorFd, buffer, sizeof buffer);
        if (count > 0) {
            m_errorBytes.append(buffer, count);
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        // At end of file the notifier is disabled; a closed pipe stays readable and would
        // otherwise fire again and again.
        if (count == 0)
            m_errorOutput->setEnabled(false);
        return;
    }
}

void SpawnProcessRunner::takeEnd()
{
    int status = 0;
    while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
    }
    // The pid is cleared before finished is emitted, so handlers already see isRunning() as false.
    m_pid = 0;
    // Any standard error still in the pipe is read before the channels close, so the last lines
    // are kept.
    readStandardError();
    closeChannels();
    // An end by signal becomes 128 plus the signal (SIGKILL gives 137); otherwise it is the exit
    // code.
    m_exitStatus = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
    m_standardError = StandardErrorText(m_errorBytes);
    emit finished();
}

void SpawnProcessRunner::closeChannels()
{
    // The notifiers go first so none is left watching a closed descriptor. Setting both
    // descriptors to -1 makes a second call, as from the destructor after takeEnd, do nothing.
    m_ended.reset();
    m_errorOutput.reset();
    if (m_processFd >= 0)
        close(m_processFd);
    if (m_errorFd >= 0)
        close(m_errorFd);
    m_processFd = -1;
    m_errorFd = -1;
}

} // namespace engine

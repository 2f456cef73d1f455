#include "engine/LinuxProcessRunner.h"

#include "common/AppError.h"
#include "engine/RunAndWait.h"
#include "engine/RunnerTexts.h"

#include <QByteArray>
#include <QFile>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace engine {

namespace {

using common::AppError;

int startErrorNumberOf(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return AppError::FileNotFound;
    case EACCES:
    case EPERM:
        return AppError::PermissionDenied;
    default:
        return AppError::InvalidArgument;
    }
}

// -1 on kernels before 5.3, or where a sandbox refuses the call.
int openProcessHandle(pid_t pid)
{
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
}

qint32 exitStatusOf(int status)
{
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

} // namespace

// How every program of a runner starts: input and output from /dev/null, standard error into the
// runner's memory file, every signal at its default and none blocked, whatever this process set.
struct LinuxProcessRunner::SpawnSettings
{
    posix_spawn_file_actions_t files;
    posix_spawnattr_t attributes;

    explicit SpawnSettings(int standardErrorFile)
    {
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&files, standardErrorFile, 2);
        posix_spawnattr_init(&attributes);
        sigset_t signalSet;
        sigfillset(&signalSet);
        posix_spawnattr_setsigdefault(&attributes, &signalSet);
        sigemptyset(&signalSet);
        posix_spawnattr_setsigmask(&attributes, &signalSet);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    }

    ~SpawnSettings()
    {
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&files);
    }

    SpawnSettings(const SpawnSettings&) = delete;
    SpawnSettings& operator=(const SpawnSettings&) = delete;
};

LinuxProcessRunner::LinuxProcessRunner(QObject* parent)
    : ProcessRunner(parent)
    , m_endWatch(QSocketNotifier::Read)
{
    connect(&m_endWatch, &QSocketNotifier::activated, this, [this] { reap(WNOHANG); });
}

LinuxProcessRunner::~LinuxProcessRunner()
{
    stop();
    if (m_standardErrorFile >= 0)
        ::close(m_standardErrorFile);
}

bool LinuxProcessRunner::start(const QString& program,
                               const QStringList& arguments,
                               int windowStyle)
{
    Q_UNUSED(windowStyle)
    m_standardError.clear();
    m_exitStatus = 0;
    m_startErrorNumber = 0;
    if (m_pid != 0) {
        m_startErrorNumber = AppError::InvalidArgument;
        m_standardError =
            cannotStartText(program, arguments, QStringLiteral("the runner is still busy"));
        return false;
    }
    if (!prepareStandardError()) {
        failStart(program, arguments, errno);
        return false;
    }
    std::vector<QByteArray> encoded{QFile::encodeName(program)};
    for (const QString& argument : arguments)
        encoded.push_back(QFile::encodeName(argument));
    std::vector<char*> argv;
    for (QByteArray& bytes : encoded)
        argv.push_back(bytes.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    const int error = ::posix_spawnp(
        &pid, argv[0], &m_spawnSettings->files, &m_spawnSettings->attributes, argv.data(), environ);
    if (error != 0) {
        failStart(program, arguments, error);
        return false;
    }
    m_pid = pid;
    m_processHandle = openProcessHandle(pid);
    if (m_processHandle >= 0) {
        m_endWatch.setSocket(m_processHandle);
        m_endWatch.setEnabled(true);
    }
    return true;
}

bool LinuxProcessRunner::isRunning()
{
    if (m_pid == 0)
        return false;
    // The end watch reaps the program as soon as events run: asking the system is for polls only.
    return m_processHandle >= 0 || !reap(WNOHANG);
}

void LinuxProcessRunner::stop()
{
    if (m_pid != 0) {
        ::kill(m_pid, SIGKILL);
        reap(0);
    }
}

qint32 LinuxProcessRunner::exitStatus() const
{
    return m_startErrorNumber != 0 ? startFailureResult(m_startErrorNumber) : m_exitStatus;
}

int LinuxProcessRunner::startErrorNumber() const
{
    return m_startErrorNumber;
}

QString LinuxProcessRunner::standardErrorText() const
{
    return m_standardError;
}

std::unique_ptr<ProcessRunner> LinuxProcessRunner::another() const
{
    return std::make_unique<LinuxProcessRunner>();
}

// One file in memory per runner, made with the settings that start programs writing into it;
// emptied before each start that follows a program which wrote to it.
bool LinuxProcessRunner::prepareStandardError()
{
    if (m_standardErrorFile < 0) {
        m_standardErrorFile = ::memfd_create("standard-error", MFD_CLOEXEC);
        if (m_standardErrorFile < 0)
            return false;
        m_spawnSettings = std::make_unique<SpawnSettings>(m_standardErrorFile);
        return true;
    }
    return !m_standardErrorWritten || (::ftruncate(m_standardErrorFile, 0) == 0 &&
                                       ::lseek(m_standardErrorFile, 0, SEEK_SET) == 0);
}

void LinuxProcessRunner::failStart(const QString& program, const QStringList& arguments, int error)
{
    m_startErrorNumber = startErrorNumberOf(error);
    m_standardError = cannotStartText(program, arguments, qt_error_string(error));
}

bool LinuxProcessRunner::reap(int waitOptions)
{
    int status = 0;
    pid_t ended = 0;
    do {
        ended = ::waitpid(m_pid, &status, waitOptions);
    } while (ended < 0 && errno == EINTR);
    if (ended == 0)
        return false;
    // Another part of this process reaped it: its status is lost, and a lost status is no success.
    m_exitStatus = ended > 0 ? exitStatusOf(status) : -1;
    const QByteArray standardError = takeStandardError();
    m_standardErrorWritten = !standardError.isEmpty();
    m_standardError = standardErrorTextOf(standardError);
    m_pid = 0;
    if (m_processHandle >= 0) {
        m_endWatch.setEnabled(false);
        ::close(m_processHandle);
        m_processHandle = -1;
    }
    emit finished();
    return true;
}

QByteArray LinuxProcessRunner::takeStandardError()
{
    QByteArray bytes;
    char buffer[4096];
    for (;;) {
        const ssize_t count =
            ::pread(m_standardErrorFile, buffer, sizeof buffer, static_cast<off_t>(bytes.size()));
        if (count > 0)
            bytes.append(buffer, count);
        else if (count == 0 || errno != EINTR)
            return bytes;
    }
}

} // namespace engine

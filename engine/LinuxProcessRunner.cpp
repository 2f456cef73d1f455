#include "engine/LinuxProcessRunner.h"

#include "common/AppError.h"
#include "engine/ChildEndSignal.h"
#include "engine/RunAndWait.h"
#include "engine/RunnerTexts.h"

#include <QByteArray>
#include <QFile>
#include <QSocketNotifier>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <limits>
#include <spawn.h>
#include <sys/epoll.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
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

// Whether this system gives process file descriptors, asked once: kernels before 5.3 and some
// sandboxes refuse them.
bool systemGivesProcessHandles()
{
    static const bool gives = [] {
        const int handle = openProcessHandle(::getpid());
        if (handle < 0)
            return false;
        ::close(handle);
        return true;
    }();
    return gives;
}

qint32 exitStatusOf(int status)
{
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

// Moves fd above the standard descriptors, so that no dup2 of a starting child is a no-op that
// leaves it closed on exec, nor overwrites another descriptor the child still needs.
int aboveStandardDescriptors(int fd)
{
    if (fd < 0 || fd > STDERR_FILENO)
        return fd;
    const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    const int error = errno;
    ::close(fd);
    errno = error;
    return moved;
}

// The first `limit` bytes of one of a runner's memory files.
QByteArray contentsOf(int file, qsizetype limit)
{
    QByteArray bytes;
    char buffer[4096];
    while (bytes.size() < limit) {
        const qsizetype wanted = std::min<qsizetype>(sizeof buffer, limit - bytes.size());
        const ssize_t count =
            ::pread(file, buffer, static_cast<size_t>(wanted), static_cast<off_t>(bytes.size()));
        if (count > 0)
            bytes.append(buffer, count);
        else if (count == 0 || errno != EINTR)
            break;
    }
    return bytes;
}

bool empty(int file)
{
    return ::ftruncate(file, 0) == 0 && ::lseek(file, 0, SEEK_SET) == 0;
}

} // namespace

// How every program of a runner starts: input from /dev/null (or a conversation's socket), standard
// output and error into the runner's memory files (output into the socket), no other descriptor of
// this process, every signal at its default and none blocked, whatever this process set. Made once
// per runner, with its files.
class LinuxProcessRunner::SpawnSettings
{
public:
    SpawnSettings(int standardInput, int standardOutputFile, int standardErrorFile)
    {
        posix_spawn_file_actions_init(&m_files);
        posix_spawnattr_init(&m_attributes);
        sigset_t all;
        sigfillset(&all);
        sigset_t none;
        sigemptyset(&none);
        m_ready =
            posix_spawn_file_actions_adddup2(&m_files, standardInput, STDIN_FILENO) == 0 &&
            posix_spawn_file_actions_adddup2(&m_files, standardOutputFile, STDOUT_FILENO) == 0 &&
            posix_spawn_file_actions_adddup2(&m_files, standardErrorFile, STDERR_FILENO) == 0 &&
            posix_spawn_file_actions_addclosefrom_np(&m_files, STDERR_FILENO + 1) == 0 &&
            posix_spawnattr_setsigdefault(&m_attributes, &all) == 0 &&
            posix_spawnattr_setsigmask(&m_attributes, &none) == 0 &&
            posix_spawnattr_setflags(&m_attributes,
                                     POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK) == 0;
    }

    ~SpawnSettings()
    {
        posix_spawnattr_destroy(&m_attributes);
        posix_spawn_file_actions_destroy(&m_files);
    }

    SpawnSettings(const SpawnSettings&) = delete;
    SpawnSettings& operator=(const SpawnSettings&) = delete;

    bool isReady() const { return m_ready; }

    // Starts the program at path with argv, the environment of this process and these settings;
    // returns 0, or the error number of a start that failed.
    int spawn(pid_t& pid, const char* path, char* const* argv) const
    {
        return ::posix_spawn(&pid, path, &m_files, &m_attributes, argv, environ);
    }

private:
    posix_spawn_file_actions_t m_files;
    posix_spawnattr_t m_attributes;
    bool m_ready = false;
};

LinuxProcessRunner::LinuxProcessRunner(QObject* parent)
    : ProcessRunner(parent)
    , m_endWatch(QSocketNotifier::Read)
    , m_arrivalWatch(QSocketNotifier::Read)
    , m_sendWatch(QSocketNotifier::Write)
{
    connect(&m_endWatch, &QSocketNotifier::activated, this, [this] {
        if (m_processHandle >= 0)
            reap(WNOHANG);
    });
    connect(&m_arrivalWatch, &QSocketNotifier::activated, this, [this] { readArrived(); });
    connect(&m_sendWatch, &QSocketNotifier::activated, this, [this] { sendPendingInput(); });
}

LinuxProcessRunner::~LinuxProcessRunner()
{
    stop();
    endConversation();
    if (m_standardErrorFile >= 0)
        ::close(m_standardErrorFile);
    if (m_standardOutputFile >= 0)
        ::close(m_standardOutputFile);
    if (m_nullDevice >= 0)
        ::close(m_nullDevice);
    if (m_endEvents >= 0) {
        m_endWatch.setEnabled(false);
        ::close(m_endEvents);
    }
}

bool LinuxProcessRunner::start(const QString& program,
                               const QStringList& arguments,
                               int windowStyle)
{
    Q_UNUSED(windowStyle)
    m_standardError.clear();
    m_standardOutput.clear();
    m_exitStatus = 0;
    m_startErrorNumber = 0;
    if (m_pid != 0) {
        m_startErrorNumber = AppError::InvalidArgument;
        m_standardError =
            cannotStartText(program, arguments, QStringLiteral("the runner is still busy"));
        return false;
    }
    if (!prepareStandardFiles()) {
        failStart(program, arguments, errno);
        return false;
    }
    // A name without a folder is looked up on PATH, as QProcess does.
    const QString path =
        program.contains(QLatin1Char('/')) ? program : QStandardPaths::findExecutable(program);
    if (path.isEmpty()) {
        failStart(program, arguments, ENOENT);
        return false;
    }
    const QByteArray encodedPath = QFile::encodeName(path);
    std::vector<QByteArray> encoded{QFile::encodeName(program)};
    for (const QString& argument : arguments)
        encoded.push_back(QFile::encodeName(argument));
    std::vector<char*> argv;
    for (QByteArray& bytes : encoded)
        argv.push_back(bytes.data());
    argv.push_back(nullptr);

    // Where no process handle will tell of the program's end, SIGCHLD does: heard from before the
    // program starts, so no end goes by unheard.
    const bool givesHandles = systemGivesProcessHandles();
    if (!givesHandles)
        hearChildEnds();
    pid_t pid = 0;
    const int error = m_conversational
                          ? spawnConversing(pid, encodedPath.constData(), argv.data())
                          : m_spawnSettings->spawn(pid, encodedPath.constData(), argv.data());
    if (error != 0) {
        failStart(program, arguments, error);
        return false;
    }
    m_pid = pid;
    if (givesHandles)
        watchEnd(openProcessHandle(pid));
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

QByteArray LinuxProcessRunner::standardOutput() const
{
    return m_standardOutput;
}

std::unique_ptr<ProcessRunner> LinuxProcessRunner::another() const
{
    auto runner = std::make_unique<LinuxProcessRunner>();
    runner->setConversational(m_conversational);
    return runner;
}

void LinuxProcessRunner::setConversational(bool conversational)
{
    m_conversational = conversational;
}

void LinuxProcessRunner::writeInput(const QByteArray& bytes)
{
    if (m_conversation < 0 || m_inputEnds)
        return;
    m_unsentInput.append(bytes);
    sendPendingInput();
}

void LinuxProcessRunner::closeInput()
{
    if (m_conversation < 0 || m_inputEnds)
        return;
    m_inputEnds = true;
    sendPendingInput();
}

QByteArray LinuxProcessRunner::takeOutput()
{
    return std::exchange(m_arrived, {});
}

// Both standard streams on one socket pair: one descriptor to watch, and a write to a program that
// has gone fails with EPIPE instead of raising SIGPIPE here.
int LinuxProcessRunner::spawnConversing(pid_t& pid, const char* path, char* const* argv)
{
    endConversation();
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return errno;
    const int mine = aboveStandardDescriptors(ends[0]);
    const int theirs = aboveStandardDescriptors(ends[1]);
    int error = mine < 0 || theirs < 0 ? errno : 0;
    if (error == 0) {
        const SpawnSettings settings(theirs, theirs, m_standardErrorFile);
        error = settings.isReady() ? settings.spawn(pid, path, argv) : ENOMEM;
    }
    if (theirs >= 0)
        ::close(theirs);
    if (error != 0 || ::fcntl(mine, F_SETFL, O_NONBLOCK) != 0) {
        if (mine >= 0)
            ::close(mine);
        return error != 0 ? error : errno;
    }
    m_conversation = mine;
    m_inputEnds = false;
    // What an earlier program wrote last is never this one's.
    m_arrived.clear();
    m_arrivalWatch.setSocket(mine);
    m_arrivalWatch.setEnabled(true);
    m_sendWatch.setSocket(mine);
    return 0;
}

void LinuxProcessRunner::readArrived()
{
    if (m_conversation < 0)
        return;
    const qsizetype before = m_arrived.size();
    char buffer[65536];
    for (;;) {
        const ssize_t count = ::read(m_conversation, buffer, sizeof buffer);
        if (count > 0) {
            m_arrived.append(buffer, count);
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        // The end, or nothing more for now; at the end the watch would fire for ever.
        if (count == 0 || errno != EAGAIN)
            m_arrivalWatch.setEnabled(false);
        break;
    }
    if (m_arrived.size() > before)
        emit outputArrived();
}

void LinuxProcessRunner::sendPendingInput()
{
    qsizetype sent = 0;
    while (sent < m_unsentInput.size()) {
        const ssize_t count = ::send(m_conversation,
                                     m_unsentInput.constData() + sent,
                                     static_cast<size_t>(m_unsentInput.size() - sent),
                                     MSG_NOSIGNAL);
        if (count > 0)
            sent += count;
        else if (count < 0 && errno == EINTR)
            continue;
        else if (count < 0 && errno == EAGAIN)
            break;
        else {
            // The program no longer reads: what it did not take is dropped.
            sent = m_unsentInput.size();
        }
    }
    m_unsentInput.remove(0, sent);
    m_sendWatch.setEnabled(!m_unsentInput.isEmpty());
    if (m_unsentInput.isEmpty() && m_inputEnds)
        ::shutdown(m_conversation, SHUT_WR);
}

void LinuxProcessRunner::endConversation()
{
    if (m_conversation < 0)
        return;
    m_arrivalWatch.setEnabled(false);
    m_sendWatch.setEnabled(false);
    ::close(m_conversation);
    m_conversation = -1;
    m_unsentInput.clear();
}

// Two files in memory per runner, /dev/null for the programs' input, and the settings that start
// programs with them, all made once; the files are emptied before each start that follows a program
// which wrote to them.
bool LinuxProcessRunner::prepareStandardFiles()
{
    if (m_nullDevice < 0) {
        m_nullDevice = aboveStandardDescriptors(::open("/dev/null", O_RDWR | O_CLOEXEC));
        if (m_nullDevice < 0)
            return false;
    }
    if (m_standardOutputFile < 0) {
        m_standardOutputFile =
            aboveStandardDescriptors(::memfd_create("standard-output", MFD_CLOEXEC));
        if (m_standardOutputFile < 0)
            return false;
    }
    if (m_standardErrorFile < 0) {
        m_standardErrorFile =
            aboveStandardDescriptors(::memfd_create("standard-error", MFD_CLOEXEC));
        if (m_standardErrorFile < 0)
            return false;
    }
    if (!m_spawnSettings) {
        m_spawnSettings = std::make_unique<SpawnSettings>(
            m_nullDevice, m_standardOutputFile, m_standardErrorFile);
        if (!m_spawnSettings->isReady()) {
            m_spawnSettings.reset();
            errno = ENOMEM; // the only way the settings fail
            return false;
        }
        return true; // new files, empty
    }
    return !m_standardFilesWritten || (empty(m_standardOutputFile) && empty(m_standardErrorFile));
}

// The end watch stays on one epoll set for the runner's life: enabling a notifier for each
// program's own handle would wake the event loop twice more per program.
void LinuxProcessRunner::watchEnd(int processHandle)
{
    if (processHandle < 0)
        return;
    if (m_endEvents < 0) {
        m_endEvents = ::epoll_create1(EPOLL_CLOEXEC);
        if (m_endEvents >= 0) {
            m_endWatch.setSocket(m_endEvents);
            m_endWatch.setEnabled(true);
        }
    }
    epoll_event event = {};
    event.events = EPOLLIN;
    if (m_endEvents >= 0 && ::epoll_ctl(m_endEvents, EPOLL_CTL_ADD, processHandle, &event) == 0)
        m_processHandle = processHandle;
    else
        ::close(processHandle);
}

void LinuxProcessRunner::hearChildEnds()
{
    if (ChildEndSignal* childEnds = ChildEndSignal::instance())
        connect(childEnds,
                &ChildEndSignal::childEnded,
                this,
                &LinuxProcessRunner::reapIfEnded,
                Qt::UniqueConnection);
}

// Some child of this process has ended: this runner's program, perhaps.
void LinuxProcessRunner::reapIfEnded()
{
    if (m_pid != 0 && m_processHandle < 0)
        reap(WNOHANG);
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
    // What the program wrote before it ended is still to be read; nobody writes any more.
    readArrived();
    endConversation();
    const QByteArray standardError =
        contentsOf(m_standardErrorFile, std::numeric_limits<qsizetype>::max());
    m_standardOutput = contentsOf(m_standardOutputFile, kStandardOutputLimit);
    m_standardFilesWritten = !standardError.isEmpty() || !m_standardOutput.isEmpty();
    m_standardError = standardErrorTextOf(standardError);
    m_pid = 0;
    if (m_processHandle >= 0) {
        ::epoll_ctl(m_endEvents, EPOLL_CTL_DEL, m_processHandle, nullptr);
        ::close(m_processHandle);
        m_processHandle = -1;
    }
    emit finished();
    return true;
}

} // namespace engine

#include "engine/ChildEndSignal.h"

#include <QCoreApplication>
#include <QPointer>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace engine {

namespace {

int wakePipe[2] = {-1, -1};
struct sigaction handlerBefore = {};

// Only async-signal-safe work here. The pipe does not block: when it is full, a wake is pending.
void onChildEnd(int signal, siginfo_t* info, void* context)
{
    const int savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(wakePipe[1], &byte, 1);
    if (handlerBefore.sa_flags & SA_SIGINFO)
        handlerBefore.sa_sigaction(signal, info, context);
    else if (handlerBefore.sa_handler != SIG_DFL && handlerBefore.sa_handler != SIG_IGN)
        handlerBefore.sa_handler(signal);
    errno = savedErrno;
}

bool installHandler()
{
    // The handler before is read first, so that a signal arriving during the change finds it whole.
    if (::pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0 ||
        ::sigaction(SIGCHLD, nullptr, &handlerBefore) != 0)
        return false;
    struct sigaction action = {};
    action.sa_sigaction = onChildEnd;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO | SA_RESTART | SA_NOCLDSTOP;
    return ::sigaction(SIGCHLD, &action, nullptr) == 0;
}

} // namespace

ChildEndSignal* ChildEndSignal::instance()
{
    static const bool installed = installHandler();
    static QPointer<ChildEndSignal> current;
    if (installed && current.isNull())
        current = new ChildEndSignal(QCoreApplication::instance());
    return current;
}

ChildEndSignal::ChildEndSignal(QObject* parent)
    : QObject(parent)
    , m_wake(wakePipe[0], QSocketNotifier::Read)
{
    connect(&m_wake, &QSocketNotifier::activated, this, [this] {
        char bytes[64];
        while (::read(wakePipe[0], bytes, sizeof bytes) > 0) {
        }
        emit childEnded();
    });
}

} // namespace engine

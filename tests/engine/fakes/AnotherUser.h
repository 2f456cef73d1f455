#pragma once

#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace engine {

inline constexpr uid_t AnotherUserId = 65534;

/// Runs `work` in a child process as the user 65534 (a second local user) and tells whether it
/// returned true. Only root can become another user: other callers get false without a child.
inline bool asAnotherUser(const std::function<bool()>& work)
{
    if (geteuid() != 0) {
        return false;
    }
    const pid_t child = fork();
    if (child == 0) {
        const bool done = setgid(AnotherUserId) == 0 && setuid(AnotherUserId) == 0 && work();
        _exit(done ? 0 : 1);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

} // namespace engine

#include "platform/Spawn.h"
#include "platform/ThreadName.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cctype>
#include <cstring>
#include <thread>

extern char** environ;

namespace huemill {
namespace platform {

namespace {

#ifdef __APPLE__
const char* const webOpener = "open";
#else
const char* const webOpener = "xdg-open";
#endif

// Starts argv; when outputFd is given, the child's standard output goes to a pipe whose read end
// is returned there. Returns the pid or -1.
pid_t spawn(const std::vector<std::string>& argv, int* outputFd)
{
    if (argv.empty() || argv[0].empty())
        return -1;
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    int pipeFds[2] = {-1, -1};
    if (outputFd) {
        // Descriptors of this call must not leak into programs other threads start.
#ifdef __linux__
        if (::pipe2(pipeFds, O_CLOEXEC) != 0)
            return -1;
#else
        if (::pipe(pipeFds) != 0)
            return -1;
        ::fcntl(pipeFds[0], F_SETFD, FD_CLOEXEC);
        ::fcntl(pipeFds[1], F_SETFD, FD_CLOEXEC);
#endif
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (outputFd)
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);

    // The caller may be a host thread with signals blocked or ignored: the program gets the defaults.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, args[0], &actions, &attributes, args.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);

    if (outputFd) {
        ::close(pipeFds[1]);
        if (rc == 0)
            *outputFd = pipeFds[0];
        else
            ::close(pipeFds[0]);
    }
    return rc == 0 ? pid : -1;
}

// The wait status, or -1 when the child cannot be waited for (a host that ignores SIGCHLD has
// it reaped by the system).
int waitFor(pid_t pid)
{
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    return status;
}

int exitCodeOf(int status)
{
    return status >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string readAll(int fd)
{
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0)
            text.append(buffer, size_t(n));
        else if (n == 0 || errno != EINTR)
            break;
    }
    ::close(fd);
    return text;
}

bool startsWithNoCase(const std::string& text, const char* prefix)
{
    size_t i = 0;
    for (; prefix[i]; ++i) {
        if (i >= text.size() ||
            std::tolower(static_cast<unsigned char>(text[i])) != static_cast<unsigned char>(prefix[i]))
            return false;
    }
    return true;
}

} // namespace

RunResult runAndWait(const std::vector<std::string>& argv, bool captureOutput)
{
    RunResult result;
    int outputFd = -1;
    const pid_t pid = spawn(argv, captureOutput ? &outputFd : nullptr);
    if (pid < 0)
        return result;
    result.started = true;
    if (captureOutput)
        result.output = readAll(outputFd);
    result.status = waitFor(pid);
    result.exitCode = exitCodeOf(result.status);
    return result;
}

bool startDetached(const std::vector<std::string>& argv, std::function<void(int exitCode)> onExit)
{
    const pid_t pid = spawn(argv, nullptr);
    if (pid < 0)
        return false;
    std::thread([pid, onExit = std::move(onExit)] {
        nameThisThread("huemill-reaper");
        const int code = exitCodeOf(waitFor(pid));
        if (onExit)
            onExit(code);
    }).detach();
    return true;
}

bool openWebAddress(const std::string& address)
{
    size_t host = 0;
    if (startsWithNoCase(address, "http://"))
        host = 7;
    else if (startsWithNoCase(address, "https://"))
        host = 8;
    else
        return false;
    // An address names its host right after the scheme.
    if (host == address.size() || std::strchr("/?#", address[host]))
        return false;
    return startDetached({webOpener, address});
}

} // namespace platform
} // namespace huemill

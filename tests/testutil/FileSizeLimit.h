#pragma once

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

// Runs work in a child forked from this process whose files may grow to `bytes` at most, as
// shared machines and render nodes limit them: a write past the limit ends the child with
// SIGXFSZ, as it would end a host, unless the write is refused. The child's exit code: what work
// returned, or 125 when the limit could not be set. A child that could not start or was ended by
// a signal fails the test and gives -1.
inline int exitCodeUnderFileSizeLimit(rlim_t bytes, const std::function<int()>& work)
{
    const pid_t child = ::fork();
    if (child == 0) {
        const struct rlimit limit = {bytes, bytes};
        ::_exit(::setrlimit(RLIMIT_FSIZE, &limit) == 0 ? work() : 125);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) {
        ADD_FAILURE() << "no child process";
        return -1;
    }
    if (!WIFEXITED(status)) {
        ADD_FAILURE() << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        return -1;
    }
    return WEXITSTATUS(status);
}

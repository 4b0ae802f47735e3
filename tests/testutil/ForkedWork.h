#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <functional>

// Runs work in a child forked from this process, once setUp has made the child's conditions (a
// limit, refused calls). The child's exit code: what work returned, or 125 when setUp failed. A
// child that could not start or was ended by a signal fails the test and gives -1.
inline int exitCodeOfForkedWork(const std::function<bool()>& setUp, const std::function<int()>& work)
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(setUp() ? work() : 125);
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

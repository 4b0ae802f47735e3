#pragma once

#include "tests/testutil/ForkedWork.h"

#include <sys/resource.h>

#include <functional>

// Runs work in a child forked from this process whose files may grow to `bytes` at most, as
// shared machines and render nodes limit them: a write past the limit ends the child with
// SIGXFSZ, as it would end a host, unless the write is refused. The child's exit code: what work
// returned, or 125 when the limit could not be set. A child that could not start or was ended by
// a signal fails the test and gives -1.
inline int exitCodeUnderFileSizeLimit(rlim_t bytes, const std::function<int()>& work)
{
    return exitCodeOfForkedWork(
        [bytes] {
            const struct rlimit limit = {bytes, bytes};
            return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
        },
        work);
}

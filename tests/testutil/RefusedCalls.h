#pragma once

#include "tests/testutil/ForkedWork.h"

#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>

#include <cstddef>
#include <functional>
#include <vector>

// Runs work in a child forked from this process in which the kernel refuses the system calls
// `calls` with `error`, as a file system refuses what it cannot do (FAT and many SMB or FUSE
// mounts: a mode change, a hard link). The child's exit code: what work returned, or 125 when the
// calls could not be refused. A child that could not start or was ended by a signal fails the
// test and gives -1.
inline int exitCodeWithCallsRefused(const std::vector<long>& calls, int error, const std::function<int()>& work)
{
    return exitCodeOfForkedWork(
        [&calls, error] {
            std::vector<sock_filter> program = {
                BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
                BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0),
                BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
                BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
            };
            for (long call : calls) {
                program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __u32(call), 0, 1));
                program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (__u32(error) & SECCOMP_RET_DATA)));
            }
            program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
            const sock_fprog filter = {static_cast<unsigned short>(program.size()), program.data()};
            return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
                   ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0;
        },
        work);
}

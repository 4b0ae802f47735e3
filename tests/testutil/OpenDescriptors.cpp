/*
 * Reads the link target of each /proc/self/fd entry. The entries '.' and '..' are directories, so
 * readlink fails on them and they are skipped, as is a descriptor closed meanwhile.
 */
#include "tests/testutil/OpenDescriptors.h"

#include <dirent.h>
#include <unistd.h>

std::vector<std::string> openDescriptorTargets()
{
    std::vector<std::string> targets;
    DIR* fds = ::opendir("/proc/self/fd");
    if (!fds)
        return targets;
    while (const dirent* entry = ::readdir(fds)) {
        char target[4096];
        const ssize_t n = ::readlink((std::string("/proc/self/fd/") + entry->d_name).c_str(), target, sizeof target);
        if (n > 0)
            targets.emplace_back(target, size_t(n));
    }
    ::closedir(fds);
    return targets;
}

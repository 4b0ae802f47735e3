#include "tests/testutil/ThreadsNamed.h"

#include <dirent.h>

#include "tests/testutil/ScratchDir.h"

size_t threadsNamed(const std::string& name)
{
    size_t n = 0;
    if (DIR* tasks = opendir("/proc/self/task")) {
        while (const dirent* entry = readdir(tasks))
            if (entry->d_name[0] != '.')
                n += readFile(std::string("/proc/self/task/") + entry->d_name + "/comm") == name + "\n";
        closedir(tasks);
    }
    return n;
}

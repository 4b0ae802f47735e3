/*
 * Counts this process's threads by listing /proc/self/task, which holds one folder per thread, and
 * applying a test to each folder; threadsNamed tests the comm file. Without /proc every count is
 * 0.
 */
#include "tests/testutil/ThreadsNamed.h"

#include <dirent.h>

#include <functional>

#include "tests/testutil/ScratchDir.h"

namespace {

// Threads of this process that pass the test, given their task folder under /proc/self/task.
size_t threadsWhere(const std::function<bool(const std::string& task)>& test)
{
    size_t n = 0;
    if (DIR* tasks = opendir("/proc/self/task")) {
        while (const dirent* entry = readdir(tasks))
            if (entry->d_name[0] != '.')
                n += test(std::string("/proc/self/task/") + entry->d_name);
        closedir(tasks);
    }
    return n;
}

}  // namespace

size_t threadsNamed(const std::string& name)
{
    // comm holds the name and a newline, and the kernel keeps at most 15 characters of it, so a
    // longer name never matches.
    return threadsWhere([&name](const std::string& task) { return readFile(task + "/comm") == name + "\n"; });
}

size_t threadCount()
{
    return threadsWhere([](const std::string&) { return true; });
}

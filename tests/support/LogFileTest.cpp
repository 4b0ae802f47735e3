// The process-wide log on its fixed file. Other processes write the same file at any time, so
// this checks which file this process holds open rather than what the file contains.
#include "support/Log.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <string>

namespace {

// Targets of this process's open descriptors that name the trace log.
int openDescriptorsOn(const std::string& path)
{
    int count = 0;
    DIR* fds = opendir("/proc/self/fd");
    if (!fds)
        return -1;
    while (dirent* entry = readdir(fds)) {
        char target[4096];
        const std::string link = std::string("/proc/self/fd/") + entry->d_name;
        const ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
        if (n > 0 && std::string(target, size_t(n)) == path)
            ++count;
    }
    closedir(fds);
    return count;
}

TEST(LogFile, OpensTheFixedFileAtTheFirstLineOnly)
{
    const std::string path = "/tmp/HuemillofxTestLog.txt";
    EXPECT_EQ(openDescriptorsOn(path), 0);

    OFX::Log::warning(false, "not written %d", 1);
    OFX::Log::error(false, "not written %d", 2);
    EXPECT_EQ(openDescriptorsOn(path), 0) << "a false condition must not open the log";

    OFX::Log::indent();
    OFX::Log::print("first line %s", "of this process");
    OFX::Log::warning(true, "a warning");
    OFX::Log::outdent();
    ASSERT_TRUE(OFX::Log::open());
    EXPECT_EQ(openDescriptorsOn(path), 1) << "opened once, kept open";
}

} // namespace

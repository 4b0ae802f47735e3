#include "platform/Processes.h"
#include "tests/testutil/ScratchDir.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>

extern char** environ;

namespace {

using huemill::platform::find_pids;

// A copy of sleep under another name, running until the object goes.
class NamedProcess
{
public:
    NamedProcess(const ScratchDir& dir, const std::string& name)
    {
        const std::string program = dir.file(name);
        std::filesystem::copy_file("/bin/sleep", program);
        chmod(program.c_str(), 0755);
        char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>("60"), nullptr};
        if (posix_spawn(&id, program.c_str(), nullptr, nullptr, argv, environ) != 0)
            id = -1;
    }
    ~NamedProcess() { stop(); }
    void stop()
    {
        if (id > 0) {
            kill(id, SIGKILL);
            waitpid(id, nullptr, 0);
            id = -1;
        }
    }
    pid_t pid() const { return id; }

private:
    pid_t id = -1;
};

bool contains(const std::vector<int>& pids, pid_t pid)
{
    return std::find(pids.begin(), pids.end(), pid) != pids.end();
}

TEST(Processes, FindsRunningProcessesByExactName)
{
    ScratchDir dir;
    NamedProcess app(dir, "HuemillMac");
    NamedProcess longer(dir, "HuemillMacHelperProcess");  // longer than the kernel keeps
    ASSERT_GT(app.pid(), 0);
    ASSERT_GT(longer.pid(), 0);

    const struct {
        const char* name;
        pid_t expected;  // -1: none of ours
    } cases[] = {
        {"HuemillMac", app.pid()},
        {"HuemillMacHelperProcess", longer.pid()},
        {"huemillmac", -1},
        {"Huemill", -1},
        {"HuemillMacH", -1},
        {"HuemillMacHelperProc", -1},
        {"HuemillMacHelperProcessX", -1},
        {"", -1},
    };
    for (const auto& c : cases) {
        const std::vector<int> pids = find_pids(c.name);
        if (c.expected > 0) {
            EXPECT_EQ(pids, std::vector<int>{c.expected}) << c.name;
        } else {
            EXPECT_FALSE(contains(pids, app.pid()) || contains(pids, longer.pid())) << c.name;
        }
    }

    app.stop();
    EXPECT_FALSE(contains(find_pids("HuemillMac"), app.pid())) << "gone once it ended";
}

} // namespace

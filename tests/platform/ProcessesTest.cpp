/*
 * Tests find_pids by starting processes under known names and checking which names find them,
 * counting only processes of the current real user. NamedProcess keeps each process running until
 * it is stopped, and the last check confirms that a stopped process is no longer listed.
 */
#include "platform/Processes.h"
#include "tests/testutil/MachineLock.h"
#include "tests/testutil/NamedProcess.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using huemill::platform::currentUser;

// Every lookup through this wrapper is limited to the current user's processes.
std::vector<int> find_pids(const std::string& name)
{
    return huemill::platform::find_pids(name, currentUser());
}

bool contains(const std::vector<int>& pids, pid_t pid)
{
    return std::find(pids.begin(), pids.end(), pid) != pids.end();
}

TEST(Processes, FindsRunningProcessesByExactName)
{
    ApplicationProcessLock applicationProcess;
    ScratchDir dir;
    NamedProcess app(dir, "HuemillMac");
    NamedProcess longer(dir, "HuemillMacHelperProcess");  // longer than the kernel keeps
    ASSERT_GT(app.pid(), 0);
    ASSERT_GT(longer.pid(), 0);

    // Names must match exactly and case-sensitively, so prefixes such as "Huemill" or
    // "HuemillMacH" and extended names find nothing. The long name is found whole, while its
    // shortened form "HuemillMacHelperProc" is not.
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
        // An expected pid must be the only match. Otherwise only our two processes must be absent,
        // since unrelated processes may share the name.
        if (c.expected > 0) {
            EXPECT_EQ(pids, std::vector<int>{c.expected}) << c.name;
        } else {
            EXPECT_FALSE(contains(pids, app.pid()) || contains(pids, longer.pid())) << c.name;
        }
    }

    // Only processes of the given real user count.
    EXPECT_FALSE(contains(huemill::platform::find_pids("HuemillMac", currentUser() + 1), app.pid()));

    app.stop();
    EXPECT_FALSE(contains(find_pids("HuemillMac"), app.pid())) << "gone once it ended";
}

} // namespace

// The process-wide log on its fixed file. Other processes write the same file at any time, so
// this checks which file this process holds open rather than what the file contains.
#include "support/Log.h"
#include "tests/testutil/OpenDescriptors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// This process's open descriptors on path.
int openDescriptorsOn(const std::string& path)
{
    const std::vector<std::string> targets = openDescriptorTargets();
    return int(std::count(targets.begin(), targets.end(), path));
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

// A long session's trace log at its fixed place stays within its bound. Every process on the
// machine writes that file, so this process works in a shared temporary folder of its own.
#include "platform/TempDir.h"
#include "support/Log.h"
#include "tests/testutil/PrivateTempFolder.h"
#include "tests/testutil/ScratchDir.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <map>
#include <sstream>
#include <string>

namespace {

std::map<std::string, struct stat> entriesOf(const std::string& folder)
{
    std::map<std::string, struct stat> entries;
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return entries;
    while (dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        struct stat info {};
        if (name != "." && name != ".." && lstat((folder + name).c_str(), &info) == 0)
            entries[name] = info;
    }
    closedir(dir);
    return entries;
}

TEST(LogFileBound, ALongSessionLeavesTheLatestLinesWithinTheBound)
{
    const std::string why = privateTempFolder();
    if (!why.empty())
        GTEST_SKIP() << "no private temporary folder (" << why << ")";

    // About 21 MB of lines, as a few thousand rendered frames write.
    const std::string text(200, 'x');
    constexpr int lines = 100000;
    for (int i = 0; i < lines; ++i)
        OFX::Log::print("line %d %s", i, text.c_str());

    const std::string folder = huemillTempDir();
    auto entries = entriesOf(folder);
    entries.erase(programEntryInTempFolder());
    ASSERT_EQ(entries.size(), 2u);
    ASSERT_EQ(entries.count("HuemillofxTestLog.txt"), 1u);
    ASSERT_EQ(entries.count("HuemillofxTestLog.old.txt"), 1u);
    constexpr off_t fileBound = 4 << 20;
    const off_t lineSize = off_t(std::to_string(lines).size() + text.size() + 7);
    for (const auto& [name, info] : entries) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(S_ISREG(info.st_mode));
        EXPECT_EQ(info.st_mode & 07777, 0600u);
        EXPECT_LE(info.st_size, fileBound);
        EXPECT_LE(info.st_blocks * 512, fileBound);
    }
    // The previous file was full when moved aside.
    EXPECT_GT(entries.at("HuemillofxTestLog.old.txt").st_size, fileBound - lineSize);

    // Read in order, the two files hold an unbroken run of the latest lines.
    std::istringstream in(readFile(folder + "HuemillofxTestLog.old.txt") +
                          readFile(folder + "HuemillofxTestLog.txt"));
    std::string line;
    std::getline(in, line);
    int next = std::stoi(line.substr(5));
    EXPECT_GT(next, 0);
    do {
        ASSERT_EQ(line, "line " + std::to_string(next) + " " + text);
        ++next;
    } while (std::getline(in, line));
    EXPECT_EQ(next, lines);
}

}  // namespace

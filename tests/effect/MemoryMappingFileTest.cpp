#include "effect/MemoryMappingFile.h"
#include "effect/SharedFileLayouts.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "tests/testutil/MachineLock.h"
#include "tests/testutil/NamedProcess.h"
#include "tests/testutil/PlantedFile.h"

namespace fs = std::filesystem;

namespace {

class MemoryMappingFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "huemill-mapping-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern + "/";
    }
    void TearDown() override { fs::remove_all(folder); }

    template <typename T>
    std::unique_ptr<MemoryMappingFile<T>> map(const std::string& name)
    {
        return std::make_unique<MemoryMappingFile<T>>(folder, name, int(sizeof(T)), true, true);
    }

    static bool allBytesAre(const void* data, size_t size, unsigned char value)
    {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i)
            if (bytes[i] != value)
                return false;
        return true;
    }

    template <typename T>
    void expectFreshFile(const std::string& name)
    {
        SCOPED_TRACE(name);
        auto file = map<T>(name);
        ASSERT_TRUE(file->is_open());
        struct stat info {};
        ASSERT_EQ(stat((folder + name).c_str(), &info), 0);
        EXPECT_EQ(size_t(info.st_size), sizeof(T));
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        EXPECT_TRUE(allBytesAre(file->data(), sizeof(T), 0));
    }

    std::string folder;
};

TEST_F(MemoryMappingFileTest, NewFilesHaveTheLayoutSizeAreZeroAndPrivate)
{
    expectFreshFile<ImageMapping>("$LutSharedImage$");
    expectFreshFile<LutMapping>("$LutShared$");
}

// The objects of a process that map one file share one mapping of it, which keeps the content
// whole (the last byte too: a LUT of edge 64 ends there).
TEST_F(MemoryMappingFileTest, SecondMappingSharesTheFirstAndKeepsTheContent)
{
    auto first = map<LutMapping>("$LutShared$");
    ASSERT_TRUE(first->is_open());
    std::memset(static_cast<void*>(first->data()), 0xAB, sizeof(LutMapping));
    first->data()->lutReady = 1;
    first->data()->pluginId = 7;

    auto second = map<LutMapping>("$LutShared$");
    ASSERT_TRUE(second->is_open());
    EXPECT_EQ(second->data(), first->data());
    const auto* bytes = reinterpret_cast<const unsigned char*>(second->data());
    EXPECT_EQ(second->data()->lutReady, 1);
    EXPECT_EQ(second->data()->pluginId, 7);
    EXPECT_TRUE(allBytesAre(bytes + 12, sizeof(LutMapping) - 12, 0xAB));
    // The mapping stays while any object holds it.
    first.reset();
    EXPECT_EQ(second->data()->pluginId, 7);
}

// Another file put at the name (by another process that replaced it, or after the old one was
// removed) is what a new object maps; an older object keeps its file but reserves no room through
// a name that is no longer its file's.
TEST_F(MemoryMappingFileTest, NewMappingFollowsTheFileAtTheName)
{
    auto older = map<LutMapping>("$LutShared$");
    ASSERT_TRUE(older->is_open());
    older->data()->pluginId = 1;
    writeSparseFile(folder + "replacement", off_t(sizeof(LutMapping)), {{4, std::string("\x02\0\0\0", 4)}});
    ASSERT_EQ(std::rename((folder + "replacement").c_str(), (folder + "$LutShared$").c_str()), 0);

    auto newer = map<LutMapping>("$LutShared$");
    ASSERT_TRUE(newer->is_open());
    EXPECT_NE(newer->data(), older->data());
    EXPECT_EQ(newer->data()->pluginId, 2);
    EXPECT_EQ(older->data()->pluginId, 1);

    ::testing::internal::CaptureStderr();
    EXPECT_EQ(older->reserve({{older->data()->redPlane, 4096}}), SharedFile::Use::Unusable);
    EXPECT_EQ(newer->reserve({{newer->data()->redPlane, 4096}}), SharedFile::Use::Ready);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "MemoryMappingFile fail! Error reserving room in the file:" + folder +
                  "$LutShared$ (another file stands at its name now)\n");
}

TEST_F(MemoryMappingFileTest, FileAndContentOutliveTheMapping)
{
    {
        auto file = map<ImageMapping>("$LutSharedImage$");
        ASSERT_TRUE(file->is_open());
        file->data()->frameWidth = 1920;
        file->data()->pixels[0] = 42;
    }
    std::ifstream in(folder + "$LutSharedImage$", std::ios::binary);
    ASSERT_TRUE(in);
    std::vector<char> head(sizeof(ImageMapping::frameWidth) + 8);
    in.seekg(offsetof(ImageMapping, frameWidth));
    in.read(head.data(), std::streamsize(head.size()));
    int32_t width = 0;
    std::memcpy(&width, head.data(), sizeof width);
    EXPECT_EQ(width, 1920);
    EXPECT_EQ(head[8], 42);
    EXPECT_EQ(fs::file_size(folder + "$LutSharedImage$"), sizeof(ImageMapping));
}

TEST_F(MemoryMappingFileTest, CleanupClosesOnceAndQuietly)
{
    auto file = map<LutMapping>("$LutShared$");
    ASSERT_TRUE(file->is_open());
    ::testing::internal::CaptureStderr();
    file->cleanup();
    EXPECT_FALSE(file->is_open());
    EXPECT_EQ(file->data(), nullptr);
    file->cleanup();
    file.reset();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

// Whatever stands at the name: only a file of our own is mapped (and made private); anything else
// is left exactly as it was, and the mapping fails as when the file cannot be opened.
TEST_F(MemoryMappingFileTest, OnlyARegularFileOfOurOwnIsMapped)
{
    for (bool writable : {true, false}) {
        // A refusal is told once per file: each mode has a name of its own.
        const std::string name = writable ? "$LutShared$" : "$LutSharedImage$";
        forEveryPlant(folder + name, "planted text\n", [&](const PlantedFile& plant) {
            SCOPED_TRACE(std::string(describe(plant.kind())) + (writable ? ", read-write" : ", read-only"));
            ::testing::internal::CaptureStderr();
            MemoryMappingFile<LutMapping> file(folder, name, int(sizeof(LutMapping)), writable, true);
            const std::string errors = ::testing::internal::GetCapturedStderr();
            if (plant.kind() == Plant::OwnOpenFile) {
                ASSERT_TRUE(file.is_open()) << errors;
                EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.data()), plant.content().size()),
                          plant.content());
                EXPECT_EQ(plant.permissionsNow(), 0600u);
                EXPECT_EQ(errors, "");
                return;
            }
            EXPECT_FALSE(file.is_open());
            EXPECT_EQ(plant.changes(), "");
            EXPECT_NE(errors.find("Refused to use " + plant.path() + ": "), std::string::npos) << errors;
            EXPECT_NE(errors.find("MemoryMappingFile fail! Could not open file:" + plant.path() + "\n"),
                      std::string::npos)
                << errors;
        });
    }
}

// A shared file of ours that others could read (an earlier version made it so) is replaced by a
// private copy with its content before a frame goes in; while the user's application runs it is
// only narrowed, since the application keeps the file it mapped across exchanges.
TEST_F(MemoryMappingFileTest, FileOthersCouldReadIsReplacedUnlessTheApplicationRuns)
{
    ApplicationProcessLock applicationProcess;
    const std::string path = folder + "$LutShared$";
    for (bool applicationRuns : {false, true}) {
        SCOPED_TRACE(applicationRuns ? "application running" : "no application");
        writeFile(path, "earlier content");
        ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
        struct stat before {}, after {};
        ASSERT_EQ(::stat(path.c_str(), &before), 0);
        ScratchDir applicationDir;
        std::unique_ptr<NamedProcess> application;
        if (applicationRuns) {
            application = std::make_unique<NamedProcess>(applicationDir, "HuemillMac");
            ASSERT_GT(application->pid(), 0);
        }

        auto file = map<LutMapping>("$LutShared$");
        ASSERT_TRUE(file->is_open());
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(file->data()), 15), "earlier content");
        ASSERT_EQ(::stat(path.c_str(), &after), 0);
        EXPECT_EQ(after.st_mode & 07777, 0600u);
        EXPECT_EQ(after.st_ino != before.st_ino, !applicationRuns);
        EXPECT_EQ(size_t(after.st_size), sizeof(LutMapping));
        file.reset();
        ASSERT_EQ(std::remove(path.c_str()), 0);
    }
}

// Another account that may write a wide shared file can stretch it and write beyond the layout
// before an instance starts. The private copy takes the layout's bytes only and has its size:
// what she added is neither read through nor kept.
template <typename T>
void expectStretchedFileCutToTheLayout(const std::string& folder, const std::string& name)
{
    SCOPED_TRACE(name);
    const std::string path = folder + name;
    const off_t stretched = off_t(4) << 30;
    const off_t oursNearTheEnd = off_t(sizeof(T)) - 64;
    const std::string ours = "our earlier frame", hers = "written by another account";
    writeSparseFile(path, stretched,
                    {{0, ours}, {oursNearTheEnd, ours}, {off_t(sizeof(T)), hers}, {stretched - 4096, hers}}, 0666);

    MemoryMappingFile<T> file(folder, name, int(sizeof(T)), true, true);
    ASSERT_TRUE(file.is_open());
    const char* bytes = reinterpret_cast<const char*>(file.data());
    EXPECT_EQ(std::string(bytes, ours.size()), ours);
    EXPECT_EQ(std::string(bytes + oursNearTheEnd, ours.size()), ours);
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    EXPECT_EQ(info.st_size, off_t(sizeof(T)));
}

TEST_F(MemoryMappingFileTest, StretchedFileOthersCouldWriteIsCopiedOnlyAsFarAsTheLayout)
{
    ApplicationProcessLock noApplication;  // a running one keeps the file in place
    expectStretchedFileCutToTheLayout<LutMapping>(folder, "$LutShared$");
    expectStretchedFileCutToTheLayout<ImageMapping>(folder, "$LutSharedImage$");
}

struct FailureCase {
    const char* label;
    std::string name;
    int length;
    bool writable;
    std::string expected;  // failure text before the path
};

TEST_F(MemoryMappingFileTest, FailuresAreReportedAndLeaveTheFileClosed)
{
    writeFile(folder + "existing", "");
    const std::vector<FailureCase> cases = {
        {"missing folder", "missing/$LutShared$", int(sizeof(LutMapping)), true, "Could not open file:"},
        {"missing file, read-only", "$LutShared$", int(sizeof(LutMapping)), false, "Could not open file:"},
        {"no length to stretch to", "existing", 0, true, "Error calling lseek() to 'stretch' the file:"},
        {"nothing to map", "existing", 0, false, "Error mapping file to buffer:"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.label);
        ::testing::internal::CaptureStderr();
        {
            MemoryMappingFile<LutMapping> file(folder, c.name, c.length, c.writable, true);
            EXPECT_FALSE(file.is_open());
            EXPECT_EQ(file.data(), nullptr);
            file.cleanup();
        }
        const std::string errors = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(errors.find("MemoryMappingFile fail! " + c.expected + folder + c.name + "\n"), std::string::npos)
            << errors;
    }
}

// A file that cannot grow to the layout's size (here: beyond the process's file size limit).
TEST_F(MemoryMappingFileTest, LastByteThatCannotBeWrittenIsReported)
{
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit limited = saved;
    limited.rlim_cur = sizeof(LutMapping) - 1;
    void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
    ::testing::internal::CaptureStderr();
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    bool opened;
    {
        MemoryMappingFile<LutMapping> file(folder, "$LutShared$", int(sizeof(LutMapping)), true, true);
        opened = file.is_open();
    }
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(opened);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "MemoryMappingFile fail! Error writing last byte of the file:" + folder + "$LutShared$\n");
}

TEST_F(MemoryMappingFileTest, LockedMappingWorksWhenAdviceSucceeds)
{
    ::testing::internal::CaptureStderr();
    {
        MemoryMappingFile<LutMapping> file(folder, "locked", int(sizeof(LutMapping)), true, false);
        ASSERT_TRUE(file.is_open());
        file.data()->lutSize = 5;
    }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

}  // namespace

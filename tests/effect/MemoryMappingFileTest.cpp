#include "effect/MemoryMappingFile.h"
#include "effect/SharedFileLayouts.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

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

TEST_F(MemoryMappingFileTest, SecondMappingKeepsContentButRewritesTheLastByte)
{
    auto first = map<LutMapping>("$LutShared$");
    ASSERT_TRUE(first->is_open());
    std::memset(static_cast<void*>(first->data()), 0xAB, sizeof(LutMapping));
    first->data()->lutReady = 1;
    first->data()->pluginId = 7;

    auto second = map<LutMapping>("$LutShared$");
    ASSERT_TRUE(second->is_open());
    const auto* bytes = reinterpret_cast<const unsigned char*>(second->data());
    EXPECT_EQ(second->data()->lutReady, 1);
    EXPECT_EQ(second->data()->pluginId, 7);
    EXPECT_TRUE(allBytesAre(bytes + 12, sizeof(LutMapping) - 13, 0xAB));
    EXPECT_EQ(bytes[sizeof(LutMapping) - 1], 0);
    // Both mappings see the same bytes.
    second->data()->lutSize = 33;
    EXPECT_EQ(first->data()->lutSize, 33);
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

TEST_F(MemoryMappingFileTest, SymbolicLinkAtTheNameIsNotFollowed)
{
    const std::string target = folder + "target";
    std::ofstream(target) << "keep";
    fs::create_symlink(target, folder + "$LutShared$");

    ::testing::internal::CaptureStderr();
    auto file = map<LutMapping>("$LutShared$");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "MemoryMappingFile fail! Could not open file:" + folder + "$LutShared$\n");
    EXPECT_FALSE(file->is_open());
    EXPECT_EQ(fs::file_size(target), 4u);
    std::ifstream in(target);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep");
}

struct FailureCase {
    const char* label;
    std::string folder;  // empty: the test's own folder
    std::string name;
    bool writable;
    std::string expected;  // failure text before the path
};

TEST_F(MemoryMappingFileTest, FailuresAreReportedAndLeaveTheFileClosed)
{
    ASSERT_EQ(mkfifo((folder + "fifo").c_str(), 0600), 0);
    const std::vector<FailureCase> cases = {
        {"missing folder", folder + "missing/", "$LutShared$", true, "Could not open file:"},
        {"folder at the name", "", "", true, "Could not open file:"},
        {"unseekable file", "", "fifo", true, "Error calling lseek() to 'stretch' the file:"},
        {"last byte not writable", "/dev/", "full", true, "Error writing last byte of the file:"},
        {"not mappable", "/dev/", "null", true, "Error mapping file to buffer:"},
        {"not mappable, read-only", "/dev/", "null", false, "Error mapping file to buffer:"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string where = c.folder.empty() ? folder : c.folder;
        ::testing::internal::CaptureStderr();
        {
            MemoryMappingFile<LutMapping> file(where, c.name, int(sizeof(LutMapping)), c.writable, true);
            EXPECT_FALSE(file.is_open());
            EXPECT_EQ(file.data(), nullptr);
            file.cleanup();
        }
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  "MemoryMappingFile fail! " + c.expected + where + c.name + "\n");
    }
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

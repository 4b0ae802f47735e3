// The two files the instances share with the desktop application, in the real shared folder.
// Every test here holds the shared files' lock.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "effect/SharedFileLayouts.h"
#include "platform/TempDir.h"
#include "tests/effect/EffectHarness.h"
#include "tests/testutil/PlantedFile.h"

using namespace testhost;
using namespace harness;
namespace fs = std::filesystem;

namespace {

struct SharedFile {
    const char* name;
    size_t size;
};
const SharedFile kFiles[] = {{"$LutSharedImage$", sizeof(ImageMapping)}, {"$LutShared$", sizeof(LutMapping)}};

std::string pathOf(const SharedFile& f) { return std::string(huemillTempDir()) + f.name; }

// Reads or writes `size` bytes at `offset` of a file without mapping it.
std::vector<unsigned char> readAt(const std::string& path, off_t offset, size_t size)
{
    std::vector<unsigned char> bytes(size);
    const int fd = ::open(path.c_str(), O_RDONLY);
    EXPECT_GE(fd, 0) << path;
    EXPECT_EQ(::pread(fd, bytes.data(), size, offset), ssize_t(size));
    ::close(fd);
    return bytes;
}

void writeAt(const std::string& path, off_t offset, const std::vector<unsigned char>& bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0) << path;
    ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), offset), ssize_t(bytes.size()));
    ::close(fd);
}

bool allZero(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<char> block(1 << 20);
    while (in.read(block.data(), std::streamsize(block.size())) || in.gcount() > 0)
        for (std::streamsize i = 0; i < in.gcount(); ++i)
            if (block[size_t(i)] != 0)
                return false;
    return true;
}

class SharedFiles : public ::testing::Test, public EffectTest {
protected:
    SharedFiles() : EffectTest(harness::SharedFilesUse::Changed) {}
};

TEST_F(SharedFiles, FirstInstanceCreatesBothFilesZeroAtTheirSizes)
{
    for (const SharedFile& f : kFiles)
        fs::remove(pathOf(f));
    auto instance = createInstance();
    for (const SharedFile& f : kFiles) {
        SCOPED_TRACE(f.name);
        struct stat info {};
        ASSERT_EQ(::lstat(pathOf(f).c_str(), &info), 0);
        EXPECT_TRUE(S_ISREG(info.st_mode));
        EXPECT_EQ(size_t(info.st_size), f.size);
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        EXPECT_TRUE(allZero(pathOf(f)));
    }
}

TEST_F(SharedFiles, LaterInstancesKeepTheContentButTheLastByteAndFilesOutliveThem)
{
    auto first = createInstance();
    // The fifth word stays 0: in the image file it would announce a preset the new instance takes.
    const std::vector<unsigned char> head = {1, 0, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 'H', 'u', 'e'};
    for (const SharedFile& f : kFiles) {
        writeAt(pathOf(f), 0, head);
        writeAt(pathOf(f), off_t(f.size) - 3, {0xA1, 0xA2, 0xA3});
    }
    auto second = createInstance();
    for (const SharedFile& f : kFiles) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(readAt(pathOf(f), 0, head.size()), head);
        EXPECT_EQ(readAt(pathOf(f), off_t(f.size) - 3, 3), (std::vector<unsigned char>{0xA1, 0xA2, 0}));
    }
    EXPECT_EQ(second->destroy(), kOfxStatOK);
    EXPECT_EQ(first->destroy(), kOfxStatOK);
    for (const SharedFile& f : kFiles) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(fs::file_size(pathOf(f)), f.size);
        EXPECT_EQ(readAt(pathOf(f), 0, head.size()), head);
    }
}

TEST_F(SharedFiles, LinkPlantedAtTheNameIsNotFollowedAndTheInstanceStillRenders)
{
    // The real file is put back afterwards.
    const PlantedFile link(pathOf(kFiles[1]), Plant::Link, "keep me");
    ASSERT_EQ(link.notPlanted(), "");

    ::testing::internal::CaptureStderr();
    auto instance = createInstance();
    const std::string errors = ::testing::internal::GetCapturedStderr();

    EXPECT_NE(errors.find("MemoryMappingFile fail! Could not open file:" + link.path() + "\n"), std::string::npos)
        << errors;
    EXPECT_EQ(link.changes(), "");
    ASSERT_TRUE(instance);
    const auto source = std::make_shared<TestImage>(TestImage::gradient(Depth::Byte, Components::RGBA, {0, 0, 8, 8}));
    EXPECT_TRUE(renderCopy(*instance, source)->samePixels(*source));
}

}  // namespace

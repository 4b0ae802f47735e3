// The two files the instances share with the desktop application, in the real shared folder.
// Every test here holds the shared files' lock.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "effect/SharedFileLayouts.h"
#include "platform/TempDir.h"
#include "tests/effect/EffectHarness.h"
#include "tests/testutil/OpenDescriptors.h"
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

// How many mappings of this process each file (by inode) of a shared file's name has, whether
// it still stands at the name or not.
std::map<ino_t, size_t> mappingsOf(const SharedFile& f)
{
    std::map<ino_t, size_t> mappings;
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        std::istringstream fields(line);
        std::string range, permissions, offset, device, path;
        ino_t inode = 0;
        fields >> range >> permissions >> offset >> device >> inode >> std::ws;
        std::getline(fields, path);
        if (path == pathOf(f) || path == pathOf(f) + " (deleted)")
            ++mappings[inode];
    }
    return mappings;
}

ino_t inodeAt(const std::string& path)
{
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_ino;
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
        // Room is taken for the words only, not for the pixels or planes no exchange has used.
        EXPECT_LE(info.st_blocks * 512, 64 * 1024);
        EXPECT_TRUE(allZero(pathOf(f)));
    }
}

TEST_F(SharedFiles, LaterInstancesKeepTheContentAndFilesOutliveThem)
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
        EXPECT_EQ(readAt(pathOf(f), off_t(f.size) - 3, 3), (std::vector<unsigned char>{0xA1, 0xA2, 0xA3}));
    }
    EXPECT_EQ(second->destroy(), kOfxStatOK);
    EXPECT_EQ(first->destroy(), kOfxStatOK);
    for (const SharedFile& f : kFiles) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(fs::file_size(pathOf(f)), f.size);
        EXPECT_EQ(readAt(pathOf(f), 0, head.size()), head);
    }
}

// A project with an instance per clip: the instances of the process share one mapping of each
// file and keep no descriptor, so the host's descriptors and address space stay as they were. An
// instance made after the file at the name was replaced maps that file; when the last instance
// goes, nothing is left behind.
TEST_F(SharedFiles, HundredsOfInstancesShareOneMappingOfEachFileAndLeaveNothingBehind)
{
    // What the first instance of a process opens for good (the trace log) is counted in.
    ASSERT_EQ(createInstance()->destroy(), kOfxStatOK);
    const size_t descriptors = openDescriptorTargets().size();
    for (const SharedFile& f : kFiles)
        ASSERT_EQ(mappingsOf(f).size(), 0u) << f.name;

    std::vector<std::unique_ptr<Instance>> instances;
    for (int i = 0; i < 400; ++i) {
        instances.push_back(createInstance());
        ASSERT_TRUE(instances.back());
    }
    EXPECT_EQ(openDescriptorTargets().size(), descriptors);
    for (const SharedFile& f : kFiles) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(mappingsOf(f), (std::map<ino_t, size_t>{{inodeAt(pathOf(f)), 1}}));
    }

    // Another file is put at the image file's name, as a process that replaces it does.
    const SharedFile& image = kFiles[0];
    const ino_t replaced = inodeAt(pathOf(image));
    const std::string fresh = pathOf(image) + ".fresh";
    writeSparseFile(fresh, off_t(image.size));
    ASSERT_EQ(std::rename(fresh.c_str(), pathOf(image).c_str()), 0);
    instances.push_back(createInstance());
    ASSERT_TRUE(instances.back());
    EXPECT_EQ(mappingsOf(image), (std::map<ino_t, size_t>{{replaced, 1}, {inodeAt(pathOf(image)), 1}}));
    EXPECT_EQ(openDescriptorTargets().size(), descriptors);

    for (auto& instance : instances)
        EXPECT_EQ(instance->destroy(), kOfxStatOK);
    instances.clear();
    EXPECT_EQ(openDescriptorTargets().size(), descriptors);
    for (const SharedFile& f : kFiles)
        EXPECT_EQ(mappingsOf(f).size(), 0u) << f.name;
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

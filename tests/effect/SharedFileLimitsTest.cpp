// The shared files where /tmp has little room or the process has a file-size limit: an action
// that would touch a page of a shared file without room for it, or take a file past the limit,
// is refused and told; the host lives on and the instance renders its LUT as before. Each case
// runs in a process of its own (a signal would end it) with a /tmp of its own: a small tmpfs in
// a private mount namespace, which needs root. Without it the cases skip.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "effect/SharedFileLayouts.h"
#include "effect/StoredLut.h"
#include "platform/TempDir.h"
#include "tests/effect/EffectHarness.h"
#include "tests/render/TestLuts.h"
#include "tests/testutil/ChildTest.h"
#include "tests/testutil/PrivateTempFolder.h"
#include "tests/testutil/ScriptedProgram.h"

using namespace testhost;
using namespace harness;

namespace {

// A child that cannot have a /tmp of its own ends with this code, and its parent skips.
constexpr int kNoPrivateTempFolder = 77;

const std::string kTmp = huemillTempDir();
const std::string kImageFile = kTmp + "$LutSharedImage$";
const std::string kLutFile = kTmp + "$LutShared$";

// The message boxes, as they come on standard error without a display.
std::string noRoomBox(const std::string& consequence)
{
    return "Notification: There is no room in " + kTmp + " for the exchange with Huemill, so " + consequence +
           " [OK]\n";
}
const std::string kOpenRefused = noRoomBox("Huemill cannot be opened from here.");
const std::string kTakeRefused = noRoomBox("the LUT it published cannot be taken.");

// Fills /tmp until it has no room left, then gives `left` bytes back.
void fillTempFolder(off_t left)
{
    const int fd = ::open((kTmp + "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    const std::vector<char> block(1 << 16, 'f');
    off_t size = 0;
    ssize_t put;
    while ((put = ::write(fd, block.data(), block.size())) > 0)
        size += put;
    EXPECT_EQ(errno, ENOSPC);
    EXPECT_EQ(::ftruncate(fd, size - left), 0);
    ::close(fd);
}

// What the process writes on standard error while it lives, kept in memory: gtest's own capture
// needs room in /tmp.
class StandardError {
public:
    StandardError()
    {
        std::fflush(stderr);
        ::dup2(kept, STDERR_FILENO);
    }
    ~StandardError() { text(); }

    std::string text()
    {
        std::fflush(stderr);
        if (saved >= 0) {
            ::dup2(saved, STDERR_FILENO);
            ::close(saved);
            saved = -1;
        }
        std::string written;
        char block[4096];
        ssize_t got;
        for (off_t at = 0; (got = ::pread(kept, block, sizeof block, at)) > 0; at += got)
            written.append(block, size_t(got));
        return written;
    }

private:
    int saved = ::dup(STDERR_FILENO);
    int kept = ::memfd_create("standard error", MFD_CLOEXEC);
};

// A process with a /tmp of its own (of size, or the default) and the bundle in the test host.
// Without a display, message boxes come on standard error; there is no settings file.
class LimitedProcess {
public:
    explicit LimitedProcess(const std::string& size)
    {
        const std::string why = privateTempFolder(size);
        if (!why.empty()) {
            std::fprintf(stderr, "no private temporary folder: %s\n", why.c_str());
            std::fflush(stderr);
            std::_Exit(kNoPrivateTempFolder);
        }
        effect = std::make_unique<EffectTest>(SharedFilesUse::HeldByParentTest);
    }

    // An instance of a project that stores a LUT.
    std::unique_ptr<Instance> lutInstance()
    {
        return effect->createInstance(
            {{"lut", {{}, encodeStoredLut(lut.getData(), lut.getDimSize())}}, {"dimSize", {{2}, {}}},
             {"ir0", {{0.0}, {}}}, {"ir1", {{1.0}, {}}}});
    }

    // The same, made once the process's files may grow to 100 MiB at most (the limit stays); what
    // making it wrote on standard error goes to errors.
    std::unique_ptr<Instance> lutInstanceUnderFileSizeLimit(std::string& errors)
    {
        const struct rlimit limit = {100 << 20, 100 << 20};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            ADD_FAILURE() << "setrlimit: " << std::strerror(errno);
            return nullptr;
        }
        StandardError creation;
        auto instance = lutInstance();
        errors = creation.text();
        return instance;
    }

    ::testing::AssertionResult rendersTheLut(Instance& instance)
    {
        const auto output = EffectTest::renderCopy(instance, small);
        std::string why;
        if (!output->samePixels(expectedThroughLut(*small, lut, 1.0f), &why, roundingTolerance(small->depth())))
            return ::testing::AssertionFailure() << "not rendered through the LUT: " << why;
        return ::testing::AssertionSuccess();
    }

    // Presses the button with frame as the source and returns what came on standard error.
    std::string press(Instance& instance, const std::string& button, std::shared_ptr<TestImage> frame = nullptr)
    {
        instance.clip("Source").setImage(frame ? frame : small);
        StandardError errors;
        EXPECT_EQ(instance.changeParam(button), kOfxStatOK) << button;
        return errors.text();
    }

    const std::shared_ptr<TestImage> small =
        std::make_shared<TestImage>(TestImage::gradient(Depth::Float, Components::RGBA, {0, 0, 24, 16}));
    const std::shared_ptr<TestImage> hd =
        std::make_shared<TestImage>(TestImage::gradient(Depth::Float, Components::RGBA, {0, 0, 1920, 1080}));
    const Lut lut = makeLut(invertedTable(2), 2);

private:
    ScopedEnv noDisplay{"DISPLAY", nullptr};
    ScopedEnv noWayland{"WAYLAND_DISPLAY", nullptr};
    ScopedEnv noSettings{"HOME", "/nonexistent-huemill-home"};
    std::unique_ptr<EffectTest> effect;
};

void expectRefused(const std::string& errors, const std::string& box)
{
    EXPECT_NE(errors.find("MemoryMappingFile fail! "), std::string::npos) << errors;
    EXPECT_NE(errors.find(box), std::string::npos) << errors;
}

struct LimitCase {
    const char* id;  // the test's name
    const char* name;
    std::function<void()> run;
};

const std::vector<LimitCase>& limitCases()
{
    static const std::vector<LimitCase> cases = {
        {"FrameLargerThanTheRoomInTmp", "a 20 MiB /tmp and a 1920x1080 float frame: Open Huemill",
         [] {
             LimitedProcess process("20m");
             auto instance = process.lutInstance();
             ASSERT_TRUE(instance);
             ASSERT_TRUE(process.rendersTheLut(*instance));
             expectRefused(process.press(*instance, "open3dlut", process.hd), kOpenRefused);
             EXPECT_TRUE(process.rendersTheLut(*instance));
             EXPECT_EQ(wordAt(kImageFile, offsetof(ImageMapping, imageReady)), 0);
             EXPECT_EQ(wordAt(kImageFile, offsetof(ImageMapping, lock)), 0);
             EXPECT_NE(readFile(kTmp + "HuemillofxTestLog.txt").find("MemoryMappingFile fail! "), std::string::npos);
         }},
        {"TmpNearlyFullAtCreation", "a fresh /tmp with 24 KiB free: creating an instance, then Open Huemill",
         [] {
             LimitedProcess process("1m");
             fillTempFolder(24 << 10);
             auto instance = process.lutInstance();
             ASSERT_TRUE(instance);
             EXPECT_TRUE(process.rendersTheLut(*instance));
             expectRefused(process.press(*instance, "open3dlut", process.hd), kOpenRefused);
             EXPECT_TRUE(process.rendersTheLut(*instance));
         }},
        {"EarlierFilesThenTmpFilled", "shared files of an earlier run, then /tmp filled: Open Huemill",
         [] {
             LimitedProcess process("8m");
             {
                 auto earlier = process.lutInstance();
                 ASSERT_TRUE(earlier);
                 EXPECT_EQ(earlier->destroy(), kOfxStatOK);
             }
             fillTempFolder(0);
             auto instance = process.lutInstance();
             ASSERT_TRUE(instance);
             ASSERT_TRUE(process.rendersTheLut(*instance));
             expectRefused(process.press(*instance, "open3dlut"), kOpenRefused);
             EXPECT_TRUE(process.rendersTheLut(*instance));
         }},
        {"TmpFilledAfterCreation", "/tmp filled after the instance was made: Get LUT from Huemill",
         [] {
             LimitedProcess process("8m");
             auto instance = process.lutInstance();
             ASSERT_TRUE(instance);
             ASSERT_TRUE(process.rendersTheLut(*instance));
             fillTempFolder(0);
             // Nothing published: nothing to take, and nothing to tell.
             EXPECT_EQ(process.press(*instance, "update3dlut"), "");
             EXPECT_TRUE(process.rendersTheLut(*instance));
             // A LUT announced for this instance whose planes have no room.
             const int id = EffectTest::plugin(*instance).getPluginId();
             writeWordAt(kLutFile, offsetof(LutMapping, pluginId), id);
             writeWordAt(kLutFile, offsetof(LutMapping, lutSize), 33);
             writeWordAt(kLutFile, offsetof(LutMapping, lutReady), 1);
             expectRefused(process.press(*instance, "update3dlut"), kTakeRefused);
             EXPECT_TRUE(process.rendersTheLut(*instance));
             EXPECT_EQ(wordAt(kLutFile, offsetof(LutMapping, lutReady)), 1) << "the LUT still waits";
         }},
        {"FileSizeLimit", "a file-size limit of 100 MiB: creating an instance, then Open Huemill",
         [] {
             LimitedProcess process("");
             std::string errors;
             auto instance = process.lutInstanceUnderFileSizeLimit(errors);
             ASSERT_TRUE(instance);
             EXPECT_NE(errors.find("MemoryMappingFile fail! "), std::string::npos) << errors;
             struct stat info {};
             EXPECT_NE(::lstat(kImageFile.c_str(), &info), 0) << "an image file of " << info.st_size << " bytes";
             ASSERT_EQ(::lstat(kLutFile.c_str(), &info), 0);
             EXPECT_EQ(size_t(info.st_size), sizeof(LutMapping));
             EXPECT_TRUE(process.rendersTheLut(*instance));
             expectRefused(process.press(*instance, "open3dlut"), kOpenRefused);
             EXPECT_TRUE(process.rendersTheLut(*instance));
             EXPECT_NE(readFile(kTmp + "HuemillofxTestLog.txt").find("MemoryMappingFile fail! "), std::string::npos);
         }},
        {"FileSizeLimitAndAnImageFileOthersCouldRead", "a file-size limit of 100 MiB and an image file others could read: creating an instance",
         [] {
             LimitedProcess process("");
             // Left by an earlier version: its private copy would be as large as the layout.
             writeSparseFile(kImageFile, off_t(sizeof(ImageMapping)), {{0, "an earlier frame"}}, 0644);
             std::string errors;
             auto instance = process.lutInstanceUnderFileSizeLimit(errors);
             ASSERT_TRUE(instance);
             EXPECT_NE(errors.find("Refused to use " + kImageFile + ": "), std::string::npos) << errors;
             EXPECT_NE(errors.find("MemoryMappingFile fail! Could not open file:" + kImageFile), std::string::npos)
                 << errors;
             struct stat info {};
             ASSERT_EQ(::lstat(kImageFile.c_str(), &info), 0);
             EXPECT_EQ(info.st_mode & 07777, 0644u) << "the earlier file stays as it was";
             EXPECT_EQ(size_t(info.st_size), sizeof(ImageMapping));
             EXPECT_TRUE(process.rendersTheLut(*instance));
         }},
    };
    return cases;
}

// One case a test, so that each stays short on a loaded machine.
class SharedFilesUnderLimits : public ::testing::TestWithParam<std::size_t> {};

TEST_P(SharedFilesUnderLimits, EachActionIsRefusedWithoutASignalAndTheLutStays)
{
    const LimitCase& c = limitCases()[GetParam()];
    SCOPED_TRACE(c.name);
    ScopedEnv chosen("HUEMILL_TEST_LIMIT_CASE", c.name);
    const huemill::platform::RunResult run = runTestInChild("SharedFilesUnderLimitsCase.DISABLED_Run");
    if (run.exitCode == kNoPrivateTempFolder)
        GTEST_SKIP() << "no private temporary folder (needs root)";
    ASSERT_TRUE(run.started);
    if (WIFSIGNALED(run.status))
        ADD_FAILURE() << "ended by signal " << WTERMSIG(run.status) << " (" << strsignal(WTERMSIG(run.status)) << ")";
    else
        EXPECT_EQ(run.exitCode, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, SharedFilesUnderLimits, ::testing::Range<std::size_t>(0, limitCases().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             return std::string(limitCases()[info.param].id);
                         });

// Run by the tests above in a process of its own, one case each.
TEST(SharedFilesUnderLimitsCase, DISABLED_Run)
{
    const char* name = std::getenv("HUEMILL_TEST_LIMIT_CASE");
    ASSERT_TRUE(name);
    for (const LimitCase& c : limitCases())
        if (c.name == std::string(name))
            return c.run();
    FAIL() << "no case " << name;
}

}  // namespace

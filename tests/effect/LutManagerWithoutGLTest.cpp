// The "LUT Manager" button in a host that never loads the GL library itself (a render-only host,
// one that draws through EGL): this program links no GL, so whatever GL the process holds is what
// the bundle's toolkit loaded. Each press starts the toolkit afresh; GL must come back whole.
#include "tests/host/EventPump.h"
#include "tests/host/TestHostApi.h"
#include "tests/online/TestHome.h"
#include "tests/testutil/ChildTest.h"
#include "tests/testutil/LoadedLibraries.h"
#include "tests/testutil/MachineLock.h"
#include "tests/testutil/ProcessWindows.h"
#include "tests/testutil/ScratchDir.h"
#include "tests/testutil/ScriptedProgram.h"
#include "tests/testutil/ThreadsNamed.h"
#include "tests/testutil/WaitUntil.h"

#include <GLFW/glfw3.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace testhost;

using Libraries = std::map<std::string, std::uintptr_t>;

// Any GL library: the vendor-neutral dispatch, its GLX and vendor parts, EGL.
bool isGL(const std::string& name)
{
    return name.rfind("libGL", 0) == 0 || name.rfind("libOpenGL", 0) == 0 || name.rfind("libEGL", 0) == 0;
}

// The GLX dispatch that the toolkit loads itself (the vendor and driver libraries come with it).
bool isGLXDispatch(const std::string& name)
{
    return name.rfind("libGL.so", 0) == 0 || name.rfind("libGLX.so", 0) == 0;
}

Libraries librariesWhere(bool (*test)(const std::string& name))
{
    Libraries picked;
    for (const auto& library : loadedLibraries())
        if (test(library.first))
            picked.insert(library);
    return picked;
}

// Names of the libraries of `used` that are no longer loaded where they were.
std::string goneFrom(const Libraries& used)
{
    const Libraries now = loadedLibraries();
    std::string gone;
    for (const auto& library : used) {
        const auto found = now.find(library.first);
        if (found == now.end() || found->second != library.second)
            gone += " " + library.first;
    }
    return gone;
}

std::shared_ptr<TestImage> frame()
{
    auto image = std::make_shared<TestImage>(Depth::Float, Components::RGBA, OfxRectI{0, 0, 64, 36});
    image->fill([](int x, int, int c) { return c == 3 ? 1.0f : float(x) / 64.0f; });
    return image;
}

void writeIdentityCube(const std::string& path)
{
    std::string text = "LUT_3D_SIZE 2\n";
    for (int b = 0; b < 2; ++b)
        for (int g = 0; g < 2; ++g)
            for (int r = 0; r < 2; ++r)
                text += std::to_string(r) + " " + std::to_string(g) + " " + std::to_string(b) + "\n";
    writeFile(path, text);
}

TEST(LutManagerWithoutGL, TheWindowOpensOnEveryPress)
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        GTEST_SKIP() << "no display";
    SharedFilesLock sharedFiles(MachineLock::Mode::Shared);
    const huemill::platform::RunResult run = runTestInChild("LutManagerWithoutGLHost.DISABLED_OpensThreeWindows");
    EXPECT_EQ(run.exitCode, 0) << "wait status " << run.status;
}

// Run by the test above, which holds the lock for it: a fresh process, so no earlier test's
// window has loaded GL.
TEST(LutManagerWithoutGLHost, DISABLED_OpensThreeWindows)
{
    ASSERT_TRUE(librariesWhere(isGL).empty()) << "GL was loaded before the bundle";
    const DisplayConnection session;
    ASSERT_TRUE(session.connected());
    ScratchDir dir;
    writeIdentityCube(dir.file("a.cube"));
    TestHome home{std::vector<std::pair<std::string, std::string>>{}};
    ScriptedProgram zenity{"zenity"};

    TestHost host;
    std::unique_ptr<Bundle> bundle = Bundle::open(HUEMILL_BUNDLE_DIR);
    Plugin& plugin = bundle->plugin(0);
    ASSERT_EQ(plugin.load(), ofx::kStatOK);
    ASSERT_EQ(plugin.describe(), ofx::kStatOK);
    ASSERT_EQ(plugin.describeInContext(ofx::kImageEffectContextFilter), ofx::kStatOK);
    std::unique_ptr<Instance> instance = plugin.createInstance(ofx::kImageEffectContextFilter);
    ASSERT_TRUE(instance);
    instance->param("lutedittext").setString(dir.file("a.cube"));
    instance->clip("Source").setImage(frame());
    // A sanitizer's runtime starts a thread of its own with the process's first one, for good:
    // one made and ended here comes before the count. The kernel may still list a joined thread
    // for a moment: it is counted once it is gone.
    pid_t ended = 0;
    std::thread([&ended] { ended = ::gettid(); }).join();
    ASSERT_TRUE(waitUntil([&] { return ::access(("/proc/self/task/" + std::to_string(ended)).c_str(), F_OK) != 0; }));
    const size_t threadsBefore = threadCount();

    // Each window is closed as its close button does, once it has drawn a frame. The GL dispatch
    // it drew with is what the toolkit loaded for the first window; every later start must find
    // it there.
    GLFWwindow* drawn = nullptr;
    setFrameWatcher([&](GLFWwindow* window) { drawn = window; });
    int windows = 0;
    Libraries glOfFirstWindow;
    testing::internal::CaptureStderr();
    for (int press = 0; press < 3; ++press) {
        drawn = nullptr;
        queueEventStep([&] {
            if (!drawn)
                return false;
            if (++windows == 1) {
                glOfFirstWindow = librariesWhere(isGLXDispatch);
                // Everything else stays as on systems where the GL vendor's own library outlives
                // the dispatch (a dispatch loaded again then finds the vendor set up for the one
                // before, and no frame-buffer configurations); the window system's extension
                // libraries and the driver, loaded again at every start, stay for the leak
                // checker, which follows what they keep only while they are mapped.
                keepLibrariesLoaded([](const std::string& name) { return !isGLXDispatch(name); });
            }
            glfwSetWindowShouldClose(drawn, GLFW_TRUE);
            return true;
        });
        EXPECT_EQ(instance->changeParam("lutmanagerbutton"), ofx::kStatOK);
        clearEventSteps();
        EXPECT_EQ(goneFrom(glOfFirstWindow), "") << "unloaded after press " << press + 1;
    }
    setFrameWatcher(nullptr);
    const std::string err = testing::internal::GetCapturedStderr();

    EXPECT_EQ(windows, 3);
    EXPECT_EQ(err.find("GLFW error"), std::string::npos) << err;
    for (const std::vector<std::string>& call : zenity.calls())
        ADD_FAILURE() << "an alert: " << ::testing::PrintToString(call);
    EXPECT_TRUE(waitUntil([&] { return threadCount() == threadsBefore; }))
        << threadCount() << " threads after the last close, " << threadsBefore << " before the first press";
    EXPECT_EQ(session.windowsOfThisProcess(), 0);

    EXPECT_EQ(instance->destroy(), ofx::kStatOK);
    EXPECT_EQ(plugin.unload(), ofx::kStatOK);
}

}  // namespace

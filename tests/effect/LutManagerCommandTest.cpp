// The "LUT Manager" button through the bundle in the test host: the window opens on the source
// frame, hands the LUT picked in it back to the instance, and keeps the instance's other commands
// away while it runs. The host's further actions arrive from inside the window's wait for
// events, as a desktop host delivers them (the test host's event pump).
#include "FrameReadback.h"
#include "GalleryDriver.h"
#include "TestLooks.h"
#include "tests/effect/EffectHarness.h"
#include "tests/host/EventPump.h"
#include "tests/online/TestHome.h"
#include "tests/testutil/ChildTest.h"
#include "tests/testutil/FinishesInTime.h"
#include "tests/testutil/HeldReads.h"
#include "tests/testutil/ScratchDir.h"
#include "tests/testutil/ScriptedProgram.h"
#include "tests/testutil/ThreadsNamed.h"
#include "tests/testutil/WaitUntil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

using namespace testhost;

Lut lutOfFile(const std::string& path)
{
    std::string blob;
    return Lut::loadFromFile(path, blob, true, 0);
}

// Red in the upper half of the frame, blue in the lower half (its first rows).
std::shared_ptr<TestImage> halves(Depth depth, Components components, int rowPadding, int width = 64, int height = 36)
{
    auto image = std::make_shared<TestImage>(depth, components, OfxRectI{0, 0, width, height}, rowPadding);
    image->fill([height](int, int y, int c) {
        return c == 3 ? 1.0f : float((c == 0) == (y >= height / 2)) * float(c != 1);
    });
    return image;
}

class LutManagerCommand : public ::testing::Test, public harness::EffectTest {
protected:
    void SetUp() override
    {
        writeCube(dir.file("a.cube"), 2, identity);
        writeCube(dir.file("b.cube"), 2, rotateChannels);
        instance = createInstance();
        instance->param("lutedittext").setString(dir.file("a.cube"));
        instance->clip(kOfxImageEffectSimpleSourceClipName).setImage(source);
    }
    void TearDown() override
    {
        clearEventSteps();
        setFrameWatcher(nullptr);
    }
    static bool hasDisplay()
    {
        const char* display = std::getenv("DISPLAY");
        return display && *display;
    }
    OfxStatus pressLutManager() { return instance->changeParam("lutmanagerbutton"); }
    // A press that opens no window and shows one message box with this text.
    ::testing::AssertionResult pressShowsOnly(const std::string& text)
    {
        ScopedEnv display("DISPLAY", ":99");  // the message goes to the scripted zenity
        const long waits = eventWaits();
        if (pressLutManager() != kOfxStatOK)
            return ::testing::AssertionFailure() << "the press failed";
        if (eventWaits() != waits)
            return ::testing::AssertionFailure() << "a window waited for events";
        const auto calls = zenity.calls();
        if (calls.size() != 1)
            return ::testing::AssertionFailure() << calls.size() << " message boxes";
        if (std::find(calls[0].begin(), calls[0].end(), "--text=" + text) == calls[0].end())
            return ::testing::AssertionFailure() << "no box with the text " << text;
        return ::testing::AssertionSuccess();
    }
    std::string lutFile() { return instance->param("lutedittext").getString(); }
    ::testing::AssertionResult rendersThrough(const std::string& lutPath)
    {
        const auto output = renderCopy(*instance, source);
        const TestImage expected = harness::expectedThroughLut(*source, lutOfFile(lutPath), 1.0f);
        std::string why;
        if (!output->samePixels(expected, &why, harness::roundingTolerance(source->depth())))
            return ::testing::AssertionFailure() << "not rendered through " << lutPath << ": " << why;
        return ::testing::AssertionSuccess();
    }
    // Two releases on the cell 30 ms apart: the second activates it. Answers whether the window
    // took it (the instance's LUT file changed), so a loaded machine's late second release is
    // tried again.
    bool doubleClick(const std::string& caption, const std::string& expectedLutFile)
    {
        nanogui::Screen* screen = gallery::screen();
        if (!screen)
            return true;
        gallery::settle(screen);
        nanogui::Widget* cell = gallery::cell(screen, caption);
        if (!cell) {
            ADD_FAILURE() << "no cell " << caption;
            gallery::closeWindow(screen);
            return true;
        }
        gallery::click(screen, gallery::picture(cell));
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        gallery::click(screen, gallery::picture(cell));
        lastRelease() = std::chrono::steady_clock::now();
        return lutFile() == expectedLutFile;
    }
    // A release on the cell that selects it and never activates it. Two releases on LUT cells
    // less than 800 ms apart activate the second, in whichever windows of the process they were
    // (an earlier test's double-click among them), so the last one is first let lie further back.
    static void select(nanogui::Screen* screen, const std::string& caption)
    {
        gallery::settle(screen);
        std::this_thread::sleep_until(lastRelease() + std::chrono::milliseconds(850));
        gallery::click(screen, gallery::picture(gallery::cell(screen, caption)));
        lastRelease() = std::chrono::steady_clock::now();
    }
    static std::chrono::steady_clock::time_point& lastRelease()
    {
        static std::chrono::steady_clock::time_point last;
        return last;
    }

    ScratchDir dir;
    TestHome home{std::vector<std::pair<std::string, std::string>>{}};
    ScriptedProgram zenity{"zenity"};
    std::shared_ptr<TestImage> source = halves(Depth::Float, Components::RGBA, 0);
    std::unique_ptr<Instance> instance;
};

TEST_F(LutManagerCommand, WithoutASourceFrameOnlyTheErrorShows)
{
    instance->clip(kOfxImageEffectSimpleSourceClipName).setImage(nullptr);
    EXPECT_TRUE(pressShowsOnly("Please connect the plug-in to input, wait while media loads and try again"));
}

TEST_F(LutManagerCommand, DoubleClickOnALutMakesItTheInstancesLutForTheNextRender)
{
    if (!hasDisplay())
        GTEST_SKIP() << "no display";
    ASSERT_TRUE(rendersThrough(dir.file("a.cube")));
    int attempts = 0;
    queueEventStep([&] {
        ++attempts;
        if (attempts == 1) {
            gallery::settle(gallery::screen());
            EXPECT_EQ(gallery::pathText(gallery::screen()), dir.path());
        }
        return doubleClick("b.cube", dir.file("b.cube")) || attempts == 20;
    });
    EXPECT_EQ(pressLutManager(), kOfxStatOK);
    EXPECT_TRUE(eventStepsDone());
    EXPECT_EQ(gallery::screen(), nullptr);
    EXPECT_EQ(lutFile(), dir.file("b.cube"));
    EXPECT_TRUE(rendersThrough(dir.file("b.cube")));
}

TEST_F(LutManagerCommand, WhileTheWindowRunsOnlyASecondPressActsAndEndsIt)
{
    if (!hasDisplay())
        GTEST_SKIP() << "no display";
    bool checked = false;
    queueEventStep([&] {
        nanogui::Screen* screen = gallery::screen();
        select(screen, "b.cube");
        for (const char* ignored : {"lutbutton", "filebutton", "next", "prev", "update3dlut"})
            EXPECT_EQ(instance->changeParam(ignored), kOfxStatOK) << ignored;
        EXPECT_EQ(lutFile(), dir.file("a.cube"));
        EXPECT_TRUE(zenity.calls().empty());
        // The second press hands the frame on again, ends this window and opens none itself.
        EXPECT_EQ(pressLutManager(), kOfxStatOK);
        EXPECT_EQ(gallery::screen(), screen);
        checked = true;
        return true;
    });
    queueEventStep([] {
        ADD_FAILURE() << "the window went on after the second press";
        return true;
    });
    EXPECT_EQ(pressLutManager(), kOfxStatOK);
    EXPECT_TRUE(checked);
    EXPECT_EQ(gallery::screen(), nullptr);
    // The selection went back when the window closed.
    EXPECT_EQ(lutFile(), dir.file("b.cube"));
    clearEventSteps();

    // The next press opens it again.
    bool opened = false;
    queueEventStep([&] {
        opened = gallery::screen() != nullptr;
        gallery::closeWindow(gallery::screen());
        return true;
    });
    EXPECT_EQ(pressLutManager(), kOfxStatOK);
    EXPECT_TRUE(opened);
}

TEST_F(LutManagerCommand, DestroyingTheInstanceWhileItsWindowRunsClosesIt)
{
    if (!hasDisplay())
        GTEST_SKIP() << "no display";
    queueEventStep([&] {
        nanogui::Screen* screen = gallery::screen();
        select(screen, "b.cube");
        EXPECT_EQ(instance->destroy(), kOfxStatOK);
        return true;
    });
    queueEventStep([] {
        ADD_FAILURE() << "the window outlived its instance";
        return true;
    });
    pressLutManager();
    EXPECT_TRUE(instance->destroyed());
    EXPECT_EQ(gallery::screen(), nullptr);
}

// The host destroys the instance while the window lists a LUT on a share whose server went away,
// then unloads and closes the bundle; the read ends later, in a worker of the bundle's. Run in a
// process of its own, which a crash ends.
TEST_F(LutManagerCommand, AStalledReadOutlivesTheInstanceAndTheClosedBundle)
{
    if (!hasDisplay())
        GTEST_SKIP() << "no display";
    if (!HeldReads(dir.file("a.cube")).available())
        GTEST_SKIP() << "holding a read needs fanotify (root)";
    writeCube(dir.file("stalled.cube"), 2, identity);
    ScopedEnv folder("HUEMILL_TEST_STALLED_FOLDER", dir.path().c_str());
    // The child's window takes the GL driver down with its display: what the driver keeps is
    // reported from unmapped code, which cannot be told apart from ours. The child checks that
    // nothing crashes; the same listing is checked for leaks in the window's own tests.
    const char* asan = std::getenv("ASAN_OPTIONS");
    ScopedEnv noLeakCheck("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":detect_leaks=0").c_str());
    const huemill::platform::RunResult run = runTestInChild("StalledListing.DISABLED_ReadEndsAfterTheBundleIsClosed");
    EXPECT_EQ(run.exitCode, 0) << "wait status " << run.status;
}

// Run by the test above, which holds the locks for it.
TEST(StalledListing, DISABLED_ReadEndsAfterTheBundleIsClosed)
{
    const char* folder = std::getenv("HUEMILL_TEST_STALLED_FOLDER");
    ASSERT_TRUE(folder);
    HeldReads held(std::string(folder) + "/stalled.cube");
    ASSERT_TRUE(held.available());
    harness::EffectTest effect(HostConfig(), harness::SharedFilesUse::HeldByParentTest, true);
    std::unique_ptr<Instance> instance = effect.createInstance();
    ASSERT_TRUE(instance);
    instance->param("lutedittext").setString(std::string(folder) + "/a.cube");
    instance->clip(kOfxImageEffectSimpleSourceClipName).setImage(halves(Depth::Float, Components::RGBA, 0));

    queueEventStep([&] {
        EXPECT_TRUE(held.waitForHeldRead());
        EXPECT_EQ(instance->destroy(), kOfxStatOK);
        return true;
    });
    finishesInTime([&] { instance->changeParam("lutmanagerbutton"); });
    clearEventSteps();
    EXPECT_TRUE(instance->destroyed());
    EXPECT_TRUE(held.holding()) << "the instance waited for the read";
    instance.reset();
    EXPECT_EQ(effect.closeBundle(), kOfxStatOK);  // dlclose
    EXPECT_GE(threadsNamed("huemill-listing"), 1u);

    held.release();
    EXPECT_TRUE(waitUntil([] { return threadsNamed("huemill-listing") == 0; }));
}

TEST_F(LutManagerCommand, WithoutADisplayTheFailureIsReportedAndTheNextPressTriesAgain)
{
    ScopedEnv noDisplay("DISPLAY", nullptr);
    ScopedEnv noWayland("WAYLAND_DISPLAY", nullptr);
    for (int press = 0; press < 2; ++press) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(pressLutManager(), kOfxStatOK);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("Exception: HuemillOFX: Failed to LUTManager.start"), std::string::npos) << err;
    }
    EXPECT_TRUE(zenity.calls().empty());
    EXPECT_EQ(lutFile(), dir.file("a.cube"));
}

TEST_F(LutManagerCommand, TheWindowShowsTheFrameUprightWhateverTheHostsRows)
{
    if (!hasDisplay())
        GTEST_SKIP() << "no display";
    const struct {
        Depth depth;
        Components components;
        int rowPadding;
    } frames[] = {{Depth::Float, Components::RGBA, 20}, {Depth::Byte, Components::RGB, 3}, {Depth::Short, Components::RGBA, 8}};
    for (const auto& f : frames) {
        source = halves(f.depth, f.components, f.rowPadding);
        instance->clip(kOfxImageEffectSimpleSourceClipName).setImage(source);
        Frames read;
        queueEventStep([&] {
            nanogui::Screen* screen = gallery::screen();
            gallery::settle(screen);
            const Rect r = rectOf(gallery::picture(gallery::cell(screen, "a.cube")));
            if (read.last) {
                const Rgba upper = read.last->at(r.x + r.width / 2, r.y + r.height / 4);
                const Rgba lower = read.last->at(r.x + r.width / 2, r.y + 3 * r.height / 4);
                EXPECT_TRUE(near(upper, 255, 0, 0)) << depthName(f.depth) << " " << upper.r << " " << upper.g << " " << upper.b;
                EXPECT_TRUE(near(lower, 0, 0, 255)) << depthName(f.depth) << " " << lower.r << " " << lower.g << " " << lower.b;
            } else {
                ADD_FAILURE() << "no frame read";
            }
            gallery::closeWindow(screen);
            return true;
        });
        EXPECT_EQ(pressLutManager(), kOfxStatOK);
    }
}

// A frame far taller than wide: the window opens and every LUT's cell shows the frame through it
// (the upper part of each picture is the frame's upper half).
TEST_F(LutManagerCommand, AFrameFarTallerThanWideShowsAPictureInEveryCell)
{
    if (!hasDisplay())
        GTEST_SKIP() << "no display";
    source = halves(Depth::Float, Components::RGBA, 0, 2, 2000);
    instance->clip(kOfxImageEffectSimpleSourceClipName).setImage(source);
    Frames read;
    bool shown = false;
    queueEventStep([&] {
        nanogui::Screen* screen = gallery::screen();
        gallery::settle(screen);
        shown = true;
        EXPECT_EQ(gallery::cells(screen).size(), 2u);
        const struct {
            const char* caption;
            int r, g, b;
        } cells[] = {{"a.cube", 255, 0, 0}, {"b.cube", 0, 255, 0}};
        for (const auto& c : cells) {
            nanogui::Widget* cell = gallery::cell(screen, c.caption);
            if (!cell || !read.last) {
                ADD_FAILURE() << "no cell " << c.caption << " or no frame read";
                continue;
            }
            const Rect r = rectOf(gallery::picture(cell));
            EXPECT_GT(r.width, 0) << c.caption;
            EXPECT_GT(r.height, 0) << c.caption;
            // Far below the picture's top edge, where its first texel meets the last one, and on screen.
            const Rgba upper = read.last->at(r.x + r.width / 2, std::min(r.y + r.height / 4, 600));
            EXPECT_TRUE(near(upper, c.r, c.g, c.b)) << c.caption << " " << upper.r << " " << upper.g << " " << upper.b;
        }
        gallery::closeWindow(screen);
        return true;
    });
    EXPECT_EQ(pressLutManager(), kOfxStatOK);
    EXPECT_TRUE(shown) << "no window";
    EXPECT_TRUE(zenity.calls().empty());
}

// A frame the window cannot take (the host hands over components the clip never asked for): the
// user is told, and no window opens.
TEST_F(LutManagerCommand, AFrameTheWindowCannotTakeIsReportedInAMessage)
{
    source = halves(Depth::Float, Components::Alpha, 0);
    instance->clip(kOfxImageEffectSimpleSourceClipName).setImage(source);
    EXPECT_TRUE(pressShowsOnly("The LUT Manager cannot show this frame"));
    EXPECT_EQ(lutFile(), dir.file("a.cube"));
}

}  // namespace

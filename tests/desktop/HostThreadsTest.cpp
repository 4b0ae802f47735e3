// The link to the desktop application on hosts that are strict about threads: one that runs every
// parameter write on its interface thread and waits there for it, and one that unmaps a bundle
// once it has unloaded it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "effect/DesktopExchange.h"
#include "support/PresetText.h"
#include "tests/desktop/OpenHuemillFixture.h"
#include "tests/testutil/ChildTest.h"
#include "tests/testutil/WaitUntil.h"

using namespace testhost;

namespace {

HostConfig writingOnItsInterfaceThread()
{
    HostConfig config;
    config.writesOnInterfaceThread = true;
    return config;
}

class LinkOnAHostThatWritesOnItsInterfaceThread : public OpenHuemill {
protected:
    LinkOnAHostThatWritesOnItsInterfaceThread() : OpenHuemill(writingOnItsInterfaceThread()) {}

    // Has the application publish a LUT of edge n for the instance, not modally; returns once
    // the watcher has begun taking it and waits for this thread with its first write.
    void startTake(Instance& instance, int n, const std::string& title)
    {
        takesBefore = takesEnded(host());
        writesBefore = host().journal().valueWrites().size();
        app.hold();
        app.publishLut(n, 0.0f, 1.0f, title);
        press(instance, "open3dlut");
        ASSERT_TRUE(waitUntil([&] { return host().interfaceWorkWaiting() > 0; }));
    }

    // Runs the watcher's writes here until it has written param and waits with the next one.
    void runTakeUntilWritten(const std::string& param)
    {
        ASSERT_TRUE(waitUntil([&] {
            if (host().interfaceWorkWaiting() == 0)
                return false;
            const std::vector<ValueWrite> writes = host().journal().valueWrites();
            for (size_t i = writesBefore; i < writes.size(); ++i)
                if (writes[i].param == param)
                    return true;
            host().runInterfaceWork();
            return false;
        }));
    }

    // Runs the watcher's writes here, as the host's event loop would, until its take has ended;
    // then lets the application end.
    void finishTake()
    {
        ASSERT_TRUE(waitUntil([&] {
            host().runInterfaceWork();
            return takesEnded(host()) > takesBefore;
        }));
        app.release();
        ASSERT_TRUE(app.waitForRuns(++launches));
    }

    size_t takesBefore = 0, writesBefore = 0, launches = 0;
};

TEST_F(LinkOnAHostThatWritesOnItsInterfaceThread, GetLutDoesNotWaitForTheWatchersTake)
{
    auto instance = connectedInstance(false);
    startTake(*instance, 3, "Watched");
    // The watcher waits for this thread inside a call to the host; had it kept a lock that
    // "Get LUT from Huemill" needs, neither would ever go on.
    press(*instance, "update3dlut");
    finishTake();

    EXPECT_EQ(text(*instance, "lutedittext"), "Huemill Watched");
    EXPECT_EQ(instance->param("dimSize").getInt(), 3);
    EXPECT_TRUE(instance->param("update3dlut").properties().getInt(kOfxParamPropEnabled));
    EXPECT_EQ(lutFile.data()->lutReady, 0);
    EXPECT_TRUE(rendersThrough(*instance, invertingLut(3)));
}

TEST_F(LinkOnAHostThatWritesOnItsInterfaceThread, ReloadDuringATakeReadsNoHalfStoredLut)
{
    const std::string file = dir.file("two.cube");
    writeCubeFile(file, {0, 0, 0, 1, 1, 0, 0, 1, 0, 1, 0, 1, 1, 1, 0, 1, 0, 0, 1, 1, 1, 0, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1},
                  2);
    const std::string presetBytes = "the preset of the project";
    const std::string presetText =
        makePresetText(reinterpret_cast<const unsigned char*>(presetBytes.data()), presetBytes.size());
    const struct {
        const char* what;
        bool lutFromFile;
        std::string preset;
    } cases[] = {
        // A reload would find the new text with the old size 2: an "Error" box.
        {"LUT of size 2 current", true, ""},
        // A reload would find no LUT in the new text with the old size 0 and load the file named
        // in "lutedittext", which empties "preset".
        {"no LUT current, a preset", false, presetText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto instance = connectedInstance(false);
        if (c.lutFromFile)
            choose(*instance, file);
        instance->param("preset").setString(c.preset);
        const std::vector<std::string> boxes = desktop.messageBoxes();

        startTake(*instance, 3, "Larger");
        runTakeUntilWritten("lut");
        // The host changes the stored LUT (an undo, say): the end of the change reloads it.
        EXPECT_EQ(instance->changeParam("lut"), kOfxStatOK);
        finishTake();

        EXPECT_EQ(desktop.messageBoxes(), boxes);
        EXPECT_EQ(text(*instance, "preset"), c.preset);
        EXPECT_EQ(text(*instance, "lutedittext"), "Huemill Larger");
        EXPECT_EQ(instance->param("dimSize").getInt(), 3);
        EXPECT_TRUE(rendersThrough(*instance, invertingLut(3)));
        EXPECT_EQ(instance->destroy(), kOfxStatOK);
    }
}

// Publishes a LUT of edge n that inverts its input, with that input range, for instance id, the
// way the application does: every field before lutReady.
void publishInverting(LutMapping& mapping, int id, int n, float inputMax, const std::string& title)
{
    const Lut lut = invertingLut(n);
    const size_t entries = size_t(n) * size_t(n) * size_t(n);
    for (size_t i = 0; i < entries; ++i) {
        mapping.redPlane[i] = lut.getData()[4 * i];
        mapping.greenPlane[i] = lut.getData()[4 * i + 1];
        mapping.bluePlane[i] = lut.getData()[4 * i + 2];
    }
    mapping.lutSize = n;
    mapping.inputMin = 0.0f;
    mapping.inputMax = inputMax;
    std::snprintf(mapping.title, sizeof mapping.title, "%s", title.c_str());
    storeWord(mapping.pluginId, id);
    storeWord(mapping.lutReady, 1);
}

// Takes from the application on one thread and LUTs chosen in the LUT Manager on another: every
// stored LUT is one LUT's table, edge length and range, written together, and the instance ends
// with the stored LUT current and named.
TEST_F(OpenHuemill, TakesAndChosenFilesOnTwoThreadsStoreWholeLuts)
{
    struct Kind {
        int n;
        float inputMax;
    };
    const Kind taken{3, 1.0f}, fromFile{2, 2.0f};
    const std::string path = dir.file("two.cube");
    writeCubeFile(path, {0, 0, 0, 1, 1, 0, 0, 1, 0, 1, 0, 1, 1, 1, 0, 1, 0, 0, 1, 1, 1, 0, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1},
                  fromFile.n, 0.0f, fromFile.inputMax);
    auto instance = connectedInstance(true);
    GainPlugin& effect = plugin(*instance);
    const int id = numberOf(*instance);
    constexpr int kRounds = 40;

    std::thread watcherLike([&] {
        for (int i = 0; i < kRounds; ++i) {
            if (!waitUntil([&] { return loadWord(lutFile.data()->lutReady) == 0; }))
                return;
            publishInverting(*lutFile.data(), id, taken.n, taken.inputMax, "Taken");
            effect.checkLutMapping();
        }
    });
    for (int i = 0; i < kRounds; ++i)
        effect.onLutFileChosen(path);
    watcherLike.join();
    ASSERT_TRUE(waitUntil([&] { return loadWord(lutFile.data()->lutReady) == 0; }));

    // The writes of the four values, in the order the host received them.
    std::vector<ValueWrite> stored;
    for (const ValueWrite& w : host().journal().valueWrites())
        if (w.param == "lut" || w.param == "dimSize" || w.param == "ir0" || w.param == "ir1")
            stored.push_back(w);
    ASSERT_EQ(stored.size() % 4, 0u);
    ASSERT_EQ(stored.size() / 4, size_t(2 * kRounds));
    for (size_t i = 0; i < stored.size(); i += 4) {
        SCOPED_TRACE("stored LUT " + std::to_string(i / 4));
        ASSERT_EQ(stored[i].param + " " + stored[i + 1].param + " " + stored[i + 2].param + " " + stored[i + 3].param,
                  "lut dimSize ir0 ir1");
        const int n = std::stoi(stored[i + 1].value);
        const Kind& kind = n == taken.n ? taken : fromFile;
        EXPECT_EQ(n, kind.n);
        // The text, quoted, of n³ entries of 16 bytes.
        EXPECT_EQ(stored[i].value.size(), 2 + 4 * ((size_t(n) * n * n * 16 + 2) / 3));
        EXPECT_DOUBLE_EQ(std::stod(stored[i + 3].value), kind.inputMax);
    }

    const int n = instance->param("dimSize").getInt();
    EXPECT_EQ(text(*instance, "lutedittext"), n == taken.n ? "Huemill Taken" : path);
    EXPECT_EQ(text(*instance, "presetInfo").substr(0, 6), "Dim:" + std::to_string(n) + " ");
    const Lut expected = n == taken.n ? invertingLut(taken.n) : harness::makeLut(tableOfFile(path), 2, 0.0f, 2.0f);
    EXPECT_TRUE(rendersThrough(*instance, expected));
}

// The host unloads and closes the bundle while an application launched without waiting still
// runs; the bundle's threads must not run its code after that. Run in a process of its own, which
// a crash ends.
TEST_F(OpenHuemill, ApplicationOutlivingTheUnloadedBundleEndsCleanly)
{
    home.writeSettings({{"ProgramPath", app.programPath()}, {"Version", "1.5"}, {"ModalPluginMode", "0"}});
    app.hold();
    ScopedEnv hold("HUEMILL_TEST_HOLD_FILE", app.holdFile().c_str());
    const huemill::platform::RunResult run = runTestInChild("UnloadedBundle.DISABLED_ApplicationEndsAfterTheUnload");
    EXPECT_EQ(run.exitCode, 0) << "wait status " << run.status;
    ASSERT_TRUE(app.waitForRuns(1));
    EXPECT_EQ(app.status(), "done");
}

// Run by the test above, which holds the locks for it.
TEST(UnloadedBundle, DISABLED_ApplicationEndsAfterTheUnload)
{
    const char* holdFile = std::getenv("HUEMILL_TEST_HOLD_FILE");
    ASSERT_TRUE(holdFile);
    harness::EffectTest effect(HostConfig(), harness::SharedFilesUse::HeldByParentTest, true);
    std::unique_ptr<Instance> instance = effect.createInstance();
    ASSERT_TRUE(instance);
    instance->clip("Source").setImage(
        std::make_shared<TestImage>(TestImage::gradient(Depth::Float, Components::RGBA, {0, 0, 8, 8})));
    ASSERT_EQ(instance->changeParam("open3dlut"), kOfxStatOK);
    // The launch leaves a thread that waits for the application to end.
    ASSERT_TRUE(waitUntil([] { return threadsNamed("huemill-reaper") == 1; }));

    EXPECT_EQ(instance->destroy(), kOfxStatOK);
    instance.reset();
    EXPECT_EQ(effect.closeBundle(), kOfxStatOK);  // dlclose

    std::remove(holdFile);  // the application ends now
    EXPECT_TRUE(waitUntil([] { return threadsNamed("huemill-reaper") == 0; }));
}

}  // namespace

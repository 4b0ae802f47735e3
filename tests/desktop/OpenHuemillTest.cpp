// "Open Huemill" and "Get LUT from Huemill" through the bundle in the test host, with the
// stand-in desktop application installed in a temporary settings file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "support/PresetText.h"
#include "platform/TempDir.h"
#include "tests/desktop/OpenHuemillFixture.h"
#include "tests/testutil/PlantedFile.h"
#include "tests/testutil/WaitUntil.h"

using namespace testhost;

namespace {

// Copies byte for byte, so gtest can compare the pixels with the frame text the application
// received, NULs included.
std::string bytesText(const std::vector<uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// In modal mode the press blocks until the application exits. Everything after it can be checked
// at once, without polling.
TEST_F(OpenHuemill, ModalTakesTheLutWhenTheApplicationEnds)
{
    auto instance = connectedInstance(true);
    const int errorBefore = instance->param("error").getInt();
    app.publishLut(4, 0.0f, 1.0f, "Film Look");

    press(*instance, "open3dlut");
    ASSERT_EQ(app.runs(), 1u) << "modal: the press returns once the application has ended";
    EXPECT_EQ(app.status(), "done");
    EXPECT_EQ(app.arguments(), std::vector<std::string>{"-plugin"});  // no preset, no LUT file
    // The width 24 and height 16 are the gradient's bounds from SetUp, and the text after the
    // newline is the label set in connectedInstance.
    EXPECT_EQ(app.frameHeader(), std::to_string(numberOf(*instance)) + " 24 16 16\nClip One");
    // The pixels are compared with packedPixels, which are the rows without the padding the
    // fixture gives the image.
    EXPECT_EQ(app.frameBytes(), bytesText(source->packedPixels()));

    EXPECT_EQ(text(*instance, "lutedittext"), "Huemill Film Look");
    EXPECT_EQ(instance->param("dimSize").getInt(), 4);
    // A modal take leaves "error" alone: its value is unchanged and no write to it appears
    // anywhere in the journal.
    EXPECT_EQ(instance->param("error").getInt(), errorBefore);
    for (const ValueWrite& w : host().journal().valueWrites())
        EXPECT_NE(w.param, "error");
    // lutReady is back at 0, showing the LUT was taken from the shared mapping and will not be
    // offered again.
    EXPECT_EQ(lutFile.data()->lutReady, 0);
    EXPECT_TRUE(rendersThrough(*instance, invertingLut(4)));
    EXPECT_TRUE(desktop.messageBoxes().empty());
}

TEST_F(OpenHuemill, NonModalWatcherTakesEveryLutAndEndsWithTheInstance)
{
    auto instance = connectedInstance(false);
    const int errorBefore = instance->param("error").getInt();

    // hold keeps the application running, which shows that the press does not wait for it. release
    // lets the run finish later.
    app.hold();
    app.publishLut(3, 0.0f, 1.0f, "First");
    press(*instance, "open3dlut");
    EXPECT_EQ(app.runs(), 0u) << "not modal: the press does not wait for the application";
    // The watcher takes the LUT while the application is still held, so the label has to be polled
    // rather than read once.
    ASSERT_TRUE(waitUntil([&] { return text(*instance, "lutedittext") == "Huemill First"; }));
    // Unlike the modal take, a non-modal take changes "error" and leaves "Get LUT from Huemill"
    // enabled.
    EXPECT_NE(instance->param("error").getInt(), errorBefore);
    EXPECT_TRUE(instance->param("update3dlut").properties().getInt(kOfxParamPropEnabled));
    EXPECT_EQ(instance->param("dimSize").getInt(), 3);
    app.release();
    ASSERT_TRUE(app.waitForRuns(1));
    // By the time the first run has ended, exactly one watcher thread exists for this instance.
    EXPECT_EQ(watcherThreads(), 1u);

    // A second press publishes a new frame under a new number; still one watcher.
    const int errorAfterFirst = instance->param("error").getInt();
    app.publishLut(2, 0.0f, 1.0f, "Second");
    // The application is not held this time, so the second run can end before the watcher picks up
    // the LUT. Both waits are needed.
    press(*instance, "open3dlut");
    ASSERT_TRUE(app.waitForRuns(2));
    ASSERT_TRUE(waitUntil([&] { return text(*instance, "lutedittext") == "Huemill Second"; }));
    EXPECT_NE(instance->param("error").getInt(), errorAfterFirst);
    EXPECT_EQ(watcherThreads(), 1u);
    EXPECT_TRUE(rendersThrough(*instance, invertingLut(2)));

    // Destroying the instance wakes its sleeping watcher, which ends.
    EXPECT_EQ(instance->destroy(), kOfxStatOK);
    EXPECT_TRUE(waitUntil([&] { return watcherThreads() == 0; }));
}

TEST_F(OpenHuemill, NothingIsLaunchedWithoutASourceImage)
{
    auto instance = connectedInstance(true);
    const int numberBefore = numberOf(*instance);
    // With the clip disconnected the press returns before drawing a new number, so numberOf is
    // unchanged.
    instance->clip("Source").disconnect();
    press(*instance, "open3dlut");
    EXPECT_EQ(numberOf(*instance), numberBefore);

    // Connected, but the host has no image at the time.
    instance->clip("Source").properties().set(kOfxImageClipPropConnected, {PropValue(1)});
    press(*instance, "open3dlut");
    // The second press gets as far as drawing a new number and writing it into the image mapping.
    // The lock field still ends at 0 because nothing is handed over.
    EXPECT_NE(numberOf(*instance), numberBefore);
    EXPECT_EQ(imageFile.data()->pluginId, numberOf(*instance));
    EXPECT_EQ(imageFile.data()->lock, 0);

    // There is one notification per press, in press order: first the disconnected clip, then the
    // missing image.
    EXPECT_EQ(desktop.messageBoxes(),
              (std::vector<std::string>{
                  "Notification: Please connect Plug-in input and wait for clip to load before opening editor",
                  "Notification: Please provide some Plug-in input before opening editor"}));
    EXPECT_EQ(app.runs(), 0u);
    EXPECT_TRUE(app.arguments().empty());
}

TEST_F(OpenHuemill, HostFailureAfterTheFrameIsLockedUnlocksIt)
{
    // The host calls that come between locking the frame and handing it over.
    const struct {
        const char* function;
        const char* subject;
    } failures[] = {
        {"clipGetImage", "Source"},
        {"propGetString", kOfxPropLabel},
        {"paramGetValue", "preset"},
    };
    auto instance = connectedInstance(true);
    // Each case fails exactly one host call with a memory error. The status must come back from
    // changeParam, and the mapping must name this instance with its lock back at 0, so no frame is
    // left locked.
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.function);
        host().failNextCall(failure.function, failure.subject, kOfxStatErrMemory);
        EXPECT_EQ(instance->changeParam("open3dlut"), kOfxStatErrMemory);
        EXPECT_EQ(imageFile.data()->pluginId, numberOf(*instance));
        EXPECT_EQ(imageFile.data()->lock, 0);
    }
    // None of the three failures gets as far as launching the application.
    EXPECT_EQ(app.runs(), 0u);
    EXPECT_TRUE(app.arguments().empty());
}

TEST_F(OpenHuemill, PresetIsHandedOverAsAFile)
{
    // The length 13 is given explicitly so the embedded NUL and the 0xff byte stay in the string;
    // built from a C string it would stop at the NUL.
    const std::string bytes = std::string("preset\0bytes\xff", 13);
    const std::string text = makePresetText(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    auto instance = connectedInstance(true);
    instance->param("preset").setString(text);
    press(*instance, "open3dlut");
    ASSERT_EQ(app.status(), "done");
    // The preset is the single file argument after -plugin, at the fixed hand-off name in the
    // Huemill temp folder.
    EXPECT_EQ(app.arguments(), (std::vector<std::string>{"-plugin", tmp("LutPresetSave.luc")}));
    EXPECT_EQ(app.handedOverFile(), bytes);
    // The diagnostic copy is named with this instance's number and holds the preset text exactly
    // as stored.
    EXPECT_EQ(readFile(tmp("base64frompreset" + std::to_string(numberOf(*instance)) + ".uue")), text);
    EXPECT_TRUE(desktop.messageBoxes().empty());
}

// The hand-off file belongs to another account: the application must never load it as the
// user's preset. It is started as without a preset, with the LUT's file.
TEST_F(OpenHuemill, PresetThatCannotBeHandedOverIsReportedAndNeverPointedAt)
{
    // When the foreign file cannot be planted on this machine, skipUnplanted reports it and the
    // test returns without checking anything.
    const PlantedFile others(tmp("LutPresetSave.luc"), Plant::ForeignFile, "another account's preset");
    if (skipUnplanted(others))
        return;
    const std::string lutPath = dir.file("two.cube");
    // These are 32 values for the 8 points of a size-2 cube, four per point, as writeCubeFile
    // takes them.
    writeCubeFile(lutPath, {0, 0, 0, 1, 1, 0, 0, 1, 0, 1, 0, 1, 1, 1, 0, 1, 0, 0, 1, 1, 1, 0, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1},
                  2);
    auto instance = connectedInstance(true);
    choose(*instance, lutPath);
    const std::string bytes = "the user's preset";
    instance->param("preset").setString(makePresetText(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));

    press(*instance, "open3dlut");
    ASSERT_EQ(app.status(), "done");
    // Without a preset, the slot after -plugin carries the chosen LUT's path instead.
    EXPECT_EQ(app.arguments(), (std::vector<std::string>{"-plugin", lutPath}));
    EXPECT_EQ(desktop.messageBoxes(),
              std::vector<std::string>{"Error: The preset could not be handed over to Huemill: " +
                                       tmp("LutPresetSave.luc") +
                                       " could not be written as your own file. Huemill opens without the preset."});
    // An empty change report means the planted file's content and metadata are as they were
    // planted.
    EXPECT_EQ(others.changes(), "");
}

// A host that does not animate "error" refuses its key-frame calls: the rest of the take still
// happens, so the labels describe the LUT that renders.
TEST_F(OpenHuemill, TakeThatTheHostPartlyRefusesStillShowsItsLut)
{
    // Both key-frame calls on "error" are refused for the whole test, set up before the instance
    // exists.
    for (const char* call : {"paramSetValueAtTime", "paramDeleteAllKeys"})
        host().refuseCalls(call, "error", kOfxStatErrUnsupported);
    auto instance = connectedInstance(false);
    const int errorBefore = instance->param("error").getInt();
    app.hold();
    app.publishLut(3, 0.0f, 1.0f, "Refused Keys");
    press(*instance, "open3dlut");
    // The test waits on the ended "Test" edit block rather than on the label, so the checks run
    // only after the whole take.
    ASSERT_TRUE(waitUntil([&] { return takesEnded(host()) > 0; }));
    EXPECT_EQ(text(*instance, "lutedittext"), "Huemill Refused Keys");
    // The 3 is the published cube size, and no preset was saved by the application, hence "No
    // Preset".
    EXPECT_EQ(text(*instance, "presetInfo"), "Dim:3 No Preset");
    EXPECT_EQ(instance->param("dimSize").getInt(), 3);
    EXPECT_NE(instance->param("error").getInt(), errorBefore) << "the plain value still changes";
    EXPECT_TRUE(rendersThrough(*instance, invertingLut(3)));
    app.release();
    ASSERT_TRUE(app.waitForRuns(1));
}

TEST_F(OpenHuemill, CorruptPresetIsReportedAndHandedOverWhole)
{
    auto instance = connectedInstance(true);
    // 8 promised, 6 decoded: the five bytes "abcde" and one that comes from the padding.
    instance->param("preset").setString("8 YWJjZGU=");
    press(*instance, "open3dlut");
    ASSERT_EQ(app.status(), "done");
    // The whole 6-byte decode is handed over even though the text promised 8, and the shortfall is
    // reported once, as a box.
    EXPECT_EQ(app.handedOverFile().size(), 6u);
    EXPECT_EQ(app.handedOverFile().substr(0, 5), "abcde");
    EXPECT_EQ(desktop.messageBoxes(), std::vector<std::string>{"Error!: Huemill Preset corrupt: data truncated"});
}

TEST_F(OpenHuemill, NewNumberAtEveryPressAndThePresetComesBackUnderIt)
{
    auto first = connectedInstance(true);
    auto second = createInstance();
    const int firstNumber = numberOf(*first);
    // Numbers are handed out in creation order, one per instance.
    EXPECT_EQ(numberOf(*second), firstNumber + 1);

    const std::string saved = "the application's preset";
    app.savePreset(saved);
    app.publishLut(2, 0.0f, 1.0f, "With Preset");
    press(*first, "open3dlut");
    // The press draws the next number, which is two past the first instance's because the second
    // instance took one. For example: first 5, second 6, press 7.
    const int number = firstNumber + 2;
    EXPECT_EQ(numberOf(*first), number);
    EXPECT_EQ(app.frameHeader().substr(0, app.frameHeader().find(' ')), std::to_string(number));
    // The application's saved preset is read back from the file named with the new number, not the
    // old one.
    EXPECT_EQ(readFile(tmp("LutPreset" + std::to_string(number) + ".luc")), saved);

    EXPECT_EQ(text(*first, "lutedittext"), "Huemill With Preset");
    // The preset parameter stores the saved preset in preset-text form: a count, a blank, then the
    // base64.
    EXPECT_EQ(text(*first, "preset"),
              makePresetText(reinterpret_cast<const unsigned char*>(saved.data()), saved.size()));
    // presetSaved is cleared once the preset has been taken, so it is not taken again.
    EXPECT_EQ(imageFile.data()->presetSaved, 0);
    // The other instance is untouched by this take.
    EXPECT_EQ(text(*second, "lutedittext"), "No LUT loaded");
}

TEST_F(OpenHuemill, LutForAnotherInstanceStaysWaiting)
{
    auto instance = connectedInstance(true);
    // The number is a million past this instance's, so it names no instance made in the test.
    const int other = 1000000 + numberOf(*instance);
    app.publishLut(2, 0.0f, 1.0f, "Not Mine", other);
    press(*instance, "open3dlut");
    ASSERT_EQ(app.status(), "done");
    // "Get LUT" leaves a LUT that names another number in place. lutReady stays 1, pluginId is
    // unchanged, and rendering remains the plain source.
    press(*instance, "update3dlut");
    EXPECT_EQ(text(*instance, "lutedittext"), "No LUT loaded");
    EXPECT_EQ(lutFile.data()->lutReady, 1);
    EXPECT_EQ(lutFile.data()->pluginId, other);
    EXPECT_TRUE(rendersSource(*instance));

    // Once it names this instance, "Get LUT from Huemill" takes it.
    lutFile.data()->pluginId = numberOf(*instance);
    press(*instance, "update3dlut");
    EXPECT_EQ(text(*instance, "lutedittext"), "Huemill Not Mine");
    EXPECT_EQ(lutFile.data()->lutReady, 0);
    EXPECT_TRUE(rendersThrough(*instance, invertingLut(2)));
}

TEST_F(OpenHuemill, LutOfAnUnusableSizeIsIgnored)
{
    auto instance = connectedInstance(true);
    // Size 65 is rejected. The LUT is dropped, dimSize stays 0, and lutReady is still cleared so
    // it is not offered again.
    app.publishLut(65, 0.0f, 1.0f, "Too Large");
    press(*instance, "open3dlut");
    ASSERT_EQ(app.status(), "done");
    EXPECT_EQ(text(*instance, "lutedittext"), "No LUT loaded");
    EXPECT_EQ(instance->param("dimSize").getInt(), 0);
    EXPECT_EQ(lutFile.data()->lutReady, 0);
    EXPECT_TRUE(rendersSource(*instance));
}

TEST_F(OpenHuemill, LutFilePathReachesTheApplicationUnchanged)
{
    // A file name holds no '/': a shell would make the marker in the working folder, which the
    // application shares. No double quote either: the LUT readers drop those from a path.
    const std::string marker = "huemill-shell-ran-" + std::to_string(getpid());
    const std::string path =
        dir.file("it's 'a b' $(touch " + marker + ") ; touch " + marker + " & `touch " + marker + "` | x.cube");
    const std::vector<float> identity = {0, 0, 0, 1, 1, 0, 0, 1, 0, 1, 0, 1, 1, 1, 0, 1,
                                         0, 0, 1, 1, 1, 0, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1};
    writeCubeFile(path, identity, 2);
    auto instance = connectedInstance(true);
    choose(*instance, path);
    // The file must load as a size-2 LUT before the launch, so that the launched path is the one
    // chosen.
    ASSERT_EQ(text(*instance, "lutedittext"), path);
    ASSERT_EQ(instance->param("dimSize").getInt(), 2);

    press(*instance, "open3dlut");
    ASSERT_EQ(app.status(), "done");
    EXPECT_EQ(app.arguments(), (std::vector<std::string>{"-plugin", path}));
    // The marker is looked up relative to the working folder, where a shell would have created it.
    EXPECT_FALSE(fileExists(marker));
}

// Another account's files (or anything but files of our own) at the shared names: the instance
// maps neither, renders as without a LUT, takes nothing and launches nothing; what was planted
// stays exactly as it was.
TEST_F(OpenHuemill, OverSharedFilesNotOurOwnNothingIsPublishedTakenOrLaunched)
{
    const std::string box = "Notification: The files shared with Huemill could not be opened in " +
                            std::string(huemillTempDir()) + ", so Huemill cannot be opened from here.";
    // Each kind stands at both shared names at once: another account's file, a folder, a FIFO and
    // a symbolic link.
    for (Plant kind : {Plant::ForeignFile, Plant::Folder, Plant::Fifo, Plant::Link}) {
        SCOPED_TRACE(describe(kind));
        const PlantedFile image(tmp("$LutSharedImage$"), kind), lut(tmp("$LutShared$"), kind);
        if (skipUnplanted(image) || skipUnplanted(lut))
            continue;
        // The instance is made after the planting, so it meets the planted objects when it opens
        // the shared files.
        auto instance = connectedInstance(true);
        EXPECT_TRUE(rendersSource(*instance));

        const int number = numberOf(*instance);
        // Boxes already shown are counted first so only this iteration's are compared. min keeps
        // the offset inside the list.
        const size_t boxesBefore = desktop.messageBoxes().size();
        press(*instance, "open3dlut");
        // Both buttons are pressed, yet only the single box is expected from the two presses
        // together.
        press(*instance, "update3dlut");
        EXPECT_EQ(numberOf(*instance), number);
        EXPECT_EQ(app.runs(), 0u);
        const std::vector<std::string> boxes = desktop.messageBoxes();
        EXPECT_EQ(std::vector<std::string>(boxes.begin() + long(std::min(boxesBefore, boxes.size())), boxes.end()),
                  std::vector<std::string>{box});
        EXPECT_EQ(text(*instance, "lutedittext"), "No LUT loaded");
        // The instance is destroyed inside the loop, so the change checks below also cover
        // whatever it does when it ends.
        EXPECT_EQ(instance->destroy(), kOfxStatOK);
        EXPECT_EQ(image.changes(), "");
        EXPECT_EQ(lut.changes(), "");
    }
}

}  // namespace

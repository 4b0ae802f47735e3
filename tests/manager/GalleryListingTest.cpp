// Listing a large or unusual local folder while the window goes on: closing the window or going
// elsewhere drops the listing, and clicks given while a page is replaced act only on the page
// they were given on.
#include "GalleryFixture.h"

#include "lut/LutTextLines.h"
#include "tests/host/EventPump.h"
#include "tests/online/OnlineTestSupport.h"
#include "tests/testutil/FinishesInTime.h"
#include "tests/testutil/HeldReads.h"
#include "tests/testutil/UnusualEntries.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <filesystem>

// GLFW's access to its X11 objects (its native header needs more of X11 than the tests have).
extern "C" Display* glfwGetX11Display(void);
extern "C" Window glfwGetX11Window(GLFWwindow* window);

namespace {

using Captions = std::vector<std::string>;

// The fields a pointer event (motion or button) needs to reach window at p.
template <typename PointerEvent>
void placePointer(PointerEvent& event, int type, Display* display, Window window, const nanogui::Vector2i& p) {
    event.type = type;
    event.display = display;
    event.window = window;
    event.x = p.x();
    event.y = p.y();
    event.same_screen = True;
}

// Left clicks at the widget's centre, given as a user's are: queued in the X server together,
// then read and handled by the window in one go.
void queueClicks(nanogui::Screen* screen, nanogui::Widget* widget, int clicks) {
    Display* display = glfwGetX11Display();
    const Window window = glfwGetX11Window(screen->glfwWindow());
    // The toolkit moves the pointer's point by (−1, −2).
    const nanogui::Vector2i p = widget->absolutePosition() + widget->size() / 2 + nanogui::Vector2i(1, 2);
    XEvent motion{};
    placePointer(motion.xmotion, MotionNotify, display, window, p);
    XSendEvent(display, window, False, 0, &motion);
    for (int i = 0; i < clicks; ++i)
        for (const int type : {ButtonPress, ButtonRelease}) {
            XEvent button{};
            placePointer(button.xbutton, type, display, window, p);
            button.xbutton.button = Button1;
            button.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
            XSendEvent(display, window, False, 0, &button);
        }
    // Every event sent is queued once the server has answered.
    XSync(display, False);
    glfwPollEvents();
}

// Toolbar "Up".
void pressUp(nanogui::Screen* screen) {
    gallery::clickOnly(screen, gallery::toolbarButton(screen, gallery::Up));
}

// Once the listing has ended: the parent folder on show, its only cell the folder left.
void expectParentListed(nanogui::Screen* screen, const std::string& parent, const std::string& left) {
    ASSERT_TRUE(gallery::settle(screen));
    EXPECT_EQ(gallery::pathText(screen), parent);
    EXPECT_EQ(gallery::captions(screen), Captions{left});
}

// A folder of many entries that are no LUTs, entries that are no regular files (a FIFO nobody
// writes, links to endless devices, a socket, a folder named like a LUT), files of one line too
// long for a LUT or with a large block before their table, and one LUT.
class LargeFolder : public GalleryTest {
protected:
    void SetUp() override {
        GalleryTest::SetUp();
        if (IsSkipped())
            return;
        std::filesystem::create_directory(folder);
        makeUnusualLutEntries(folder);
        makeOversizedLutFiles(folder, kLutLineLimit + 1);
        for (int i = 0; i < 300; ++i)
            writeFile(folder + "/junk" + std::to_string(i) + ".cube", "not a LUT\n");
        writeCube(folder + "/a.cube", 2, identity);
    }

    const std::string folder = dir.file("big");
};

TEST_F(LargeFolder, ClosingTheWindowDropsTheListingAndTheNextOneListsTheFolder) {
    bool sawProgress = false, sawGrid = false;
    testhost::setFrameWatcher([&](GLFWwindow* window) {
        nanogui::Screen* screen = gallery::screen();
        if (!screen)
            return;
        if (gallery::showsGrid(screen))
            sawGrid = true;
        if (gallery::progressLabel(screen)) {
            sawProgress = true;
            glfwSetWindowShouldClose(window, GLFW_TRUE);
        }
    });
    run(folder + "/a.cube", {}, false);
    testhost::setFrameWatcher(nullptr);
    EXPECT_TRUE(sawProgress);
    EXPECT_FALSE(sawGrid);
    EXPECT_EQ(lutGallery->getScreen(), nullptr);
    EXPECT_FALSE(lutGallery->isRunning());
    EXPECT_TRUE(filesChosen.empty());

    // Listed to the end: the LUT only. Nothing that is no regular file, no junk, no file of an
    // overlong line or with its table behind a block, and the folder named like a LUT does not
    // load as one.
    run(folder + "/a.cube", {[&](nanogui::Screen* screen) {
            EXPECT_EQ(gallery::captions(screen), Captions{"a.cube"});
            EXPECT_TRUE(gallery::toolbarEnabled(screen));
        }});
    EXPECT_EQ(stepsRun(), 1);
}

TEST_F(LargeFolder, GoingToTheParentDuringTheListingListsTheParent) {
    run(folder + "/a.cube",
        {[&](nanogui::Screen* screen) {
             // The first drawing took a part of the entries only.
             ASSERT_NE(gallery::progressLabel(screen), nullptr);
             ASSERT_TRUE(gallery::toolbarEnabled(screen));
             pressUp(screen);
         },
         [&](nanogui::Screen* screen) {
             expectParentListed(screen, dir.path(), "big");
             if (HasFatalFailure())
                 return;
             EXPECT_TRUE(view(gallery::cell(screen, "big"))->isCurrent());
         }},
        false);
    EXPECT_EQ(stepsRun(), 2);
}

// A folder on a share whose server went away: every read of one of its LUTs waits in the kernel
// until the test lets it go.
class StalledRead : public GalleryTest {
protected:
    void SetUp() override {
        GalleryTest::SetUp();
        if (IsSkipped())
            return;
        std::filesystem::create_directory(folder);
        writeCube(folder + "/a.cube", 2, identity);
        writeCube(folder + "/stalled.cube", 2, identity);
        held = std::make_unique<HeldReads>(folder + "/stalled.cube");
        if (!held->available())
            GTEST_SKIP() << "holding a read needs fanotify (root)";
    }

    void TearDown() override {
        held.reset();
        GalleryTest::TearDown();
    }

    // The window's first wait, once the listing's read of stalled.cube waits.
    Step readHeld() {
        return [this](nanogui::Screen* screen) {
            ASSERT_TRUE(held->waitForHeldRead());
            ASSERT_NE(gallery::progressLabel(screen), nullptr);
        };
    }

    const std::string folder = dir.file("share");
    std::unique_ptr<HeldReads> held;
};

TEST_F(StalledRead, ClosingTheWindowReturnsWhileTheReadWaits) {
    finishesInTime([&] { run(folder + "/a.cube", {readHeld()}, false); });
    EXPECT_EQ(stepsRun(), 1);
    EXPECT_EQ(lutGallery->getScreen(), nullptr);
    EXPECT_TRUE(held->holding()) << "the window waited for the read";
    // The window object goes too while the read waits.
    finishesInTime([&] { newGallery(); });
    EXPECT_TRUE(held->holding());

    held->release();
    run(folder + "/a.cube", {[&](nanogui::Screen* screen) {
            Captions captions = gallery::captions(screen);
            std::sort(captions.begin(), captions.end());
            EXPECT_EQ(captions, (Captions{"a.cube", "stalled.cube"}));
        }});
}

TEST_F(StalledRead, GoingToTheParentListsItWhileTheReadWaits) {
    finishesInTime([&] {
        run(folder + "/a.cube",
            {readHeld(), pressUp,
             [&](nanogui::Screen* screen) {
                 expectParentListed(screen, dir.path(), "share");
                 EXPECT_TRUE(held->holding()) << "the parent waited for the read";
             }},
            false);
    });
    EXPECT_EQ(stepsRun(), 3);
}

// Clicks queued before a page was drawn, and read by the first waits for events after it, are
// dropped: a step that lets the page on show be seen before the user clicks.
const Step seen = [](nanogui::Screen*) {};

// A grid whose first cell is a folder holding one LUT, which comes under the pointer in the
// folder's own grid.
class QueuedClicks : public GalleryTest {
protected:
    void SetUp() override {
        GalleryTest::SetUp();
        if (IsSkipped())
            return;
        std::filesystem::create_directory(dir.file("sub"));
        writeCube(dir.file("sub/inner.cube"), 2, identity);
        writeCube(dir.file("a.cube"), 2, identity);
    }

    void expectNothingChosen(nanogui::Screen* screen) {
        EXPECT_EQ(gallery::pathText(screen), dir.file("sub"));
        EXPECT_EQ(gallery::captions(screen), Captions{"inner.cube"});
        EXPECT_EQ(lutGallery->getChosenPath(), "");
        EXPECT_EQ(nanogui::pickedLut, nullptr);
    }
};

TEST_F(QueuedClicks, ADoubleClickOnAFolderActsOnItOnly) {
    run(dir.file("a.cube"), {seen, seen,
                             [&](nanogui::Screen* screen) { queueClicks(screen, gallery::cell(screen, "sub"), 2); },
                             [&](nanogui::Screen* screen) { expectNothingChosen(screen); }});
    EXPECT_EQ(stepsRun(), 4);
    EXPECT_TRUE(filesChosen.empty());
}

TEST_F(QueuedClicks, APressOnThePageBeforeIsNoClickOnTheNextOne) {
    run(dir.file("a.cube"), {[&](nanogui::Screen* screen) {
            gallery::clickOnly(screen, gallery::picture(gallery::cell(screen, "sub")));
            // Pressed on the progress page, released over the new grid's first cell.
            screen->mouseButtonCallbackEvent(GLFW_MOUSE_BUTTON_1, GLFW_PRESS, 0);
            ASSERT_TRUE(gallery::settle(screen));
            screen->mouseButtonCallbackEvent(GLFW_MOUSE_BUTTON_1, GLFW_RELEASE, 0);
            expectNothingChosen(screen);
        }});
    EXPECT_TRUE(filesChosen.empty());
}

TEST_F(QueuedClicks, OnlineADoubleClickOnAFolderActsOnItOnly) {
    FakeService service;
    useHome(serviceSettings(service.baseUrl()));
    const nlohmann::json top = nlohmann::json::array({{{"id", "-1"}, {"lutname", "Looks/"}, {"folder", "Looks"}}});
    const nlohmann::json looks = nlohmann::json::array({{{"id", "5"}, {"lutname", "Teal"}}});
    service.setup({{"browse", {{"", {textReply(top.dump())}}, {"Looks", {textReply(looks.dump())}}}},
                   {"lut", {{"5", {bytesReply(lutBody(2, 1000))}}}}});
    run("No LUT loaded",
        {seen, seen, [&](nanogui::Screen* screen) { queueClicks(screen, gallery::cell(screen, "Looks"), 2); },
         [&](nanogui::Screen* screen) {
             EXPECT_EQ(gallery::pathText(screen), "Looks");
             EXPECT_EQ(gallery::captions(screen), Captions{"Teal"});
             EXPECT_EQ(lutGallery->getChosenPath(), "");
             EXPECT_EQ(nanogui::pickedLut, nullptr);
         }});
    EXPECT_EQ(stepsRun(), 4);
    EXPECT_TRUE(onlineChosen.empty());
}

}  // namespace

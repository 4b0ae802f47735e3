// The LUT Manager window over local folders: opening, listing with its progress page, picking a
// LUT and handing it back.
#include "GalleryFixture.h"

#include "manager/EntryMode.h"
#include "tests/host/EventPump.h"
#include "tests/testutil/ScriptedProgram.h"

#include <nanogui/label.h>
#include <nanogui/slider.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>

namespace {

using Captions = std::vector<std::string>;

std::set<std::string> asSet(const Captions& captions) {
    return {captions.begin(), captions.end()};
}

class LocalGallery : public GalleryTest {
protected:
    void SetUp() override {
        GalleryTest::SetUp();
        std::filesystem::create_directory(dir.file("sub"));
        writeCube(dir.file("a.cube"), 2, identity);
        writeCube(dir.file("b.CUBE"), 2, identity);  // listed by name only when it holds ".cube"
        writeCube(dir.file("teal.cube"), 3, rotateChannels);
        writeCube(dir.file(".hidden.cube"), 2, identity);
        writeFile(dir.file("broken.cube"), "LUT_3D_SIZE 0\n");
        writeFile(dir.file("notes.txt"), "not a LUT");
    }
};

TEST_F(LocalGallery, OpensTheFolderOfTheCurrentLutWithItsCellCurrent) {
    run(dir.file("teal.cube"), {[&](nanogui::Screen* screen) {
            EXPECT_EQ(gallery::pathText(screen), dir.path());
            EXPECT_TRUE(gallery::toolbarEnabled(screen));
            EXPECT_EQ(gallery::toolbarButtons(screen).size(), 5u);  // no presets folder known
            const Captions shown = gallery::captions(screen);
            ASSERT_EQ(shown.size(), 3u);
            EXPECT_EQ(shown[0], "sub");  // folders first, then the LUTs that load
            EXPECT_EQ(asSet(shown), (std::set<std::string>{"sub", "a.cube", "teal.cube"}));
            for (nanogui::Widget* cell : gallery::cells(screen)) {
                const auto* v = view(cell);
                const bool teal = v->getPath() == dir.file("teal.cube");
                EXPECT_EQ(v->isCurrent(), teal) << v->getPath();
                EXPECT_EQ(nanogui::pickedLut == v, teal) << v->getPath();
            }
            EXPECT_EQ(view(gallery::cell(screen, "sub"))->getMode(), EntryFolder);
            EXPECT_EQ(lutGallery->getChosenPath(), "");  // current is not chosen
            EXPECT_TRUE(lutGallery->isRunning());
            EXPECT_TRUE(lutGallery->isReadyToStart());
        }});
    EXPECT_EQ(stepsRun(), 1);
    // Closed with nothing selected: nothing handed back.
    EXPECT_TRUE(filesChosen.empty());
    EXPECT_FALSE(lutGallery->isRunning());
    EXPECT_TRUE(lutGallery->isReadyToStart());
    EXPECT_EQ(lutGallery->getScreen(), nullptr);
}

TEST_F(LocalGallery, ProgressShowsTheEntriesListedSoFar) {
    // More entries than one drawing takes: the progress page is drawn at least once.
    for (int i = 0; i < 60; ++i)
        writeFile(dir.file("x" + std::to_string(i) + ".cube"), "not a LUT\n");
    std::vector<std::pair<std::string, float>> shown;
    testhost::setFrameWatcher([&](GLFWwindow*) {
        nanogui::Screen* screen = gallery::screen();
        if (!screen)
            return;
        if (nanogui::Label* label = gallery::progressLabel(screen))
            if (shown.empty() || shown.back().first != label->caption())
                shown.emplace_back(label->caption(), gallery::progressSlider(screen)->value());
    });
    run(dir.file("a.cube"), {});
    // The entries are taken as they come: each drawing shows the last one taken (index i of the
    // count n as i / n), so some percentages are passed over, but they only grow, never reach
    // 100, and the slider goes with the caption.
    ASSERT_FALSE(shown.empty());
    int previous = -1;
    for (const auto& [caption, value] : shown) {
        if (caption == "Loading")  // before the first entry is taken
            continue;
        int percent = -1;
        ASSERT_EQ(std::sscanf(caption.c_str(), "Loading (%d%%)", &percent), 1) << caption;
        EXPECT_GT(percent, previous) << caption;
        EXPECT_LT(percent, 100) << caption;
        EXPECT_NEAR(value * 100.0f, static_cast<float>(percent), 1.0f) << caption;
        previous = percent;
    }
}

TEST_F(LocalGallery, AnUnreadableFolderGivesAnEmptyGridAndAWorkingToolbar) {
    run("/no/such/folder/x.cube", {[&](nanogui::Screen* screen) {
            EXPECT_EQ(gallery::pathText(screen), "/no/such/folder");
            EXPECT_TRUE(gallery::showsGrid(screen));
            EXPECT_TRUE(gallery::cells(screen).empty());
            EXPECT_TRUE(gallery::toolbarEnabled(screen));
        }});
    EXPECT_EQ(stepsRun(), 1);
}

TEST_F(LocalGallery, ClosingWithASelectedLutHandsItBack) {
    run(dir.file("a.cube"), {[&](nanogui::Screen* screen) {
            gallery::click(screen, gallery::picture(gallery::cell(screen, "teal.cube")));
            EXPECT_EQ(lutGallery->getChosenPath(), dir.file("teal.cube"));
        }});
    EXPECT_EQ(filesChosen, std::vector<std::string>{dir.file("teal.cube")});

    // Selected and deselected again: nothing.
    filesChosen.clear();
    run(dir.file("a.cube"), {[&](nanogui::Screen* screen) {
            nanogui::Widget* teal = gallery::cell(screen, "teal.cube");
            clickLater(screen, teal);
            clickLater(screen, teal);
        }});
    EXPECT_TRUE(filesChosen.empty());
}

TEST_F(LocalGallery, DoubleClickHandsTheLutBackAndEndsTheWindow) {
    run(dir.file("a.cube"), {[&](nanogui::Screen* screen) {
                                 doubleClick(screen, gallery::cell(screen, "teal.cube"));
                                 // Handed back at once; the window goes when the loop has ended.
                                 EXPECT_EQ(filesChosen, std::vector<std::string>{dir.file("teal.cube")});
                                 EXPECT_NE(gallery::screen(), nullptr);
                             },
                             [&](nanogui::Screen*) { ADD_FAILURE() << "the loop went on"; }});
    EXPECT_EQ(stepsRun(), 1);
    // Deselected by the second click: handed back once.
    EXPECT_EQ(filesChosen.size(), 1u);
    EXPECT_FALSE(lutGallery->isRunning());
    EXPECT_TRUE(lutGallery->isReadyToStart());

    // A click on one LUT and then soon on another activates the second, which is still selected
    // when the window goes: handed back twice.
    filesChosen.clear();
    run(dir.file("a.cube"), {[&](nanogui::Screen* screen) {
            doubleClick(screen, gallery::cell(screen, "a.cube"), gallery::cell(screen, "teal.cube"));
        }});
    EXPECT_EQ(filesChosen, (std::vector<std::string>{dir.file("teal.cube"), dir.file("teal.cube")}));
}

TEST_F(LocalGallery, EnteringAFolderAndGoingUpMarksTheFolderLeft) {
    writeCube(dir.file("sub/inner.cube"), 2, identity);
    run(dir.file("a.cube"), {[&](nanogui::Screen* screen) {
                                 gallery::click(screen, gallery::picture(gallery::cell(screen, "sub")));
                                 EXPECT_EQ(gallery::pathText(screen), dir.file("sub"));
                                 EXPECT_EQ(gallery::captions(screen), Captions{"inner.cube"});
                                 gallery::click(screen, gallery::toolbarButton(screen, gallery::Up));
                                 EXPECT_EQ(gallery::pathText(screen), dir.path());
                                 EXPECT_TRUE(view(gallery::cell(screen, "sub"))->isCurrent());
                                 EXPECT_FALSE(view(gallery::cell(screen, "a.cube"))->isCurrent());
                             },
                             [&](nanogui::Screen* screen) {
                                 // A cell of the grid on show hands its path back.
                                 doubleClick(screen, gallery::cell(screen, "a.cube"));
                             }});
    EXPECT_EQ(filesChosen, std::vector<std::string>{dir.file("a.cube")});
}

TEST_F(LocalGallery, ASecondStartWhileOneRunsReturnsAtOnce) {
    run(dir.file("a.cube"), {[&](nanogui::Screen* screen) {
            lutGallery->start(dir.file("teal.cube").c_str());
            EXPECT_EQ(gallery::screen(), screen);
            EXPECT_TRUE(lutGallery->isRunning());
            EXPECT_TRUE(lutGallery->isReadyToStart());
            EXPECT_EQ(gallery::pathText(screen), dir.path());
            // Another window's start waits for this one too: the toolkit has one loop.
            LutGallery other;
            other.start(dir.file("a.cube").c_str());
            EXPECT_FALSE(other.isRunning());
            EXPECT_EQ(gallery::screen(), screen);
        }});
    EXPECT_EQ(stepsRun(), 1);
}

TEST_F(LocalGallery, StopFromInsideTheLoopEndsItAndTheStartTearsTheWindowDown) {
    run(dir.file("a.cube"), {[&](nanogui::Screen* screen) {
                                 gallery::click(screen, gallery::picture(gallery::cell(screen, "teal.cube")));
                                 lutGallery->stop();
                                 EXPECT_NE(lutGallery->getScreen(), nullptr);
                             },
                             [&](nanogui::Screen*) { ADD_FAILURE() << "the loop went on"; }});
    EXPECT_EQ(lutGallery->getScreen(), nullptr);
    EXPECT_EQ(filesChosen, std::vector<std::string>{dir.file("teal.cube")});

    // Closed for good (the owner goes away): nothing is handed back any more.
    filesChosen.clear();
    run(dir.file("a.cube"), {[&](nanogui::Screen* screen) {
            gallery::click(screen, gallery::picture(gallery::cell(screen, "teal.cube")));
            lutGallery->close();
        }});
    EXPECT_TRUE(filesChosen.empty());
    EXPECT_FALSE(lutGallery->isRunning());
}

TEST_F(LocalGallery, ALocalNameHoldingAWebAddressOpensNothing) {
    // The folder "x|https:" holding example.com/look.cube, named with a double separator.
    const std::string folder = dir.file("x|https:") + "//example.com";
    std::filesystem::create_directories(folder);
    writeCube(folder + "/look.cube", 2, identity);
    writeCube(folder + "/other.cube", 2, identity);
    ScriptedProgram opener("xdg-open");
    run(folder + "/other.cube", {[&](nanogui::Screen* screen) {
            clickLater(screen, gallery::cell(screen, "look.cube"));
            EXPECT_EQ(lutGallery->getChosenPath(), folder + "/look.cube");
        }});
    EXPECT_EQ(filesChosen, std::vector<std::string>{folder + "/look.cube"});
    EXPECT_TRUE(opener.calls().empty());
}

}  // namespace

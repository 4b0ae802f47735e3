// What a person sees of the LUT Manager window: frames read back as the window's loop and the
// listing draw them (under Xvfb with Mesa).
#include "FrameReadback.h"
#include "GalleryFixture.h"

#include <nanogui/label.h>
#include <nanogui/slider.h>
#include <nanogui/textbox.h>

#include <filesystem>

namespace {

using GalleryPicture = GalleryTest;

// The test makes a folder and four 2-point cubes, opens the window on b.cube, and its one step
// checks the grid's layout and colours in the last frame read back.
TEST_F(GalleryPicture, TheGridShowsThreeCellsARowUnderTheToolbarWithTheCurrentOneFramed) {
    std::filesystem::create_directory(dir.file("folder"));
    writeCube(dir.file("a.cube"), 2, identity);
    writeCube(dir.file("b.cube"), 2, rotateChannels);
    writeCube(dir.file("c.cube"), 2, identity);
    writeCube(dir.file("d.cube"), 2, identity);
    Frames frames;
    // Each step runs at a wait of the window's loop; frames.last must hold a frame by then, or the
    // ASSERT ends the step.
    run(dir.file("b.cube"), {[&](nanogui::Screen* screen) {
            ASSERT_TRUE(frames.last);
            const Framebuffer& frame = *frames.last;
            const std::vector<nanogui::Widget*> cells = gallery::cells(screen);
            // Five cells are the folder and the four cubes; an ASSERT rather than an EXPECT,
            // because the checks below index pictures[0] to pictures[3].
            ASSERT_EQ(cells.size(), 5u);
            std::vector<Rect> pictures;
            for (nanogui::Widget* cell : cells)
                pictures.push_back(rectOf(gallery::picture(cell)));

            // Three a row, a third of the window wide each, below the toolbar.
            EXPECT_EQ(pictures[0].y, pictures[1].y);
            EXPECT_EQ(pictures[1].y, pictures[2].y);
            // Strictly less: a gap separates the right edge of one picture from the left edge of
            // the next.
            EXPECT_LT(pictures[0].x + pictures[0].width, pictures[1].x);
            EXPECT_LT(pictures[1].x + pictures[1].width, pictures[2].x);
            // The fourth picture starts a second row, wholly below the first and at the same left
            // edge.
            EXPECT_GT(pictures[3].y, pictures[0].y + pictures[0].height);
            EXPECT_EQ(pictures[3].x, pictures[0].x);
            // In integer arithmetic 1000 / 3 is 333, so each picture must be 318 pixels wide.
            EXPECT_EQ(pictures[0].width, 1000 / 3 - 15);
            const Rect up = rectOf(gallery::toolbarButton(screen, gallery::Up));
            EXPECT_LT(up.y + up.height, pictures[0].y);
            // This one pixel is taken as the background that drawsSomething compares a rectangle
            // against.
            const Rgba ground = frame.at(995, 695);
            EXPECT_TRUE(drawsSomething(frame, up, ground));

            // Each picture is sampled at mid-width a quarter and three quarters down, and 3 pixels
            // inside its left edge, where the current cell's frame is drawn.
            for (size_t i = 0; i < cells.size(); ++i) {
                const Rect& r = pictures[i];
                const std::string path = view(cells[i])->getPath();
                const Rgba upper = frame.at(r.x + r.width / 2, r.y + r.height / 4);
                const Rgba lower = frame.at(r.x + r.width / 2, r.y + 3 * r.height / 4);
                const Rgba border = frame.at(r.x + 3, r.y + r.height / 2);
                // Comparing against a bool checks both ways: a near-white border on b.cube only,
                // and none on any other cell.
                const bool current = path == dir.file("b.cube");
                EXPECT_EQ(near(border, 255, 255, 255, 10), current) << path;
                if (path == dir.file("folder")) {
                    // A folder shows no frame through a LUT: its centre is checked against a fixed
                    // grey.
                    EXPECT_TRUE(near(frame.at(r.x + r.width / 2, r.y + r.height / 2), 157, 157, 157, 10));
                } else if (current) {
                    // The frame upright through the LUT: red above became green, blue below red.
                    EXPECT_TRUE(near(upper, 0, 255, 0)) << upper.r << " " << upper.g << " " << upper.b;
                    EXPECT_TRUE(near(lower, 255, 0, 0)) << lower.r << " " << lower.g << " " << lower.b;
                } else {
                    // The other cubes are identity LUTs, so their pictures show the frame
                    // unchanged.
                    EXPECT_TRUE(near(upper, 255, 0, 0)) << path;
                    EXPECT_TRUE(near(lower, 0, 0, 255)) << path;
                }
            }
        }});
}

// The check runs from onFrame, at a frame drawn while the 42 entries are still being listed, not
// from a step.
TEST_F(GalleryPicture, TheProgressPageShowsTheLoadingCaptionAndItsSliderWithoutCells) {
    writeCube(dir.file("a.cube"), 2, identity);
    writeCube(dir.file("b.cube"), 2, identity);
    // More entries than one drawing takes: the progress page is drawn at least once.
    for (int i = 0; i < 40; ++i)
        writeFile(dir.file("x" + std::to_string(i) + ".cube"), "not a LUT\n");
    Frames frames;
    bool checked = false;
    frames.onFrame = [&](const Framebuffer& frame) {
        nanogui::Screen* screen = gallery::screen();
        // Before the window exists the screen is null, and once the grid replaces the progress
        // page there is no slider.
        nanogui::Slider* slider = screen ? gallery::progressSlider(screen) : nullptr;
        // Only the first progress frame is checked; if none is ever drawn, checked stays false and
        // the test fails below.
        if (!slider || checked)
            return;
        checked = true;
        const Rgba ground = frame.at(995, 695);
        EXPECT_TRUE(drawsSomething(frame, rectOf(slider), ground));
        EXPECT_TRUE(drawsSomething(frame, rectOf(gallery::progressLabel(screen)), ground));
        // Nothing where the grid's first cell will be.
        EXPECT_FALSE(drawsSomething(frame, {20, 80, 300, 150}, ground));
        // Going elsewhere ends the listing.
        EXPECT_TRUE(gallery::toolbarEnabled(screen));
    };
    // No steps are given: every check here happens in onFrame.
    run(dir.file("a.cube"), {});
    EXPECT_TRUE(checked);
}

// The first step clicks Login, the second checks the frame drawn after it; the path is one that
// does not exist.
TEST_F(GalleryPicture, TheLoginFormShowsItsBoxesAndButton) {
    Frames frames;
    run("/nowhere/x.cube", {[&](nanogui::Screen* screen) {
                                gallery::click(screen, gallery::toolbarButton(screen, gallery::Login));
                                // Dropping the last frame makes the second step's ASSERT pass only
                                // on a frame drawn after the click, never on one from before the
                                // login page.
                                frames.last.reset();
                            },
                            [&](nanogui::Screen* screen) {
                                ASSERT_TRUE(frames.last);
                                const Framebuffer& frame = *frames.last;
                                const Rgba ground = frame.at(995, 695);
                                const std::vector<nanogui::TextBox*> boxes = gallery::textBoxes(screen);
                                // Two boxes and one button: the ASSERTs keep boxes[1] and
                                // buttons[0] in range for the order checks below.
                                ASSERT_EQ(boxes.size(), 2u);
                                for (nanogui::TextBox* box : boxes)
                                    EXPECT_TRUE(drawsSomething(frame, rectOf(box), ground));
                                const std::vector<nanogui::Widget*> buttons = gallery::pageButtons(screen);
                                ASSERT_EQ(buttons.size(), 1u);
                                EXPECT_TRUE(drawsSomething(frame, rectOf(buttons[0]), ground));
                                // The e-mail box above the password box above the button.
                                EXPECT_LT(rectOf(boxes[0]).y, rectOf(boxes[1]).y);
                                EXPECT_LT(rectOf(boxes[1]).y, rectOf(buttons[0]).y);
                            }});
}

}  // namespace

/*
 * Implements GalleryTest. SetUp skips the test without a display, builds a LutGallery that records
 * chosen file paths and online choices, and shows it testFrame. It also pins LutImageView's clock
 * to the fixture's own time. run queues each step as a test-host event step, then one more that
 * closes the window, and calls start, which returns once the window's loop ends.
 */
#include "GalleryFixture.h"

#include "tests/host/EventPump.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

std::vector<float> testFrame() {
    const int width = 64, height = 36;
    std::vector<float> frame(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            float* p = &frame[(static_cast<size_t>(y) * width + x) * 4];
            // Rows from height / 2 = 18 upward are red and rows 0 to 17 blue, every pixel opaque.
            p[0] = y >= height / 2 ? 1.0f : 0.0f;
            p[1] = 0.0f;
            p[2] = y < height / 2 ? 1.0f : 0.0f;
            p[3] = 1.0f;
        }
    return frame;
}

void GalleryTest::SetUp() {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        GTEST_SKIP() << "no display";
    newGallery();
    // Views read the time from now, which only the click helpers advance, so double-click timing
    // does not depend on how fast the test runs.
    nanogui::LutImageView::setClock([this] { return now; });
}

void GalleryTest::newGallery() {
    lutGallery = std::make_shared<LutGallery>(
        [this](std::string path) { filesChosen.push_back(path); },
        [this](Lut lut, std::string name, std::string preset) {
            onlineChosen.push_back({lut, name, preset});
        });
    std::vector<float> frame = testFrame();
    // Four channels of 64 × 36 floats, the frame from testFrame.
    lutGallery->updateImage(frame.data(), 64, 36, 4, 16);
}

void GalleryTest::TearDown() {
    nanogui::LutImageView::setClock(nullptr);
    testhost::clearEventSteps();
    testhost::setFrameWatcher(nullptr);
}

void GalleryTest::run(const std::string& currentLutPath, const std::vector<Step>& steps, bool settleFirst) {
    // The counter is reset so stepsRun reports this run only.
    ran = 0;
    testhost::clearEventSteps();
    for (const Step& step : steps)
        testhost::queueEventStep([this, step, settleFirst] {
            // Counts every step that ran, including one that found no screen.
            ++ran;
            if (nanogui::Screen* screen = gallery::screen()) {
                if (settleFirst) {
                    EXPECT_TRUE(gallery::settle(screen)) << "a listing did not end";
                }
                step(screen);
            } else
                ADD_FAILURE() << "no LUT Manager window at step " << ran;
            return true;
        });
    // The last queued step closes the window, settling first when asked, so start returns even
    // when every step left the window open.
    testhost::queueEventStep([settleFirst] {
        if (nanogui::Screen* screen = gallery::screen()) {
            if (settleFirst)
                gallery::settle(screen);
            gallery::closeWindow(screen);
        }
        return true;
    });
    lutGallery->start(currentLutPath.c_str());
    // Steps left over when the loop ended early are dropped here, so they cannot run in a later
    // loop.
    testhost::clearEventSteps();
}

void GalleryTest::doubleClick(nanogui::Screen* screen, nanogui::Widget* first, nanogui::Widget* second) {
    // Moving ten seconds on sets the first release apart from any earlier one; the second release
    // comes 500 ms after it.
    now += std::chrono::seconds(10);
    gallery::click(screen, gallery::picture(first));
    now += std::chrono::milliseconds(500);
    gallery::click(screen, gallery::picture(second ? second : first));
}

void GalleryTest::clickLater(nanogui::Screen* screen, nanogui::Widget* cell) {
    now += std::chrono::seconds(10);
    gallery::click(screen, gallery::picture(cell));
}

nanogui::LutImageView* GalleryTest::view(nanogui::Widget* cell) {
    auto* found = dynamic_cast<nanogui::LutImageView*>(gallery::picture(cell));
    if (!found) {
        // Ends the window's loop (the toolkit reports the exception) rather than the test.
        ADD_FAILURE() << "no such cell";
        // Throwing stops the step at once; ADD_FAILURE has already recorded the failure.
        throw std::runtime_error("no such cell");
    }
    return found;
}

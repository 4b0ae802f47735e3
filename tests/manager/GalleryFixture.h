#pragma once
// A LUT Manager window made in the test, with what it hands back recorded. The test's steps run
// inside the window's loop, one each time it waits for events (the test host's event pump), and
// the window is closed after the last one. Needs a display (Xvfb in CI); skipped without one.

#include "GalleryDriver.h"
#include "GuiFixture.h"
#include "TestLooks.h"
#include "manager/LutGallery.h"
#include "manager/lutimageview.h"
#include "tests/online/TestHome.h"
#include "tests/testutil/ScratchDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using Step = std::function<void(nanogui::Screen*)>;

struct OnlineChoice {
    Lut lut;
    std::string name;
    std::string presetText;
};

class GalleryTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the window on currentLutPath, runs the steps and closes the window; returns when
    // start does. Steps that remain when the loop ends early (an activation) are dropped. Each
    // step, and the closing, first waits for a listing in progress to end, unless settleFirst is
    // false.
    void run(const std::string& currentLutPath, const std::vector<Step>& steps, bool settleFirst = true);
    // Replaces the window object by a new one (nothing kept from the old one).
    void newGallery();
    // How many steps ran in the last run.
    int stepsRun() const { return ran; }
    // A new home folder with these settings. The one before goes first, so that HOME comes back
    // to the test's own when the new one goes.
    void useHome(const std::vector<std::pair<std::string, std::string>>& settings) {
        home.reset();
        home = std::make_unique<TestHome>(settings);
    }

    // Two releases on a LUT cell 500 ms apart (the second activates), or on two cells.
    void doubleClick(nanogui::Screen* screen, nanogui::Widget* first, nanogui::Widget* second = nullptr);
    // A release on a cell long after the previous one (it never activates).
    void clickLater(nanogui::Screen* screen, nanogui::Widget* cell);
    // The view of a cell, as the test's own type.
    static nanogui::LutImageView* view(nanogui::Widget* cell);

    std::vector<std::string> filesChosen;
    std::vector<OnlineChoice> onlineChosen;
    std::shared_ptr<LutGallery> lutGallery;
    ScratchDir dir;
    std::unique_ptr<TestHome> home = std::make_unique<TestHome>(
        std::vector<std::pair<std::string, std::string>>{});

private:
    std::chrono::system_clock::time_point now = std::chrono::system_clock::now() + std::chrono::hours(1);
    int ran = 0;
};

// The frame every test shows: 64 × 36 float RGBA, blue in its lower half (its first rows), red
// above.
std::vector<float> testFrame();

#pragma once
// The instance in the test host with what its LUT commands need: LUT files, a scripted desktop
// (display and zenity) and checks of what renders.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "lut/Lut.h"
#include "tests/effect/EffectHarness.h"
#include "tests/testutil/ScratchDir.h"
#include "tests/testutil/ScriptedDesktop.h"

// A .cube file of the table (red fastest), with an input range line when the range is not 0..1.
void writeCubeFile(const std::string& path, const std::vector<float>& table, int n, float inputRange0 = 0.0f,
                   float inputRange1 = 1.0f);
// A .3dl file of the table in 12-bit codes (n of 6 or more: the mesh line lists n values).
void write3dlFile(const std::string& path, const std::vector<float>& table, int n);

// The table a file loads into, as the product's reader gives it (empty when it holds none).
std::vector<float> tableOfFile(const std::string& path, int* n = nullptr, float* inputRange0 = nullptr,
                               float* inputRange1 = nullptr);

// The bundle in the test host, a scratch folder for LUT files and a scripted desktop. Every test
// here may read and clear words of the real shared image file (a preset the desktop application
// announces), so it holds the shared files' lock for itself.
class LutInstanceTest : public ::testing::Test, public harness::EffectTest {
protected:
    explicit LutInstanceTest(testhost::HostConfig config = testhost::HostConfig())
        : EffectTest(std::move(config), harness::SharedFilesUse::Changed)
    {
    }

    // The plug-in never misuses the host.
    void TearDown() override;
    // Chooses path in the file dialog ("Choose file").
    void choose(testhost::Instance& instance, const std::string& path);
    // A user edit of a button or value.
    void press(testhost::Instance& instance, const std::string& param);
    std::string text(testhost::Instance& instance, const std::string& param);
    // With "lutedittext" set to current by the host, "Next" and "Previous" write no value.
    void expectStepsChangeNothing(testhost::Instance& instance, const std::string& current);

    // Whether a render shows the source through lut (blend 1), or the source itself.
    ::testing::AssertionResult rendersThrough(testhost::Instance& instance, const Lut& lut);
    ::testing::AssertionResult rendersSource(testhost::Instance& instance);

    ScratchDir dir;
    ScriptedDesktop desktop;
    std::shared_ptr<testhost::TestImage> source = std::make_shared<testhost::TestImage>(
        testhost::TestImage::gradient(testhost::Depth::Float, testhost::Components::RGBA, {0, 0, 24, 16}));
};

// The bytes of a table as the stored text encodes them.
std::string bytesOf(const std::vector<float>& table);

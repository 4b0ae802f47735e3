/*
 * Checks, name by name, which command paramCommand returns for a parameter, once with the LUT
 * Manager window closed and once with it open.
 */
#include "effect/ParamDispatch.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ParamDispatch, CommandOfEveryParameterWithAndWithoutTheLutManager)
{
    using C = ParamCommand;
    // Each row holds the expected command in both states. lut and lutmanagerbutton act in both.
    // The file, Huemill, next, previous, reset and update buttons act only while idle. Every other
    // name gives None, including names that differ only in case and the empty name.
    const struct {
        std::string name;
        ParamCommand idle;
        ParamCommand running;  // while the LUT Manager window is open
    } cases[] = {
        {"lut", C::ReloadStoredLut, C::ReloadStoredLut},
        {"dimSize", C::None, C::None},
        {"ir0", C::None, C::None},
        {"ir1", C::None, C::None},
        {"lutmanagerbutton", C::LutManager, C::LutManager},
        {"filebutton", C::ChooseFile, C::None},
        {"open3dlut", C::OpenHuemill, C::None},
        {"next", C::Next, C::None},
        {"prev", C::Previous, C::None},
        {"lutbutton", C::Reset, C::None},
        {"update3dlut", C::UpdateLut, C::None},
        {"lutblend", C::None, C::None},
        {"lutedittext", C::None, C::None},
        {"preset", C::None, C::None},
        {"presetInfo", C::None, C::None},
        {"devicename", C::None, C::None},
        {"error", C::None, C::None},
        {"Next", C::None, C::None},  // names are compared exactly
        {"LUT", C::None, C::None},
        {"", C::None, C::None},
    };
    for (const auto& c : cases) {
        // The name goes into each failure message so that a failing row can be found.
        EXPECT_EQ(paramCommand(c.name, false), c.idle) << c.name;
        EXPECT_EQ(paramCommand(c.name, true), c.running) << c.name << " while running";
    }
}

}  // namespace

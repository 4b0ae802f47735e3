#pragma once
// Runs a test body once on every instruction set the vector lookups were compiled for and this
// processor can run, switching Highway's dispatch to each in turn.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "hwy/targets.h"
#include "lut/LutInterpolation.h"

template <class Body>
void onEveryInstructionSet(const Body& body)
{
    const auto targets = lutSimdTargets();
    ASSERT_FALSE(targets.empty());
    std::string names;
    for (const auto target : targets) {
        hwy::SetSupportedTargetsForTest(target);
        SCOPED_TRACE(hwy::TargetName(target));
        EXPECT_STREQ(lutSimdTarget(), hwy::TargetName(target));
        names += std::string(" ") + hwy::TargetName(target);
        body();
    }
    hwy::SetSupportedTargetsForTest(0);
    std::printf("instruction sets run:%s\n", names.c_str());
}

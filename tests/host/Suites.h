// The suites the test host offers, by name and version.
#pragma once

#include "tests/host/OfxReference.h"

#include <string>

namespace testhost {

const ofx::PropertySuiteV1* propertySuiteV1();
const ofx::ImageEffectSuiteV1* imageEffectSuiteV1();
const ofx::ParameterSuiteV1* parameterSuiteV1();
const ofx::MemorySuiteV1* memorySuiteV1();
const ofx::MultiThreadSuiteV1* multiThreadSuiteV1();
const ofx::MessageSuiteV1* messageSuiteV1();
const ofx::MessageSuiteV2* messageSuiteV2();
const ofx::ProgressSuiteV1* progressSuiteV1();
const ofx::ProgressSuiteV2* progressSuiteV2();
const ofx::TimeLineSuiteV1* timeLineSuiteV1();

// The suite of that name and version, or null when the host has none.
const void* suiteFor(const std::string& name, int version);

}  // namespace testhost

// The suites the test host offers, by name and version.
#pragma once

#include "ofx/api/OfxApi.h"

#include <string>

namespace testhost {

const OfxPropertySuiteV1* propertySuiteV1();
const OfxImageEffectSuiteV1* imageEffectSuiteV1();
const OfxParameterSuiteV1* parameterSuiteV1();
const OfxMemorySuiteV1* memorySuiteV1();
const OfxMultiThreadSuiteV1* multiThreadSuiteV1();
const OfxMessageSuiteV1* messageSuiteV1();
const OfxMessageSuiteV2* messageSuiteV2();
const OfxProgressSuiteV1* progressSuiteV1();
const OfxProgressSuiteV2* progressSuiteV2();
const OfxTimeLineSuiteV1* timeLineSuiteV1();

// The suite of that name and version, or null when the host has none.
const void* suiteFor(const std::string& name, int version);

}  // namespace testhost

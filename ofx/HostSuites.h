#pragma once

#include "ofx/api/OfxApi.h"

// The host and the suites fetched from it at load. Internal to the OFX layer.
namespace OFX {
namespace Private {

struct HostSuites {
    OfxHost* host = nullptr;
    // Required: the load fails without them.
    const OfxPropertySuiteV1* property = nullptr;
    const OfxImageEffectSuiteV1* imageEffect = nullptr;
    const OfxParameterSuiteV1* parameter = nullptr;
    const OfxMemorySuiteV1* memory = nullptr;
    const OfxMultiThreadSuiteV1* multiThread = nullptr;
    const OfxMessageSuiteV1* message = nullptr;
    // Optional: null when the host lacks them, and then simply not used.
    const OfxMessageSuiteV2* messageV2 = nullptr;
    const OfxProgressSuiteV1* progress = nullptr;
    const OfxTimeLineSuiteV1* timeLine = nullptr;
};

void setHost(OfxHost* host);
OfxHost* host();

// Fetches every suite. Returns kOfxStatErrMissingHostFeature (and keeps no
// suite) when there is no host or a required suite is missing.
OfxStatus fetchSuites();
void releaseSuites();
bool suitesLoaded();

// The required suites; each throws Exception::HostInadequate before a successful load.
const OfxPropertySuiteV1& propertySuite();
const OfxImageEffectSuiteV1& imageEffectSuite();
const OfxParameterSuiteV1& parameterSuite();
const OfxMemorySuiteV1& memorySuite();
const OfxMultiThreadSuiteV1& multiThreadSuite();
const OfxMessageSuiteV1& messageSuite();

// The optional suites, or null.
const OfxMessageSuiteV2* messageSuiteV2();
const OfxProgressSuiteV1* progressSuite();
const OfxTimeLineSuiteV1* timeLineSuite();

} // namespace Private
} // namespace OFX

/*
 * Keeps the host pointer and the suites fetched from it in one file-level HostSuites record, plus
 * a flag that marks a successful fetch. setHost must come before fetchSuites, which refills the
 * record; the accessors then hand the suites out. Required-suite accessors throw HostInadequate
 * until a fetch has succeeded, while optional ones return null. releaseSuites drops every suite
 * but keeps the host, so later reads of host properties and later fetches still reach it.
 */
#include "ofx/HostSuites.h"

#include "ofx/Exceptions.h"
#include "support/Log.h"

namespace OFX {
namespace Private {

namespace {

HostSuites gSuites;
bool gLoaded = false;

// Needs a host with a fetchSuite function; fetchSuites checks that before calling. Each lookup is
// logged with its name and version, and a null result stays null after the cast.
template <typename Suite> const Suite* fetch(const char* name, int version)
{
    const void* suite = gSuites.host->fetchSuite(gSuites.host->host, name, version);
    Log::print("fetchSuite %s V%d: %s", name, version, suite ? "found" : "missing");
    return static_cast<const Suite*>(suite);
}

// Checks gLoaded as well as the pointer, so no suite is handed out before a fetch has fully
// succeeded.
template <typename Suite> const Suite& required(const Suite* suite, const char* name)
{
    if (!gLoaded || !suite)
        throw Exception::HostInadequate(name);
    return *suite;
}

} // namespace

void setHost(OfxHost* host) { gSuites.host = host; }

OfxHost* host() { return gSuites.host; }

OfxStatus fetchSuites()
{
    OfxHost* h = gSuites.host;
    // Clears the old suites but keeps the host, so a refetch never mixes suites from two loads.
    gSuites = HostSuites();
    gSuites.host = h;
    gLoaded = false;
    if (!h || !h->fetchSuite) {
        Log::error(true, "no host to fetch suites from");
        return kOfxStatErrMissingHostFeature;
    }
    gSuites.property = fetch<OfxPropertySuiteV1>(kOfxPropertySuite, 1);
    gSuites.imageEffect = fetch<OfxImageEffectSuiteV1>(kOfxImageEffectSuite, 1);
    gSuites.parameter = fetch<OfxParameterSuiteV1>(kOfxParameterSuite, 1);
    gSuites.memory = fetch<OfxMemorySuiteV1>(kOfxMemorySuite, 1);
    gSuites.multiThread = fetch<OfxMultiThreadSuiteV1>(kOfxMultiThreadSuite, 1);
    gSuites.message = fetch<OfxMessageSuiteV1>(kOfxMessageSuite, 1);
    // The same suite name is fetched again at version 2; either version may be present without the
    // other.
    gSuites.messageV2 = fetch<OfxMessageSuiteV2>(kOfxMessageSuite, 2);
    gSuites.progress = fetch<OfxProgressSuiteV1>(kOfxProgressSuite, 1);
    gSuites.timeLine = fetch<OfxTimeLineSuiteV1>(kOfxTimeLineSuite, 1);

    // Only these six decide the result; the other three may be null. On failure every suite is
    // dropped again, so no partial set is kept.
    if (!gSuites.property || !gSuites.imageEffect || !gSuites.parameter || !gSuites.memory ||
        !gSuites.multiThread || !gSuites.message) {
        Log::error(true, "a required host suite is missing");
        gSuites = HostSuites();
        gSuites.host = h;
        return kOfxStatErrMissingHostFeature;
    }
    gLoaded = true;
    return kOfxStatOK;
}

void releaseSuites()
{
    OfxHost* h = gSuites.host;
    gSuites = HostSuites();
    gSuites.host = h;
    gLoaded = false;
}

bool suitesLoaded() { return gLoaded; }

const OfxPropertySuiteV1& propertySuite() { return required(gSuites.property, kOfxPropertySuite); }
const OfxImageEffectSuiteV1& imageEffectSuite() { return required(gSuites.imageEffect, kOfxImageEffectSuite); }
const OfxParameterSuiteV1& parameterSuite() { return required(gSuites.parameter, kOfxParameterSuite); }
const OfxMemorySuiteV1& memorySuite() { return required(gSuites.memory, kOfxMemorySuite); }
const OfxMultiThreadSuiteV1& multiThreadSuite() { return required(gSuites.multiThread, kOfxMultiThreadSuite); }
const OfxMessageSuiteV1& messageSuite() { return required(gSuites.message, kOfxMessageSuite); }

// Optional suites also answer null until a load has succeeded.
const OfxMessageSuiteV2* messageSuiteV2() { return gLoaded ? gSuites.messageV2 : nullptr; }
const OfxProgressSuiteV1* progressSuite() { return gLoaded ? gSuites.progress : nullptr; }
const OfxTimeLineSuiteV1* timeLineSuite() { return gLoaded ? gSuites.timeLine : nullptr; }

} // namespace Private
} // namespace OFX

// A plug-in linked into the test itself, so the host's suites and actions can be exercised
// without a bundle. Tests set what each action does; the default is a filter that copies
// "Source" to "Output" on the CPU, or on the host's OpenCL queue when it enables OpenCL.
#pragma once

#include "ofx/api/OfxApi.h"
#include "tests/host/TestHostApi.h"

#include <functional>
#include <map>
#include <mutex>
#include <string>

namespace testhost {

struct FakePlugin {
    using Handler = std::function<OfxStatus(const void* handle, OfxPropertySetHandle in, OfxPropertySetHandle out)>;

    static FakePlugin& get();
    // Back to the default handlers; suites are fetched again at the next load.
    void reset();
    std::unique_ptr<Bundle> bundle();

    OfxHost* host = nullptr;
    const OfxPropertySuiteV1* props = nullptr;
    const OfxImageEffectSuiteV1* effects = nullptr;
    const OfxParameterSuiteV1* params = nullptr;
    std::map<std::string, Handler> handlers;  // by action name; missing ones answer kOfxStatReplyDefault
    std::vector<std::string> seen;            // actions received, in order
    std::mutex seenMutex;

    // The default filter's pieces, for tests that replace one handler and keep the rest.
    OfxStatus describe(const void* handle);
    OfxStatus describeInContext(const void* handle);
    OfxStatus render(const void* handle, OfxPropertySetHandle in);

    const void* fetch(const char* suite, int version) { return host->fetchSuite(host->host, suite, version); }
};

}  // namespace testhost

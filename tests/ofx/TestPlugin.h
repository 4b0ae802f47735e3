#pragma once
// A plug-in built on the OFX layer and linked into the test, so the test host can drive the
// layer's dispatch directly. Each test sets what the plug-in does through hooks().

#include <functional>
#include <string>

#include "ofx/Ofx.h"
#include "tests/host/TestHostApi.h"

namespace layertest {

class TestEffect;

struct Hooks {
    std::function<void(OFX::ImageEffectDescriptor&)> describe;
    std::function<void(OFX::ImageEffectDescriptor&, OFX::ContextEnum)> describeInContext;
    std::function<void(TestEffect&, const OFX::RenderArguments&)> render;
    std::function<void(TestEffect&, const OFX::InstanceChangedArgs&, const std::string&)> changedParam;
    std::function<void(const char* what, OFX::InstanceChangeReason)> changeBracket;
    std::function<bool(TestEffect&, const OFX::IsIdentityArguments&, OFX::Clip*&, double&)> isIdentity;
};

// Back to the defaults: a filter with clips "Source" and "Output" (RGBA) and the parameters
// "amount" (double), "count" (integer), "text" (string), "blob" (custom) and "button".
Hooks& hooks();
void resetHooks();

class TestEffect : public OFX::ImageEffect {
public:
    explicit TestEffect(OfxImageEffectHandle handle);
    void render(const OFX::RenderArguments& args) override;
    void changedParam(const OFX::InstanceChangedArgs& args, const std::string& name) override;
    void beginChanged(OFX::InstanceChangeReason reason) override;
    void endChanged(OFX::InstanceChangeReason reason) override;
    bool isIdentity(const OFX::IsIdentityArguments& args, OFX::Clip*& clip, double& time) override;

    OFX::Clip* source;
    OFX::Clip* output;
};

// The plug-ins of this test process, as the test host opens them.
std::unique_ptr<testhost::Bundle> openTestBundle();

} // namespace layertest

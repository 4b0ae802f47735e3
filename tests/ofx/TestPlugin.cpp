/*
 * Defines a filter plug-in whose describe, instance-creation and effect callbacks all forward to
 * the process-wide gHooks table, so a test sets the plug-in's behaviour through hooks() before the
 * host drives it. resetHooks must run before any callback, since calling an empty std::function
 * throws std::bad_function_call. getPluginIDs hands over one static factory, and its
 * createInstance builds TestEffect objects that fetch the Source and Output clips when
 * constructed. openTestBundle passes the two C entry points to the test host.
 */
#include "tests/ofx/TestPlugin.h"

#include <vector>

extern "C" int OfxGetNumberOfPlugins(void);
extern "C" OfxPlugin* OfxGetPlugin(int nth);

namespace layertest {

namespace {

// Read at each callback, so a change made through hooks() applies to the next dispatch, including
// on effects created earlier.
Hooks gHooks;

void defaultDescribe(OFX::ImageEffectDescriptor& desc)
{
    desc.setLabels("Layer test", "Layer test", "Layer test");
    desc.addSupportedContext(OFX::eContextFilter);
    desc.addSupportedBitDepth(OFX::eBitDepthFloat);
}

void defaultDescribeInContext(OFX::ImageEffectDescriptor& desc, OFX::ContextEnum)
{
    desc.defineClip("Source")->addSupportedComponent(OFX::ePixelComponentRGBA);
    desc.defineClip("Output")->addSupportedComponent(OFX::ePixelComponentRGBA);
    OFX::PageParamDescriptor* page = desc.definePageParam("Main");
    // Braced initialisation runs the define calls left to right, so the parameters are created in
    // the listed order; children are added only when definePageParam returned a page.
    OFX::ParamDescriptor* params[] = {desc.defineDoubleParam("amount"), desc.defineIntParam("count"),
                                      desc.defineStringParam("text"), desc.defineCustomParam("blob"),
                                      desc.definePushButtonParam("button")};
    for (OFX::ParamDescriptor* p : params)
        if (page)
            page->addChild(*p);
}

class TestFactory : public OFX::PluginFactoryHelper<TestFactory> {
public:
    TestFactory() : OFX::PluginFactoryHelper<TestFactory>("test.OfxLayer", 2, 3) {}
    void describe(OFX::ImageEffectDescriptor& desc) override { gHooks.describe(desc); }
    void describeInContext(OFX::ImageEffectDescriptor& desc, OFX::ContextEnum context) override
    {
        gHooks.describeInContext(desc, context);
    }
    // The context is ignored: every context yields the same kind of TestEffect.
    OFX::ImageEffect* createInstance(OfxImageEffectHandle handle, OFX::ContextEnum) override
    {
        return new TestEffect(handle);
    }
};

} // namespace

Hooks& hooks() { return gHooks; }

void resetHooks()
{
    // Assigning a fresh Hooks first clears any hook an earlier test set; each member then gets a
    // default that does nothing or, for isIdentity, reports no identity.
    gHooks = Hooks();
    gHooks.describe = defaultDescribe;
    gHooks.describeInContext = defaultDescribeInContext;
    gHooks.render = [](TestEffect&, const OFX::RenderArguments&) {};
    gHooks.changedParam = [](TestEffect&, const OFX::InstanceChangedArgs&, const std::string&) {};
    gHooks.changeBracket = [](const char*, OFX::InstanceChangeReason) {};
    gHooks.isIdentity = [](TestEffect&, const OFX::IsIdentityArguments&, OFX::Clip*&, double&) { return false; };
}

TestEffect::TestEffect(OfxImageEffectHandle handle)
    : OFX::ImageEffect(handle), source(fetchClip("Source")), output(fetchClip("Output"))
{
}

void TestEffect::render(const OFX::RenderArguments& args) { gHooks.render(*this, args); }

void TestEffect::changedParam(const OFX::InstanceChangedArgs& args, const std::string& name)
{
    gHooks.changedParam(*this, args, name);
}

void TestEffect::beginChanged(OFX::InstanceChangeReason reason) { gHooks.changeBracket("begin", reason); }

void TestEffect::endChanged(OFX::InstanceChangeReason reason) { gHooks.changeBracket("end", reason); }

bool TestEffect::isIdentity(const OFX::IsIdentityArguments& args, OFX::Clip*& clip, double& time)
{
    return gHooks.isIdentity(*this, args, clip, time);
}

std::unique_ptr<testhost::Bundle> openTestBundle()
{
    return testhost::Bundle::fromEntryPoints(OfxGetNumberOfPlugins, OfxGetPlugin);
}

} // namespace layertest

namespace OFX {
namespace Plugin {

void getPluginIDs(std::vector<OFX::PluginFactory*>& ids)
{
    // A function-local static, so the pushed pointer stays valid for the life of the process and
    // only one factory is ever built.
    static layertest::TestFactory factory;
    ids.push_back(&factory);
}

} // namespace Plugin
} // namespace OFX

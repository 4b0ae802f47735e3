// The effect's description as a strict host receives it: identity, flags, GPU support,
// clips and the seventeen parameters, in both contexts.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ofx/api/OfxApi.h"
#include "tests/host/TestHostApi.h"
#include "tests/testutil/ScratchDir.h"
#include "tests/testutil/ScriptedProgram.h"

using testhost::HostConfig;

namespace {

// Every property the plug-in wrote on a set, with its final value as the host shows it.
using Written = std::map<std::string, std::string>;

// Only names the plug-in wrote are kept, so defaults the host fills in never appear. Values are in
// the host's text form.
Written writtenBy(const testhost::PropertySet& props)
{
    Written written;
    for (const std::string& name : props.writtenNames())
        written[name] = props.text(name);
    return written;
}

std::string quoted(const std::string& s) { return '"' + s + '"'; }

// A host with its own HOME, so the settings file is the test's.
class Describe : public ::testing::Test {
protected:
    // Loads and describes the bundle in both contexts for a host made from config.
    testhost::Plugin& describe(const HostConfig& config = HostConfig())
    {
        // The bundle is released before the host it was loaded into, and then both are rebuilt, so
        // each call describes from scratch with the given config.
        bundle.reset();
        host.reset();
        host = std::make_unique<testhost::TestHost>(config);
        bundle = testhost::Bundle::open(HUEMILL_BUNDLE_DIR);
        testhost::Plugin& plugin = bundle->plugin(0);
        EXPECT_EQ(plugin.load(), kOfxStatOK);
        EXPECT_EQ(plugin.describe(), kOfxStatOK);
        // Both contexts are described on the same plug-in, so the tests below can compare them.
        for (const char* context : {kOfxImageEffectContextFilter, kOfxImageEffectContextGeneral})
            EXPECT_EQ(plugin.describeInContext(context), kOfxStatOK) << context;
        return plugin;
    }

    void setModalPluginMode(const std::string& value)
    {
        // The folder lives under the test's HOME, which homeEnv points at the scratch folder, so
        // the real user's settings are never touched.
        std::filesystem::create_directories(home.path() + "/.config/HuemillMac");
        writeFile(home.path() + "/.config/HuemillMac/reg.xml",
                  "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<XMLReg>\n  <Key Name=\"HKEY_CURRENT_USER\">\n"
                  "    <Key Name=\"Software\">\n      <Key Name=\"Huemill\">\n"
                  "<Value Name=\"ModalPluginMode\" Type=\"2\">" + value + "</Value>\n"
                  "      </Key>\n    </Key>\n  </Key>\n</XMLReg>\n");
    }

    // The context's parameters in definition order, without the page.
    static std::vector<testhost::Param*> parameters(testhost::Effect& context)
    {
        std::vector<testhost::Param*> params;
        for (const auto& p : context.params().params())
            if (p->type() != kOfxParamTypePage)
                params.push_back(p.get());
        return params;
    }

    static std::vector<std::string> names(const std::vector<testhost::Param*>& params)
    {
        std::vector<std::string> result;
        for (const testhost::Param* p : params)
            result.push_back(p->name());
        return result;
    }

    // home is declared before homeEnv, so the folder exists when HOME is pointed at it and is
    // removed only after HOME is restored.
    ScratchDir home;
    ScopedEnv homeEnv{"HOME", home.path().c_str()};
    std::unique_ptr<testhost::TestHost> host;
    // bundle is declared after host, so it is destroyed first, matching the order of the resets in
    // describe.
    std::unique_ptr<testhost::Bundle> bundle;
};

// These are the seventeen names in definition order; the page's children are expected in the same
// order.
const std::vector<std::string> kParameterOrder = {
    "lut",       "preset", "lutmanagerbutton", "open3dlut",  "lutedittext", "lutblend",
    "filebutton", "update3dlut", "prev",       "next",       "lutbutton",   "presetInfo",
    "devicename", "error",  "dimSize",          "ir0",        "ir1",
};

TEST_F(Describe, IdentityLabelsContextsDepthsAndFlags)
{
    testhost::Plugin& plugin = describe();
    // String values are wrapped in double quotes as the host's text shows them, while integers
    // appear bare.
    const Written expected = {
        {kOfxPropLabel, quoted("HUEMILL OFX Plugin")},
        {kOfxPropShortLabel, quoted("HUEMILL OFX Plugin")},
        {kOfxPropLongLabel, quoted("HUEMILL OFX Plugin")},
        {kOfxImageEffectPluginPropGrouping, quoted("Color")},
        {kOfxPropPluginDescription, quoted("desk")},
        {kOfxImageEffectPropSupportedContexts,
         quoted(kOfxImageEffectContextFilter) + ", " + quoted(kOfxImageEffectContextGeneral)},
        {kOfxImageEffectPropSupportedPixelDepths, quoted(kOfxBitDepthFloat)},
        {kOfxImageEffectPluginPropSingleInstance, "0"},
        {kOfxImageEffectPluginRenderThreadSafety, quoted(kOfxImageEffectRenderUnsafe)},
        {kOfxImageEffectPluginPropHostFrameThreading, "1"},
        {kOfxImageEffectPropSupportsMultiResolution, "0"},
        {kOfxImageEffectPropSupportsTiles, "0"},
        {kOfxImageEffectPropTemporalClipAccess, "1"},
        {kOfxImageEffectPluginPropFieldRenderTwiceAlways, "0"},
        {kOfxImageEffectPropSupportsMultipleClipDepths, "0"},
        {kOfxImageEffectPropSupportsMultipleClipPARs, "0"},
        {kOfxImageEffectPropMetalRenderSupported, quoted("true")},
    };
    EXPECT_EQ(writtenBy(plugin.descriptor().properties()), expected);
    // The plug-in made no call that the host refused while describing.
    EXPECT_TRUE(host->journal().refusedCalls().empty());
}

// OpenCL and CUDA follow the host's "true"; Metal follows the host's name only.
TEST_F(Describe, GpuRenderFlagsFromTheHostDescription)
{
    // OpenCL and CUDA turn on only for the exact string "true", and "needed" counts as off. Metal
    // turns off when the host name ends with the word in these rows, in any case. A trailing
    // digit, a shorter word or an empty name leaves it on.
    const struct {
        const char* hostName;
        const char* openCL;
        const char* cuda;
        const char* metal;
        bool expectOpenCL, expectCuda, expectMetal;
    } cases[] = {
        {"HuemillTestHost", "false", "false", "false", false, false, true},
        {"HuemillTestHost", "true", "false", "false", true, false, true},
        {"HuemillTestHost", "needed", "needed", "needed", false, false, true},
        {"HuemillTestHost", "false", "true", "false", false, true, true},
        {"HuemillTestHost", "true", "true", "true", true, true, true},
        {"Natron", "true", "false", "true", true, false, false},
        {"MyNatron", "false", "false", "false", false, false, false},
        {"natron", "false", "false", "false", false, false, false},
        {"fr.inria.NATRON", "false", "false", "false", false, false, false},
        {"Natron2", "false", "false", "false", false, false, true},
        {"Natro", "false", "false", "false", false, false, true},
        {"", "false", "false", "false", false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.hostName) + " opencl=" + c.openCL + " cuda=" + c.cuda + " metal=" + c.metal);
        HostConfig config;
        config.name = c.hostName;
        config.openCLRenderSupported = c.openCL;
        config.cudaRenderSupported = c.cuda;
        config.metalRenderSupported = c.metal;
        const testhost::PropertySet& props = describe(config).descriptor().properties();
        const std::pair<const char*, bool> flags[] = {
            {kOfxImageEffectPropOpenCLRenderSupported, c.expectOpenCL},
            {kOfxImageEffectPropCudaRenderSupported, c.expectCuda},
            {kOfxImageEffectPropMetalRenderSupported, c.expectMetal},
        };
        for (const auto& [property, expected] : flags) {
            // An off flag is left unwritten, so the "false" read back is the host's default. An on
            // flag is written as "true".
            EXPECT_EQ(props.writtenByPlugin(property), expected) << property;
            EXPECT_EQ(props.getString(property), expected ? "true" : "false") << property;
        }
    }
}

TEST_F(Describe, ClipsInBothContexts)
{
    testhost::Plugin& plugin = describe();
    const std::string rgba = quoted(kOfxImageComponentRGBA), rgb = quoted(kOfxImageComponentRGB);
    // The source takes RGBA and RGB with temporal access, and the output also takes Alpha.
    const Written source = {
        {kOfxImageEffectPropSupportedComponents, rgba + ", " + rgb},
        {kOfxImageEffectPropTemporalClipAccess, "1"},
        {kOfxImageEffectPropSupportsTiles, "0"},
        {kOfxImageClipPropIsMask, "0"},
    };
    const Written output = {
        {kOfxImageEffectPropSupportedComponents, rgba + ", " + rgb + ", " + quoted(kOfxImageComponentAlpha)},
        {kOfxImageEffectPropSupportsTiles, "0"},
    };
    for (const char* context : {kOfxImageEffectContextFilter, kOfxImageEffectContextGeneral}) {
        SCOPED_TRACE(context);
        testhost::Effect& desc = plugin.contextDescriptor(context);
        // Source must be defined first, then Output.
        ASSERT_EQ(desc.clips().size(), 2u);
        EXPECT_EQ(desc.clips()[0]->name(), "Source");
        EXPECT_EQ(desc.clips()[1]->name(), "Output");
        EXPECT_EQ(writtenBy(desc.clips()[0]->properties()), source);
        EXPECT_EQ(writtenBy(desc.clips()[1]->properties()), output);
    }
}

// Each parameter with exactly the settings it is given, nothing more.
TEST_F(Describe, SeventeenParametersInOrderWithTheirSettings)
{
    testhost::Plugin& plugin = describe();
    const std::string label = kOfxPropLabel, def = kOfxParamPropDefault, secret = kOfxParamPropSecret,
                      overlay = kOfxParamPropUseHostOverlayHandle, animates = kOfxParamPropAnimates,
                      enabled = kOfxParamPropEnabled, min = kOfxParamPropMin, max = kOfxParamPropMax;
    // Each row lists only what the plug-in wrote. For example, open3dlut sets no secret, so it
    // keeps the host's default.
    const struct {
        const char* name;
        const char* type;
        Written settings;
    } table[] = {
        {"lut", kOfxParamTypeCustom, {{secret, "1"}}},
        {"preset", kOfxParamTypeCustom, {{secret, "1"}}},
        {"lutmanagerbutton", kOfxParamTypePushButton, {{label, quoted("LUT Manager")}, {secret, "0"}, {overlay, "1"}}},
        {"open3dlut", kOfxParamTypePushButton, {{label, quoted("Open Huemill")}, {overlay, "1"}}},
        {"lutedittext",
         kOfxParamTypeString,
         {{label, quoted("LUT file")}, {def, quoted("No LUT loaded")}, {overlay, "1"}, {animates, "1"}}},
        {"lutblend",
         kOfxParamTypeDouble,
         {{label, quoted("Blend")},
          {def, "1"},
          {min, "0"},
          {max, "1"},
          {kOfxParamPropIncrement, "0.01"},
          {kOfxParamPropDisplayMin, "0"},
          {kOfxParamPropDisplayMax, "1"}}},
        {"filebutton", kOfxParamTypePushButton, {{label, quoted("Choose file")}}},
        {"update3dlut", kOfxParamTypePushButton, {{label, quoted("Get LUT from Huemill")}, {secret, "1"}}},
        {"prev", kOfxParamTypePushButton, {{label, quoted("Previous")}}},
        {"next", kOfxParamTypePushButton, {{label, quoted("Next")}}},
        {"lutbutton", kOfxParamTypePushButton, {{label, quoted("Reset")}}},
        {"presetInfo",
         kOfxParamTypeString,
         {{label, quoted("Preset")}, {def, quoted("No preset")}, {overlay, "1"}, {enabled, "0"}}},
        {"devicename",
         kOfxParamTypeString,
         {{label, quoted("Device status")}, {def, quoted("OK")}, {overlay, "1"}, {enabled, "0"}}},
        {"error", kOfxParamTypeInteger, {{animates, "0"}, {kOfxParamPropEvaluateOnChange, "1"}, {secret, "1"}}},
        {"dimSize", kOfxParamTypeInteger, {{min, "0"}, {max, "500"}, {secret, "1"}}},
        {"ir0", kOfxParamTypeDouble, {{min, "0"}, {max, "10"}, {secret, "1"}}},
        {"ir1", kOfxParamTypeDouble, {{min, "0"}, {max, "10"}, {secret, "1"}}},
    };

    testhost::Effect& desc = plugin.contextDescriptor(kOfxImageEffectContextFilter);
    std::vector<testhost::Param*> params = parameters(desc);
    ASSERT_EQ(names(params), kParameterOrder);
    // The name check above guarantees params and table have the same order, so table[i] describes
    // params[i].
    for (size_t i = 0; i < params.size(); ++i) {
        SCOPED_TRACE(table[i].name);
        EXPECT_EQ(params[i]->type(), table[i].type);
        EXPECT_EQ(writtenBy(params[i]->properties()), table[i].settings);
    }

    testhost::Param* page = desc.params().find("Controls");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->type(), kOfxParamTypePage);
    // The page lists its children in definition order, all seventeen, none left off.
    EXPECT_EQ(page->properties().getStrings(kOfxParamPropPageChild), kParameterOrder);
    EXPECT_TRUE(host->journal().refusedCalls().empty());
}

TEST_F(Describe, FilterAndGeneralContextsAreIdentical)
{
    testhost::Plugin& plugin = describe();
    testhost::Effect& filter = plugin.contextDescriptor(kOfxImageEffectContextFilter);
    testhost::Effect& general = plugin.contextDescriptor(kOfxImageEffectContextGeneral);
    // The parameters are compared by position with the page included, so the definition order must
    // match as well as the settings.
    ASSERT_EQ(filter.params().params().size(), general.params().params().size());
    for (size_t i = 0; i < filter.params().params().size(); ++i) {
        const testhost::Param& f = *filter.params().params()[i];
        const testhost::Param& g = *general.params().params()[i];
        EXPECT_EQ(f.name(), g.name());
        EXPECT_EQ(f.type(), g.type()) << f.name();
        EXPECT_EQ(writtenBy(f.properties()), writtenBy(g.properties())) << f.name();
    }
    ASSERT_EQ(filter.clips().size(), general.clips().size());
    for (size_t i = 0; i < filter.clips().size(); ++i) {
        EXPECT_EQ(filter.clips()[i]->name(), general.clips()[i]->name());
        EXPECT_EQ(writtenBy(filter.clips()[i]->properties()), writtenBy(general.clips()[i]->properties()));
    }
}

TEST_F(Describe, HostWithoutPagesStillGetsEveryParameter)
{
    HostConfig config;
    // The host reports that it has no pages, so the plug-in defines no page but still every
    // parameter, in order.
    config.pagesSupported = false;
    testhost::Plugin& plugin = describe(config);
    for (const char* context : {kOfxImageEffectContextFilter, kOfxImageEffectContextGeneral}) {
        testhost::Effect& desc = plugin.contextDescriptor(context);
        EXPECT_EQ(desc.params().find("Controls"), nullptr) << context;
        EXPECT_EQ(names(parameters(desc)), kParameterOrder) << context;
    }
}

// "Get LUT from Huemill" is hidden exactly in modal mode, as the settings say at describe time.
TEST_F(Describe, UpdateButtonHiddenInModalMode)
{
    // The button is hidden with no settings file, with an empty value, or with exactly "1". "0",
    // "2", "true" and " 1" with a leading blank all show it.
    const struct {
        const char* setting; // null: no settings file at all
        bool hidden;
    } cases[] = {
        {nullptr, true}, {"", true}, {"1", true}, {"0", false}, {"2", false}, {"true", false}, {" 1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting ? std::string("ModalPluginMode=") + c.setting : "no settings file");
        // The file is never removed, so the no-file case must come first. It is written before
        // describe because the flag is fixed at describe time.
        if (c.setting)
            setModalPluginMode(c.setting);
        testhost::Plugin& plugin = describe();
        for (const char* context : {kOfxImageEffectContextFilter, kOfxImageEffectContextGeneral}) {
            testhost::Param* update = plugin.contextDescriptor(context).params().find("update3dlut");
            ASSERT_NE(update, nullptr);
            EXPECT_EQ(update->properties().getInt(kOfxParamPropSecret), c.hidden ? 1 : 0) << context;
        }
    }
}

} // namespace

// The built bundle as a host first sees it: its exported symbols and plug-in list.
#include <dlfcn.h>

#include <string>

#include <gtest/gtest.h>

#include "ofx/api/OfxApi.h"

namespace {

// Opens the built bundle and looks up its two OFX entry points, as a host does before calling any
// action.
class BundleEntry : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Kept mapped like a host keeps it: the trace log lives until the process ends.
        module = dlopen(HUEMILL_BUNDLE_BINARY, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        ASSERT_NE(module, nullptr) << dlerror();
        // Each pointer is null when its symbol is not exported. The tests assert on them before
        // calling.
        count = reinterpret_cast<OfxGetNumberOfPluginsFunc*>(dlsym(module, "OfxGetNumberOfPlugins"));
        get = reinterpret_cast<OfxGetPluginFunc*>(dlsym(module, "OfxGetPlugin"));
    }
    void TearDown() override
    {
        // With RTLD_NODELETE, dlclose leaves the image mapped, so the plug-in's static state
        // outlives each test.
        if (module)
            dlclose(module);
    }

    void* module = nullptr;
    OfxGetNumberOfPluginsFunc* count = nullptr;
    OfxGetPluginFunc* get = nullptr;
};

TEST_F(BundleEntry, OffersOneImageEffectPlugin)
{
    ASSERT_NE(count, nullptr);
    ASSERT_NE(get, nullptr);
    ASSERT_EQ(count(), 1);
    OfxPlugin* plugin = get(0);
    ASSERT_NE(plugin, nullptr);
    EXPECT_STREQ(plugin->pluginApi, kOfxImageEffectPluginApi);
    EXPECT_EQ(plugin->apiVersion, 1);
    EXPECT_STREQ(plugin->pluginIdentifier, "openfx.HuemillPlugin");
    EXPECT_EQ(plugin->pluginVersionMajor, 1u);
    EXPECT_EQ(plugin->pluginVersionMinor, 0u);
    EXPECT_NE(plugin->setHost, nullptr);
    EXPECT_NE(plugin->mainEntry, nullptr);
    // The plug-in struct is static, so repeated calls return the same address.
    EXPECT_EQ(get(0), plugin) << "the same plug-in on every call";
}

TEST_F(BundleEntry, OutOfRangeIndexGivesNoPlugin)
{
    // -1, and any index at or past the single plug-in, gives null rather than reading out of
    // range.
    for (int nth : {-1, 1, 1000})
        EXPECT_EQ(get(nth), nullptr) << nth;
}

TEST_F(BundleEntry, ExportsOnlyTheTwoEntryPoints)
{
    // Symbols of the layer and the effect stay inside the bundle.
    for (const char* hidden : {"_ZN3OFX7Private9mainEntryEPKcPKvP20OfxPropertySetStructS6_RNS_13PluginFactoryE",
                               "_ZN3OFX3Log5printEPKcz", "_ZN3OFX6Plugin12getPluginIDsERSt6vectorIPNS_13PluginFactoryESaIS3_EE"})
        EXPECT_EQ(dlsym(module, hidden), nullptr) << hidden;
}

TEST_F(BundleEntry, ActionsWithoutAHostFailWithAStatus)
{
    OfxPlugin* plugin = get(0);
    ASSERT_NE(plugin, nullptr);
    // A host whose suite fetch returns null for every suite, so the plug-in can obtain no suite at
    // all.
    OfxHost noSuites{nullptr, [](OfxPropertySetHandle, const char*, int) -> const void* { return nullptr; }};
    plugin->setHost(&noSuites);
    // Each action must return a status instead of crashing: load reports a missing host feature,
    // describe fails, and a null action is a bad handle.
    EXPECT_EQ(plugin->mainEntry(kOfxActionLoad, nullptr, nullptr, nullptr), kOfxStatErrMissingHostFeature);
    EXPECT_EQ(plugin->mainEntry(kOfxActionDescribe, nullptr, nullptr, nullptr), kOfxStatFailed);
    EXPECT_EQ(plugin->mainEntry(nullptr, nullptr, nullptr, nullptr), kOfxStatErrBadHandle);
}

} // namespace

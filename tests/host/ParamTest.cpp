// The parameter suite: definition with every property of a type, values of each kind
// through varargs, keys and interpolation, edit blocks, and the misuse it refuses.
#include "tests/host/Effect.h"
#include "tests/host/Suites.h"
#include "tests/host/TestHost.h"

#include <gtest/gtest.h>

using namespace testhost;

namespace {

class ParamSuiteTest : public ::testing::Test {
protected:
    OfxPropertySetHandle define(const char* type, const char* name)
    {
        OfxPropertySetHandle props = nullptr;
        EXPECT_EQ(suite.paramDefine(descriptor.params().handle(), type, name, &props), kOfxStatOK) << name;
        return props;
    }
    // The instance, made once the descriptor is complete.
    Effect& instance()
    {
        if (!instance_)
            instance_ = std::make_unique<Effect>(descriptor, "instance");
        return *instance_;
    }
    OfxParamHandle handle(const char* name)
    {
        OfxParamHandle h = nullptr;
        EXPECT_EQ(suite.paramGetHandle(instance().params().handle(), name, &h, nullptr), kOfxStatOK) << name;
        return h;
    }

    TestHost host;
    const OfxParameterSuiteV1& suite = *parameterSuiteV1();
    const OfxPropertySuiteV1& props = *propertySuiteV1();
    Effect descriptor{EffectRole::ContextDescriptor, kOfxImageEffectContextFilter, "descriptor", "/b"};
    std::unique_ptr<Effect> instance_;
};

TEST_F(ParamSuiteTest, DefinesEachTypeWithItsProperties)
{
    const struct {
        const char* type;
        const char* property;  // one the type has
        const char* lacks;     // one it has not
    } cases[] = {
        {kOfxParamTypeDouble, kOfxParamPropIncrement, kOfxParamPropStringMode},
        {kOfxParamTypeInteger, kOfxParamPropMin, kOfxParamPropIncrement},
        {kOfxParamTypeString, kOfxParamPropStringMode, kOfxParamPropMin},
        {kOfxParamTypeCustom, kOfxParamPropCustomInterpCallbackV1, kOfxParamPropMin},
        {kOfxParamTypePushButton, kOfxParamPropSecret, kOfxParamPropDefault},
        {kOfxParamTypePage, kOfxParamPropPageChild, kOfxParamPropDefault},
        {kOfxParamTypeRGBA, kOfxParamPropDimensionLabel, kOfxParamPropStringMode},
        {kOfxParamTypeChoice, kOfxParamPropChoiceOption, kOfxParamPropMin},
        {kOfxParamTypeBoolean, kOfxParamPropAnimates, kOfxParamPropMax},
        {kOfxParamTypeGroup, kOfxParamPropGroupOpen, kOfxParamPropDefault},
    };
    for (const auto& c : cases) {
        OfxPropertySetHandle p = define(c.type, c.type);
        int dimension = 0;
        EXPECT_EQ(props.propGetDimension(p, c.property, &dimension), kOfxStatOK) << c.type << " " << c.property;
        EXPECT_EQ(props.propGetDimension(p, c.lacks, &dimension), kOfxStatErrUnknown) << c.type << " " << c.lacks;
        char* type = nullptr;
        props.propGetString(p, kOfxParamPropType, 0, &type);
        EXPECT_STREQ(type, c.type);
    }
    OfxPropertySetHandle p = define(kOfxParamTypeDouble, "blend");
    EXPECT_EQ(props.propSetString(p, kOfxPropLabel, 0, "Blend"), kOfxStatOK);
    EXPECT_EQ(props.propSetDouble(p, kOfxParamPropDefault, 0, 1.0), kOfxStatOK);
    EXPECT_EQ(props.propSetInt(p, kOfxParamPropUseHostOverlayHandle, 0, 1), kOfxStatOK);
    EXPECT_EQ(props.propSetInt(p, kOfxParamPropDefault, 0, 1), kOfxStatErrValue) << "double default set as int";
    EXPECT_EQ(props.propSetString(p, kOfxPropName, 0, "renamed"), kOfxStatErrValue) << "name is read-only";
    const Param& blend = *descriptor.params().find("blend");
    EXPECT_EQ(blend.properties().writtenNames(),
              (std::vector<std::string>{kOfxPropLabel, kOfxParamPropDefault, kOfxParamPropUseHostOverlayHandle}));
    EXPECT_EQ(descriptor.params().params().back()->name(), "blend") << "kept in definition order";
}

TEST_F(ParamSuiteTest, RefusesBadDefinitions)
{
    define(kOfxParamTypeInteger, "n");
    OfxParamSetHandle set = descriptor.params().handle();
    EXPECT_EQ(suite.paramDefine(set, kOfxParamTypeInteger, "n", nullptr), kOfxStatErrExists);
    EXPECT_EQ(suite.paramDefine(set, "OfxParamTypeNothing", "x", nullptr), kOfxStatErrUnknown);
    EXPECT_EQ(suite.paramDefine(set, kOfxParamTypeParametric, "curve", nullptr), kOfxStatErrUnsupported);
    EXPECT_EQ(suite.paramDefine(nullptr, kOfxParamTypeInteger, "y", nullptr), kOfxStatErrBadHandle);
    EXPECT_EQ(suite.paramDefine(instance().params().handle(), kOfxParamTypeInteger, "late", nullptr),
              kOfxStatErrBadHandle);
    OfxParamHandle missing;
    EXPECT_EQ(suite.paramGetHandle(set, "absent", &missing, nullptr), kOfxStatErrUnknown);
    EXPECT_EQ(host.journal().refusedCalls().size(), 6u);
}

TEST(ParamSuite, PagesAreRefusedByAHostWithout)
{
    HostConfig config;
    config.pagesSupported = false;
    TestHost host(config);
    Effect descriptor(EffectRole::ContextDescriptor, kOfxImageEffectContextFilter, "d", "/b");
    EXPECT_EQ(parameterSuiteV1()->paramDefine(descriptor.params().handle(), kOfxParamTypePage, "Controls", nullptr),
              kOfxStatErrUnsupported);
}

TEST_F(ParamSuiteTest, ValuesOfEveryKindTravelThroughVarargs)
{
    props.propSetInt(define(kOfxParamTypeInteger, "int"), kOfxParamPropDefault, 0, 4);
    props.propSetString(define(kOfxParamTypeString, "text"), kOfxParamPropDefault, 0, "start");
    define(kOfxParamTypeRGBA, "colour");
    define(kOfxParamTypeInteger2D, "size");
    define(kOfxParamTypeCustom, "blob");
    define(kOfxParamTypePushButton, "press");

    int i = 0;
    EXPECT_EQ(suite.paramGetValue(handle("int"), &i), kOfxStatOK);
    EXPECT_EQ(i, 4) << "the default";
    EXPECT_EQ(suite.paramSetValue(handle("int"), 9), kOfxStatOK);
    EXPECT_EQ(suite.paramGetValue(handle("int"), &i), kOfxStatOK);
    EXPECT_EQ(i, 9);

    const char* text = nullptr;
    EXPECT_EQ(suite.paramGetValue(handle("text"), &text), kOfxStatOK);
    EXPECT_STREQ(text, "start");
    EXPECT_EQ(suite.paramSetValue(handle("text"), "changed"), kOfxStatOK);
    EXPECT_EQ(suite.paramGetValue(handle("text"), &text), kOfxStatOK);
    EXPECT_STREQ(text, "changed");

    EXPECT_EQ(suite.paramSetValue(handle("colour"), 0.1, 0.2, 0.3, 0.4), kOfxStatOK);
    double r, g, b, a;
    EXPECT_EQ(suite.paramGetValue(handle("colour"), &r, &g, &b, &a), kOfxStatOK);
    EXPECT_EQ(a, 0.4);
    EXPECT_EQ(suite.paramSetValue(handle("size"), 640, 480), kOfxStatOK);
    int w, h;
    EXPECT_EQ(suite.paramGetValue(handle("size"), &w, &h), kOfxStatOK);
    EXPECT_EQ(h, 480);
    EXPECT_EQ(suite.paramSetValue(handle("blob"), "AAAA"), kOfxStatOK);
    EXPECT_EQ(instance().params().find("blob")->getString(), "AAAA");

    EXPECT_EQ(suite.paramGetValue(handle("press"), &i), kOfxStatErrBadHandle) << "a button has no value";
    OfxParamHandle described;
    suite.paramGetHandle(descriptor.params().handle(), "int", &described, nullptr);
    EXPECT_EQ(suite.paramSetValue(described, 1), kOfxStatErrBadHandle) << "a descriptor has no value";

    const auto writes = host.journal().valueWrites();
    ASSERT_EQ(writes.size(), 5u);
    EXPECT_EQ(writes[0].param, "int");
    EXPECT_EQ(writes[0].value, "9");
    EXPECT_EQ(writes[1].value, "\"changed\"");
    EXPECT_EQ(writes[3].value, "640, 480");
}

TEST_F(ParamSuiteTest, KeysInterpolateAndCanBeDeleted)
{
    define(kOfxParamTypeDouble, "blend");
    define(kOfxParamTypeString, "label");
    OfxParamHandle blend = handle("blend");
    EXPECT_EQ(suite.paramSetValueAtTime(blend, 10.0, 1.0), kOfxStatOK);
    EXPECT_EQ(suite.paramSetValueAtTime(blend, 0.0, 0.0), kOfxStatOK);
    double v = -1;
    EXPECT_EQ(suite.paramGetValueAtTime(blend, 2.5, &v), kOfxStatOK);
    EXPECT_DOUBLE_EQ(v, 0.25);
    EXPECT_EQ(suite.paramGetValueAtTime(blend, 20.0, &v), kOfxStatOK);
    EXPECT_DOUBLE_EQ(v, 1.0);
    EXPECT_EQ(suite.paramGetDerivative(blend, 5.0, &v), kOfxStatOK);
    EXPECT_NEAR(v, 0.1, 1e-9);
    EXPECT_EQ(suite.paramGetIntegral(blend, 0.0, 10.0, &v), kOfxStatOK);
    EXPECT_NEAR(v, 5.0, 1e-9);

    unsigned keys = 0;
    EXPECT_EQ(suite.paramGetNumKeys(blend, &keys), kOfxStatOK);
    EXPECT_EQ(keys, 2u);
    OfxTime t = -1;
    EXPECT_EQ(suite.paramGetKeyTime(blend, 1, &t), kOfxStatOK);
    EXPECT_EQ(t, 10.0);
    EXPECT_EQ(suite.paramGetKeyTime(blend, 2, &t), kOfxStatErrBadIndex);
    int index = -1;
    EXPECT_EQ(suite.paramGetKeyIndex(blend, 5.0, -1, &index), kOfxStatOK);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(suite.paramGetKeyIndex(blend, 5.0, 1, &index), kOfxStatOK);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(suite.paramGetKeyIndex(blend, 5.0, 0, &index), kOfxStatFailed);

    EXPECT_EQ(suite.paramDeleteKey(blend, 3.0), kOfxStatErrBadIndex);
    EXPECT_EQ(suite.paramDeleteKey(blend, 0.0), kOfxStatOK);
    EXPECT_EQ(instance().params().find("blend")->properties().getInt(kOfxParamPropIsAnimating), 1);
    EXPECT_EQ(suite.paramDeleteAllKeys(blend), kOfxStatOK);
    EXPECT_EQ(suite.paramGetNumKeys(blend, &keys), kOfxStatOK);
    EXPECT_EQ(keys, 0u);
    EXPECT_EQ(suite.paramGetValueAtTime(blend, 0.0, &v), kOfxStatOK);
    EXPECT_DOUBLE_EQ(v, 1.0) << "the last key's value stays";

    OfxParamHandle label = handle("label");
    suite.paramSetValueAtTime(label, 0.0, "a");
    suite.paramSetValueAtTime(label, 10.0, "b");
    const char* text = nullptr;
    suite.paramGetValueAtTime(label, 9.0, &text);
    EXPECT_STREQ(text, "a") << "strings step";
}

TEST_F(ParamSuiteTest, EditBlocksNameTheWritesInside)
{
    define(kOfxParamTypeInteger, "n");
    OfxParamSetHandle set = instance().params().handle();
    EXPECT_EQ(suite.paramEditBegin(set, "store"), kOfxStatOK);
    suite.paramSetValue(handle("n"), 1);
    EXPECT_EQ(suite.paramEditEnd(set), kOfxStatOK);
    suite.paramSetValue(handle("n"), 2);
    EXPECT_EQ(suite.paramEditEnd(set), kOfxStatFailed) << "no block open";

    const auto writes = host.journal().valueWrites();
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0].editBlock, "store");
    EXPECT_EQ(writes[1].editBlock, "");
    const auto blocks = host.journal().editBlocks();
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_FALSE(blocks[0].ended);
    EXPECT_TRUE(blocks[1].ended);
}

TEST_F(ParamSuiteTest, CopiesValuesAndKeysBetweenParametersOfOneType)
{
    define(kOfxParamTypeDouble, "from");
    define(kOfxParamTypeDouble, "to");
    define(kOfxParamTypeInteger, "other");
    suite.paramSetValueAtTime(handle("from"), 1.0, 3.0);
    EXPECT_EQ(suite.paramCopy(handle("to"), handle("from"), 2.0, nullptr), kOfxStatOK);
    EXPECT_EQ(instance().params().find("to")->keyTimes(), std::vector<double>{3.0});
    EXPECT_EQ(suite.paramCopy(handle("other"), handle("from"), 0.0, nullptr), kOfxStatErrValue);
}

}  // namespace

// The parameter suite: definition with every property of a type, values of each kind
// through varargs, keys and interpolation, edit blocks, and the misuse it refuses.
#include "tests/host/Effect.h"
#include "tests/host/Suites.h"
#include "tests/host/TestHost.h"

#include <gtest/gtest.h>

using namespace testhost;

namespace {

// The host member is declared first, so it is built before the descriptor and destroyed after it
// and the instance.
class ParamSuiteTest : public ::testing::Test {
protected:
    // Returns the new parameter's property handle, or nullptr after flagging the failure with the
    // parameter's name.
    ofx::PropertySetHandle define(const char* type, const char* name)
    {
        ofx::PropertySetHandle props = nullptr;
        EXPECT_EQ(suite.paramDefine(descriptor.params().handle(), type, name, &props), ofx::kStatOK) << name;
        return props;
    }
    // The instance, made once the descriptor is complete.
    Effect& instance()
    {
        if (!instance_)
            instance_ = std::make_unique<Effect>(descriptor, "instance");
        return *instance_;
    }
    // Looks names up in the instance's set, so handles returned here carry values, unlike
    // descriptor handles.
    ofx::ParamHandle handle(const char* name)
    {
        ofx::ParamHandle h = nullptr;
        EXPECT_EQ(suite.paramGetHandle(instance().params().handle(), name, &h, nullptr), ofx::kStatOK) << name;
        return h;
    }

    TestHost host;
    const ofx::ParameterSuiteV1& suite = *parameterSuiteV1();
    const ofx::PropertySuiteV1& props = *propertySuiteV1();
    Effect descriptor{EffectRole::ContextDescriptor, ofx::kImageEffectContextFilter, "descriptor", "/b"};
    std::unique_ptr<Effect> instance_;
};

TEST_F(ParamSuiteTest, DefinesEachTypeWithItsProperties)
{
    // Each case checks one property the type must have and one it must not, the latter through
    // propGetDimension returning kStatErrUnknown.
    const struct {
        const char* type;
        const char* property;  // one the type has
        const char* lacks;     // one it has not
    } cases[] = {
        {ofx::kParamTypeDouble, ofx::kParamPropIncrement, ofx::kParamPropStringMode},
        {ofx::kParamTypeInteger, ofx::kParamPropMin, ofx::kParamPropIncrement},
        {ofx::kParamTypeString, ofx::kParamPropStringMode, ofx::kParamPropMin},
        {ofx::kParamTypeCustom, ofx::kParamPropCustomInterpCallbackV1, ofx::kParamPropMin},
        {ofx::kParamTypePushButton, ofx::kParamPropSecret, ofx::kParamPropDefault},
        {ofx::kParamTypePage, ofx::kParamPropPageChild, ofx::kParamPropDefault},
        {ofx::kParamTypeRGBA, ofx::kParamPropDimensionLabel, ofx::kParamPropStringMode},
        {ofx::kParamTypeChoice, ofx::kParamPropChoiceOption, ofx::kParamPropMin},
        {ofx::kParamTypeBoolean, ofx::kParamPropAnimates, ofx::kParamPropMax},
        {ofx::kParamTypeGroup, ofx::kParamPropGroupOpen, ofx::kParamPropDefault},
    };
    for (const auto& c : cases) {
        ofx::PropertySetHandle p = define(c.type, c.type);
        int dimension = 0;
        EXPECT_EQ(props.propGetDimension(p, c.property, &dimension), ofx::kStatOK) << c.type << " " << c.property;
        EXPECT_EQ(props.propGetDimension(p, c.lacks, &dimension), ofx::kStatErrUnknown) << c.type << " " << c.lacks;
        char* type = nullptr;
        props.propGetString(p, ofx::kParamPropType, 0, &type);
        EXPECT_STREQ(type, c.type);
    }
    // Only successful writes are listed by writtenNames: the int written to a double default and
    // the read-only name are refused and left out. Setting UseHostOverlayHandle succeeds only when
    // the default HostConfig has hostOverlayHandles on.
    ofx::PropertySetHandle p = define(ofx::kParamTypeDouble, "blend");
    EXPECT_EQ(props.propSetString(p, ofx::kPropLabel, 0, "Blend"), ofx::kStatOK);
    EXPECT_EQ(props.propSetDouble(p, ofx::kParamPropDefault, 0, 1.0), ofx::kStatOK);
    EXPECT_EQ(props.propSetInt(p, ofx::kParamPropUseHostOverlayHandle, 0, 1), ofx::kStatOK);
    EXPECT_EQ(props.propSetInt(p, ofx::kParamPropDefault, 0, 1), ofx::kStatErrValue) << "double default set as int";
    EXPECT_EQ(props.propSetString(p, ofx::kPropName, 0, "renamed"), ofx::kStatErrValue) << "name is read-only";
    const Param& blend = *descriptor.params().find("blend");
    EXPECT_EQ(blend.properties().writtenNames(),
              (std::vector<std::string>{ofx::kPropLabel, ofx::kParamPropDefault, ofx::kParamPropUseHostOverlayHandle}));
    EXPECT_EQ(descriptor.params().params().back()->name(), "blend") << "kept in definition order";
}

// Six refusals are journaled: duplicate name, unknown type, parametric type, null set, definition
// on an instance set, and lookup of an absent name; the first definition succeeds and is not
// counted.
TEST_F(ParamSuiteTest, RefusesBadDefinitions)
{
    define(ofx::kParamTypeInteger, "n");
    ofx::ParamSetHandle set = descriptor.params().handle();
    EXPECT_EQ(suite.paramDefine(set, ofx::kParamTypeInteger, "n", nullptr), ofx::kStatErrExists);
    EXPECT_EQ(suite.paramDefine(set, "OfxParamTypeNothing", "x", nullptr), ofx::kStatErrUnknown);
    EXPECT_EQ(suite.paramDefine(set, ofx::kParamTypeParametric, "curve", nullptr), ofx::kStatErrUnsupported);
    EXPECT_EQ(suite.paramDefine(nullptr, ofx::kParamTypeInteger, "y", nullptr), ofx::kStatErrBadHandle);
    EXPECT_EQ(suite.paramDefine(instance().params().handle(), ofx::kParamTypeInteger, "late", nullptr),
              ofx::kStatErrBadHandle);
    ofx::ParamHandle missing;
    EXPECT_EQ(suite.paramGetHandle(set, "absent", &missing, nullptr), ofx::kStatErrUnknown);
    EXPECT_EQ(host.journal().refusedCalls().size(), 6u);
}

// With pages turned off the page type is refused as unsupported before it is checked against the
// type table.
TEST(ParamSuite, PagesAreRefusedByAHostWithout)
{
    HostConfig config;
    config.pagesSupported = false;
    TestHost host(config);
    Effect descriptor(EffectRole::ContextDescriptor, ofx::kImageEffectContextFilter, "d", "/b");
    EXPECT_EQ(parameterSuiteV1()->paramDefine(descriptor.params().handle(), ofx::kParamTypePage, "Controls", nullptr),
              ofx::kStatErrUnsupported);
}

// Arguments follow each type's varargs form: int for integer, const char* for string and custom,
// four doubles for RGBA, two ints for Integer2D.
TEST_F(ParamSuiteTest, ValuesOfEveryKindTravelThroughVarargs)
{
    props.propSetInt(define(ofx::kParamTypeInteger, "int"), ofx::kParamPropDefault, 0, 4);
    props.propSetString(define(ofx::kParamTypeString, "text"), ofx::kParamPropDefault, 0, "start");
    define(ofx::kParamTypeRGBA, "colour");
    define(ofx::kParamTypeInteger2D, "size");
    define(ofx::kParamTypeCustom, "blob");
    define(ofx::kParamTypePushButton, "press");

    int i = 0;
    EXPECT_EQ(suite.paramGetValue(handle("int"), &i), ofx::kStatOK);
    EXPECT_EQ(i, 4) << "the default";
    EXPECT_EQ(suite.paramSetValue(handle("int"), 9), ofx::kStatOK);
    EXPECT_EQ(suite.paramGetValue(handle("int"), &i), ofx::kStatOK);
    EXPECT_EQ(i, 9);

    const char* text = nullptr;
    EXPECT_EQ(suite.paramGetValue(handle("text"), &text), ofx::kStatOK);
    EXPECT_STREQ(text, "start");
    EXPECT_EQ(suite.paramSetValue(handle("text"), "changed"), ofx::kStatOK);
    EXPECT_EQ(suite.paramGetValue(handle("text"), &text), ofx::kStatOK);
    EXPECT_STREQ(text, "changed");

    EXPECT_EQ(suite.paramSetValue(handle("colour"), 0.1, 0.2, 0.3, 0.4), ofx::kStatOK);
    double r, g, b, a;
    EXPECT_EQ(suite.paramGetValue(handle("colour"), &r, &g, &b, &a), ofx::kStatOK);
    EXPECT_EQ(a, 0.4);
    EXPECT_EQ(suite.paramSetValue(handle("size"), 640, 480), ofx::kStatOK);
    int w, h;
    EXPECT_EQ(suite.paramGetValue(handle("size"), &w, &h), ofx::kStatOK);
    EXPECT_EQ(h, 480);
    EXPECT_EQ(suite.paramSetValue(handle("blob"), "AAAA"), ofx::kStatOK);
    EXPECT_EQ(instance().params().find("blob")->getString(), "AAAA");

    // The button is an instance, but of a type with no value, so it is refused like a descriptor.
    EXPECT_EQ(suite.paramGetValue(handle("press"), &i), ofx::kStatErrBadHandle) << "a button has no value";
    ofx::ParamHandle described;
    suite.paramGetHandle(descriptor.params().handle(), "int", &described, nullptr);
    EXPECT_EQ(suite.paramSetValue(described, 1), ofx::kStatErrBadHandle) << "a descriptor has no value";

    // Five writes are journaled, in order int, text, colour, size, blob; the two refused calls add
    // none, so index 3 is the size.
    const auto writes = host.journal().valueWrites();
    ASSERT_EQ(writes.size(), 5u);
    EXPECT_EQ(writes[0].param, "int");
    EXPECT_EQ(writes[0].value, "9");
    EXPECT_EQ(writes[1].value, "\"changed\"");
    EXPECT_EQ(writes[3].value, "640, 480");
}

// Keys are set out of order and sorted by time, so key 1 is at 10.0. Between keys 0→0 and 10→1:
// time 2.5 gives 0.25, time 20 past the last key gives 1.0, the slope at 5 is 0.1, and the area
// from 0 to 10 is 0.5 × (0 + 1) × 10 = 5.
TEST_F(ParamSuiteTest, KeysInterpolateAndCanBeDeleted)
{
    define(ofx::kParamTypeDouble, "blend");
    define(ofx::kParamTypeString, "label");
    ofx::ParamHandle blend = handle("blend");
    EXPECT_EQ(suite.paramSetValueAtTime(blend, 10.0, 1.0), ofx::kStatOK);
    EXPECT_EQ(suite.paramSetValueAtTime(blend, 0.0, 0.0), ofx::kStatOK);
    double v = -1;
    EXPECT_EQ(suite.paramGetValueAtTime(blend, 2.5, &v), ofx::kStatOK);
    EXPECT_DOUBLE_EQ(v, 0.25);
    EXPECT_EQ(suite.paramGetValueAtTime(blend, 20.0, &v), ofx::kStatOK);
    EXPECT_DOUBLE_EQ(v, 1.0);
    EXPECT_EQ(suite.paramGetDerivative(blend, 5.0, &v), ofx::kStatOK);
    EXPECT_NEAR(v, 0.1, 1e-9);
    EXPECT_EQ(suite.paramGetIntegral(blend, 0.0, 10.0, &v), ofx::kStatOK);
    EXPECT_NEAR(v, 5.0, 1e-9);

    unsigned keys = 0;
    EXPECT_EQ(suite.paramGetNumKeys(blend, &keys), ofx::kStatOK);
    EXPECT_EQ(keys, 2u);
    ofx::Time t = -1;
    EXPECT_EQ(suite.paramGetKeyTime(blend, 1, &t), ofx::kStatOK);
    EXPECT_EQ(t, 10.0);
    EXPECT_EQ(suite.paramGetKeyTime(blend, 2, &t), ofx::kStatErrBadIndex);
    int index = -1;
    // From time 5, direction -1 finds the key at 0.0 (index 0) and direction 1 the key at 10.0
    // (index 1); direction 0 fails because no key sits exactly at 5.
    EXPECT_EQ(suite.paramGetKeyIndex(blend, 5.0, -1, &index), ofx::kStatOK);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(suite.paramGetKeyIndex(blend, 5.0, 1, &index), ofx::kStatOK);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(suite.paramGetKeyIndex(blend, 5.0, 0, &index), ofx::kStatFailed);

    // No key at 3.0, so the delete is refused. After deleting 0.0 the key at 10.0 remains, so the
    // parameter is still animating; after deleting all keys the static value is that key's 1.0.
    EXPECT_EQ(suite.paramDeleteKey(blend, 3.0), ofx::kStatErrBadIndex);
    EXPECT_EQ(suite.paramDeleteKey(blend, 0.0), ofx::kStatOK);
    EXPECT_EQ(instance().params().find("blend")->properties().getInt(ofx::kParamPropIsAnimating), 1);
    EXPECT_EQ(suite.paramDeleteAllKeys(blend), ofx::kStatOK);
    EXPECT_EQ(suite.paramGetNumKeys(blend, &keys), ofx::kStatOK);
    EXPECT_EQ(keys, 0u);
    EXPECT_EQ(suite.paramGetValueAtTime(blend, 0.0, &v), ofx::kStatOK);
    EXPECT_DOUBLE_EQ(v, 1.0) << "the last key's value stays";

    // String keys step: at 9.0 the earlier key's "a" still holds.
    ofx::ParamHandle label = handle("label");
    suite.paramSetValueAtTime(label, 0.0, "a");
    suite.paramSetValueAtTime(label, 10.0, "b");
    const char* text = nullptr;
    suite.paramGetValueAtTime(label, 9.0, &text);
    EXPECT_STREQ(text, "a") << "strings step";
}

// The first write happens inside the "store" block and the second after it closes; the second end
// has no block to close and fails.
TEST_F(ParamSuiteTest, EditBlocksNameTheWritesInside)
{
    define(ofx::kParamTypeInteger, "n");
    ofx::ParamSetHandle set = instance().params().handle();
    EXPECT_EQ(suite.paramEditBegin(set, "store"), ofx::kStatOK);
    suite.paramSetValue(handle("n"), 1);
    EXPECT_EQ(suite.paramEditEnd(set), ofx::kStatOK);
    suite.paramSetValue(handle("n"), 2);
    EXPECT_EQ(suite.paramEditEnd(set), ofx::kStatFailed) << "no block open";

    const auto writes = host.journal().valueWrites();
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0].editBlock, "store");
    EXPECT_EQ(writes[1].editBlock, "");
    // The begin and the successful end are each journaled, the begin with ended false; the failed
    // end adds nothing.
    const auto blocks = host.journal().editBlocks();
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_FALSE(blocks[0].ended);
    EXPECT_TRUE(blocks[1].ended);
}

// The key at 1.0 copied with offset 2.0 lands at 3.0; copying a double parameter onto an integer
// one is refused because the types differ.
TEST_F(ParamSuiteTest, CopiesValuesAndKeysBetweenParametersOfOneType)
{
    define(ofx::kParamTypeDouble, "from");
    define(ofx::kParamTypeDouble, "to");
    define(ofx::kParamTypeInteger, "other");
    suite.paramSetValueAtTime(handle("from"), 1.0, 3.0);
    EXPECT_EQ(suite.paramCopy(handle("to"), handle("from"), 2.0, nullptr), ofx::kStatOK);
    EXPECT_EQ(instance().params().find("to")->keyTimes(), std::vector<double>{3.0});
    EXPECT_EQ(suite.paramCopy(handle("other"), handle("from"), 0.0, nullptr), ofx::kStatErrValue);
}

}  // namespace

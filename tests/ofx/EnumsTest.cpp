/*
 * Checks the OFX layer's conversions between the API's string constants and its enums. Contexts
 * are tested in both directions, and unknown context names must give eContextNone. Bit depths and
 * pixel components map to enums together with their byte size and component count. Names outside
 * the listed depth and component constants become custom with a size or count of 0. A few change
 * reasons, render safeties, premultiplication and field values are checked one by one.
 */
#include <gtest/gtest.h>

#include "ofx/Enums.h"
#include "ofx/api/OfxApi.h"

namespace {

TEST(Enums, ContextsRoundTrip)
{
    const std::pair<OFX::ContextEnum, const char*> table[] = {
        {OFX::eContextGenerator, kOfxImageEffectContextGenerator},
        {OFX::eContextFilter, kOfxImageEffectContextFilter},
        {OFX::eContextTransition, kOfxImageEffectContextTransition},
        {OFX::eContextPaint, kOfxImageEffectContextPaint},
        {OFX::eContextGeneral, kOfxImageEffectContextGeneral},
        {OFX::eContextRetimer, kOfxImageEffectContextRetimer},
    };
    // Each context must map to its string and back, so a row bound to the wrong name fails both
    // checks.
    for (const auto& [value, name] : table) {
        EXPECT_STREQ(OFX::mapContextEnumToString(value), name);
        EXPECT_EQ(OFX::mapContextStringToEnum(name), value) << name;
    }
    // The empty string, an unlisted context and a short lower-case word all give eContextNone, so
    // matching is on the whole constant.
    for (const char* unknown : {"", "OfxImageEffectContextSomethingNew", "filter"})
        EXPECT_EQ(OFX::mapContextStringToEnum(unknown), OFX::eContextNone) << unknown;
}

TEST(Enums, PixelFormatsAndTheirSizes)
{
    struct Depth {
        const char* name;
        OFX::BitDepthEnum value;
        int bytes;
    };
    // A depth name outside the listed constants maps to eBitDepthCustom, whose byte size is 0, the
    // same as for none.
    const Depth depths[] = {
        {kOfxBitDepthNone, OFX::eBitDepthNone, 0},     {kOfxBitDepthByte, OFX::eBitDepthUByte, 1},
        {kOfxBitDepthShort, OFX::eBitDepthUShort, 2},  {kOfxBitDepthHalf, OFX::eBitDepthHalf, 2},
        {kOfxBitDepthFloat, OFX::eBitDepthFloat, 4},   {"OfxBitDepthDouble", OFX::eBitDepthCustom, 0},
    };
    for (const Depth& d : depths) {
        EXPECT_EQ(OFX::mapBitDepthStringToEnum(d.name), d.value) << d.name;
        EXPECT_EQ(OFX::bytesPerComponent(d.value), d.bytes) << d.name;
    }

    struct Components {
        const char* name;
        OFX::PixelComponentEnum value;
        int count;
    };
    // YUVA maps to custom, and custom, like none, has 0 components.
    const Components components[] = {
        {kOfxImageComponentNone, OFX::ePixelComponentNone, 0},
        {kOfxImageComponentRGBA, OFX::ePixelComponentRGBA, 4},
        {kOfxImageComponentRGB, OFX::ePixelComponentRGB, 3},
        {kOfxImageComponentAlpha, OFX::ePixelComponentAlpha, 1},
        {kOfxImageComponentYUVA, OFX::ePixelComponentCustom, 0},
    };
    for (const Components& c : components) {
        EXPECT_EQ(OFX::mapPixelComponentStringToEnum(c.name), c.value) << c.name;
        EXPECT_EQ(OFX::componentCount(c.value), c.count) << c.name;
    }
    EXPECT_STREQ(OFX::mapBitDepthEnumToString(OFX::eBitDepthFloat), "OfxBitDepthFloat");
    EXPECT_STREQ(OFX::mapPixelComponentEnumToString(OFX::ePixelComponentAlpha), "OfxImageComponentAlpha");
}

TEST(Enums, ChangeReasonsAndSafety)
{
    EXPECT_EQ(OFX::mapChangeReasonStringToEnum(kOfxChangeUserEdited), OFX::eChangeUserEdit);
    EXPECT_EQ(OFX::mapChangeReasonStringToEnum(kOfxChangePluginEdited), OFX::eChangePluginEdit);
    EXPECT_EQ(OFX::mapChangeReasonStringToEnum(kOfxChangeTime), OFX::eChangeTime);
    EXPECT_STREQ(OFX::mapRenderSafetyEnumToString(OFX::eRenderUnsafe), "OfxImageEffectRenderUnsafe");
    EXPECT_STREQ(OFX::mapRenderSafetyEnumToString(OFX::eRenderFullySafe), "OfxImageEffectRenderFullySafe");
    EXPECT_STREQ(OFX::mapPreMultiplicationEnumToString(OFX::eImagePreMultiplied), "OfxImageAlphaPremultiplied");
    EXPECT_EQ(OFX::mapFieldStringToEnum(kOfxImageFieldLower), OFX::eFieldLower);
}

} // namespace

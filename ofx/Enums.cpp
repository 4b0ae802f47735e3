/*
 * Converts the toolkit's enums to the OFX API's strings and back through small tables searched in
 * order. toString answers with the first match's name, or with the table's first name for a value
 * that is not listed. toEnum answers with the first entry whose name is non-empty and matches, or
 * with a fallback the caller gives. Because custom depths and components write the none string,
 * such values do not survive a round trip.
 */
#include "ofx/Enums.h"

#include "ofx/api/OfxApi.h"

namespace OFX {

namespace {

template <typename E> struct Mapping {
    E value;
    const char* name;
};

// toEnum skips the empty name for eContextNone, so this value is only ever produced by reading
// through the fallback.
const Mapping<ContextEnum> kContexts[] = {
    {eContextNone, ""},
    {eContextGenerator, kOfxImageEffectContextGenerator},
    {eContextFilter, kOfxImageEffectContextFilter},
    {eContextTransition, kOfxImageEffectContextTransition},
    {eContextPaint, kOfxImageEffectContextPaint},
    {eContextGeneral, kOfxImageEffectContextGeneral},
    {eContextRetimer, kOfxImageEffectContextRetimer},
};

// eBitDepthCustom writes kOfxBitDepthNone, which reads back as eBitDepthNone; only the fallback
// ever produces eBitDepthCustom.
const Mapping<BitDepthEnum> kDepths[] = {
    {eBitDepthNone, kOfxBitDepthNone},   {eBitDepthUByte, kOfxBitDepthByte},
    {eBitDepthUShort, kOfxBitDepthShort}, {eBitDepthHalf, kOfxBitDepthHalf},
    {eBitDepthFloat, kOfxBitDepthFloat},  {eBitDepthCustom, kOfxBitDepthNone},
};

const Mapping<PixelComponentEnum> kComponents[] = {
    {ePixelComponentNone, kOfxImageComponentNone},   {ePixelComponentRGBA, kOfxImageComponentRGBA},
    {ePixelComponentRGB, kOfxImageComponentRGB},     {ePixelComponentAlpha, kOfxImageComponentAlpha},
    {ePixelComponentCustom, kOfxImageComponentNone},
};

const Mapping<PreMultiplicationEnum> kPremults[] = {
    {eImageOpaque, kOfxImageOpaque},
    {eImagePreMultiplied, kOfxImagePreMultiplied},
    {eImageUnPreMultiplied, kOfxImageUnPreMultiplied},
};

const Mapping<FieldEnum> kFields[] = {
    {eFieldNone, kOfxImageFieldNone},
    {eFieldBoth, kOfxImageFieldBoth},
    {eFieldLower, kOfxImageFieldLower},
    {eFieldUpper, kOfxImageFieldUpper},
};

const Mapping<RenderSafetyEnum> kSafeties[] = {
    {eRenderUnsafe, kOfxImageEffectRenderUnsafe},
    {eRenderInstanceSafe, kOfxImageEffectRenderInstanceSafe},
    {eRenderFullySafe, kOfxImageEffectRenderFullySafe},
};

// This table is only read from strings: no function here turns a reason into a string.
const Mapping<InstanceChangeReason> kReasons[] = {
    {eChangeUserEdit, kOfxChangeUserEdited},
    {eChangePluginEdit, kOfxChangePluginEdited},
    {eChangeTime, kOfxChangeTime},
};

const Mapping<StringTypeEnum> kStringTypes[] = {
    {eStringTypeSingleLine, kOfxParamStringIsSingleLine},
    {eStringTypeMultiLine, kOfxParamStringIsMultiLine},
    {eStringTypeFilePath, kOfxParamStringIsFilePath},
    {eStringTypeDirectoryPath, kOfxParamStringIsDirectoryPath},
    {eStringTypeLabel, kOfxParamStringIsLabel},
    {eStringTypeRichTextFormat, kOfxParamStringIsRichTextFormat},
};

const Mapping<MessageTypeEnum> kMessageTypes[] = {
    {eMessageFatal, kOfxMessageFatal},     {eMessageError, kOfxMessageError},
    {eMessageWarning, kOfxMessageWarning}, {eMessageMessage, kOfxMessageMessage},
    {eMessageLog, kOfxMessageLog},         {eMessageQuestion, kOfxMessageQuestion},
};

// For example, a depth value that is not listed gives kOfxBitDepthNone, the first entry's name.
template <typename E, size_t N> const char* toString(const Mapping<E> (&table)[N], E value)
{
    for (const auto& m : table)
        if (m.value == value)
            return m.name;
    return table[0].name;
}

// Entries with empty names never match.
template <typename E, size_t N> E toEnum(const Mapping<E> (&table)[N], const std::string& s, E fallback)
{
    for (const auto& m : table)
        if (s == m.name && *m.name)
            return m.value;
    return fallback;
}

} // namespace

const char* mapContextEnumToString(ContextEnum v) { return toString(kContexts, v); }
const char* mapBitDepthEnumToString(BitDepthEnum v) { return toString(kDepths, v); }
const char* mapPixelComponentEnumToString(PixelComponentEnum v) { return toString(kComponents, v); }
const char* mapPreMultiplicationEnumToString(PreMultiplicationEnum v) { return toString(kPremults, v); }
const char* mapFieldEnumToString(FieldEnum v) { return toString(kFields, v); }
const char* mapRenderSafetyEnumToString(RenderSafetyEnum v) { return toString(kSafeties, v); }
const char* mapStringTypeEnumToString(StringTypeEnum v) { return toString(kStringTypes, v); }
const char* mapMessageTypeEnumToString(MessageTypeEnum v) { return toString(kMessageTypes, v); }

ContextEnum mapContextStringToEnum(const std::string& s) { return toEnum(kContexts, s, eContextNone); }

BitDepthEnum mapBitDepthStringToEnum(const std::string& s)
{
    // The none string gives eBitDepthNone, while a depth string not in the table, such as a host's
    // own, gives eBitDepthCustom.
    return s == kOfxBitDepthNone ? eBitDepthNone : toEnum(kDepths, s, eBitDepthCustom);
}

PixelComponentEnum mapPixelComponentStringToEnum(const std::string& s)
{
    return s == kOfxImageComponentNone ? ePixelComponentNone : toEnum(kComponents, s, ePixelComponentCustom);
}

PreMultiplicationEnum mapPreMultiplicationStringToEnum(const std::string& s)
{
    // A premultiplication string that is not listed is read as opaque.
    return toEnum(kPremults, s, eImageOpaque);
}

FieldEnum mapFieldStringToEnum(const std::string& s) { return toEnum(kFields, s, eFieldNone); }

InstanceChangeReason mapChangeReasonStringToEnum(const std::string& s)
{
    // An unknown reason is read as a user edit.
    return toEnum(kReasons, s, eChangeUserEdit);
}

// Gives the storage size of one component: a float RGBA pixel takes 4 × 4 = 16 bytes, and none and
// custom depths give 0.
int bytesPerComponent(BitDepthEnum depth)
{
    switch (depth) {
    case eBitDepthUByte: return 1;
    case eBitDepthUShort:
    case eBitDepthHalf: return 2;
    case eBitDepthFloat: return 4;
    default: return 0;
    }
}

int componentCount(PixelComponentEnum components)
{
    // Custom and none components give 0, so a byte size computed from them is 0 too.
    switch (components) {
    case ePixelComponentRGBA: return 4;
    case ePixelComponentRGB: return 3;
    case ePixelComponentAlpha: return 1;
    default: return 0;
    }
}

} // namespace OFX

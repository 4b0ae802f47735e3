#pragma once

#include <string>

// The enumerations of the C++ layer and their OFX string values.
namespace OFX {

enum ContextEnum {
    eContextNone,
    eContextGenerator,
    eContextFilter,
    eContextTransition,
    eContextPaint,
    eContextGeneral,
    eContextRetimer,
};

enum BitDepthEnum {
    eBitDepthNone,
    eBitDepthUByte,
    eBitDepthUShort,
    eBitDepthHalf,
    eBitDepthFloat,
    eBitDepthCustom, // a depth this layer does not know
};

enum PixelComponentEnum {
    ePixelComponentNone,
    ePixelComponentRGBA,
    ePixelComponentRGB,
    ePixelComponentAlpha,
    ePixelComponentCustom, // components this layer does not know
};

enum PreMultiplicationEnum {
    eImageOpaque,
    eImagePreMultiplied,
    eImageUnPreMultiplied,
};

enum FieldEnum {
    eFieldNone,
    eFieldBoth,
    eFieldLower,
    eFieldUpper,
};

enum RenderSafetyEnum {
    eRenderUnsafe,
    eRenderInstanceSafe,
    eRenderFullySafe,
};

enum InstanceChangeReason {
    eChangeUserEdit,
    eChangePluginEdit,
    eChangeTime,
};

enum StringTypeEnum {
    eStringTypeSingleLine,
    eStringTypeMultiLine,
    eStringTypeFilePath,
    eStringTypeDirectoryPath,
    eStringTypeLabel,
    eStringTypeRichTextFormat,
};

enum MessageTypeEnum {
    eMessageFatal,
    eMessageError,
    eMessageWarning,
    eMessageMessage,
    eMessageLog,
    eMessageQuestion,
};

enum MessageReplyEnum {
    eMessageReplyOK,
    eMessageReplyYes,
    eMessageReplyNo,
    eMessageReplyFailed,
};

// Enum → OFX string. Every value maps (the custom ones map to the "none" string).
const char* mapContextEnumToString(ContextEnum context);
const char* mapBitDepthEnumToString(BitDepthEnum depth);
const char* mapPixelComponentEnumToString(PixelComponentEnum components);
const char* mapPreMultiplicationEnumToString(PreMultiplicationEnum premult);
const char* mapFieldEnumToString(FieldEnum field);
const char* mapRenderSafetyEnumToString(RenderSafetyEnum safety);
const char* mapStringTypeEnumToString(StringTypeEnum type);
const char* mapMessageTypeEnumToString(MessageTypeEnum type);

// OFX string → enum. Unknown strings give eContextNone, eBitDepthCustom,
// ePixelComponentCustom, eImageOpaque, eFieldNone and eChangeUserEdit: a host's
// extension never stops an action.
ContextEnum mapContextStringToEnum(const std::string& s);
BitDepthEnum mapBitDepthStringToEnum(const std::string& s);
PixelComponentEnum mapPixelComponentStringToEnum(const std::string& s);
PreMultiplicationEnum mapPreMultiplicationStringToEnum(const std::string& s);
FieldEnum mapFieldStringToEnum(const std::string& s);
InstanceChangeReason mapChangeReasonStringToEnum(const std::string& s);

// Bytes of one component (0 for none or custom) and components of one pixel.
int bytesPerComponent(BitDepthEnum depth);
int componentCount(PixelComponentEnum components);

} // namespace OFX

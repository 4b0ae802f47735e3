// The properties each parameter type has, with the API's defaults.
#include "tests/host/Param.h"

#include <cfloat>
#include <climits>

namespace testhost {
namespace {

struct TypeInfo {
    const char* type;
    ValueKind kind;
    int dimension;
    bool ranged;  // has min, max, display min and max
};

const TypeInfo kTypes[] = {
    {kOfxParamTypeInteger, ValueKind::Int, 1, true},     {kOfxParamTypeInteger2D, ValueKind::Int, 2, true},
    {kOfxParamTypeInteger3D, ValueKind::Int, 3, true},   {kOfxParamTypeDouble, ValueKind::Double, 1, true},
    {kOfxParamTypeDouble2D, ValueKind::Double, 2, true}, {kOfxParamTypeDouble3D, ValueKind::Double, 3, true},
    {kOfxParamTypeRGB, ValueKind::Double, 3, true},      {kOfxParamTypeRGBA, ValueKind::Double, 4, true},
    {kOfxParamTypeBoolean, ValueKind::Int, 1, false},    {kOfxParamTypeChoice, ValueKind::Int, 1, false},
    {kOfxParamTypeString, ValueKind::Text, 1, false},    {kOfxParamTypeCustom, ValueKind::Text, 1, false},
    {kOfxParamTypeGroup, ValueKind::None, 0, false},     {kOfxParamTypePage, ValueKind::None, 0, false},
    {kOfxParamTypePushButton, ValueKind::None, 0, false},
};

const TypeInfo* infoOf(const std::string& type)
{
    for (const TypeInfo& t : kTypes)
        if (type == t.type)
            return &t;
    return nullptr;
}

void declareValued(PropertySet& p, const TypeInfo& t, const std::string& type)
{
    const bool w = true;
    if (t.kind == ValueKind::Text) {
        p.declareString(kOfxParamPropDefault, {""}, w);
    } else if (t.kind == ValueKind::Int) {
        p.declareInt(kOfxParamPropDefault, std::vector<int>(size_t(t.dimension), 0), w);
        if (t.ranged) {
            p.declareInt(kOfxParamPropMin, std::vector<int>(size_t(t.dimension), INT_MIN), w);
            p.declareInt(kOfxParamPropMax, std::vector<int>(size_t(t.dimension), INT_MAX), w);
            p.declareInt(kOfxParamPropDisplayMin, std::vector<int>(size_t(t.dimension), INT_MIN), w);
            p.declareInt(kOfxParamPropDisplayMax, std::vector<int>(size_t(t.dimension), INT_MAX), w);
        }
    } else {
        p.declareDouble(kOfxParamPropDefault, std::vector<double>(size_t(t.dimension), 0.0), w);
        p.declareDouble(kOfxParamPropMin, std::vector<double>(size_t(t.dimension), -DBL_MAX), w);
        p.declareDouble(kOfxParamPropMax, std::vector<double>(size_t(t.dimension), DBL_MAX), w);
        p.declareDouble(kOfxParamPropDisplayMin, std::vector<double>(size_t(t.dimension), -DBL_MAX), w);
        p.declareDouble(kOfxParamPropDisplayMax, std::vector<double>(size_t(t.dimension), DBL_MAX), w);
    }
    const bool animatesByDefault = type != kOfxParamTypeString && type != kOfxParamTypeCustom;
    p.declareInt(kOfxParamPropAnimates, {animatesByDefault ? 1 : 0}, w);
    p.declareInt(kOfxParamPropIsAnimating, {0});
    p.declareInt(kOfxParamPropIsAutoKeying, {0});
    p.declareInt(kOfxParamPropPersistant, {1}, w);
    p.declareInt(kOfxParamPropEvaluateOnChange, {1}, w);
    p.declareInt(kOfxParamPropPluginMayWrite, {0}, w);
    p.declareString(kOfxParamPropCacheInvalidation, {kOfxParamInvalidateValueChange}, w);
    p.declareInt(kOfxParamPropCanUndo, {1}, w);
}

}  // namespace

bool isParamType(const std::string& type)
{
    return infoOf(type) != nullptr;
}

ValueKind valueKindOf(const std::string& type)
{
    const TypeInfo* t = infoOf(type);
    return t ? t->kind : ValueKind::None;
}

int valueDimensionOf(const std::string& type)
{
    const TypeInfo* t = infoOf(type);
    return t ? t->dimension : 0;
}

bool declareParamProperties(PropertySet& p, const std::string& type, const std::string& name)
{
    const TypeInfo* t = infoOf(type);
    if (!t)
        return false;
    const bool w = true;
    p.declareString(kOfxPropType, {kOfxTypeParameter});
    p.declareString(kOfxPropName, {name});
    p.declareString(kOfxParamPropType, {type});
    p.declareString(kOfxPropLabel, {name}, w);
    p.declareString(kOfxPropShortLabel, {name}, w);
    p.declareString(kOfxPropLongLabel, {name}, w);
    p.declareString(kOfxPropIcon, {"", ""}, w);
    p.declareInt(kOfxParamPropSecret, {0}, w);
    p.declareString(kOfxParamPropHint, {""}, w);
    p.declareString(kOfxParamPropScriptName, {name}, w);
    p.declareString(kOfxParamPropParent, {""}, w);
    p.declareInt(kOfxParamPropEnabled, {1}, w);
    p.declarePointer(kOfxParamPropDataPtr, nullptr, w);
    p.declarePointer(kOfxParamPropInteractV1, nullptr, w);
    p.declareDouble(kOfxParamPropInteractSize, {0.0, 0.0}, w);
    p.declareDouble(kOfxParamPropInteractSizeAspect, {1.0}, w);
    p.declareInt(kOfxParamPropInteractMinimumSize, {10, 10}, w);
    p.declareInt(kOfxParamPropInteractPreferedSize, {10, 10}, w);
    p.declareInt(kOfxParamPropHasHostOverlayHandle, {0});
    p.declareInt(kOfxParamPropUseHostOverlayHandle, {0}, w);

    if (t->kind != ValueKind::None)
        declareValued(p, *t, type);
    if (t->kind == ValueKind::Double) {
        p.declareDouble(kOfxParamPropIncrement, {1.0}, w);
        p.declareInt(kOfxParamPropDigits, {2}, w);
    }
    if (type == kOfxParamTypeDouble || type == kOfxParamTypeDouble2D || type == kOfxParamTypeDouble3D) {
        p.declareString(kOfxParamPropDoubleType, {kOfxParamDoubleTypePlain}, w);
        p.declareString(kOfxParamPropDefaultCoordinateSystem, {"OfxParamCoordinatesCanonical"}, w);
    }
    if (type == kOfxParamTypeDouble)
        p.declareInt(kOfxParamPropShowTimeMarker, {0}, w);
    if (t->dimension > 1) {
        static const char* const labels[] = {"x", "y", "z"};
        static const char* const colour[] = {"r", "g", "b", "a"};
        const bool isColour = type == kOfxParamTypeRGB || type == kOfxParamTypeRGBA;
        std::vector<std::string> names;
        for (int i = 0; i < t->dimension; ++i)
            names.push_back(isColour ? colour[i] : labels[i]);
        p.declareString(kOfxParamPropDimensionLabel, names, w);
    }
    if (type == kOfxParamTypeChoice)
        p.declareStringList(kOfxParamPropChoiceOption, {}, w);
    if (type == kOfxParamTypeString) {
        p.declareString(kOfxParamPropStringMode, {kOfxParamStringIsSingleLine}, w);
        p.declareInt(kOfxParamPropStringFilePathExists, {1}, w);
    }
    if (type == kOfxParamTypeCustom)
        p.declarePointer(kOfxParamPropCustomInterpCallbackV1, nullptr, w);
    if (type == kOfxParamTypeGroup)
        p.declareInt(kOfxParamPropGroupOpen, {1}, w);
    if (type == kOfxParamTypePage)
        p.declareStringList(kOfxParamPropPageChild, {}, w);
    return true;
}

}  // namespace testhost

// The properties each parameter type has, with the API's defaults.
#include "tests/host/Param.h"
#include "tests/host/TestHost.h"

#include <cfloat>
#include <climits>

namespace testhost {
namespace {

// One row per supported parameter type: kind picks how values are stored and passed, dimension is
// how many numbers a value has, and ranged adds the min/max properties for Int kinds.
struct TypeInfo {
    const char* type;
    ValueKind kind;
    int dimension;
    bool ranged;  // has min, max, display min and max
};

// Any type not listed here is unknown to isParamType and refused by declareParamProperties.
// Boolean and Choice are single ints without ranges, String and Custom carry text, and Group, Page
// and PushButton have no value at all, hence no default.
const TypeInfo kTypes[] = {
    {ofx::kParamTypeInteger, ValueKind::Int, 1, true},     {ofx::kParamTypeInteger2D, ValueKind::Int, 2, true},
    {ofx::kParamTypeInteger3D, ValueKind::Int, 3, true},   {ofx::kParamTypeDouble, ValueKind::Double, 1, true},
    {ofx::kParamTypeDouble2D, ValueKind::Double, 2, true}, {ofx::kParamTypeDouble3D, ValueKind::Double, 3, true},
    {ofx::kParamTypeRGB, ValueKind::Double, 3, true},      {ofx::kParamTypeRGBA, ValueKind::Double, 4, true},
    {ofx::kParamTypeBoolean, ValueKind::Int, 1, false},    {ofx::kParamTypeChoice, ValueKind::Int, 1, false},
    {ofx::kParamTypeString, ValueKind::Text, 1, false},    {ofx::kParamTypeCustom, ValueKind::Text, 1, false},
    {ofx::kParamTypeGroup, ValueKind::None, 0, false},     {ofx::kParamTypePage, ValueKind::None, 0, false},
    {ofx::kParamTypePushButton, ValueKind::None, 0, false},
};

const TypeInfo* infoOf(const std::string& type)
{
    for (const TypeInfo& t : kTypes)
        if (type == t.type)
            return &t;
    return nullptr;
}

// Called only for kinds other than None. Text gets just a default; Int gets a default of zeros
// and, when ranged, min and max spanning the whole int range; Double gets both default and ranges
// whatever the ranged flag says, and every Double row in the table is ranged.
void declareValued(PropertySet& p, const TypeInfo& t, const std::string& type)
{
    // Passed as the last argument to mark a property the plug-in may write; the tests expect a
    // property declared without it, such as kPropName, to refuse writes.
    const bool w = true;
    if (t.kind == ValueKind::Text) {
        p.declareString(ofx::kParamPropDefault, {""}, w);
    } else if (t.kind == ValueKind::Int) {
        p.declareInt(ofx::kParamPropDefault, std::vector<int>(size_t(t.dimension), 0), w);
        if (t.ranged) {
            p.declareInt(ofx::kParamPropMin, std::vector<int>(size_t(t.dimension), INT_MIN), w);
            p.declareInt(ofx::kParamPropMax, std::vector<int>(size_t(t.dimension), INT_MAX), w);
            p.declareInt(ofx::kParamPropDisplayMin, std::vector<int>(size_t(t.dimension), INT_MIN), w);
            p.declareInt(ofx::kParamPropDisplayMax, std::vector<int>(size_t(t.dimension), INT_MAX), w);
        }
    } else {
        p.declareDouble(ofx::kParamPropDefault, std::vector<double>(size_t(t.dimension), 0.0), w);
        p.declareDouble(ofx::kParamPropMin, std::vector<double>(size_t(t.dimension), -DBL_MAX), w);
        p.declareDouble(ofx::kParamPropMax, std::vector<double>(size_t(t.dimension), DBL_MAX), w);
        p.declareDouble(ofx::kParamPropDisplayMin, std::vector<double>(size_t(t.dimension), -DBL_MAX), w);
        p.declareDouble(ofx::kParamPropDisplayMax, std::vector<double>(size_t(t.dimension), DBL_MAX), w);
    }
    // String and Custom start non-animating; every other valued type animates by default.
    const bool animatesByDefault = type != ofx::kParamTypeString && type != ofx::kParamTypeCustom;
    p.declareInt(ofx::kParamPropAnimates, {animatesByDefault ? 1 : 0}, w);
    // Declared read-only because only the host changes it, through Param's key methods.
    p.declareInt(ofx::kParamPropIsAnimating, {0});
    p.declareInt(ofx::kParamPropIsAutoKeying, {0});
    p.declareInt(ofx::kParamPropPersistant, {1}, w);
    p.declareInt(ofx::kParamPropEvaluateOnChange, {1}, w);
    p.declareInt(ofx::kParamPropPluginMayWrite, {0}, w);
    p.declareString(ofx::kParamPropCacheInvalidation, {ofx::kParamInvalidateValueChange}, w);
    p.declareInt(ofx::kParamPropCanUndo, {1}, w);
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

// Returns false before declaring anything for an unknown type, so Param's constructor throws over
// an untouched property set. Properties shared by every type come first, then the valued set, then
// those of single types.
bool declareParamProperties(PropertySet& p, const std::string& type, const std::string& name)
{
    const TypeInfo* t = infoOf(type);
    if (!t)
        return false;
    const bool w = true;
    p.declareString(ofx::kPropType, {ofx::kTypeParameter});
    p.declareString(ofx::kPropName, {name});
    p.declareString(ofx::kParamPropType, {type});
    p.declareString(ofx::kPropLabel, {name}, w);
    p.declareString(ofx::kPropShortLabel, {name}, w);
    p.declareString(ofx::kPropLongLabel, {name}, w);
    p.declareString(ofx::kPropIcon, {"", ""}, w);
    p.declareInt(ofx::kParamPropSecret, {0}, w);
    p.declareString(ofx::kParamPropHint, {""}, w);
    p.declareString(ofx::kParamPropScriptName, {name}, w);
    p.declareString(ofx::kParamPropParent, {""}, w);
    p.declareInt(ofx::kParamPropEnabled, {1}, w);
    p.declarePointer(ofx::kParamPropDataPtr, nullptr, w);
    p.declarePointer(ofx::kParamPropInteractV1, nullptr, w);
    p.declareDouble(ofx::kParamPropInteractSize, {0.0, 0.0}, w);
    p.declareDouble(ofx::kParamPropInteractSizeAspect, {1.0}, w);
    p.declareInt(ofx::kParamPropInteractMinimumSize, {10, 10}, w);
    p.declareInt(ofx::kParamPropInteractPreferedSize, {10, 10}, w);
    // Read from the host configuration current when the parameter is defined, so the
    // overlay-handle properties exist only on a host configured with them.
    if (currentConfig().hostOverlayHandles) {
        p.declareInt(ofx::kParamPropHasHostOverlayHandle, {0});
        p.declareInt(ofx::kParamPropUseHostOverlayHandle, {0}, w);
    }

    if (t->kind != ValueKind::None)
        declareValued(p, *t, type);
    // Increment and digits go to every Double kind, RGB and RGBA included.
    if (t->kind == ValueKind::Double) {
        p.declareDouble(ofx::kParamPropIncrement, {1.0}, w);
        p.declareInt(ofx::kParamPropDigits, {2}, w);
    }
    // Only the three plain double types get a double type and coordinate system; the colour types,
    // though Double kind, do not.
    if (type == ofx::kParamTypeDouble || type == ofx::kParamTypeDouble2D || type == ofx::kParamTypeDouble3D) {
        p.declareString(ofx::kParamPropDoubleType, {ofx::kParamDoubleTypePlain}, w);
        p.declareString(ofx::kParamPropDefaultCoordinateSystem, {ofx::kParamCoordinatesCanonical}, w);
    }
    if (type == ofx::kParamTypeDouble)
        p.declareInt(ofx::kParamPropShowTimeMarker, {0}, w);
    // Labels come per component: Integer2D gets x, y and RGBA gets r, g, b, a. Three spatial
    // labels suffice because the only four-component type, RGBA, takes the colour list.
    if (t->dimension > 1) {
        static const char* const labels[] = {"x", "y", "z"};
        static const char* const colour[] = {"r", "g", "b", "a"};
        const bool isColour = type == ofx::kParamTypeRGB || type == ofx::kParamTypeRGBA;
        std::vector<std::string> names;
        for (int i = 0; i < t->dimension; ++i)
            names.push_back(isColour ? colour[i] : labels[i]);
        p.declareString(ofx::kParamPropDimensionLabel, names, w);
    }
    // Options start as an empty list for the plug-in to fill.
    if (type == ofx::kParamTypeChoice)
        p.declareStringList(ofx::kParamPropChoiceOption, {}, w);
    if (type == ofx::kParamTypeString) {
        p.declareString(ofx::kParamPropStringMode, {ofx::kParamStringIsSingleLine}, w);
        p.declareInt(ofx::kParamPropStringFilePathExists, {1}, w);
    }
    if (type == ofx::kParamTypeCustom)
        p.declarePointer(ofx::kParamPropCustomInterpCallbackV1, nullptr, w);
    if (type == ofx::kParamTypeGroup)
        p.declareInt(ofx::kParamPropGroupOpen, {1}, w);
    if (type == ofx::kParamTypePage)
        p.declareStringList(ofx::kParamPropPageChild, {}, w);
    return true;
}

}  // namespace testhost

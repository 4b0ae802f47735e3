/*
 * Setters for parameter descriptors, each writing one property of the descriptor's property set
 * through PropertySet, which logs a failed write and throws when its throwOnFailure flag is set.
 * The hierarchy adds setters per kind: ValueParamDescriptor for animation, persistence and undo
 * flags, the string and custom kinds for text defaults, the numeric template for defaults and
 * ranges, and pages for their child layout. The numeric template picks its type name and its
 * property writer by overloading on a null pointer of T, and only its double and int forms are
 * instantiated here.
 */
#include "ofx/ParamDescriptors.h"

namespace OFX {

ParamDescriptor::ParamDescriptor(const std::string& name, const char* type, OfxPropertySetHandle props)
    : _name(name), _type(type), _props(props)
{
}

void ParamDescriptor::setLabel(const std::string& label) { _props.propSetString(kOfxPropLabel, label); }

void ParamDescriptor::setLabels(const std::string& label, const std::string& shortLabel, const std::string& longLabel)
{
    setLabel(label);
    _props.propSetString(kOfxPropShortLabel, shortLabel);
    _props.propSetString(kOfxPropLongLabel, longLabel);
}

void ParamDescriptor::setHint(const std::string& hint) { _props.propSetString(kOfxParamPropHint, hint); }

void ParamDescriptor::setScriptName(const std::string& name) { _props.propSetString(kOfxParamPropScriptName, name); }

void ParamDescriptor::setIsSecret(bool secret) { _props.propSetInt(kOfxParamPropSecret, secret); }

void ParamDescriptor::setEnabled(bool enabled) { _props.propSetInt(kOfxParamPropEnabled, enabled); }

void ParamDescriptor::setUseHostNativeOverlayHandle(bool use)
{
    // Passes index 0 and throwOnFailure false, so a host that rejects this property only produces
    // a logged warning, not an exception.
    _props.propSetInt(kOfxParamPropUseHostOverlayHandle, use, 0, false);
}

void ValueParamDescriptor::setAnimates(bool animates) { _props.propSetInt(kOfxParamPropAnimates, animates); }

void ValueParamDescriptor::setIsPersistant(bool persistant) { _props.propSetInt(kOfxParamPropPersistant, persistant); }

void ValueParamDescriptor::setEvaluateOnChange(bool evaluate)
{
    _props.propSetInt(kOfxParamPropEvaluateOnChange, evaluate);
}

void ValueParamDescriptor::setCanUndo(bool canUndo) { _props.propSetInt(kOfxParamPropCanUndo, canUndo); }

StringParamDescriptor::StringParamDescriptor(const std::string& name, OfxPropertySetHandle props)
    : ValueParamDescriptor(name, kOfxParamTypeString, props)
{
}

void StringParamDescriptor::setDefault(const std::string& value) { _props.propSetString(kOfxParamPropDefault, value); }

void StringParamDescriptor::setStringType(StringTypeEnum type)
{
    _props.propSetString(kOfxParamPropStringMode, mapStringTypeEnumToString(type));
}

void StringParamDescriptor::setFilePathExists(bool exists)
{
    _props.propSetInt(kOfxParamPropStringFilePathExists, exists);
}

namespace {

// The null pointer only selects an overload at compile time and is never dereferenced: T double
// gives the double type, int the integer one.
const char* numericType(double*) { return kOfxParamTypeDouble; }
const char* numericType(int*) { return kOfxParamTypeInteger; }
// Overloads are matched on the value's type, so setRange with int bounds writes integer properties
// and with double bounds double ones.
void write(PropertySet& props, const char* property, double value) { props.propSetDouble(property, value); }
void write(PropertySet& props, const char* property, int value) { props.propSetInt(property, value); }

} // namespace

template <typename T>
NumericParamDescriptor<T>::NumericParamDescriptor(const std::string& name, OfxPropertySetHandle props)
    : ValueParamDescriptor(name, numericType(static_cast<T*>(nullptr)), props)
{
}

template <typename T> void NumericParamDescriptor<T>::setDefault(T value) { write(_props, kOfxParamPropDefault, value); }

template <typename T> void NumericParamDescriptor<T>::setRange(T min, T max)
{
    write(_props, kOfxParamPropMin, min);
    write(_props, kOfxParamPropMax, max);
}

template <typename T> void NumericParamDescriptor<T>::setDisplayRange(T min, T max)
{
    write(_props, kOfxParamPropDisplayMin, min);
    write(_props, kOfxParamPropDisplayMax, max);
}

// The template's members are defined in this file, so only these two instantiations link; any
// other T fails at link time.
template class NumericParamDescriptor<double>;
template class NumericParamDescriptor<int>;

void DoubleParamDescriptor::setIncrement(double increment) { _props.propSetDouble(kOfxParamPropIncrement, increment); }

void DoubleParamDescriptor::setDigits(int digits) { _props.propSetInt(kOfxParamPropDigits, digits); }

CustomParamDescriptor::CustomParamDescriptor(const std::string& name, OfxPropertySetHandle props)
    : ValueParamDescriptor(name, kOfxParamTypeCustom, props)
{
}

void CustomParamDescriptor::setDefault(const std::string& value) { _props.propSetString(kOfxParamPropDefault, value); }

PushButtonParamDescriptor::PushButtonParamDescriptor(const std::string& name, OfxPropertySetHandle props)
    : ParamDescriptor(name, kOfxParamTypePushButton, props)
{
}

PageParamDescriptor::PageParamDescriptor(const std::string& name, OfxPropertySetHandle props)
    : ParamDescriptor(name, kOfxParamTypePage, props)
{
}

// The page refers to a parameter by name only, so the child descriptor need only be alive during
// the call.
void PageParamDescriptor::addChild(const ParamDescriptor& param) { append(param.getName()); }

void PageParamDescriptor::addSkipRow() { append(kOfxParamPageSkipRow); }

void PageParamDescriptor::addSkipColumn() { append(kOfxParamPageSkipColumn); }

// Each entry goes to the next index of the page-child property: addChild(a), addSkipRow(),
// addChild(b) write indices 0, 1 and 2.
void PageParamDescriptor::append(const std::string& child)
{
    _props.propSetString(kOfxParamPropPageChild, child, _children);
    // The counter advances only after a successful write, so if the write throws, the next append
    // reuses the same index.
    ++_children;
}

} // namespace OFX

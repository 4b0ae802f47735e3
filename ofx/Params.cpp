/*
 * Runtime parameter access. Labels, hints and flags go through the instance's property set, while
 * values and keys go through the host's parameter suite. Each status passes through check, which
 * returns on OK and otherwise logs the call, name and status and throws. TextValueParam serves the
 * string and custom kinds by copying the host's char pointer into a std::string. NumericParam
 * serves double and int with one template instantiated for those two types only. Each getter comes
 * as a fill-in form and a returning form built on it, and setters log the new value after a
 * successful call.
 */
#include "ofx/Params.h"

#include "ofx/Exceptions.h"
#include "ofx/HostSuites.h"
#include "support/Log.h"

namespace OFX {

namespace {

const OfxParameterSuiteV1& suite() { return Private::parameterSuite(); }

void check(OfxStatus status, const char* call, const std::string& name)
{
    if (status == kOfxStatOK)
        return;
    Log::warning(true, "%s %s failed: %s", call, name.c_str(), statusName(status));
    // The exception is labelled with the parameter's name rather than the call, which appears only
    // in the log line.
    throwSuiteStatusException(status, name);
}

} // namespace

Param::Param(const std::string& name, const std::string& type, OfxParamHandle handle, OfxPropertySetHandle props)
    : _name(name), _type(type), _handle(handle), _props(props)
{
}

std::string Param::getLabel() const { return _props.propGetString(kOfxPropLabel); }
void Param::setLabel(const std::string& label) { _props.propSetString(kOfxPropLabel, label); }
std::string Param::getHint() const { return _props.propGetString(kOfxParamPropHint); }
void Param::setHint(const std::string& hint) { _props.propSetString(kOfxParamPropHint, hint); }
bool Param::getIsEnabled() const { return _props.propGetInt(kOfxParamPropEnabled) != 0; }
void Param::setEnabled(bool enabled) { _props.propSetInt(kOfxParamPropEnabled, enabled); }
bool Param::getIsSecret() const { return _props.propGetInt(kOfxParamPropSecret) != 0; }
void Param::setIsSecret(bool secret) { _props.propSetInt(kOfxParamPropSecret, secret); }

bool ValueParam::getIsAnimating() const { return _props.propGetInt(kOfxParamPropIsAnimating) != 0; }
bool ValueParam::getEvaluateOnChange() const { return _props.propGetInt(kOfxParamPropEvaluateOnChange) != 0; }
void ValueParam::setEvaluateOnChange(bool evaluate) { _props.propSetInt(kOfxParamPropEvaluateOnChange, evaluate); }

unsigned int ValueParam::getNumKeys() const
{
    unsigned int n = 0;
    check(suite().paramGetNumKeys(_handle, &n), "paramGetNumKeys", _name);
    return n;
}

double ValueParam::getKeyTime(unsigned int nthKey) const
{
    OfxTime time = 0;
    // An nthKey the host rejects makes check throw, so no placeholder 0 time is returned.
    check(suite().paramGetKeyTime(_handle, nthKey, &time), "paramGetKeyTime", _name);
    return time;
}

int ValueParam::getKeyIndex(double time, int direction) const
{
    int index = -1;
    OfxStatus status = suite().paramGetKeyIndex(_handle, time, direction, &index);
    // kOfxStatFailed: no key there.
    if (status == kOfxStatFailed)
        return -1;
    // Any other non-OK status, such as a bad handle, still throws instead of returning -1.
    check(status, "paramGetKeyIndex", _name);
    return index;
}

void ValueParam::deleteKeyAtTime(double time)
{
    check(suite().paramDeleteKey(_handle, time), "paramDeleteKey", _name);
    Log::print("deleteKey %s at %g", _name.c_str(), time);
}

void ValueParam::deleteAllKeys()
{
    check(suite().paramDeleteAllKeys(_handle), "paramDeleteAllKeys", _name);
    Log::print("deleteAllKeys %s", _name.c_str());
}

void TextValueParam::getValue(std::string& value) const
{
    char* text = nullptr;
    check(suite().paramGetValue(_handle, &text), "paramGetValue", _name);
    // A null text from the host becomes an empty string; the text is copied into value at once.
    value = text ? text : "";
}

std::string TextValueParam::getValue() const
{
    // The returning form delegates to the fill-in form, so both share one failure path.
    std::string value;
    getValue(value);
    return value;
}

void TextValueParam::getValueAtTime(double time, std::string& value) const
{
    char* text = nullptr;
    check(suite().paramGetValueAtTime(_handle, time, &text), "paramGetValueAtTime", _name);
    value = text ? text : "";
}

std::string TextValueParam::getValueAtTime(double time) const
{
    std::string value;
    getValueAtTime(time, value);
    return value;
}

void TextValueParam::setValue(const std::string& value)
{
    check(suite().paramSetValue(_handle, value.c_str()), "paramSetValue", _name);
    // Only the length is logged, not the text itself.
    Log::print("setValue %s (%zu chars)", _name.c_str(), value.size());
}

void TextValueParam::setValueAtTime(double time, const std::string& value)
{
    check(suite().paramSetValueAtTime(_handle, time, value.c_str()), "paramSetValueAtTime", _name);
    Log::print("setValueAtTime %s at %g (%zu chars)", _name.c_str(), time, value.size());
}

std::string TextValueParam::getDefault() const { return _props.propGetString(kOfxParamPropDefault); }

namespace {

// Overloads are chosen by a null pointer of T: double reads a double property and int an integer
// one, so getRange on an IntParam reads integers.
double readNumber(const PropertySet& props, const char* property, double*) { return props.propGetDouble(property); }
int readNumber(const PropertySet& props, const char* property, int*) { return props.propGetInt(property); }

template <typename T> T read(const PropertySet& props, const char* property)
{
    return readNumber(props, property, static_cast<T*>(nullptr));
}

} // namespace

// The suite passes doubles and ints through varargs as they are, and takes pointers to them back.
template <typename T> void NumericParam<T>::getValue(T& value) const
{
    // Passing &value hands the suite a T*, which must match the parameter's own value type, so
    // DoubleParam reads into a double and IntParam into an int.
    check(suite().paramGetValue(_handle, &value), "paramGetValue", _name);
}

template <typename T> T NumericParam<T>::getValue() const
{
    T value = 0;
    getValue(value);
    return value;
}

template <typename T> void NumericParam<T>::getValueAtTime(double time, T& value) const
{
    check(suite().paramGetValueAtTime(_handle, time, &value), "paramGetValueAtTime", _name);
}

template <typename T> T NumericParam<T>::getValueAtTime(double time) const
{
    T value = 0;
    getValueAtTime(time, value);
    return value;
}

template <typename T> void NumericParam<T>::setValue(T value)
{
    check(suite().paramSetValue(_handle, value), "paramSetValue", _name);
    // double(value) lets one %g format serve both types; an int 3 logs as 3.
    Log::print("setValue %s = %g", _name.c_str(), double(value));
}

template <typename T> void NumericParam<T>::setValueAtTime(double time, T value)
{
    check(suite().paramSetValueAtTime(_handle, time, value), "paramSetValueAtTime", _name);
    Log::print("setValueAtTime %s at %g = %g", _name.c_str(), time, double(value));
}

template <typename T> T NumericParam<T>::getDefault() const { return read<T>(_props, kOfxParamPropDefault); }

template <typename T> void NumericParam<T>::getRange(T& min, T& max) const
{
    // These are two separate reads: if the max read throws, min has already been overwritten.
    min = read<T>(_props, kOfxParamPropMin);
    max = read<T>(_props, kOfxParamPropMax);
}

template <typename T> void NumericParam<T>::getDisplayRange(T& min, T& max) const
{
    min = read<T>(_props, kOfxParamPropDisplayMin);
    max = read<T>(_props, kOfxParamPropDisplayMax);
}

// Members are defined here, so only double and int exist; any other T fails to link.
template class NumericParam<double>;
template class NumericParam<int>;

} // namespace OFX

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
    value = text ? text : "";
}

std::string TextValueParam::getValue() const
{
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
    Log::print("setValue %s (%zu chars)", _name.c_str(), value.size());
}

void TextValueParam::setValueAtTime(double time, const std::string& value)
{
    check(suite().paramSetValueAtTime(_handle, time, value.c_str()), "paramSetValueAtTime", _name);
    Log::print("setValueAtTime %s at %g (%zu chars)", _name.c_str(), time, value.size());
}

std::string TextValueParam::getDefault() const { return _props.propGetString(kOfxParamPropDefault); }

void DoubleParam::getValue(double& value) const
{
    check(suite().paramGetValue(_handle, &value), "paramGetValue", _name);
}

double DoubleParam::getValue() const
{
    double value = 0;
    getValue(value);
    return value;
}

void DoubleParam::getValueAtTime(double time, double& value) const
{
    check(suite().paramGetValueAtTime(_handle, time, &value), "paramGetValueAtTime", _name);
}

double DoubleParam::getValueAtTime(double time) const
{
    double value = 0;
    getValueAtTime(time, value);
    return value;
}

void DoubleParam::setValue(double value)
{
    check(suite().paramSetValue(_handle, value), "paramSetValue", _name);
    Log::print("setValue %s = %g", _name.c_str(), value);
}

void DoubleParam::setValueAtTime(double time, double value)
{
    check(suite().paramSetValueAtTime(_handle, time, value), "paramSetValueAtTime", _name);
    Log::print("setValueAtTime %s at %g = %g", _name.c_str(), time, value);
}

double DoubleParam::getDefault() const { return _props.propGetDouble(kOfxParamPropDefault); }

void DoubleParam::getRange(double& min, double& max) const
{
    min = _props.propGetDouble(kOfxParamPropMin);
    max = _props.propGetDouble(kOfxParamPropMax);
}

void DoubleParam::getDisplayRange(double& min, double& max) const
{
    min = _props.propGetDouble(kOfxParamPropDisplayMin);
    max = _props.propGetDouble(kOfxParamPropDisplayMax);
}

void IntParam::getValue(int& value) const { check(suite().paramGetValue(_handle, &value), "paramGetValue", _name); }

int IntParam::getValue() const
{
    int value = 0;
    getValue(value);
    return value;
}

void IntParam::getValueAtTime(double time, int& value) const
{
    check(suite().paramGetValueAtTime(_handle, time, &value), "paramGetValueAtTime", _name);
}

int IntParam::getValueAtTime(double time) const
{
    int value = 0;
    getValueAtTime(time, value);
    return value;
}

void IntParam::setValue(int value)
{
    check(suite().paramSetValue(_handle, value), "paramSetValue", _name);
    Log::print("setValue %s = %d", _name.c_str(), value);
}

void IntParam::setValueAtTime(double time, int value)
{
    check(suite().paramSetValueAtTime(_handle, time, value), "paramSetValueAtTime", _name);
    Log::print("setValueAtTime %s at %g = %d", _name.c_str(), time, value);
}

int IntParam::getDefault() const { return _props.propGetInt(kOfxParamPropDefault); }

void IntParam::getRange(int& min, int& max) const
{
    min = _props.propGetInt(kOfxParamPropMin);
    max = _props.propGetInt(kOfxParamPropMax);
}

void IntParam::getDisplayRange(int& min, int& max) const
{
    min = _props.propGetInt(kOfxParamPropDisplayMin);
    max = _props.propGetInt(kOfxParamPropDisplayMax);
}

} // namespace OFX

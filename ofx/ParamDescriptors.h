#pragma once

#include <string>

#include "ofx/Enums.h"
#include "ofx/PropertySet.h"
#include "ofx/api/OfxParam.h"

namespace OFX {

// Descriptors of parameters, made by ImageEffectDescriptor::define...Param
// during describe-in-context. Each setter writes one property of the host's
// descriptor at once.
class ParamDescriptor {
public:
    ParamDescriptor(const std::string& name, const char* type, OfxPropertySetHandle props);
    virtual ~ParamDescriptor() = default;
    ParamDescriptor(const ParamDescriptor&) = delete;
    ParamDescriptor& operator=(const ParamDescriptor&) = delete;

    const std::string& getName() const { return _name; }
    const std::string& getType() const { return _type; }
    PropertySet& getPropertySet() { return _props; }

    void setLabel(const std::string& label);
    void setLabels(const std::string& label, const std::string& shortLabel, const std::string& longLabel);
    void setHint(const std::string& hint);
    void setScriptName(const std::string& name);
    void setIsSecret(bool secret);
    void setEnabled(bool enabled);
    // Optional host feature: a host that refuses it keeps its own handles.
    void setUseHostNativeOverlayHandle(bool use);

protected:
    std::string _name;
    std::string _type;
    PropertySet _props;
};

// Parameters that hold a value (every kind but buttons, groups and pages).
class ValueParamDescriptor : public ParamDescriptor {
public:
    using ParamDescriptor::ParamDescriptor;
    void setAnimates(bool animates);
    void setIsPersistant(bool persistant);
    void setEvaluateOnChange(bool evaluate);
    void setCanUndo(bool canUndo);
};

class StringParamDescriptor : public ValueParamDescriptor {
public:
    StringParamDescriptor(const std::string& name, OfxPropertySetHandle props);
    void setDefault(const std::string& value);
    void setStringType(StringTypeEnum type);
    void setFilePathExists(bool exists);
};

// Double and integer descriptors: one implementation over the value type.
template <typename T> class NumericParamDescriptor : public ValueParamDescriptor {
public:
    NumericParamDescriptor(const std::string& name, OfxPropertySetHandle props);
    void setDefault(T value);
    void setRange(T min, T max);
    void setDisplayRange(T min, T max);
};

class DoubleParamDescriptor : public NumericParamDescriptor<double> {
public:
    using NumericParamDescriptor<double>::NumericParamDescriptor;
    void setIncrement(double increment);
    void setDigits(int digits);
};

class IntParamDescriptor : public NumericParamDescriptor<int> {
public:
    using NumericParamDescriptor<int>::NumericParamDescriptor;
};

// A custom parameter holds a string the plug-in encodes itself.
class CustomParamDescriptor : public ValueParamDescriptor {
public:
    CustomParamDescriptor(const std::string& name, OfxPropertySetHandle props);
    void setDefault(const std::string& value);
};

class PushButtonParamDescriptor : public ParamDescriptor {
public:
    PushButtonParamDescriptor(const std::string& name, OfxPropertySetHandle props);
};

// A page: the layout of parameters in the host's interface.
class PageParamDescriptor : public ParamDescriptor {
public:
    PageParamDescriptor(const std::string& name, OfxPropertySetHandle props);
    // Appends a parameter to the page, in call order.
    void addChild(const ParamDescriptor& param);
    void addSkipRow();
    void addSkipColumn();

private:
    void append(const std::string& child);
    int _children = 0;
};

} // namespace OFX

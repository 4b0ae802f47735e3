#pragma once

#include <string>

#include "ofx/PropertySet.h"
#include "ofx/api/OfxParam.h"

namespace OFX {

// Parameters of an effect instance, fetched with ImageEffect::fetch...Param.
// Values go through the host's parameter suite; a failed call throws.
class Param {
public:
    Param(const std::string& name, const std::string& type, OfxParamHandle handle, OfxPropertySetHandle props);
    virtual ~Param() = default;
    Param(const Param&) = delete;
    Param& operator=(const Param&) = delete;

    const std::string& getName() const { return _name; }
    const std::string& getType() const { return _type; }
    OfxParamHandle getHandle() const { return _handle; }
    PropertySet& getPropertySet() { return _props; }

    std::string getLabel() const;
    void setLabel(const std::string& label);
    std::string getHint() const;
    void setHint(const std::string& hint);
    bool getIsEnabled() const;
    void setEnabled(bool enabled);
    bool getIsSecret() const;
    void setIsSecret(bool secret);

protected:
    std::string _name;
    std::string _type;
    OfxParamHandle _handle;
    mutable PropertySet _props;
};

// A parameter with a value that may animate: keys and their times.
class ValueParam : public Param {
public:
    using Param::Param;
    bool getIsAnimating() const;
    bool getEvaluateOnChange() const;
    void setEvaluateOnChange(bool evaluate);
    unsigned int getNumKeys() const;
    double getKeyTime(unsigned int nthKey) const;
    // Index of the key at (direction 0), before (-1) or after (1) a time; -1 when none.
    int getKeyIndex(double time, int direction) const;
    void deleteKeyAtTime(double time);
    void deleteAllKeys();
};

// The text-valued kinds (string and custom) share one implementation.
class TextValueParam : public ValueParam {
public:
    using ValueParam::ValueParam;
    void getValue(std::string& value) const;
    std::string getValue() const;
    void getValueAtTime(double time, std::string& value) const;
    std::string getValueAtTime(double time) const;
    void setValue(const std::string& value);
    void setValueAtTime(double time, const std::string& value);
    std::string getDefault() const;
};

class StringParam : public TextValueParam {
public:
    using TextValueParam::TextValueParam;
};

class CustomParam : public TextValueParam {
public:
    using TextValueParam::TextValueParam;
};

// Double and integer parameters: one implementation over the value type.
template <typename T> class NumericParam : public ValueParam {
public:
    using ValueParam::ValueParam;
    void getValue(T& value) const;
    T getValue() const;
    void getValueAtTime(double time, T& value) const;
    T getValueAtTime(double time) const;
    void setValue(T value);
    void setValueAtTime(double time, T value);
    T getDefault() const;
    void getRange(T& min, T& max) const;
    void getDisplayRange(T& min, T& max) const;
};

class DoubleParam : public NumericParam<double> {
public:
    using NumericParam<double>::NumericParam;
};

class IntParam : public NumericParam<int> {
public:
    using NumericParam<int>::NumericParam;
};

class PushButtonParam : public Param {
public:
    using Param::Param;
};

} // namespace OFX

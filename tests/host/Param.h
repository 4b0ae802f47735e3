// Parameters as the test host keeps them: a property set per parameter and, for instances,
// a value curve (a static value, or keys at times with linear interpolation for numbers and
// steps for everything else). ParamSet holds them in definition order, with edit blocks.
#pragma once

#include "tests/host/OfxReference.h"
#include "tests/host/HostObject.h"
#include "tests/host/PropertySet.h"

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace testhost {

enum class ValueKind { None, Int, Double, Text };

struct ParamValue {
    std::vector<double> numbers;  // integers are stored exactly as doubles
    std::string text;
    bool operator==(const ParamValue& o) const { return numbers == o.numbers && text == o.text; }
};

// Declares every property a parameter of this type has; false for a type the host lacks.
bool declareParamProperties(PropertySet& props, const std::string& type, const std::string& name);
bool isParamType(const std::string& type);
ValueKind valueKindOf(const std::string& type);
int valueDimensionOf(const std::string& type);

class ParamSet;

class Param : public HostObject {
public:
    static constexpr ObjectKind Kind = ObjectKind::Param;

    // A descriptor when built from a type, an instance when copied from a descriptor.
    Param(std::string name, std::string type);
    Param(const Param& descriptor, bool /*instance*/);

    const std::string& name() const { return name_; }
    const std::string& type() const { return type_; }
    bool isInstance() const { return instance_; }
    ValueKind valueKind() const { return kind_; }
    int dimension() const { return dimension_; }
    PropertySet& properties() { return props_; }
    const PropertySet& properties() const { return props_; }
    ofx::ParamHandle handle() { return reinterpret_cast<ofx::ParamHandle>(static_cast<HostObject*>(this)); }
    static Param* fromHandle(ofx::ParamHandle h) { return lookup<Param>(h); }

    // Values (instances). Without keys the static value holds at every time.
    ParamValue value() const;
    ParamValue valueAt(double time) const;
    void setValue(const ParamValue& v);
    void setValueAtTime(double time, const ParamValue& v);
    std::vector<double> keyTimes() const;
    bool deleteKey(double time);
    void deleteAllKeys();
    void copyFrom(const Param& other, double offset);

    // Conveniences for tests.
    double getDouble(double time = 0.0, int index = 0) const { return valueAt(time).numbers.at(size_t(index)); }
    int getInt(double time = 0.0, int index = 0) const { return int(getDouble(time, index)); }
    std::string getString(double time = 0.0) const { return valueAt(time).text; }
    void setDouble(double v) { setValue(ParamValue{{v}, {}}); }
    void setInt(int v) { setValue(ParamValue{{double(v)}, {}}); }
    void setString(const std::string& v) { setValue(ParamValue{{}, v}); }

    // A text the plug-in may keep until the parameter changes again.
    const char* stableText(const std::string& text);
    std::string valueText(const ParamValue& v) const;

    ParamSet* owner() const { return owner_; }
    void setOwner(ParamSet* owner) { owner_ = owner; }

private:
    ParamSet* owner_ = nullptr;
    std::string name_, type_;
    bool instance_;
    ValueKind kind_;
    int dimension_;
    PropertySet props_;
    mutable std::mutex mutex_;
    ParamValue static_;
    std::map<double, ParamValue> keys_;
    std::set<std::string> texts_;
};

class ParamSet : public HostObject {
public:
    static constexpr ObjectKind Kind = ObjectKind::ParamSet;

    ParamSet(std::string label, bool forInstance);
    bool forInstance() const { return forInstance_; }
    ofx::ParamSetHandle handle() { return reinterpret_cast<ofx::ParamSetHandle>(static_cast<HostObject*>(this)); }
    static ParamSet* fromHandle(ofx::ParamSetHandle h) { return lookup<ParamSet>(h); }

    PropertySet& properties() { return props_; }
    Param* find(const std::string& name) const;
    Param& add(std::unique_ptr<Param> param);
    const std::vector<std::unique_ptr<Param>>& params() const { return params_; }

    // Edit blocks may nest; the innermost name is the one recorded with a write.
    void beginEdit(const std::string& name);
    bool endEdit();
    std::string openEdit() const;

    // Values the plug-in set, waiting for the host to tell the plug-in of the change.
    void notePluginEdit(const std::string& param);
    std::vector<std::string> takePluginEdits();

private:
    bool forInstance_;
    std::vector<std::string> pluginEdits_;
    PropertySet props_;
    std::vector<std::unique_ptr<Param>> params_;
    mutable std::mutex mutex_;
    std::vector<std::string> edits_;
};

}  // namespace testhost

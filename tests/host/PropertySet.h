// A strict OFX property set: only the properties the host declared exist, each with its
// type, its dimension (fixed, or variable for lists) and whether the plug-in may write it.
// The plug-in side (the property suite) gets the OFX status a misuse deserves; the host side
// reads and writes freely. Every write by the plug-in is kept, in order, for tests.
#pragma once

#include "tests/host/OfxReference.h"
#include "tests/host/HostObject.h"

#include <map>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

namespace testhost {

enum class PropType { Int, Double, String, Pointer };

using PropValue = std::variant<int, double, std::string, void*>;

// How a property was written by the plug-in: its values after the write.
struct PropertyWrite {
    std::string property;
    int index;                  // -1 for a whole-vector write (the N functions)
    std::vector<PropValue> values;
};

std::string toText(const PropValue& value);

class PropertySet : public HostObject {
public:
    static constexpr ObjectKind Kind = ObjectKind::PropertySet;

    // label names the set in records and messages ("host", "param lutblend", ...).
    explicit PropertySet(std::string label);
    // A deep copy of the declarations and values, under a new label and without the write log.
    PropertySet(const PropertySet& other, std::string label);

    const std::string& label() const { return label_; }
    ofx::PropertySetHandle handle() { return reinterpret_cast<ofx::PropertySetHandle>(static_cast<HostObject*>(this)); }
    static PropertySet* fromHandle(ofx::PropertySetHandle handle) { return lookup<PropertySet>(handle); }

    // Declarations (host side). dimension -1 makes a variable-length list.
    PropertySet& declare(const std::string& name, PropType type, int dimension, bool pluginWritable,
                         std::vector<PropValue> defaults);
    PropertySet& declareInt(const std::string& name, std::vector<int> values, bool pluginWritable = false);
    PropertySet& declareDouble(const std::string& name, std::vector<double> values, bool pluginWritable = false);
    PropertySet& declareString(const std::string& name, std::vector<std::string> values, bool pluginWritable = false);
    PropertySet& declarePointer(const std::string& name, void* value = nullptr, bool pluginWritable = false);
    PropertySet& declareStringList(const std::string& name, std::vector<std::string> values, bool pluginWritable);
    PropertySet& declareIntList(const std::string& name, std::vector<int> values, bool pluginWritable);
    PropertySet& declareDoubleList(const std::string& name, std::vector<double> values, bool pluginWritable);

    // Host-side access. Reading an undeclared property or a wrong type throws std::logic_error.
    bool has(const std::string& name) const;
    int dimension(const std::string& name) const;
    PropType type(const std::string& name) const;
    int getInt(const std::string& name, int index = 0) const;
    double getDouble(const std::string& name, int index = 0) const;
    std::string getString(const std::string& name, int index = 0) const;
    void* getPointer(const std::string& name, int index = 0) const;
    std::vector<std::string> getStrings(const std::string& name) const;
    std::vector<PropValue> values(const std::string& name) const;
    std::string text(const std::string& name) const;  // values joined by ", "
    void set(const std::string& name, std::vector<PropValue> values);
    void set(const std::string& name, int index, PropValue value);
    std::vector<std::string> names() const;  // in declaration order

    // What the plug-in wrote, in order, and the names it wrote in the order of their first write.
    std::vector<PropertyWrite> writes() const;
    std::vector<std::string> writtenNames() const;
    bool writtenByPlugin(const std::string& name) const;

    // Plug-in side, as the property suite behaves.
    ofx::Status pluginSet(const char* name, int index, PropValue value);
    ofx::Status pluginSetN(const char* name, PropType type, const std::vector<PropValue>& values);
    ofx::Status pluginGet(const char* name, int index, PropType type, PropValue& out);
    ofx::Status pluginGetN(const char* name, int count, PropType type, std::vector<PropValue>& out);
    // Strings handed to the plug-in stay valid until the property changes.
    ofx::Status pluginGetString(const char* name, int index, char** out);
    ofx::Status pluginGetStringN(const char* name, int count, char** out);
    ofx::Status pluginReset(const char* name);
    ofx::Status pluginGetDimension(const char* name, int* count);

private:
    struct Property {
        PropType type;
        int dimension;  // -1 variable
        bool pluginWritable;
        std::vector<PropValue> defaults;
        std::vector<PropValue> values;
    };
    const Property& find(const std::string& name) const;
    ofx::Status checkAccess(const char* name, PropType type, bool write, Property*& out);
    void recordWrite(const std::string& name, int index, const Property& p);

    std::string label_;
    mutable std::recursive_mutex mutex_;
    std::map<std::string, Property> properties_;
    std::vector<std::string> order_;
    std::vector<PropertyWrite> writes_;
    std::vector<std::string> writtenNames_;
};

}  // namespace testhost

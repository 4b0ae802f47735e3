/*
 * Stores declared properties by name, each with its type, fixed or variable (-1) dimension,
 * plug-in write permission, defaults and current values, while order_ keeps declaration order.
 * Host-side methods throw std::logic_error on misuse. The plugin* methods instead return OFX
 * statuses via checkAccess and log each successful write through recordWrite into writes_ and
 * writtenNames_. A recursive mutex guards the public methods. It must be recursive because some
 * methods lock again while holding it, as recordWrite does by calling writtenByPlugin under
 * pluginSet's lock.
 */
#include "tests/host/PropertySet.h"

#include <sstream>
#include <stdexcept>

namespace testhost {
namespace {

// Relies on PropType listing its enumerators in the same order as PropValue's alternatives (int,
// double, string, pointer), so the variant index is the type.
PropType typeOf(const PropValue& v)
{
    return static_cast<PropType>(v.index());
}

}  // namespace

std::string toText(const PropValue& value)
{
    std::ostringstream out;
    switch (typeOf(value)) {
    case PropType::Int: out << std::get<int>(value); break;
    case PropType::Double: out << std::get<double>(value); break;
    // Strings are wrapped in double quotes, so the value abc reads "abc".
    case PropType::String: out << '"' << std::get<std::string>(value) << '"'; break;
    case PropType::Pointer: out << std::get<void*>(value); break;
    }
    return out.str();
}

PropertySet::PropertySet(std::string label) : HostObject(Kind), label_(std::move(label)) {}

// Copies under the source's lock. writes_ and writtenNames_ stay empty, so the copy starts with no
// plug-in write log.
PropertySet::PropertySet(const PropertySet& other, std::string label) : HostObject(Kind), label_(std::move(label))
{
    std::lock_guard<std::recursive_mutex> lock(other.mutex_);
    properties_ = other.properties_;
    order_ = other.order_;
}

// Defaults of the wrong type are rejected before locking. Redeclaring a name replaces its property
// and resets values to the defaults. It keeps its first place in order_, because order_ grows only
// for new names.
PropertySet& PropertySet::declare(const std::string& name, PropType type, int dimension, bool pluginWritable,
                                  std::vector<PropValue> defaults)
{
    for (const PropValue& v : defaults)
        if (typeOf(v) != type)
            throw std::logic_error("property " + name + ": default of the wrong type");
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (!properties_.count(name))
        order_.push_back(name);
    // Values start as a copy of the defaults, which pluginReset later restores.
    properties_[name] = Property{type, dimension, pluginWritable, defaults, defaults};
    return *this;
}

PropertySet& PropertySet::declareInt(const std::string& name, std::vector<int> values, bool pluginWritable)
{
    // The fixed dimension is the count of initial values: {1, 2, 3} gives dimension 3.
    return declare(name, PropType::Int, int(values.size()), pluginWritable, {values.begin(), values.end()});
}

PropertySet& PropertySet::declareDouble(const std::string& name, std::vector<double> values, bool pluginWritable)
{
    return declare(name, PropType::Double, int(values.size()), pluginWritable, {values.begin(), values.end()});
}

PropertySet& PropertySet::declareString(const std::string& name, std::vector<std::string> values,
                                        bool pluginWritable)
{
    return declare(name, PropType::String, int(values.size()), pluginWritable, {values.begin(), values.end()});
}

PropertySet& PropertySet::declarePointer(const std::string& name, void* value, bool pluginWritable)
{
    return declare(name, PropType::Pointer, 1, pluginWritable, {value});
}

PropertySet& PropertySet::declareStringList(const std::string& name, std::vector<std::string> values,
                                            bool pluginWritable)
{
    // Dimension -1 marks a variable list, which pluginSet may extend by one and pluginSetN may
    // replace wholesale.
    return declare(name, PropType::String, -1, pluginWritable, {values.begin(), values.end()});
}

PropertySet& PropertySet::declareIntList(const std::string& name, std::vector<int> values, bool pluginWritable)
{
    return declare(name, PropType::Int, -1, pluginWritable, {values.begin(), values.end()});
}

PropertySet& PropertySet::declareDoubleList(const std::string& name, std::vector<double> values,
                                            bool pluginWritable)
{
    return declare(name, PropType::Double, -1, pluginWritable, {values.begin(), values.end()});
}

// Callers must already hold mutex_. An unknown name throws instead of returning a status.
const PropertySet::Property& PropertySet::find(const std::string& name) const
{
    auto it = properties_.find(name);
    if (it == properties_.end())
        throw std::logic_error(label_ + " has no property " + name);
    return it->second;
}

bool PropertySet::has(const std::string& name) const
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return properties_.count(name) != 0;
}

// Reports the current value count, not the declared dimension, so a list reports its present
// length.
int PropertySet::dimension(const std::string& name) const
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return int(find(name).values.size());
}

PropType PropertySet::type(const std::string& name) const
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return find(name).type;
}

std::vector<PropValue> PropertySet::values(const std::string& name) const
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return find(name).values;
}

namespace {

// Works on the copy returned by values(), so these checks run after the lock is released. The
// range is checked before the stored alternative.
template <class T>
T valueAt(const std::vector<PropValue>& values, const std::string& name, int index)
{
    if (index < 0 || index >= int(values.size()))
        throw std::logic_error("property " + name + ": index " + std::to_string(index) + " out of range");
    if (!std::holds_alternative<T>(values[size_t(index)]))
        throw std::logic_error("property " + name + ": read as the wrong type");
    return std::get<T>(values[size_t(index)]);
}

}  // namespace

int PropertySet::getInt(const std::string& name, int index) const
{
    return valueAt<int>(values(name), name, index);
}

double PropertySet::getDouble(const std::string& name, int index) const
{
    return valueAt<double>(values(name), name, index);
}

std::string PropertySet::getString(const std::string& name, int index) const
{
    return valueAt<std::string>(values(name), name, index);
}

void* PropertySet::getPointer(const std::string& name, int index) const
{
    return valueAt<void*>(values(name), name, index);
}

// Every value must hold a string, since std::get throws std::bad_variant_access otherwise.
std::vector<std::string> PropertySet::getStrings(const std::string& name) const
{
    std::vector<std::string> out;
    for (const PropValue& v : values(name))
        out.push_back(std::get<std::string>(v));
    return out;
}

std::string PropertySet::text(const std::string& name) const
{
    std::string out;
    // Joins values with ", " between them: ints 1 and 2 give "1, 2".
    for (const PropValue& v : values(name))
        out += (out.empty() ? "" : ", ") + toText(v);
    return out;
}

// A host-side replace. Each value's type is checked, but any count is accepted and nothing is
// logged as a plug-in write. The const_cast reaches the stored Property through the const find.
void PropertySet::set(const std::string& name, std::vector<PropValue> values)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    Property& p = const_cast<Property&>(find(name));
    for (const PropValue& v : values)
        if (typeOf(v) != p.type)
            throw std::logic_error("property " + name + ": set with the wrong type");
    p.values = std::move(values);
}

// Writing past the end grows the vector and fills the gap with the new value. Index 3 on a
// one-value property leaves indices 1 to 3 holding it.
void PropertySet::set(const std::string& name, int index, PropValue value)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    Property& p = const_cast<Property&>(find(name));
    if (typeOf(value) != p.type || index < 0)
        throw std::logic_error("property " + name + ": bad host-side set");
    if (index >= int(p.values.size()))
        p.values.resize(size_t(index) + 1, value);
    p.values[size_t(index)] = std::move(value);
}

std::vector<std::string> PropertySet::names() const
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return order_;
}

std::vector<PropertyWrite> PropertySet::writes() const
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return writes_;
}

std::vector<std::string> PropertySet::writtenNames() const
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return writtenNames_;
}

// Linear search, since writtenNames_ holds each name once.
bool PropertySet::writtenByPlugin(const std::string& name) const
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    for (const std::string& n : writtenNames_)
        if (n == name)
            return true;
    return false;
}

// Callers must already hold mutex_. A null or unknown name gives kStatErrUnknown. A type mismatch,
// or a write to a property the plug-in may not write, gives kStatErrValue. std::map nodes do not
// move on insertion, so out stays valid while the entry exists.
ofx::Status PropertySet::checkAccess(const char* name, PropType type, bool write, Property*& out)
{
    if (!name)
        return ofx::kStatErrUnknown;
    auto it = properties_.find(name);
    if (it == properties_.end())
        return ofx::kStatErrUnknown;
    if (it->second.type != type || (write && !it->second.pluginWritable))
        return ofx::kStatErrValue;
    out = &it->second;
    return ofx::kStatOK;
}

// Logs a snapshot of all the property's values after the write. The name is added to writtenNames_
// only on its first write, which keeps first-write order.
void PropertySet::recordWrite(const std::string& name, int index, const Property& p)
{
    writes_.push_back(PropertyWrite{name, index, p.values});
    if (!writtenByPlugin(name))
        writtenNames_.push_back(name);
}

ofx::Status PropertySet::pluginSet(const char* name, int index, PropValue value)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    Property* p = nullptr;
    if (ofx::Status st = checkAccess(name, typeOf(value), true, p))
        return st;
    const int size = int(p->values.size());
    // A list grows by one when the plug-in writes just past its end.
    const bool inRange = index >= 0 && (index < size || (p->dimension < 0 && index == size));
    if (!inRange)
        return ofx::kStatErrBadIndex;
    if (index == size)
        p->values.push_back(value);
    else
        p->values[size_t(index)] = value;
    recordWrite(name, index, *p);
    return ofx::kStatOK;
}

ofx::Status PropertySet::pluginSetN(const char* name, PropType type, const std::vector<PropValue>& values)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    Property* p = nullptr;
    if (ofx::Status st = checkAccess(name, type, true, p))
        return st;
    const int count = int(values.size());
    // A fixed property accepts up to dimension values and overwrites only the leading ones, so two
    // values written to a dimension-4 property change indices 0 and 1. A list takes the given
    // vector as its whole new content.
    if (p->dimension >= 0 && count > p->dimension)
        return ofx::kStatErrBadIndex;
    if (p->dimension < 0)
        p->values = values;
    else
        std::copy(values.begin(), values.end(), p->values.begin());
    // Logged with index -1 to mark a whole-vector write.
    recordWrite(name, -1, *p);
    return ofx::kStatOK;
}

ofx::Status PropertySet::pluginGet(const char* name, int index, PropType type, PropValue& out)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    Property* p = nullptr;
    if (ofx::Status st = checkAccess(name, type, false, p))
        return st;
    if (index < 0 || index >= int(p->values.size()))
        return ofx::kStatErrBadIndex;
    out = p->values[size_t(index)];
    return ofx::kStatOK;
}

ofx::Status PropertySet::pluginGetN(const char* name, int count, PropType type, std::vector<PropValue>& out)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    Property* p = nullptr;
    if (ofx::Status st = checkAccess(name, type, false, p))
        return st;
    if (count < 0 || count > int(p->values.size()))
        return ofx::kStatErrBadIndex;
    // Copies the first count values: count equal to the size returns all of them, and zero returns
    // none.
    out.assign(p->values.begin(), p->values.begin() + count);
    return ofx::kStatOK;
}

ofx::Status PropertySet::pluginGetString(const char* name, int index, char** out)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    Property* p = nullptr;
    if (ofx::Status st = checkAccess(name, PropType::String, false, p))
        return st;
    // After the bounds check, out receives the stored string's own buffer, not a copy.
    if (index < 0 || index >= int(p->values.size()))
        return ofx::kStatErrBadIndex;
    *out = const_cast<char*>(std::get<std::string>(p->values[size_t(index)]).c_str());
    return ofx::kStatOK;
}

ofx::Status PropertySet::pluginGetStringN(const char* name, int count, char** out)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    Property* p = nullptr;
    if (ofx::Status st = checkAccess(name, PropType::String, false, p))
        return st;
    if (count < 0 || count > int(p->values.size()))
        return ofx::kStatErrBadIndex;
    // out must have room for count pointers, each into a stored string.
    for (int i = 0; i < count; ++i)
        out[i] = const_cast<char*>(std::get<std::string>(p->values[size_t(i)]).c_str());
    return ofx::kStatOK;
}

// Restores the declared defaults and logs this as a whole-vector write. For a list this also
// restores the default length. The earlier count check means operator[] never inserts here.
ofx::Status PropertySet::pluginReset(const char* name)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (!name || !properties_.count(name))
        return ofx::kStatErrUnknown;
    Property& p = properties_[name];
    if (!p.pluginWritable)
        return ofx::kStatErrValue;
    p.values = p.defaults;
    recordWrite(name, -1, p);
    return ofx::kStatOK;
}

// Like dimension(), this reports the current number of values, not the declared dimension.
ofx::Status PropertySet::pluginGetDimension(const char* name, int* count)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (!name || !properties_.count(name))
        return ofx::kStatErrUnknown;
    *count = int(properties_[name].values.size());
    return ofx::kStatOK;
}

}  // namespace testhost

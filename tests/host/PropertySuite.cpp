// The property suite over PropertySet, refusing bad handles and recording every refusal.
#include "tests/host/PropertySet.h"
#include "tests/host/Suites.h"
#include "tests/host/TestHost.h"

namespace testhost {
namespace {

// Implements each entry of the property suite as a thin wrapper. Each entry turns the plug-in's
// handle into a PropertySet, checks the caller's pointers, and forwards to the set's plugin*
// methods. The templates setOne, setMany, getOne and getMany share that path for the typed
// variants, while the string getters call pluginGetString and pluginGetStringN directly. Most
// non-OK statuses pass through outcome, which records the refusal with a set, property and index
// label. Bad handles, a null string value and injected failures skip that step, since there is
// either no set to label or the host supplies the status.
std::string where(PropertySet* set, const char* property, int index)
{
    // Builds the journal location: for a set labelled sample, property fixedInt and index 2 it
    // gives "sample fixedInt[2]"; a null property prints as (null).
    return set->label() + " " + (property ? property : "(null)") + "[" + std::to_string(index) + "]";
}

ofx::Status outcome(const char* function, PropertySet* set, const char* property, int index, ofx::Status st)
{
    // OK is returned unrecorded; anything else is refused with its location and the property name,
    // which is empty when the name is null.
    return st == ofx::kStatOK ? st : refuse(function, where(set, property, index), st, property ? property : "");
}

// Declares set in the calling function and returns kStatErrBadHandle early when the handle maps to
// no live set; with no set to label, only the property name is recorded.
#define TESTHOST_PROPERTY_SET(fn)                                           \
    PropertySet* set = PropertySet::fromHandle(properties);                 \
    if (!set)                                                               \
        return refuse(fn, property ? property : "(null)", ofx::kStatErrBadHandle)

template <class T>
ofx::Status setOne(const char* fn, ofx::PropertySetHandle properties, const char* property, int index, T value)
{
    TESTHOST_PROPERTY_SET(fn);
    // Only single-value writes are reported to passHold, and only while a host is current, before
    // the value reaches the set.
    if (TestHost* host = TestHost::current())
        host->passHold(fn, property ? property : "");
    return outcome(fn, set, property, index, set->pluginSet(property, index, PropValue(value)));
}

template <class T>
ofx::Status setMany(const char* fn, ofx::PropertySetHandle properties, const char* property, PropType type, int count,
                    const T* values)
{
    TESTHOST_PROPERTY_SET(fn);
    // A negative count, or a positive count with null values, is refused as a bad index with the
    // count in the index slot; a count of 0 with null values goes through as an empty list.
    if (count < 0 || (count > 0 && !values))
        return outcome(fn, set, property, count, ofx::kStatErrBadIndex);
    std::vector<PropValue> list;
    for (int i = 0; i < count; ++i)
        list.emplace_back(values[i]);
    // The whole list goes to pluginSetN along with the expected type, and that call decides
    // whether the size and type fit.
    return outcome(fn, set, property, count, set->pluginSetN(property, type, list));
}

template <class T>
ofx::Status getOne(const char* fn, ofx::PropertySetHandle properties, const char* property, int index, PropType type,
                   T* value)
{
    TESTHOST_PROPERTY_SET(fn);
    if (!value)
        return outcome(fn, set, property, index, ofx::kStatErrValue);
    PropValue v;
    ofx::Status st = set->pluginGet(property, index, type, v);
    // The value is copied out only on success, so on any error the caller's variable is left as it
    // was.
    if (st == ofx::kStatOK)
        *value = std::get<T>(v);
    return outcome(fn, set, property, index, st);
}

template <class T>
ofx::Status getMany(const char* fn, ofx::PropertySetHandle properties, const char* property, int count, PropType type,
                    T* values)
{
    TESTHOST_PROPERTY_SET(fn);
    // A null array with a count of 0 still reaches the set, so an unknown property is still
    // reported.
    if (!values && count > 0)
        return outcome(fn, set, property, count, ofx::kStatErrValue);
    std::vector<PropValue> list;
    ofx::Status st = set->pluginGetN(property, count, type, list);
    // Copies as many values as pluginGetN returned; the check of count against the dimension
    // happens inside that call.
    if (st == ofx::kStatOK)
        for (size_t i = 0; i < list.size(); ++i)
            values[i] = std::get<T>(list[i]);
    return outcome(fn, set, property, count, st);
}

ofx::Status propSetPointer(ofx::PropertySetHandle properties, const char* property, int index, void* value)
{
    return setOne("propSetPointer", properties, property, index, value);
}

ofx::Status propSetString(ofx::PropertySetHandle properties, const char* property, int index, const char* value)
{
    // A null string is refused before the handle is looked at, so even a valid handle gets only
    // the property name in the journal.
    if (!value)
        return refuse("propSetString", property ? property : "(null)", ofx::kStatErrValue);
    return setOne("propSetString", properties, property, index, std::string(value));
}

ofx::Status propSetDouble(ofx::PropertySetHandle properties, const char* property, int index, double value)
{
    return setOne("propSetDouble", properties, property, index, value);
}

ofx::Status propSetInt(ofx::PropertySetHandle properties, const char* property, int index, int value)
{
    return setOne("propSetInt", properties, property, index, value);
}

ofx::Status propSetPointerN(ofx::PropertySetHandle properties, const char* property, int count, void* const* value)
{
    return setMany("propSetPointerN", properties, property, PropType::Pointer, count, value);
}

ofx::Status propSetStringN(ofx::PropertySetHandle properties, const char* property, int count, const char* const* value)
{
    std::vector<std::string> strings;
    // Null entries become empty strings; the strings are copied so that setMany can build
    // PropValues from them like any other type.
    for (int i = 0; value && i < count; ++i)
        strings.emplace_back(value[i] ? value[i] : "");
    // A null array is passed as count -1, which setMany refuses as a bad index.
    return setMany("propSetStringN", properties, property, PropType::String, value ? count : -1, strings.data());
}

ofx::Status propSetDoubleN(ofx::PropertySetHandle properties, const char* property, int count, const double* value)
{
    return setMany("propSetDoubleN", properties, property, PropType::Double, count, value);
}

ofx::Status propSetIntN(ofx::PropertySetHandle properties, const char* property, int count, const int* value)
{
    return setMany("propSetIntN", properties, property, PropType::Int, count, value);
}

ofx::Status propGetPointer(ofx::PropertySetHandle properties, const char* property, int index, void** value)
{
    return getOne("propGetPointer", properties, property, index, PropType::Pointer, value);
}

ofx::Status propGetString(ofx::PropertySetHandle properties, const char* property, int index, char** value)
{
    TESTHOST_PROPERTY_SET("propGetString");
    if (!value)
        return outcome("propGetString", set, property, index, ofx::kStatErrValue);
    // A failure injected into the current host for this call and property is returned as is, after
    // the argument checks and before the set is read.
    if (TestHost* host = TestHost::current())
        if (const std::optional<ofx::Status> failure = host->takeInjectedFailure("propGetString", property ? property : ""))
            return *failure;
    return outcome("propGetString", set, property, index, set->pluginGetString(property, index, value));
}

ofx::Status propGetDouble(ofx::PropertySetHandle properties, const char* property, int index, double* value)
{
    return getOne("propGetDouble", properties, property, index, PropType::Double, value);
}

ofx::Status propGetInt(ofx::PropertySetHandle properties, const char* property, int index, int* value)
{
    return getOne("propGetInt", properties, property, index, PropType::Int, value);
}

ofx::Status propGetPointerN(ofx::PropertySetHandle properties, const char* property, int count, void** value)
{
    return getMany("propGetPointerN", properties, property, count, PropType::Pointer, value);
}

ofx::Status propGetStringN(ofx::PropertySetHandle properties, const char* property, int count, char** value)
{
    TESTHOST_PROPERTY_SET("propGetStringN");
    if (!value && count > 0)
        return outcome("propGetStringN", set, property, count, ofx::kStatErrValue);
    // pluginGetStringN writes the string pointers straight into the caller's array.
    return outcome("propGetStringN", set, property, count, set->pluginGetStringN(property, count, value));
}

ofx::Status propGetDoubleN(ofx::PropertySetHandle properties, const char* property, int count, double* value)
{
    return getMany("propGetDoubleN", properties, property, count, PropType::Double, value);
}

ofx::Status propGetIntN(ofx::PropertySetHandle properties, const char* property, int count, int* value)
{
    return getMany("propGetIntN", properties, property, count, PropType::Int, value);
}

ofx::Status propReset(ofx::PropertySetHandle properties, const char* property)
{
    TESTHOST_PROPERTY_SET("propReset");
    // Reset takes no index, so 0 fills the index slot of any refusal label.
    return outcome("propReset", set, property, 0, set->pluginReset(property));
}

ofx::Status propGetDimension(ofx::PropertySetHandle properties, const char* property, int* count)
{
    TESTHOST_PROPERTY_SET("propGetDimension");
    if (!count)
        return outcome("propGetDimension", set, property, 0, ofx::kStatErrValue);
    // Reports the dimension through count, with 0 in the index slot of any refusal label.
    return outcome("propGetDimension", set, property, 0, set->pluginGetDimension(property, count));
}

// The initialisers are positional, so their order must match the member order of PropertySuiteV1.
const ofx::PropertySuiteV1 kSuite = {
    propSetPointer, propSetString,  propSetDouble,  propSetInt,     propSetPointerN,  propSetStringN,
    propSetDoubleN, propSetIntN,    propGetPointer, propGetString,  propGetDouble,    propGetInt,
    propGetPointerN, propGetStringN, propGetDoubleN, propGetIntN,   propReset,        propGetDimension,
};

}  // namespace

const ofx::PropertySuiteV1* propertySuiteV1()
{
    // Every caller gets the same static table.
    return &kSuite;
}

}  // namespace testhost

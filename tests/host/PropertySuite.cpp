// The property suite over PropertySet, refusing bad handles and recording every refusal.
#include "tests/host/PropertySet.h"
#include "tests/host/Suites.h"
#include "tests/host/TestHost.h"

namespace testhost {
namespace {

std::string where(PropertySet* set, const char* property, int index)
{
    return set->label() + " " + (property ? property : "(null)") + "[" + std::to_string(index) + "]";
}

OfxStatus outcome(const char* function, PropertySet* set, const char* property, int index, OfxStatus st)
{
    return st == kOfxStatOK ? st : refuse(function, where(set, property, index), st);
}

#define TESTHOST_PROPERTY_SET(fn)                                           \
    PropertySet* set = PropertySet::fromHandle(properties);                 \
    if (!set)                                                               \
        return refuse(fn, property ? property : "(null)", kOfxStatErrBadHandle)

template <class T>
OfxStatus setOne(const char* fn, OfxPropertySetHandle properties, const char* property, int index, T value)
{
    TESTHOST_PROPERTY_SET(fn);
    return outcome(fn, set, property, index, set->pluginSet(property, index, PropValue(value)));
}

template <class T>
OfxStatus setMany(const char* fn, OfxPropertySetHandle properties, const char* property, PropType type, int count,
                  const T* values)
{
    TESTHOST_PROPERTY_SET(fn);
    if (count < 0 || (count > 0 && !values))
        return outcome(fn, set, property, count, kOfxStatErrBadIndex);
    std::vector<PropValue> list;
    for (int i = 0; i < count; ++i)
        list.emplace_back(values[i]);
    return outcome(fn, set, property, count, set->pluginSetN(property, type, list));
}

template <class T>
OfxStatus getOne(const char* fn, OfxPropertySetHandle properties, const char* property, int index, PropType type,
                 T* value)
{
    TESTHOST_PROPERTY_SET(fn);
    if (!value)
        return outcome(fn, set, property, index, kOfxStatErrValue);
    PropValue v;
    OfxStatus st = set->pluginGet(property, index, type, v);
    if (st == kOfxStatOK)
        *value = std::get<T>(v);
    return outcome(fn, set, property, index, st);
}

template <class T>
OfxStatus getMany(const char* fn, OfxPropertySetHandle properties, const char* property, int count, PropType type,
                  T* values)
{
    TESTHOST_PROPERTY_SET(fn);
    if (!values && count > 0)
        return outcome(fn, set, property, count, kOfxStatErrValue);
    std::vector<PropValue> list;
    OfxStatus st = set->pluginGetN(property, count, type, list);
    if (st == kOfxStatOK)
        for (size_t i = 0; i < list.size(); ++i)
            values[i] = std::get<T>(list[i]);
    return outcome(fn, set, property, count, st);
}

OfxStatus propSetPointer(OfxPropertySetHandle properties, const char* property, int index, void* value)
{
    return setOne("propSetPointer", properties, property, index, value);
}

OfxStatus propSetString(OfxPropertySetHandle properties, const char* property, int index, const char* value)
{
    if (!value)
        return refuse("propSetString", property ? property : "(null)", kOfxStatErrValue);
    return setOne("propSetString", properties, property, index, std::string(value));
}

OfxStatus propSetDouble(OfxPropertySetHandle properties, const char* property, int index, double value)
{
    return setOne("propSetDouble", properties, property, index, value);
}

OfxStatus propSetInt(OfxPropertySetHandle properties, const char* property, int index, int value)
{
    return setOne("propSetInt", properties, property, index, value);
}

OfxStatus propSetPointerN(OfxPropertySetHandle properties, const char* property, int count, void* const* value)
{
    return setMany("propSetPointerN", properties, property, PropType::Pointer, count, value);
}

OfxStatus propSetStringN(OfxPropertySetHandle properties, const char* property, int count, const char* const* value)
{
    std::vector<std::string> strings;
    for (int i = 0; value && i < count; ++i)
        strings.emplace_back(value[i] ? value[i] : "");
    return setMany("propSetStringN", properties, property, PropType::String, value ? count : -1, strings.data());
}

OfxStatus propSetDoubleN(OfxPropertySetHandle properties, const char* property, int count, const double* value)
{
    return setMany("propSetDoubleN", properties, property, PropType::Double, count, value);
}

OfxStatus propSetIntN(OfxPropertySetHandle properties, const char* property, int count, const int* value)
{
    return setMany("propSetIntN", properties, property, PropType::Int, count, value);
}

OfxStatus propGetPointer(OfxPropertySetHandle properties, const char* property, int index, void** value)
{
    return getOne("propGetPointer", properties, property, index, PropType::Pointer, value);
}

OfxStatus propGetString(OfxPropertySetHandle properties, const char* property, int index, char** value)
{
    TESTHOST_PROPERTY_SET("propGetString");
    if (!value)
        return outcome("propGetString", set, property, index, kOfxStatErrValue);
    if (TestHost* host = TestHost::current())
        if (const std::optional<OfxStatus> failure = host->takeInjectedFailure("propGetString", property ? property : ""))
            return *failure;
    return outcome("propGetString", set, property, index, set->pluginGetString(property, index, value));
}

OfxStatus propGetDouble(OfxPropertySetHandle properties, const char* property, int index, double* value)
{
    return getOne("propGetDouble", properties, property, index, PropType::Double, value);
}

OfxStatus propGetInt(OfxPropertySetHandle properties, const char* property, int index, int* value)
{
    return getOne("propGetInt", properties, property, index, PropType::Int, value);
}

OfxStatus propGetPointerN(OfxPropertySetHandle properties, const char* property, int count, void** value)
{
    return getMany("propGetPointerN", properties, property, count, PropType::Pointer, value);
}

OfxStatus propGetStringN(OfxPropertySetHandle properties, const char* property, int count, char** value)
{
    TESTHOST_PROPERTY_SET("propGetStringN");
    if (!value && count > 0)
        return outcome("propGetStringN", set, property, count, kOfxStatErrValue);
    return outcome("propGetStringN", set, property, count, set->pluginGetStringN(property, count, value));
}

OfxStatus propGetDoubleN(OfxPropertySetHandle properties, const char* property, int count, double* value)
{
    return getMany("propGetDoubleN", properties, property, count, PropType::Double, value);
}

OfxStatus propGetIntN(OfxPropertySetHandle properties, const char* property, int count, int* value)
{
    return getMany("propGetIntN", properties, property, count, PropType::Int, value);
}

OfxStatus propReset(OfxPropertySetHandle properties, const char* property)
{
    TESTHOST_PROPERTY_SET("propReset");
    return outcome("propReset", set, property, 0, set->pluginReset(property));
}

OfxStatus propGetDimension(OfxPropertySetHandle properties, const char* property, int* count)
{
    TESTHOST_PROPERTY_SET("propGetDimension");
    if (!count)
        return outcome("propGetDimension", set, property, 0, kOfxStatErrValue);
    return outcome("propGetDimension", set, property, 0, set->pluginGetDimension(property, count));
}

const OfxPropertySuiteV1 kSuite = {
    propSetPointer, propSetString,  propSetDouble,  propSetInt,     propSetPointerN,  propSetStringN,
    propSetDoubleN, propSetIntN,    propGetPointer, propGetString,  propGetDouble,    propGetInt,
    propGetPointerN, propGetStringN, propGetDoubleN, propGetIntN,   propReset,        propGetDimension,
};

}  // namespace

const OfxPropertySuiteV1* propertySuiteV1()
{
    return &kSuite;
}

}  // namespace testhost

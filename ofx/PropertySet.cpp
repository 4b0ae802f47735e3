/*
 * Wraps the host's property suite for one handle. Each getter and setter turns a null handle into
 * kOfxStatErrBadHandle without calling the suite, otherwise calls it, and hands the status to
 * check. check logs any failure and then throws or returns false according to throwOnFailure.
 * Successful calls trace the value. On a failure that does not throw, getters return 0, null or an
 * empty string, and array getters zero the whole buffer. The rectangle, point and range helpers
 * pack their fields into small arrays and go through the N-element calls, so they share that
 * failure handling.
 */
#include "ofx/PropertySet.h"

#include "ofx/Exceptions.h"
#include "ofx/HostSuites.h"
#include "support/Log.h"

namespace OFX {

namespace {

// True when the call succeeded; otherwise traces it and throws or returns false.
bool check(OfxStatus status, const char* call, const char* property, int index, bool throwOnFailure)
{
    // Returns true on OK without logging; only failures reach the warning.
    if (status == kOfxStatOK)
        return true;
    // For the N-element calls the index slot carries the count, so a failed four-value rectangle
    // write logs as property[4].
    Log::warning(true, "%s %s[%d] failed: %s", call, property, index, statusName(status));
    // Throwing here skips the caller's success trace as well as its return value.
    if (throwOnFailure)
        throwSuiteStatusException(status, property);
    return false;
}

// A null handle answers like a host would for a stale one.
OfxStatus validHandle(OfxPropertySetHandle handle)
{
    return handle ? kOfxStatOK : kOfxStatErrBadHandle;
}

const OfxPropertySuiteV1& suite() { return Private::propertySuite(); }

} // namespace

void PropertySet::propSetPointer(const char* property, void* value, int index, bool throwOnFailure)
{
    OfxStatus status = validHandle(_handle);
    if (status == kOfxStatOK)
        status = suite().propSetPointer(_handle, property, index, value);
    // Only successful writes are traced; check has already logged any failure.
    if (check(status, "setPointer", property, index, throwOnFailure))
        Log::print("setPointer %s[%d] = %p", property, index, value);
}

void PropertySet::propSetString(const char* property, const std::string& value, int index, bool throwOnFailure)
{
    OfxStatus status = validHandle(_handle);
    if (status == kOfxStatOK)
        status = suite().propSetString(_handle, property, index, value.c_str());
    if (check(status, "setString", property, index, throwOnFailure))
        Log::print("setString %s[%d] = '%s'", property, index, value.c_str());
}

void PropertySet::propSetDouble(const char* property, double value, int index, bool throwOnFailure)
{
    OfxStatus status = validHandle(_handle);
    if (status == kOfxStatOK)
        status = suite().propSetDouble(_handle, property, index, value);
    if (check(status, "setDouble", property, index, throwOnFailure))
        Log::print("setDouble %s[%d] = %g", property, index, value);
}

void PropertySet::propSetInt(const char* property, int value, int index, bool throwOnFailure)
{
    OfxStatus status = validHandle(_handle);
    if (status == kOfxStatOK)
        status = suite().propSetInt(_handle, property, index, value);
    if (check(status, "setInt", property, index, throwOnFailure))
        Log::print("setInt %s[%d] = %d", property, index, value);
}

void PropertySet::propSetDoubleN(const char* property, const double* values, int count, bool throwOnFailure)
{
    OfxStatus status = validHandle(_handle);
    // The suite takes count values in one call, so values must hold at least count elements.
    if (status == kOfxStatOK)
        status = suite().propSetDoubleN(_handle, property, count, values);
    if (check(status, "setDoubleN", property, count, throwOnFailure))
        for (int i = 0; i < count; ++i)
            Log::print("setDouble %s[%d] = %g", property, i, values[i]);
}

void PropertySet::propSetIntN(const char* property, const int* values, int count, bool throwOnFailure)
{
    OfxStatus status = validHandle(_handle);
    if (status == kOfxStatOK)
        status = suite().propSetIntN(_handle, property, count, values);
    if (check(status, "setIntN", property, count, throwOnFailure))
        for (int i = 0; i < count; ++i)
            Log::print("setInt %s[%d] = %d", property, i, values[i]);
}

void* PropertySet::propGetPointer(const char* property, int index, bool throwOnFailure) const
{
    void* value = nullptr;
    OfxStatus status = validHandle(_handle);
    if (status == kOfxStatOK)
        status = suite().propGetPointer(_handle, property, index, &value);
    // A non-throwing failure returns null and skips the trace.
    if (!check(status, "getPointer", property, index, throwOnFailure))
        return nullptr;
    Log::print("getPointer %s[%d] = %p", property, index, value);
    return value;
}

std::string PropertySet::propGetString(const char* property, int index, bool throwOnFailure) const
{
    char* value = nullptr;
    OfxStatus status = validHandle(_handle);
    if (status == kOfxStatOK)
        status = suite().propGetString(_handle, property, index, &value);
    if (!check(status, "getString", property, index, throwOnFailure))
        return std::string();
    // A null reply becomes an empty string, so an empty result can mean a real empty value, a null
    // reply or a non-throwing failure.
    std::string result = value ? value : "";
    Log::print("getString %s[%d] = '%s'", property, index, result.c_str());
    return result;
}

double PropertySet::propGetDouble(const char* property, int index, bool throwOnFailure) const
{
    double value = 0;
    OfxStatus status = validHandle(_handle);
    if (status == kOfxStatOK)
        status = suite().propGetDouble(_handle, property, index, &value);
    // Callers that pass throwOnFailure false cannot tell a failure from a stored 0.
    if (!check(status, "getDouble", property, index, throwOnFailure))
        return 0;
    Log::print("getDouble %s[%d] = %g", property, index, value);
    return value;
}

int PropertySet::propGetInt(const char* property, int index, bool throwOnFailure) const
{
    int value = 0;
    OfxStatus status = validHandle(_handle);
    if (status == kOfxStatOK)
        status = suite().propGetInt(_handle, property, index, &value);
    if (!check(status, "getInt", property, index, throwOnFailure))
        return 0;
    Log::print("getInt %s[%d] = %d", property, index, value);
    return value;
}

void PropertySet::propGetDoubleN(const char* property, double* values, int count, bool throwOnFailure) const
{
    OfxStatus status = validHandle(_handle);
    if (status == kOfxStatOK)
        status = suite().propGetDoubleN(_handle, property, count, values);
    if (!check(status, "getDoubleN", property, count, throwOnFailure)) {
        // The whole buffer is zeroed so callers never read values a failed call left half written;
        // values must hold count elements.
        for (int i = 0; i < count; ++i)
            values[i] = 0;
        return;
    }
    for (int i = 0; i < count; ++i)
        Log::print("getDouble %s[%d] = %g", property, i, values[i]);
}

void PropertySet::propGetIntN(const char* property, int* values, int count, bool throwOnFailure) const
{
    OfxStatus status = validHandle(_handle);
    if (status == kOfxStatOK)
        status = suite().propGetIntN(_handle, property, count, values);
    if (!check(status, "getIntN", property, count, throwOnFailure)) {
        // Same zeroing as propGetDoubleN, for integer buffers such as rectangles.
        for (int i = 0; i < count; ++i)
            values[i] = 0;
        return;
    }
    for (int i = 0; i < count; ++i)
        Log::print("getInt %s[%d] = %d", property, i, values[i]);
}

OfxRectI PropertySet::propGetRectI(const char* property, bool throwOnFailure) const
{
    int v[4] = {0, 0, 0, 0};
    // With throwOnFailure false, a failed read gives the rectangle {0, 0, 0, 0}, since propGetIntN
    // zeroes the array.
    propGetIntN(property, v, 4, throwOnFailure);
    return OfxRectI{v[0], v[1], v[2], v[3]};
}

OfxRectD PropertySet::propGetRectD(const char* property, bool throwOnFailure) const
{
    double v[4] = {0, 0, 0, 0};
    propGetDoubleN(property, v, 4, throwOnFailure);
    return OfxRectD{v[0], v[1], v[2], v[3]};
}

OfxPointD PropertySet::propGetPointD(const char* property, bool throwOnFailure) const
{
    // A failed non-throwing read gives the point (0, 0).
    double v[2] = {0, 0};
    propGetDoubleN(property, v, 2, throwOnFailure);
    return OfxPointD{v[0], v[1]};
}

OfxRangeD PropertySet::propGetRangeD(const char* property, bool throwOnFailure) const
{
    double v[2] = {0, 0};
    propGetDoubleN(property, v, 2, throwOnFailure);
    // Element 0 becomes min and element 1 max, the same order propSetRangeD writes.
    return OfxRangeD{v[0], v[1]};
}

void PropertySet::propSetRectD(const char* property, const OfxRectD& rect, bool throwOnFailure)
{
    // Written as x1, y1, x2, y2, the same positions propGetRectI and propGetRectD read back as
    // fields.
    const double v[4] = {rect.x1, rect.y1, rect.x2, rect.y2};
    propSetDoubleN(property, v, 4, throwOnFailure);
}

void PropertySet::propSetRangeD(const char* property, const OfxRangeD& range, bool throwOnFailure)
{
    const double v[2] = {range.min, range.max};
    propSetDoubleN(property, v, 2, throwOnFailure);
}

int PropertySet::propGetDimension(const char* property, bool throwOnFailure) const
{
    int count = 0;
    OfxStatus status = validHandle(_handle);
    if (status == kOfxStatOK)
        status = suite().propGetDimension(_handle, property, &count);
    // Index 0 in the log is a placeholder, since dimension queries have no index; a non-throwing
    // failure returns 0.
    if (!check(status, "getDimension", property, 0, throwOnFailure))
        return 0;
    Log::print("getDimension %s = %d", property, count);
    return count;
}

void PropertySet::propReset(const char* property)
{
    OfxStatus status = validHandle(_handle);
    if (status == kOfxStatOK)
        status = suite().propReset(_handle, property);
    // Unlike the other calls, reset has no throwOnFailure choice, so every failure throws.
    if (check(status, "reset", property, 0, true))
        Log::print("reset %s", property);
}

} // namespace OFX

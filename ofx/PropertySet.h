#pragma once

#include <string>

#include "ofx/api/OfxCore.h"

namespace OFX {

// Typed access to one of the host's property sets. Every read and write is
// traced. A failed call throws the fitting suite exception, unless the caller
// passes throwOnFailure = false: then a read gives the zero value and a write
// is dropped (both traced as warnings).
class PropertySet {
public:
    explicit PropertySet(OfxPropertySetHandle handle = nullptr) : _handle(handle) {}

    OfxPropertySetHandle propSetHandle() const { return _handle; }
    void propSetHandle(OfxPropertySetHandle handle) { _handle = handle; }
    bool isValid() const { return _handle != nullptr; }

    void propSetPointer(const char* property, void* value, int index = 0, bool throwOnFailure = true);
    void propSetString(const char* property, const std::string& value, int index = 0, bool throwOnFailure = true);
    void propSetDouble(const char* property, double value, int index = 0, bool throwOnFailure = true);
    void propSetInt(const char* property, int value, int index = 0, bool throwOnFailure = true);
    void propSetDoubleN(const char* property, const double* values, int count, bool throwOnFailure = true);
    void propSetIntN(const char* property, const int* values, int count, bool throwOnFailure = true);

    void* propGetPointer(const char* property, int index = 0, bool throwOnFailure = true) const;
    std::string propGetString(const char* property, int index = 0, bool throwOnFailure = true) const;
    double propGetDouble(const char* property, int index = 0, bool throwOnFailure = true) const;
    int propGetInt(const char* property, int index = 0, bool throwOnFailure = true) const;
    // Fill values[0..count) (zeros on a tolerated failure).
    void propGetDoubleN(const char* property, double* values, int count, bool throwOnFailure = true) const;
    void propGetIntN(const char* property, int* values, int count, bool throwOnFailure = true) const;

    // The geometry structures, read and written as their 2 or 4 values.
    OfxRectI propGetRectI(const char* property, bool throwOnFailure = true) const;
    OfxRectD propGetRectD(const char* property, bool throwOnFailure = true) const;
    OfxPointD propGetPointD(const char* property, bool throwOnFailure = true) const;
    OfxRangeD propGetRangeD(const char* property, bool throwOnFailure = true) const;
    void propSetRectD(const char* property, const OfxRectD& rect, bool throwOnFailure = true);
    void propSetRangeD(const char* property, const OfxRangeD& range, bool throwOnFailure = true);

    int propGetDimension(const char* property, bool throwOnFailure = true) const;
    void propReset(const char* property);

private:
    OfxPropertySetHandle _handle;
};

} // namespace OFX

#pragma once

#include <stdexcept>
#include <string>

#include "ofx/api/OfxCore.h"

// Exceptions of the OFX layer. Anything inside an action may throw them; the
// action dispatch turns them into status codes, so none reaches the host.
namespace OFX {
namespace Exception {

// A host suite call failed, or the plug-in wants the action to fail with a status.
class Suite : public std::runtime_error {
public:
    explicit Suite(OfxStatus status, const std::string& what = std::string());
    OfxStatus status() const { return _status; }

private:
    OfxStatus _status;
};

// The host does not know a property the plug-in asked for (kOfxStatErrUnknown).
class PropertyUnknownToHost : public Suite {
public:
    explicit PropertyUnknownToHost(const std::string& property);
};

// The host refused a property value (kOfxStatErrValue).
class PropertyValueIllegalToHost : public Suite {
public:
    explicit PropertyValueIllegalToHost(const std::string& property);
};

// A required host suite or feature is missing (kOfxStatErrMissingHostFeature).
class HostInadequate : public Suite {
public:
    explicit HostInadequate(const std::string& feature);
};

// A parameter or clip was fetched with the wrong kind (kOfxStatErrUnknown).
class TypeRequest : public Suite {
public:
    explicit TypeRequest(const std::string& what);
};

} // namespace Exception

// Throws the exception that fits a failed status; does nothing for kOfxStatOK.
void throwSuiteStatusException(OfxStatus status, const std::string& what = std::string());

// A printable name of a status code, for the trace log.
const char* statusName(OfxStatus status);

} // namespace OFX

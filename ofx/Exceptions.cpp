/*
 * Builds the layer's exception types from OFX status codes and turns a failed host status into the
 * exception that fits it. throwSuiteStatusException is where a suite's return value becomes C++
 * control flow: success and reply statuses return, kOfxStatErrMemory becomes std::bad_alloc, three
 * statuses get their own Suite subclasses, and every other status becomes a plain Suite.
 * statusName supplies the printable text used in messages and in the trace log.
 */
#include "ofx/Exceptions.h"

#include <new>

#include "ofx/api/OfxImageEffect.h"

namespace OFX {
namespace Exception {

// An empty message falls back to the status name, so what() is never empty; for example
// Suite(kOfxStatFailed) reports "kOfxStatFailed".
Suite::Suite(OfxStatus status, const std::string& what)
    : std::runtime_error(what.empty() ? statusName(status) : what), _status(status) {}

PropertyUnknownToHost::PropertyUnknownToHost(const std::string& property)
    : Suite(kOfxStatErrUnknown, "property unknown to host: " + property) {}

PropertyValueIllegalToHost::PropertyValueIllegalToHost(const std::string& property)
    : Suite(kOfxStatErrValue, "property value refused by host: " + property) {}

HostInadequate::HostInadequate(const std::string& feature)
    : Suite(kOfxStatErrMissingHostFeature, "host lacks " + feature) {}

TypeRequest::TypeRequest(const std::string& what) : Suite(kOfxStatErrUnknown, what) {}

} // namespace Exception

void throwSuiteStatusException(OfxStatus status, const std::string& what)
{
    // Reply statuses are not failures, so they return just like kOfxStatOK.
    switch (status) {
    case kOfxStatOK:
    case kOfxStatReplyYes:
    case kOfxStatReplyNo:
    case kOfxStatReplyDefault:
        return;
    case kOfxStatErrMemory:
        throw std::bad_alloc();
    // kOfxStatErrUnknown and kOfxStatErrValue are read as property failures, so the caller's text
    // should name the property; it is appended to a fixed prefix.
    case kOfxStatErrUnknown:
        throw Exception::PropertyUnknownToHost(what);
    case kOfxStatErrValue:
        throw Exception::PropertyValueIllegalToHost(what);
    case kOfxStatErrMissingHostFeature:
        throw Exception::HostInadequate(what);
    default:
        // A non-empty caller text gets the status name appended: what "clip Source" with
        // kOfxStatErrBadHandle gives "clip Source: kOfxStatErrBadHandle".
        throw Exception::Suite(status, what.empty() ? std::string(statusName(status))
                                                    : what + ": " + statusName(status));
    }
}

// Codes not listed all print as "unknown status", so two distinct unlisted codes look the same in
// the log.
const char* statusName(OfxStatus status)
{
    switch (status) {
    case kOfxStatOK: return "kOfxStatOK";
    case kOfxStatFailed: return "kOfxStatFailed";
    case kOfxStatErrFatal: return "kOfxStatErrFatal";
    case kOfxStatErrUnknown: return "kOfxStatErrUnknown";
    case kOfxStatErrMissingHostFeature: return "kOfxStatErrMissingHostFeature";
    case kOfxStatErrUnsupported: return "kOfxStatErrUnsupported";
    case kOfxStatErrExists: return "kOfxStatErrExists";
    case kOfxStatErrFormat: return "kOfxStatErrFormat";
    case kOfxStatErrMemory: return "kOfxStatErrMemory";
    case kOfxStatErrBadHandle: return "kOfxStatErrBadHandle";
    case kOfxStatErrBadIndex: return "kOfxStatErrBadIndex";
    case kOfxStatErrValue: return "kOfxStatErrValue";
    case kOfxStatReplyYes: return "kOfxStatReplyYes";
    case kOfxStatReplyNo: return "kOfxStatReplyNo";
    case kOfxStatReplyDefault: return "kOfxStatReplyDefault";
    case kOfxStatErrImageFormat: return "kOfxStatErrImageFormat";
    case kOfxStatGLOutOfMemory: return "kOfxStatGLOutOfMemory";
    case kOfxStatGLRenderFailed: return "kOfxStatGLRenderFailed";
    default: return "unknown status";
    }
}

} // namespace OFX

#pragma once
// Several calls to the host in a row (a LUT taken, chosen or reset writes many parameters): a host
// may refuse any one of them (key-frame calls on a parameter it does not animate, for instance).
// Each is tried on its own; a refusal is written to the trace log and the calls after it still
// run, so the parameters left describe the LUT in use.

#include <string>
#include <utility>

#include "ofx/Exceptions.h"

// Writes the host's refusal of call on subject to the trace log.
void logRefusedHostCall(const char* call, const std::string& subject, const OFX::Exception::Suite& refusal);

// Runs call; false when the host refused it.
template <typename Call>
bool tryHostCall(const char* what, const std::string& subject, Call&& call)
{
    try {
        std::forward<Call>(call)();
        return true;
    } catch (const OFX::Exception::Suite& refusal) {
        logRefusedHostCall(what, subject, refusal);
        return false;
    }
}

// Sets a parameter's value; false when the host refused it.
template <typename Param, typename Value>
bool trySetValue(Param* param, const Value& value)
{
    return tryHostCall("setValue", param->getName(), [&] { param->setValue(value); });
}

#pragma once
// Several calls to the host in a row (a LUT taken, chosen or reset writes many parameters): a host
// may refuse any one of them (key-frame calls on a parameter it does not animate, for instance).
// Each is tried on its own and the calls after a refusal still run, so the parameters left
// describe the LUT in use. The OFX layer has written each refusal to the trace log already.

#include <utility>

#include "ofx/Exceptions.h"

// Runs call; false when the host refused it.
template <typename Call>
bool tryHostCall(Call&& call)
{
    try {
        std::forward<Call>(call)();
        return true;
    } catch (const OFX::Exception::Suite&) {
        return false;
    }
}

// Sets a parameter's value; false when the host refused it.
template <typename Param, typename Value>
bool trySetValue(Param* param, const Value& value)
{
    return tryHostCall([&] { param->setValue(value); });
}

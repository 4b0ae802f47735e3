/*
 * Writes one trace-log line for a refused host call, naming call, subject and status.
 */
#include "effect/HostCall.h"

#include "support/Log.h"

void logRefusedHostCall(const char* call, const std::string& subject, const OFX::Exception::Suite& refusal)
{
    OFX::Log::print("Host refused %s %s: %s; going on with the next call", call, subject.c_str(),
                    OFX::statusName(refusal.status()));
}

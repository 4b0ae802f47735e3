// The progress suite (versions 1 and 2) and the time line suite, both on an effect instance.
#include "tests/host/Effect.h"
#include "tests/host/Suites.h"
#include "tests/host/TestHost.h"

namespace testhost {
namespace {

// Checks the handle for a suite call. On success it sets st to kStatOK and returns the current
// host. If the handle is not an effect instance, or no host is current, it returns null and st
// holds refuse(fn, ...) with kStatErrBadHandle.
TestHost* hostFor(const char* fn, void* instance, ofx::Status& st)
{
    Effect* e = Effect::fromHandle(instance);
    TestHost* host = TestHost::current();
    st = ofx::kStatOK;
    if (!e || !e->isInstance() || !host) {
        st = refuse(fn, "", ofx::kStatErrBadHandle);
        return nullptr;
    }
    return host;
}

// Journals a start event at progress 0, storing a null label or message id as empty text.
ofx::Status progressStartV2(void* effectInstance, const char* label, const char* messageId)
{
    ofx::Status st;
    if (TestHost* host = hostFor("progressStart", effectInstance, st))
        host->journal().progress(ProgressEvent{"start", label ? label : "", messageId ? messageId : "", 0.0});
    return st;
}

// Version 1 has no message id, so it forwards to version 2 with null.
ofx::Status progressStartV1(void* effectInstance, const char* label)
{
    return progressStartV2(effectInstance, label, nullptr);
}

// The update is journaled before the answer is chosen. The host config's progressCancelled makes
// every update answer kStatReplyNo, which tells the plug-in to stop.
ofx::Status progressUpdate(void* effectInstance, double progress)
{
    ofx::Status st;
    TestHost* host = hostFor("progressUpdate", effectInstance, st);
    if (!host)
        return st;
    host->journal().progress(ProgressEvent{"update", "", "", progress});
    return host->config().progressCancelled ? ofx::kStatReplyNo : ofx::kStatOK;
}

// The end event is journaled with progress 1.0.
ofx::Status progressEnd(void* effectInstance)
{
    ofx::Status st;
    if (TestHost* host = hostFor("progressEnd", effectInstance, st))
        host->journal().progress(ProgressEvent{"end", "", "", 1.0});
    return st;
}

// A bad handle returns its status untouched. A valid handle with a null time pointer gets
// kStatErrValue. Otherwise the host's current time is written and kStatOK returned.
ofx::Status getTime(void* instance, double* time)
{
    ofx::Status st;
    TestHost* host = hostFor("getTime", instance, st);
    if (host && time)
        *time = host->time();
    return host && !time ? refuse("getTime", "", ofx::kStatErrValue) : st;
}

ofx::Status gotoTime(void* instance, double time)
{
    ofx::Status st;
    // The host time is set first and then the change is journaled, so the journal records the
    // value already in effect.
    if (TestHost* host = hostFor("gotoTime", instance, st)) {
        host->setTime(time);
        host->journal().timeChange(time);
    }
    return st;
}

ofx::Status getTimeBounds(void* instance, double* firstTime, double* lastTime)
{
    ofx::Status st;
    TestHost* host = hostFor("getTimeBounds", instance, st);
    if (!host)
        return st;
    // Null outputs are refused only after the handle check, so a bad handle takes precedence over
    // null pointers.
    if (!firstTime || !lastTime)
        return refuse("getTimeBounds", "", ofx::kStatErrValue);
    *firstTime = host->config().firstTime;
    *lastTime = host->config().lastTime;
    return ofx::kStatOK;
}

// The two progress tables share update and end, and differ only in the start function.
const ofx::ProgressSuiteV1 kProgressV1 = {progressStartV1, progressUpdate, progressEnd};
const ofx::ProgressSuiteV2 kProgressV2 = {progressStartV2, progressUpdate, progressEnd};
const ofx::TimeLineSuiteV1 kTimeLine = {getTime, gotoTime, getTimeBounds};

}  // namespace

// Each accessor returns the address of a file-level constant, so every call yields the same table.
const ofx::ProgressSuiteV1* progressSuiteV1()
{
    return &kProgressV1;
}

const ofx::ProgressSuiteV2* progressSuiteV2()
{
    return &kProgressV2;
}

const ofx::TimeLineSuiteV1* timeLineSuiteV1()
{
    return &kTimeLine;
}

}  // namespace testhost

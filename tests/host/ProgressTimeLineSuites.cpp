// The progress suite (versions 1 and 2) and the time line suite, both on an effect instance.
#include "tests/host/Effect.h"
#include "tests/host/Suites.h"
#include "tests/host/TestHost.h"

namespace testhost {
namespace {

TestHost* hostFor(const char* fn, void* instance, OfxStatus& st)
{
    Effect* e = Effect::fromHandle(instance);
    TestHost* host = TestHost::current();
    st = kOfxStatOK;
    if (!e || !e->isInstance() || !host) {
        st = refuse(fn, "", kOfxStatErrBadHandle);
        return nullptr;
    }
    return host;
}

OfxStatus progressStartV2(void* effectInstance, const char* label, const char* messageId)
{
    OfxStatus st;
    if (TestHost* host = hostFor("progressStart", effectInstance, st))
        host->journal().progress(ProgressEvent{"start", label ? label : "", messageId ? messageId : "", 0.0});
    return st;
}

OfxStatus progressStartV1(void* effectInstance, const char* label)
{
    return progressStartV2(effectInstance, label, nullptr);
}

OfxStatus progressUpdate(void* effectInstance, double progress)
{
    OfxStatus st;
    TestHost* host = hostFor("progressUpdate", effectInstance, st);
    if (!host)
        return st;
    host->journal().progress(ProgressEvent{"update", "", "", progress});
    return host->config().progressCancelled ? kOfxStatReplyNo : kOfxStatOK;
}

OfxStatus progressEnd(void* effectInstance)
{
    OfxStatus st;
    if (TestHost* host = hostFor("progressEnd", effectInstance, st))
        host->journal().progress(ProgressEvent{"end", "", "", 1.0});
    return st;
}

OfxStatus getTime(void* instance, double* time)
{
    OfxStatus st;
    TestHost* host = hostFor("getTime", instance, st);
    if (host && time)
        *time = host->time();
    return host && !time ? refuse("getTime", "", kOfxStatErrValue) : st;
}

OfxStatus gotoTime(void* instance, double time)
{
    OfxStatus st;
    if (TestHost* host = hostFor("gotoTime", instance, st)) {
        host->setTime(time);
        host->journal().timeChange(time);
    }
    return st;
}

OfxStatus getTimeBounds(void* instance, double* firstTime, double* lastTime)
{
    OfxStatus st;
    TestHost* host = hostFor("getTimeBounds", instance, st);
    if (!host)
        return st;
    if (!firstTime || !lastTime)
        return refuse("getTimeBounds", "", kOfxStatErrValue);
    *firstTime = host->config().firstTime;
    *lastTime = host->config().lastTime;
    return kOfxStatOK;
}

const OfxProgressSuiteV1 kProgressV1 = {progressStartV1, progressUpdate, progressEnd};
const OfxProgressSuiteV2 kProgressV2 = {progressStartV2, progressUpdate, progressEnd};
const OfxTimeLineSuiteV1 kTimeLine = {getTime, gotoTime, getTimeBounds};

}  // namespace

const OfxProgressSuiteV1* progressSuiteV1()
{
    return &kProgressV1;
}

const OfxProgressSuiteV2* progressSuiteV2()
{
    return &kProgressV2;
}

const OfxTimeLineSuiteV1* timeLineSuiteV1()
{
    return &kTimeLine;
}

}  // namespace testhost

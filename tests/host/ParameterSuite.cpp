// The parameter suite: definition on descriptors, values and keys on instances. Values
// travel through varargs: int for integer, boolean and choice, double for the double kinds,
// const char* for string and custom; getters take pointers to these.
#include "tests/host/Param.h"
#include "tests/host/Suites.h"
#include "tests/host/TestHost.h"

#include <algorithm>
#include <cstdarg>
#include <functional>
#include <optional>

namespace testhost {
namespace {

// Gives a printable name for refusal messages when the plug-in passes null.
std::string nameOr(const char* name)
{
    return name ? name : "(null)";
}

// A parameter that holds values: an instance of a valued type.
Param* valuedParam(const char* fn, ofx::ParamHandle handle, ofx::Status& st)
{
    // Sets st in every case and returns nullptr exactly when it refused: for an unknown handle, a
    // descriptor, or an instance of a type without a value, all as kStatErrBadHandle.
    Param* p = Param::fromHandle(handle);
    st = ofx::kStatOK;
    if (!p)
        st = refuse(fn, "", ofx::kStatErrBadHandle);
    else if (!p->isInstance() || p->valueKind() == ValueKind::None)
        st = refuse(fn, p->name() + (p->isInstance() ? " has no value" : " is a descriptor"), ofx::kStatErrBadHandle);
    return st == ofx::kStatOK ? p : nullptr;
}

// Text goes out as one const char* kept alive by stableText; numbers go out as dimension()
// pointers, int* for Int kinds and double* otherwise, so the caller must pass exactly that many
// pointers of that type.
void writeOut(Param& p, const ParamValue& v, va_list ap)
{
    if (p.valueKind() == ValueKind::Text) {
        *va_arg(ap, const char**) = p.stableText(v.text);
        return;
    }
    for (int i = 0; i < p.dimension(); ++i) {
        const double n = v.numbers.at(size_t(i));
        if (p.valueKind() == ValueKind::Int)
            *va_arg(ap, int*) = int(n);
        else
            *va_arg(ap, double*) = n;
    }
}

// Reads dimension() arguments as int or double by kind and stores them as doubles; a null text
// arrives as the empty string.
ParamValue readIn(Param& p, va_list ap)
{
    ParamValue v;
    if (p.valueKind() == ValueKind::Text) {
        const char* text = va_arg(ap, const char*);
        v.text = text ? text : "";
        return v;
    }
    for (int i = 0; i < p.dimension(); ++i)
        v.numbers.push_back(p.valueKind() == ValueKind::Int ? double(va_arg(ap, int)) : va_arg(ap, double));
    return v;
}

// Runs a change where the host runs parameter writes; one its interface thread never got to is
// refused.
ofx::Status hostWrite(const char* fn, const std::string& what, const std::function<ofx::Status()>& apply)
{
    // With no current host the change runs at once on the calling thread; otherwise it runs on the
    // host's interface thread, and st keeps kStatFailed only when that thread never ran it, in
    // which case the call is refused.
    TestHost* host = TestHost::current();
    if (!host)
        return apply();
    ofx::Status st = ofx::kStatFailed;
    if (!host->onInterfaceThread([&] { st = apply(); }))
        return refuse(fn, what + ": the interface thread did not run it within a minute", ofx::kStatFailed);
    return st;
}

// A failure the test asked the host for, instead of the call.
std::optional<ofx::Status> injectedFailure(const char* fn, const Param& p)
{
    // nullopt when there is no host or the host has no failure set for this call and parameter
    // name.
    TestHost* host = TestHost::current();
    return host ? host->takeInjectedFailure(fn, p.name()) : std::nullopt;
}

// The block name is read before the write is journaled so the entry carries the innermost open
// block, or empty outside blocks; the write is then noted as a plug-in edit for takePluginEdits to
// report.
void recordWrite(Param& p, const ParamValue& v, bool atTime, double time)
{
    const std::string block = p.owner() ? p.owner()->openEdit() : std::string();
    if (TestHost* h = TestHost::current())
        h->journal().valueWrite(ValueWrite{p.name(), atTime, time, p.valueText(v), block});
    if (p.owner())
        p.owner()->notePluginEdit(p.name());
}

// Checks run in this order: set handle, name and type, pages on a host without them, the
// unsupported parametric, string-choice and bytes types, unknown types, instance sets, and
// duplicate names. An empty name is refused as kStatErrValue; propertySet may be null.
ofx::Status paramDefine(ofx::ParamSetHandle paramSet, const char* paramType, const char* name,
                        ofx::PropertySetHandle* propertySet)
{
    ParamSet* set = ParamSet::fromHandle(paramSet);
    if (!set)
        return refuse("paramDefine", nameOr(name), ofx::kStatErrBadHandle);
    if (!name || !*name || !paramType)
        return refuse("paramDefine", nameOr(name), ofx::kStatErrValue);
    const std::string type = paramType;
    TestHost* host = TestHost::current();
    if (type == ofx::kParamTypePage && host && !host->config().pagesSupported)
        return refuse("paramDefine", std::string(name) + " (no pages on this host)", ofx::kStatErrUnsupported);
    if (type == ofx::kParamTypeParametric || type == ofx::kParamTypeStrChoice || type == ofx::kParamTypeBytes)
        return refuse("paramDefine", std::string(name) + " " + type, ofx::kStatErrUnsupported);
    if (!isParamType(type))
        return refuse("paramDefine", std::string(name) + " " + type, ofx::kStatErrUnknown);
    if (set->forInstance())
        return refuse("paramDefine", std::string(name) + " on an instance", ofx::kStatErrBadHandle);
    if (set->find(name))
        return refuse("paramDefine", name, ofx::kStatErrExists);
    Param& p = set->add(std::make_unique<Param>(name, type));
    if (propertySet)
        *propertySet = p.properties().handle();
    return ofx::kStatOK;
}

// Works on descriptor and instance sets alike; a null output pointer is a bad handle, a null or
// unknown name is kStatErrUnknown, and propertySet is optional.
ofx::Status paramGetHandle(ofx::ParamSetHandle paramSet, const char* name, ofx::ParamHandle* param,
                           ofx::PropertySetHandle* propertySet)
{
    ParamSet* set = ParamSet::fromHandle(paramSet);
    if (!set || !param)
        return refuse("paramGetHandle", nameOr(name), ofx::kStatErrBadHandle);
    Param* p = name ? set->find(name) : nullptr;
    if (!p)
        return refuse("paramGetHandle", nameOr(name), ofx::kStatErrUnknown);
    *param = p->handle();
    if (propertySet)
        *propertySet = p->properties().handle();
    return ofx::kStatOK;
}

ofx::Status paramSetGetPropertySet(ofx::ParamSetHandle paramSet, ofx::PropertySetHandle* propHandle)
{
    ParamSet* set = ParamSet::fromHandle(paramSet);
    if (!set || !propHandle)
        return refuse("paramSetGetPropertySet", "", ofx::kStatErrBadHandle);
    *propHandle = set->properties().handle();
    return ofx::kStatOK;
}

ofx::Status paramGetPropertySet(ofx::ParamHandle param, ofx::PropertySetHandle* propHandle)
{
    Param* p = Param::fromHandle(param);
    if (!p || !propHandle)
        return refuse("paramGetPropertySet", "", ofx::kStatErrBadHandle);
    *propHandle = p->properties().handle();
    return ofx::kStatOK;
}

// Reads at the host's current time, or 0 without a host, after giving any injected failure the
// chance to replace the call.
ofx::Status paramGetValue(ofx::ParamHandle paramHandle, ...)
{
    ofx::Status st;
    Param* p = valuedParam("paramGetValue", paramHandle, st);
    if (!p)
        return st;
    TestHost* host = TestHost::current();
    if (const std::optional<ofx::Status> failure = host ? host->takeInjectedFailure("paramGetValue", p->name())
                                                      : std::nullopt)
        return *failure;
    va_list ap;
    va_start(ap, paramHandle);
    writeOut(*p, p->valueAt(host ? host->time() : 0.0), ap);
    va_end(ap);
    return ofx::kStatOK;
}

// Unlike paramGetValue this reads at the given time and consults no injected failure.
ofx::Status paramGetValueAtTime(ofx::ParamHandle paramHandle, ofx::Time time, ...)
{
    ofx::Status st;
    Param* p = valuedParam("paramGetValueAtTime", paramHandle, st);
    if (!p)
        return st;
    va_list ap;
    va_start(ap, time);
    writeOut(*p, p->valueAt(time), ap);
    va_end(ap);
    return ofx::kStatOK;
}

// Derivative and integral of the piecewise-linear curve, for the double kinds.
ofx::Status paramGetDerivative(ofx::ParamHandle paramHandle, ofx::Time time, ...)
{
    // Central difference over ±1e-4: for keys 0→0 and 10→1 at time 5, (0.50001 − 0.49999) / 0.0002
    // = 0.1. At a key the step straddles both segments and averages their slopes. Int kinds are
    // refused.
    ofx::Status st;
    Param* p = valuedParam("paramGetDerivative", paramHandle, st);
    if (!p)
        return st;
    if (p->valueKind() != ValueKind::Double)
        return refuse("paramGetDerivative", p->name() + " is not a double parameter", ofx::kStatErrBadHandle);
    const double h = 1e-4;
    const ParamValue a = p->valueAt(time - h), b = p->valueAt(time + h);
    ParamValue d;
    for (size_t i = 0; i < a.numbers.size(); ++i)
        d.numbers.push_back((b.numbers[i] - a.numbers[i]) / (2 * h));
    va_list ap;
    va_start(ap, time);
    writeOut(*p, d, ap);
    va_end(ap);
    return ofx::kStatOK;
}

ofx::Status paramGetIntegral(ofx::ParamHandle paramHandle, ofx::Time time1, ofx::Time time2, ...)
{
    ofx::Status st;
    Param* p = valuedParam("paramGetIntegral", paramHandle, st);
    if (!p)
        return st;
    if (p->valueKind() != ValueKind::Double)
        return refuse("paramGetIntegral", p->name() + " is not a double parameter", ofx::kStatErrBadHandle);
    // Trapezoids between the ends and every key in between are exact for linear segments.
    std::vector<double> times{time1};
    for (double t : p->keyTimes())
        if (t > std::min(time1, time2) && t < std::max(time1, time2))
            times.push_back(t);
    times.push_back(time2);
    if (time2 < time1)
        std::sort(times.begin() + 1, times.end() - 1, std::greater<double>());
    ParamValue sum{std::vector<double>(size_t(p->dimension()), 0.0), {}};
    for (size_t k = 1; k < times.size(); ++k) {
        const ParamValue a = p->valueAt(times[k - 1]), b = p->valueAt(times[k]);
        for (size_t i = 0; i < sum.numbers.size(); ++i)
            sum.numbers[i] += 0.5 * (a.numbers[i] + b.numbers[i]) * (times[k] - times[k - 1]);
    }
    va_list ap;
    va_start(ap, time2);
    writeOut(*p, sum, ap);
    va_end(ap);
    return ofx::kStatOK;
}

ofx::Status paramSetValue(ofx::ParamHandle paramHandle, ...)
{
    ofx::Status st;
    Param* p = valuedParam("paramSetValue", paramHandle, st);
    if (!p)
        return st;
    if (const std::optional<ofx::Status> failure = injectedFailure("paramSetValue", *p))
        return *failure;
    va_list ap;
    va_start(ap, paramHandle);
    const ParamValue v = readIn(*p, ap);
    va_end(ap);
    // The plug-in's value is read before the host thread is involved, so only the finished
    // ParamValue crosses to it.
    return hostWrite("paramSetValue", p->name(), [p, &v] {
        TestHost* host = TestHost::current();
        const double now = host ? host->time() : 0.0;
        // An animated parameter takes the value as a key at the current time.
        const bool keyed = !p->keyTimes().empty();
        if (keyed)
            p->setValueAtTime(now, v);
        else
            p->setValue(v);
        recordWrite(*p, v, keyed, now);
        return ofx::kStatOK;
    });
}

ofx::Status paramSetValueAtTime(ofx::ParamHandle paramHandle, ofx::Time time, ...)
{
    ofx::Status st;
    Param* p = valuedParam("paramSetValueAtTime", paramHandle, st);
    if (!p)
        return st;
    if (const std::optional<ofx::Status> failure = injectedFailure("paramSetValueAtTime", *p))
        return *failure;
    va_list ap;
    va_start(ap, time);
    const ParamValue v = readIn(*p, ap);
    va_end(ap);
    return hostWrite("paramSetValueAtTime", p->name(), [p, &v, time] {
        p->setValueAtTime(time, v);
        recordWrite(*p, v, true, time);
        return ofx::kStatOK;
    });
}

ofx::Status paramGetNumKeys(ofx::ParamHandle paramHandle, unsigned int* numberOfKeys)
{
    ofx::Status st;
    Param* p = valuedParam("paramGetNumKeys", paramHandle, st);
    if (!p)
        return st;
    // A null count pointer is a misuse, refused as kStatErrValue.
    if (!numberOfKeys)
        return refuse("paramGetNumKeys", p->name(), ofx::kStatErrValue);
    *numberOfKeys = unsigned(p->keyTimes().size());
    return ofx::kStatOK;
}

ofx::Status paramGetKeyTime(ofx::ParamHandle paramHandle, unsigned int nthKey, ofx::Time* time)
{
    ofx::Status st;
    Param* p = valuedParam("paramGetKeyTime", paramHandle, st);
    if (!p)
        return st;
    // Keys are counted from zero in time order; an index past the end or a null output is refused
    // as kStatErrBadIndex.
    const std::vector<double> keys = p->keyTimes();
    if (nthKey >= keys.size() || !time)
        return refuse("paramGetKeyTime", p->name() + " key " + std::to_string(nthKey), ofx::kStatErrBadIndex);
    *time = keys[nthKey];
    return ofx::kStatOK;
}

// direction 0: the key at time; -1: the last key before; 1: the first key after.
ofx::Status paramGetKeyIndex(ofx::ParamHandle paramHandle, ofx::Time time, int direction, int* index)
{
    ofx::Status st;
    Param* p = valuedParam("paramGetKeyIndex", paramHandle, st);
    if (!p)
        return st;
    if (!index)
        return refuse("paramGetKeyIndex", p->name(), ofx::kStatErrValue);
    // Direction 0 takes an exact match, a positive direction the first later key, a negative one
    // the last earlier key scanned from the end; a key exactly at time counts only for direction
    // 0.
    const std::vector<double> keys = p->keyTimes();
    for (int i = 0; i < int(keys.size()); ++i) {
        const double t = keys[size_t(i)];
        if ((direction == 0 && t == time) || (direction > 0 && t > time)) {
            *index = i;
            return ofx::kStatOK;
        }
    }
    if (direction < 0)
        for (int i = int(keys.size()) - 1; i >= 0; --i)
            if (keys[size_t(i)] < time) {
                *index = i;
                return ofx::kStatOK;
            }
    return ofx::kStatFailed;  // no such key: an answer, not a misuse
}

ofx::Status paramDeleteKey(ofx::ParamHandle paramHandle, ofx::Time time)
{
    ofx::Status st;
    Param* p = valuedParam("paramDeleteKey", paramHandle, st);
    if (!p)
        return st;
    // A missing key is refused inside the host-thread change; a deletion is noted as a plug-in
    // edit but journals no value write.
    return hostWrite("paramDeleteKey", p->name(), [p, time] {
        if (!p->deleteKey(time))
            return refuse("paramDeleteKey", p->name() + " has no key at " + std::to_string(time), ofx::kStatErrBadIndex);
        if (p->owner())
            p->owner()->notePluginEdit(p->name());
        return ofx::kStatOK;
    });
}

ofx::Status paramDeleteAllKeys(ofx::ParamHandle paramHandle)
{
    ofx::Status st;
    Param* p = valuedParam("paramDeleteAllKeys", paramHandle, st);
    if (!p)
        return st;
    if (const std::optional<ofx::Status> failure = injectedFailure("paramDeleteAllKeys", *p))
        return *failure;
    return hostWrite("paramDeleteAllKeys", p->name(), [p] {
        p->deleteAllKeys();
        if (p->owner())
            p->owner()->notePluginEdit(p->name());
        return ofx::kStatOK;
    });
}

ofx::Status paramCopy(ofx::ParamHandle paramTo, ofx::ParamHandle paramFrom, ofx::Time dstOffset, const OfxRangeD*)
{
    ofx::Status st;
    Param* to = valuedParam("paramCopy", paramTo, st);
    if (!to)
        return st;
    Param* from = valuedParam("paramCopy", paramFrom, st);
    if (!from)
        return st;
    // The type names must match exactly, so a Double cannot copy into a Double2D either.
    if (to->type() != from->type())
        return refuse("paramCopy", from->name() + " to " + to->name() + ": different types", ofx::kStatErrValue);
    return hostWrite("paramCopy", to->name(), [to, from, dstOffset] {
        to->copyFrom(*from, dstOffset);
        if (to->owner())
            to->owner()->notePluginEdit(to->name());
        return ofx::kStatOK;
    });
}

ofx::Status paramEditBegin(ofx::ParamSetHandle paramSet, const char* name)
{
    ParamSet* set = ParamSet::fromHandle(paramSet);
    if (!set)
        return refuse("paramEditBegin", nameOr(name), ofx::kStatErrBadHandle);
    // A null name opens a block named "(null)"; the journal records the begin with ended false.
    const std::string block = nameOr(name);
    return hostWrite("paramEditBegin", block, [set, &block] {
        set->beginEdit(block);
        if (TestHost* h = TestHost::current())
            h->journal().editBlock(EditBlock{block, false});
        return ofx::kStatOK;
    });
}

ofx::Status paramEditEnd(ofx::ParamSetHandle paramSet)
{
    ParamSet* set = ParamSet::fromHandle(paramSet);
    if (!set)
        return refuse("paramEditEnd", "", ofx::kStatErrBadHandle);
    return hostWrite("paramEditEnd", "", [set] {
        // The name is read before endEdit pops it, so the journal entry names the block being
        // closed.
        const std::string name = set->openEdit();
        if (!set->endEdit())
            return refuse("paramEditEnd", "no edit block open", ofx::kStatFailed);
        if (TestHost* h = TestHost::current())
            h->journal().editBlock(EditBlock{name, true});
        return ofx::kStatOK;
    });
}

// Aggregate initialisation is positional, so this order must follow the fields of
// ParameterSuiteV1.
const ofx::ParameterSuiteV1 kSuite = {
    paramDefine,     paramGetHandle,     paramSetGetPropertySet, paramGetPropertySet, paramGetValue,
    paramGetValueAtTime, paramGetDerivative, paramGetIntegral,   paramSetValue,       paramSetValueAtTime,
    paramGetNumKeys, paramGetKeyTime,    paramGetKeyIndex,       paramDeleteKey,      paramDeleteAllKeys,
    paramCopy,       paramEditBegin,     paramEditEnd,
};

}  // namespace

// The table is a namespace-scope constant, so the pointer stays valid for the whole program.
const ofx::ParameterSuiteV1* parameterSuiteV1()
{
    return &kSuite;
}

}  // namespace testhost

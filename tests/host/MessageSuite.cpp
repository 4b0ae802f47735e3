// The message suite, versions 1 and 2. Messages are recorded, never shown; a question gets
// the answer the host was configured with.
#include "tests/host/Effect.h"
#include "tests/host/Suites.h"
#include "tests/host/TestHost.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace testhost {
namespace {

bool knownType(const char* type)
{
    // Compares the text with strcmp, so a type string with the right content matches even when it
    // is a different pointer.
    for (const char* t : {ofx::kMessageFatal, ofx::kMessageError, ofx::kMessageWarning, ofx::kMessageMessage,
                          ofx::kMessageLog, ofx::kMessageQuestion})
        if (std::strcmp(type, t) == 0)
            return true;
    return false;
}

std::string format(const char* fmt, va_list ap)
{
    va_list copy;
    va_copy(copy, ap);
    // Measures the formatted length on a copy of the list, since a va_list that has been read
    // cannot be read a second time.
    const int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (n < 0)
        return std::string();
    // One extra byte for vsnprintf's terminator. With n = 5, it writes into 6 bytes and the string
    // is cut back to 5.
    std::string text(size_t(n) + 1, '\0');
    std::vsnprintf(&text[0], text.size(), fmt, ap);
    text.resize(size_t(n));
    return text;
}

ofx::Status post(const char* fn, const char* kind, void* handle, const char* type, const char* id, const char* fmt,
                 va_list ap, bool needsInstance)
{
    Effect* e = handle ? Effect::fromHandle(handle) : nullptr;
    // message accepts a null handle. The persistent variant requires an instance.
    if ((handle && !e) || (needsInstance && (!e || !e->isInstance())))
        return refuse(fn, "", ofx::kStatErrBadHandle);
    // The message type is recorded as the detail, or "(null)" when it is missing.
    if (!type || !knownType(type) || !fmt)
        return refuse(fn, type ? type : "(null)", ofx::kStatErrValue);
    TestHost* host = TestHost::current();
    // Without a host there is nowhere to record the message, so it is not stored.
    if (!host)
        return ofx::kStatErrFatal;
    host->journal().message(MessageRecord{kind, type, id ? id : "", format(fmt, ap)});
    // Only a question sent through message gets the configured reply. A persistent question
    // returns OK.
    if (std::strcmp(type, ofx::kMessageQuestion) == 0 && std::strcmp(kind, "message") == 0)
        return host->config().questionReply;
    return ofx::kStatOK;
}

ofx::Status message(void* handle, const char* messageType, const char* messageId, const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    ofx::Status st = post("message", "message", handle, messageType, messageId, fmt, ap, false);
    va_end(ap);
    return st;
}

ofx::Status setPersistentMessage(void* handle, const char* messageType, const char* messageId, const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    ofx::Status st = post("setPersistentMessage", "persistent", handle, messageType, messageId, fmt, ap, true);
    va_end(ap);
    return st;
}

ofx::Status clearPersistentMessage(void* handle)
{
    Effect* e = Effect::fromHandle(handle);
    // Clearing also needs an instance handle. The clear is recorded as a message of kind "clear"
    // with every other field empty.
    if (!e || !e->isInstance())
        return refuse("clearPersistentMessage", "", ofx::kStatErrBadHandle);
    if (TestHost* host = TestHost::current())
        host->journal().message(MessageRecord{"clear", "", "", ""});
    return ofx::kStatOK;
}

const ofx::MessageSuiteV1 kSuiteV1 = {message};
const ofx::MessageSuiteV2 kSuiteV2 = {message, setPersistentMessage, clearPersistentMessage};

}  // namespace

const ofx::MessageSuiteV1* messageSuiteV1()
{
    return &kSuiteV1;
}

const ofx::MessageSuiteV2* messageSuiteV2()
{
    return &kSuiteV2;
}

}  // namespace testhost

#include "online/Transfer.h"

#include <curl/curl.h>

#include <mutex>

namespace {

const long kTimeoutMs = 5000;

// libcurl's global set-up is not safe to repeat while other threads use it: once per process,
// and never undone, since clients live until the process ends.
void initCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_ALL); });
}

}  // namespace

Transfer::Transfer(const std::string& baseUrl, const std::string& target)
{
    if (baseUrl.empty())
        return;
    initCurlOnce();
    handle = curl_easy_init();
    if (!handle)
        return;
    const std::string address = baseUrl + target;
    curl_easy_setopt(handle, CURLOPT_URL, address.c_str());  // libcurl keeps its own copy
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, kTimeoutMs);
    // No signals for timeouts: requests may run on several threads.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_USERAGENT, "HuemillOFX");
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
}

Transfer::~Transfer()
{
    if (handle)
        curl_easy_cleanup(handle);
}

void Transfer::postForm(const std::string& body)
{
    if (!handle)
        return;
    curl_easy_setopt(handle, CURLOPT_POST, 1L);
    curl_easy_setopt(handle, CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
}

bool Transfer::receiveText(std::string& reply)
{
    return receive(writeCallback, &reply, kMaxTextReplyBytes);
}

bool Transfer::receiveDownload(MemoryStruct& buffer)
{
    return receive(writeCallbackDownload, &buffer, kMaxDownloadBytes);
}

bool Transfer::receive(size_t (*callback)(char*, size_t, size_t, void*), void* target, size_t bound)
{
    if (!handle)
        return false;
    // A declared length over the bound is refused before the body comes; the callback bounds the rest.
    curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(bound));
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, callback);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, target);
    if (curl_easy_perform(handle) != CURLE_OK)
        return false;
    long status = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    return status >= 200 && status < 300;
}

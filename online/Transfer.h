#pragma once

#include <string>

#include "online/ReplyBuffers.h"

typedef void CURL;

// One request to the online service: a libcurl easy handle carrying the options every request
// shares (address, 5 s timeout for the whole transfer, user agent, certificate and host-name
// verification). Without a base URL there is no service and no handle.
class Transfer {
public:
    Transfer(const std::string& baseUrl, const std::string& target);
    ~Transfer();
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    bool isReady() const { return handle != nullptr; }

    // Sends body as a form POST; body must outlive the receive call.
    void postForm(const std::string& body);

    // Perform the transfer, collecting the reply. Each returns true only when the transfer
    // completed and the service answered with a 2xx status; whatever arrived is kept either way.
    bool receiveText(std::string& reply);
    bool receiveDownload(MemoryStruct& buffer);

private:
    bool receive(size_t (*callback)(char*, size_t, size_t, void*), void* target, size_t bound);

    CURL* handle = nullptr;
};

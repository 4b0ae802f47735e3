/*
 * Builds test inputs for the online tests: settings that point at a service with the fake's key
 * and guest token, replies in the fake service's setup format, synthetic LUT bodies, and a filter
 * over the requests the fake recorded.
 */
#include "OnlineTestSupport.h"

Settings serviceSettings(const std::string& url, const Settings& extra)
{
    Settings settings = {{"OnlineServiceURL", url},
                         {"OnlineServiceKey", FakeService::kKey},
                         {"OnlineGuestToken", FakeService::kGuestToken}};
    // Extra values follow the service ones, in their given order.
    settings.insert(settings.end(), extra.begin(), extra.end());
    return settings;
}

nlohmann::json textReply(const std::string& body, int status)
{
    return {{"status", status}, {"body", body}};
}

nlohmann::json bytesReply(const std::string& bytes, int status)
{
    // Each byte becomes two lower-case hex digits, high nibble first, so "\n" becomes "0a".
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char c : bytes) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return {{"status", status}, {"body_hex", hex}};
}

std::string lutBody(int n, size_t length)
{
    std::string body(length, '\0');
    // Edge length n is written little-endian into bytes 12 to 15.
    for (int i = 0; i < 4; ++i)
        body[12 + i] = static_cast<char>((static_cast<unsigned>(n) >> (8 * i)) & 0xFF);
    const size_t entries = static_cast<size_t>(n) * n * n;
    // Entries start at byte 88, three bytes each, and stop at the body's end. With n = 2, the
    // eight entries fill bytes 88 to 111, and entry 3 holds 3, 6, 9.
    for (size_t i = 0; i < entries && 88 + 3 * i + 2 < length; ++i) {
        body[88 + 3 * i] = static_cast<char>(i % 256);
        body[88 + 3 * i + 1] = static_cast<char>((2 * i) % 256);
        body[88 + 3 * i + 2] = static_cast<char>((3 * i) % 256);
    }
    return body;
}

std::vector<nlohmann::json> requestsFor(FakeService& service, const std::string& path, const std::string& name,
                                        const std::string& value)
{
    std::vector<nlohmann::json> found;
    // A missing parameter reads as the placeholder instead of throwing, so those requests are
    // skipped.
    for (const nlohmann::json& request : service.requests())
        if (request["path"] == path && request["params"].value(name, std::string("\x01")) == value)
            found.push_back(request);
    return found;
}

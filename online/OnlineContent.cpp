// Listings and downloads of OnlineAPI.
#include "online/OnlineAPI.h"

#include <exception>

#include "online/DownloadCache.h"
#include "online/PercentEncode.h"
#include "online/Transfer.h"

namespace {

// A download that succeeded: a complete transfer, a 2xx status and a body. Anything else hands
// back the empty buffer, so a failure is never taken for content.
bool downloadBody(const std::string& baseUrl, const std::string& target, MemoryStruct& body)
{
    body = emptyMemoryStruct();
    Transfer transfer(baseUrl, target);
    if (!transfer.isReady())
        return false;
    body = newMemoryStruct();
    if (transfer.receiveDownload(body) && body.size > 0)
        return true;
    freeMemoryStruct(body);
    return false;
}

// Only successful downloads are cached, so a failure is asked again at the next call.
template <typename Key>
MemoryStruct cachedDownload(DownloadCache<Key, MemoryStruct>& cache, const Key& key, const std::string& baseUrl,
                            const std::string& target)
{
    MemoryStruct body;
    if (cache.find(key, body))
        return body;
    if (!downloadBody(baseUrl, target, body))
        return body;
    const auto stored = cache.add(key, body);
    if (!stored.second)  // another thread stored it first
        freeMemoryStruct(body);
    return stored.first;
}

}  // namespace

nlohmann::json OnlineAPI::lutBrowse(const char* folder)
{
    const std::string path = folder ? folder : "";
    Transfer transfer(baseUrl, getRequest(1) + emailParam() + "&desktop=1" + sessionParam(path) + "&folder=" +
                                   percentEncode(path));
    if (!transfer.isReady())
        return nlohmann::json();
    std::string reply;
    transfer.receiveText(reply);
    if (reply.empty())
        return nlohmann::json();
    try {
        return nlohmann::json::parse(reply, nullptr, false);
    } catch (const std::exception&) {  // out of memory: parsing itself never throws here
        return nlohmann::json();
    }
}

Lut OnlineAPI::downloadLut(int id)
{
    // The caches live until the process ends; they are never destroyed, so no thread can
    // outlive them.
    static DownloadCache<int, Lut>& lutsCash = *new DownloadCache<int, Lut>;
    Lut lut;
    if (lutsCash.find(id, lut))
        return lut;
    const std::string number = std::to_string(id);
    MemoryStruct body;
    if (!downloadBody(baseUrl, getRequest(2) + emailParam() + sessionParam(number) + "&id=" + number, body))
        return Lut();
    Lut decoded(reinterpret_cast<unsigned char*>(body.memory), static_cast<int>(body.size));
    freeMemoryStruct(body);
    if (decoded.getDimSize() < 1)
        return Lut();
    return lutsCash.add(id, decoded).first;
}

MemoryStruct OnlineAPI::downloadLutPreset(int id)
{
    static DownloadCache<int, MemoryStruct>& presetCash = *new DownloadCache<int, MemoryStruct>;
    const std::string number = std::to_string(id);
    return cachedDownload(presetCash, id, baseUrl,
                          getRequest(2) + emailParam() + sessionParam(number) + "&id=" + number +
                              "&preset=1&version=1OFX&os=mac");
}

MemoryStruct OnlineAPI::donwloadIconFolder(const char* folder)
{
    static DownloadCache<std::string, MemoryStruct>& iconCash = *new DownloadCache<std::string, MemoryStruct>;
    const std::string path = folder ? folder : "";
    return cachedDownload(iconCash, path, baseUrl,
                          getRequest(3) + emailParam() + sessionParam(path) + "&folder=" + percentEncode(path));
}

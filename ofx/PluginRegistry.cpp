/*
 * Builds, once per process, the OfxPlugin table that the bundle's exported entry points give the
 * host, with one record per factory the plug-in appends in Plugin::getPluginIDs. std::call_once
 * makes concurrent first calls share one build. If getPluginIDs throws, the error is logged and
 * every factory it had appended is dropped, leaving an empty table. Each record points at its
 * factory's identifier and entry point.
 */
#include "ofx/PluginRegistry.h"

#include <exception>
#include <mutex>
#include <vector>

#include "ofx/HostSuites.h"
#include "ofx/PluginFactory.h"
#include "ofx/api/OfxImageEffect.h"
#include "support/Log.h"

namespace OFX {
namespace Private {

namespace {

void setHostEntry(OfxHost* host) { setHost(host); }

std::vector<OfxPlugin>& plugins()
{
    static std::vector<OfxPlugin> list;
    static std::once_flag once;
    std::call_once(once, [] {
        std::vector<PluginFactory*> factories;
        try {
            Plugin::getPluginIDs(factories);
        } catch (const std::exception& e) {
            Log::error(true, "getPluginIDs: %s", e.what());
            factories.clear();
        } catch (...) {
            Log::error(true, "getPluginIDs failed");
            factories.clear();
        }
        for (PluginFactory* factory : factories) {
            // Null entries are skipped, so plugin indices count only non-null factories.
            if (!factory)
                continue;
            // The factories live for the process, so their identifiers stay valid.
            list.push_back(OfxPlugin{kOfxImageEffectPluginApi, kOfxImageEffectPluginApiVersion,
                                     factory->getID().c_str(), factory->getMajorVersion(),
                                     factory->getMinorVersion(), setHostEntry, factory->getMainEntry()});
        }
    });
    return list;
}

} // namespace

int numberOfPlugins() { return int(plugins().size()); }

OfxPlugin* plugin(int nth)
{
    std::vector<OfxPlugin>& list = plugins();
    if (nth < 0 || nth >= int(list.size()))
        return nullptr;
    return &list[size_t(nth)];
}

} // namespace Private
} // namespace OFX

// The bundle's list of plug-ins: exactly one. Linked into the bundle itself,
// beside the entry points that ask for it.
#include <vector>

#include "effect/GainPluginFactory.h"

namespace OFX {
namespace Plugin {

void getPluginIDs(std::vector<OFX::PluginFactory*>& ids)
{
    static GainPluginFactory gainPlugin;
    ids.push_back(&gainPlugin);
}

} // namespace Plugin
} // namespace OFX

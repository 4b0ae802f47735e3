// The bundle's two exported symbols. Built into the bundle itself (an object
// library), so they are never dropped from the static OFX layer.
#include "ofx/PluginRegistry.h"

extern "C" {

OfxExport int OfxGetNumberOfPlugins(void) { return OFX::Private::numberOfPlugins(); }

OfxExport OfxPlugin* OfxGetPlugin(int nth) { return OFX::Private::plugin(nth); }

}

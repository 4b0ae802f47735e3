#pragma once

#include "ofx/api/OfxCore.h"

// What the bundle's two exported entry points answer.
namespace OFX {
namespace Private {

// Asks the plug-in for its factories on the first call of the process.
int numberOfPlugins();
// The nth plug-in, or null when nth is out of range.
OfxPlugin* plugin(int nth);

} // namespace Private
} // namespace OFX

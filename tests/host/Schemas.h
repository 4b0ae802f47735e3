// The property sets the host builds: its own description, effect and clip descriptors and
// instances, and images. Each declares every property the API gives that object, with the
// API's defaults, and which ones the plug-in may write.
#pragma once

#include "tests/host/PropertySet.h"
#include "tests/host/TestImage.h"

#include <string>

namespace testhost {

struct HostConfig;

void declareHostProperties(PropertySet& p, const HostConfig& config);
void declareEffectDescriptor(PropertySet& p, const std::string& bundlePath);
// The instance keeps the descriptor's properties (read-only) and adds its own.
void declareEffectInstance(PropertySet& p, const std::string& context);
void declareClipDescriptor(PropertySet& p, const std::string& name);
void declareClipInstance(PropertySet& p);
void declareImage(PropertySet& p, const TestImage& image, void* data, const std::string& uniqueId);

}  // namespace testhost

#pragma once

#include "ofx/ImageEffect.h"
#include "ofx/ImageEffectDescriptor.h"
#include "ofx/PluginFactory.h"

// The one plug-in of the bundle: its description and its instances.
class GainPluginFactory : public OFX::PluginFactoryHelper<GainPluginFactory> {
public:
    GainPluginFactory();

    void load() override;
    void unload() override;
    void describe(OFX::ImageEffectDescriptor& desc) override;
    void describeInContext(OFX::ImageEffectDescriptor& desc, OFX::ContextEnum context) override;
    OFX::ImageEffect* createInstance(OfxImageEffectHandle handle, OFX::ContextEnum context) override;
};

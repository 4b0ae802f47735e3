#pragma once

#include "ofx/ImageEffect.h"

// The effect instance: one per use of the effect in a host's project.
class GainPlugin : public OFX::ImageEffect {
public:
    explicit GainPlugin(OfxImageEffectHandle handle);

    // Copies the source into the output within the render window. Refuses
    // outputs other than 8-bit, 16-bit or float RGBA or RGB.
    void render(const OFX::RenderArguments& args) override;

protected:
    OFX::Clip* srcClip = nullptr;
    OFX::Clip* dstClip = nullptr;
};

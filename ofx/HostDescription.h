#pragma once

#include <string>
#include <vector>

#include "ofx/Enums.h"

namespace OFX {

// What the host told about itself, read once at load.
struct ImageEffectHostDescription {
    std::string hostName;  // kOfxPropName
    std::string hostLabel; // kOfxPropLabel
    std::string versionLabel;
    int versionMajor = 0, versionMinor = 0, versionMicro = 0;
    std::string apiVersion; // "major.minor" of kOfxPropAPIVersion, empty when not reported

    bool hostIsBackground = false;
    bool supportsOverlays = false;
    bool supportsMultiResolution = false;
    bool supportsTiles = false;
    bool temporalClipAccess = false;
    bool supportsMultipleClipDepths = false;
    bool supportsMultipleClipPARs = false;
    bool supportsSetableFrameRate = false;
    bool supportsSetableFielding = false;
    bool supportsStringAnimation = false;
    bool supportsCustomInteract = false;
    bool supportsChoiceAnimation = false;
    bool supportsBooleanAnimation = false;
    bool supportsCustomAnimation = false;
    int maxParameters = -1; // -1: unlimited
    int maxPages = 0;
    int pageRowCount = 0;
    int pageColumnCount = 0;
    std::vector<ContextEnum> supportedContexts;
    std::vector<BitDepthEnum> supportedPixelDepths;
    std::vector<PixelComponentEnum> supportedComponents;

    // GPU render support as reported: "false" (also when not reported), "true" or "needed".
    std::string openCLRenderSupported = "false";
    std::string cudaRenderSupported = "false";
    std::string metalRenderSupported = "false";
    std::string openGLRenderSupported = "false";

    bool supportsOpenCLRender() const { return openCLRenderSupported == "true"; }
    bool supportsCudaRender() const { return cudaRenderSupported == "true"; }
    bool supportsMetalRender() const { return metalRenderSupported == "true"; }
};

// The description of the host that loaded the plug-in (an empty one before load).
const ImageEffectHostDescription* getImageEffectHostDescription();

namespace Private {
// Reads the description from the host's property set; properties the host
// does not report keep their defaults.
void readHostDescription();
void clearHostDescription();
} // namespace Private

} // namespace OFX

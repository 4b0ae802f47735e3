/*
 * Reads the loading host's self-description into one file-level ImageEffectHostDescription and
 * hands out a pointer to it. Private::readHostDescription resets the record, then fills each field
 * from the host property set, with every read made non-throwing, so a property the host lacks
 * leaves its field at the default. The host must be set first; with no host the function stops
 * right after the reset. clearHostDescription resets the record again, and
 * getImageEffectHostDescription always returns the same address, so a pointer kept by a caller
 * sees later reads and clears.
 */
#include "ofx/HostDescription.h"

#include "ofx/HostSuites.h"
#include "ofx/PropertySet.h"
#include "ofx/api/OfxApi.h"

namespace OFX {

namespace {

// The one record every function here reads or overwrites.
ImageEffectHostDescription gDescription;

// The loop runs as many times as the reported dimension, so the list is exactly that long; a
// string the map does not know still adds an entry, such as eBitDepthCustom.
template <typename E> std::vector<E> readList(const PropertySet& props, const char* property, E (*map)(const std::string&))
{
    std::vector<E> values;
    int n = props.propGetDimension(property, false);
    for (int i = 0; i < n; ++i)
        values.push_back(map(props.propGetString(property, i, false)));
    return values;
}

} // namespace

const ImageEffectHostDescription* getImageEffectHostDescription() { return &gDescription; }

namespace Private {

void readHostDescription()
{
    // Reset first, so a second read starts from defaults instead of keeping values from an earlier
    // host.
    gDescription = ImageEffectHostDescription();
    OfxHost* h = host();
    if (!h)
        return;
    // A host may lack any of these; none of them is worth failing the load for.
    PropertySet props(h->host);
    ImageEffectHostDescription& d = gDescription;
    d.hostName = props.propGetString(kOfxPropName, 0, false);
    d.hostLabel = props.propGetString(kOfxPropLabel, 0, false);
    d.versionLabel = props.propGetString(kOfxPropVersionLabel, 0, false);
    // Version parts are read only as far as the dimension reaches: a dimension of 2 sets major and
    // minor and leaves versionMicro at 0.
    if (props.propGetDimension(kOfxPropVersion, false) > 0) {
        d.versionMajor = props.propGetInt(kOfxPropVersion, 0, false);
        if (props.propGetDimension(kOfxPropVersion, false) > 1)
            d.versionMinor = props.propGetInt(kOfxPropVersion, 1, false);
        if (props.propGetDimension(kOfxPropVersion, false) > 2)
            d.versionMicro = props.propGetInt(kOfxPropVersion, 2, false);
    }
    // Both parts are needed; a one-element version leaves apiVersion empty. For example {1, 4}
    // gives "1.4".
    if (props.propGetDimension(kOfxPropAPIVersion, false) >= 2)
        d.apiVersion = std::to_string(props.propGetInt(kOfxPropAPIVersion, 0, false)) + "." +
                       std::to_string(props.propGetInt(kOfxPropAPIVersion, 1, false));

    // Each flag is true for any non-zero int the host gives.
    d.hostIsBackground = props.propGetInt(kOfxImageEffectHostPropIsBackground, 0, false) != 0;
    d.supportsOverlays = props.propGetInt(kOfxImageEffectPropSupportsOverlays, 0, false) != 0;
    d.supportsMultiResolution = props.propGetInt(kOfxImageEffectPropSupportsMultiResolution, 0, false) != 0;
    d.supportsTiles = props.propGetInt(kOfxImageEffectPropSupportsTiles, 0, false) != 0;
    d.temporalClipAccess = props.propGetInt(kOfxImageEffectPropTemporalClipAccess, 0, false) != 0;
    d.supportsMultipleClipDepths = props.propGetInt(kOfxImageEffectPropSupportsMultipleClipDepths, 0, false) != 0;
    d.supportsMultipleClipPARs = props.propGetInt(kOfxImageEffectPropSupportsMultipleClipPARs, 0, false) != 0;
    d.supportsSetableFrameRate = props.propGetInt(kOfxImageEffectPropSetableFrameRate, 0, false) != 0;
    d.supportsSetableFielding = props.propGetInt(kOfxImageEffectPropSetableFielding, 0, false) != 0;
    d.supportsStringAnimation = props.propGetInt(kOfxParamHostPropSupportsStringAnimation, 0, false) != 0;
    d.supportsCustomInteract = props.propGetInt(kOfxParamHostPropSupportsCustomInteract, 0, false) != 0;
    d.supportsChoiceAnimation = props.propGetInt(kOfxParamHostPropSupportsChoiceAnimation, 0, false) != 0;
    d.supportsBooleanAnimation = props.propGetInt(kOfxParamHostPropSupportsBooleanAnimation, 0, false) != 0;
    d.supportsCustomAnimation = props.propGetInt(kOfxParamHostPropSupportsCustomAnimation, 0, false) != 0;
    // The dimension guard keeps the -1 default, meaning unlimited, when the host does not report
    // the property; maxPages below is read without such a guard.
    if (props.propGetDimension(kOfxParamHostPropMaxParameters, false) > 0)
        d.maxParameters = props.propGetInt(kOfxParamHostPropMaxParameters, 0, false);
    d.maxPages = props.propGetInt(kOfxParamHostPropMaxPages, 0, false);
    // Row and column are taken together only when both are present; otherwise both stay 0.
    if (props.propGetDimension(kOfxParamHostPropPageRowColumnCount, false) >= 2) {
        d.pageRowCount = props.propGetInt(kOfxParamHostPropPageRowColumnCount, 0, false);
        d.pageColumnCount = props.propGetInt(kOfxParamHostPropPageRowColumnCount, 1, false);
    }
    d.supportedContexts = readList(props, kOfxImageEffectPropSupportedContexts, mapContextStringToEnum);
    d.supportedPixelDepths = readList(props, kOfxImageEffectPropSupportedPixelDepths, mapBitDepthStringToEnum);
    d.supportedComponents = readList(props, kOfxImageEffectPropSupportedComponents, mapPixelComponentStringToEnum);

    // An empty reply becomes "false", so the supports* helpers always compare against one of the
    // documented values.
    auto gpu = [&](const char* property) {
        std::string v = props.propGetString(property, 0, false);
        return v.empty() ? std::string("false") : v;
    };
    d.openCLRenderSupported = gpu(kOfxImageEffectPropOpenCLRenderSupported);
    d.cudaRenderSupported = gpu(kOfxImageEffectPropCudaRenderSupported);
    d.metalRenderSupported = gpu(kOfxImageEffectPropMetalRenderSupported);
    d.openGLRenderSupported = gpu(kOfxImageEffectPropOpenGLRenderSupported);
}

// Restores the defaults, so getImageEffectHostDescription shows an empty description again.
void clearHostDescription() { gDescription = ImageEffectHostDescription(); }

} // namespace Private

} // namespace OFX

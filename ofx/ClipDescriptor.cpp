/*
 * Writes a clip's describe-time properties into its property set, storing booleans as 0 or 1.
 */
#include "ofx/ClipDescriptor.h"

#include "ofx/api/OfxApi.h"

namespace OFX {

ClipDescriptor::ClipDescriptor(const std::string& name, OfxPropertySetHandle props) : _name(name), _props(props) {}

void ClipDescriptor::setLabels(const std::string& label, const std::string& shortLabel, const std::string& longLabel)
{
    _props.propSetString(kOfxPropLabel, label);
    _props.propSetString(kOfxPropShortLabel, shortLabel);
    _props.propSetString(kOfxPropLongLabel, longLabel);
}

void ClipDescriptor::addSupportedComponent(PixelComponentEnum components)
{
    // _components is the next index of the supported-components property: the first call writes
    // index 0, the second index 1, and a repeated component is written again at a new index.
    _props.propSetString(kOfxImageEffectPropSupportedComponents, mapPixelComponentEnumToString(components),
                         _components);
    ++_components;
}

void ClipDescriptor::setTemporalClipAccess(bool temporal)
{
    _props.propSetInt(kOfxImageEffectPropTemporalClipAccess, temporal);
}

void ClipDescriptor::setSupportsTiles(bool tiles) { _props.propSetInt(kOfxImageEffectPropSupportsTiles, tiles); }

void ClipDescriptor::setIsMask(bool mask) { _props.propSetInt(kOfxImageClipPropIsMask, mask); }

void ClipDescriptor::setOptional(bool optional) { _props.propSetInt(kOfxImageClipPropOptional, optional); }

} // namespace OFX

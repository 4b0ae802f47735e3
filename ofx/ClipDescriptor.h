/*
 * Wraps the name and property set of a clip while the effect describes it. Copying is deleted, so
 * one object keeps the running count of supported components.
 */
#pragma once

#include <string>

#include "ofx/Enums.h"
#include "ofx/PropertySet.h"

namespace OFX {

// A clip as described in describe-in-context.
class ClipDescriptor {
public:
    ClipDescriptor(const std::string& name, OfxPropertySetHandle props);
    ClipDescriptor(const ClipDescriptor&) = delete;
    ClipDescriptor& operator=(const ClipDescriptor&) = delete;

    const std::string& getName() const { return _name; }
    PropertySet& getPropertySet() { return _props; }

    void setLabels(const std::string& label, const std::string& shortLabel, const std::string& longLabel);
    // Appends one supported component set, in call order.
    void addSupportedComponent(PixelComponentEnum components);
    void setTemporalClipAccess(bool temporal);
    void setSupportsTiles(bool tiles);
    void setIsMask(bool mask);
    void setOptional(bool optional);

private:
    std::string _name;
    PropertySet _props;
    // This is the index for the next addSupportedComponent, and it equals how many components have
    // been added.
    int _components = 0;
};

} // namespace OFX

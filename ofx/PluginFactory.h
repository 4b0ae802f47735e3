#pragma once

#include <string>
#include <vector>

#include "ofx/Enums.h"
#include "ofx/api/OfxCore.h"
#include "ofx/api/OfxImageEffect.h"

namespace OFX {

class ImageEffect;
class ImageEffectDescriptor;

// One plug-in the bundle offers. Factories live for the whole process and are
// never deleted through this base.
class PluginFactory {
public:
    virtual void load() = 0;
    virtual void unload() = 0;
    virtual void describe(ImageEffectDescriptor& desc) = 0;
    virtual void describeInContext(ImageEffectDescriptor& desc, ContextEnum context) = 0;
    virtual ImageEffect* createInstance(OfxImageEffectHandle handle, ContextEnum context) = 0;
    virtual const std::string& getID() const = 0;
    virtual const std::string& getUID() const = 0;
    virtual unsigned int getMajorVersion() const = 0;
    virtual unsigned int getMinorVersion() const = 0;
    virtual OfxPluginEntryPoint* getMainEntry() const = 0;

protected:
    ~PluginFactory() = default;
};

namespace Private {
// Runs one action of a factory's plug-in; see MainEntry.cpp.
OfxStatus mainEntry(const char* action, const void* handle, OfxPropertySetHandle inArgs,
                    OfxPropertySetHandle outArgs, PluginFactory& factory);
} // namespace Private

// Keeps the identifier and version for the host and gives the plug-in its own
// entry point. Factory is the deriving class (one helper per plug-in).
template <class Factory> class PluginFactoryHelper : public PluginFactory {
public:
    PluginFactoryHelper(const std::string& id, unsigned int major, unsigned int minor)
        : _id(id), _uid(id + "." + std::to_string(major) + "." + std::to_string(minor)), _major(major),
          _minor(minor)
    {
        self() = this;
    }

    void load() override {}
    void unload() override {}
    const std::string& getID() const override { return _id; }
    const std::string& getUID() const override { return _uid; }
    unsigned int getMajorVersion() const override { return _major; }
    unsigned int getMinorVersion() const override { return _minor; }
    OfxPluginEntryPoint* getMainEntry() const override { return mainEntry; }

protected:
    ~PluginFactoryHelper() { self() = nullptr; }

private:
    static PluginFactoryHelper*& self()
    {
        static PluginFactoryHelper* factory = nullptr;
        return factory;
    }

    static OfxStatus mainEntry(const char* action, const void* handle, OfxPropertySetHandle inArgs,
                               OfxPropertySetHandle outArgs)
    {
        PluginFactoryHelper* factory = self();
        if (!factory)
            return kOfxStatErrFatal;
        return Private::mainEntry(action, handle, inArgs, outArgs, *factory);
    }

    std::string _id;
    std::string _uid;
    unsigned int _major;
    unsigned int _minor;
};

namespace Plugin {
// Defined by the plug-in: appends its factories. Called once per process,
// when the host first asks the bundle for its plug-ins.
void getPluginIDs(std::vector<PluginFactory*>& ids);
} // namespace Plugin

} // namespace OFX

// A loaded OFX binary and the plug-ins it offers. Plugin drives the actions that come before
// an instance exists (load, describe, describe in context, unload) and creates instances.
#pragma once

#include "tests/host/OfxReference.h"
#include "tests/host/Effect.h"

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace testhost {

class Instance;
class PropertySet;

struct BundleError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Plugin {
public:
    Plugin(ofx::Plugin* raw, std::string bundlePath);
    ~Plugin();

    const ofx::Plugin& raw() const { return *raw_; }
    std::string api() const { return raw_->pluginApi ? raw_->pluginApi : ""; }
    int apiVersion() const { return raw_->apiVersion; }
    std::string identifier() const { return raw_->pluginIdentifier ? raw_->pluginIdentifier : ""; }
    unsigned versionMajor() const { return raw_->pluginVersionMajor; }
    unsigned versionMinor() const { return raw_->pluginVersionMinor; }

    // Each action returns the plug-in's status and is recorded in the host's journal.
    ofx::Status load();  // hands the host over (setHost), then the load action
    ofx::Status describe();
    ofx::Status describeInContext(const std::string& context);
    ofx::Status unload();

    // What describe and describe-in-context filled in; throw std::logic_error before they ran.
    Effect& descriptor();
    Effect& contextDescriptor(const std::string& context);
    bool hasContextDescriptor(const std::string& context) const;

    // Creates an instance in a described context; null when the plug-in fails the action
    // (its status in *status). restore runs before the create action, as a host restores a
    // saved project: it may set parameter values and attach clip images.
    std::unique_ptr<Instance> createInstance(const std::string& context, ofx::Status* status = nullptr,
                                             const std::function<void(Instance&)>& restore = nullptr);

    // Calls the main entry and records the call.
    ofx::Status callAction(const char* action, const void* handle, PropertySet* inArgs, PropertySet* outArgs,
                           const std::string& target, const std::string& detail = std::string());

private:
    ofx::Plugin* raw_;
    std::string bundlePath_;
    std::unique_ptr<Effect> descriptor_;
    std::map<std::string, std::unique_ptr<Effect>> contexts_;
    int instances_ = 0;
};

class Bundle {
public:
    // Loads the binary of a bundle: the X.ofx.bundle folder or the .ofx file itself.
    // Throws BundleError when it cannot be loaded or lacks the two entry points. The binary stays
    // mapped after the bundle is closed, as hosts keep plug-ins, unless unmapOnClose asks for
    // the dlclose of a host that frees what it unloads.
    static std::unique_ptr<Bundle> open(const std::string& path, bool unmapOnClose = false);
    // Plug-ins linked into the test itself, given by their two entry points as the plug-in
    // declares them: the host takes them by address, as it would from dlsym.
    template <class Count, class Get>
    static std::unique_ptr<Bundle> fromEntryPoints(Count* count, Get* get, const std::string& path = "(in process)")
    {
        return fromSymbols(reinterpret_cast<void*>(count), reinterpret_cast<void*>(get), path);
    }
    ~Bundle();
    Bundle(const Bundle&) = delete;
    Bundle& operator=(const Bundle&) = delete;

    const std::string& bundlePath() const { return bundlePath_; }
    const std::string& binaryPath() const { return binaryPath_; }

    int pluginCount();  // OfxGetNumberOfPlugins
    Plugin& plugin(int index);  // OfxGetPlugin; throws BundleError for a null answer

private:
    Bundle() = default;
    static std::unique_ptr<Bundle> fromSymbols(void* count, void* get, const std::string& path);
    void* library_ = nullptr;
    std::string bundlePath_, binaryPath_;
    ofx::GetNumberOfPluginsFunc* count_ = nullptr;
    ofx::GetPluginFunc* get_ = nullptr;
    std::map<int, std::unique_ptr<Plugin>> plugins_;
};

}  // namespace testhost

// An effect instance driven the way a host drives it: instance-changed actions with reason
// and time, render (window, time, GPU flags and OpenCL queue), is-identity and destroy.
// Values the plug-in sets are told back to it with ofx::kChangePluginEdited after each action
// when the host is configured to (HostConfig::deliverPluginEdits).
#pragma once

#include "tests/host/OfxReference.h"
#include "tests/host/Effect.h"

#include <atomic>
#include <memory>
#include <optional>
#include <string>

namespace testhost {

class Plugin;

struct RenderRequest {
    double time = 0.0;
    std::optional<OfxRectI> window;  // default: the output image's bounds
    std::string field = ofx::kImageFieldNone;
    double scale = 1.0;
    bool sequential = false;
    bool interactive = false;
    bool draft = false;
    // GPU: with OpenCL enabled and a queue, the plug-in's images are OpenCL buffers on that
    // queue's context (float, packed rows); the output is read back after the render.
    bool openCLEnabled = false;
    void* openCLQueue = nullptr;
    bool cudaEnabled = false;
    void* cudaStream = nullptr;
    bool metalEnabled = false;
    void* metalQueue = nullptr;
};

struct IdentityAnswer {
    ofx::Status status;   // ofx::kStatOK: identity; ofx::kStatReplyDefault: render it
    std::string clip;   // the clip to pass through when identity
    double time;
};

class Instance {
public:
    ~Instance();  // destroys the instance if the test did not
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    Effect& effect() { return *effect_; }
    Plugin& plugin() { return plugin_; }
    const std::string& context() const { return effect_->context(); }
    int number() const { return number_; }
    PropertySet& properties() { return effect_->properties(); }
    Clip& clip(const std::string& name);    // throws std::out_of_range
    Param& param(const std::string& name);  // throws std::out_of_range

    ofx::Status beginInstanceChanged(const std::string& reason = ofx::kChangeUserEdited);
    // type is ofx::kTypeParameter or ofx::kTypeClip.
    ofx::Status instanceChanged(const std::string& type, const std::string& name,
                                const std::string& reason = ofx::kChangeUserEdited, double time = 0.0);
    ofx::Status endInstanceChanged(const std::string& reason = ofx::kChangeUserEdited);
    // begin, changed and end for one parameter; the first failing status, else OK.
    ofx::Status changeParam(const std::string& name, const std::string& reason = ofx::kChangeUserEdited,
                            double time = 0.0);

    // Renders into the output clip's image, made from the source's bounds and the output
    // clip's format when the test gave none.
    ofx::Status render(const RenderRequest& request = RenderRequest());
    IdentityAnswer isIdentity(double time = 0.0, std::optional<OfxRectI> window = std::nullopt);
    ofx::Status destroy();
    bool destroyed() const { return destroyed_; }

    // What the image effect suite's abort answers, and how often the plug-in asked.
    void setAbort(bool abort) { effect_->abortRequested = abort; }
    int abortQueries() const { return effect_->abortQueries; }

    // Tells the plug-in of the values it set since the last delivery.
    void deliverPluginEdits();

private:
    friend class Plugin;
    Instance(Plugin& plugin, const Effect& contextDescriptor, int number);
    ofx::Status create();
    bool created_ = false;
    ofx::Status action(const char* name, PropertySet* in, PropertySet* out, const std::string& detail);
    std::shared_ptr<TestImage> outputImage();

    Plugin& plugin_;
    std::unique_ptr<Effect> effect_;
    int number_;
    bool destroyed_ = false;
    // Actions in progress; another thread may drive the instance while one action blocks.
    std::atomic<int> depth_{0};
};

}  // namespace testhost

// The object behind an ofx::ImageEffectHandle: the plug-in's description (one for describe,
// one per context) or an instance. It owns its properties, parameters and clips, and for an
// instance the images the plug-in has fetched and not yet released.
#pragma once

#include "tests/host/OfxReference.h"
#include "tests/host/Clip.h"
#include "tests/host/HostObject.h"
#include "tests/host/Param.h"
#include "tests/host/PropertySet.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace testhost {

class Effect;

// Where the pixels of a fetched image live during a GPU render (device memory) instead of
// the TestImage's own buffer.
class DeviceMemory {
public:
    virtual ~DeviceMemory() = default;
    virtual void* dataFor(const std::shared_ptr<TestImage>& image, bool output) = 0;
};

// The property set the plug-in gets from clipGetImage.
class FetchedImage : public PropertySet {
public:
    FetchedImage(Effect& owner, std::shared_ptr<TestImage> image, void* data, bool packedRows, const std::string& id);
    Effect& owner() const { return owner_; }
    const std::shared_ptr<TestImage>& image() const { return image_; }

private:
    Effect& owner_;
    std::shared_ptr<TestImage> image_;
};

enum class EffectRole { Descriptor, ContextDescriptor, Instance };

class Effect : public HostObject {
public:
    static constexpr ObjectKind Kind = ObjectKind::Effect;

    // A descriptor for describe (context empty) or describe-in-context.
    Effect(EffectRole role, const std::string& context, const std::string& label, const std::string& bundlePath);
    // An instance made from a context descriptor.
    Effect(const Effect& contextDescriptor, const std::string& label);
    ~Effect() override;

    EffectRole role() const { return role_; }
    bool isInstance() const { return role_ == EffectRole::Instance; }
    const std::string& context() const { return context_; }
    const std::string& label() const { return label_; }
    PropertySet& properties() { return props_; }
    const PropertySet& properties() const { return props_; }
    ParamSet& params() { return params_; }
    const ParamSet& params() const { return params_; }
    ofx::ImageEffectHandle handle() { return reinterpret_cast<ofx::ImageEffectHandle>(static_cast<HostObject*>(this)); }
    static Effect* fromHandle(const void* h) { return lookup<Effect>(h); }

    Clip* clip(const std::string& name) const;
    Clip& addClip(std::unique_ptr<Clip> clip);
    const std::vector<std::unique_ptr<Clip>>& clips() const { return clips_; }

    // Instance state used by the suites.
    std::atomic<bool> abortRequested{false};
    std::atomic<int> abortQueries{0};
    DeviceMemory* deviceMemory = nullptr;  // set only during a GPU render

    FetchedImage* fetchImage(Clip& clip, double time);
    bool releaseImage(FetchedImage* image);
    size_t outstandingImages() const;
    void releaseAllImages();

private:
    EffectRole role_;
    std::string context_;
    std::string label_;
    PropertySet props_;
    ParamSet params_;
    std::vector<std::unique_ptr<Clip>> clips_;
    mutable std::mutex imagesMutex_;
    std::vector<std::unique_ptr<FetchedImage>> images_;
    int nextImageId_ = 0;
};

}  // namespace testhost

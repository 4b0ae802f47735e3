// A clip of an effect descriptor or instance. An instance clip delivers the TestImage a test
// attached to it; attaching one connects the clip and gives it the image's format.
#pragma once

#include "tests/host/OfxReference.h"
#include "tests/host/HostObject.h"
#include "tests/host/PropertySet.h"
#include "tests/host/TestImage.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace testhost {

class Effect;

class Clip : public HostObject {
public:
    static constexpr ObjectKind Kind = ObjectKind::Clip;

    Clip(Effect& owner, const std::string& name);     // descriptor
    Clip(Effect& owner, const Clip& descriptor);      // instance

    const std::string& name() const { return name_; }
    Effect& owner() const { return owner_; }
    PropertySet& properties() { return props_; }
    ofx::ImageClipHandle handle() { return reinterpret_cast<ofx::ImageClipHandle>(static_cast<HostObject*>(this)); }
    static Clip* fromHandle(ofx::ImageClipHandle h) { return lookup<Clip>(h); }

    void setImage(std::shared_ptr<TestImage> image);
    std::shared_ptr<TestImage> image() const;
    void disconnect();
    bool connected() const;
    // Sets the format the clip reports without an image (e.g. the output before a render).
    void setFormat(Depth depth, Components components);

    // Times at which the plug-in fetched an image of this clip.
    std::vector<double> fetchTimes() const;
    void noteFetch(double time);

private:
    Effect& owner_;
    std::string name_;
    PropertySet props_;
    mutable std::mutex mutex_;
    std::shared_ptr<TestImage> image_;
    std::vector<double> fetches_;
};

}  // namespace testhost

/*
 * Builds effect descriptors and instances, and tracks the images an instance hands out. An
 * instance copies the context descriptor's properties and makes an instance clip and parameter
 * from each one the descriptor defined. fetchImage wraps the clip's pixels, or device memory when
 * deviceMemory is set, in a FetchedImage kept in images_ until releaseImage or releaseAllImages
 * drops it. The destructor drops any images still held.
 */
#include "tests/host/Effect.h"

#include "tests/host/Schemas.h"

#include <algorithm>

namespace testhost {

FetchedImage::FetchedImage(Effect& owner, std::shared_ptr<TestImage> image, void* data, bool packedRows,
                           const std::string& id)
    : PropertySet("image " + id), owner_(owner), image_(std::move(image))
{
    declareImage(*this, *image_, data, id);
    // Only with device memory are row bytes set to width × pixel bytes with no padding, e.g. 640 ×
    // 16 = 10240.
    if (packedRows)
        set(ofx::kImagePropRowBytes, {PropValue(image_->width() * image_->pixelBytes())});
}

Effect::Effect(EffectRole role, const std::string& context, const std::string& label, const std::string& bundlePath)
    : HostObject(Kind), role_(role), context_(context), label_(label), props_(label), params_(label + " params", false)
{
    declareEffectDescriptor(props_, bundlePath);
}

Effect::Effect(const Effect& descriptor, const std::string& label)
    : HostObject(Kind),
      role_(EffectRole::Instance),
      context_(descriptor.context_),
      label_(label),
      props_(descriptor.props_, label),
      params_(label + " params", true)
{
    declareEffectInstance(props_, context_);
    for (const auto& c : descriptor.clips_)
        clips_.push_back(std::make_unique<Clip>(*this, *c));
    for (const auto& p : descriptor.params_.params())
        params_.add(std::make_unique<Param>(*p, true));
}

Effect::~Effect()
{
    releaseAllImages();
}

Clip* Effect::clip(const std::string& name) const
{
    for (const auto& c : clips_)
        if (c->name() == name)
            return c.get();
    return nullptr;
}

Clip& Effect::addClip(std::unique_ptr<Clip> clip)
{
    clips_.push_back(std::move(clip));
    return *clips_.back();
}

FetchedImage* Effect::fetchImage(Clip& clip, double time)
{
    std::shared_ptr<TestImage> image = clip.image();
    if (!image)
        return nullptr;
    // A clip without an image records no fetch.
    clip.noteFetch(time);
    // The output flag is true only for the clip with the output clip name.
    void* data = deviceMemory ? deviceMemory->dataFor(image, clip.name() == ofx::kImageEffectOutputClipName)
                              : image->data();
    std::lock_guard<std::mutex> lock(imagesMutex_);
    // The counter is read and bumped under the lock, so ids stay unique across threads, e.g.
    // "label Source #0", then "#1".
    const std::string id = label_ + " " + clip.name() + " #" + std::to_string(nextImageId_++);
    images_.push_back(std::make_unique<FetchedImage>(*this, image, data, deviceMemory != nullptr, id));
    return images_.back().get();
}

bool Effect::releaseImage(FetchedImage* image)
{
    std::lock_guard<std::mutex> lock(imagesMutex_);
    // Only a pointer this effect handed out matches, so a second release of the same pointer finds
    // nothing and returns false.
    auto it = std::find_if(images_.begin(), images_.end(), [&](const auto& i) { return i.get() == image; });
    if (it == images_.end())
        return false;
    images_.erase(it);
    return true;
}

size_t Effect::outstandingImages() const
{
    std::lock_guard<std::mutex> lock(imagesMutex_);
    return images_.size();
}

void Effect::releaseAllImages()
{
    std::lock_guard<std::mutex> lock(imagesMutex_);
    images_.clear();
}

}  // namespace testhost

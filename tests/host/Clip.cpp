/*
 * Holds one clip's properties and, for an instance, the image a test attached and the times the
 * plug-in fetched it. Attaching an image writes its format and the connected flag into the
 * properties before storing the image. The image and the fetch list are read and written only
 * under the mutex.
 */
#include "tests/host/Clip.h"

#include "tests/host/Schemas.h"

namespace testhost {

Clip::Clip(Effect& owner, const std::string& name) : HostObject(Kind), owner_(owner), name_(name), props_("clip " + name)
{
    declareClipDescriptor(props_, name);
}

Clip::Clip(Effect& owner, const Clip& descriptor)
    : HostObject(Kind), owner_(owner), name_(descriptor.name_), props_(descriptor.props_, "clip instance " + name_)
{
    declareClipInstance(props_);
}

void Clip::setImage(std::shared_ptr<TestImage> image)
{
    // A null image leaves the last reported format in place; only the connected flag changes.
    if (image)
        setFormat(image->depth(), image->components());
    props_.set(ofx::kImageClipPropConnected, {PropValue(image ? 1 : 0)});
    std::lock_guard<std::mutex> lock(mutex_);
    image_ = std::move(image);
}

std::shared_ptr<TestImage> Clip::image() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return image_;
}

void Clip::disconnect()
{
    setImage(nullptr);
}

bool Clip::connected() const
{
    return props_.getInt(ofx::kImageClipPropConnected) != 0;
}

void Clip::setFormat(Depth depth, Components components)
{
    for (const char* p : {ofx::kImageEffectPropPixelDepth, ofx::kImageClipPropUnmappedPixelDepth})
        props_.set(p, {PropValue(std::string(depthName(depth)))});
    for (const char* p : {ofx::kImageEffectPropComponents, ofx::kImageClipPropUnmappedComponents})
        props_.set(p, {PropValue(std::string(componentsName(components)))});
    // Every format other than RGB is reported premultiplied, and RGB is reported opaque.
    const bool hasAlpha = components != Components::RGB;
    props_.set(ofx::kImageEffectPropPreMultiplication,
               {PropValue(std::string(hasAlpha ? ofx::kImagePreMultiplied : ofx::kImageOpaque))});
}

std::vector<double> Clip::fetchTimes() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Returns a copy, so the caller can read it while further fetches are noted.
    return fetches_;
}

void Clip::noteFetch(double time)
{
    std::lock_guard<std::mutex> lock(mutex_);
    fetches_.push_back(time);
}

}  // namespace testhost

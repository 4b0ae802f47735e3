// The image effect suite: effect and clip properties, clip definition, images and image memory.
#include "tests/host/Effect.h"
#include "tests/host/Suites.h"
#include "tests/host/TestHost.h"

#include <map>

namespace testhost {
namespace {

class ImageMemory : public HostObject {
public:
    static constexpr ObjectKind Kind = ObjectKind::ImageMemory;
    explicit ImageMemory(size_t bytes) : HostObject(Kind), bytes(bytes ? bytes : 1) {}
    std::vector<unsigned char> bytes;
    int locks = 0;
};

struct ImageMemoryPool {
    std::mutex mutex;
    std::map<const void*, std::unique_ptr<ImageMemory>> blocks;
};

ImageMemoryPool& pool()
{
    static ImageMemoryPool* p = new ImageMemoryPool;
    return *p;
}

std::string nameOr(const char* name)
{
    return name ? name : "(null)";
}

OfxStatus getPropertySet(OfxImageEffectHandle imageEffect, OfxPropertySetHandle* propHandle)
{
    Effect* e = Effect::fromHandle(imageEffect);
    if (!e || !propHandle)
        return refuse("getPropertySet", "", kOfxStatErrBadHandle);
    *propHandle = e->properties().handle();
    return kOfxStatOK;
}

OfxStatus getParamSet(OfxImageEffectHandle imageEffect, OfxParamSetHandle* paramSet)
{
    Effect* e = Effect::fromHandle(imageEffect);
    if (!e || !paramSet)
        return refuse("getParamSet", "", kOfxStatErrBadHandle);
    *paramSet = e->params().handle();
    return kOfxStatOK;
}

OfxStatus clipDefine(OfxImageEffectHandle imageEffect, const char* name, OfxPropertySetHandle* propertySet)
{
    Effect* e = Effect::fromHandle(imageEffect);
    // Clips are defined only while describing in a context.
    if (!e || e->role() != EffectRole::ContextDescriptor)
        return refuse("clipDefine", nameOr(name), kOfxStatErrBadHandle);
    if (!name || !*name)
        return refuse("clipDefine", nameOr(name), kOfxStatErrValue);
    if (e->clip(name))
        return refuse("clipDefine", name, kOfxStatErrExists);
    Clip& clip = e->addClip(std::make_unique<Clip>(*e, name));
    if (propertySet)
        *propertySet = clip.properties().handle();
    return kOfxStatOK;
}

OfxStatus clipGetHandle(OfxImageEffectHandle imageEffect, const char* name, OfxImageClipHandle* clip,
                        OfxPropertySetHandle* propertySet)
{
    Effect* e = Effect::fromHandle(imageEffect);
    if (!e || !clip)
        return refuse("clipGetHandle", nameOr(name), kOfxStatErrBadHandle);
    Clip* c = name ? e->clip(name) : nullptr;
    if (!c)
        return refuse("clipGetHandle", nameOr(name), kOfxStatErrUnknown);
    *clip = c->handle();
    if (propertySet)
        *propertySet = c->properties().handle();
    return kOfxStatOK;
}

OfxStatus clipGetPropertySet(OfxImageClipHandle clip, OfxPropertySetHandle* propHandle)
{
    Clip* c = Clip::fromHandle(clip);
    if (!c || !propHandle)
        return refuse("clipGetPropertySet", "", kOfxStatErrBadHandle);
    *propHandle = c->properties().handle();
    return kOfxStatOK;
}

OfxStatus clipGetImage(OfxImageClipHandle clip, OfxTime time, const OfxRectD*, OfxPropertySetHandle* imageHandle)
{
    Clip* c = Clip::fromHandle(clip);
    if (!c || !imageHandle || !c->owner().isInstance())
        return refuse("clipGetImage", c ? c->name() : "", kOfxStatErrBadHandle);
    if (TestHost* host = TestHost::current())
        if (const std::optional<OfxStatus> failure = host->takeInjectedFailure("clipGetImage", c->name()))
            return *failure;
    FetchedImage* image = c->owner().fetchImage(*c, time);
    if (!image)
        return kOfxStatFailed;  // not connected: the plug-in must cope, so this is no misuse
    *imageHandle = image->handle();
    return kOfxStatOK;
}

OfxStatus clipReleaseImage(OfxPropertySetHandle imageHandle)
{
    auto* image = dynamic_cast<FetchedImage*>(PropertySet::fromHandle(imageHandle));
    if (!image || !image->owner().releaseImage(image))
        return refuse("clipReleaseImage", "", kOfxStatErrBadHandle);
    return kOfxStatOK;
}

OfxStatus clipGetRegionOfDefinition(OfxImageClipHandle clip, OfxTime, OfxRectD* bounds)
{
    Clip* c = Clip::fromHandle(clip);
    if (!c || !bounds || !c->owner().isInstance())
        return refuse("clipGetRegionOfDefinition", c ? c->name() : "", kOfxStatErrBadHandle);
    std::shared_ptr<TestImage> image = c->image();
    if (!image) {
        *bounds = OfxRectD{0, 0, 0, 0};
        return kOfxStatOK;
    }
    const OfxRectI b = image->bounds();
    *bounds = OfxRectD{double(b.x1), double(b.y1), double(b.x2), double(b.y2)};
    return kOfxStatOK;
}

int abortQuery(OfxImageEffectHandle imageEffect)
{
    Effect* e = Effect::fromHandle(imageEffect);
    if (!e) {
        refuse("abort", "", kOfxStatErrBadHandle);
        return 0;
    }
    ++e->abortQueries;
    return e->abortRequested ? 1 : 0;
}

OfxStatus imageMemoryAlloc(OfxImageEffectHandle instanceHandle, size_t nBytes, OfxImageMemoryHandle* memoryHandle)
{
    if ((instanceHandle && !Effect::fromHandle(instanceHandle)) || !memoryHandle)
        return refuse("imageMemoryAlloc", "", kOfxStatErrBadHandle);
    auto block = std::make_unique<ImageMemory>(nBytes);
    *memoryHandle = reinterpret_cast<OfxImageMemoryHandle>(static_cast<HostObject*>(block.get()));
    std::lock_guard<std::mutex> lock(pool().mutex);
    pool().blocks[*memoryHandle] = std::move(block);
    return kOfxStatOK;
}

OfxStatus imageMemoryFree(OfxImageMemoryHandle memoryHandle)
{
    std::lock_guard<std::mutex> lock(pool().mutex);
    if (!lookup<ImageMemory>(memoryHandle) || !pool().blocks.erase(memoryHandle))
        return refuse("imageMemoryFree", "", kOfxStatErrBadHandle);
    return kOfxStatOK;
}

OfxStatus imageMemoryLock(OfxImageMemoryHandle memoryHandle, void** returnedPtr)
{
    std::lock_guard<std::mutex> lock(pool().mutex);
    ImageMemory* m = lookup<ImageMemory>(memoryHandle);
    if (!m || !returnedPtr)
        return refuse("imageMemoryLock", "", kOfxStatErrBadHandle);
    ++m->locks;
    *returnedPtr = m->bytes.data();
    return kOfxStatOK;
}

OfxStatus imageMemoryUnlock(OfxImageMemoryHandle memoryHandle)
{
    std::lock_guard<std::mutex> lock(pool().mutex);
    ImageMemory* m = lookup<ImageMemory>(memoryHandle);
    if (!m)
        return refuse("imageMemoryUnlock", "", kOfxStatErrBadHandle);
    if (m->locks == 0)
        return refuse("imageMemoryUnlock", "not locked", kOfxStatErrBadHandle);
    --m->locks;
    return kOfxStatOK;
}

const OfxImageEffectSuiteV1 kSuite = {
    getPropertySet,   getParamSet,      clipDefine,      clipGetHandle,   clipGetPropertySet,
    clipGetImage,     clipReleaseImage, clipGetRegionOfDefinition,        abortQuery,
    imageMemoryAlloc, imageMemoryFree,  imageMemoryLock, imageMemoryUnlock,
};

}  // namespace

const OfxImageEffectSuiteV1* imageEffectSuiteV1()
{
    return &kSuite;
}

}  // namespace testhost

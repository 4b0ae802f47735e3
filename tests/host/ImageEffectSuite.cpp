// The image effect suite: effect and clip properties, clip definition, images and image memory.
#include "tests/host/Effect.h"
#include "tests/host/Suites.h"
#include "tests/host/TestHost.h"

#include <map>

namespace testhost {
namespace {

// A block from imageMemoryAlloc. A request for 0 bytes still gets 1 byte, so data() has a byte to
// point at. locks counts lock calls not yet matched by an unlock.
class ImageMemory : public HostObject {
public:
    static constexpr ObjectKind Kind = ObjectKind::ImageMemory;
    explicit ImageMemory(size_t bytes) : HostObject(Kind), bytes(bytes ? bytes : 1) {}
    std::vector<unsigned char> bytes;
    int locks = 0;
};

// Owns every allocated block, keyed by the handle given out; the mutex guards both the map and
// each block's lock count.
struct ImageMemoryPool {
    std::mutex mutex;
    std::map<const void*, std::unique_ptr<ImageMemory>> blocks;
};

ImageMemoryPool& pool()
{
    // Allocated and never deleted, so the pool stays usable while other static objects are
    // destroyed.
    static ImageMemoryPool* p = new ImageMemoryPool;
    return *p;
}

std::string nameOr(const char* name)
{
    // Lets a null name go into a refusal message.
    return name ? name : "(null)";
}

ofx::Status getPropertySet(ofx::ImageEffectHandle imageEffect, ofx::PropertySetHandle* propHandle)
{
    Effect* e = Effect::fromHandle(imageEffect);
    // A null output pointer is also refused as a bad handle, as in the other getters.
    if (!e || !propHandle)
        return refuse("getPropertySet", "", ofx::kStatErrBadHandle);
    *propHandle = e->properties().handle();
    return ofx::kStatOK;
}

ofx::Status getParamSet(ofx::ImageEffectHandle imageEffect, ofx::ParamSetHandle* paramSet)
{
    Effect* e = Effect::fromHandle(imageEffect);
    if (!e || !paramSet)
        return refuse("getParamSet", "", ofx::kStatErrBadHandle);
    *paramSet = e->params().handle();
    return ofx::kStatOK;
}

ofx::Status clipDefine(ofx::ImageEffectHandle imageEffect, const char* name, ofx::PropertySetHandle* propertySet)
{
    Effect* e = Effect::fromHandle(imageEffect);
    // Clips are defined only while describing in a context.
    if (!e || e->role() != EffectRole::ContextDescriptor)
        return refuse("clipDefine", nameOr(name), ofx::kStatErrBadHandle);
    // Null and empty names are value errors, checked after the handle, so a bad effect reports a
    // bad handle first.
    if (!name || !*name)
        return refuse("clipDefine", nameOr(name), ofx::kStatErrValue);
    // A second definition with the same name is refused, and the first clip is left as it was.
    if (e->clip(name))
        return refuse("clipDefine", name, ofx::kStatErrExists);
    Clip& clip = e->addClip(std::make_unique<Clip>(*e, name));
    if (propertySet)
        *propertySet = clip.properties().handle();
    return ofx::kStatOK;
}

ofx::Status clipGetHandle(ofx::ImageEffectHandle imageEffect, const char* name, ofx::ImageClipHandle* clip,
                          ofx::PropertySetHandle* propertySet)
{
    Effect* e = Effect::fromHandle(imageEffect);
    if (!e || !clip)
        return refuse("clipGetHandle", nameOr(name), ofx::kStatErrBadHandle);
    // A null name is treated as an unknown clip, not a bad handle.
    Clip* c = name ? e->clip(name) : nullptr;
    if (!c)
        return refuse("clipGetHandle", nameOr(name), ofx::kStatErrUnknown);
    *clip = c->handle();
    if (propertySet)
        *propertySet = c->properties().handle();
    return ofx::kStatOK;
}

ofx::Status clipGetPropertySet(ofx::ImageClipHandle clip, ofx::PropertySetHandle* propHandle)
{
    Clip* c = Clip::fromHandle(clip);
    if (!c || !propHandle)
        return refuse("clipGetPropertySet", "", ofx::kStatErrBadHandle);
    *propHandle = c->properties().handle();
    return ofx::kStatOK;
}

ofx::Status clipGetImage(ofx::ImageClipHandle clip, ofx::Time time, const OfxRectD*,
                         ofx::PropertySetHandle* imageHandle)
{
    Clip* c = Clip::fromHandle(clip);
    // Images are fetched only from clips of an instance; a descriptor's clip is refused.
    if (!c || !imageHandle || !c->owner().isInstance())
        return refuse("clipGetImage", c ? c->name() : "", ofx::kStatErrBadHandle);
    // A test can make a chosen clip's fetch fail with a status it injected through the current
    // TestHost, before any fetch is noted.
    if (TestHost* host = TestHost::current())
        if (const std::optional<ofx::Status> failure = host->takeInjectedFailure("clipGetImage", c->name()))
            return *failure;
    FetchedImage* image = c->owner().fetchImage(*c, time);
    if (!image)
        return ofx::kStatFailed;  // not connected: the plug-in must cope, so this is no misuse
    *imageHandle = image->handle();
    return ofx::kStatOK;
}

ofx::Status clipReleaseImage(ofx::PropertySetHandle imageHandle)
{
    // The handle must resolve to a FetchedImage still held by its owner, so a double release or
    // any other property set is refused.
    auto* image = dynamic_cast<FetchedImage*>(PropertySet::fromHandle(imageHandle));
    if (!image || !image->owner().releaseImage(image))
        return refuse("clipReleaseImage", "", ofx::kStatErrBadHandle);
    return ofx::kStatOK;
}

ofx::Status clipGetRegionOfDefinition(ofx::ImageClipHandle clip, ofx::Time, OfxRectD* bounds)
{
    Clip* c = Clip::fromHandle(clip);
    if (!c || !bounds || !c->owner().isInstance())
        return refuse("clipGetRegionOfDefinition", c ? c->name() : "", ofx::kStatErrBadHandle);
    std::shared_ptr<TestImage> image = c->image();
    // A clip without an image reports an empty rectangle at the origin with OK, not an error.
    if (!image) {
        *bounds = OfxRectD{0, 0, 0, 0};
        return ofx::kStatOK;
    }
    // The integer pixel bounds widen to doubles unchanged, e.g. 0,0,640,480 becomes
    // 0.0,0.0,640.0,480.0.
    const OfxRectI b = image->bounds();
    *bounds = OfxRectD{double(b.x1), double(b.y1), double(b.x2), double(b.y2)};
    return ofx::kStatOK;
}

int abortQuery(ofx::ImageEffectHandle imageEffect)
{
    Effect* e = Effect::fromHandle(imageEffect);
    // A bad handle is reported, but the plug-in is told not to abort.
    if (!e) {
        refuse("abort", "", ofx::kStatErrBadHandle);
        return 0;
    }
    // Every query is counted, so a test can check that the plug-in polled.
    ++e->abortQueries;
    return e->abortRequested ? 1 : 0;
}

ofx::Status imageMemoryAlloc(ofx::ImageEffectHandle instanceHandle, size_t nBytes, ofx::ImageMemoryHandle* memoryHandle)
{
    // A null instance is allowed; only a non-null handle that is not a live effect is refused.
    if ((instanceHandle && !Effect::fromHandle(instanceHandle)) || !memoryHandle)
        return refuse("imageMemoryAlloc", "", ofx::kStatErrBadHandle);
    auto block = std::make_unique<ImageMemory>(nBytes);
    *memoryHandle = reinterpret_cast<ofx::ImageMemoryHandle>(static_cast<HostObject*>(block.get()));
    std::lock_guard<std::mutex> lock(pool().mutex);
    pool().blocks[*memoryHandle] = std::move(block);
    return ofx::kStatOK;
}

ofx::Status imageMemoryFree(ofx::ImageMemoryHandle memoryHandle)
{
    std::lock_guard<std::mutex> lock(pool().mutex);
    // Both checks must pass: the handle names a live ImageMemory and the pool still owns it.
    // Erasing destroys the block, which also unregisters it.
    if (!lookup<ImageMemory>(memoryHandle) || !pool().blocks.erase(memoryHandle))
        return refuse("imageMemoryFree", "", ofx::kStatErrBadHandle);
    return ofx::kStatOK;
}

ofx::Status imageMemoryLock(ofx::ImageMemoryHandle memoryHandle, void** returnedPtr)
{
    std::lock_guard<std::mutex> lock(pool().mutex);
    ImageMemory* m = lookup<ImageMemory>(memoryHandle);
    if (!m || !returnedPtr)
        return refuse("imageMemoryLock", "", ofx::kStatErrBadHandle);
    // Locks nest, so each lock needs its own unlock, and the pointer stays the same for the
    // block's whole life.
    ++m->locks;
    *returnedPtr = m->bytes.data();
    return ofx::kStatOK;
}

ofx::Status imageMemoryUnlock(ofx::ImageMemoryHandle memoryHandle)
{
    std::lock_guard<std::mutex> lock(pool().mutex);
    ImageMemory* m = lookup<ImageMemory>(memoryHandle);
    if (!m)
        return refuse("imageMemoryUnlock", "", ofx::kStatErrBadHandle);
    // Unlocking more times than locked is refused.
    if (m->locks == 0)
        return refuse("imageMemoryUnlock", "not locked", ofx::kStatErrBadHandle);
    --m->locks;
    return ofx::kStatOK;
}

// The entries must follow the suite struct's field order.
const ofx::ImageEffectSuiteV1 kSuite = {
    getPropertySet,   getParamSet,      clipDefine,      clipGetHandle,   clipGetPropertySet,
    clipGetImage,     clipReleaseImage, clipGetRegionOfDefinition,        abortQuery,
    imageMemoryAlloc, imageMemoryFree,  imageMemoryLock, imageMemoryUnlock,
};

}  // namespace

const ofx::ImageEffectSuiteV1* imageEffectSuiteV1()
{
    return &kSuite;
}

}  // namespace testhost

#include "tests/host/Instance.h"

#include "tests/host/Bundle.h"
#include "tests/host/OpenCLImages.h"
#include "tests/host/TestHost.h"

#include <set>
#include <stdexcept>

namespace testhost {
namespace {

std::string rectText(const OfxRectI& r)
{
    return std::to_string(r.x1) + " " + std::to_string(r.y1) + " " + std::to_string(r.x2) + " " + std::to_string(r.y2);
}

}  // namespace

Instance::Instance(Plugin& plugin, const Effect& contextDescriptor, int number)
    : plugin_(plugin),
      effect_(std::make_unique<Effect>(contextDescriptor, "instance " + std::to_string(number))),
      number_(number)
{
}

Instance::~Instance()
{
    if (!destroyed_ && TestHost::current())
        destroy();
}

Clip& Instance::clip(const std::string& name)
{
    Clip* c = effect_->clip(name);
    if (!c)
        throw std::out_of_range("no clip " + name);
    return *c;
}

Param& Instance::param(const std::string& name)
{
    Param* p = effect_->params().find(name);
    if (!p)
        throw std::out_of_range("no parameter " + name);
    return *p;
}

OfxStatus Instance::action(const char* name, PropertySet* in, PropertySet* out, const std::string& detail)
{
    // Destroyed while an action of it was in progress (from inside a window's wait for events):
    // the rest of that change is not sent.
    if (destroyed_)
        return kOfxStatErrBadHandle;
    ++depth_;
    const OfxStatus st = plugin_.callAction(name, effect_->handle(), in, out, effect_->label(), detail);
    if (--depth_ == 0 && !destroyed_ && TestHost::current() && TestHost::current()->config().deliverPluginEdits)
        deliverPluginEdits();
    return st;
}

void Instance::deliverPluginEdits()
{
    // A plug-in that answers each change with another would loop forever; a few rounds do.
    for (int round = 0; round < 8; ++round) {
        const std::vector<std::string> edits = effect_->params().takePluginEdits();
        if (edits.empty())
            return;
        ++depth_;
        const double now = TestHost::current() ? TestHost::current()->time() : 0.0;
        beginInstanceChanged(kOfxChangePluginEdited);
        std::set<std::string> told;
        for (const std::string& name : edits)
            if (told.insert(name).second)
                instanceChanged(kOfxTypeParameter, name, kOfxChangePluginEdited, now);
        endInstanceChanged(kOfxChangePluginEdited);
        --depth_;
    }
}

OfxStatus Instance::create()
{
    const OfxStatus st = action(kOfxActionCreateInstance, nullptr, nullptr, context());
    created_ = st == kOfxStatOK || st == kOfxStatReplyDefault;
    return st;
}

OfxStatus Instance::destroy()
{
    // An instance whose creation failed is never destroyed by a host.
    if (destroyed_ || !created_) {
        destroyed_ = true;
        return kOfxStatOK;
    }
    const OfxStatus st = plugin_.callAction(kOfxActionDestroyInstance, effect_->handle(), nullptr, nullptr,
                                            effect_->label());
    destroyed_ = true;
    return st;
}

OfxStatus Instance::beginInstanceChanged(const std::string& reason)
{
    PropertySet in("begin instance changed arguments");
    in.declareString(kOfxPropChangeReason, {reason});
    return action(kOfxActionBeginInstanceChanged, &in, nullptr, reason);
}

OfxStatus Instance::instanceChanged(const std::string& type, const std::string& name, const std::string& reason,
                                    double time)
{
    PropertySet in("instance changed arguments");
    in.declareString(kOfxPropType, {type});
    in.declareString(kOfxPropName, {name});
    in.declareString(kOfxPropChangeReason, {reason});
    in.declareDouble(kOfxPropTime, {time});
    in.declareDouble(kOfxImageEffectPropRenderScale, {1.0, 1.0});
    return action(kOfxActionInstanceChanged, &in, nullptr, name + " " + reason + " at " + std::to_string(time));
}

OfxStatus Instance::endInstanceChanged(const std::string& reason)
{
    PropertySet in("end instance changed arguments");
    in.declareString(kOfxPropChangeReason, {reason});
    return action(kOfxActionEndInstanceChanged, &in, nullptr, reason);
}

OfxStatus Instance::changeParam(const std::string& name, const std::string& reason, double time)
{
    ++depth_;  // the plug-in hears of its own edits once the whole change is over
    OfxStatus st = beginInstanceChanged(reason);
    const OfxStatus changed = instanceChanged(kOfxTypeParameter, name, reason, time);
    const OfxStatus end = endInstanceChanged(reason);
    --depth_;
    if (st == kOfxStatOK || st == kOfxStatReplyDefault)
        st = changed;
    if (st == kOfxStatOK || st == kOfxStatReplyDefault)
        st = end;
    if (TestHost::current() && TestHost::current()->config().deliverPluginEdits)
        deliverPluginEdits();
    return st == kOfxStatReplyDefault ? kOfxStatOK : st;
}

std::shared_ptr<TestImage> Instance::outputImage()
{
    Clip& output = clip(kOfxImageEffectOutputClipName);
    if (std::shared_ptr<TestImage> image = output.image())
        return image;
    Clip* source = effect_->clip(kOfxImageEffectSimpleSourceClipName);
    std::shared_ptr<TestImage> src = source ? source->image() : nullptr;
    const OfxRectI bounds = src ? src->bounds() : OfxRectI{0, 0, 64, 64};
    Depth depth = src ? src->depth() : Depth::Float;
    Components components = src ? src->components() : Components::RGBA;
    const PropertySet& props = output.properties();
    if (props.getString(kOfxImageEffectPropPixelDepth) != kOfxBitDepthNone)
        depth = depthFromName(props.getString(kOfxImageEffectPropPixelDepth));
    if (props.getString(kOfxImageEffectPropComponents) != kOfxImageComponentNone)
        components = componentsFromName(props.getString(kOfxImageEffectPropComponents));
    auto image = std::make_shared<TestImage>(depth, components, bounds);
    output.setImage(image);
    return image;
}

OfxStatus Instance::render(const RenderRequest& r)
{
    const std::shared_ptr<TestImage> output = outputImage();
    const OfxRectI window = r.window ? *r.window : output->bounds();
    PropertySet in("render arguments");
    in.declareDouble(kOfxPropTime, {r.time});
    in.declareString(kOfxImageEffectPropFieldToRender, {r.field});
    in.declareInt(kOfxImageEffectPropRenderWindow, {window.x1, window.y1, window.x2, window.y2});
    in.declareDouble(kOfxImageEffectPropRenderScale, {r.scale, r.scale});
    in.declareInt(kOfxImageEffectPropSequentialRenderStatus, {r.sequential ? 1 : 0});
    in.declareInt(kOfxImageEffectPropInteractiveRenderStatus, {r.interactive ? 1 : 0});
    in.declareInt(kOfxImageEffectPropRenderQualityDraft, {r.draft ? 1 : 0});
    in.declareInt(kOfxImageEffectPropOpenGLEnabled, {0});
    in.declareInt(kOfxImageEffectPropOpenCLEnabled, {r.openCLEnabled ? 1 : 0});
    in.declarePointer(kOfxImageEffectPropOpenCLCommandQueue, r.openCLQueue);
    in.declareInt(kOfxImageEffectPropCudaEnabled, {r.cudaEnabled ? 1 : 0});
    in.declarePointer(kOfxImageEffectPropCudaStream, r.cudaStream);
    in.declareInt(kOfxImageEffectPropMetalEnabled, {r.metalEnabled ? 1 : 0});
    in.declarePointer(kOfxImageEffectPropMetalCommandQueue, r.metalQueue);

    std::unique_ptr<OpenCLImages> device;
    if (r.openCLEnabled && r.openCLQueue) {
        device = std::make_unique<OpenCLImages>(r.openCLQueue);
        effect_->deviceMemory = device.get();
    }
    const OfxStatus st = action(kOfxImageEffectActionRender, &in, nullptr,
                                "time " + std::to_string(r.time) + " window " + rectText(window));
    effect_->deviceMemory = nullptr;
    if (device)
        device->finish();
    if (const size_t left = effect_->outstandingImages()) {
        refuse("clipReleaseImage", std::to_string(left) + " image(s) not released after render", kOfxStatFailed);
        effect_->releaseAllImages();
    }
    return st;
}

IdentityAnswer Instance::isIdentity(double time, std::optional<OfxRectI> window)
{
    const OfxRectI w = window ? *window : outputImage()->bounds();
    PropertySet in("is identity arguments");
    in.declareDouble(kOfxPropTime, {time});
    in.declareString(kOfxImageEffectPropFieldToRender, {kOfxImageFieldNone});
    in.declareInt(kOfxImageEffectPropRenderWindow, {w.x1, w.y1, w.x2, w.y2});
    in.declareDouble(kOfxImageEffectPropRenderScale, {1.0, 1.0});
    PropertySet out("is identity results");
    out.declareString(kOfxPropName, {""}, true);
    out.declareDouble(kOfxPropTime, {time}, true);
    const OfxStatus st = action(kOfxImageEffectActionIsIdentity, &in, &out, "time " + std::to_string(time));
    return IdentityAnswer{st, out.getString(kOfxPropName), out.getDouble(kOfxPropTime)};
}

}  // namespace testhost

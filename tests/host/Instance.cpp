/*
 * Drives one plug-in instance by sending actions through Plugin::callAction. Every action except
 * destroy goes through action(), which counts nested actions in depth_. When the outermost action
 * ends and the host config allows it, action() reports back the values the plug-in set. Destroy
 * sends its action only if create succeeded, and the destructor calls destroy only while a
 * TestHost is current. A render creates the output image when needed and fills the argument set.
 * It exposes OpenCL buffers for that one action when a queue is given, and afterwards it reports
 * any images the plug-in did not release.
 */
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
    // Gives the four corners separated by spaces: {0, 0, 64, 64} becomes "0 0 64 64".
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
    // Skipped when the test already destroyed the instance, or when no TestHost is current.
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

ofx::Status Instance::action(const char* name, PropertySet* in, PropertySet* out, const std::string& detail)
{
    // Destroyed while an action of it was in progress (from inside a window's wait for events):
    // the rest of that change is not sent.
    if (destroyed_)
        return ofx::kStatErrBadHandle;
    // Raised before the call, so actions the plug-in triggers from inside this one see a non-zero
    // depth.
    ++depth_;
    const ofx::Status st = plugin_.callAction(name, effect_->handle(), in, out, effect_->label(), detail);
    // Only the outermost action, the one that brings depth back to 0, delivers edits. Edits made
    // during nested actions are therefore told once, after everything has finished.
    if (--depth_ == 0 && !destroyed_ && TestHost::current() && TestHost::current()->config().deliverPluginEdits)
        deliverPluginEdits();
    return st;
}

void Instance::deliverPluginEdits()
{
    // A plug-in that answers each change with another would loop forever; a few rounds do.
    for (int round = 0; round < 8; ++round) {
        // Each round takes the edits collected so far. Edits the plug-in makes while being told of
        // them are picked up by the next round, for at most 8 rounds.
        const std::vector<std::string> edits = effect_->params().takePluginEdits();
        if (edits.empty())
            return;
        // Keeps the begin, changed and end actions below from starting deliveries of their own.
        ++depth_;
        // Without a current host the changes are reported at time 0.
        const double now = TestHost::current() ? TestHost::current()->time() : 0.0;
        beginInstanceChanged(ofx::kChangePluginEdited);
        // A parameter the plug-in wrote several times gets a single instance-changed action.
        std::set<std::string> told;
        for (const std::string& name : edits)
            if (told.insert(name).second)
                instanceChanged(ofx::kTypeParameter, name, ofx::kChangePluginEdited, now);
        endInstanceChanged(ofx::kChangePluginEdited);
        --depth_;
    }
}

ofx::Status Instance::create()
{
    const ofx::Status st = action(ofx::kActionCreateInstance, nullptr, nullptr, context());
    // kStatReplyDefault also counts as created, so destroy will send its action.
    created_ = st == ofx::kStatOK || st == ofx::kStatReplyDefault;
    return st;
}

ofx::Status Instance::destroy()
{
    // An instance whose creation failed is never destroyed by a host.
    if (destroyed_ || !created_) {
        // Also marks an instance that was never created, so the destructor does not try again.
        destroyed_ = true;
        return ofx::kStatOK;
    }
    // Calls the plug-in directly rather than through action(), so no edit delivery follows the
    // destroy.
    const ofx::Status st = plugin_.callAction(ofx::kActionDestroyInstance, effect_->handle(), nullptr, nullptr,
                                              effect_->label());
    // Set whatever status the plug-in returned.
    destroyed_ = true;
    return st;
}

ofx::Status Instance::beginInstanceChanged(const std::string& reason)
{
    PropertySet in("begin instance changed arguments");
    in.declareString(ofx::kPropChangeReason, {reason});
    return action(ofx::kActionBeginInstanceChanged, &in, nullptr, reason);
}

ofx::Status Instance::instanceChanged(const std::string& type, const std::string& name, const std::string& reason,
                                      double time)
{
    PropertySet in("instance changed arguments");
    in.declareString(ofx::kPropType, {type});
    in.declareString(ofx::kPropName, {name});
    in.declareString(ofx::kPropChangeReason, {reason});
    in.declareDouble(ofx::kPropTime, {time});
    // Instance-changed always reports a render scale of 1, 1.
    in.declareDouble(ofx::kImageEffectPropRenderScale, {1.0, 1.0});
    // The time in the detail appears as std::to_string writes it, for example 2.5 becomes
    // 2.500000.
    return action(ofx::kActionInstanceChanged, &in, nullptr, name + " " + reason + " at " + std::to_string(time));
}

ofx::Status Instance::endInstanceChanged(const std::string& reason)
{
    PropertySet in("end instance changed arguments");
    in.declareString(ofx::kPropChangeReason, {reason});
    return action(ofx::kActionEndInstanceChanged, &in, nullptr, reason);
}

ofx::Status Instance::changeParam(const std::string& name, const std::string& reason, double time)
{
    // All three actions run above depth 0, so none of them delivers edits on its own.
    ++depth_;  // the plug-in hears of its own edits once the whole change is over
    ofx::Status st = beginInstanceChanged(reason);
    const ofx::Status changed = instanceChanged(ofx::kTypeParameter, name, reason, time);
    const ofx::Status end = endInstanceChanged(reason);
    --depth_;
    // Keeps the first failing status. If begin gives kStatReplyDefault and changed gives
    // kStatFailed, the result is kStatFailed, and end's status is ignored.
    if (st == ofx::kStatOK || st == ofx::kStatReplyDefault)
        st = changed;
    if (st == ofx::kStatOK || st == ofx::kStatReplyDefault)
        st = end;
    // Runs after end has been sent, so the plug-in hears of its own edits after the whole change.
    if (TestHost::current() && TestHost::current()->config().deliverPluginEdits)
        deliverPluginEdits();
    // A reply-default that survives all three steps is reported as OK.
    return st == ofx::kStatReplyDefault ? ofx::kStatOK : st;
}

std::shared_ptr<TestImage> Instance::outputImage()
{
    Clip& output = clip(ofx::kImageEffectOutputClipName);
    // An image already set on the output clip, by the test or by an earlier render, is reused.
    if (std::shared_ptr<TestImage> image = output.image())
        return image;
    Clip* source = effect_->clip(ofx::kImageEffectSimpleSourceClipName);
    std::shared_ptr<TestImage> src = source ? source->image() : nullptr;
    // With no source image the output is 64 by 64, float RGBA, unless the clip's properties below
    // say otherwise.
    const OfxRectI bounds = src ? src->bounds() : OfxRectI{0, 0, 64, 64};
    Depth depth = src ? src->depth() : Depth::Float;
    Components components = src ? src->components() : Components::RGBA;
    const PropertySet& props = output.properties();
    // A depth or components set on the output clip overrides the one taken from the source, unless
    // it is None.
    if (props.getString(ofx::kImageEffectPropPixelDepth) != ofx::kBitDepthNone)
        depth = depthFromName(props.getString(ofx::kImageEffectPropPixelDepth));
    if (props.getString(ofx::kImageEffectPropComponents) != ofx::kImageComponentNone)
        components = componentsFromName(props.getString(ofx::kImageEffectPropComponents));
    auto image = std::make_shared<TestImage>(depth, components, bounds);
    output.setImage(image);
    return image;
}

ofx::Status Instance::render(const RenderRequest& r)
{
    const std::shared_ptr<TestImage> output = outputImage();
    // Without a window the whole output image is rendered.
    const OfxRectI window = r.window ? *r.window : output->bounds();
    PropertySet in("render arguments");
    in.declareDouble(ofx::kPropTime, {r.time});
    in.declareString(ofx::kImageEffectPropFieldToRender, {r.field});
    in.declareInt(ofx::kImageEffectPropRenderWindow, {window.x1, window.y1, window.x2, window.y2});
    in.declareDouble(ofx::kImageEffectPropRenderScale, {r.scale, r.scale});
    in.declareInt(ofx::kImageEffectPropSequentialRenderStatus, {r.sequential ? 1 : 0});
    in.declareInt(ofx::kImageEffectPropInteractiveRenderStatus, {r.interactive ? 1 : 0});
    in.declareInt(ofx::kImageEffectPropRenderQualityDraft, {r.draft ? 1 : 0});
    // GPU properties are declared only when the host config enables that extension. OpenGL is
    // always reported as off.
    if (currentConfig().gpuRenderExtension) {
        in.declareInt(ofx::kImageEffectPropOpenGLEnabled, {0});
        in.declareInt(ofx::kImageEffectPropOpenCLEnabled, {r.openCLEnabled ? 1 : 0});
        in.declarePointer(ofx::kImageEffectPropOpenCLCommandQueue, r.openCLQueue);
        in.declareInt(ofx::kImageEffectPropCudaEnabled, {r.cudaEnabled ? 1 : 0});
        in.declarePointer(ofx::kImageEffectPropCudaStream, r.cudaStream);
        in.declareInt(ofx::kImageEffectPropMetalEnabled, {r.metalEnabled ? 1 : 0});
        in.declarePointer(ofx::kImageEffectPropMetalCommandQueue, r.metalQueue);
    }

    std::unique_ptr<OpenCLImages> device;
    if (r.openCLEnabled && r.openCLQueue) {
        // The OpenCL images are made visible to the effect only for the length of the render
        // action. The pointer is cleared before finish() runs.
        device = std::make_unique<OpenCLImages>(r.openCLQueue);
        effect_->deviceMemory = device.get();
    }
    const ofx::Status st = action(ofx::kImageEffectActionRender, &in, nullptr,
                                  "time " + std::to_string(r.time) + " window " + rectText(window));
    effect_->deviceMemory = nullptr;
    // finish() runs after the action has returned, when the plug-in's work on the queue is
    // complete.
    if (device)
        device->finish();
    // Images still held after the render are recorded as a refused clipReleaseImage and then
    // freed, so the next render starts with none outstanding.
    if (const size_t left = effect_->outstandingImages()) {
        refuse("clipReleaseImage", std::to_string(left) + " image(s) not released after render", ofx::kStatFailed);
        effect_->releaseAllImages();
    }
    return st;
}

IdentityAnswer Instance::isIdentity(double time, std::optional<OfxRectI> window)
{
    // May create the output image as a side effect when no window is given.
    const OfxRectI w = window ? *window : outputImage()->bounds();
    PropertySet in("is identity arguments");
    in.declareDouble(ofx::kPropTime, {time});
    in.declareString(ofx::kImageEffectPropFieldToRender, {ofx::kImageFieldNone});
    in.declareInt(ofx::kImageEffectPropRenderWindow, {w.x1, w.y1, w.x2, w.y2});
    in.declareDouble(ofx::kImageEffectPropRenderScale, {1.0, 1.0});
    PropertySet out("is identity results");
    // The results start as an empty clip name and the asked time, so a plug-in that sets nothing
    // reads back as those values.
    out.declareString(ofx::kPropName, {""}, true);
    out.declareDouble(ofx::kPropTime, {time}, true);
    const ofx::Status st = action(ofx::kImageEffectActionIsIdentity, &in, &out, "time " + std::to_string(time));
    return IdentityAnswer{st, out.getString(ofx::kPropName), out.getDouble(ofx::kPropTime)};
}

}  // namespace testhost

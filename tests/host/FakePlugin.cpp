/*
 * Implements an in-process OFX plug-in whose entry points all go through one FakePlugin singleton.
 * mainEntry logs each action, fetches the property, image effect and parameter suites on load, and
 * then dispatches to the handler registered under that action name or answers reply-default. reset
 * installs handlers for describe, describe-in-context and render. Those handlers use the suite
 * pointers, so load must run first.
 */
#include "tests/host/FakePlugin.h"

#include <CL/cl.h>

#include <cstring>

namespace testhost {
namespace {

void setHost(OfxHost* host)
{
    // fetch needs this host pointer, and load calls fetch next.
    FakePlugin::get().host = host;
}

OfxStatus mainEntry(const char* action, const void* handle, OfxPropertySetHandle in, OfxPropertySetHandle out)
{
    FakePlugin& p = FakePlugin::get();
    {
        // Every action is logged under the lock before dispatch, whether or not it has a handler.
        std::lock_guard<std::mutex> lock(p.seenMutex);
        p.seen.push_back(action);
    }
    if (std::strcmp(action, kOfxActionLoad) == 0) {
        // Suites are fetched before the load handler runs, so a test's own load handler can
        // already use them.
        p.props = static_cast<const OfxPropertySuiteV1*>(p.fetch(kOfxPropertySuite, 1));
        p.effects = static_cast<const OfxImageEffectSuiteV1*>(p.fetch(kOfxImageEffectSuite, 1));
        p.params = static_cast<const OfxParameterSuiteV1*>(p.fetch(kOfxParameterSuite, 1));
    }
    auto it = p.handlers.find(action);
    return it == p.handlers.end() ? kOfxStatReplyDefault : it->second(handle, in, out);
}

// Identifier test.FakeCopy, version 2.3, API version 1.
OfxPlugin gPlugin = {kOfxImageEffectPluginApi, 1, "test.FakeCopy", 2, 3, setHost, mainEntry};

int count()
{
    return 1;
}

OfxPlugin* plugin(int nth)
{
    // Only index 0 names a plug-in, which matches count.
    return nth == 0 ? &gPlugin : nullptr;
}

}  // namespace

FakePlugin& FakePlugin::get()
{
    static FakePlugin p;
    return p;
}

std::unique_ptr<Bundle> FakePlugin::bundle()
{
    return Bundle::fromEntryPoints(count, plugin, "/fake/FakeCopy.ofx.bundle");
}

void FakePlugin::reset()
{
    host = nullptr;
    props = nullptr;
    effects = nullptr;
    params = nullptr;
    seen.clear();
    handlers.clear();
    // The handlers capture this, which stays valid because the object is a function-local static.
    handlers[kOfxActionDescribe] = [this](const void* h, OfxPropertySetHandle, OfxPropertySetHandle) {
        return describe(h);
    };
    handlers[kOfxImageEffectActionDescribeInContext] = [this](const void* h, OfxPropertySetHandle,
                                                               OfxPropertySetHandle) { return describeInContext(h); };
    handlers[kOfxImageEffectActionRender] = [this](const void* h, OfxPropertySetHandle in, OfxPropertySetHandle) {
        return render(h, in);
    };
}

OfxStatus FakePlugin::describe(const void* handle)
{
    OfxPropertySetHandle d;
    effects->getPropertySet((OfxImageEffectHandle)handle, &d);
    props->propSetString(d, kOfxPropLabel, 0, "Fake copy");
    props->propSetString(d, kOfxImageEffectPluginPropGrouping, 0, "Test");
    // Indices 0 and 1 fill a two-element list: filter and general.
    props->propSetString(d, kOfxImageEffectPropSupportedContexts, 0, kOfxImageEffectContextFilter);
    props->propSetString(d, kOfxImageEffectPropSupportedContexts, 1, kOfxImageEffectContextGeneral);
    // Three depths at indices 0 to 2: byte, short and float.
    for (int i = 0; i < 3; ++i)
        props->propSetString(d, kOfxImageEffectPropSupportedPixelDepths, i,
                             i == 0 ? kOfxBitDepthByte : i == 1 ? kOfxBitDepthShort : kOfxBitDepthFloat);
    return kOfxStatOK;
}

OfxStatus FakePlugin::describeInContext(const void* handle)
{
    auto effect = (OfxImageEffectHandle)handle;
    // Both the source and the output clip get the same three components: RGBA, RGB and Alpha.
    for (const char* name : {kOfxImageEffectSimpleSourceClipName, kOfxImageEffectOutputClipName}) {
        OfxPropertySetHandle clip;
        effects->clipDefine(effect, name, &clip);
        props->propSetString(clip, kOfxImageEffectPropSupportedComponents, 0, kOfxImageComponentRGBA);
        props->propSetString(clip, kOfxImageEffectPropSupportedComponents, 1, kOfxImageComponentRGB);
        props->propSetString(clip, kOfxImageEffectPropSupportedComponents, 2, kOfxImageComponentAlpha);
    }
    OfxParamSetHandle set;
    effects->getParamSet(effect, &set);
    OfxPropertySetHandle p;
    // The same property handle is reused for both parameters, and each paramDefine overwrites it.
    params->paramDefine(set, kOfxParamTypeDouble, "gain", &p);
    props->propSetDouble(p, kOfxParamPropDefault, 0, 1.0);
    params->paramDefine(set, kOfxParamTypeString, "status", &p);
    props->propSetString(p, kOfxParamPropDefault, 0, "idle");
    return kOfxStatOK;
}

OfxStatus FakePlugin::render(const void* handle, OfxPropertySetHandle in)
{
    auto effect = (OfxImageEffectHandle)handle;
    double time = 0;
    int window[4];
    int openCL = 0;
    props->propGetDouble(in, kOfxPropTime, 0, &time);
    props->propGetIntN(in, kOfxImageEffectPropRenderWindow, 4, window);
    props->propGetInt(in, kOfxImageEffectPropOpenCLEnabled, 0, &openCL);
    OfxImageClipHandle src, dst;
    effects->clipGetHandle(effect, kOfxImageEffectSimpleSourceClipName, &src, nullptr);
    effects->clipGetHandle(effect, kOfxImageEffectOutputClipName, &dst, nullptr);
    OfxPropertySetHandle srcImg, dstImg;
    // If the source fetch fails, nothing is held; if the output fetch fails, the source is
    // released before failing.
    if (effects->clipGetImage(src, time, nullptr, &srcImg) != kOfxStatOK)
        return kOfxStatFailed;
    if (effects->clipGetImage(dst, time, nullptr, &dstImg) != kOfxStatOK) {
        effects->clipReleaseImage(srcImg);
        return kOfxStatFailed;
    }
    void *s, *d;
    int srcRow, dstRow, bounds[4], dstBounds[4];
    props->propGetPointer(srcImg, kOfxImagePropData, 0, &s);
    props->propGetPointer(dstImg, kOfxImagePropData, 0, &d);
    props->propGetInt(srcImg, kOfxImagePropRowBytes, 0, &srcRow);
    props->propGetInt(dstImg, kOfxImagePropRowBytes, 0, &dstRow);
    props->propGetIntN(srcImg, kOfxImagePropBounds, 4, bounds);
    props->propGetIntN(dstImg, kOfxImagePropBounds, 4, dstBounds);
    // With OpenCL the data pointers are used as cl_mem buffers, and one copy covers the source's
    // rows from offset 0 on both sides: row bytes × height, e.g. 10240 × 480 = 4915200 bytes.
    if (openCL) {
        void* queue = nullptr;
        props->propGetPointer(in, kOfxImageEffectPropOpenCLCommandQueue, 0, &queue);
        clEnqueueCopyBuffer(static_cast<cl_command_queue>(queue), static_cast<cl_mem>(s), static_cast<cl_mem>(d), 0,
                            0, size_t(srcRow) * size_t(bounds[3] - bounds[1]), 0, nullptr, nullptr);
    } else {
        // Same format on both sides: copy the window's bytes row by row.
        char* depth = nullptr;
        char* comps = nullptr;
        props->propGetString(srcImg, kOfxImageEffectPropPixelDepth, 0, &depth);
        props->propGetString(srcImg, kOfxImageEffectPropComponents, 0, &comps);
        // Pixel size is bytes per component times component count, e.g. float RGBA gives 4 × 4 =
        // 16.
        const int px = bytesPerComponent(depthFromName(depth)) * componentCount(componentsFromName(comps));
        for (int y = window[1]; y < window[3]; ++y) {
            // Each row starts at its offset from that image's own bounds, e.g. window x1 10 in
            // bounds starting at 0 with 16-byte pixels begins 160 bytes into the row.
            const char* from = static_cast<const char*>(s) + (y - bounds[1]) * srcRow + (window[0] - bounds[0]) * px;
            char* to = static_cast<char*>(d) + (y - dstBounds[1]) * dstRow + (window[0] - dstBounds[0]) * px;
            // Each row copies just the window's width in pixels, so bytes outside the window stay
            // untouched.
            std::memcpy(to, from, size_t(window[2] - window[0]) * size_t(px));
        }
    }
    // Both images are released here, so the effect holds no more images after render than it did
    // before.
    effects->clipReleaseImage(srcImg);
    effects->clipReleaseImage(dstImg);
    return kOfxStatOK;
}

}  // namespace testhost

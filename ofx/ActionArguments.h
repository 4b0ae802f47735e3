/*
 * Holds plain argument records, one per action, whose defaults are time 0, a render scale of (1,
 * 1) and all-zero rectangles. It also holds setter classes that write an action's answers back to
 * the host. The setters share one base that wraps the out-arguments handle and tracks whether any
 * property was written.
 */
#pragma once

#include <string>

#include "ofx/Enums.h"
#include "ofx/PropertySet.h"
#include "ofx/api/OfxCore.h"

namespace OFX {

// A declaration is enough because the setters only take clips by reference.
class Clip;

struct RenderArguments {
    double time = 0;
    OfxPointD renderScale{1, 1};
    OfxRectI renderWindow{0, 0, 0, 0};
    FieldEnum fieldToRender = eFieldNone;
    bool sequentialRenderStatus = false;
    bool interactiveRenderStatus = false;
    bool renderQualityDraft = false;
    // The GPU render extension: at most one is enabled by the host per render.
    bool isEnabledOpenGLRender = false;
    bool isEnabledOpenCLRender = false;
    bool isEnabledCudaRender = false;
    bool isEnabledMetalRender = false;
    // The queue and stream are untyped pointers, so this header needs none of the GPU APIs'
    // headers.
    void* pOpenCLCmdQ = nullptr; // cl_command_queue
    void* pCudaStream = nullptr; // cudaStream_t, when the host offers one
    void* pMetalCmdQ = nullptr;  // id<MTLCommandQueue>
};

struct IsIdentityArguments {
    double time = 0;
    OfxPointD renderScale{1, 1};
    OfxRectI renderWindow{0, 0, 0, 0};
    FieldEnum fieldToRender = eFieldNone;
};

struct InstanceChangedArgs {
    InstanceChangeReason reason = eChangeUserEdit;
    double time = 0;
    OfxPointD renderScale{1, 1};
};

struct BeginSequenceRenderArguments {
    OfxRangeD frameRange{0, 0};
    double frameStep = 1;
    OfxPointD renderScale{1, 1};
    bool isInteractive = false;
    bool sequentialRenderStatus = false;
    bool interactiveRenderStatus = false;
};

struct EndSequenceRenderArguments {
    OfxPointD renderScale{1, 1};
    bool isInteractive = false;
    bool sequentialRenderStatus = false;
    bool interactiveRenderStatus = false;
};

struct RegionOfDefinitionArguments {
    double time = 0;
    OfxPointD renderScale{1, 1};
};

struct RegionsOfInterestArguments {
    double time = 0;
    OfxPointD renderScale{1, 1};
    OfxRectD regionOfInterest{0, 0, 0, 0};
};

struct FramesNeededArguments {
    double time = 0;
};

struct InterpolateCustomArgs {
    double time = 0;
    // The two keyframe values are held as strings, with their key times and the interpolation
    // amount beside them.
    std::string value1, value2;
    double keyTime1 = 0, keyTime2 = 0;
    double amount = 0;
};

// Out-arguments of the actions that answer per clip. Each records whether
// anything was set, so an effect that sets nothing gets the host's default.
class OutArgsSetter {
public:
    // Each setter builds its own PropertySet over the handle, and the subclasses inherit this
    // constructor.
    explicit OutArgsSetter(OfxPropertySetHandle outArgs) : _outArgs(outArgs) {}
    bool anySet() const { return _anySet; }

protected:
    PropertySet _outArgs;
    // This starts false and is set by each subclass setter after its write.
    bool _anySet = false;
};

class RegionOfInterestSetter : public OutArgsSetter {
public:
    using OutArgsSetter::OutArgsSetter;
    void setRegionOfInterest(const Clip& clip, const OfxRectD& region);
};

class FramesNeededSetter : public OutArgsSetter {
public:
    using OutArgsSetter::OutArgsSetter;
    void setFramesNeeded(const Clip& clip, const OfxRangeD& range);
};

class ClipPreferencesSetter : public OutArgsSetter {
public:
    using OutArgsSetter::OutArgsSetter;
    void setClipComponents(const Clip& clip, PixelComponentEnum components);
    void setClipBitDepth(const Clip& clip, BitDepthEnum depth);
    void setPixelAspectRatio(const Clip& clip, double par);
    void setOutputFrameVarying(bool varying);
    void setOutputPremultiplication(PreMultiplicationEnum premult);
};

} // namespace OFX

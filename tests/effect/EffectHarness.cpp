/*
 * Test scaffolding for the effect bundle. The fixture takes the shared files' lock as the test
 * asks, starts a test host, and opens the bundle with its first plug-in loaded and described for
 * the filter context. The other helpers build on that fixture: they create instances with saved
 * values restored, render a source into a matching output, and read or write single words in
 * files. They also build LUTs and compute the pixels a LUT render should give, which the pixel
 * checks compare against within a per-depth rounding tolerance.
 */
#include "tests/effect/EffectHarness.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "lut/LutInterpolation.h"

using namespace testhost;

namespace harness {

const std::vector<Format>& renderFormats()
{
    // A function-local static, so the list is built once on first use and the same reference is
    // returned on every call.
    static const std::vector<Format> formats = {
        {Depth::Byte, Components::RGBA},  {Depth::Byte, Components::RGB},
        {Depth::Short, Components::RGBA}, {Depth::Short, Components::RGB},
        {Depth::Float, Components::RGBA}, {Depth::Float, Components::RGB},
    };
    return formats;
}

std::string describe(const Format& format)
{
    return std::string(depthName(format.depth)) + " " + componentsName(format.components);
}

namespace {

// HeldByParentTest yields no lock at all, because the parent test already holds it; any value
// outside the switch also falls through to nullptr.
std::unique_ptr<SharedFilesLock> sharedFilesLock(SharedFilesUse use)
{
    switch (use) {
    case SharedFilesUse::Mapped: return std::make_unique<SharedFilesLock>(MachineLock::Mode::Shared);
    case SharedFilesUse::Changed: return std::make_unique<SharedFilesLock>(MachineLock::Mode::Exclusive);
    case SharedFilesUse::HeldByParentTest: break;
    }
    return nullptr;
}

}  // namespace

// Members are initialised in declaration order, so the lock is held before the host and bundle
// exist. It is released last, after both are destroyed.
EffectTest::EffectTest(HostConfig config, SharedFilesUse use, bool unmapOnClose)
    : sharedFiles_(sharedFilesLock(use)), host_(std::make_unique<TestHost>(config)),
      bundle_(Bundle::open(HUEMILL_BUNDLE_DIR, unmapOnClose))
{
    plugin_ = &bundle_->plugin(0);
    // Load, describe and describe-in-context run in that order; a failure is recorded but
    // construction goes on.
    EXPECT_EQ(plugin_->load(), kOfxStatOK);
    EXPECT_EQ(plugin_->describe(), kOfxStatOK);
    EXPECT_EQ(plugin_->describeInContext(kOfxImageEffectContextFilter), kOfxStatOK);
}

// After this body the members are destroyed in reverse order: host_, then the lock.
EffectTest::~EffectTest() { closeBundle(); }

OfxStatus EffectTest::closeBundle()
{
    // plugin_ is cleared below, so a second call, including the destructor's after a test closed
    // the bundle itself, returns OK without unloading again.
    if (!plugin_)
        return kOfxStatOK;
    const OfxStatus status = plugin_->unload();
    plugin_ = nullptr;
    // plugin_ points into the bundle, so it is cleared before the bundle is freed.
    bundle_.reset();
    return status;
}

SavedValues savedValues(Instance& instance)
{
    SavedValues values;
    // Parameters whose kind is None carry no value and are left out; the map is keyed by name.
    for (const auto& param : instance.effect().params().params())
        if (param->valueKind() != ValueKind::None)
            values[param->name()] = param->value();
    return values;
}

std::unique_ptr<Instance> EffectTest::createInstance()
{
    return createInstance(SavedValues());
}

std::unique_ptr<Instance> EffectTest::createInstance(const SavedValues& saved)
{
    // Starts as Failed so the failure message still shows a status if creation never sets one.
    OfxStatus status = kOfxStatFailed;
    std::unique_ptr<Instance> instance =
        plugin_->createInstance(kOfxImageEffectContextFilter, &status, [&saved](Instance& restored) {
            // Each saved value is applied by name to the instance being restored.
            for (const auto& value : saved)
                restored.param(value.first).setValue(value.second);
        });
    // On failure the null pointer is still returned, so callers must not dereference it blindly.
    EXPECT_TRUE(instance) << "create instance failed with " << status;
    return instance;
}

GainPlugin& EffectTest::plugin(Instance& instance)
{
    // The instance-data property holds the effect as an OFX::ImageEffect pointer; casting to that
    // base first and then down keeps the pointer adjustment right. The instance must come from
    // this bundle.
    auto* effect = static_cast<OFX::ImageEffect*>(instance.properties().getPointer(kOfxPropInstanceData));
    return *static_cast<GainPlugin*>(effect);
}

std::shared_ptr<TestImage> EffectTest::renderCopy(Instance& instance, const std::shared_ptr<TestImage>& source,
                                                  const RenderRequest& request)
{
    instance.clip(kOfxImageEffectSimpleSourceClipName).setImage(source);
    // The bytes past the last pixel of each row, so the output gets the same row stride as the
    // source.
    const int padding = source->rowBytes() - source->width() * source->pixelBytes();
    auto output = std::make_shared<TestImage>(source->depth(), source->components(), source->bounds(), padding);
    instance.clip(kOfxImageEffectOutputClipName).setImage(output);
    EXPECT_EQ(instance.render(request), kOfxStatOK);
    return output;
}

int32_t wordAt(const std::string& path, off_t offset)
{
    // Stays -1 if the read fails; the failures are only expected, so the test goes on. The word is
    // read in the machine's byte order.
    int32_t value = -1;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    EXPECT_GE(fd, 0) << path;
    EXPECT_EQ(::pread(fd, &value, sizeof value, offset), ssize_t(sizeof value));
    ::close(fd);
    return value;
}

void writeWordAt(const std::string& path, off_t offset, int32_t value)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    // ASSERT returns from this void function, so nothing is written when the file cannot be
    // opened.
    ASSERT_GE(fd, 0) << path;
    EXPECT_EQ(::pwrite(fd, &value, sizeof value, offset), ssize_t(sizeof value));
    ::close(fd);
}

Lut makeLut(const std::vector<float>& table, int n, float inputRange0, float inputRange1)
{
    // The table is copied into storage the Lut shares, so the Lut does not depend on the vector's
    // lifetime.
    std::shared_ptr<float[]> copy(new float[table.size()]);
    std::memcpy(copy.get(), table.data(), table.size() * sizeof(float));
    return Lut(LutTable(copy), n, inputRange0, inputRange1);
}

TestImage expectedThroughLut(const TestImage& source, const Lut& lut, float blend)
{
    // The output is made without a padding argument, whatever the source's row padding.
    TestImage out(source.depth(), source.components(), source.bounds());
    const float scale = lutInputScale(lut.getInputRange0(), lut.getInputRange1());
    const OfxRectI b = source.bounds();
    const int c = source.componentCount();
    for (int y = b.y1; y < b.y2; ++y)
        for (int x = b.x1; x < b.x2; ++x) {
            // RGB sources get an alpha of 1; the fourth channel is read only when there are four.
            float in[4] = {source.get(x, y, 0), source.get(x, y, 1), source.get(x, y, 2),
                           c == 4 ? source.get(x, y, 3) : 1.0f};
            float mapped[4] = {0, 0, 0, 0}, looked[4] = {0, 0, 0, 1};
            for (int k = 0; k < 3; ++k)
                mapped[k] = std::min(1.0f, std::max(0.0f, (in[k] - lut.getInputRange0()) * scale));
            // One pixel of four components; the LUT's size is passed as an unsigned char, so it
            // must fit in 0 to 255.
            applyLutCPU(mapped, looked, lut.getData(), 0.0f, 1.0f, false,
                        static_cast<unsigned char>(lut.getDimSize()), 1, 4);
            // Only the source's own component count is written, so an RGB output has no alpha.
            for (int k = 0; k < c; ++k)
                out.set(x, y, k, looked[k] * blend + in[k] * (1.0f - blend));
        }
    return out;
}

float roundingTolerance(Depth depth)
{
    switch (depth) {
    // Just over one 8-bit code value, and just over two 16-bit codes; the extra hundredth absorbs
    // float error at an exact step.
    case Depth::Byte: return 1.01f / 255.0f;
    case Depth::Short: return 2.01f / 65535.0f;
    default: return 2e-5f;
    }
}

bool windowRendered(const TestImage& output, const TestImage& expected, const OfxRectI& window, float outside,
                    std::string* why)
{
    const OfxRectI b = output.bounds();
    const float tolerance = roundingTolerance(output.depth());
    // Every pixel of the output's bounds is checked, not only the window; the window is half-open
    // on its upper edges.
    for (int y = b.y1; y < b.y2; ++y)
        for (int x = b.x1; x < b.x2; ++x) {
            const bool inside = x >= window.x1 && x < window.x2 && y >= window.y1 && y < window.y2;
            for (int k = 0; k < output.componentCount(); ++k) {
                const float want = inside ? expected.get(x, y, k) : outside, got = output.get(x, y, k);
                // Written as a negated <= so a NaN component counts as a difference. why must be
                // non-null when a difference is found.
                if (!(std::fabs(got - want) <= tolerance)) {
                    *why = "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") component " +
                           std::to_string(k) + ": " + std::to_string(got) + " instead of " + std::to_string(want);
                    return false;
                }
            }
        }
    return true;
}

std::string deviceStatus(testhost::Instance& instance)
{
    return instance.param("devicename").getString();
}

int statusWrites(testhost::TestHost& host)
{
    int writes = 0;
    for (const testhost::ValueWrite& w : host.journal().valueWrites())
        writes += w.param == "devicename";
    return writes;
}

}  // namespace harness

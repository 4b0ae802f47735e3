#pragma once
// The built bundle in the test host, with the helpers the instance tests share: creating
// instances, making a LUT current on one, and the expected pixels of a render through a LUT.

#include <sys/types.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "effect/GainPlugin.h"
#include "lut/Lut.h"
#include "tests/host/TestHostApi.h"
#include "tests/testutil/MachineLock.h"

namespace harness {

struct Format {
    testhost::Depth depth;
    testhost::Components components;
};
// Every format the effect renders: 8-bit, 16-bit and float, RGB and RGBA.
const std::vector<Format>& renderFormats();
std::string describe(const Format& format);

// Parameter values by name, as a host saves them with a project.
using SavedValues = std::map<std::string, testhost::ParamValue>;
// The static value of every parameter of the instance that has a value.
SavedValues savedValues(testhost::Instance& instance);

// How a test uses the real shared files, which every instance maps (see SharedFilesLock).
enum class SharedFilesUse {
    Mapped,   // it only makes instances
    Changed,  // it changes the files or depends on their content
    // It is run by a test that holds the lock for it and waits for it to end.
    HeldByParentTest,
};

// Holds the shared files' lock as use asks, for the life of the object.
class EffectTest {
public:
    // unmapOnClose: the bundle is opened as a host that frees what it closes opens it.
    explicit EffectTest(testhost::HostConfig config = testhost::HostConfig(),
                        SharedFilesUse use = SharedFilesUse::Mapped, bool unmapOnClose = false);
    explicit EffectTest(SharedFilesUse use) : EffectTest(testhost::HostConfig(), use) {}
    ~EffectTest();

    // Unloads and closes the bundle (the unload's status); its instances are gone first, and
    // none is made after.
    OfxStatus closeBundle();

    testhost::TestHost& host() { return *host_; }
    std::unique_ptr<testhost::Instance> createInstance();
    // An instance of a saved project: its parameters start from saved.
    std::unique_ptr<testhost::Instance> createInstance(const SavedValues& saved);

    // The bundle's own instance object behind a test host instance.
    static GainPlugin& plugin(testhost::Instance& instance);
    // Renders source into a fresh output of the same format and row padding and returns it.
    static std::shared_ptr<testhost::TestImage> renderCopy(testhost::Instance& instance,
                                                          const std::shared_ptr<testhost::TestImage>& source,
                                                          const testhost::RenderRequest& request = {});

private:
    std::unique_ptr<SharedFilesLock> sharedFiles_;
    std::unique_ptr<testhost::TestHost> host_;
    std::unique_ptr<testhost::Bundle> bundle_;
    testhost::Plugin* plugin_ = nullptr;
};

// The 32-bit word at offset of a file (a shared file's, by its full path), read or written in
// place.
int32_t wordAt(const std::string& path, off_t offset);
void writeWordAt(const std::string& path, off_t offset, int32_t value);

// A LUT over its own table (kept by the Lut).
Lut makeLut(const std::vector<float>& table, int n, float inputRange0 = 0.0f, float inputRange1 = 1.0f);

// The source seen through the LUT by the tetrahedral lookup and mixed with it by blend, on every
// channel (alpha mixes with 1), at the source's own format. Red, green and blue are mapped by
// the LUT's input range and clamped to [0, 1] before the lookup.
testhost::TestImage expectedThroughLut(const testhost::TestImage& source, const Lut& lut, float blend);

// The render status the instance shows in "devicename", and how often the plug-in wrote it.
std::string deviceStatus(testhost::Instance& instance);
int statusWrites(testhost::TestHost& host);

// Largest rounding difference allowed between two LUT paths at a depth.
float roundingTolerance(testhost::Depth depth);

// The output holds expected's pixels inside the window and `outside` in every component beyond
// it, within the depth's rounding tolerance; the first difference in why.
bool windowRendered(const testhost::TestImage& output, const testhost::TestImage& expected, const OfxRectI& window,
                    float outside, std::string* why);

}  // namespace harness

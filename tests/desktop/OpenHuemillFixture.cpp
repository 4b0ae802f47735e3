/*
 * Helpers shared by the Huemill desktop tests. They provide a LUT built from the inverted table
 * and a count of finished "Test" edit blocks in the host's journal. They also provide the
 * fixture's setup, which builds the padded source gradient and stops if the shared LUT file is not
 * mapped. Instances are created only after settings naming the application program have been
 * written.
 */
#include "tests/desktop/OpenHuemillFixture.h"

#include <vector>

#include "platform/TempDir.h"
#include "tests/render/TestLuts.h"

using namespace testhost;

Lut invertingLut(int n)
{
    return harness::makeLut(invertedTable(n), n);
}

size_t takesEnded(TestHost& host)
{
    // Each block named "Test" that has ended adds one, since the bool converts to 0 or 1. Blocks
    // still open are not counted.
    size_t n = 0;
    for (const EditBlock& block : host.journal().editBlocks())
        n += block.name == "Test" && block.ended;
    return n;
}

void OpenHuemill::SetUp()
{
    // Rows of the host's image with padding: the frame is handed over without it.
    source = std::make_shared<TestImage>(TestImage::gradient(Depth::Float, Components::RGBA, {0, 0, 24, 16}, 8));
    // Only the LUT mapping is checked here; a failure ends the test before any instance exists.
    ASSERT_TRUE(lutFile.is_open());
}

std::unique_ptr<Instance> OpenHuemill::connectedInstance(bool modal)
{
    // The settings are written before createInstance, so they name the program and the mode by the
    // time the instance exists. Here modal picks "1" or "0".
    home.writeSettings({{"ProgramPath", app.programPath()}, {"Version", "1.5"}, {"ModalPluginMode", modal ? "1" : "0"}});
    std::unique_ptr<Instance> instance = createInstance();
    instance->clip("Source").setImage(source);
    instance->clip("Source").properties().set(kOfxPropLabel, {PropValue(std::string("Clip One"))});
    return instance;
}

std::string OpenHuemill::tmp(const std::string& name)
{
    return huemillTempDir() + name;
}

#include "tests/desktop/OpenHuemillFixture.h"

#include <vector>

#include "platform/TempDir.h"

using namespace testhost;

Lut invertingLut(int n)
{
    std::vector<float> table;
    for (int b = 0; b < n; ++b)
        for (int g = 0; g < n; ++g)
            for (int r = 0; r < n; ++r)
                for (float v : {1.0f - float(r) / float(n - 1), 1.0f - float(g) / float(n - 1),
                                1.0f - float(b) / float(n - 1), 1.0f})
                    table.push_back(v);
    return harness::makeLut(table, n);
}

void OpenHuemill::SetUp()
{
    // Rows of the host's image with padding: the frame is handed over without it.
    source = std::make_shared<TestImage>(TestImage::gradient(Depth::Float, Components::RGBA, {0, 0, 24, 16}, 8));
    ASSERT_TRUE(lutFile.is_open());
}

std::unique_ptr<Instance> OpenHuemill::connectedInstance(bool modal)
{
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

// huemill-host: a small command-line front for the test host.
//   huemill-host demo --bundle DIR --out FILE.png [--lut FILE] [--depth byte|short|float] [--size WxH]
//   huemill-host lut-manager --bundle DIR (--folder DIR | --lut FILE) [--out FILE.png]
//                            [--depth byte|short|float] [--size WxH] [--screenshot FILE.png]
// demo loads the bundle, prints what its plug-in describes, renders a generated colour ramp
// through one instance (through the LUT file when one is named, as a project that names it in
// "LUT file" would), writes the result as PNG and says what it did at each step.
// lut-manager opens the LUT Manager window of one instance on a generated scene, over the folder
// of the LUT file (or over a folder, starting from its first LUT), waits until the window is
// closed, and says which LUT the instance then holds. With --screenshot it writes the window as
// first drawn to that file and closes it; with --out it writes the scene rendered through the LUT.
#include "tests/host/EventPump.h"
#include "tests/manager/GalleryDriver.h"
#include "tests/host/TestHostApi.h"

#include <GLFW/glfw3.h>
#include <lodepng.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

using namespace testhost;

namespace {

struct Options {
    std::string command, bundle, out, lut, folder, screenshot;
    Depth depth = Depth::Float;
    int width = 320, height = 180;
};

int usage()
{
    std::cerr << "usage: huemill-host demo --bundle DIR --out FILE.png [--lut FILE] [--depth byte|short|float] "
                 "[--size WxH]\n"
                 "       huemill-host lut-manager --bundle DIR (--folder DIR | --lut FILE) [--out FILE.png] "
                 "[--depth byte|short|float] [--size WxH] [--screenshot FILE.png]\n";
    return 2;
}

bool parse(int argc, char** argv, Options& o)
{
    if (argc < 2)
        return false;
    o.command = argv[1];
    const bool manager = o.command == "lut-manager";
    if (!manager && o.command != "demo")
        return false;
    if (manager) {
        o.width = 1920;
        o.height = 1080;
    }
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc)
            return false;
        const std::string value = argv[++i];
        if (arg == "--bundle")
            o.bundle = value;
        else if (arg == "--out")
            o.out = value;
        else if (arg == "--lut")
            o.lut = value;
        else if (manager && arg == "--folder")
            o.folder = value;
        else if (manager && arg == "--screenshot")
            o.screenshot = value;
        else if (arg == "--depth" && (value == "byte" || value == "short" || value == "float"))
            o.depth = value == "byte" ? Depth::Byte : value == "short" ? Depth::Short : Depth::Float;
        else if (arg == "--size" && std::sscanf(value.c_str(), "%dx%d", &o.width, &o.height) == 2 && o.width > 0 &&
                 o.height > 0 && o.width <= 8192 && o.height <= 8192)
            continue;
        else
            return false;
    }
    if (manager)
        return !o.bundle.empty() && (!o.lut.empty() || !o.folder.empty());
    return !o.bundle.empty() && !o.out.empty();
}

bool ok(ofx::Status st)
{
    return st == ofx::kStatOK || st == ofx::kStatReplyDefault;
}

// Prints a step and its status; false when the plug-in failed it.
bool step(const std::string& what, ofx::Status st)
{
    std::cout << what << ": " << (ok(st) ? "ok" : "failed") << " (status " << st << ")\n";
    return ok(st);
}

// Loads and describes the bundle's first plug-in; prints its description when asked. Null when the
// plug-in fails a step.
Plugin* describedPlugin(Bundle& bundle, bool print, std::string& context)
{
    std::cout << "Loaded " << bundle.binaryPath() << "\n";
    const int count = bundle.pluginCount();
    std::cout << "Plug-ins in the bundle: " << count << "\n";
    if (count < 1)
        return nullptr;
    Plugin& plugin = bundle.plugin(0);
    if (!step("load", plugin.load()) || !step("describe", plugin.describe()))
        return nullptr;
    if (print)
        printDescription(std::cout, plugin);

    const std::vector<std::string> contexts = plugin.descriptor().properties().getStrings(ofx::kImageEffectPropSupportedContexts);
    std::string printed;
    for (const std::string& c : contexts) {
        if (!step("describe in " + c, plugin.describeInContext(c)))
            return nullptr;
        if (!print)
            continue;
        std::ostringstream description;
        printContext(description, plugin.contextDescriptor(c));
        const std::string body = description.str().substr(description.str().find('\n') + 1);
        if (!printed.empty() && body == printed)
            std::cout << "Context " << c << ": the same clips and parameters\n";
        else
            std::cout << description.str();
        printed = body;
    }
    context = contexts.empty() ? ofx::kImageEffectContextFilter : contexts.front();
    return &plugin;
}

// An instance whose "LUT file" names lut, as a saved project would.
std::unique_ptr<Instance> createInstance(Plugin& plugin, const std::string& context, const std::string& lut)
{
    ofx::Status created = ofx::kStatOK;
    std::unique_ptr<Instance> instance = plugin.createInstance(context, &created, [&](Instance& restored) {
        if (!lut.empty())
            restored.param("lutedittext").setString(lut);
    });
    if (!step("create instance in " + context, created))
        return nullptr;
    return instance;
}

// Renders the instance's source and writes the output to out (when named); false on failure.
bool renderTo(TestHost& host, Instance& instance, const std::shared_ptr<TestImage>& source, const std::string& out)
{
    const bool rendered = step("render at time 0", instance.render());
    std::shared_ptr<TestImage> output = instance.clip(ofx::kImageEffectOutputClipName).image();
    for (const MessageRecord& m : host.journal().messages())
        std::cout << "message (" << m.type << "): " << m.text << "\n";
    for (const char* shown : {"lutedittext", "presetInfo", "devicename"})
        if (Param* p = instance.effect().params().find(shown))
            std::cout << shown << ": " << p->getString() << "\n";
    std::string why;
    std::cout << "output " << (output->samePixels(*source, &why) ? "equals the source" : "differs from the source: " + why)
              << "\n";
    if (!rendered || out.empty())
        return rendered;
    std::string error;
    if (!writePng(*output, out, &error)) {
        std::cerr << "cannot write " << out << ": " << error << "\n";
        return false;
    }
    std::cout << "Wrote " << out << "\n";
    return true;
}

// Destroys the instance, unloads the plug-in and lists what the host refused.
void finish(TestHost& host, Plugin& plugin, std::unique_ptr<Instance>& instance)
{
    step("destroy instance", instance->destroy());
    instance.reset();
    step("unload", plugin.unload());
    const auto refused = host.journal().refusedCalls();
    std::cout << "Actions: " << host.journal().actions().size() << ", calls the host refused: " << refused.size() << "\n";
    for (const RefusedCall& r : refused)
        std::cout << "  refused " << r.function << " " << r.detail << " (status " << r.status << ")\n";
}

int demo(const Options& o)
{
    TestHost host;
    std::unique_ptr<Bundle> bundle = Bundle::open(o.bundle);
    std::string context;
    Plugin* plugin = describedPlugin(*bundle, true, context);
    if (!plugin)
        return 1;
    std::unique_ptr<Instance> instance = createInstance(*plugin, context, o.lut);
    if (!instance)
        return 1;

    const OfxRectI bounds{0, 0, o.width, o.height};
    auto source = std::make_shared<TestImage>(TestImage::gradient(o.depth, Components::RGBA, bounds));
    instance->clip(ofx::kImageEffectSimpleSourceClipName).setImage(source);
    std::cout << "Source frame: " << o.width << "x" << o.height << " " << depthName(o.depth) << " RGBA colour ramp\n";
    const bool rendered = renderTo(host, *instance, source, o.out);
    finish(host, *plugin, instance);
    return rendered ? 0 : 1;
}

// A landscape at dusk: sky, sun, hills and water, so that every look shows on it.
TestImage scene(Depth depth, int width, int height)
{
    TestImage image(depth, Components::RGBA, {0, 0, width, height});
    image.fill([&](int x, int y, int c) {
        if (c == 3)
            return 1.0f;
        const float u = (x + 0.5f) / width, v = (y + 0.5f) / height;  // v = 0 at the bottom
        const float hill = 0.42f + 0.08f * std::sin(u * 7.0f) + 0.05f * std::sin(u * 17.0f + 1.0f);
        const float sunDistance = std::hypot((u - 0.7f) * width / height, v - 0.62f);
        float rgb[3];
        if (v < 0.22f) {  // water mirrors the sky, darker
            const float t = v / 0.22f;
            rgb[0] = 0.10f + 0.35f * t, rgb[1] = 0.16f + 0.25f * t, rgb[2] = 0.30f + 0.20f * t;
        } else if (v < hill) {  // hills, lit from the right
            const float t = (v - 0.22f) / (hill - 0.22f);
            rgb[0] = 0.12f + 0.20f * t * u, rgb[1] = 0.28f + 0.25f * t, rgb[2] = 0.10f + 0.05f * t;
        } else if (sunDistance < 0.06f) {
            rgb[0] = 1.0f, rgb[1] = 0.92f, rgb[2] = 0.65f;
        } else {  // sky: warm at the horizon, deep blue above
            const float t = std::min(1.0f, (v - hill) / (1.0f - hill) * 1.4f);
            const float glow = std::max(0.0f, 0.25f - sunDistance) * 2.0f;
            rgb[0] = 0.95f - 0.75f * t + glow, rgb[1] = 0.55f - 0.25f * t + glow * 0.7f, rgb[2] = 0.35f + 0.45f * t;
        }
        return std::min(1.0f, std::max(0.0f, rgb[c]));
    });
    return image;
}

// The first .cube or .3dl file of a folder, in name order; "" when it holds none.
std::string firstLut(const std::string& folder)
{
    std::vector<std::string> luts;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string ext = entry.path().extension().string();
        if (entry.is_regular_file() && (ext == ".cube" || ext == ".3dl"))
            luts.push_back(std::filesystem::absolute(entry.path()).string());
    }
    std::sort(luts.begin(), luts.end());
    return luts.empty() ? std::string() : luts.front();
}

// Writes the next frame of the window with its grid up to path, top row first, then asks the
// window to close.
void screenshotThenClose(const std::string& path)
{
    // The folder is listed while the window's loop runs: its grid is drawn once it is done.
    queueEventStep([path] {
        nanogui::Screen* screen = gallery::screen();
        if (!screen || !gallery::showsGrid(screen))
            return false;
        setFrameWatcher([path](GLFWwindow* window) {
            int width = 0, height = 0;
            glfwGetFramebufferSize(window, &width, &height);
            std::vector<unsigned char> pixels(size_t(width) * size_t(height) * 4);
            glFinish();
            glReadBuffer(GL_BACK);
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
            std::vector<unsigned char> topFirst(pixels.size());
            const size_t row = size_t(width) * 4;
            for (int y = 0; y < height; ++y) {
                std::memcpy(&topFirst[size_t(y) * row], &pixels[size_t(height - 1 - y) * row], row);
                for (size_t x = 3; x < row; x += 4)
                    topFirst[size_t(y) * row + x] = 255;
            }
            const unsigned error = lodepng::encode(path, topFirst, unsigned(width), unsigned(height));
            std::cout << (error ? "cannot write " + path + ": " + lodepng_error_text(error) : "Wrote " + path) << "\n";
            setFrameWatcher(nullptr);
            glfwSetWindowShouldClose(window, GLFW_TRUE);
        });
        return true;
    });
}

int lutManager(const Options& o)
{
    const std::string lut = o.lut.empty() ? firstLut(o.folder) : o.lut;
    if (lut.empty()) {
        std::cerr << "huemill-host: no .cube or .3dl file in " << o.folder << "\n";
        return 1;
    }
    TestHost host;
    std::unique_ptr<Bundle> bundle = Bundle::open(o.bundle);
    std::string context;
    Plugin* plugin = describedPlugin(*bundle, false, context);
    if (!plugin)
        return 1;
    std::unique_ptr<Instance> instance = createInstance(*plugin, context, lut);
    if (!instance)
        return 1;
    auto source = std::make_shared<TestImage>(scene(o.depth, o.width, o.height));
    instance->clip(ofx::kImageEffectSimpleSourceClipName).setImage(source);
    std::cout << "Source frame: " << o.width << "x" << o.height << " " << depthName(o.depth) << " RGBA scene\n";
    std::cout << "LUT file: " << instance->param("lutedittext").getString() << "\n";

    if (!o.screenshot.empty())
        screenshotThenClose(o.screenshot);
    std::cout << "Opening the LUT Manager; it returns when its window is closed or a LUT is double-clicked\n";
    std::cout.flush();
    const bool opened = step("LUT Manager", instance->changeParam("lutmanagerbutton"));
    clearEventSteps();
    setFrameWatcher(nullptr);
    std::cout << "LUT file: " << instance->param("lutedittext").getString() << "\n";
    const bool rendered = renderTo(host, *instance, source, o.out);
    finish(host, *plugin, instance);
    return opened && rendered ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parse(argc, argv, options))
        return usage();
    try {
        return options.command == "demo" ? demo(options) : lutManager(options);
    } catch (const std::exception& e) {
        std::cerr << "huemill-host: " << e.what() << "\n";
        return 1;
    }
}

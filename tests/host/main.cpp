// huemill-host: a small command-line front for the test host.
//   huemill-host demo --bundle DIR --out FILE.png [--lut FILE] [--depth byte|short|float] [--size WxH]
// Loads the bundle, prints what its plug-in describes, renders a generated colour ramp
// through one instance (through the LUT file when one is named, as a project that names it in
// "LUT file" would), writes the result as PNG and says what it did at each step.
#include "tests/host/TestHostApi.h"

#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

using namespace testhost;

namespace {

struct Options {
    std::string bundle, out, lut;
    Depth depth = Depth::Float;
    int width = 320, height = 180;
};

int usage()
{
    std::cerr << "usage: huemill-host demo --bundle DIR --out FILE.png [--lut FILE] [--depth byte|short|float] "
                 "[--size WxH]\n";
    return 2;
}

bool parse(int argc, char** argv, Options& o)
{
    if (argc < 2 || std::strcmp(argv[1], "demo") != 0)
        return false;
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
        else if (arg == "--depth" && (value == "byte" || value == "short" || value == "float"))
            o.depth = value == "byte" ? Depth::Byte : value == "short" ? Depth::Short : Depth::Float;
        else if (arg == "--size" && std::sscanf(value.c_str(), "%dx%d", &o.width, &o.height) == 2 && o.width > 0 &&
                 o.height > 0 && o.width <= 8192 && o.height <= 8192)
            continue;
        else
            return false;
    }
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

int demo(const Options& o)
{
    TestHost host;
    std::unique_ptr<Bundle> bundle = Bundle::open(o.bundle);
    std::cout << "Loaded " << bundle->binaryPath() << "\n";
    const int count = bundle->pluginCount();
    std::cout << "Plug-ins in the bundle: " << count << "\n";
    if (count < 1)
        return 1;
    Plugin& plugin = bundle->plugin(0);
    if (!step("load", plugin.load()) || !step("describe", plugin.describe()))
        return 1;
    printDescription(std::cout, plugin);

    const std::vector<std::string> contexts = plugin.descriptor().properties().getStrings(ofx::kImageEffectPropSupportedContexts);
    std::string printed;
    for (const std::string& context : contexts) {
        if (!step("describe in " + context, plugin.describeInContext(context)))
            return 1;
        std::ostringstream description;
        printContext(description, plugin.contextDescriptor(context));
        const std::string body = description.str().substr(description.str().find('\n') + 1);
        if (!printed.empty() && body == printed)
            std::cout << "Context " << context << ": the same clips and parameters\n";
        else
            std::cout << description.str();
        printed = body;
    }
    const std::string context = contexts.empty() ? ofx::kImageEffectContextFilter : contexts.front();

    ofx::Status created = ofx::kStatOK;
    std::unique_ptr<Instance> instance = plugin.createInstance(context, &created, [&](Instance& restored) {
        if (!o.lut.empty())
            restored.param("lutedittext").setString(o.lut);
    });
    if (!step("create instance in " + context, created) || !instance)
        return 1;

    const OfxRectI bounds{0, 0, o.width, o.height};
    auto source = std::make_shared<TestImage>(TestImage::gradient(o.depth, Components::RGBA, bounds));
    instance->clip(ofx::kImageEffectSimpleSourceClipName).setImage(source);
    std::cout << "Source frame: " << o.width << "x" << o.height << " " << depthName(o.depth) << " RGBA colour ramp\n";
    const bool rendered = step("render at time 0", instance->render());
    std::shared_ptr<TestImage> output = instance->clip(ofx::kImageEffectOutputClipName).image();
    for (const MessageRecord& m : host.journal().messages())
        std::cout << "message (" << m.type << "): " << m.text << "\n";
    for (const char* shown : {"lutedittext", "presetInfo", "devicename"})
        if (Param* p = instance->effect().params().find(shown))
            std::cout << shown << ": " << p->getString() << "\n";
    std::string why;
    std::cout << "output " << (output->samePixels(*source, &why) ? "equals the source" : "differs from the source: " + why)
              << "\n";
    std::string error;
    if (rendered && writePng(*output, o.out, &error))
        std::cout << "Wrote " << o.out << "\n";
    else if (rendered)
        std::cerr << "cannot write " << o.out << ": " << error << "\n";

    step("destroy instance", instance->destroy());
    instance.reset();
    step("unload", plugin.unload());
    const auto refused = host.journal().refusedCalls();
    std::cout << "Actions: " << host.journal().actions().size() << ", calls the host refused: " << refused.size() << "\n";
    for (const RefusedCall& r : refused)
        std::cout << "  refused " << r.function << " " << r.detail << " (status " << r.status << ")\n";
    return rendered && error.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parse(argc, argv, options))
        return usage();
    try {
        return demo(options);
    } catch (const std::exception& e) {
        std::cerr << "huemill-host: " << e.what() << "\n";
        return 1;
    }
}

// Stands in for the Huemill desktop application in tests. Started as the settings' "ProgramPath"
// through a link in a test's own folder, it takes its instructions from that folder and leaves
// its findings there:
//   argv        its arguments after the program name, each followed by a NUL
//   handoff.bin the bytes of the file named by its last argument, when there is one
//   frame.txt   "<pluginId> <width> <height> <bytesPerPixel>" and, on the next line, the clip label
//   frame.bin   the published pixel bytes
//   status      "done", or what went wrong
//   runs        one line per run that has ended
// Instructions, all optional:
//   lut.txt     "<N> <inputMin> <inputMax> [<pluginId>]" and the title on the next line: publish a
//               LUT whose entries invert the input (1 - r/(N-1) and so on), for the frame's
//               instance unless pluginId is given
//   preset.bin  bytes of a preset file to save for that instance before the LUT
//   hold        while this file exists, the program keeps running (at most 20 seconds)
#include <algorithm>
#include <chrono>
#include <cstring>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>

#include "effect/DesktopExchange.h"
#include "effect/MemoryMappingFile.h"
#include "effect/PresetFiles.h"
#include "platform/TempDir.h"

namespace {

std::string folder;

std::string file(const std::string& name)
{
    return folder + "/" + name;
}

bool exists(const std::string& path)
{
    return std::ifstream(path).good();
}

std::string read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write(const std::string& path, const std::string& content)
{
    std::ofstream(path, std::ios::binary) << content;
}

int finish(const std::string& status, int code)
{
    write(file("status"), status);
    std::ofstream(file("runs"), std::ios::app) << status << '\n';
    return code;
}

template <typename Condition>
bool waitFor(Condition done, int seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

void recordFrame(const ImageMapping& image)
{
    const int width = image.frameWidth, height = image.frameHeight, bpp = image.bytesPerPixel;
    const void* nul = std::memchr(image.clipLabel, '\0', sizeof image.clipLabel);
    const size_t labelLength = nul ? static_cast<const char*>(nul) - image.clipLabel : sizeof image.clipLabel;
    std::ostringstream header;
    header << image.pluginId << ' ' << width << ' ' << height << ' ' << bpp << '\n'
           << std::string(image.clipLabel, labelLength);
    write(file("frame.txt"), header.str());
    if (frameFits(width, height, bpp))
        write(file("frame.bin"), std::string(reinterpret_cast<const char*>(image.pixels),
                                             size_t(width) * size_t(height) * size_t(bpp)));
}

void publishLut(ImageMapping& image, LutMapping& lut)
{
    std::istringstream in(read(file("lut.txt")));
    std::string numbers, title;
    std::getline(in, numbers);
    std::getline(in, title);
    std::istringstream values(numbers);
    int n = 0, id = -1;
    float minimum = 0, maximum = 1;
    values >> n >> minimum >> maximum;
    if (!(values >> id))
        id = image.pluginId;

    if (exists(file("preset.bin"))) {
        const std::string bytes = read(file("preset.bin"));
        const std::string path = std::string(huemillTempDir()) + "LutPreset" + std::to_string(id) + ".luc";
        writePrivateFile(path, bytes.data(), bytes.size());
        storeWord(image.presetSaved, 1);
    }

    const int entries = n * n * n;
    const float step = n > 1 ? 1.0f / float(n - 1) : 0.0f;
    for (int i = 0; i < entries && i < int(LutMapping::kPlaneEntries); ++i) {
        const int r = i % n, g = (i / n) % n, b = i / (n * n);
        lut.redPlane[i] = 1.0f - float(r) * step;
        lut.greenPlane[i] = 1.0f - float(g) * step;
        lut.bluePlane[i] = 1.0f - float(b) * step;
    }
    lut.lutSize = n;
    lut.inputMin = minimum;
    lut.inputMax = maximum;
    std::memset(lut.title, 0, sizeof lut.title);
    std::memcpy(lut.title, title.data(), std::min(title.size(), sizeof lut.title));
    storeWord(lut.pluginId, id);
    storeWord(lut.lutReady, 1);
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string self = argv[0];
    folder = self.substr(0, self.rfind('/'));

    std::string arguments;
    for (int i = 1; i < argc; ++i)
        arguments += std::string(argv[i]) + '\0';
    write(file("argv"), arguments);
    if ((argc != 2 && argc != 3) || std::string(argv[1]) != "-plugin")
        return finish("bad arguments", 2);
    if (argc == 3)
        write(file("handoff.bin"), read(argv[2]));

    MemoryMappingFile<ImageMapping> imageFile("$LutSharedImage$", int(sizeof(ImageMapping)), true, true);
    MemoryMappingFile<LutMapping> lutFile("$LutShared$", int(sizeof(LutMapping)), true, true);
    if (!imageFile.is_open() || !lutFile.is_open())
        return finish("no shared files", 3);
    ImageMapping& image = *imageFile.data();
    LutMapping& lut = *lutFile.data();

    if (!waitFor([&] { return loadWord(image.imageReady) == 1 && loadWord(image.lock) == 0; }, 10))
        return finish("no frame", 4);
    recordFrame(image);

    if (exists(file("lut.txt")))
        publishLut(image, lut);

    waitFor([] { return !exists(file("hold")); }, 20);
    return finish("done", 0);
}

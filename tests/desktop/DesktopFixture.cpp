#include "tests/desktop/DesktopFixture.h"
#include "tests/testutil/WaitUntil.h"

#include <algorithm>
#include <filesystem>

namespace {

// writeSettings puts the values between kHead and kTail, so each key opened here is closed by
// kTail.
const char* const kHead =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<XMLReg>\n"
    "  <Key Name=\"HKEY_CURRENT_USER\">\n"
    "    <Key Name=\"Software\">\n"
    "      <Key Name=\"Huemill\">\n";
const char* const kTail =
    "      </Key>\n"
    "    </Key>\n"
    "  </Key>\n"
    "</XMLReg>\n";

}  // namespace

TestHome::TestHome()
{
    // The folder exists even with no settings, so the settings file can be written later; tests
    // that need no folder remove it.
    std::filesystem::create_directories(home.file(".config/HuemillMac"));
}

TestHome::TestHome(const std::map<std::string, std::string>& settings) : TestHome()
{
    writeSettings(settings);
}

std::string TestHome::settingsFile() const
{
    return home.file(".config/HuemillMac/reg.xml");
}

void TestHome::writeSettings(const std::map<std::string, std::string>& settings)
{
    std::string text = kHead;
    // The map gives the values in name order. An empty map still writes a file, with no values in
    // it.
    for (const auto& [name, value] : settings)
        text += "        <Value Name=\"" + name + "\" Type=\"2\">" + value + "</Value>\n";
    writeFile(settingsFile(), text + kTail);
}

StandInApplication::StandInApplication() : program(dir.file("huemill-app"))
{
    std::filesystem::create_symlink(HUEMILL_DESKTOP_STANDIN, program);
}

void StandInApplication::publishLut(int n, float inputMin, float inputMax, const std::string& title, int pluginId)
{
    std::string line = std::to_string(n) + " " + std::to_string(inputMin) + " " + std::to_string(inputMax);
    if (pluginId >= 0)
        line += " " + std::to_string(pluginId);
    writeFile(dir.file("lut.txt"), line + "\n" + title + "\n");
}

void StandInApplication::savePreset(const std::string& bytes)
{
    writeFile(dir.file("preset.bin"), bytes);
}

void StandInApplication::hold()
{
    writeFile(holdFile(), "");
}

void StandInApplication::release()
{
    std::filesystem::remove(holdFile());
}

std::string StandInApplication::holdFile() const
{
    return dir.file("hold");
}

bool StandInApplication::waitForRuns(size_t count) const
{
    return waitUntil([&] { return runs() >= count; });
}

std::vector<std::string> StandInApplication::arguments() const
{
    const std::string text = readFile(dir.file("argv"));
    std::vector<std::string> args;
    size_t start = 0;
    // Each argument ends in a NUL, so "-plugin\0/a\0" gives {"-plugin", "/a"}; an empty argument
    // gives an empty string.
    for (size_t end; (end = text.find('\0', start)) != std::string::npos; start = end + 1)
        args.push_back(text.substr(start, end - start));
    return args;
}

std::string StandInApplication::status() const { return readFile(dir.file("status")); }
std::string StandInApplication::frameHeader() const { return readFile(dir.file("frame.txt")); }
std::string StandInApplication::frameBytes() const { return readFile(dir.file("frame.bin")); }
std::string StandInApplication::handedOverFile() const { return readFile(dir.file("handoff.bin")); }

size_t StandInApplication::runs() const
{
    const std::string text = readFile(dir.file("runs"));
    // Each ended run appends its status and a newline, so the newlines count the runs.
    return size_t(std::count(text.begin(), text.end(), '\n'));
}

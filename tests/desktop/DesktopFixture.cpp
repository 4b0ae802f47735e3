#include "tests/desktop/DesktopFixture.h"

#include <filesystem>

namespace {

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

std::string argumentValue(const std::vector<std::string>& args, const std::string& prefix)
{
    for (const std::string& a : args)
        if (a.compare(0, prefix.size(), prefix) == 0)
            return a.substr(prefix.size());
    return "";
}

}  // namespace

TestHome::TestHome()
{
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
    for (const auto& [name, value] : settings)
        text += "        <Value Name=\"" + name + "\" Type=\"2\">" + value + "</Value>\n";
    writeFile(settingsFile(), text + kTail);
}

Desktop::Desktop() = default;

std::vector<std::pair<std::string, std::string>> Desktop::messages() const
{
    std::vector<std::pair<std::string, std::string>> shown;
    for (const auto& args : zenity.calls())
        shown.emplace_back(argumentValue(args, "--title="), argumentValue(args, "--text="));
    return shown;
}

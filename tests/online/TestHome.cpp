/*
 * Creates a temporary HOME holding a settings file in the application's XML registry layout and
 * points HOME at it for the object's life. On destruction it restores the previous HOME and
 * deletes the folder. settingsText reads the file back.
 */
#include "TestHome.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

TestHome::TestHome(const std::vector<std::pair<std::string, std::string>>& values)
{
    char pattern[] = "/tmp/huemill-online-home-XXXXXX";
    // mkdtemp fills in the XXXXXX and creates the folder, returning null on failure.
    if (!mkdtemp(pattern))
        throw std::runtime_error("no temporary folder");
    folder = pattern;
    std::filesystem::create_directories(folder + "/.config/HuemillMac");
    std::ofstream settings(folder + "/.config/HuemillMac/reg.xml");
    settings << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<XMLReg>\n  <Key Name=\"HKEY_CURRENT_USER\">\n"
                "    <Key Name=\"Software\">\n      <Key Name=\"Huemill\">\n";
    // Each value is written as a type-2 Value element inside the Huemill key, with its text
    // written as given.
    for (const auto& value : values)
        settings << "<Value Name=\"" << value.first << "\" Type=\"2\">" << value.second << "</Value>\n";
    settings << "      </Key>\n    </Key>\n  </Key>\n</XMLReg>\n\n";

    // Records whether HOME was set, so the destructor can either restore it or unset it.
    if (const char* home = getenv("HOME")) {
        hadHome = true;
        previousHome = home;
    }
    setenv("HOME", folder.c_str(), 1);
}

TestHome::~TestHome()
{
    if (hadHome)
        setenv("HOME", previousHome.c_str(), 1);
    else
        unsetenv("HOME");
    // Removal errors are collected rather than thrown, since this runs in the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

std::string TestHome::settingsText() const
{
    std::ifstream settings(folder + "/.config/HuemillMac/reg.xml");
    std::stringstream text;
    text << settings.rdbuf();
    return text.str();
}

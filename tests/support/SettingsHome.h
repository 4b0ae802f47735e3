#pragma once

#include "tests/testutil/ScriptedProgram.h"

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

namespace settings_test {

using Strings = std::vector<std::string>;

const std::string templateHead =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<XMLReg>\n"
    "  <Key Name=\"HKEY_CURRENT_USER\">\n"
    "    <Key Name=\"Software\">\n"
    "      <Key Name=\"Huemill\">\n";
const std::string templateTail =
    "      </Key>\n"
    "    </Key>\n"
    "  </Key>\n"
    "</XMLReg>\n"
    "\n";
const std::string emptyTemplate = templateHead + templateTail;
// A file without the key line: nowhere to insert a value.
const std::string noKeyLine = "<?xml version=\"1.0\"?>\n<XMLReg>\n</XMLReg>\n";

inline std::string valueLine(const std::string& name, const std::string& value)
{
    return "<Value Name=\"" + name + "\" Type=\"2\">" + value + "</Value>\n";
}

// A temporary HOME, with the settings folder unless told otherwise.
class SettingsHome
{
public:
    explicit SettingsHome(bool withFolder = true)
    {
        if (withFolder)
            std::filesystem::create_directories(folder());
    }
    std::string folder() const { return home.path() + "/.config/HuemillMac"; }
    std::string file() const { return folder() + "/reg.xml"; }
    std::string lock() const { return folder() + "/reg.xml.lock"; }
    void write(const std::string& content) const { writeFile(file(), content); }
    std::string read() const { return readFile(file()); }
    bool exists() const { return fileExists(file()); }
    // Changes when the file is replaced by a rewrite.
    ino_t inode() const
    {
        struct stat st{};
        ::stat(file().c_str(), &st);
        return st.st_ino;
    }
    // Files in the settings folder besides the settings file and its lock: temporary copies left.
    Strings leftovers() const
    {
        Strings names;
        for (const auto& entry : std::filesystem::directory_iterator(folder()))
            if (entry.path().filename() != "reg.xml" && entry.path().filename() != "reg.xml.lock")
                names.push_back(entry.path().filename());
        return names;
    }
    unsigned mode() const
    {
        struct stat st{};
        ::stat(file().c_str(), &st);
        return st.st_mode & 0777;
    }

private:
    ScratchDir home;
    ScopedEnv env{"HOME", home.path().c_str()};
};

} // namespace settings_test

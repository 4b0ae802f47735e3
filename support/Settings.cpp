#include "support/Settings.h"

#include "support/StringUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>

namespace {

struct SettingsPaths {
    std::string file;
    std::string temporary;
};

bool settingsPaths(SettingsPaths& paths)
{
    const char* home = std::getenv("HOME");
    if (!home || !*home)
        return false;
    const std::string folder = std::string(home) + "/.config/HuemillMac/";
    paths = {folder + "reg.xml", folder + "reg_buf.xml"};
    return true;
}

const char* const productKeyLine = "<Key Name=\"Huemill\">";

const char* const settingsTemplate =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<XMLReg>\n"
    "  <Key Name=\"HKEY_CURRENT_USER\">\n"
    "    <Key Name=\"Software\">\n"
    "      <Key Name=\"Huemill\">\n"
    "      </Key>\n"
    "    </Key>\n"
    "  </Key>\n"
    "</XMLReg>\n"
    "\n";

// The names this plug-in writes, which get an empty line inserted when missing.
bool isOwnValue(const std::string& name)
{
    return name == "FavoriteLUTFolder" || name == "email" || name == "PersonalAccountPassword";
}

// A line holds a name when the name, in double quotes, stands in the line's opening tag: before
// its first '>' (anywhere in a line without one). What follows is a value written byte for byte,
// which may quote any name without being taken for it.
bool holdsName(const std::string& line, const std::string& name)
{
    return line.find('"' + name + '"') < line.find('>');
}

// A value cannot span lines: a line end in it would start a line of its own in the file.
std::string valueLine(const std::string& name, const std::string& value)
{
    return "<Value Name=\"" + name + "\" Type=\"2\">" + value.substr(0, value.find('\n')) + "</Value>";
}

// Searches the file's lines for name. True with value set when a line holding it ends the
// search (its value may be empty); false when the file has no usable line for it.
bool findValue(std::istream& in, const std::string& name, std::string& value)
{
    std::string line;
    while (std::getline(in, line)) {
        if (!holdsName(line, name))
            continue;
        const std::vector<std::string> pieces = split(line, '>');
        if (pieces.size() < 2) {
            value.clear();
            return true;
        }
        const std::vector<std::string> inner = split(pieces[1], '<');
        if (!inner.empty()) {
            value = inner[0];
            return true;
        }
    }
    return false;
}

// Creates a missing settings file from the template; an existing one is never touched.
void createFromTemplate(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    FILE* out = ::fdopen(fd, "w");
    if (!out) {
        ::close(fd);
        return;
    }
    std::fputs(settingsTemplate, out);
    std::fclose(out);
}

// Writes every line of the settings file, as edit gives it, to the temporary file, then renames
// that over the settings file. The settings file changes only when the copy was written whole;
// true when it did.
using LineEdit = std::function<void(const std::string& line, FILE* out)>;

bool rewrite(const SettingsPaths& paths, const LineEdit& edit)
{
    std::ifstream in(paths.file, std::ios::binary);
    if (!in)
        return false;
    // It may hold the account password: private from the start.
    const int fd = ::open(paths.temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::fchmod(fd, 0600);
    FILE* out = ::fdopen(fd, "w");
    if (!out) {
        ::close(fd);
        ::unlink(paths.temporary.c_str());
        return false;
    }
    std::string line;
    while (std::getline(in, line))
        edit(line, out);
    bool complete = !in.bad() && std::fflush(out) == 0 && !std::ferror(out) && ::fsync(fd) == 0;
    complete = std::fclose(out) == 0 && complete;
    in.close();
    if (!complete || std::rename(paths.temporary.c_str(), paths.file.c_str()) != 0) {
        ::unlink(paths.temporary.c_str());
        return false;
    }
    return true;
}

// Whole, NUL bytes included.
void writeLine(FILE* out, const std::string& line)
{
    std::fwrite(line.data(), 1, line.size(), out);
    std::fputc('\n', out);
}

} // namespace

std::string getValueFromReg(const std::string& name, bool create)
{
    SettingsPaths paths;
    if (!settingsPaths(paths))
        return "";
    {
        std::ifstream in(paths.file, std::ios::binary);
        std::string value;
        if (in && findValue(in, name, value))
            return value;
        if (!in && create)
            createFromTemplate(paths.file);
    }
    const std::string insertion = isOwnValue(name) ? valueLine(name, "") : "";
    rewrite(paths, [&insertion](const std::string& line, FILE* out) {
        writeLine(out, line);
        if (!insertion.empty() && line.find(productKeyLine) != std::string::npos)
            writeLine(out, insertion);
    });
    return "";
}

std::string readValueFromReg(const std::string& name)
{
    SettingsPaths paths;
    if (!settingsPaths(paths))
        return "";
    std::ifstream in(paths.file, std::ios::binary);
    std::string value;
    return in && findValue(in, name, value) ? value : "";
}

std::vector<std::string> getLoginPassword()
{
    std::string email = getValueFromReg("email", true);
    std::string password = getValueFromReg("PersonalAccountPassword", true);
    return {email, password};
}

void saveLoginPassword(std::string email, std::string password)
{
    getValueFromReg("email", true);
    getValueFromReg("PersonalAccountPassword", true);
    SettingsPaths paths;
    if (!settingsPaths(paths))
        return;
    const std::string emailLine = valueLine("email", email);
    const std::string passwordLine = valueLine("PersonalAccountPassword", password);
    rewrite(paths, [&](const std::string& line, FILE* out) {
        if (holdsName(line, "email"))
            writeLine(out, emailLine);
        else if (holdsName(line, "PersonalAccountPassword"))
            writeLine(out, passwordLine);
        else
            writeLine(out, line);
    });
}

std::string getMarkerFolder()
{
    return getValueFromReg("FavoriteLUTFolder", true);
}

bool setMarkerFolder(std::string folder)
{
    getValueFromReg("FavoriteLUTFolder", true);
    SettingsPaths paths;
    if (!settingsPaths(paths))
        return false;
    const std::string folderLine = valueLine("FavoriteLUTFolder", folder);
    bool stored = false;
    const bool written = rewrite(paths, [&](const std::string& line, FILE* out) {
        const bool holds = holdsName(line, "FavoriteLUTFolder");
        stored = stored || holds;
        writeLine(out, holds ? folderLine : line);
    });
    return written && stored;
}

std::string getPresetsPath()
{
    const std::string program = getValueFromReg("ProgramPath", false);
    if (program.empty())
        return "";
    const char separator = program.find('/') != std::string::npos ? '/' : '\\';
    const size_t last = program.rfind(separator);
    if (last == std::string::npos)
        return "";
    return program.substr(0, last + 1) + "Presets";
}

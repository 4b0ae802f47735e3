#include "support/Settings.h"

#include "support/LineReader.h"
#include "support/Log.h"
#include "support/OwnFile.h"
#include "support/SettingsTurn.h"
#include "support/StringUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string_view>

namespace {

struct SettingsPaths {
    std::string folder;
    std::string file;
    std::string lock;
};

bool settingsPaths(SettingsPaths& paths)
{
    const char* home = std::getenv("HOME");
    if (!home || !*home)
        return false;
    const std::string folder = std::string(home) + "/.config/HuemillMac/";
    paths = {folder, folder + "reg.xml", folder + "reg.xml.lock"};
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

// The settings file's lines (LineReader): only a regular file is read, no further than its size
// when opened, and a failed read, told apart from the end by failed(), is noted in the trace log.
class SettingsLines
{
public:
    explicit SettingsLines(const std::string& path) : path(path), lines(path) {}

    bool opened() const { return lines.isOpen(); }
    bool failed() const { return lines.failed(); }

    bool next(std::string& line)
    {
        std::string_view read;
        if (lines.next(read)) {
            line.assign(read);
            return true;
        }
        const int why = lines.readError();
        OFX::Log::error(lines.failed(), "Could not read %s: %s", path.c_str(),
                        why ? std::strerror(why) : "a line too long to hold");
        return false;
    }

private:
    const std::string path;
    LineReader lines;
};

// What one reading of the settings file found for a name.
struct Lookup {
    enum class Found {
        Value,       // from the first line holding the name; it may be empty
        NoValue,     // no such line
        NoFile,      // nothing at the name, or nothing that can be read as a file
        Empty,       // left alone: the application may be half-way through saving it in place
        Unreadable,  // a read failed: nothing read is taken
    };
    Found found = Found::NoFile;
    std::string value;
    // A product key line, where a missing value's line is inserted.
    bool keyLine = false;
};

// Reads the whole file, so that no value is taken from a file that could not be read to its end:
// neither one cut at a failed read nor one read before it.
Lookup findValue(const std::string& path, const std::string& name)
{
    Lookup look;
    SettingsLines lines(path);
    if (!lines.opened())
        return look;
    bool found = false;
    bool anyLine = false;
    std::string line;
    while (lines.next(line)) {
        anyLine = true;
        look.keyLine = look.keyLine || line.find(productKeyLine) != std::string::npos;
        if (found || !holdsName(line, name))
            continue;
        const std::vector<std::string> pieces = split(line, '>');
        if (pieces.size() < 2) {
            found = true;
            continue;
        }
        const std::vector<std::string> inner = split(pieces[1], '<');
        if (!inner.empty()) {
            look.value = inner[0];
            found = true;
        }
    }
    if (lines.failed()) {
        look.value.clear();
        look.found = Lookup::Found::Unreadable;
    } else if (!anyLine) {
        look.found = Lookup::Found::Empty;
    } else {
        look.found = found ? Lookup::Found::Value : Lookup::Found::NoValue;
    }
    return look;
}

// Whether a lookup that may create the file, after look, makes it from the template.
bool makesFile(const Lookup& look, bool create)
{
    return create && look.found == Lookup::Found::NoFile;
}

// Whether a lookup of name, after look, inserts an empty line for it: only for the values this
// plug-in writes itself, and only where there is a key line to put it after.
bool insertsLine(const Lookup& look, const std::string& name)
{
    return look.found == Lookup::Found::NoValue && isOwnValue(name) && look.keyLine;
}

// A new version of the settings file. It is gathered in memory, then written to a temporary file
// of its own beside the file, and put in the file's place only once it was written whole;
// otherwise, or when it is not put in place, it is removed. Gathered first so that its size is
// known before anything is written, and looked at against the file-size limit (writeAllAt).
// Private (0600) from its creation: it may hold the account password. No later mode change is
// asked, which file systems such as FAT, NTFS or SMB shares refuse.
class NewVersion
{
public:
    explicit NewVersion(const SettingsPaths& paths)
        : temporary(paths.folder + "reg_buf.xml.XXXXXX"), out(::open_memstream(&text, &size))
    {
    }
    ~NewVersion()
    {
        if (out)
            std::fclose(out);
        std::free(text);
        if (made && !placed)
            ::unlink(temporary.c_str());
    }
    NewVersion(const NewVersion&) = delete;
    NewVersion& operator=(const NewVersion&) = delete;

    // Where to write it; null when it could not be made.
    FILE* file() const { return out; }

    // Writes it to its temporary file, synced and closed: true when all of it is on the disk.
    bool finish()
    {
        if (!out)
            return false;
        const bool gathered = !std::ferror(out);
        const bool closed = std::fclose(out) == 0;
        out = nullptr;
        if (!gathered || !closed)
            return false;
        const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
        if (fd < 0)
            return false;
        made = true;
        whole = writeAllAt(fd, text, size, 0) && ::fsync(fd) == 0;
        whole = ::close(fd) == 0 && whole;
        return whole;
    }

    // Puts the finished version in path's place, whatever stands there.
    bool replace(const std::string& path)
    {
        placed = whole && std::rename(temporary.c_str(), path.c_str()) == 0;
        return placed;
    }

    // Puts the finished version at path only while nothing stands there: a file that appeared
    // meanwhile (the desktop application's) is kept.
    bool placeIfMissing(const std::string& path)
    {
        if (!whole)
            return false;
        if (::link(temporary.c_str(), path.c_str()) == 0)
            return true;  // the temporary name goes with this object
        // A file system without hard links (some network shares): the turn keeps the plug-in's
        // own processes out meanwhile, so a rename while nothing stands there does the same.
        struct stat st;
        if (errno == EEXIST || ::lstat(path.c_str(), &st) == 0 || errno != ENOENT)
            return false;
        return replace(path);
    }

private:
    std::string temporary;
    char* text = nullptr;
    size_t size = 0;
    FILE* out;
    bool made = false;
    bool whole = false;
    bool placed = false;
};

// Makes the settings file from the template where nothing stands at its name. Whatever stands
// there is never replaced, an empty file included: the application saves the file in place, and
// empty is how its save starts. The caller holds the turn.
void createFromTemplate(const SettingsPaths& paths)
{
    struct stat st;
    if (::lstat(paths.file.c_str(), &st) == 0 || errno != ENOENT)
        return;
    NewVersion made(paths);
    if (!made.file() || std::fputs(settingsTemplate, made.file()) < 0 || !made.finish())
        return;
    made.placeIfMissing(paths.file);
}

// Writes every line of the settings file, as edit gives it, to a new version, and puts that in
// the file's place. edit tells whether it changed the line; a copy that changes no line is
// dropped and the file left as it is. The settings file changes only when it was read and the
// copy written whole; true when it holds what edit gave. The caller holds the turn.
using LineEdit = std::function<bool(const std::string& line, FILE* out)>;

bool rewrite(const SettingsPaths& paths, const LineEdit& edit)
{
    SettingsLines in(paths.file);
    if (!in.opened())
        return false;
    NewVersion copy(paths);
    if (!copy.file())
        return false;
    bool changed = false;
    std::string line;
    while (in.next(line))
        changed = edit(line, copy.file()) || changed;
    if (in.failed())
        return false;
    return !changed || (copy.finish() && copy.replace(paths.file));
}

// Whole, NUL bytes included.
void writeLine(FILE* out, const std::string& line)
{
    std::fwrite(line.data(), 1, line.size(), out);
    std::fputc('\n', out);
}

// Writes replacement in place of line; true when they differ.
bool replaceLine(FILE* out, const std::string& line, const std::string& replacement)
{
    writeLine(out, replacement);
    return replacement != line;
}

// getValueFromReg with the turn held: the file read again, as another process may just have
// changed it.
std::string lookUpInTurn(const SettingsPaths& paths, const std::string& name, bool create)
{
    Lookup look = findValue(paths.file, name);
    if (makesFile(look, create)) {
        createFromTemplate(paths);
        look = findValue(paths.file, name);
    }
    if (insertsLine(look, name)) {
        const std::string insertion = valueLine(name, "");
        rewrite(paths, [&insertion](const std::string& line, FILE* out) {
            writeLine(out, line);
            if (line.find(productKeyLine) == std::string::npos)
                return false;
            writeLine(out, insertion);
            return true;
        });
    }
    return look.value;
}

} // namespace

std::string getValueFromReg(const std::string& name, bool create)
{
    SettingsPaths paths;
    if (!settingsPaths(paths))
        return "";
    // The file is only ever replaced whole, so a look without the turn sees all of it. Only a file
    // to be made or a line to be inserted needs the turn.
    const Lookup look = findValue(paths.file, name);
    if (!makesFile(look, create) && !insertsLine(look, name))
        return look.value;
    SettingsTurn turn(paths.lock);
    return turn.held() ? lookUpInTurn(paths, name, create) : "";
}

std::string readValueFromReg(const std::string& name)
{
    SettingsPaths paths;
    if (!settingsPaths(paths))
        return "";
    return findValue(paths.file, name).value;
}

std::vector<std::string> getLoginPassword()
{
    std::string email = getValueFromReg("email", true);
    std::string password = getValueFromReg("PersonalAccountPassword", true);
    return {email, password};
}

void saveLoginPassword(std::string email, std::string password)
{
    SettingsPaths paths;
    if (!settingsPaths(paths))
        return;
    SettingsTurn turn(paths.lock);
    if (!turn.held())
        return;
    lookUpInTurn(paths, "email", true);
    lookUpInTurn(paths, "PersonalAccountPassword", true);
    const std::string emailLine = valueLine("email", email);
    const std::string passwordLine = valueLine("PersonalAccountPassword", password);
    rewrite(paths, [&](const std::string& line, FILE* out) {
        if (holdsName(line, "email"))
            return replaceLine(out, line, emailLine);
        if (holdsName(line, "PersonalAccountPassword"))
            return replaceLine(out, line, passwordLine);
        writeLine(out, line);
        return false;
    });
}

std::string getMarkerFolder()
{
    return getValueFromReg("FavoriteLUTFolder", true);
}

bool setMarkerFolder(std::string folder)
{
    SettingsPaths paths;
    if (!settingsPaths(paths))
        return false;
    SettingsTurn turn(paths.lock);
    if (!turn.held())
        return false;
    lookUpInTurn(paths, "FavoriteLUTFolder", true);
    const std::string folderLine = valueLine("FavoriteLUTFolder", folder);
    bool stored = false;
    const bool written = rewrite(paths, [&](const std::string& line, FILE* out) {
        if (!holdsName(line, "FavoriteLUTFolder")) {
            writeLine(out, line);
            return false;
        }
        stored = true;
        return replaceLine(out, line, folderLine);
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

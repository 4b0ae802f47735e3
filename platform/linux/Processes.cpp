#include "platform/Processes.h"

#include <dirent.h>

#include <cctype>
#include <cstdlib>
#include <fstream>

namespace huemill {
namespace platform {

namespace {

// The kernel keeps only this many characters of a process name.
constexpr size_t kCommLength = 15;

std::string readFirstLine(const std::string& path, char end)
{
    std::ifstream in(path, std::ios::binary);
    std::string line;
    std::getline(in, line, end);
    return line;
}

bool isNumber(const char* text)
{
    if (!*text)
        return false;
    for (; *text; ++text)
        if (!std::isdigit(static_cast<unsigned char>(*text)))
            return false;
    return true;
}

bool hasName(const std::string& procDir, const std::string& name)
{
    const std::string comm = readFirstLine(procDir + "/comm", '\n');
    if (name.size() <= kCommLength)
        return comm == name;
    // A longer name is cut in comm: compare the program name it was started as.
    if (comm != name.substr(0, kCommLength))
        return false;
    const std::string argv0 = readFirstLine(procDir + "/cmdline", '\0');
    const size_t slash = argv0.rfind('/');
    return (slash == std::string::npos ? argv0 : argv0.substr(slash + 1)) == name;
}

} // namespace

std::vector<int> find_pids(const std::string& name)
{
    std::vector<int> pids;
    if (name.empty())
        return pids;
    DIR* proc = opendir("/proc");
    if (!proc)
        return pids;
    while (const dirent* entry = readdir(proc)) {
        if (isNumber(entry->d_name) && hasName(std::string("/proc/") + entry->d_name, name))
            pids.push_back(std::atoi(entry->d_name));
    }
    closedir(proc);
    return pids;
}

} // namespace platform
} // namespace huemill

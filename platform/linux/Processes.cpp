#include "platform/Processes.h"

#include <dirent.h>
#include <unistd.h>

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

// The real user id from the "Uid:" line of status (real, effective, saved, file system).
bool ownedBy(const std::string& procDir, unsigned owner)
{
    std::ifstream in(procDir + "/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.compare(0, 4, "Uid:") != 0)
            continue;
        char* end = nullptr;
        const unsigned long real = std::strtoul(line.c_str() + 4, &end, 10);
        return end != line.c_str() + 4 && real == owner;
    }
    return false;  // gone meanwhile
}

} // namespace

unsigned currentUser()
{
    return unsigned(::getuid());
}

std::vector<int> find_pids(const std::string& name, unsigned owner)
{
    std::vector<int> pids;
    if (name.empty())
        return pids;
    DIR* proc = opendir("/proc");
    if (!proc)
        return pids;
    while (const dirent* entry = readdir(proc)) {
        if (!isNumber(entry->d_name))
            continue;
        const std::string procDir = std::string("/proc/") + entry->d_name;
        if (hasName(procDir, name) && ownedBy(procDir, owner))
            pids.push_back(std::atoi(entry->d_name));
    }
    closedir(proc);
    return pids;
}

} // namespace platform
} // namespace huemill

/*
 * Finds processes by short name and real user on Apple through libproc. It lists every pid in the
 * system, asks each one for its BSD info, and keeps those whose name and real uid both match.
 */
#include "platform/Processes.h"

#include <libproc.h>
#include <sys/proc_info.h>

#include <unistd.h>

#include <cstring>

namespace huemill {
namespace platform {

unsigned currentUser()
{
    return unsigned(::getuid());
}

// An empty name matches nothing and gives an empty list.
std::vector<int> find_pids(const std::string& name, unsigned owner)
{
    std::vector<int> found;
    if (name.empty())
        return found;
    // Ask for the size first; leave room for processes started in between.
    const int bytes = proc_listpids(PROC_ALL_PIDS, 0, nullptr, 0);
    if (bytes <= 0)
        return found;
    // Example: 800 bytes reported with a 4-byte pid_t gives 200 slots plus 64 spare, so 264.
    std::vector<pid_t> pids(size_t(bytes) / sizeof(pid_t) + 64);
    const int filled = proc_listpids(PROC_ALL_PIDS, 0, pids.data(), int(pids.size() * sizeof(pid_t)));
    if (filled <= 0)
        return found;
    // filled counts bytes, so the vector is cut to the pids actually written.
    pids.resize(size_t(filled) / sizeof(pid_t));
    for (const pid_t pid : pids) {
        if (pid <= 0)
            continue;
        proc_bsdinfo info;
        // A pid whose info call fails or returns fewer bytes than the struct is skipped.
        if (proc_pidinfo(pid, PROC_PIDTBSDINFO, 0, &info, sizeof info) != int(sizeof info))
            continue;
        // Names are compared for at most the size of the name field.
        if (info.pbi_ruid == owner && std::strncmp(info.pbi_name, name.c_str(), sizeof info.pbi_name) == 0)
            found.push_back(pid);
    }
    return found;
}

} // namespace platform
} // namespace huemill

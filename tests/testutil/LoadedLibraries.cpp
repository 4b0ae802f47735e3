/*
 * Lists every loaded object with a non-empty name through dl_iterate_phdr and names each by the
 * text after its last slash. loadedLibraries() maps those names to load addresses, and
 * keepLibrariesLoaded() reopens the ones it picks.
 */
#include "tests/testutil/LoadedLibraries.h"

#include <dlfcn.h>
#include <link.h>

#include <vector>

namespace {

struct Library {
    std::string path;
    std::string name;
    std::uintptr_t address;
};

std::vector<Library> libraries()
{
    std::vector<Library> found;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            if (info->dlpi_name && *info->dlpi_name) {
                const std::string path = info->dlpi_name;
                // With no slash, npos + 1 wraps to 0, so the whole path becomes the name.
                static_cast<std::vector<Library>*>(out)->push_back(
                    {path, path.substr(path.rfind('/') + 1), static_cast<std::uintptr_t>(info->dlpi_addr)});
            }
            return 0;
        },
        &found);
    return found;
}

}  // namespace

std::map<std::string, std::uintptr_t> loadedLibraries()
{
    std::map<std::string, std::uintptr_t> byName;
    for (const Library& library : libraries())
        byName[library.name] = library.address;
    return byName;
}

void keepLibrariesLoaded(const std::function<bool(const std::string& name)>& which)
{
    // RTLD_NOLOAD opens nothing new, and RTLD_NODELETE keeps the found object mapped past its last
    // dlclose.
    for (const Library& library : libraries())
        if (which(library.name))
            dlopen(library.path.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}

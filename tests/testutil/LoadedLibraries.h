#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

// The libraries loaded in this process, by file name (without folder), with the address each is
// loaded at: a library unloaded and loaded again is most often found elsewhere.
std::map<std::string, std::uintptr_t> loadedLibraries();

// Keeps the loaded libraries whose file name `which` picks mapped until the process ends, whoever
// unloads them.
void keepLibrariesLoaded(const std::function<bool(const std::string& name)>& which);

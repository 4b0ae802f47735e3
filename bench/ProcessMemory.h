#pragma once
// The resident memory of this process as the kernel counts it, for the benchmarks.

#include <fstream>
#include <string>

// A field of /proc/self/status in kB ("VmRSS", "VmHWM" the peak); -1 when it is not there.
inline long processStatusKb(const char* field)
{
    std::ifstream status("/proc/self/status");
    const std::string prefix = std::string(field) + ":";
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, prefix.size(), prefix) == 0)
            return std::stol(line.substr(prefix.size()));
    return -1;
}

#pragma once

#include <cstddef>
#include <string>

// Threads of this process of that name.
size_t threadsNamed(const std::string& name);

// Threads of this process, of any name.
size_t threadCount();

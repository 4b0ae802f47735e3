#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Entries under LUT names that are no regular files: a FIFO nobody writes, links to endless
// devices, a socket and a folder. Reading any of them as a file waits for ever, reads without
// end or fails. Made in `folder`; their full paths.
std::vector<std::string> makeUnusualLutEntries(const std::string& folder);

// A regular file of `size` zero bytes, one line without an end; sparse, so it takes no disk space
// whatever its size.
void makeLinelessFile(const std::string& path, std::uint64_t size);

#pragma once

#include <string>
#include <vector>

// Entries under LUT names that are no regular files: a FIFO nobody writes, links to endless
// devices, a socket and a folder. Reading any of them as a file waits for ever, reads without
// end or fails. Made in `folder`; their full paths.
std::vector<std::string> makeUnusualLutEntries(const std::string& folder);

#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Entries under LUT names that are no regular files: a FIFO nobody writes, links to endless
// devices, a socket and a folder. Reading any of them as a file waits for ever, reads without
// end or fails. Made in `folder`; their full paths.
std::vector<std::string> makeUnusualLutEntries(const std::string& folder);

// Regular files under LUT names, none of them a LUT for a reader that skips the embedded block:
// a .cube and a .3dl of one line of `lineLength` bytes (sparse), a .cube of a "#64BLOB" line and
// about `lineLength` bytes of short '#' lines, and a .cube and a .3dl whose marker and such lines
// come before a table (a reader that keeps the block reads that table: edge length 2 for the
// .cube, 6 for the .3dl). Made in `folder`; their full paths.
std::vector<std::string> makeOversizedLutFiles(const std::string& folder, std::uint64_t lineLength);

// Files of a few bytes that each declare a table of edge `edge`, every one a LUT of that edge for
// the reader: by turns a .cube of its size line and one entry and a .3dl of a mesh line of that
// many values and one entry. Made in `folder`; their names.
std::vector<std::string> makeLutsDeclaringTables(const std::string& folder, int count, int edge);

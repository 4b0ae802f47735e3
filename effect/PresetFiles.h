#pragma once
// The preset files exchanged with the desktop application in the shared temporary folder, and the
// diagnostic copies of preset texts beside them. The folder is writable by every user, so only
// regular files of our own are read or written there, never through a link, and files made
// here are private (0600); see support/OwnFile.h.

#include <cstddef>
#include <cstdint>
#include <string>

// The file's size, or 4,294,967,295 when it cannot be opened or is refused.
uint32_t filesize(const char* path);

// The whole file in a new[] buffer that the caller owns, or null when it cannot be opened, is
// refused, is too large for a 32-bit count, or a read fails (told in the trace log). Size and
// content come from one opening, so *size, when given, is the exact number of bytes in the
// buffer: a file that turns out shorter than when it was opened gives what it holds. Writes that
// count and a line end to standard output.
char* ReadAllBytes(const char* path, uint32_t* size = nullptr);

// Replaces the file's content with size bytes, creating it when missing. False when it cannot be
// opened, is refused (then it is left as it was) or cannot be written.
bool writePrivateFile(const std::string& path, const void* data, size_t size);

#pragma once
// Whole-file reads and writes for the files the plug-in and the desktop application exchange in
// the shared temporary folder (preset files, diagnostic copies). The folder is writable by every
// user, so a symbolic link there is never followed, and files made here are private (0600).

#include <cstdint>
#include <string>

// The file's size, or 4,294,967,295 when it cannot be opened.
uint32_t filesize(const char* path);

// The whole file in a new[] buffer that the caller owns, or null when it cannot be opened (or is
// too large for a 32-bit count). Size and content come from one opening, so *bytesRead, when
// asked for, is the exact number of bytes in the buffer. Writes that count and a line end to
// standard output.
char* ReadAllBytes(const char* path, uint32_t* bytesRead = nullptr);

// Replaces the file's content with `size` bytes, creating it when missing. False when it cannot
// be opened or written.
bool writeAllBytes(const std::string& path, const char* bytes, size_t size);
bool writeAllBytes(const std::string& path, const std::string& text);

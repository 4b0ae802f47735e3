#pragma once
// The preset files exchanged with the desktop application in the shared temporary folder, and
// the diagnostic copies of preset texts beside them. Files there are opened without following
// symbolic links and created private to the user (0600).

#include <cstddef>
#include <cstdint>
#include <string>

// The size of the file at path, or 4,294,967,295 when it cannot be opened.
uint32_t filesize(const char* path);

// The whole file in a new[] buffer owned by the caller, or null when it cannot be opened or
// read into memory. The number of bytes read goes to standard output, one line, and to *size
// when given: the buffer holds exactly that many meaningful bytes (filesize(path) of a file that
// changes meanwhile may differ).
char* ReadAllBytes(const char* path, uint32_t* size = nullptr);

// Replaces the file's content with size bytes, creating it 0600. False when it cannot be written.
bool writePrivateFile(const std::string& path, const void* data, size_t size);

// Hands a preset text to the application as a file: savePath is deleted and written anew with
// the preset's bytes; the text itself goes to diagnosticPath. A corrupt text (its count promises
// more than it holds) is reported in a box titled "Error!" and all its decoded bytes are written.
void writePresetHandOff(const std::string& text, const std::string& savePath,
                        const std::string& diagnosticPath);

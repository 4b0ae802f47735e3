#pragma once

#include <string>

// Hands a preset text to the desktop application as a file: savePath is emptied and written
// with the preset's bytes, the text itself goes to diagnosticPath; each only when it is a file
// of our own or missing (created 0600, never through a link; see support/OwnFile.h). A corrupt
// text (its count promises more than it holds) is reported in a box titled "Error!" and all its
// decoded bytes are written. False when savePath could not be written as our own file: the
// application must then not be pointed at it.
bool writePresetHandOff(const std::string& text, const std::string& savePath,
                        const std::string& diagnosticPath);

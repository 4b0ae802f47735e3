// Writes a TestImage as an 8-bit RGBA PNG (top row first, as PNG stores it).
#pragma once

#include "tests/host/TestImage.h"

#include <string>

namespace testhost {

// False with the reason in *error when the file cannot be written.
bool writePng(const TestImage& image, const std::string& path, std::string* error = nullptr);

}  // namespace testhost

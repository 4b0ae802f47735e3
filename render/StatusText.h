#pragma once

#include <string>

namespace OFX {
class StringParam;
}

// Writes text into the status parameter unless it already holds it, so an
// unchanged status causes no parameter change. Nothing when param is null.
void publishStatus(OFX::StringParam* param, const std::string& text);

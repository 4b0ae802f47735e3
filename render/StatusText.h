#pragma once
// The render back-ends tell the user what they used through the effect's "devicename" parameter.

#include <string>

namespace OFX {
class StringParam;
}

// Writes `text` into `status` unless it already shows it (an unchanged status makes no parameter
// change). Null `status`: nothing. Safe from any number of render threads.
void publishStatus(OFX::StringParam* status, const std::string& text);

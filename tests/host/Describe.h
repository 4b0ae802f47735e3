// Human-readable description of what a plug-in described: identity, labels, grouping,
// contexts, clips and parameters, each with the properties the plug-in set.
#pragma once

#include "tests/host/Bundle.h"

#include <ostream>

namespace testhost {

void printDescription(std::ostream& out, Plugin& plugin);
void printContext(std::ostream& out, Effect& contextDescriptor);

}  // namespace testhost

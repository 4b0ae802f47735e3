#include "platform/DisplayErrors.h"

namespace huemill {
namespace platform {

// A window closed from outside reaches the toolkit as an ordinary close here.
void catchDisplayErrors() {}
void releaseDisplayErrors() {}
bool displayFailed() { return false; }
bool displayLost() { return false; }

} // namespace platform
} // namespace huemill

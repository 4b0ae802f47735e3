#pragma once
// Errors of the display connection that the toolkit's windows live on. The system's default
// handlers end the whole process on any error of that connection and when it is lost; a window
// destroyed from outside (the window manager, a script) or a display that goes away must only
// close our window, inside a host that goes on.

namespace huemill {
namespace platform {

// From now on, errors of the toolkit's display connection are noted (displayFailed) instead of
// ending the process; errors of other connections still reach the handlers that were there
// before. Call it once the window is made: making a window resets the handlers here.
void catchDisplayErrors();
// Puts back the handlers that were there before catchDisplayErrors and forgets the failure; call
// it once the toolkit's connection is closed.
void releaseDisplayErrors();
// Whether the toolkit's connection has had an error since catchDisplayErrors.
bool displayFailed();
// Whether that connection is lost: nothing may wait for its events any more.
bool displayLost();

} // namespace platform
} // namespace huemill

#pragma once

#include <functional>
#include <string>
#include <vector>

// Starting other programs with an argument vector, never through a shell, so no character of an
// argument is ever interpreted. argv[0] is looked up on PATH when it holds no '/'.
namespace huemill {
namespace platform {

struct RunResult {
    bool started = false;
    // The wait status as system() would give it; -1 when not started or not waited for.
    int status = -1;
    // The program's exit code, or -1 when it was not started or did not exit normally.
    int exitCode = -1;
    // Its standard output, when asked for.
    std::string output;
};

// Starts the program and waits until it ends.
RunResult runAndWait(const std::vector<std::string>& argv, bool captureOutput = false);

// Starts the program and returns at once; a background thread reaps it when it ends, so it
// never lingers as a zombie, then calls onExit (when given) with its exit code (-1 when it did
// not exit normally). False when it could not be started (onExit is not called).
bool startDetached(const std::vector<std::string>& argv, std::function<void(int exitCode)> onExit = {});

// Opens an http:// or https:// address that names a host with the desktop's opener (xdg-open,
// or open on Apple), without waiting. Any other address is refused: false.
bool openWebAddress(const std::string& address);

} // namespace platform
} // namespace huemill

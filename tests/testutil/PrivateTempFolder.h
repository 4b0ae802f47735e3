#pragma once

#include <string>

// Gives the calling thread (and the threads it starts later) a shared temporary folder of its own:
// a private mount of an empty file system over it, so a test may use the fixed names there
// without other processes on the machine writing them too. Needs the right to mount (the suite
// runs as root in CI). Empty when done; otherwise why not, and the test should skip.
// Once per process: a second mount would leave files opened on the first one out of sight.
// size: the file system's room ("20m", "1m"), as tmpfs reads it; empty for the default. A
// program that runs from the folder (a checkout built there) keeps its own entry of it in sight.
std::string privateTempFolder(const std::string& size = std::string());

// The name of that entry of the shared temporary folder, or empty when the program runs elsewhere.
std::string programEntryInTempFolder();

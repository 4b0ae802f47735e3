#pragma once

#include <string>

#include "platform/Spawn.h"

// Runs one test of this test program in a process of its own and waits for it to end: for a
// disabled test that a parent test sets up, when what it checks may leave the process for good
// (a crash, a library unloaded). Its exit code is 0 when the test passed, -1 when it died.
huemill::platform::RunResult runTestInChild(const std::string& testName);

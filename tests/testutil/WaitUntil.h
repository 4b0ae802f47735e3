#pragma once

#include <functional>

// Polls done every 10 ms until it answers true or `seconds` have passed; its last answer. For
// what another thread or process does at the pace of a loaded machine: the bound only keeps a
// broken test from waiting for ever, so it is generous.
bool waitUntil(const std::function<bool()>& done, int seconds = 60);

#pragma once

#include <functional>

// Polls until done() holds, for what another thread or process does at the pace of a loaded
// machine. The bound (a minute) only keeps a broken test from waiting for ever. False when done()
// still does not hold then.
bool eventually(const std::function<bool()>& done);

#pragma once

#include <functional>

// Polls done every 10 ms until it answers true or about `seconds` have passed; its last answer.
bool waitUntil(const std::function<bool()>& done, int seconds = 10);

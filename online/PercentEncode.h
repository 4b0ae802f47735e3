#pragma once

#include <string>

// Percent-encodes every byte but the unreserved characters (letters, digits, "-", ".", "_", "~"),
// so a value reaches the service intact in a query or a form body ("a b&c" -> "a%20b%26c").
std::string percentEncode(const std::string& value);

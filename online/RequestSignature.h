#pragma once

#include <string>

// HMAC-SHA512 of message keyed with the bytes of key, as 128 upper-case hexadecimal digits.
std::string hmacSha512Hex(const std::string& key, const std::string& message);

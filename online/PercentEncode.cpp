/*
 * Encodes each byte outside the unreserved set as "%" and two upper-case hex digits.
 */
#include "online/PercentEncode.h"

namespace {

bool isUnreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

}  // namespace

std::string percentEncode(const std::string& value)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string encoded;
    // Three characters per byte is the worst case.
    encoded.reserve(value.size() * 3);
    // Reading bytes as unsigned keeps c >> 4 within 0 to 15 for bytes of 0x80 and above: 0xC3
    // gives "%C3", a space "%20".
    for (unsigned char c : value) {
        if (isUnreserved(c)) {
            encoded += static_cast<char>(c);
        } else {
            encoded += '%';
            encoded += hex[c >> 4];
            encoded += hex[c & 0x0F];
        }
    }
    return encoded;
}

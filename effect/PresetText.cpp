/*
 * Builds and parses preset texts, cutting the decoded bytes to the count or marking the text
 * corrupt when the count is too large.
 */
#include "effect/PresetText.h"

#include <cerrno>
#include <cstdlib>

#include "support/StringUtils.h"

std::string makePresetText(const unsigned char* bytes, size_t size)
{
    return std::to_string(size) + " " + base64_encode(bytes, static_cast<unsigned int>(size));
}

PresetBytes readPresetText(const std::string& text)
{
    unsigned long long count = 0;
    std::string data = text;
    const size_t blank = text.find(' ');
    if (blank != std::string::npos) {
        const std::string number = text.substr(0, blank);
        char* end = nullptr;
        errno = 0;
        // strtoull wraps "-5" to a huge value, so a count with a minus sign is ignored below, as
        // is one with no digits.
        const unsigned long long parsed = std::strtoull(number.c_str(), &end, 10);
        // A count too large to read still promises more than any text holds.
        if (errno == ERANGE)
            count = ~0ULL;
        else if (end != number.c_str() && number.find('-') == std::string::npos)
            count = parsed;
        data = text.substr(blank + 1);
    }

    PresetBytes result;
    result.bytes = base64_decodeu(data);
    // With 4 decoded bytes, count 3 keeps 3 of them; count 5 keeps all 4 and marks the text
    // corrupt.
    if (count > result.bytes.size())
        result.corrupt = true;
    else if (count != 0)
        result.bytes.resize(static_cast<size_t>(count));
    return result;
}

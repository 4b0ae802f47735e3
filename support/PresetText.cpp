/*
 * Builds and parses the preset text (decimal byte count, one blank, base64) and formats the info
 * line. readPresetText splits the text at the first blank and decodes the rest. It trims the bytes
 * to the count, or flags corrupt when the count exceeds them. estimatePresetBytes works from the
 * text's length alone.
 */
#include "support/PresetText.h"

#include <time.h>

#include "support/StringUtils.h"

std::string makePresetText(const unsigned char* bytes, size_t size)
{
    return std::to_string(size) + " " + base64_encode(bytes, static_cast<unsigned int>(size));
}

namespace {

// The value of a text of decimal digits only, the largest size_t when it overflows; 0 for
// anything else.
size_t plainCount(const std::string& text)
{
    if (text.empty())
        return 0;
    size_t value = 0;
    // Every character is checked before any is added, so "12a" gives 0, not 12.
    for (char c : text)
        if (c < '0' || c > '9')
            return 0;
    for (char c : text) {
        const size_t digit = size_t(c - '0');
        // value * 10 + digit fits only while value ≤ (max − digit) / 10. A count past that returns
        // the largest size_t, which exceeds any decoded size and is therefore flagged corrupt.
        if (value > (size_t(-1) - digit) / 10)
            return size_t(-1);
        value = value * 10 + digit;
    }
    return value;
}

}  // namespace

PresetBytes readPresetText(const std::string& text)
{
    const size_t blank = text.find(' ');
    size_t count = 0;
    std::string data = text;
    if (blank != std::string::npos) {
        count = plainCount(text.substr(0, blank));
        data = text.substr(blank + 1);
    }

    PresetBytes preset;
    preset.bytes = base64_decodeu(data);
    if (count == 0)
        return preset;
    if (count > preset.bytes.size())
        preset.corrupt = true;
    else
        preset.bytes.resize(count);
    return preset;
}

size_t estimatePresetBytes(const std::string& presetText)
{
    // length × 6 / 8 without overflow
    const size_t length = presetText.size();
    // Each full group of four characters gives three bytes, and each remaining character gives six
    // bits. For example, 10 characters give 2 × 3 + 2 × 6 / 8 = 7.
    return length / 4 * 3 + (length % 4) * 6 / 8;
}

std::string presetInfoText(int dimSize, size_t presetBytes, std::time_t now)
{
    std::string info = "Dim:" + std::to_string(dimSize);
    if (presetBytes == 0)
        return info + " No Preset";

    tzset();  // localtime_r alone may miss a changed time zone
    std::tm local{};
    localtime_r(&now, &local);
    char date[64];
    // When strftime returns 0 the buffer's content is unspecified, so the date is emptied.
    if (std::strftime(date, sizeof date, "%d-%m-%Y %H-%M-%S", &local) == 0)
        date[0] = '\0';
    return info + " Size:" + std::to_string(presetBytes / 1024) + "k " + date;
}

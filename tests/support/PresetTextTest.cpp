/*
 * Checks the preset text format. makePresetText writes the byte count, a blank and the base64 of
 * the bytes. readPresetText returns the bytes and a corrupt flag, with rules for missing, zero,
 * unreadable and oversized counts. Other cases check the byte estimate taken from a text's length,
 * and the info line in the local time zone.
 */
#include "support/PresetText.h"

#include <gtest/gtest.h>

#include <time.h>

#include <string>
#include <vector>

#include "support/StringUtils.h"
#include "tests/testutil/ScriptedProgram.h"

namespace {

using Bytes = std::vector<unsigned char>;

const Bytes kFive = {0x01, 0xFF, 0x00, 0x7F, 0x80};

std::string base64Of(const Bytes& bytes)
{
    return base64_encode(bytes.data(), static_cast<unsigned int>(bytes.size()));
}

TEST(PresetText, CountBlankAndBase64)
{
    const std::string text = makePresetText(kFive.data(), kFive.size());
    EXPECT_EQ(text, "5 " + base64Of(kFive));
    // Five bytes make one full base64 group and one group of two bytes, so 8 characters ending in
    // one '=' follow the two-character prefix.
    EXPECT_EQ(text.size(), 2u + 8u);
    EXPECT_EQ(text.back(), '=');
    EXPECT_EQ(makePresetText(nullptr, 0), "0 ");
}

TEST(PresetText, ReadingRules)
{
    const std::string data = base64Of(kFive);  // 8 characters: 6 bytes decoded
    Bytes six = kFive;
    // Decoding the 8 characters yields a sixth byte from the padding, so six holds the whole
    // decoded result.
    six.push_back(base64_decodeu(data).back());
    const struct {
        std::string text;
        Bytes bytes;
        bool corrupt;
    } cases[] = {
        {"5 " + data, kFive, false},
        {"7 " + data, six, true},           // the count promises more than the text holds
        {"6 " + data, six, false},
        {"3 " + data, Bytes(kFive.begin(), kFive.begin() + 3), false},
        {data, six, false},                 // no count: every decoded byte, "=" included
        {"0 " + data, six, false},          // a count of 0 stands for the decoded length
        {"x5 " + data, six, false},         // a count that is not a number counts as 0
        {"99999999999999999999999 " + data, six, true},  // too large to read: more than any text holds
        {"-1 " + data, six, false},
        {"", {}, false},
        {"0 ", {}, false},
        {"4 ", {}, true},
    };
    for (const auto& c : cases) {
        const PresetBytes preset = readPresetText(c.text);
        EXPECT_EQ(preset.bytes, c.bytes) << c.text;
        EXPECT_EQ(preset.corrupt, c.corrupt) << c.text;
    }
}

TEST(PresetText, RoundTripsEveryLength)
{
    // Lengths 0 to 39 meet every remainder modulo 3, so each base64 padding shape is
    // round-tripped.
    for (size_t length = 0; length < 40; ++length) {
        Bytes bytes(length);
        for (size_t i = 0; i < length; ++i)
            bytes[i] = static_cast<unsigned char>(37 * i + 11);
        const PresetBytes back = readPresetText(makePresetText(bytes.data(), bytes.size()));
        EXPECT_FALSE(back.corrupt) << length;
        EXPECT_EQ(back.bytes, bytes) << length;
    }
}

TEST(PresetText, EstimatedSizeCountsTheWholeText)
{
    const struct {
        size_t length;
        size_t estimate;
    } cases[] = {{0, 0}, {1, 0}, {2, 1}, {5, 3}, {6, 4}, {7, 5}, {100, 75}, {2731, 2048}};
    for (const auto& c : cases)
        EXPECT_EQ(estimatePresetBytes(std::string(c.length, 'A')), c.estimate) << c.length;
}

TEST(PresetText, InfoNamesSizeAndLocalTime)
{
    ScopedEnv zone("TZ", "UTC");
    tzset();
    const time_t when = 1551967509;  // 2019-03-07 14:05:09 UTC
    // Sizes show as whole kilobytes rounded down, so 1023 gives 0k, and a size of 0 replaces both
    // size and time with No Preset.
    EXPECT_EQ(presetInfoText(33, 2048, when), "Dim:33 Size:2k 07-03-2019 14-05-09");
    EXPECT_EQ(presetInfoText(33, 1023, when), "Dim:33 Size:0k 07-03-2019 14-05-09");
    EXPECT_EQ(presetInfoText(17, 75, when), "Dim:17 Size:0k 07-03-2019 14-05-09");
    EXPECT_EQ(presetInfoText(33, 0, when), "Dim:33 No Preset");
    EXPECT_EQ(presetInfoText(0, 0, when), "Dim:0 No Preset");

    // tzset is not called again, so 16-05-09 holds only if the conversion itself takes up the
    // changed TZ.
    ScopedEnv later("TZ", "UTC-2");  // two hours east of UTC
    EXPECT_EQ(presetInfoText(2, 5000, when), "Dim:2 Size:4k 07-03-2019 16-05-09");
}

}  // namespace

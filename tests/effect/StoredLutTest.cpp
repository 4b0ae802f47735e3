/*
 * Checks the stored-LUT codec on its own. encodeStoredLut turns an N-edge table of N*N*N*4 floats
 * into base64 text, and decodeStoredLut turns text, N and a double range back into a Lut. The
 * tests pin the text length for each N and require an exact round trip. They also check that the
 * range narrows to float, that any text not holding exactly one N table is refused, and that no
 * table gives empty text.
 */
#include "effect/StoredLut.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

#include "support/StringUtils.h"

namespace {

// A table whose floats exercise every bit: signs, zeros, tiny and huge values, NaN payloads.
std::shared_ptr<float[]> oddTable(int n)
{
    std::shared_ptr<float[]> table = makeLutTable(n);
    const size_t floats = size_t(n) * n * n * 4;
    for (size_t i = 0; i < floats; ++i) {
        // Each float's bits come from the index times a fixed constant, cut to 32 bits. memcpy
        // places the bits without reading them as a float.
        const uint32_t bits = static_cast<uint32_t>(i * 2654435761u);
        std::memcpy(&table[i], &bits, sizeof bits);
    }
    return table;
}

TEST(StoredLut, TextLengthFollowsTheEdgeLength)
{
    const struct {
        int n;
        size_t length;
        size_t padding;
    } cases[] = {{2, 172, 1}, {17, 104812, 1}, {33, 766656, 0}, {1, 24, 2}};
    for (const auto& c : cases) {
        const std::string text = encodeStoredLut(oddTable(c.n).get(), c.n);
        EXPECT_EQ(text.size(), c.length) << c.n;
        // With one '=' at the end of 172 characters, the last other character is at 170, and 172 -
        // 170 = 2 = padding + 1.
        EXPECT_EQ(text.size() - text.find_last_not_of('='), c.padding + 1) << c.n;
        EXPECT_EQ(text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
                  std::string::npos);
    }
}

TEST(StoredLut, DecodesTheTableBitForBit)
{
    for (int n : {1, 2, 17, 33}) {
        const auto table = oddTable(n);
        const std::optional<Lut> lut = decodeStoredLut(encodeStoredLut(table.get(), n), n, 0.25, 9.5);
        ASSERT_TRUE(lut) << n;
        EXPECT_TRUE(lut->isLoaded());
        EXPECT_EQ(lut->getDimSize(), n);
        EXPECT_EQ(lut->getInputRange0(), 0.25f);
        EXPECT_EQ(lut->getInputRange1(), 9.5f);
        EXPECT_EQ(std::memcmp(lut->getData(), table.get(), size_t(n) * n * n * 16), 0) << n;
    }
}

TEST(StoredLut, RangeNarrowsToTheFloatItCameFrom)
{
    // Passed as doubles, the bounds must come back as exactly the floats they were widened from.
    const float r0 = 0.1f, r1 = 1.7f;
    const auto table = oddTable(2);
    const std::optional<Lut> lut =
        decodeStoredLut(encodeStoredLut(table.get(), 2), 2, static_cast<double>(r0), static_cast<double>(r1));
    ASSERT_TRUE(lut);
    EXPECT_EQ(lut->getInputRange0(), r0);
    EXPECT_EQ(lut->getInputRange1(), r1);
}

TEST(StoredLut, TextThatDoesNotHoldTheTableIsRefused)
{
    const std::string two = encodeStoredLut(oddTable(2).get(), 2);
    const std::string three = encodeStoredLut(oddTable(3).get(), 3);
    // N=33 needs no padding, so appending a group or dropping a character leaves text that is not
    // one table.
    const std::string unpadded = encodeStoredLut(oddTable(33).get(), 33);
    const unsigned char shortBytes[127] = {};
    const struct {
        std::string text;
        int n;
    } cases[] = {
        {two, 3},                                  // too short for N
        {three, 2},                                // too long for N
        {two.substr(0, two.size() - 4), 2},        // one group missing
        {unpadded + "AAAA", 33},                   // one group too many
        {unpadded.substr(1), 33},
        {base64_encode(shortBytes, 127), 2},       // one byte short
        {"!" + two, 2},                            // decoding stops at once
        {"", 2},
        {two, 0},
        {two, -2},
        {two, 256},                                // beyond what a table holds
        {two, 500},
        {two, std::numeric_limits<int>::max()},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(decodeStoredLut(c.text, c.n, 0.0, 1.0)) << c.n << " " << c.text.size();
}

TEST(StoredLut, NothingToEncodeWithoutATable)
{
    EXPECT_EQ(encodeStoredLut(nullptr, 2), "");
    EXPECT_EQ(encodeStoredLut(oddTable(2).get(), 0), "");
}

}  // namespace

/*
 * Checks how a frame becomes a cell picture. cellFrame averages each 2 × 2 block of a byte or
 * float frame into one pixel. lutPicture sends that reduced frame through a LUT and packs the
 * result as RGBA bytes with full alpha.
 */
#include "manager/CellPicture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A 2-point LUT that maps every colour to itself.
Lut identityLut() {
    // Eight entries of four floats: entry i holds the cube corner whose red, green and blue are
    // bits 0, 1 and 2 of i, with alpha 1, so each corner maps to itself.
    std::shared_ptr<float[]> table(new float[8 * 4]);
    for (int i = 0; i < 8; ++i) {
        table[4 * i + 0] = float(i & 1);
        table[4 * i + 1] = float((i >> 1) & 1);
        table[4 * i + 2] = float((i >> 2) & 1);
        table[4 * i + 3] = 1.0f;
    }
    return Lut(std::move(table), 2, 0.0f, 1.0f, "identity");
}

TEST(CellPicture, EachPixelIsTheMeanOfTheBlockItStandsFor) {
    // 5 × 3 pixels of one grey component each (as RGB): odd sizes take their last row and column
    // twice.
    const std::vector<std::uint8_t> grey = {0,  40,  80,  120, 160,  //
                                            4,  44,  84,  124, 164,  //
                                            8,  48,  88,  128, 168};
    std::vector<std::uint8_t> rgb;
    for (std::uint8_t v : grey)
        rgb.insert(rgb.end(), {v, v, v});
    const CellFrame bytes = cellFrame(rgb.data(), false, 5, 3, 3);
    ASSERT_EQ(bytes.width, 2);
    ASSERT_EQ(bytes.height, 1);
    // Two 2 × 2 blocks: (0 + 40 + 4 + 44) / 4 = 22 and (80 + 120 + 84 + 124) / 4 = 102, each
    // repeated over the three channels.
    EXPECT_EQ(bytes.bytes, (std::vector<std::uint8_t>{22, 22, 22, 102, 102, 102}));

    std::vector<float> rgba(2 * 2 * 4);
    for (std::size_t i = 0; i < rgba.size(); ++i)
        rgba[i] = float(i) / 16.0f;
    const CellFrame floats = cellFrame(rgba.data(), true, 2, 2, 4);
    ASSERT_EQ(floats.floats.size(), 4u);
    for (int c = 0; c < 4; ++c)
        EXPECT_FLOAT_EQ(floats.floats[c], (c + (4 + c) + (8 + c) + (12 + c)) / 64.0f) << c;

    // A 1 × 1 frame keeps its single pixel; null data yields no bytes at all.
    const CellFrame one = cellFrame(rgb.data(), false, 1, 1, 3);
    EXPECT_EQ(one.width, 1);
    EXPECT_EQ(one.bytes, (std::vector<std::uint8_t>{0, 0, 0}));
    EXPECT_TRUE(cellFrame(nullptr, false, 5, 3, 3).bytes.empty());
}

TEST(CellPicture, PictureIsTheFrameThroughTheLutAsOpaqueBytes) {
    const std::vector<float> frame = {0.0f, 0.5f, 1.0f, 0.25f, 2.0f, -1.0f};  // 2 × 1 RGB
    CellFrame cell;
    cell.width = 2;
    cell.height = 1;
    cell.channels = 3;
    cell.floats = frame;
    EXPECT_EQ(lutPicture(cell, identityLut()),
              (std::vector<std::uint8_t>{0, 128, 255, 255, 64, 255, 0, 255}));
    // A default-made Lut gives an empty picture.
    EXPECT_TRUE(lutPicture(cell, Lut()).empty());
}

}  // namespace

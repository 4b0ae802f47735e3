/*
 * Tests the DesktopExchange helpers against an image layout and a LUT layout, each mapped from a
 * file in a scratch folder. gtest builds the fixture anew for each test, so every test starts with
 * fresh mappings. copyFrame and frameFits are checked for row order, stride and size bounds, and
 * copyClipLabel for staying inside its field. publishedLut and publishedTitle are checked for how
 * they read sizes, planes and titles. The checks that untouched bytes are 0 rely on new mappings
 * starting zeroed.
 */
#include "effect/DesktopExchange.h"
#include "effect/MemoryMappingFile.h"
#include "tests/testutil/ScratchDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// The layouts mapped from sparse files of a test's own: the image layout is 135 MB.
class DesktopExchange : public ::testing::Test {
protected:
    // Members are built in declaration order, so the folder exists before the files in it, and
    // image and lut refer into mappings made just before them.
    ScratchDir dir;
    MemoryMappingFile<ImageMapping> imageFile{dir.path() + "/", "image", int(sizeof(ImageMapping)), true, true};
    MemoryMappingFile<LutMapping> lutFile{dir.path() + "/", "lut", int(sizeof(LutMapping)), true, true};
    ImageMapping& image = *imageFile.data();
    LutMapping& lut = *lutFile.data();

    void SetUp() override
    {
        // An ASSERT failing in SetUp ends the test before its body runs.
        ASSERT_TRUE(imageFile.is_open());
        ASSERT_TRUE(lutFile.is_open());
    }
};

TEST_F(DesktopExchange, FrameRowsArePackedBottomRowFirst)
{
    // Three rows of two 4-byte pixels, the host's rows 12 bytes apart (4 bytes of padding each).
    std::vector<unsigned char> host(36);
    // Numbering from 1 keeps every host byte distinct from the zero bytes of a fresh mapping.
    for (size_t i = 0; i < host.size(); ++i)
        host[i] = static_cast<unsigned char>(i + 1);
    // Stride 12, width 2, height 3, 4 bytes a pixel: each 8-byte row is copied and its 4 padding
    // bytes skipped, so host bytes 1–8, 13–20 and 25–32 land back to back.
    ASSERT_TRUE(copyFrame(image, host.data(), 12, 2, 3, 4));
    const unsigned char expected[] = {1, 2, 3, 4, 5, 6, 7, 8, 13, 14, 15, 16, 17, 18, 19, 20,
                                      25, 26, 27, 28, 29, 30, 31, 32};
    EXPECT_EQ(0, std::memcmp(image.pixels, expected, sizeof expected));
    // The byte after the 24 copied ones stays 0: no padding and nothing beyond three rows was
    // written.
    EXPECT_EQ(image.pixels[sizeof expected], 0);

    // Rows stored top-down in the host's memory are walked with a negative stride.
    ASSERT_TRUE(copyFrame(image, host.data() + 24, -12, 2, 1, 4));
    EXPECT_EQ(0, std::memcmp(image.pixels, host.data() + 24, 8));
}

TEST_F(DesktopExchange, FrameLargerThanTheBlockIsNotCopied)
{
    // 4096×2160 at 16 bytes is 141,557,760 bytes, the whole block, so one more column or row
    // cannot fit. 65536×65536×16 is 2^36, which wraps to 0 in 32 bits and must still be refused.
    const struct {
        int width, height, bytesPerPixel;
        bool fits;
    } cases[] = {
        {4096, 2160, 16, true},   // fills the block exactly
        {1920, 1080, 16, true},
        {4097, 2160, 16, false},
        {4096, 2161, 16, false},
        {8192, 4320, 16, false},
        {65536, 65536, 16, false},  // overflows 32 bits
        {-1, 10, 4, false},
        {0, 0, 16, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(frameFits(c.width, c.height, c.bytesPerPixel), c.fits) << c.width << "x" << c.height;

    std::memset(image.pixels, 0x5A, 16);
    const unsigned char row[16] = {};
    // The 0x5A pattern shows that a frame which does not fit is refused before any byte is
    // written.
    EXPECT_FALSE(copyFrame(image, row, 0, 4097, 2160, 16));
    EXPECT_EQ(image.pixels[0], 0x5A);  // untouched
}

TEST_F(DesktopExchange, ClipLabelKeepsItsFirst256Bytes)
{
    std::memset(image.clipLabel, 'x', sizeof image.clipLabel);
    // "Timeline 1" has 10 characters, so its NUL sits at index 10 and index 11 keeps the fill.
    copyClipLabel(image, "Timeline 1");
    EXPECT_STREQ(image.clipLabel, "Timeline 1");
    EXPECT_EQ(image.clipLabel[11], 'x');  // only the NUL follows the label

    const std::string longLabel(300, 'L');
    copyClipLabel(image, longLabel);
    // A 300-byte label fills all 256 bytes with no NUL, and bytesPerPixel staying 0 shows no write
    // beyond the field.
    EXPECT_EQ(std::string(image.clipLabel, 256), std::string(256, 'L'));
    EXPECT_EQ(image.bytesPerPixel, 0);  // nothing written past the field
}

TEST_F(DesktopExchange, PublishedLutComesFromThePlanes)
{
    // Edge 2 gives 2×2×2 = 8 entries per plane; publishedLut interleaves the three planes into
    // RGBA entries with alpha 1.
    lut.lutSize = 2;
    lut.inputMin = 0.25f;
    lut.inputMax = 2.0f;
    for (int i = 0; i < 8; ++i) {
        lut.redPlane[i] = float(i);
        lut.greenPlane[i] = float(i) + 0.5f;
        lut.bluePlane[i] = -float(i);
    }
    const Lut taken = publishedLut(lut);
    ASSERT_EQ(taken.getDimSize(), 2);
    EXPECT_TRUE(taken.isLoaded());
    EXPECT_EQ(taken.getInputRange0(), 0.25f);
    EXPECT_EQ(taken.getInputRange1(), 2.0f);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(taken.getData()[4 * i + 0], float(i));
        EXPECT_EQ(taken.getData()[4 * i + 1], float(i) + 0.5f);
        EXPECT_EQ(taken.getData()[4 * i + 2], -float(i));
        EXPECT_EQ(taken.getData()[4 * i + 3], 1.0f);
    }

    // The largest edge uses every value of the planes.
    lut.lutSize = 64;
    // At edge 64 the last blue value of the plane must reach the last RGBA entry of the Lut.
    lut.bluePlane[LutMapping::kPlaneEntries - 1] = 7.0f;
    const Lut largest = publishedLut(lut);
    ASSERT_EQ(largest.getDimSize(), 64);
    EXPECT_EQ(largest.getData()[4 * (LutMapping::kPlaneEntries - 1) + 2], 7.0f);
}

TEST_F(DesktopExchange, LutSizeOutsideTheRangeIsIgnored)
{
    // Only edges from 1 to 64 are taken; anything else, both int extremes included, gives an empty
    // Lut of edge 0.
    for (int size : {0, -1, 65, 1000, INT32_MIN, INT32_MAX}) {
        lut.lutSize = size;
        EXPECT_EQ(publishedLut(lut).getDimSize(), 0) << size;
    }
    lut.lutSize = 1;
    EXPECT_EQ(publishedLut(lut).getDimSize(), 1);
}

TEST_F(DesktopExchange, TitleEndsAtItsNulOrItsField)
{
    std::strcpy(lut.title, "Film Look");
    EXPECT_EQ(publishedTitle(lut), "Film Look");

    std::memset(lut.title, 'T', sizeof lut.title);
    // With all 256 title bytes set and no NUL, the title ends at the field's end rather than
    // running into the plane data behind it.
    lut.redPlane[0] = 1.0f;  // non-zero bytes right behind the field
    EXPECT_EQ(publishedTitle(lut), std::string(256, 'T'));
}

}  // namespace

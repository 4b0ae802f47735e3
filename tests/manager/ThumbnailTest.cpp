/*
 * Tests the thumbnail code. thumbnailSize picks a thumbnail's dimensions from a frame's,
 * resizeImage samples float, byte or 16-bit pixels into a float or byte picture, and AddBorders
 * places an RGBA picture on a cleared canvas. The test frames and pictures store each pixel's own
 * coordinates in their first two channels, so a destination pixel shows which source pixel was
 * picked. Destination buffers are prefilled with marker values so that untouched bytes stand out.
 */
#include "manager/Thumbnail.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace {

// 512 wide (511 where single precision falls short), the height following the aspect; bounded
// to at most 1,024 rows and at least one pixel each way, whatever the frame's shape.
TEST(ThumbnailSize, FollowsTheFrameWidthAndAspectWithinBounds) {
    struct Case {
        int width, height, thumbWidth, thumbHeight;
    };
    // Sizes truncate rather than round. 720x576 gives 512 by 409.6, kept as 409, and 1x3 gives
    // 1,024 / 3 = 341.3 columns, kept as 341. Extreme sides such as INT_MAX must still give
    // results within the bounds.
    const Case cases[] = {
        {1920, 1080, 512, 288}, {720, 576, 512, 409}, {41, 30, 511, 374},
        {512, 512, 512, 512},   {1, 1, 512, 512},     {4096, 2160, 512, 270},
        // Portrait frames up to 1,024 rows keep the size they have always had.
        {1080, 1920, 512, 910}, {512, 1024, 512, 1024}, {1, 2, 512, 1024},
        {41, 82, 511, 1023}, {1080, 2161, 512, 1024},
        // Taller: 1,024 rows (a little less where single precision falls short), the width
        // following the aspect, at least one column.
        {500, 1001, 511, 1024}, {1, 3, 341, 1024}, {4, 1080, 3, 1024}, {3, 1000, 3, 1024},
        {2, 2000, 1, 1024}, {1, 4000, 1, 1024}, {1, 8192, 1, 1024}, {1, INT_MAX / 256, 1, 1024},
        {1, INT_MAX, 1, 1024},
        // Flatter: one row rather than none.
        {4000, 1, 512, 1}, {8192, 1, 512, 1}, {INT_MAX, 1, 512, 1}, {INT_MAX, INT_MAX, 512, 512},
    };
    for (const Case& c : cases) {
        const ThumbnailSize size = thumbnailSize(c.width, c.height);
        EXPECT_EQ(size.width, c.thumbWidth) << c.width << "x" << c.height;
        EXPECT_EQ(size.height, c.thumbHeight) << c.width << "x" << c.height;
    }
}

// A zero or negative side in either position throws std::invalid_argument.
TEST(ThumbnailSize, RejectsEmptyFrames) {
    EXPECT_THROW(thumbnailSize(0, 10), std::invalid_argument);
    EXPECT_THROW(thumbnailSize(10, 0), std::invalid_argument);
    EXPECT_THROW(thumbnailSize(-4, 10), std::invalid_argument);
}

// A float frame whose pixel (x, y) holds (x, y, 0.5[, 0]).
std::vector<float> coordinateFrame(int width, int height, int channels) {
    // The count is widened to size_t before multiplying, so it is not computed in int.
    std::vector<float> frame(static_cast<std::size_t>(width) * height * channels);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            float* p = &frame[(static_cast<std::size_t>(y) * width + x) * channels];
            p[0] = static_cast<float>(x);
            p[1] = static_cast<float>(y);
            p[2] = 0.5f;
            // An alpha of 0 lets AlphaIsAlwaysOpaque see that the output replaces alpha rather
            // than copying it.
            if (channels == 4)
                p[3] = 0.0f;
        }
    return frame;
}

TEST(ResizeImage, PicksSourcePixelsByIntegerDivision) {
    // The probes match a source column of x·(sw−1)/dw and a source row of y·(sh−1)/dh, truncated:
    // 256·1919/512 = 959.5 gives 959, and 511·1919/512 = 1915.25 gives 1915.
    const int sw = 1920, sh = 1080, dw = 512, dh = 288;
    const std::vector<float> src = coordinateFrame(sw, sh, 3);
    // Prefilled with −1 so that an unwritten destination pixel cannot pass as source coordinate 0.
    std::vector<float> dst(static_cast<std::size_t>(dw) * dh * 3, -1.0f);
    resizeImage(src.data(), dst.data(), sw, sh, dw, dh, 3);

    struct Probe {
        int x, y, sx, sy;
    };
    // Never the last source column (1919) or row (1079).
    const Probe probes[] = {
        {0, 0, 0, 0}, {1, 1, 3, 3}, {256, 144, 959, 539}, {511, 287, 1915, 1075}, {511, 0, 1915, 0},
    };
    for (const Probe& p : probes) {
        const float* px = &dst[(static_cast<std::size_t>(p.y) * dw + p.x) * 3];
        EXPECT_EQ(px[0], p.sx) << p.x << "," << p.y;
        EXPECT_EQ(px[1], p.sy) << p.x << "," << p.y;
        EXPECT_EQ(px[2], 0.5f);
    }
}

TEST(ResizeImage, BytesPickTheSamePixelsAsFloats) {
    // Widths below 256 keep every x within one byte; the same truncation applies, so 99·249/100 =
    // 246.5 gives 246.
    const int sw = 250, sh = 200, dw = 100, dh = 80;
    std::vector<unsigned char> src(static_cast<std::size_t>(sw) * sh * 3);
    for (int y = 0; y < sh; ++y)
        for (int x = 0; x < sw; ++x) {
            unsigned char* p = &src[(static_cast<std::size_t>(y) * sw + x) * 3];
            p[0] = static_cast<unsigned char>(x);
            p[1] = static_cast<unsigned char>(y);
            p[2] = 9;
        }
    // One byte past the picture must stay untouched: RGB pictures get no alpha.
    std::vector<unsigned char> dst(static_cast<std::size_t>(dw) * dh * 3 + 1, 0xEE);
    resizeImage(src.data(), dst.data(), sw, sh, dw, dh, 3);

    struct Probe {
        int x, y, sx, sy;
    };
    const Probe probes[] = {{0, 0, 0, 0}, {1, 1, 2, 2}, {99, 79, 246, 196}, {50, 40, 124, 99}};
    for (const Probe& p : probes) {
        const unsigned char* px = &dst[(static_cast<std::size_t>(p.y) * dw + p.x) * 3];
        EXPECT_EQ(px[0], p.sx) << p.x << "," << p.y;
        EXPECT_EQ(px[1], p.sy) << p.x << "," << p.y;
        EXPECT_EQ(px[2], 9);
    }
    // The sentinel after the last pixel must survive, so no fourth byte is written for
    // three-channel output.
    EXPECT_EQ(dst.back(), 0xEE);
}

TEST(ResizeImage, AlphaIsAlwaysOpaque) {
    const int sw = 40, sh = 30, dw = 16, dh = 12;
    const std::vector<float> floatSrc = coordinateFrame(sw, sh, 4);  // alpha 0 everywhere
    std::vector<float> floatDst(static_cast<std::size_t>(dw) * dh * 4);
    resizeImage(floatSrc.data(), floatDst.data(), sw, sh, dw, dh, 4);

    // Every byte here is 7, alpha included, so a copied alpha would show as 7 instead of 255.
    std::vector<unsigned char> byteSrc(static_cast<std::size_t>(sw) * sh * 4, 7);
    std::vector<unsigned char> byteDst(byteSrc.size(), 0);
    resizeImage(byteSrc.data(), byteDst.data(), sw, sh, dw, dh, 4);

    // A 16-bit source still writes into a byte destination.
    std::vector<std::uint16_t> wordSrc(static_cast<std::size_t>(sw) * sh * 4, 0x0102);
    std::vector<unsigned char> wordDst(byteSrc.size(), 0);
    resizeImage(wordSrc.data(), wordDst.data(), sw, sh, dw, dh, 4);

    for (int i = 0; i < dw * dh; ++i) {
        EXPECT_EQ(floatDst[i * 4 + 3], 1.0f);
        EXPECT_EQ(byteDst[i * 4 + 3], 255);
        // Colour bytes pass through unchanged; only alpha is forced.
        EXPECT_EQ(byteDst[i * 4 + 0], 7);
        EXPECT_EQ(wordDst[i * 4 + 3], 255);
    }
}

TEST(ResizeImage, SixteenBitComponentsKeepTheirHighByte) {
    struct Case {
        std::uint16_t in[3];
        unsigned char out[3];
    };
    // 0x00FF dropping to 0x00 shows that the low byte is discarded, not rounded into the high one.
    const Case cases[] = {
        {{0x1234, 0xABCD, 0x00FF}, {0x12, 0xAB, 0x00}},
        {{0xFFFF, 0x8000, 0x0100}, {0xFF, 0x80, 0x01}},
    };
    for (const Case& c : cases) {
        unsigned char dst[3] = {};
        // Scaling a 1x1 picture to 1x1 isolates the component conversion from the sampling.
        resizeImage(c.in, dst, 1, 1, 1, 1, 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(dst[i], c.out[i]) << std::hex << c.in[i];
    }
}

// An opaque RGBA picture whose pixel (x, y) holds (x, y, 7, 255).
std::vector<unsigned char> coordinatePicture(int width, int height) {
    // Coordinates above 255 wrap in the byte cast; the AddBorders checks cast the same way, so the
    // wide cases still compare.
    std::vector<unsigned char> picture(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            unsigned char* p = &picture[(static_cast<std::size_t>(y) * width + x) * 4];
            p[0] = static_cast<unsigned char>(x);
            p[1] = static_cast<unsigned char>(y);
            p[2] = 7;
            p[3] = 255;
        }
    return picture;
}

TEST(AddBorders, CentresCutsAndFlips) {
    struct Case {
        const char* name;
        int sw, sh, dw, dh;
        bool flip;
        // Canvas place of source pixel (x, y): (x + dx, dy ± y); rows with sign -1 count down.
        int dx, dy, rowSign;
        int copiedColumns, copiedRows;
    };
    // Offsets are half the margin, rounded down: (512 − 100) / 2 = 206, (288 − 100) / 2 = 94, and
    // the odd margins 5 and 3 give 2 and 1. Flipped, source row 0 lands on 94 + 99 = 193. A source
    // larger than the canvas is cropped from its top-left, not centred. With one row too many and
    // flipped, row 0 maps to 100 and falls off.
    const Case cases[] = {
        {"centred", 100, 100, 512, 288, false, 206, 94, 1, 100, 100},
        {"centred, flipped", 100, 100, 512, 288, true, 206, 193, -1, 100, 100},
        {"odd margins", 10, 7, 15, 10, false, 2, 1, 1, 10, 7},
        {"larger than the canvas", 600, 300, 512, 288, false, 0, 0, 1, 512, 288},
        {"larger, flipped", 600, 300, 512, 288, true, 0, 287, -1, 512, 288},
        {"one column too wide", 101, 100, 100, 100, false, 0, 0, 1, 100, 100},
        {"one row too tall, flipped", 100, 101, 100, 100, true, 0, 100, -1, 100, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<unsigned char> src = coordinatePicture(c.sw, c.sh);
        // Prefilled with 0xCC so that any pixel the call leaves alone fails the cleared check.
        std::vector<unsigned char> dst(static_cast<std::size_t>(c.dw) * c.dh * 4, 0xCC);
        AddBorders(src.data(), dst.data(), c.sw, c.sh, c.dw, c.dh, c.flip);

        // Marks the canvas pixels the source should cover; every other pixel must end as four zero
        // bytes.
        std::vector<bool> expectedOpaque(static_cast<std::size_t>(c.dw) * c.dh, false);
        for (int y = 0; y < c.sh; ++y)
            for (int x = 0; x < c.copiedColumns; ++x) {
                const int cx = x + c.dx, cy = c.dy + c.rowSign * y;
                if (cy < 0 || cy >= c.dh)
                    continue;  // the row that falls off the canvas
                if (c.rowSign > 0 && y >= c.copiedRows)
                    continue;
                expectedOpaque[static_cast<std::size_t>(cy) * c.dw + cx] = true;
                const unsigned char* p = &dst[(static_cast<std::size_t>(cy) * c.dw + cx) * 4];
                ASSERT_EQ(p[0], static_cast<unsigned char>(x)) << x << "," << y;
                ASSERT_EQ(p[1], static_cast<unsigned char>(y)) << x << "," << y;
                ASSERT_EQ(p[2], 7);
                ASSERT_EQ(p[3], 255);
            }
        for (std::size_t i = 0; i < expectedOpaque.size(); ++i)
            if (!expectedOpaque[i]) {
                ASSERT_EQ(dst[i * 4 + 0] | dst[i * 4 + 1] | dst[i * 4 + 2] | dst[i * 4 + 3], 0)
                    << "pixel " << i % c.dw << "," << i / c.dw << " should be cleared";
            }
    }
}

TEST(AddBorders, CopiesOnlyAlphaAbove128) {
    struct Case {
        unsigned char alpha;
        bool copied;
    };
    // Only alpha strictly above 128 is copied; 128 itself leaves the pixel cleared.
    const Case cases[] = {{0, false}, {1, false}, {128, false}, {129, true}, {255, true}};
    for (const Case& c : cases) {
        const unsigned char src[4] = {10, 20, 30, c.alpha};
        unsigned char dst[3 * 3 * 4];
        AddBorders(src, dst, 1, 1, 3, 3, false);
        // A 1x1 source on a 3x3 canvas sits at (1, 1), whose bytes start at 4 · (1 + 3 · 1) = 16.
        const unsigned char* centre = dst + 4 * (1 + 3 * 1);
        if (c.copied) {
            EXPECT_EQ(centre[0], 10);
            EXPECT_EQ(centre[3], c.alpha);
        } else {
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(centre[i], 0) << "alpha " << int(c.alpha);
        }
    }
}

}  // namespace

/*
 * Checks OFX::ImageProcessor::band, which splits a render window into n horizontal bands. Every
 * band keeps the window's full width, each starts where the previous one ended, and together they
 * cover each row once.
 */
#include <vector>

#include <gtest/gtest.h>

#include "ofx/ImageProcessor.h"

namespace {

// The bands of a window cover each of its rows exactly once, in order, with all its columns.
TEST(ImageProcessorBands, CoverTheWindowOnce)
{
    // The one-row windows split into 16 bands force 15 of them to be empty while staying
    // contiguous; one window has a negative origin.
    const OfxRectI windows[] = {{0, 0, 8, 1}, {0, 0, 8, 7}, {-5, -3, 2, 100}, {3, 10, 4, 11}, {0, 0, 1, 1000}};
    for (const OfxRectI& w : windows) {
        for (unsigned n : {1u, 2u, 3u, 7u, 16u}) {
            std::vector<int> hits(size_t(w.y2 - w.y1), 0);
            int expectedStart = w.y1;
            for (unsigned i = 0; i < n; ++i) {
                OfxRectI b = OFX::ImageProcessor::band(w, i, n);
                EXPECT_EQ(b.x1, w.x1);
                EXPECT_EQ(b.x2, w.x2);
                EXPECT_EQ(b.y1, expectedStart) << "bands are contiguous";
                EXPECT_LE(b.y1, b.y2);
                for (int y = b.y1; y < b.y2; ++y)
                    ++hits[size_t(y - w.y1)];
                expectedStart = b.y2;
            }
            EXPECT_EQ(expectedStart, w.y2);
            for (int h : hits)
                EXPECT_EQ(h, 1) << "window rows " << w.y1 << ".." << w.y2 << " in " << n << " bands";
        }
    }
}

TEST(ImageProcessorBands, TallWindowsDoNotOverflow)
{
    // The window is 4,000,000,000 rows, more than an int holds, yet the last band must still end
    // exactly at y2.
    OfxRectI tall{0, -2000000000, 1, 2000000000};
    OfxRectI last = OFX::ImageProcessor::band(tall, 63, 64);
    EXPECT_EQ(last.y2, tall.y2);
    EXPECT_GT(last.y2, last.y1);
}

} // namespace

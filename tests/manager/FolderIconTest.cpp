/*
 * Checks the folder icon returned by folder(): folderIconSize square RGBA pixels, stored bottom
 * row first. The first test sorts each opaque pixel by its grey into outline (0), body (157) or
 * tab (134), and requires every pixel on the shape's edge to be outline. It then compares the
 * extreme rows and columns of tab and body. The second test looks at the bottom left corner of the
 * shape's bounding box.
 */
#include "manager/FolderIcon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

namespace {

// Pixel (x, row) of the icon, rows counted from the bottom as stored.
const std::uint8_t* pixel(int x, int row) {
    // Four bytes per pixel, in rows of folderIconSize pixels each.
    return folder() + 4 * (row * folderIconSize + x);
}

bool opaque(int x, int row) {
    // Points off the icon count as transparent, so opaque pixels on the icon's border count as
    // edge pixels.
    if (x < 0 || row < 0 || x >= folderIconSize || row >= folderIconSize)
        return false;
    return pixel(x, row)[3] == 255;
}

TEST(FolderIcon, IsAGreyFolderWithADarkerTabAndABlackOutline) {
    int body = 0, tab = 0, outline = 0;
    // Each extreme starts at a value that any real row or column replaces.
    int bodyTop = -1, tabBottom = INT_MAX, tabRight = -1, bodyLeft = INT_MAX, bodyRight = -1;
    for (int row = 0; row < folderIconSize; ++row)
        for (int x = 0; x < folderIconSize; ++x) {
            const std::uint8_t* p = pixel(x, row);
            ASSERT_TRUE(p[3] == 0 || p[3] == 255) << "pixel " << x << "," << row;
            if (p[3] == 0) {
                EXPECT_EQ(p[0] | p[1] | p[2], 0) << "transparent pixels are cleared";
                continue;
            }
            ASSERT_TRUE(p[0] == p[1] && p[1] == p[2]) << "grey only";
            // An edge pixel has at least one of its four neighbours transparent or off the icon.
            const bool edge = !opaque(x - 1, row) || !opaque(x + 1, row) ||
                              !opaque(x, row - 1) || !opaque(x, row + 1);
            if (edge) {
                EXPECT_EQ(p[0], 0) << "outline at " << x << "," << row;
            }
            if (p[0] == 0) {
                ++outline;
            } else if (p[0] == 157) {
                ++body;
                bodyTop = std::max(bodyTop, row);
                bodyLeft = std::min(bodyLeft, x);
                bodyRight = std::max(bodyRight, x);
            } else {
                ASSERT_EQ(p[0], 134) << "body, tab or outline colours only";
                ++tab;
                tabBottom = std::min(tabBottom, row);
                tabRight = std::max(tabRight, x);
            }
        }
    EXPECT_GT(body, tab);
    EXPECT_GT(tab, 0);
    EXPECT_GT(outline, 0);
    // The tab sits above the body (higher rows, the picture being stored bottom row first), at
    // its left.
    EXPECT_GT(tabBottom, bodyTop);
    // The tab's rightmost column must lie left of the body's middle column; for example, a body
    // spanning columns 2 to 29 gives 15.
    EXPECT_LT(tabRight, (bodyLeft + bodyRight) / 2);
    // A transparent ground round the folder.
    EXPECT_FALSE(opaque(0, 0));
    EXPECT_FALSE(opaque(folderIconSize - 1, folderIconSize - 1));
}

TEST(FolderIcon, HasRoundedCorners) {
    int bottomRow = INT_MAX, left = INT_MAX;
    for (int row = 0; row < folderIconSize; ++row)
        for (int x = 0; x < folderIconSize; ++x)
            if (opaque(x, row)) {
                bottomRow = std::min(bottomRow, row);
                left = std::min(left, x);
            }
    // The bounding box's bottom left corner lies outside the shape.
    EXPECT_FALSE(opaque(left, bottomRow));
    // The pixel a tenth of the icon's size to the right on that row is opaque, so the rounding is
    // narrower than that.
    EXPECT_TRUE(opaque(left + folderIconSize / 10, bottomRow));
}

}  // namespace

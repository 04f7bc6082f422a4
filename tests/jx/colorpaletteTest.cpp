/*
 * Checks the table of 64 colours and the search from a colour back to its cell.
 */
#include "jx/colorpalette.h"

#include <gtest/gtest.h>

#include <set>

TEST(colorpaletteTest, SixtyFourDistinctColoursRowByRow)
{
    const auto& colors = PaletteColors();
    // A set drops duplicates, so 64 entries mean that each colour has one cell.
    EXPECT_EQ(std::set<COLORREF>(colors.begin(), colors.end()).size(), 64u);
    EXPECT_EQ(colors[0], 0xFFFFFFu);
    EXPECT_EQ(colors[4], 0x0000FFu) << "red, as 0x00BBGGRR";
    EXPECT_EQ(colors[8], 0xFF0000u) << "the second row starts with blue";
    EXPECT_EQ(colors[63], 0x280050u);
}

TEST(colorpaletteTest, ColoursFindTheirCell)
{
    EXPECT_EQ(FindPaletteCell(0xFFFFFF), 0);
    EXPECT_EQ(FindPaletteCell(0x000000), 3);
    EXPECT_EQ(FindPaletteCell(0xE000E0), 46);
    // A colour outside the table gives -1, not the nearest cell.
    EXPECT_EQ(FindPaletteCell(0x123456), -1);
}

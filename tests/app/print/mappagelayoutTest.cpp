/*
 * Checks that LayOutMapPages takes at least the pages asked for, adds more when the image needs
 * them, and centres the image on that grid.
 */
#include "app/print/mappagelayout.h"

#include <gtest/gtest.h>

namespace {

TEST(MapPageLayout, TheImageLiesInTheMiddleOfWholePages)
{
    struct Row {
        const char* name;
        int width, height, across, down;
        CSize grid;
        CRect image;
    } rows[] = {
        {"fits one page", 800, 600, 1, 1, CSize(1000, 1400), CRect(100, 400, 900, 1000)},
        {"narrower than the pages asked for", 1200, 1400, 2, 1, CSize(2000, 1400), CRect(400, 0, 1600, 1400)},
        {"more than the pages asked for", 2500, 100, 1, 1, CSize(3000, 1400), CRect(250, 650, 2750, 750)},
        {"a whole number of pages", 2000, 2800, 2, 2, CSize(2000, 2800), CRect(0, 0, 2000, 2800)},
    };
    for (const Row& row : rows) {
        // With pages 1000 wide, an image of 2500 needs three although one was asked for, and (3000
        // - 2500) / 2 puts its left edge at 250.
        const MapPageLayout layout = LayOutMapPages(row.width, row.height, CSize(1000, 1400), row.across, row.down);
        EXPECT_EQ(layout.grid, row.grid) << row.name;
        EXPECT_EQ(layout.image, row.image) << row.name;
    }
    // Without a printable area the grid is the image.
    const MapPageLayout none = LayOutMapPages(300, 200, CSize(0, 0), 2, 2);
    // A page size of zero can't divide the image, so the pages asked for are ignored.
    EXPECT_EQ(none.grid, CSize(300, 200));
    EXPECT_EQ(none.image, CRect(0, 0, 300, 200));
}

} // namespace

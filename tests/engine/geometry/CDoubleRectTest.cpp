/*
 * Checks that a rectangle contains its left and top edges but not its right and bottom ones, for
 * double and integer points alike, so two rectangles side by side do not both claim a point on
 * their common edge.
 */
#include "engine/geometry/CDoubleRect.h"

#include <gtest/gtest.h>

TEST(CDoubleRect, PointTestsIncludeLowerAndExcludeUpperEdges)
{
    const CDoubleRect rect(0, 0, 10, 10);
    EXPECT_EQ(rect.Width(), 10.0);
    EXPECT_EQ(rect.Height(), 10.0);
    struct Row {
        double x, y;
        BOOL inside;
    } rows[] = {{0, 0, TRUE}, {9.999, 9.999, TRUE}, {10, 5, FALSE}, {5, 10, FALSE}, {-0.001, 5, FALSE}};
    for (const Row& row : rows) {
        EXPECT_EQ(IsPointInRect(rect, CDoublePoint(row.x, row.y)), row.inside) << row.x << "," << row.y;
    }
    EXPECT_TRUE(rect.PtInRect(POINT{0, 9}));
    EXPECT_FALSE(rect.PtInRect(POINT{10, 0}));
    EXPECT_FALSE(rect.PtInRect(POINT{0, 10}));

    CDoubleRect other(1, 2, 3, 4);
    other.SetRectEmpty();
    EXPECT_EQ(other.left + other.top + other.right + other.bottom, 0.0);
}

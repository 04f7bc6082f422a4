/*
 * Checks the clipping of a segment to a box: first the outcode, which tells the sides a point lies
 * beyond, then the clipping itself, once for each row of a table. ClipSegmentToBox moves the end
 * points in place and returns whether anything is left to see, so the test works on copies.
 */
#include "kavel/clip.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

using kavel::ClipSegmentToBox;
using kavel::ComputeOutcode;

const RECT kBox = {0, 0, 100, 100};

// POINT is byte-packed: compare its coordinates by value.
std::pair<int, int> XY(const POINT& p)
{
    int x = p.x, y = p.y;
    return {x, y};
}

// The edges at 0 and 100 belong to the box; -1 and 101 are the first values outside. Beyond a
// corner two bits are set together.
TEST(ComputeOutcodeTest, EdgesAreInside)
{
    EXPECT_EQ(ComputeOutcode(kBox, 0, 0), 0);
    EXPECT_EQ(ComputeOutcode(kBox, 100, 100), 0);
    EXPECT_EQ(ComputeOutcode(kBox, -1, 50), kavel::OUT_LEFT);
    EXPECT_EQ(ComputeOutcode(kBox, 101, 50), kavel::OUT_RIGHT);
    EXPECT_EQ(ComputeOutcode(kBox, 50, 101), kavel::OUT_BOTTOM);
    EXPECT_EQ(ComputeOutcode(kBox, 50, -1), kavel::OUT_TOP);
    EXPECT_EQ(ComputeOutcode(kBox, -1, -1), kavel::OUT_LEFT | kavel::OUT_TOP);
    EXPECT_EQ(ComputeOutcode(kBox, 101, 101), kavel::OUT_RIGHT | kavel::OUT_BOTTOM);
}

struct ClipCase {
    const char* name;
    POINT p0, p1;
    bool visible;
    POINT q0, q1;
};

class ClipSegmentToBoxTest : public testing::TestWithParam<ClipCase> {};

TEST_P(ClipSegmentToBoxTest, Clips)
{
    const ClipCase& c = GetParam();
    POINT p0 = c.p0, p1 = c.p1;
    ASSERT_EQ(ClipSegmentToBox(kBox, p0, p1), c.visible);
    // The end points of a hidden segment are not checked, so such rows leave q0 and q1 empty.
    if (!c.visible)
        return;
    EXPECT_EQ(XY(p0), XY(c.q0));
    EXPECT_EQ(XY(p1), XY(c.q1));
}

// In "pastTheCorner" the ends lie beyond different sides, yet the line passes x 0 at y -5 and
// misses the box. In "topEdge" y 0 is halfway, so x is 50 + 10 x 50 / 100 = 55. The row names
// become test names, so they must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClipSegmentToBoxTest,
    testing::Values(
        ClipCase{"inside", {10, 20}, {30, 40}, true, {10, 20}, {30, 40}},
        ClipCase{"onTheEdges", {0, 0}, {100, 100}, true, {0, 0}, {100, 100}},
        ClipCase{"startLeft", {-10, 5}, {10, 5}, true, {0, 5}, {10, 5}},
        ClipCase{"endLeftKeepsTheOrder", {10, 5}, {-10, 5}, true, {10, 5}, {0, 5}},
        ClipCase{"wholeSegmentLeft", {-20, 5}, {-10, 50}, false, {}, {}},
        ClipCase{"bothEndsOut", {-10, -10}, {110, 110}, true, {0, 0}, {100, 100}},
        ClipCase{"pastTheCorner", {-10, 5}, {5, -10}, false, {}, {}},
        // (0 - 10) x 3 / 7 = -4.29 truncates to -4, not -5.
        ClipCase{"quotientTruncatedTowardZero", {-3, 10}, {4, 0}, true, {0, 6}, {4, 0}},
        ClipCase{"bottomThenLeft", {-50, 150}, {50, 50}, true, {0, 100}, {50, 50}},
        ClipCase{"topEdge", {50, -50}, {60, 50}, true, {55, 0}, {60, 50}},
        // Differences beyond 32 bits: the far end gets trunc(-49.9999975) = -49.
        ClipCase{"farEnds", {-2000000000, 0}, {2000000000, 100}, true, {0, 50}, {100, 51}}),
    [](const testing::TestParamInfo<ClipCase>& info) { return info.param.name; });

} // namespace

#include "platform/base/wintypes.h"

#include <gtest/gtest.h>

namespace {

// Rectangles as a packed record can hold them: at odd addresses, where a
// reference to one of their fields would be misaligned.
#pragma pack(push, 1)
struct OddRects {
    char pad;
    RECT a;
    char pad2;
    RECT b;
    char pad3;
    RECT out;
};
#pragma pack(pop)

bool Same(const RECT& r, LONG left, LONG top, LONG right, LONG bottom)
{
    return r.left == left && r.top == top && r.right == right && r.bottom == bottom;
}

} // namespace

TEST(RectHelpers, CombineRectanglesThatLieUnaligned)
{
    OddRects rects{};
    rects.a = {0, 0, 10, 10};
    rects.b = {5, 2, 20, 8};
    EXPECT_TRUE(IntersectRect(&rects.out, &rects.a, &rects.b));
    EXPECT_TRUE(Same(rects.out, 5, 2, 10, 8));
    EXPECT_TRUE(UnionRect(&rects.out, &rects.a, &rects.b));
    EXPECT_TRUE(Same(rects.out, 0, 0, 20, 10));
}

// Filled shapes: rectangles with and without a pen, ellipses and arcs,
// polygons under the top-left fill rule and both fill modes.
#include "platform/gdi/winapi/wingdi.h"

#include "tests/platform/gdi/TestCanvas.h"

#include <gtest/gtest.h>

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);

// Gives each test a white 40 by 40 canvas with a red brush selected. The pen stays the default
// black one, so outlines and fills can be told apart by colour.
class ShapesTest : public testing::Test {
protected:
    ShapesTest() : canvas(40, 40)
    {
        brush = CreateSolidBrush(kRed);
        SelectObject(canvas.dc(), brush);
    }
    // This body runs before the canvas member is destroyed, so the DC is still there to take the
    // brush out of before deleting it.
    ~ShapesTest() override
    {
        SelectObject(canvas.dc(), GetStockObject(WHITE_BRUSH));
        DeleteObject(brush);
    }
    TestCanvas canvas;
    HBRUSH brush;
};

TEST_F(ShapesTest, RectangleFramesWithThePenAndFillsInside)
{
    Rectangle(canvas.dc(), 5, 6, 15, 12);
    for (int y = 6; y < 12; ++y)
        for (int x = 5; x < 15; ++x) {
            // The box is half-open: right 15 and bottom 12 are exclusive, so the frame's last
            // column is 14 and its last row 11.
            const bool edge = x == 5 || x == 14 || y == 6 || y == 11;
            EXPECT_EQ(canvas.At(x, y), edge ? kBlack : kRed) << x << "," << y;
        }
    EXPECT_EQ(canvas.Ink().size(), 10u * 6u) << "right and bottom edges are left out";
}

TEST_F(ShapesTest, RectangleWithoutAPenFillsOnePixelLess)
{
    SelectObject(canvas.dc(), GetStockObject(NULL_PEN));
    Rectangle(canvas.dc(), 5, 6, 15, 12);
    // With no pen the fill stops one pixel short of where the frame would have ended: columns 5 to
    // 13 and rows 6 to 10, 45 pixels.
    EXPECT_EQ(canvas.PixelsOf(kRed).size(), 9u * 5u);
    EXPECT_EQ(canvas.At(5, 6), kRed);
    EXPECT_EQ(canvas.At(13, 10), kRed);
    EXPECT_EQ(canvas.At(14, 10), kWhite);
}

TEST_F(ShapesTest, ReversedCornersDrawTheSameRectangle)
{
    TestCanvas other(40, 40);
    // A brush, unlike a bitmap, may be selected into two DCs at once.
    SelectObject(other.dc(), brush);
    Rectangle(canvas.dc(), 5, 6, 15, 12);
    Rectangle(other.dc(), 15, 12, 5, 6);
    EXPECT_EQ(canvas.Ink(), other.Ink());
    SelectObject(other.dc(), GetStockObject(WHITE_BRUSH));
}

TEST_F(ShapesTest, InsideFramePenKeepsAWideFrameInsideTheBox)
{
    // A pen centred on the edge would spill outside the box; this style moves the whole width
    // inward.
    HPEN pen = CreatePen(PS_INSIDEFRAME, 4, kBlack);
    SelectObject(canvas.dc(), pen);
    SelectObject(canvas.dc(), GetStockObject(NULL_BRUSH));
    Rectangle(canvas.dc(), 5, 5, 25, 25);
    int l, t, r, b;
    ASSERT_TRUE(canvas.InkBox(&l, &t, &r, &b));
    EXPECT_EQ(l, 5);
    EXPECT_EQ(t, 5);
    EXPECT_EQ(r, 24);
    EXPECT_EQ(b, 24);
    // The top side covers rows 5 to 8, so row 8 is its last. Row 10 is inside and stays white
    // because the brush is null.
    EXPECT_EQ(canvas.At(15, 8), kBlack);
    EXPECT_EQ(canvas.At(15, 10), kWhite);
    SelectObject(canvas.dc(), GetStockObject(BLACK_PEN));
    DeleteObject(pen);
}

TEST_F(ShapesTest, EllipseStaysInItsBoxAndIsSymmetric)
{
    Ellipse(canvas.dc(), 4, 6, 31, 21);
    int l, t, r, b;
    ASSERT_TRUE(canvas.InkBox(&l, &t, &r, &b));
    EXPECT_EQ(l, 4);
    EXPECT_EQ(t, 6);
    EXPECT_EQ(r, 30);
    EXPECT_EQ(b, 20);
    for (const auto& [x, y] : canvas.Ink()) {
        // The drawn columns run from 4 to 30 and the rows from 6 to 20, so mirrored coordinates
        // add up to 34 and 26. Comparing colours rather than mere ink checks outline and fill
        // together.
        EXPECT_EQ(canvas.At(34 - x, y), canvas.At(x, y)) << x << "," << y;
        EXPECT_EQ(canvas.At(x, 26 - y), canvas.At(x, y)) << x << "," << y;
    }
    EXPECT_EQ(canvas.At(17, 13), kRed);
    EXPECT_EQ(canvas.At(17, 6), kBlack);
    EXPECT_EQ(canvas.At(4, 6), kWhite) << "corners are outside";
}

TEST_F(ShapesTest, ArcWithEqualStartAndEndIsTheWholeOutline)
{
    TestCanvas outline(40, 40);
    SelectObject(outline.dc(), GetStockObject(NULL_BRUSH));
    Ellipse(outline.dc(), 5, 5, 30, 30);
    // Start and end are the same point, (30, 17). That means a full turn, not an empty arc.
    Arc(canvas.dc(), 5, 5, 30, 30, 30, 17, 30, 17);
    EXPECT_EQ(canvas.Ink(), outline.Ink());
    EXPECT_TRUE(canvas.PixelsOf(kRed).empty()) << "arcs do not fill";
}

TEST_F(ShapesTest, ArcRunsCounterClockwiseFromStartToEnd)
{
    // From the right (3 o'clock) to the top: the upper right quarter.
    Arc(canvas.dc(), 0, 0, 31, 31, 40, 15, 15, 0);
    // The ellipse covers 0 to 30 with its centre at (15, 15). One pixel of slack is left on the
    // sides of the quarter where the arc begins and ends.
    for (const auto& [x, y] : canvas.Ink()) {
        EXPECT_GE(x, 14) << x << "," << y;
        EXPECT_LE(y, 16) << x << "," << y;
    }
    EXPECT_EQ(canvas.At(30, 15), kBlack);
    EXPECT_EQ(canvas.At(15, 0), kBlack);
}

TEST_F(ShapesTest, PolygonsSharingAnEdgeShareNoPixel)
{
    // Under XOR a pixel filled by both would come back.
    SelectObject(canvas.dc(), GetStockObject(NULL_PEN));
    // The mode applies to brush fills as well. Red XOR white is cyan, which counts as ink, and a
    // second pass over the same pixel restores white.
    SetROP2(canvas.dc(), R2_XORPEN);
    const POINT left[] = {{2, 2}, {20, 5}, {14, 35}, {3, 30}};
    // The first and last points repeat the edge from (20, 5) to (14, 35) of the left polygon.
    const POINT right[] = {{20, 5}, {38, 3}, {36, 36}, {14, 35}};
    Polygon(canvas.dc(), left, 4);
    const std::size_t leftCount = canvas.Ink().size();
    Polygon(canvas.dc(), right, 4);
    const std::size_t both = canvas.Ink().size();
    TestCanvas alone(40, 40);
    SelectObject(alone.dc(), brush);
    SelectObject(alone.dc(), GetStockObject(NULL_PEN));
    Polygon(alone.dc(), right, 4);
    // Each pixel filled by both polygons would lower the sum by two, so equality proves there is
    // no overlap.
    EXPECT_EQ(both, leftCount + alone.Ink().size());
    SelectObject(alone.dc(), GetStockObject(WHITE_BRUSH));
}

TEST_F(ShapesTest, AxisAlignedPolygonFillsLeftAndTopEdgesOnly)
{
    SelectObject(canvas.dc(), GetStockObject(NULL_PEN));
    const POINT square[] = {{3, 4}, {13, 4}, {13, 9}, {3, 9}};
    Polygon(canvas.dc(), square, 4);
    // Columns 3 to 12 and rows 4 to 8 are filled, 50 pixels; the edges at x = 13 and y = 9 belong
    // to the neighbouring shape.
    EXPECT_EQ(canvas.PixelsOf(kRed).size(), 10u * 5u);
    EXPECT_EQ(canvas.At(3, 4), kRed);
    EXPECT_EQ(canvas.At(13, 4), kWhite);
    EXPECT_EQ(canvas.At(3, 9), kWhite);
}

TEST_F(ShapesTest, PolyPolygonFillModes)
{
    SelectObject(canvas.dc(), GetStockObject(NULL_PEN));
    // Two squares, the inner one in the same direction as the outer.
    const POINT pts[] = {{2, 2}, {30, 2}, {30, 30}, {2, 30}, {10, 10}, {20, 10}, {20, 20}, {10, 20}};
    // Splits the point list: the first four points are the outer square, the next four the inner
    // one.
    const INT counts[] = {4, 4};
    PolyPolygon(canvas.dc(), pts, counts, 2);
    // A point in the middle is enclosed twice. Alternate mode, the default, treats an even count
    // as outside; winding mode adds the two like directions to 2, which is not zero.
    EXPECT_EQ(canvas.At(15, 15), kWhite) << "alternate: the inner square is a hole";
    EXPECT_EQ(canvas.At(5, 5), kRed);
    // Wiped so that red left from the first pass cannot satisfy the winding check.
    canvas.Fill(kWhite);
    SetPolyFillMode(canvas.dc(), WINDING);
    PolyPolygon(canvas.dc(), pts, counts, 2);
    EXPECT_EQ(canvas.At(15, 15), kRed) << "winding: same direction fills";
}

TEST_F(ShapesTest, PolygonOutlineIsClosedWithThePen)
{
    SelectObject(canvas.dc(), GetStockObject(NULL_BRUSH));
    const POINT tri[] = {{5, 5}, {30, 5}, {5, 30}};
    Polygon(canvas.dc(), tri, 3);
    // The closing edge back to the first point is drawn; every vertex once.
    EXPECT_EQ(canvas.At(5, 20), kBlack);
    EXPECT_EQ(canvas.At(5, 5), kBlack);
    EXPECT_EQ(canvas.At(17, 18), kBlack);
}

TEST_F(ShapesTest, ShapesFarLargerThanTheBitmapDrawOnlyWhatShows)
{
    // A zoomed-in map can ask for circles and boxes millions of pixels
    // across; only the rows and columns that show are worked on.
    const int big = 200000000;
    // The coordinates fit in 32 bits, but the square of the radius is 4 * 10^16 and the product of
    // two such squares exceeds even 64 bits.
    Ellipse(canvas.dc(), -big, -big, big, big);
    EXPECT_EQ(canvas.Count(kRed), 40 * 40) << "the bitmap lies inside the ellipse";
    canvas.Fill(kWhite);
    Rectangle(canvas.dc(), 10, -big, big, 30);
    // Only the left side at column 10 and the bottom side at row 29 cross the canvas; the other
    // two are far outside.
    EXPECT_EQ(canvas.At(10, 5), kBlack);
    EXPECT_EQ(canvas.At(20, 29), kBlack);
    EXPECT_EQ(canvas.At(20, 20), kRed);
    canvas.Fill(kWhite);
    // Equal end points again give the full outline. At this radius the curve drops about a
    // millionth of a pixel by column 20, so it looks like a straight row.
    Arc(canvas.dc(), -big, 5, big, 2 * big, 0, 0, 0, 0);
    EXPECT_EQ(canvas.At(20, 5), kBlack) << "the top of the ellipse runs along row 5";
    EXPECT_EQ(canvas.At(20, 20), kWhite);
    const RECT r{-big, -big, big, big};
    DrawFocusRect(canvas.dc(), &r);
    EXPECT_EQ(canvas.At(20, 20), kWhite);
}

TEST_F(ShapesTest, SetPixelAndGetPixelRespectTheClip)
{
    IntersectClipRect(canvas.dc(), 0, 0, 10, 10);
    EXPECT_EQ(SetPixel(canvas.dc(), 3, 3, RGB(1, 2, 3)), RGB(1, 2, 3));
    EXPECT_EQ(GetPixel(canvas.dc(), 3, 3), RGB(1, 2, 3));
    // A pixel outside the clip is refused with CLR_INVALID, and the bitmap itself keeps its white,
    // as the last check shows.
    EXPECT_EQ(SetPixel(canvas.dc(), 20, 20, RGB(1, 2, 3)), CLR_INVALID);
    EXPECT_EQ(GetPixel(canvas.dc(), 20, 20), CLR_INVALID);
    EXPECT_EQ(canvas.At(20, 20), kWhite);
}

}  // namespace

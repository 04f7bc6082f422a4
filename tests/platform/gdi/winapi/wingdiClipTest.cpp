// Clipping: clip rectangles in logical units, excluded rectangles, clip
// regions in device units, the clip box, and regions from paths.
#include "platform/gdi/winapi/wingdi.h"

#include "tests/platform/gdi/TestCanvas.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Exercises clipping, regions and paths mostly by drawing black on small white bitmaps and reading
// the pixels back. The clip tests set a clip on a canvas's device context, flood it through the
// shared fill helper and compare what was painted, or ask for the clip box. The region tests
// combine region handles directly or compare them with drawn shapes. Path tests record between
// BeginPath and EndPath, then make one call that consumes the path. Regions, fonts and brushes
// created here belong to the test, which deletes them at its end.
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// BLACKNESS needs no brush, and the rectangle reaches far past the small canvases even with a
// shifted origin, so the clip alone decides which pixels turn black.
void FillAll(HDC dc) { PatBlt(dc, -100, -100, 1000, 1000, BLACKNESS); }

TEST(Clip, IntersectAndExcludeRectangles)
{
    TestCanvas canvas(30, 30);
    HDC dc = canvas.dc();
    EXPECT_EQ(IntersectClipRect(dc, 5, 5, 25, 25), SIMPLEREGION);
    // Cutting a hole out of the square leaves a ring, which no single rectangle can describe,
    // hence the complex result.
    EXPECT_EQ(ExcludeClipRect(dc, 10, 10, 20, 20), COMPLEXREGION);
    FillAll(dc);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) {
            // Right and bottom edges are exclusive: pixels 5 to 24 are kept, 10 to 19 are cut out,
            // and 25 stays white.
            const bool inside = x >= 5 && x < 25 && y >= 5 && y < 25 && !(x >= 10 && x < 20 && y >= 10 && y < 20);
            EXPECT_EQ(canvas.At(x, y), inside ? kBlack : kWhite) << x << "," << y;
        }
}

TEST(Clip, ClipBoxIsInLogicalUnits)
{
    TestCanvas canvas(100, 80);
    HDC dc = canvas.dc();
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 1, 1, nullptr);
    SetViewportExtEx(dc, 2, 2, nullptr);
    // With two pixels to a unit and the origin at 10, logical is 10 + device / 2, so the 100 x 80
    // bitmap spans 10 to 60 and 10 to 50.
    SetWindowOrgEx(dc, 10, 10, nullptr);
    RECT box;
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    EXPECT_EQ(box.left, 10);
    EXPECT_EQ(box.top, 10);
    EXPECT_EQ(box.right, 60);
    EXPECT_EQ(box.bottom, 50);
    // The bottom of 100 would be device (100 - 10) * 2 = 180, past the 80 rows of the bitmap.
    IntersectClipRect(dc, 20, 15, 30, 100);
    GetClipBox(dc, &box);
    EXPECT_EQ(box.left, 20);
    EXPECT_EQ(box.top, 15);
    EXPECT_EQ(box.right, 30);
    EXPECT_EQ(box.bottom, 50) << "cut at the bitmap";
}

TEST(Clip, EmptyClipDrawsNothingAndSaysSo)
{
    TestCanvas canvas(10, 10);
    HDC dc = canvas.dc();
    IntersectClipRect(dc, 0, 0, 5, 5);
    // Intersecting can only shrink the clip, and 6 to 9 shares nothing with 0 to 5.
    EXPECT_EQ(IntersectClipRect(dc, 6, 6, 9, 9), NULLREGION);
    RECT box;
    EXPECT_EQ(GetClipBox(dc, &box), NULLREGION);
    // An empty clip must not be mistaken for no clip, which would let this fill paint the whole
    // bitmap.
    FillAll(dc);
    EXPECT_TRUE(canvas.Ink().empty());
    EXPECT_FALSE(PtVisible(dc, 1, 1));
}

TEST(Clip, SelectClipRgnCopiesTheRegionAndNullRemovesIt)
{
    TestCanvas canvas(20, 20);
    HDC dc = canvas.dc();
    HRGN rgn = CreateRectRgn(2, 2, 6, 6);
    SelectClipRgn(dc, rgn);
    // Changing the region afterwards does not change the clip.
    OffsetRgn(rgn, 10, 10);
    FillAll(dc);
    EXPECT_EQ(canvas.Count(kBlack), 16);
    // A clip that had moved with the region would also give 4 x 4 = 16 pixels, so the position has
    // to be checked as well as the count.
    EXPECT_EQ(canvas.At(3, 3), kBlack);
    // GetClipRgn writes into a region that already exists, so an empty one is made first. It
    // returns 1 when a clip was copied and 0 when there is none, not a region type.
    HRGN got = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetClipRgn(dc, got), 1);
    RECT box;
    GetRgnBox(got, &box);
    EXPECT_EQ(box.left, 2);
    SelectClipRgn(dc, nullptr);
    EXPECT_EQ(GetClipRgn(dc, got), 0);
    FillAll(dc);
    EXPECT_EQ(canvas.Count(kBlack), 400);
    DeleteObject(rgn);
    DeleteObject(got);
}

TEST(Clip, ClipRegionsAreInDevicePixelsWhateverTheMapping)
{
    TestCanvas canvas(20, 20);
    HDC dc = canvas.dc();
    // Logical 0 is now device 10. A region taken as logical would let pixels 10 to 14 through
    // instead of 0 to 4.
    SetViewportOrgEx(dc, 10, 10, nullptr);
    HRGN rgn = CreateRectRgn(0, 0, 5, 5);
    SelectClipRgn(dc, rgn);
    FillAll(dc);
    EXPECT_EQ(canvas.At(2, 2), kBlack);
    EXPECT_EQ(canvas.At(12, 12), kWhite);
    RECT box;
    GetClipBox(dc, &box);
    EXPECT_EQ(box.left, -10) << "the clip box is logical";
    DeleteObject(rgn);
}

TEST(Regions, CombineOffsetAndTest)
{
    HRGN a = CreateRectRgn(0, 0, 10, 10);
    HRGN b = CreateRectRgn(5, 5, 15, 15);
    // CombineRgn replaces the contents of an existing region, so the destination starts as an
    // empty one and is reused for each operation.
    HRGN r = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(CombineRgn(r, a, b, RGN_AND), SIMPLEREGION);
    RECT box;
    GetRgnBox(r, &box);
    EXPECT_EQ(box.left, 5);
    EXPECT_EQ(box.right, 10);
    // XOR drops the shared square from 5 to 9, where (7, 7) lies, and keeps the two L-shaped
    // remainders.
    EXPECT_EQ(CombineRgn(r, a, b, RGN_XOR), COMPLEXREGION);
    EXPECT_FALSE(PtInRegion(r, 7, 7));
    EXPECT_TRUE(PtInRegion(r, 2, 2));
    EXPECT_TRUE(PtInRegion(r, 12, 12));
    // The difference is a without b, so the order of the sources matters: (12, 12) belongs to b
    // alone.
    EXPECT_EQ(CombineRgn(r, a, b, RGN_DIFF), COMPLEXREGION);
    EXPECT_FALSE(PtInRegion(r, 12, 12));
    EXPECT_EQ(CombineRgn(r, a, nullptr, RGN_COPY), SIMPLEREGION);
    EXPECT_TRUE(EqualRgn(r, a));
    OffsetRgn(r, 100, 0);
    EXPECT_TRUE(PtInRegion(r, 105, 5));
    EXPECT_FALSE(PtInRegion(r, 10, 5)) << "right edges lie outside";
    EXPECT_EQ(CombineRgn(r, a, a, 99), ERROR);
    for (HRGN h : {a, b, r})
        DeleteObject(h);
}

TEST(Regions, PolygonRegionHoldsThePixelsThePolygonFills)
{
    const POINT tri[] = {{3, 2}, {28, 9}, {8, 27}};
    HRGN rgn = CreatePolygonRgn(tri, 3, ALTERNATE);
    TestCanvas canvas(32, 32);
    // Without a pen the polygon paints its interior only. An outline would add border pixels that
    // the region does not hold.
    SelectObject(canvas.dc(), GetStockObject(NULL_PEN));
    SelectObject(canvas.dc(), GetStockObject(BLACK_BRUSH));
    Polygon(canvas.dc(), tri, 3);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            EXPECT_EQ(bool(PtInRegion(rgn, x, y)), canvas.At(x, y) == kBlack) << x << "," << y;
    DeleteObject(rgn);
}

TEST(Regions, TextDrawnIntoAPathBecomesARegionOfItsGlyphs)
{
    TestCanvas canvas(120, 40);
    HDC dc = canvas.dc();
    LOGFONT lf{};
    lf.lfHeight = -24;
    std::strcpy(lf.lfFaceName, "Arial");
    HFONT font = CreateFontIndirect(&lf);
    SelectObject(dc, font);
    BeginPath(dc);
    TextOut(dc, 10, 5, "Lo", 2);
    EndPath(dc);
    EXPECT_TRUE(canvas.Ink().empty()) << "drawing into a path draws nothing";
    HRGN rgn = PathToRegion(dc);
    ASSERT_NE(rgn, nullptr);
    RECT box;
    EXPECT_EQ(GetRgnBox(rgn, &box), COMPLEXREGION);
    EXPECT_GE(box.left, 10);
    EXPECT_GE(box.top, 5);
    // The glyphs of a 24-pixel font are given 30 rows below the text's top, which leaves room for
    // differences between faces.
    EXPECT_LT(box.bottom, 5 + 30);
    // The L's stem is in the region; the space inside the o is not.
    EXPECT_TRUE(PtInRegion(rgn, box.left + 1, box.top + 4));
    EXPECT_EQ(PathToRegion(dc), nullptr) << "the path is used up";
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
    DeleteObject(rgn);
}

TEST(Paths, AFigureStartsAtTheCurrentPositionAndIsFilledAndStroked)
{
    TestCanvas canvas(30, 20);
    HDC dc = canvas.dc();
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    SelectObject(dc, red);
    // The move comes before BeginPath, so the first corner can only come from the current
    // position.
    MoveToEx(dc, 2, 2, nullptr);
    BeginPath(dc);
    LineTo(dc, 22, 2);
    LineTo(dc, 22, 15);
    // Closing adds the edge from (22, 15) back to (2, 2). At x 12 it passes y = 2 + 10 * 13 / 20 =
    // 8.5, which lights row 8.
    CloseFigure(dc);
    EndPath(dc);
    EXPECT_TRUE(canvas.Ink().empty());
    EXPECT_TRUE(StrokeAndFillPath(dc));
    EXPECT_EQ(canvas.At(2, 2), kBlack) << "the figure began at the current position";
    EXPECT_EQ(canvas.At(22, 8), kBlack);
    EXPECT_EQ(canvas.At(12, 8), kBlack) << "the closing edge";
    // At x 19 the closing edge is near y 13, so row 5 lies inside. At x 5 it is near y 4, so row
    // 12 lies outside.
    EXPECT_EQ(canvas.At(19, 5), RGB(255, 0, 0));
    EXPECT_EQ(canvas.At(5, 12), kWhite);
    EXPECT_FALSE(FillPath(dc)) << "the path is used up";
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(red);
}

TEST(Paths, CurvedFiguresAreStrokedAlongTheirOutline)
{
    TestCanvas canvas(40, 40), reference(40, 40);
    BeginPath(canvas.dc());
    Ellipse(canvas.dc(), 5, 5, 35, 35);
    EndPath(canvas.dc());
    StrokePath(canvas.dc());
    SelectObject(reference.dc(), GetStockObject(NULL_BRUSH));
    Ellipse(reference.dc(), 5, 5, 35, 35);
    // Close to the drawn ellipse's outline, and nothing inside.
    int l, t, r, b;
    ASSERT_TRUE(canvas.InkBox(&l, &t, &r, &b));
    EXPECT_NEAR(l, 5, 1);
    // The right edge of 35 is exclusive, so the outline's last column is 34.
    EXPECT_NEAR(r, 34, 1);
    EXPECT_EQ(canvas.At(20, 20), kWhite);
    // Stroking the recorded curve and drawing the ellipse directly may pick different pixels, so
    // only the amount of ink is compared, within 15 percent.
    EXPECT_NEAR(double(canvas.Ink().size()), double(reference.Ink().size()), reference.Ink().size() * 0.15);
}

TEST(Regions, FillInvertAndFrame)
{
    TestCanvas canvas(20, 20);
    HRGN rgn = CreateRectRgn(2, 2, 12, 12);
    FillRgn(canvas.dc(), rgn, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(canvas.Count(kBlack), 100);
    InvertRgn(canvas.dc(), rgn);
    EXPECT_TRUE(canvas.Ink().empty());
    FrameRgn(canvas.dc(), rgn, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)), 1, 1);
    // A one-pixel frame runs inside the region's edge: 10 x 10 less the inner 8 x 8 is 36.
    EXPECT_EQ(canvas.Count(kBlack), 36);
    EXPECT_EQ(canvas.At(2, 2), kBlack);
    EXPECT_EQ(canvas.At(3, 3), kWhite);
    DeleteObject(rgn);
}

}  // namespace

// Mapping modes: window and viewport origins and extents, the isotropic
// adjustment, conversions both ways, drawing and pens under a mapping, and
// SaveDC/RestoreDC.
#include "platform/gdi/winapi/wingdi.h"

#include "tests/platform/gdi/TestCanvas.h"

#include <gtest/gtest.h>

namespace {

// Checks how logical coordinates become device pixels and back, and how saved device context
// states are stacked and restored. Each test sets a mapping mode first and then extents and
// origins on its own canvas, and verifies the result through point conversion, the clip box, font
// metrics or the pixels drawn. The save tests change many attributes between saves and expect a
// restore to undo them together. Expected values follow device = viewport origin + (logical -
// window origin) * viewport extent / window extent.
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

TEST(Mapping, IsotropicTakesTheSmallerScaleOnBothAxes)
{
    TestCanvas canvas(100, 100);
    HDC dc = canvas.dc();
    SetMapMode(dc, MM_ISOTROPIC);
    SetWindowExtEx(dc, 1000, 1000, nullptr);
    // The window extent is set first because this call fits the viewport to it. The scales are 0.2
    // and 0.1, and the smaller one wins, cutting the width from 200 to 100.
    SetViewportExtEx(dc, 200, 100, nullptr);
    SIZE vp;
    GetViewportExtEx(dc, &vp);
    EXPECT_EQ(vp.cx, 100);
    EXPECT_EQ(vp.cy, 100);
    POINT p[2] = {{500, 250}, {-30, 1000}};
    LPtoDP(dc, p, 2);
    EXPECT_EQ(p[0].x, 50);
    EXPECT_EQ(p[0].y, 25);
    EXPECT_EQ(p[1].x, -3);
    EXPECT_EQ(p[1].y, 100);
    // The round trip is exact only because these logical values are multiples of the 10 units in a
    // pixel.
    DPtoLP(dc, p, 2);
    EXPECT_EQ(p[0].x, 500);
    EXPECT_EQ(p[1].y, 1000);
}

TEST(Mapping, IsotropicDrawingLandsOnTheScaledPixels)
{
    // The print engine's kind of set-up: small logical units, y downward.
    TestCanvas canvas(60, 60);
    HDC dc = canvas.dc();
    SetMapMode(dc, MM_ISOTROPIC);
    SetWindowExtEx(dc, 1000, 1000, nullptr);
    SetViewportExtEx(dc, 20, 40, nullptr);   // becomes 20 x 20: 50 units a pixel
    SetViewportOrgEx(dc, 5, 5, nullptr);
    SelectObject(dc, GetStockObject(NULL_PEN));
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    Rectangle(dc, 0, 0, 1050, 550);   // device 5..26 x 5..16, less the null pen's pixel
    int l, t, r, b;
    ASSERT_TRUE(canvas.InkBox(&l, &t, &r, &b));
    EXPECT_EQ(l, 5);
    EXPECT_EQ(t, 5);
    // Column 26 is the exclusive edge and the null pen costs one more, so the last column is 24.
    // The bottom edge of 16 gives 14 likewise.
    EXPECT_EQ(r, 24);
    EXPECT_EQ(b, 14);
}

TEST(Mapping, AnisotropicScalesEachAxisAndOriginsShift)
{
    TestCanvas canvas(100, 100);
    HDC dc = canvas.dc();
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 10, 10, nullptr);
    // One unit is 4 pixels across and 2 pixels upward, so (105, 210) lies 20 right of and 20 above
    // the viewport origin.
    SetViewportExtEx(dc, 40, -20, nullptr);
    SetWindowOrgEx(dc, 100, 200, nullptr);
    SetViewportOrgEx(dc, 10, 90, nullptr);
    POINT p{105, 210};
    LPtoDP(dc, &p, 1);
    EXPECT_EQ(p.x, 10 + 20);
    EXPECT_EQ(p.y, 90 - 20);
    RECT clip;
    GetClipBox(dc, &clip);
    // The whole bitmap in logical units, normalised although y runs upward:
    // device x 0 is logical 100 + (0 - 10) / 4 = 97.5, rounded to 98.
    EXPECT_EQ(clip.left, 98);
    // Device x 100 is logical 100 + (100 - 10) / 4 = 122.5, rounded to 123.
    EXPECT_EQ(clip.right, 100 + 23);
    EXPECT_LT(clip.top, clip.bottom);
}

TEST(Mapping, TextModeIgnoresExtents)
{
    TestCanvas canvas(10, 10);
    HDC dc = canvas.dc();
    EXPECT_EQ(GetMapMode(dc), MM_TEXT);
    // Text mode stays at one pixel a unit, so this extent has no effect, while the viewport origin
    // still shifts the point.
    SetWindowExtEx(dc, 5, 5, nullptr);
    SetViewportOrgEx(dc, 3, 4, nullptr);
    POINT p{1, 1};
    LPtoDP(dc, &p, 1);
    EXPECT_EQ(p.x, 4);
    EXPECT_EQ(p.y, 5);
}

TEST(Mapping, MetricModeRunsUpward)
{
    TestCanvas canvas(10, 10);
    HDC dc = canvas.dc();
    SetMapMode(dc, MM_LOMETRIC);
    POINT p[2] = {{0, 0}, {254, 254}};
    LPtoDP(dc, p, 2);
    // 254 tenths of a millimetre is an inch: 96 pixels at 96 dpi, upward.
    EXPECT_NEAR(p[1].x - p[0].x, 96, 1);
    // Differences between the two points are compared, so the origin plays no part, and one pixel
    // is allowed for rounding.
    EXPECT_NEAR(p[1].y - p[0].y, -96, 1);
}

TEST(Mapping, PenWidthsAreLogicalAndZeroIsOnePixel)
{
    TestCanvas canvas(60, 30);
    HDC dc = canvas.dc();
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 1, 1, nullptr);
    SetViewportExtEx(dc, 3, 3, nullptr);
    HPEN wide = CreatePen(PS_SOLID, 2, kBlack);   // 6 pixels
    HPEN thin = CreatePen(PS_SOLID, 0, kBlack);   // 1 pixel whatever the scale
    SelectObject(dc, wide);
    // The line runs from device x 6 to 54, so column 30 crosses it well away from the ends, where
    // the pen's caps could change the height.
    MoveToEx(dc, 2, 3, nullptr);
    LineTo(dc, 18, 3);
    int height = 0;
    for (int y = 0; y < 30; ++y)
        height += canvas.At(30, y) == kBlack;
    EXPECT_EQ(height, 6);
    // The wide line is wiped so that the second count sees the thin one alone.
    canvas.Fill(kWhite);
    SelectObject(dc, thin);
    MoveToEx(dc, 2, 3, nullptr);
    LineTo(dc, 18, 3);
    height = 0;
    for (int y = 0; y < 30; ++y)
        height += canvas.At(30, y) == kBlack;
    EXPECT_EQ(height, 1);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    DeleteObject(wide);
    DeleteObject(thin);
}

TEST(Mapping, FontHeightsAreLogical)
{
    TestCanvas canvas(10, 10);
    HDC dc = canvas.dc();
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 10, 10, nullptr);
    SetViewportExtEx(dc, 20, 20, nullptr);
    LOGFONT lf{};
    lf.lfHeight = -10;   // 20 pixels on the device
    HFONT font = CreateFontIndirect(&lf);
    SelectObject(dc, font);
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    // A negative height excludes the internal leading. The 20 device pixels are reported back as
    // 10 logical units.
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 10);
    // The font stays selected across the change and must be sized anew. Keeping the 20-pixel size
    // would report 20 here.
    SetMapMode(dc, MM_TEXT);
    GetTextMetrics(dc, &tm);
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 10);
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
}

TEST(SaveDC, RestoreBringsBackObjectsModesMappingAndClip)
{
    TestCanvas canvas(20, 20);
    HDC dc = canvas.dc();
    HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    const int level = SaveDC(dc);
    EXPECT_EQ(level, 1);
    // The pen is selected after the first save, so level 1 still holds the black one, while the
    // save below makes level 2 hold the red one.
    SelectObject(dc, red);
    SetROP2(dc, R2_XORPEN);
    SetMapMode(dc, MM_ANISOTROPIC);
    SetViewportOrgEx(dc, 7, 7, nullptr);
    IntersectClipRect(dc, 0, 0, 2, 2);
    SetTextColor(dc, RGB(1, 1, 1));
    EXPECT_EQ(SaveDC(dc), 2);
    // A deletion while held waits for the saved states to let go.
    EXPECT_TRUE(DeleteObject(red));
    // Going back to level 1 also discards level 2, which removes both holders of the red pen: the
    // current state and the saved one.
    EXPECT_TRUE(RestoreDC(dc, 1));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(BLACK_PEN));
    EXPECT_EQ(GetROP2(dc), R2_COPYPEN);
    EXPECT_EQ(GetMapMode(dc), MM_TEXT);
    EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
    POINT org;
    GetViewportOrgEx(dc, &org);
    EXPECT_EQ(org.x, 0);
    RECT box;
    GetClipBox(dc, &box);
    // The restored clip is the whole 20-pixel bitmap again, not the 2 x 2 corner set after the
    // save.
    EXPECT_EQ(box.right, 20);
    EXPECT_FALSE(RestoreDC(dc, 1)) << "level 2 went with level 1";
    EXPECT_EQ(GetObjectType(red), 0u) << "the pen went when the last state let go";
}

TEST(SaveDC, NegativeLevelsCountBack)
{
    TestCanvas canvas(4, 4);
    HDC dc = canvas.dc();
    SaveDC(dc);
    SetBkMode(dc, TRANSPARENT);
    SaveDC(dc);
    SetBkMode(dc, OPAQUE);
    SetTextColor(dc, RGB(9, 9, 9));
    // -1 means the latest save, taken when the mode was transparent and the text colour still
    // black.
    EXPECT_TRUE(RestoreDC(dc, -1));
    EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
    EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
    // The first restore removed its state from the stack, so the same -1 now reaches the older
    // save with the default opaque mode. After it the stack is empty and a further restore fails.
    EXPECT_TRUE(RestoreDC(dc, -1));
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    EXPECT_FALSE(RestoreDC(dc, -1));
}

}  // namespace

// Drawing objects: selection returns what was selected, deletion of objects
// in use, handles that name nothing, GetObject, stock objects and bitmaps.
#include "platform/gdi/winapi/wingdi.h"

#include "platform/gdi/qt/DeviceContext.h"
#include "platform/gdi/winapi/GdiObject.h"

#include "tests/platform/gdi/TestCanvas.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A new DC holds the stock black pen and white brush, so the first selection of each kind returns
// those.
TEST(Objects, SelectObjectReturnsThePreviousObjectOfThatKind)
{
    TestCanvas canvas(4, 4);
    HDC dc = canvas.dc();
    HPEN pen = CreatePen(PS_DASH, 1, RGB(1, 2, 3));
    HBRUSH brush = CreateSolidBrush(RGB(4, 5, 6));
    EXPECT_EQ(SelectObject(dc, pen), GetStockObject(BLACK_PEN));
    EXPECT_EQ(SelectObject(dc, brush), GetStockObject(WHITE_BRUSH));
    // Pen and brush are separate slots: putting a stock pen in returns the created pen, and the
    // brush is still the created one on the next line.
    EXPECT_EQ(SelectObject(dc, GetStockObject(NULL_PEN)), pen);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), brush);
    EXPECT_EQ(SelectObject(dc, GetStockObject(WHITE_BRUSH)), brush);
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_TRUE(DeleteObject(brush));
}

TEST(Objects, DeletingASelectedPenWaitsUntilItIsDeselected)
{
    // Counted before the canvas exists, so the canvas bitmap accounts for the one extra object
    // expected at the end.
    const std::size_t before = GdiObjectCount();
    TestCanvas canvas(10, 3);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    SelectObject(canvas.dc(), pen);
    // Deletion reports success at once, but the pen lives on while the DC holds it; the red pixel
    // below proves that.
    EXPECT_TRUE(DeleteObject(pen));
    // Still drawn with until deselected; but it cannot be selected anew.
    MoveToEx(canvas.dc(), 0, 1, nullptr);
    LineTo(canvas.dc(), 5, 1);
    EXPECT_EQ(canvas.At(2, 1), RGB(255, 0, 0));
    // The refused selection leaves the DC as it was. Only the next line takes the pen out, and
    // from then on its handle has type 0.
    EXPECT_EQ(SelectObject(canvas.dc(), pen), nullptr);
    SelectObject(canvas.dc(), GetStockObject(BLACK_PEN));
    EXPECT_EQ(GetObjectType(pen), 0u);
    EXPECT_FALSE(DeleteObject(pen)) << "a second deletion names nothing";
    EXPECT_EQ(GdiObjectCount(), before + 1) << "only the canvas bitmap remains";
}

TEST(Objects, HandlesThatNameNothingAreRefused)
{
    TestCanvas canvas(4, 4);
    int local = 0;
    // A non-null pointer that no creation call returned. Each call has to recognise that it is not
    // a handle and report failure through its own return value: null, FALSE or 0.
    auto* bogus = reinterpret_cast<HGDIOBJ>(&local);
    EXPECT_EQ(SelectObject(canvas.dc(), bogus), nullptr);
    EXPECT_FALSE(DeleteObject(bogus));
    EXPECT_EQ(GetObject(bogus, 0, nullptr), 0);
    EXPECT_FALSE(DeleteObject(nullptr));
    EXPECT_FALSE(LineTo(reinterpret_cast<HDC>(&local), 1, 1));
    EXPECT_FALSE(DeleteDC(reinterpret_cast<HDC>(&local)));
}

TEST(Objects, StockObjectsOutliveDeletion)
{
    HGDIOBJ black = GetStockObject(BLACK_BRUSH);
    // Deleting a stock object succeeds but does nothing, so callers need not tell stock objects
    // from their own.
    EXPECT_TRUE(DeleteObject(black));
    EXPECT_EQ(GetObjectType(black), OBJ_BRUSH);
    EXPECT_EQ(GetStockObject(BLACK_BRUSH), black);
    // Index 9 is a gap between NULL_PEN (8) and OEM_FIXED_FONT (10), and 99 is past the last stock
    // object; both give null.
    EXPECT_EQ(GetStockObject(9), nullptr);
    EXPECT_EQ(GetStockObject(99), nullptr);
}

TEST(Objects, GetObjectDescribesEachKind)
{
    HPEN pen = CreatePen(PS_DOT, 3, RGB(1, 2, 3));
    LOGPEN lp{};
    // The result is the number of bytes written. With a null buffer, as further down, it is the
    // number of bytes needed.
    EXPECT_EQ(GetObject(pen, sizeof lp, &lp), int(sizeof lp));
    EXPECT_EQ(lp.lopnStyle, UINT(PS_DOT));
    EXPECT_EQ(lp.lopnWidth.x, 3);
    EXPECT_EQ(lp.lopnColor, RGB(1, 2, 3));
    EXPECT_EQ(GetObject(pen, 0, nullptr), int(sizeof(LOGPEN)));

    HBRUSH hatch = CreateHatchBrush(HS_CROSS, RGB(9, 8, 7));
    LOGBRUSH lb{};
    GetObject(hatch, sizeof lb, &lb);
    EXPECT_EQ(lb.lbStyle, BS_HATCHED);
    EXPECT_EQ(lb.lbHatch, std::uintptr_t(HS_CROSS));

    // Zeroed first so that the bytes after the face name are defined; the memcmp below compares
    // the whole structure, including that tail.
    LOGFONT in{};
    in.lfHeight = -13;
    in.lfEscapement = 450;
    std::strcpy(in.lfFaceName, "VNI-times");
    HFONT font = CreateFontIndirect(&in);
    LOGFONT out{};
    // Five 4-byte fields, eight 1-byte fields and 32 name characters: 20 + 8 + 32 = 60.
    EXPECT_EQ(GetObject(font, sizeof out, &out), 60);
    EXPECT_EQ(std::memcmp(&in, &out, sizeof in), 0);

    // A null DC is accepted and gives a 32-bit bitmap, so a row takes 13 * 4 = 52 bytes.
    HBITMAP bmp = CreateCompatibleBitmap(nullptr, 13, 7);
    BITMAP bm{};
    GetObject(bmp, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 13);
    EXPECT_EQ(bm.bmHeight, 7);
    EXPECT_EQ(bm.bmBitsPixel, 32);
    EXPECT_EQ(bm.bmWidthBytes, 52);

    HRGN rgn = CreateRectRgn(0, 0, 1, 1);
    // Regions have no structure to describe, hence 0 even though the handle is valid.
    EXPECT_EQ(GetObject(rgn, 0, nullptr), 0);
    for (HGDIOBJ h : {pen, hatch, font, bmp, rgn})
        DeleteObject(h);
}

TEST(Objects, ABitmapIsSelectedIntoOneDcAtATime)
{
    HDC a = CreateCompatibleDC(nullptr);
    HDC b = CreateCompatibleDC(nullptr);
    HBITMAP bmp = CreateCompatibleBitmap(a, 8, 8);
    // The bitmap a memory DC starts with. It is kept because selecting it back is how the test
    // releases bmp from a.
    HGDIOBJ stock = SelectObject(a, bmp);
    EXPECT_NE(stock, nullptr);
    EXPECT_EQ(SelectObject(b, bmp), nullptr);
    // Unlike a selected pen, whose deletion is put off, a selected bitmap refuses deletion and
    // stays valid.
    EXPECT_FALSE(DeleteObject(bmp)) << "a bitmap in use stays";
    RECT box;
    GetClipBox(a, &box);
    // The clip box follows the selected bitmap, which is 8 pixels wide.
    EXPECT_EQ(box.right, 8);
    EXPECT_EQ(SelectObject(a, stock), bmp);
    EXPECT_NE(SelectObject(b, bmp), nullptr);
    // b still holds bmp here, so the deletion that follows can succeed only if DeleteDC releases
    // what was selected.
    DeleteDC(b);
    EXPECT_TRUE(DeleteObject(bmp)) << "deleting the DC let it go";
    DeleteDC(a);
}

TEST(Objects, MemoryDcWithoutABitmapDrawsNothing)
{
    HDC dc = CreateCompatibleDC(nullptr);
    // Drawing succeeds even though no bitmap was selected. The DC starts with a surface one pixel
    // wide, which is why the clip box ends at 1 and (5, 5) has no colour to read.
    EXPECT_TRUE(Rectangle(dc, 0, 0, 10, 10));
    RECT box;
    GetClipBox(dc, &box);
    EXPECT_EQ(box.right, 1);
    EXPECT_EQ(GetPixel(dc, 5, 5), CLR_INVALID);
    DeleteDC(dc);
}

TEST(Objects, CompatibleBitmapsOfHugeOrNegativeSizeAreRefused)
{
    EXPECT_EQ(CreateCompatibleBitmap(nullptr, -1, 5), nullptr);
    // 2^20 by 2^20 is 2^40 pixels, too many for a 32-bit count, so a size check done in 32 bits
    // would wrap.
    EXPECT_EQ(CreateCompatibleBitmap(nullptr, 1 << 20, 1 << 20), nullptr);
    // A zero side is not an error: it gives a one-pixel-wide monochrome bitmap, which must be
    // deleted like any other.
    HBITMAP empty = CreateCompatibleBitmap(nullptr, 0, 5);
    BITMAP bm{};
    GetObject(empty, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 1);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    DeleteObject(empty);
}

TEST(Objects, NothingLeaksFromACycleOfCreateSelectDelete)
{
    const std::size_t objects = GdiObjectCount();
    const std::size_t dcs = DeviceContext::Count();
    for (int i = 0; i < 3; ++i) {
        HDC dc = CreateCompatibleDC(nullptr);
        HBITMAP bmp = CreateCompatibleBitmap(dc, 4, 4);
        HGDIOBJ old = SelectObject(dc, bmp);
        HPEN pen = CreatePen(PS_SOLID, 2, 0);
        SelectObject(dc, pen);
        // No RestoreDC follows, so the saved state still refers to the pen and the bitmap.
        // DeleteDC has to drop it too, which is why bmp is deleted only after the DC.
        SaveDC(dc);
        SelectObject(dc, CreateSolidBrush(0));   // deleted below while selected
        // The brush handle was not kept, so it is fetched from the DC. Brush and pen are both
        // deleted while selected and go away with the DC.
        DeleteObject(GetCurrentObject(dc, OBJ_BRUSH));
        DeleteObject(pen);
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(bmp);
    }
    EXPECT_EQ(GdiObjectCount(), objects);
    EXPECT_EQ(DeviceContext::Count(), dcs);
}

TEST(DeviceCaps, DisplayAndMemoryDcsDescribeTheScreen)
{
    HDC display = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(GetDeviceCaps(display, LOGPIXELSX), 96);
    EXPECT_EQ(GetDeviceCaps(display, BITSPIXEL), 32);
    EXPECT_EQ(GetDeviceCaps(display, TECHNOLOGY), DT_RASDISPLAY);
    EXPECT_GT(GetDeviceCaps(display, HORZRES), 0);
    // Millimetres at 96 dots per inch: pixels * 25.4 / 96, in integers * 254 / 960. A width of
    // 1920 gives 508; one unit is left for rounding.
    EXPECT_NEAR(GetDeviceCaps(display, HORZSIZE), GetDeviceCaps(display, HORZRES) * 254 / 960, 1);
    HDC mem = CreateCompatibleDC(display);
    // A memory DC reports the size of the screen, not that of its own small bitmap.
    EXPECT_EQ(GetDeviceCaps(mem, VERTRES), GetDeviceCaps(display, VERTRES));
    EXPECT_EQ(GetObjectType(reinterpret_cast<HGDIOBJ>(mem)), OBJ_MEMDC);
    // A display DC measures text but has nothing to draw on.
    SIZE s;
    EXPECT_TRUE(GetTextExtentPoint32(display, "abc", 3, &s));
    EXPECT_GT(s.cx, 0);
    EXPECT_TRUE(LineTo(display, 10, 10));
    EXPECT_EQ(CreateDC("NOSUCHDRIVER", nullptr, nullptr, nullptr), nullptr);
    DeleteDC(mem);
    DeleteDC(display);
}

}  // namespace

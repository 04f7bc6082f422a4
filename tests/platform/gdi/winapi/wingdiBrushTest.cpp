// Brushes: hatches with a transparent and an opaque background, pattern
// brushes from DIBs and from monochrome bitmaps, the brush origin, and the
// two-pass fill that lets a pattern's second colour show what lies beneath.
#include "platform/gdi/winapi/wingdi.h"

#include "platform/base/globalmem.h"

#include "tests/platform/gdi/DibBuilder.h"
#include "tests/platform/gdi/TestCanvas.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

void FillWith(TestCanvas& canvas, HBRUSH brush, int l, int t, int r, int b)
{
    HGDIOBJ oldBrush = SelectObject(canvas.dc(), brush);
    HGDIOBJ oldPen = SelectObject(canvas.dc(), GetStockObject(NULL_PEN));
    // A rectangle leaves out its right and bottom edges, and without a pen
    // one more column and row.
    Rectangle(canvas.dc(), l, t, r + 2, b + 2);
    SelectObject(canvas.dc(), oldPen);
    SelectObject(canvas.dc(), oldBrush);
}

// A packed 8x8 1-bit DIB: a checkerboard of 2x2 squares, index 0 in the top-left square.
std::string Checker(COLORREF c0, COLORREF c1)
{
    DibBuilder d;
    auto rgb = [](COLORREF c) { return (std::uint32_t(GetRValue(c)) << 16) | (GetGValue(c) << 8) | GetBValue(c); };
    d.colours = {rgb(c0), rgb(c1)};
    // Rows are stored bottom-up.
    for (int y = 7; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < 8; ++x)
            row += (((x / 2) + (y / 2)) % 2) ? '1' : '0';
        d.bits += DibBuilder::MonoRow(row);
    }
    return d.Packed();
}

HBRUSH PatternBrush(const std::string& packed)
{
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, packed.size());
    std::memcpy(GlobalLock(mem), packed.data(), packed.size());
    GlobalUnlock(mem);
    HBRUSH b = CreateDIBPatternBrush(mem, DIB_RGB_COLORS);
    GlobalFree(mem);
    return b;
}

bool CheckerIndex(int x, int y) { return ((x / 2) + (y / 2)) % 2 != 0; }

TEST(HatchBrush, OpaqueBackgroundFillsBetweenTheLines)
{
    TestCanvas canvas(24, 24, kGreen);
    HBRUSH hatch = CreateHatchBrush(HS_CROSS, kRed);
    SetBkColor(canvas.dc(), kBlue);
    SetBkMode(canvas.dc(), OPAQUE);
    FillWith(canvas, hatch, 0, 0, 15, 15);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            EXPECT_EQ(canvas.At(x, y), (x % 8 == 0 || y % 8 == 0) ? kRed : kBlue) << x << "," << y;
    EXPECT_EQ(canvas.At(16, 16), kGreen);
    DeleteObject(hatch);
}

TEST(HatchBrush, TransparentBackgroundLeavesWhatIsBeneath)
{
    TestCanvas canvas(16, 16, kGreen);
    HBRUSH hatch = CreateHatchBrush(HS_FDIAGONAL, kRed);
    SetBkMode(canvas.dc(), TRANSPARENT);
    FillWith(canvas, hatch, 0, 0, 15, 15);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            EXPECT_EQ(canvas.At(x, y), (x % 8 == y % 8) ? kRed : kGreen) << x << "," << y;
    DeleteObject(hatch);
}

TEST(HatchBrush, FollowsTheBrushOrigin)
{
    TestCanvas canvas(16, 16, kWhite);
    HBRUSH hatch = CreateHatchBrush(HS_VERTICAL, kBlack);
    SetBkMode(canvas.dc(), TRANSPARENT);
    SetBrushOrgEx(canvas.dc(), 3, 0, nullptr);
    FillWith(canvas, hatch, 0, 0, 15, 15);
    EXPECT_EQ(canvas.At(3, 5), kBlack);
    EXPECT_EQ(canvas.At(11, 5), kBlack);
    EXPECT_EQ(canvas.At(0, 5), kWhite);
    DeleteObject(hatch);
}

TEST(PatternBrush, DibColoursDrawWhateverTheBackgroundMode)
{
    for (int mode : {OPAQUE, TRANSPARENT}) {
        TestCanvas canvas(16, 16, kGreen);
        HBRUSH brush = PatternBrush(Checker(kRed, kBlue));
        ASSERT_NE(brush, nullptr);
        SetBkMode(canvas.dc(), mode);
        FillWith(canvas, brush, 0, 0, 15, 15);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                EXPECT_EQ(canvas.At(x, y), CheckerIndex(x, y) ? kBlue : kRed) << mode << ": " << x << "," << y;
        DeleteObject(brush);
    }
}

TEST(PatternBrush, MonochromeBitmapTakesTheTextAndBackgroundColours)
{
    // 0 bits draw in the text colour, 1 bits in the background colour.
    const unsigned char rows[8 * 2] = {0xF0, 0, 0xF0, 0, 0xF0, 0, 0xF0, 0, 0x0F, 0, 0x0F, 0, 0x0F, 0, 0x0F, 0};
    HBITMAP mono = CreateBitmap(8, 8, 1, 1, rows);
    HBRUSH brush = CreatePatternBrush(mono);
    TestCanvas canvas(8, 8);
    SetTextColor(canvas.dc(), kRed);
    SetBkColor(canvas.dc(), kBlue);
    FillWith(canvas, brush, 0, 0, 7, 7);
    EXPECT_EQ(canvas.At(0, 0), kBlue);
    EXPECT_EQ(canvas.At(7, 0), kRed);
    EXPECT_EQ(canvas.At(0, 7), kRed);
    EXPECT_EQ(canvas.At(7, 7), kBlue);
    DeleteObject(brush);
    DeleteObject(mono);
}

TEST(PatternBrush, TwoPassFillShowsThePatternOverWhatLiesBeneath)
{
    // Pattern pixels of index 0 take the fill colour; those of index 1 keep
    // the picture beneath: first (black, white) under R2_MASKPEN, then
    // (fill, black) under R2_MERGEPEN.
    TestCanvas canvas(16, 16, kGreen);
    HBRUSH mask = PatternBrush(Checker(kBlack, kWhite));
    HBRUSH paint = PatternBrush(Checker(kRed, kBlack));
    SetROP2(canvas.dc(), R2_MASKPEN);
    SelectObject(canvas.dc(), mask);
    SelectObject(canvas.dc(), GetStockObject(NULL_PEN));
    Rectangle(canvas.dc(), 0, 0, 17, 17);
    SetROP2(canvas.dc(), R2_MERGEPEN);
    SelectObject(canvas.dc(), paint);
    Rectangle(canvas.dc(), 0, 0, 17, 17);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            EXPECT_EQ(canvas.At(x, y), CheckerIndex(x, y) ? kGreen : kRed) << x << "," << y;
    SelectObject(canvas.dc(), GetStockObject(WHITE_BRUSH));
    DeleteObject(mask);
    DeleteObject(paint);
}

TEST(PatternBrush, DibThatDoesNotHoldTogetherMakesNoBrush)
{
    std::string packed = Checker(kRed, kBlue);
    packed.resize(packed.size() - 5);   // bits cut short
    EXPECT_EQ(PatternBrush(packed), nullptr);
    EXPECT_EQ(CreateHatchBrush(9, kRed), nullptr);
}

TEST(Brushes, FillRectTakesASystemColourIndexForABrush)
{
    TestCanvas canvas(4, 4, kGreen);
    const RECT r{0, 0, 2, 2};
    FillRect(canvas.dc(), &r, reinterpret_cast<HBRUSH>(std::uintptr_t(COLOR_WINDOW + 1)));
    EXPECT_EQ(canvas.At(1, 1), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(canvas.At(2, 2), kGreen);
}

}  // namespace

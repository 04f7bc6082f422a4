// Raster operations: each of the 16 binary operations on pens and brushes
// over a known background, the ternary operations of block transfers, and
// XOR drawing that reads back what is there.
#include "platform/gdi/winapi/wingdi.h"

#include "tests/platform/gdi/TestCanvas.h"

#include <gtest/gtest.h>

namespace {

// Colours whose bits mix every combination of pen and destination bits.
constexpr COLORREF kPen = RGB(0xF0, 0x0F, 0x55);
// The red bytes of kPen and kDest, 0xF0 and 0xCC, already contain all four pairs of pen and
// destination bits.
constexpr COLORREF kDest = RGB(0xCC, 0x33, 0xAA);
// With 0x96 in red, the three colours meet in all eight combinations within that byte, so each
// entry of a ternary truth table is exercised.
constexpr COLORREF kSource = RGB(0x96, 0x69, 0x3C);

// The binary operation by its definition: R2 code r - 1 is the truth table,
// bit (2 P + D) giving the result for pen bit P and destination bit D.
COLORREF ExpectedRop2(int r2, COLORREF p, COLORREF d)
{
    // Only the 24 colour bits are filled in; the top byte of the COLORREF stays zero, as in the
    // RGB values it is compared with.
    COLORREF out = 0;
    for (int bit = 0; bit < 24; ++bit) {
        const int pb = (p >> bit) & 1, db = (d >> bit) & 1;
        // For R2_XORPEN, code 7, the table is 6, binary 0110. Bits 1 and 2 are set, so the result
        // is 1 just where pen and destination differ.
        out |= COLORREF(((r2 - 1) >> (2 * pb + db)) & 1) << bit;
    }
    return out;
}

// The ternary operation by its definition: bit (4 P + 2 S + D) of the index.
COLORREF ExpectedRop3(DWORD rop, COLORREF p, COLORREF s, COLORREF d)
{
    // The table sits in bits 16 to 23 and the low word plays no part. SRCCOPY has 0xCC there,
    // whose set bits 2, 3, 6 and 7 are the ones with S = 1.
    const unsigned index = (rop >> 16) & 0xFF;
    COLORREF out = 0;
    for (int bit = 0; bit < 24; ++bit) {
        const int pb = (p >> bit) & 1, sb = (s >> bit) & 1, db = (d >> bit) & 1;
        out |= COLORREF((index >> (4 * pb + 2 * sb + db)) & 1) << bit;
    }
    return out;
}

// The parameter is the R2 code itself, so one body serves the pen test and the brush test for each
// operation.
class BinaryRop : public testing::TestWithParam<int> {};

TEST_P(BinaryRop, PenLinesCombineWithTheBackground)
{
    const int r2 = GetParam();
    TestCanvas canvas(10, 3, kDest);
    HPEN pen = CreatePen(PS_SOLID, 1, kPen);
    SelectObject(canvas.dc(), pen);
    // SetROP2 returns the mode it replaces, which on a new DC is R2_COPYPEN.
    EXPECT_EQ(SetROP2(canvas.dc(), r2), R2_COPYPEN);
    MoveToEx(canvas.dc(), 1, 1, nullptr);
    LineTo(canvas.dc(), 9, 1);
    EXPECT_EQ(canvas.At(4, 1), ExpectedRop2(r2, kPen, kDest));
    // The row above the line must keep its colour, even for operations such as R2_BLACK that
    // ignore the background.
    EXPECT_EQ(canvas.At(4, 0), kDest);
    SelectObject(canvas.dc(), GetStockObject(BLACK_PEN));
    DeleteObject(pen);
}

TEST_P(BinaryRop, BrushFillsCombineWithTheBackground)
{
    const int r2 = GetParam();
    TestCanvas canvas(10, 10, kDest);
    HBRUSH brush = CreateSolidBrush(kPen);
    SelectObject(canvas.dc(), brush);
    // Without a pen only the brush touches the pixels, so no outline mixes into the result.
    SelectObject(canvas.dc(), GetStockObject(NULL_PEN));
    SetROP2(canvas.dc(), r2);
    Rectangle(canvas.dc(), 2, 2, 8, 8);
    EXPECT_EQ(canvas.At(4, 4), ExpectedRop2(r2, kPen, kDest));
    EXPECT_EQ(canvas.At(1, 1), kDest);
    SelectObject(canvas.dc(), GetStockObject(WHITE_BRUSH));
    DeleteObject(brush);
}

// The end of Range is exclusive, hence R2_WHITE + 1 to include code 16.
INSTANTIATE_TEST_SUITE_P(AllSixteen, BinaryRop, testing::Range(R2_BLACK, R2_WHITE + 1),
                         [](const testing::TestParamInfo<int>& i) { return "R2_" + std::to_string(i.param); });

TEST(RasterOps, XorRubberBandDrawnTwiceRestoresTheImage)
{
    TestCanvas canvas(30, 30, kDest);
    SetPixel(canvas.dc(), 10, 10, RGB(1, 2, 3));
    SetROP2(canvas.dc(), R2_NOT);
    SelectObject(canvas.dc(), GetStockObject(HOLLOW_BRUSH));
    Rectangle(canvas.dc(), 3, 4, 25, 20);
    // R2_NOT ignores the pen, so 0 stands in for it. The corner is the telling pixel: if two sides
    // both inverted it, it would show kDest again.
    EXPECT_EQ(canvas.At(3, 4), ExpectedRop2(R2_NOT, 0, kDest));
    EXPECT_EQ(canvas.At(10, 10), RGB(1, 2, 3)) << "a hollow brush leaves the inside alone";
    Rectangle(canvas.dc(), 3, 4, 25, 20);
    // After the second pass everything is back to kDest except the one pixel set at (10, 10): 900
    // - 1.
    EXPECT_EQ(canvas.PixelsOf(kDest).size(), 30u * 30u - 1u);
}

// The name becomes the test's suffix, so it has to be unique and made of identifier characters.
struct TernaryCase {
    const char* name;
    DWORD rop;
};

class TernaryRop : public testing::TestWithParam<TernaryCase> {};

TEST_P(TernaryRop, BitBltCombinesPatternSourceAndDestination)
{
    const DWORD rop = GetParam().rop;
    TestCanvas source(8, 8, kSource);
    TestCanvas dest(8, 8, kDest);
    HBRUSH brush = CreateSolidBrush(kPen);
    // The brush of the destination DC supplies the pattern operand; the source DC's brush plays no
    // part.
    SelectObject(dest.dc(), brush);
    // Columns and rows 2 to 5 are written, so (1, 1) and (6, 6) are the diagonal neighbours just
    // outside.
    EXPECT_TRUE(BitBlt(dest.dc(), 2, 2, 4, 4, source.dc(), 0, 0, rop));
    EXPECT_EQ(dest.At(3, 3), ExpectedRop3(rop, kPen, kSource, kDest));
    EXPECT_EQ(dest.At(1, 1), kDest);
    EXPECT_EQ(dest.At(6, 6), kDest);
    SelectObject(dest.dc(), GetStockObject(WHITE_BRUSH));
    DeleteObject(brush);
}

// Codes that need no source, such as PATCOPY and BLACKNESS, still get a source DC and must ignore
// it. The last case, given by number, depends on all three operands: table 0xB8 yields S and D
// where P is 0.
INSTANTIATE_TEST_SUITE_P(
    CommonCodes, TernaryRop,
    testing::Values(TernaryCase{"SRCCOPY", SRCCOPY}, TernaryCase{"SRCPAINT", SRCPAINT}, TernaryCase{"SRCAND", SRCAND},
                    TernaryCase{"SRCINVERT", SRCINVERT}, TernaryCase{"SRCERASE", SRCERASE},
                    TernaryCase{"NOTSRCCOPY", NOTSRCCOPY}, TernaryCase{"NOTSRCERASE", NOTSRCERASE},
                    TernaryCase{"MERGECOPY", MERGECOPY}, TernaryCase{"MERGEPAINT", MERGEPAINT},
                    TernaryCase{"PATCOPY", PATCOPY}, TernaryCase{"PATPAINT", PATPAINT},
                    TernaryCase{"PATINVERT", PATINVERT}, TernaryCase{"DSTINVERT", DSTINVERT},
                    TernaryCase{"BLACKNESS", BLACKNESS}, TernaryCase{"WHITENESS", WHITENESS},
                    TernaryCase{"PSDPxax", 0x00B8074A}),
    [](const testing::TestParamInfo<TernaryCase>& i) { return std::string(i.param.name); });

TEST(RasterOps, PatInvertInsideAClipRegionInvertsOnlyThatRegion)
{
    // The edit view's move feedback: clip to a region, invert its clip box.
    TestCanvas canvas(40, 40);
    HRGN circle = CreateEllipticRgn(10, 10, 30, 30);
    SelectClipRgn(canvas.dc(), circle);
    RECT box;
    // An ellipse is not a rectangle, hence COMPLEXREGION. The box has exclusive right and bottom
    // edges, so subtracting gives the 20 by 20 size for PatBlt.
    EXPECT_EQ(GetClipBox(canvas.dc(), &box), COMPLEXREGION);
    EXPECT_EQ(box.left, 10);
    EXPECT_EQ(box.bottom, 30);
    PatBlt(canvas.dc(), box.left, box.top, box.right - box.left, box.bottom - box.top, PATINVERT);
    SelectClipRgn(canvas.dc(), nullptr);
    // PATINVERT combines the white brush with the white canvas into black. Comparing for equality
    // with PtInRegion checks both ways: no pixel missed inside and none touched outside.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            EXPECT_EQ(canvas.At(x, y) == RGB(0, 0, 0), bool(PtInRegion(circle, x, y))) << x << "," << y;
    DeleteObject(circle);
}

TEST(RasterOps, StretchBltScalesAndMirrors)
{
    TestCanvas source(2, 1);
    SetPixel(source.dc(), 0, 0, RGB(255, 0, 0));
    SetPixel(source.dc(), 1, 0, RGB(0, 0, 255));
    TestCanvas dest(8, 4);
    // Each source pixel becomes a 2 by 2 block: columns 0 and 1 red, 2 and 3 blue. Column 4 is the
    // first one outside.
    StretchBlt(dest.dc(), 0, 0, 4, 2, source.dc(), 0, 0, 2, 1, SRCCOPY);
    EXPECT_EQ(dest.At(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(dest.At(1, 1), RGB(255, 0, 0));
    EXPECT_EQ(dest.At(2, 0), RGB(0, 0, 255));
    EXPECT_EQ(dest.At(3, 1), RGB(0, 0, 255));
    EXPECT_EQ(dest.At(4, 0), RGB(255, 255, 255));
    // A negative width mirrors.
    StretchBlt(dest.dc(), 8, 2, -4, 2, source.dc(), 0, 0, 2, 1, SRCCOPY);
    // Starting at 8 with width -4 covers columns 4 to 7, and the first source pixel lands at the
    // right end, column 7.
    EXPECT_EQ(dest.At(7, 2), RGB(255, 0, 0));
    EXPECT_EQ(dest.At(4, 3), RGB(0, 0, 255));
}

TEST(RasterOps, BlitWithinOneBitmapReadsTheOriginalPixels)
{
    TestCanvas canvas(10, 1);
    for (int x = 0; x < 5; ++x)
        SetPixel(canvas.dc(), x, 0, RGB(x * 10, 0, 0));
    // Source columns 0 to 4 overlap target columns 2 to 6. A plain left-to-right copy would
    // overwrite column 2 before reading it, and column 4 would get 0 instead of 20.
    BitBlt(canvas.dc(), 2, 0, 5, 1, canvas.dc(), 0, 0, SRCCOPY);
    for (int x = 0; x < 5; ++x)
        EXPECT_EQ(canvas.At(x + 2, 0), RGB(x * 10, 0, 0)) << x;
}

}  // namespace

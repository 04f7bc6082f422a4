// Text: the LOGFONT height rules and metrics, extents that match the drawn
// ink, alignment, background modes, rotation, DrawText's layout flags and
// the VNI faces.
#include "platform/gdi/winapi/wingdi.h"

#include "tests/platform/gdi/TestCanvas.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

// Returns a font that the caller must delete; the tests hand it to SelectedFont for that.
// Escapement is in tenths of a degree, so 900 is a quarter turn.
HFONT MakeFont(int height, const char* face = "Arial", int escapement = 0, int weight = FW_NORMAL)
{
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfEscapement = escapement;
    lf.lfWeight = weight;
    // Copies at most LF_FACESIZE - 1 characters. The structure was zeroed, so the last byte stays
    // 0 and a longer name is cut but still terminated.
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

// Owns the font for one scope. It must be declared after its canvas, so that it is destroyed
// first, while the DC still exists.
class SelectedFont {
public:
    SelectedFont(HDC dc, HFONT font) : m_dc(dc), m_font(font) { m_old = SelectObject(dc, font); }
    ~SelectedFont()
    {
        // The earlier font goes back in before the deletion, so the font is no longer in use when
        // it is deleted.
        SelectObject(m_dc, m_old);
        DeleteObject(m_font);
    }

private:
    HDC m_dc;
    HFONT m_font;
    HGDIOBJ m_old;
};

TEST(TextMetrics, NegativeHeightIsTheCharacterHeight)
{
    TestCanvas canvas(10, 10);
    SelectedFont f(canvas.dc(), MakeFont(-20));
    TEXTMETRIC tm;
    ASSERT_TRUE(GetTextMetrics(canvas.dc(), &tm));
    // A negative height asks for the character height, that is the cell without its internal
    // leading; -20 must give exactly 20.
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 20);
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    EXPECT_GT(tm.tmInternalLeading, 0);
    EXPECT_GT(tm.tmAveCharWidth, 0);
    EXPECT_GE(tm.tmMaxCharWidth, tm.tmAveCharWidth);
}

TEST(TextMetrics, PositiveHeightIsTheCellHeight)
{
    TestCanvas canvas(10, 10);
    for (int h : {12, 20, 33, 64}) {
        // Lives for one pass of the loop, so each height starts from the DC's original font.
        SelectedFont f(canvas.dc(), MakeFont(h, "Times New Roman"));
        TEXTMETRIC tm;
        ASSERT_TRUE(GetTextMetrics(canvas.dc(), &tm));
        // A positive height asks for the whole cell. One pixel of slack allows for rounding, and
        // the character height without the leading must come out smaller.
        EXPECT_NEAR(tm.tmHeight, h, 1) << h;
        EXPECT_LT(tm.tmHeight - tm.tmInternalLeading, h) << h;
    }
}

TEST(TextMetrics, ExtentHeightIsTheCellHeightAndWidthGrowsWithText)
{
    TestCanvas canvas(10, 10);
    SelectedFont f(canvas.dc(), MakeFont(-16));
    TEXTMETRIC tm;
    GetTextMetrics(canvas.dc(), &tm);
    SIZE one, two, none;
    GetTextExtentPoint32(canvas.dc(), "Map", 3, &one);
    GetTextExtentPoint32(canvas.dc(), "MapMap", 6, &two);
    GetTextExtentPoint32(canvas.dc(), "", 0, &none);
    EXPECT_EQ(one.cy, tm.tmHeight);
    // Doubling the text doubles the width, give or take one unit of rounding.
    EXPECT_NEAR(two.cx, 2 * one.cx, 1);
    EXPECT_EQ(none.cx, 0);
}

TEST(TextOut, InkLiesInTheMeasuredCellAtEachAlignment)
{
    struct Case {
        UINT align;
        // Multiplied by the measured extent below. With TA_RIGHT, dx = -1 puts the cell's left
        // edge at 100 - cx; with TA_BOTTOM, dy = -1 puts its top at 50 - cy.
        int dx, dy;   // cell's left-top relative to the reference point, in cell widths/heights
    };
    for (const Case& c : {Case{TA_LEFT | TA_TOP, 0, 0}, Case{TA_RIGHT | TA_TOP, -1, 0},
                          Case{TA_LEFT | TA_BOTTOM, 0, -1}}) {
        TestCanvas canvas(200, 100);
        SelectedFont f(canvas.dc(), MakeFont(-24));
        // In opaque mode the filled background could count as ink, and the box would measure the
        // cell instead of the letters.
        SetBkMode(canvas.dc(), TRANSPARENT);
        SetTextAlign(canvas.dc(), c.align);
        SIZE ext;
        GetTextExtentPoint32(canvas.dc(), "Hog", 3, &ext);
        TextOut(canvas.dc(), 100, 50, "Hog", 3);
        int l, t, r, b;
        ASSERT_TRUE(canvas.InkBox(&l, &t, &r, &b)) << c.align;
        const int cellL = 100 + c.dx * ext.cx, cellT = 50 + c.dy * ext.cy;
        // One pixel of slack at the left, since a glyph may reach slightly beyond its cell.
        EXPECT_GE(l, cellL - 1) << c.align;
        EXPECT_LE(r, cellL + ext.cx) << c.align;
        EXPECT_GE(t, cellT) << c.align;
        EXPECT_LT(b, cellT + ext.cy) << c.align;
        // The ink fills most of the cell's width.
        EXPECT_GT(r - l, ext.cx / 2) << c.align;
    }
}

TEST(TextOut, OpaqueModeFillsTheCellWithTheBackgroundColour)
{
    TestCanvas canvas(120, 40);
    SelectedFont f(canvas.dc(), MakeFont(-20));
    SetBkColor(canvas.dc(), RGB(0, 0, 255));
    SetTextColor(canvas.dc(), RGB(255, 0, 0));
    // No SetBkMode call comes first: opaque is the default mode of a DC.
    TextOut(canvas.dc(), 5, 5, "Ab", 2);
    SIZE ext;
    GetTextExtentPoint32(canvas.dc(), "Ab", 2, &ext);
    const int blue = canvas.Count(RGB(0, 0, 255)), red = canvas.Count(RGB(255, 0, 0));
    EXPECT_GT(red, 20);
    // Each pixel of the cell is exactly one of the two colours, so the glyph edges are not blended
    // and the fill covers neither more nor less than the measured extent.
    EXPECT_EQ(blue + red, ext.cx * ext.cy);
    EXPECT_EQ(canvas.At(5, 5), RGB(0, 0, 255));
    // The first column past the cell is still white.
    EXPECT_EQ(canvas.At(5 + ext.cx, 5), kWhite);
}

TEST(TextOut, EscapementRotatesTheTextCounterClockwise)
{
    // At 90 degrees the text runs upward from the reference point and its
    // top faces left, so the cell lies above and to the right of it.
    TestCanvas canvas(100, 160);
    SelectedFont f(canvas.dc(), MakeFont(-24, "Arial", 900));
    SetBkMode(canvas.dc(), TRANSPARENT);
    SIZE ext;
    // The extent is measured along the text, not along the screen axes, so in the checks below cx
    // bounds the height of the ink and cy its width.
    GetTextExtentPoint32(canvas.dc(), "Route", 5, &ext);
    TextOut(canvas.dc(), 30, 140, "Route", 5);
    int l, t, r, b;
    ASSERT_TRUE(canvas.InkBox(&l, &t, &r, &b));
    EXPECT_GE(l, 29);
    EXPECT_LE(r, 30 + ext.cy);
    // The text starts at row 140 and climbs by its length, with one pixel of slack at each end.
    EXPECT_GE(t, 140 - ext.cx - 1);
    EXPECT_LE(b, 141);
    EXPECT_GT(b - t, r - l) << "the ink runs vertically" << canvas.Art();
}

TEST(DrawText, CentresASingleLine)
{
    TestCanvas canvas(200, 60);
    SelectedFont f(canvas.dc(), MakeFont(-20));
    SetBkMode(canvas.dc(), TRANSPARENT);
    RECT rc{0, 0, 200, 60};
    // A length of -1 means the text ends at its zero byte. The result is the height of the line,
    // here one cell.
    const int h = DrawText(canvas.dc(), "Map", -1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    int l, t, r, b;
    ASSERT_TRUE(canvas.InkBox(&l, &t, &r, &b));
    // The cell is centred, not the ink. Side bearings and the space above and below the letters
    // shift the ink slightly, hence the tolerances of 3 and 4.
    EXPECT_NEAR((l + r) / 2, 100, 3);
    EXPECT_NEAR((t + b) / 2, 30, 4);
    TEXTMETRIC tm;
    GetTextMetrics(canvas.dc(), &tm);
    EXPECT_EQ(h, tm.tmHeight);
}

TEST(DrawText, CalcRectMeasuresWrappedLines)
{
    TestCanvas canvas(10, 10);
    SelectedFont f(canvas.dc(), MakeFont(-16));
    TEXTMETRIC tm;
    GetTextMetrics(canvas.dc(), &tm);
    SIZE word;
    GetTextExtentPoint32(canvas.dc(), "street", 6, &word);
    // Wide enough for one "street" and 4 spare units but not for two words, so each word gets its
    // own line.
    RECT rc{10, 20, 10 + word.cx + 4, 20};
    const int h = DrawText(canvas.dc(), "street street street", -1, &rc, DT_WORDBREAK | DT_CALCRECT);
    EXPECT_EQ(h, 3 * tm.tmHeight);
    EXPECT_EQ(rc.bottom, 20 + 3 * tm.tmHeight);
    // The right edge moves in to the widest line. Neither the spare units nor the space at a line
    // break count.
    EXPECT_EQ(rc.right, 10 + word.cx);
    RECT one{0, 0, 1000, 0};
    // A carriage return with line feed is one break, just like a lone line feed, which makes three
    // lines. DT_SINGLELINE then ignores the breaks altogether.
    EXPECT_EQ(DrawText(canvas.dc(), "a\r\nb\nc", -1, &one, DT_CALCRECT), 3 * tm.tmHeight);
    EXPECT_EQ(DrawText(canvas.dc(), "a\r\nb\nc", -1, &one, DT_CALCRECT | DT_SINGLELINE), tm.tmHeight);
}

TEST(DrawText, PrefixUnderlinesTheNextCharacter)
{
    TestCanvas a(100, 30), b(100, 30);
    for (TestCanvas* c : {&a, &b}) {
        // A stock font, so neither canvas has anything to delete afterwards.
        SelectObject(c->dc(), GetStockObject(DEFAULT_GUI_FONT));
        SetBkMode(c->dc(), TRANSPARENT);
    }
    RECT rc{0, 0, 100, 30};
    DrawText(a.dc(), "&File", -1, &rc, DT_SINGLELINE);
    DrawText(b.dc(), "File", -1, &rc, DT_SINGLELINE);
    // Same glyphs, plus the underline.
    EXPECT_GT(a.Ink().size(), b.Ink().size());
    RECT np{0, 0, 100, 30};
    TestCanvas c(100, 30);
    SelectObject(c.dc(), GetStockObject(DEFAULT_GUI_FONT));
    SIZE amp;
    // The extent call does not interpret the ampersand, so its width for all five characters is
    // the reference for DT_NOPREFIX.
    GetTextExtentPoint32(c.dc(), "&File", 5, &amp);
    EXPECT_EQ(DrawText(c.dc(), "&File", -1, &np, DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT), amp.cy);
    EXPECT_EQ(np.right, amp.cx);
}

TEST(TextOut, VniFacesDrawVietnameseLetters)
{
    // "Việt" in VNI bytes: V i e + circumflex-and-dot-below t.
    const char vni[] = {'V', 'i', 'e', char(0xE4), 't'};
    TestCanvas canvas(10, 10);
    // The bytes are read as VNI because of the face name; the same font serves for the plain text,
    // so the widths can be compared.
    SelectedFont f(canvas.dc(), MakeFont(-20, "VNI-times"));
    SIZE asVni, plain;
    GetTextExtentPoint32(canvas.dc(), vni, 5, &asVni);
    GetTextExtentPoint32(canvas.dc(), "Viet", 4, &plain);
    // The mark byte joins its letter: four letters wide, not five.
    EXPECT_NEAR(asVni.cx, plain.cx, 2);
}

}  // namespace

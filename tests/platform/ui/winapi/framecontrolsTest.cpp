/*
 * Draws frame controls into memory bitmaps and judges them by their pixels. The menu glyphs are
 * counted by colour across a whole bitmap, which also catches ink outside the rectangle; the
 * scroll button is probed at single rows and points for its arrow and edge. Kinds of control that
 * are not drawn must answer FALSE.
 */
#include "platform/ui/winapi/framecontrols.h"

#include "tests/support/RecordingDC.h"
#include "platform/gdi/qt/qtgdi.h"

#include <gtest/gtest.h>

namespace {

// The pixels of one row inside the 2-pixel edge that are the arrow's colour
// (the dark outer edge is black too).
int ArrowPixelsInRow(const CDC& dc, int y, COLORREF color)
{
    int n = 0;
    // The bounds suit a 16-pixel button: columns 0, 1, 14 and 15 belong to its edge.
    for (int x = 2; x < 14; ++x)
        n += dc.GetPixel(x, y) == color;
    return n;
}

TEST(FrameControlsTest, MenuGlyphsAreDrawnInTheTextColourInsideTheirRectangle)
{
    for (UINT glyph : {DFCS_MENUCHECK, DFCS_MENUBULLET, DFCS_MENUARROW}) {
        HDC dc = ::CreateCompatibleDC(nullptr);
        HBITMAP bitmap = ::CreateCompatibleBitmap(dc, 24, 24);
        // Kept so that the bitmap can be selected out again; a bitmap still selected into a DC
        // must not be deleted.
        HGDIOBJ old = ::SelectObject(dc, bitmap);
        // A known white ground, so that any pixel in the text colour was drawn by the call under
        // test.
        const_cast<QImage*>(BitmapImage(bitmap))->fill(Qt::white);
        ::SetTextColor(dc, RGB(0, 0, 128));
        // Right and bottom are exclusive: pixels 4 to 19 may be inked, which leaves a margin of 4
        // on each side of the 24-pixel bitmap.
        RECT box{4, 4, 20, 20};
        EXPECT_TRUE(DrawFrameControl(dc, &box, DFC_MENU, glyph));
        const QImage* pixels = BitmapImage(bitmap);
        // The mask below drops alpha. QImage keeps red in the high byte, so RGB(0, 0, 128) reads
        // there as 0x000080 and not as the COLORREF value 0x800000.
        int ink = 0;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x)
                if ((pixels->pixel(x, y) & 0xFFFFFF) == 0x000080) {
                    ++ink;
                    EXPECT_TRUE(x >= 4 && x < 20 && y >= 4 && y < 20) << "glyph " << glyph << " at " << x << "," << y;
                }
        EXPECT_GT(ink, 6) << "glyph " << glyph;
        EXPECT_FALSE(DrawFrameControl(dc, &box, DFC_BUTTON, 0));
        ::SelectObject(dc, old);
        ::DeleteObject(bitmap);
        ::DeleteDC(dc);
    }
}

TEST(FrameControlsTest, ADownArrowNarrowsToItsPointAtTheBottom)
{
    RecordingDC dc(16, 16);
    RECT r{0, 0, 16, 16};
    ASSERT_TRUE(DrawFrameControl(dc.m_hDC, &r, DFC_SCROLL, DFCS_SCROLLDOWN));
    const COLORREF text = ::GetSysColor(COLOR_BTNTEXT);
    // A 16-pixel button: the arrow is 5 rows, 9 pixels wide at the top
    // (y = 6) and one pixel at its point (y = 10), in the centre column.
    EXPECT_EQ(ArrowPixelsInRow(dc, 6, text), 9);
    // Each row is two pixels narrower than the one above: 9, 7, 5, 3, 1.
    EXPECT_EQ(ArrowPixelsInRow(dc, 10, text), 1);
    EXPECT_EQ(dc.GetPixel(8, 10), text);
    EXPECT_EQ(ArrowPixelsInRow(dc, 11, text), 0);
    EXPECT_EQ(dc.GetPixel(1, 1), ::GetSysColor(COLOR_BTNHIGHLIGHT)) << "raised edge";
}

TEST(FrameControlsTest, PressedMovesTheArrowAndSinksTheEdge)
{
    RecordingDC dc(16, 16);
    RECT r{0, 0, 16, 16};
    ASSERT_TRUE(DrawFrameControl(dc.m_hDC, &r, DFC_SCROLL, DFCS_SCROLLDOWN | DFCS_PUSHED));
    const COLORREF text = ::GetSysColor(COLOR_BTNTEXT);
    // DFCS_PUSHED shifts the arrow one pixel right and down: its point goes from (8, 10) to (9,
    // 11), and row 6, once its widest, is empty.
    EXPECT_EQ(dc.GetPixel(9, 11), text);
    EXPECT_EQ(ArrowPixelsInRow(dc, 6, text), 0);
    EXPECT_EQ(dc.GetPixel(0, 0), ::GetSysColor(COLOR_BTNSHADOW));

    RecordingDC inactive(16, 16);
    DrawFrameControl(inactive.m_hDC, &r, DFC_SCROLL, DFCS_SCROLLDOWN | DFCS_INACTIVE);
    // Without DFCS_PUSHED the point is back at (8, 10), now in the shadow colour that marks a
    // disabled button.
    EXPECT_EQ(inactive.GetPixel(8, 10), ::GetSysColor(COLOR_BTNSHADOW));
    EXPECT_FALSE(DrawFrameControl(inactive.m_hDC, &r, DFC_BUTTON, 0));
}

} // namespace

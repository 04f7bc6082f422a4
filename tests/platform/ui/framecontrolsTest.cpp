#include "platform/ui/framecontrols.h"

#include "platform/gdi/RecordingDC.h"

#include <gtest/gtest.h>

namespace {

// The pixels of one row inside the 2-pixel edge that are the arrow's colour
// (the dark outer edge is black too).
int ArrowPixelsInRow(const CDC& dc, int y, COLORREF color)
{
    int n = 0;
    for (int x = 2; x < 14; ++x)
        n += dc.GetPixel(x, y) == color;
    return n;
}

} // namespace

TEST(framecontrolsTest, ADownArrowNarrowsToItsPointAtTheBottom)
{
    RecordingDC dc(16, 16);
    RECT r{0, 0, 16, 16};
    ASSERT_TRUE(DrawFrameControl(dc.m_hDC, &r, DFC_SCROLL, DFCS_SCROLLDOWN));
    const COLORREF text = ::GetSysColor(COLOR_BTNTEXT);
    // A 16-pixel button: the arrow is 5 rows, 9 pixels wide at the top
    // (y = 6) and one pixel at its point (y = 10), in the centre column.
    EXPECT_EQ(ArrowPixelsInRow(dc, 6, text), 9);
    EXPECT_EQ(ArrowPixelsInRow(dc, 10, text), 1);
    EXPECT_EQ(dc.GetPixel(8, 10), text);
    EXPECT_EQ(ArrowPixelsInRow(dc, 11, text), 0);
    EXPECT_EQ(dc.GetPixel(1, 1), ::GetSysColor(COLOR_BTNHIGHLIGHT)) << "raised edge";
}

TEST(framecontrolsTest, PressedMovesTheArrowAndSinksTheEdge)
{
    RecordingDC dc(16, 16);
    RECT r{0, 0, 16, 16};
    ASSERT_TRUE(DrawFrameControl(dc.m_hDC, &r, DFC_SCROLL, DFCS_SCROLLDOWN | DFCS_PUSHED));
    const COLORREF text = ::GetSysColor(COLOR_BTNTEXT);
    EXPECT_EQ(dc.GetPixel(9, 11), text);
    EXPECT_EQ(ArrowPixelsInRow(dc, 6, text), 0);
    EXPECT_EQ(dc.GetPixel(0, 0), ::GetSysColor(COLOR_BTNSHADOW));

    RecordingDC inactive(16, 16);
    DrawFrameControl(inactive.m_hDC, &r, DFC_SCROLL, DFCS_SCROLLDOWN | DFCS_INACTIVE);
    EXPECT_EQ(inactive.GetPixel(8, 10), ::GetSysColor(COLOR_BTNSHADOW));
    EXPECT_FALSE(DrawFrameControl(inactive.m_hDC, &r, DFC_BUTTON, 0));
}

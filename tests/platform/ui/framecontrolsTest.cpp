/*
 * Draws three menu glyphs, each on a fresh white 24 by 24 bitmap, and checks that they leave ink
 * in the text colour, that the ink stays within the given box and that a button control is
 * refused.
 */
#include "platform/ui/framecontrols.h"

#include "platform/gdi/qtgdi.h"

#include <gtest/gtest.h>

namespace {

TEST(FrameControlsTest, MenuGlyphsAreDrawnInTheTextColourInsideTheirRectangle)
{
    for (UINT glyph : {DFCS_MENUCHECK, DFCS_MENUBULLET, DFCS_MENUARROW}) {
        HDC dc = ::CreateCompatibleDC(nullptr);
        HBITMAP bitmap = ::CreateCompatibleBitmap(dc, 24, 24);
        HGDIOBJ old = ::SelectObject(dc, bitmap);
        const_cast<QImage*>(BitmapImage(bitmap))->fill(Qt::white);
        ::SetTextColor(dc, RGB(0, 0, 128));
        // Right and bottom are exclusive, so ink may lie on pixels 4 to 19.
        RECT box{4, 4, 20, 20};
        EXPECT_TRUE(DrawFrameControl(dc, &box, DFC_MENU, glyph));
        const QImage* pixels = BitmapImage(bitmap);
        int ink = 0;
        // Qt holds a pixel as red, green, blue from the high byte down, so RGB(0, 0, 128) reads as
        // 0x000080 once the alpha byte is masked off. Blended edge pixels do not count as ink.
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

} // namespace

/*
 * Checks how CImageList cuts a bitmap into images and treats its mask colour, by drawing on a
 * white 10 x 10 bitmap and reading single pixels back. SetUp fills the list from one strip and
 * selects the white bitmap into a memory DC; TearDown selects the old bitmap back before it
 * deletes both.
 */
#include "platform/ui/CImageList.h"

#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/qtgdi.h"
#include "platform/gdi/wingdi.h"

#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

namespace {

// Two 4 x 4 images side by side: the first red with a magenta left half,
// the second all blue.
HBITMAP Strip()
{
    QImage strip(8, 4, QImage::Format_RGB32);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            strip.setPixel(x, y, x < 2 ? qRgb(255, 0, 255) : x < 4 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
    return CreateBitmapFromImage(strip);
}

class ImageListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // ILC_MASK gives the list a mask; without one the magenta half could not be transparent.
        ASSERT_TRUE(m_images.Create(4, 4, ILC_COLOR24 | ILC_MASK, 2, 2));
        CBitmap strip;
        strip.Attach(Strip());
        // Add returns the index of the first new image, 0 in an empty list. The strip is 8 wide,
        // so it yields two images of 4.
        ASSERT_EQ(m_images.Add(&strip, RGB(255, 0, 255)), 0);
        QImage white(10, 10, QImage::Format_RGB32);
        white.fill(Qt::white);
        m_target = CreateBitmapFromImage(white);
        m_dc = ::CreateCompatibleDC(nullptr);
        // The former bitmap is kept, because one still selected in a DC cannot be deleted.
        m_old = ::SelectObject(m_dc, m_target);
    }
    void TearDown() override
    {
        ::SelectObject(m_dc, m_old);
        ::DeleteDC(m_dc);
        ::DeleteObject(m_target);
    }

    CImageList m_images;
    HBITMAP m_target = nullptr;
    HDC m_dc = nullptr;
    HGDIOBJ m_old = nullptr;
};

TEST_F(ImageListTest, AStripIsCutIntoImagesAndTheMaskColourIsTransparent)
{
    EXPECT_EQ(m_images.GetImageCount(), 2);
    int cx = 0;
    int cy = 0;
    EXPECT_TRUE(m_images.GetIconSize(&cx, &cy));
    EXPECT_EQ(cx, 4);
    EXPECT_EQ(cy, 4);
    CDC* dc = CDC::FromHandle(m_dc);
    EXPECT_TRUE(m_images.Draw(dc, 0, POINT{2, 2}, ILD_NORMAL));
    // Drawn at (2, 2), the image's masked columns 0 and 1 fall on x 2 and 3, which stay white; x 4
    // shows column 2, the first red one.
    EXPECT_EQ(::GetPixel(m_dc, 2, 2), RGB(255, 255, 255));
    EXPECT_EQ(::GetPixel(m_dc, 4, 2), RGB(255, 0, 0));
    EXPECT_TRUE(m_images.Draw(dc, 1, POINT{6, 6}, ILD_TRANSPARENT));
    EXPECT_EQ(::GetPixel(m_dc, 6, 6), RGB(0, 0, 255));
    // Index 2 is one past the last image, so Draw must fail.
    EXPECT_FALSE(m_images.Draw(dc, 2, POINT{0, 0}, ILD_NORMAL));
}

TEST_F(ImageListTest, ABackgroundColourFillsTheTransparentParts)
{
    // With a background colour set, ILD_NORMAL paints the masked pixels in it: (0, 0) turns green
    // while (3, 0) stays red.
    m_images.SetBkColor(RGB(0, 255, 0));
    m_images.Draw(CDC::FromHandle(m_dc), 0, POINT{0, 0}, ILD_NORMAL);
    EXPECT_EQ(::GetPixel(m_dc, 0, 0), RGB(0, 255, 0));
    EXPECT_EQ(::GetPixel(m_dc, 3, 0), RGB(255, 0, 0));
}

TEST_F(ImageListTest, TheIconOfAnImageKeepsItsTransparency)
{
    QImage icon = ImageListIcon(m_images, 0).toImage();
    ASSERT_EQ(icon.size(), QSize(4, 4));
    // Column 0 is masked, so the icon has alpha 0 there.
    EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);
    EXPECT_EQ(qRed(icon.pixel(3, 0)), 255);
    EXPECT_TRUE(m_images.Remove(0));
    EXPECT_EQ(m_images.GetImageCount(), 1);
}

} // namespace

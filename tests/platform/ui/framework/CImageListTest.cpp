/*
 * Checks image lists by drawing them into small memory bitmaps and reading single pixels back. The
 * source is mostly a strip of three 4 x 4 images registered as a bitmap resource, whose grey
 * border becomes transparent when grey is named as the mask colour. A Canvas supplies the device
 * context and a known background, so each pixel tells whether image, mask or background was drawn.
 * Other tests build a list from separate colour and mask bitmaps, turn an image into an icon, or
 * end a child process with lists still alive.
 */
#include "platform/ui/framework/CImageList.h"

#include "platform/gdi/framework/CBitmap.h"
#include "platform/gdi/framework/CDC.h"
#include "platform/gdi/winapi/bitmapresources.h"
#include "platform/gdi/qt/qtgdi.h"
#include "platform/ui/winapi/imagedrawing.h"
#include "platform/ui/qt/imagelists.h"
#include "tests/platform/ui/BarsTestApp.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>

#include <cstdlib>

namespace {

// The same grey as the RGB(192, 192, 192) that the tests pass as mask colour; the two must stay
// equal for the border to be transparent.
const QRgb kGrey = qRgb(192, 192, 192);

// Three 4 x 4 images side by side: a red, a green and a black square, each
// with a grey (transparent) border.
void RegisterStrip(UINT id)
{
    // Each square covers pixels 1 and 2 of its image both ways. Image 1 starts at x = 4, so its
    // green lies at x 5 to 6, y 1 to 2.
    QImage strip(12, 4, QImage::Format_RGB32);
    strip.fill(kGrey);
    const QRgb inks[3] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 0)};
    for (int i = 0; i < 3; ++i)
        for (int y = 1; y < 3; ++y)
            for (int x = 1; x < 3; ++x)
                strip.setPixel(i * 4 + x, y, inks[i]);
    RegisterBitmapResource(id, BmpFileOf(strip));
}

// A memory DC with a bitmap filled with one colour.
struct Canvas {
    // The bitmap is selected before use because a memory DC draws into whatever bitmap it holds.
    // The fill writes straight into the image behind the handle, hence the const_cast.
    explicit Canvas(QRgb fill)
    {
        dc.CreateCompatibleDC(nullptr);
        bitmap = ::CreateCompatibleBitmap(dc.m_hDC, 8, 8);
        old = ::SelectObject(dc.m_hDC, bitmap);
        const_cast<QImage*>(BitmapImage(bitmap))->fill(fill);
    }
    // The old bitmap is selected back first, since GDI does not delete a bitmap that is still
    // selected into a DC.
    ~Canvas()
    {
        ::SelectObject(dc.m_hDC, old);
        dc.DeleteDC();
        ::DeleteObject(bitmap);
    }
    // Sets the alpha byte to 255, which qRgb colours carry too, so that both can be compared
    // directly.
    QRgb At(int x, int y) { return BitmapImage(bitmap)->pixel(x, y) | 0xFF000000u; }
    CDC dc;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
};

// The objects FromHandle made that are left when the program ends let go
// of their lists without looking themselves up in the map being taken apart.
TEST(ImageListDeathTest, WrappersLeftAtTheEndOfTheProgramGoQuietly)
{
    // In this style the child process starts the test program anew and does not go on from a fork
    // of the running one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // std::exit runs the destructors of static objects, which is when the remaining wrappers are
    // taken down; a crash there would spoil the exit code 0.
    EXPECT_EXIT(
        {
            // The lists stay live to the end, as a program's own would.
            static HIMAGELIST lists[8];
            for (HIMAGELIST& list : lists)
                CImageList::FromHandle(list = ImageList_Create(16, 16, ILC_COLOR, 1, 1));
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(ImageListTest, AListCutFromABitmapResourceDrawsItsImagesWithTheMaskColourTransparent)
{
    RegisterStrip(950);
    CImageList list;
    EXPECT_FALSE(CImageList().Create(951, 4, 0, RGB(192, 192, 192))) << "no such bitmap";
    // A strip 12 pixels wide cut at a width of 4 gives the three images; the height of 4 comes
    // from the bitmap.
    ASSERT_TRUE(list.Create(950, 4, 0, RGB(192, 192, 192)));
    EXPECT_EQ(list.GetImageCount(), 3);
    int cx = 0;
    int cy = 0;
    EXPECT_TRUE(list.GetIconSize(&cx, &cy));
    EXPECT_EQ(cx, 4);
    EXPECT_EQ(cy, 4);
    IMAGEINFO info;
    ASSERT_TRUE(list.GetImageInfo(2, &info));
    EXPECT_EQ(CRect(info.rcImage).Size(), CSize(4, 4));
    EXPECT_NE(info.hbmMask, nullptr);

    Canvas canvas(qRgb(255, 255, 0));
    // Drawn at (2, 2), the image's own pixel (1, 1) falls on (3, 3) of the canvas, and its border
    // pixel (0, 0) on (2, 2).
    EXPECT_TRUE(list.Draw(&canvas.dc, 0, CPoint(2, 2), ILD_TRANSPARENT));
    EXPECT_EQ(canvas.At(3, 3), qRgb(255, 0, 0));
    EXPECT_EQ(canvas.At(2, 2), qRgb(255, 255, 0)) << "the grey border lets the canvas show";
    // With a background colour set, ILD_NORMAL paints the transparent pixels in it, where
    // ILD_TRANSPARENT had left them alone.
    list.SetBkColor(RGB(255, 255, 255));
    EXPECT_TRUE(list.Draw(&canvas.dc, 1, CPoint(2, 2), ILD_NORMAL));
    EXPECT_EQ(canvas.At(3, 3), qRgb(0, 255, 0));
    EXPECT_EQ(canvas.At(2, 2), qRgb(255, 255, 255)) << "drawn in the background colour";
    // ILD_MASK draws the mask itself: black where the image is, white where it is transparent.
    EXPECT_TRUE(list.Draw(&canvas.dc, 2, CPoint(2, 2), ILD_MASK));
    EXPECT_EQ(canvas.At(3, 3), qRgb(0, 0, 0));
    EXPECT_EQ(canvas.At(2, 2), qRgb(255, 255, 255));
    // Three images have the indexes 0 to 2, so 3 is refused.
    EXPECT_FALSE(list.Draw(&canvas.dc, 3, CPoint(0, 0), ILD_NORMAL));

    CImageList plain;
    // CLR_NONE names no mask colour, so the grey border counts as part of the image.
    ASSERT_TRUE(plain.Create(950, 4, 0, CLR_NONE));
    EXPECT_TRUE(plain.Draw(&canvas.dc, 0, CPoint(2, 2), ILD_TRANSPARENT));
    EXPECT_EQ(canvas.At(2, 2), kGrey | 0xFF000000u) << "without a mask every pixel is drawn";
}

TEST(ImageListTest, ADisabledImageShowsItsDarkPixelsEmbossed)
{
    RegisterStrip(950);
    CImageList list;
    ASSERT_TRUE(list.Create(950, 4, 0, RGB(192, 192, 192)));
    Canvas canvas(qRgb(10, 20, 30));
    // The square covers 1 to 2 both ways and its highlight 2 to 3. So (1, 1) can only be shadow
    // and (3, 3) only highlight; (2, 2), where they overlap, is not checked.
    EXPECT_TRUE(DrawDisabledImage(&canvas.dc, &list, 2, CPoint(0, 0)));
    QRgb shadow = qRgb(GetRValue(::GetSysColor(COLOR_3DSHADOW)), GetGValue(::GetSysColor(COLOR_3DSHADOW)),
                       GetBValue(::GetSysColor(COLOR_3DSHADOW)));
    QRgb light = qRgb(GetRValue(::GetSysColor(COLOR_3DHILIGHT)), GetGValue(::GetSysColor(COLOR_3DHILIGHT)),
                      GetBValue(::GetSysColor(COLOR_3DHILIGHT)));
    EXPECT_EQ(canvas.At(1, 1), shadow);
    EXPECT_EQ(canvas.At(3, 3), light) << "the highlight one pixel down and right";
    EXPECT_EQ(canvas.At(0, 0), qRgb(10, 20, 30));

    Canvas green(qRgb(10, 20, 30));
    EXPECT_TRUE(DrawDisabledImage(&green.dc, &list, 1, CPoint(0, 0)));
    EXPECT_FALSE(DrawDisabledImage(&green.dc, &list, 3, CPoint(0, 0)));
    EXPECT_EQ(green.At(1, 1), shadow) << "green counts as dark";
}

TEST(ImageListTest, ImagesAreAddedWithAMaskBitmapReplacedAndRemoved)
{
    CImageList list;
    ASSERT_TRUE(list.Create(2, 2, ILC_COLOR24 | ILC_MASK, 0, 1));
    // Two images of 2 x 2 in one bitmap, so a single Add brings in two.
    QImage colours(4, 2, QImage::Format_RGB32);
    colours.fill(qRgb(0, 0, 255));
    QImage mask(4, 2, QImage::Format_RGB32);
    mask.fill(Qt::black);
    // One white pixel, in the corner of the first image; black in the mask means drawn.
    mask.setPixel(0, 0, qRgb(255, 255, 255));
    CBitmap image;
    CBitmap maskBitmap;
    image.Attach(CreateBitmapFromImage(colours));
    maskBitmap.Attach(CreateBitmapFromImage(mask));
    EXPECT_EQ(list.Add(&image, &maskBitmap), 0);
    // Add returns the index of the first new image: 0 for the first pair, then 2. The same bitmaps
    // serve both calls.
    EXPECT_EQ(list.Add(&image, &maskBitmap), 2);
    EXPECT_EQ(list.GetImageCount(), 4);

    Canvas canvas(qRgb(0, 0, 0));
    list.Draw(&canvas.dc, 0, CPoint(0, 0), ILD_TRANSPARENT);
    EXPECT_EQ(canvas.At(0, 0), qRgb(0, 0, 0)) << "white in the mask is transparent";
    EXPECT_EQ(canvas.At(1, 0), qRgb(0, 0, 255));

    EXPECT_TRUE(list.Remove(1));
    EXPECT_EQ(list.GetImageCount(), 3);
    EXPECT_FALSE(list.Remove(7));
    // Without a mask the new image is drawn whole, so the corner that was transparent above now
    // turns blue.
    EXPECT_TRUE(list.Replace(0, &image, nullptr));
    list.Draw(&canvas.dc, 0, CPoint(0, 0), ILD_TRANSPARENT);
    EXPECT_EQ(canvas.At(0, 0), qRgb(0, 0, 255));
    // The index -1 removes all images; the list itself stays and can still be detached.
    EXPECT_TRUE(list.Remove(-1));
    EXPECT_EQ(list.GetImageCount(), 0);
    // Detach gives up the handle without destroying the list, as the count read from it shows, and
    // Attach hands it to another object.
    HIMAGELIST handle = list.Detach();
    EXPECT_EQ(ImageList_GetImageCount(handle), 0);
    CImageList again;
    EXPECT_TRUE(again.Attach(handle));
}

TEST(ImageListTest, TheIconOfAnImageKeepsItsTransparency)
{
    RegisterStrip(950);
    CImageList list;
    ASSERT_TRUE(list.Create(950, 4, 0, RGB(192, 192, 192)));
    QImage icon = ImageListIcon(list, 0).toImage();
    ASSERT_EQ(icon.size(), QSize(4, 4));
    EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0);
    EXPECT_EQ(qRed(icon.pixel(1, 1)), 255);
    // An index past the last image gives an empty pixmap.
    EXPECT_TRUE(ImageListIcon(list, 3).isNull());
}

} // namespace

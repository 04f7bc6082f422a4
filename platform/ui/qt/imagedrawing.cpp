/*
 * Draws an image of an image list in the embossed look of a disabled button: its dark parts in the
 * shadow colour over a highlight copy shifted one pixel right and down. The image is first
 * rendered to scratch bitmaps, because its pixels must be read to tell dark from light. The result
 * is blitted with a mask of its own, so the destination shows through elsewhere.
 */
#include "platform/ui/winapi/imagedrawing.h"

#include "platform/gdi/qt/qtgdi.h"

#include <QImage>

namespace {

// Renders the image (or its mask) on a scratch bitmap of one colour and
// gives its pixels back.
QImage Rendered(HDC hdc, HIMAGELIST list, int nImage, int cx, int cy, UINT style, QRgb background)
{
    QImage canvas(cx, cy, QImage::Format_RGB32);
    canvas.fill(background);
    HBITMAP bitmap = CreateBitmapFromImage(canvas);
    HDC memory = ::CreateCompatibleDC(hdc);
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    ImageList_Draw(list, nImage, memory, 0, 0, style);
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
    // The QImage is copied before the bitmap is deleted; the copy keeps the pixels alive.
    QImage pixels = BitmapImage(bitmap) ? *BitmapImage(bitmap) : QImage();
    ::DeleteObject(bitmap);
    return pixels;
}

HBITMAP BitmapOf(const QImage& image)
{
    return CreateBitmapFromImage(image);
}

QRgb Rgb(COLORREF c)
{
    // COLORREF has red in its lowest byte, QRgb has blue there, so the channels are taken one by
    // one.
    return qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
}

} // namespace

BOOL DrawDisabledImage(HDC hdc, HIMAGELIST himl, int nImage, POINT pt)
{
    int cx = 0;
    int cy = 0;
    if (!hdc || !himl || nImage < 0 || nImage >= ImageList_GetImageCount(himl) ||
        !ImageList_GetIconSize(himl, &cx, &cy) || cx <= 0 || cy <= 0)
        return FALSE;
    // Where the image is (its mask, black), and its colours.
    QImage mask = Rendered(hdc, himl, nImage, cx, cy, ILD_MASK, qRgb(255, 255, 255));
    QImage colours = Rendered(hdc, himl, nImage, cx, cy, ILD_TRANSPARENT, qRgb(255, 255, 255));
    if (mask.isNull() || colours.isNull())
        return FALSE;
    // A pixel counts as ink when the mask covers it and its mean is below 192: yellow (255, 255,
    // 0) gives 170 and counts, light grey (192, 192, 192) does not.
    auto ink = [&](int x, int y) {
        if ((mask.pixel(x, y) & 0xFFFFFF) != 0)
            return false;
        QRgb p = colours.pixel(x, y);
        return (qRed(p) + qGreen(p) + qBlue(p)) / 3 < 0xC0;
    };
    // The embossed picture with its own mask (white where nothing is drawn).
    QImage picture(cx + 1, cy + 1, QImage::Format_RGB32);
    QImage clear(cx + 1, cy + 1, QImage::Format_RGB32);
    picture.fill(Qt::black);
    clear.fill(Qt::white);
    QRgb light = Rgb(::GetSysColor(COLOR_3DHILIGHT));
    QRgb shadow = Rgb(::GetSysColor(COLOR_3DSHADOW));
    // The highlight goes first, so that the shadow wins where both fall on one pixel.
    for (int y = 0; y < cy; ++y)
        for (int x = 0; x < cx; ++x)
            if (ink(x, y)) {
                picture.setPixel(x + 1, y + 1, light);
                clear.setPixel(x + 1, y + 1, qRgb(0, 0, 0));
            }
    for (int y = 0; y < cy; ++y)
        for (int x = 0; x < cx; ++x)
            if (ink(x, y)) {
                picture.setPixel(x, y, shadow);
                clear.setPixel(x, y, qRgb(0, 0, 0));
            }
    HBITMAP pictureBitmap = BitmapOf(picture);
    HBITMAP clearBitmap = BitmapOf(clear);
    HDC memory = ::CreateCompatibleDC(hdc);
    // AND with the mask blackens the embossed shape, then OR puts the colours in; black in the
    // picture leaves the rest unchanged.
    HGDIOBJ old = ::SelectObject(memory, clearBitmap);
    ::BitBlt(hdc, pt.x, pt.y, cx + 1, cy + 1, memory, 0, 0, SRCAND);
    ::SelectObject(memory, pictureBitmap);
    ::BitBlt(hdc, pt.x, pt.y, cx + 1, cy + 1, memory, 0, 0, SRCPAINT);
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
    ::DeleteObject(pictureBitmap);
    ::DeleteObject(clearBitmap);
    return TRUE;
}

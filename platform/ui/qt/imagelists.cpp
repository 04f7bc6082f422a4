/*
 * Keeps image lists as equally sized QImages with masks and implements the ImageList_ calls on
 * them. A handle is the address of a record, and calls that take one first check it against the
 * set of live lists. Adding stores a transparent pixel as black in the image and white in the
 * mask, which is what drawing with AND and then OR relies on. GDI bitmaps are made from the images
 * at first use and cached, so code that changes stored images must drop them.
 */
#include "platform/ui/qt/imagelists.h"

#include "platform/gdi/winapi/bitmapresources.h"
#include "platform/gdi/qt/qtgdi.h"
#include "platform/gdi/winapi/wingdi.h"
#include "platform/ui/winapi/cursors.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>

#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

// One image list: its images and masks (white where transparent), and the
// bitmaps the blits draw from, made when first drawn.
struct HIMAGELIST__ {
    int cx = 0;
    int cy = 0;
    bool masked = false;
    COLORREF background = CLR_NONE;
    // The four vectors run in parallel: entry i of each belongs to image i, so they must grow and
    // shrink together.
    std::vector<QImage> images;
    std::vector<QImage> masks;
    // Null until the bitmap is first needed. The list owns these bitmaps and deletes them.
    std::vector<HBITMAP> imageBitmaps;
    std::vector<HBITMAP> maskBitmaps;

    ~HIMAGELIST__() { DropBitmaps(); }
    // Deletes the cached bitmaps and sizes both caches to the present number of images, all null.
    // After images are added or erased directly, this is what brings the caches back in step.
    void DropBitmaps()
    {
        for (HBITMAP b : imageBitmaps)
            if (b)
                ::DeleteObject(b);
        for (HBITMAP b : maskBitmaps)
            if (b)
                ::DeleteObject(b);
        imageBitmaps.assign(images.size(), nullptr);
        maskBitmaps.assign(images.size(), nullptr);
    }
};

namespace {

std::set<HIMAGELIST>& Lists()
{
    // Made at first use, so it is ready whatever the order of static initialisation.
    static std::set<HIMAGELIST> lists;
    return lists;
}

// Compares the handle's address only, so a stale handle is turned into null without being read.
HIMAGELIST Live(HIMAGELIST himl)
{
    return himl && Lists().count(himl) ? himl : nullptr;
}

// Cuts a strip into images of the list's size; pixels of `transparent`
// (when masked) go into the mask.
void AddStrip(HIMAGELIST list, const QImage& strip, const QImage* maskStrip, COLORREF transparent, bool useColour)
{
    if (list->cx <= 0 || list->cy <= 0)
        return;
    // Columns that do not fill a whole image are dropped: a strip 50 wide cut at 16 gives 3 images
    // and leaves 2 columns out.
    int count = strip.width() / list->cx;
    QRgb key = qRgb(GetRValue(transparent), GetGValue(transparent), GetBValue(transparent));
    for (int n = 0; n < count; ++n) {
        QImage image(list->cx, list->cy, QImage::Format_RGB32);
        QImage mask(list->cx, list->cy, QImage::Format_RGB32);
        // Rows that a low strip does not reach stay black in both, which means opaque black.
        image.fill(Qt::black);
        mask.fill(Qt::black);
        for (int y = 0; y < std::min(list->cy, strip.height()); ++y)
            for (int x = 0; x < list->cx; ++x) {
                QRgb pixel = strip.pixel(n * list->cx + x, y) | 0xFF000000;
                bool clear = false;
                // The mask strip decides where it covers the pixel, with grey above 127 meaning
                // transparent; the key colour is asked only where it does not.
                if (maskStrip && n * list->cx + x < maskStrip->width() && y < maskStrip->height())
                    clear = qGray(maskStrip->pixel(n * list->cx + x, y)) > 127;
                else if (useColour)
                    clear = (pixel & 0xFFFFFF) == (key & 0xFFFFFF);
                // A list without masks keeps the pixel's colour even if it matches the key.
                if (clear && list->masked) {
                    mask.setPixel(x, y, qRgb(255, 255, 255));
                } else {
                    image.setPixel(x, y, pixel);
                }
            }
        list->images.push_back(image);
        list->masks.push_back(mask);
        // Empty places keep the caches as long as the image vectors.
        list->imageBitmaps.push_back(nullptr);
        list->maskBitmaps.push_back(nullptr);
    }
}

// The image blended with the highlight colour, as selected or focused
// images are drawn.
QImage Blended(const QImage& image, int percent)
{
    // QImage shares its data until written to, so setPixel works on a separate copy and the list's
    // picture stays as it was.
    QImage out = image;
    COLORREF h = ::GetSysColor(COLOR_HIGHLIGHT);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            QRgb p = out.pixel(x, y);
            // Weighted mean in whole numbers: 200 mixed with 100 at 25 percent gives (15000 +
            // 2500) / 100 = 175.
            auto mix = [percent](int a, int b) { return (a * (100 - percent) + b * percent) / 100; };
            out.setPixel(x, y, qRgb(mix(qRed(p), GetRValue(h)), mix(qGreen(p), GetGValue(h)), mix(qBlue(p), GetBValue(h))));
        }
    return out;
}

// Gives the cached bitmap, making it on first use. It stays the list's property, so callers must
// not delete it, and i must already be checked against the range.
HBITMAP Bitmap(std::vector<HBITMAP>& cache, const std::vector<QImage>& images, int i)
{
    if (!cache[static_cast<std::size_t>(i)])
        cache[static_cast<std::size_t>(i)] = CreateBitmapFromImage(images[static_cast<std::size_t>(i)]);
    return cache[static_cast<std::size_t>(i)];
}

// Draws with the DC's blits: the mask cuts the hole, the image fills it.
void Blit(HDC dc, int x, int y, int cx, int cy, HBITMAP bitmap, DWORD rop)
{
    HDC memory = ::CreateCompatibleDC(dc);
    // The previous object is selected back before the DC goes, which leaves the bitmap free for
    // later use or deletion.
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    ::BitBlt(dc, x, y, cx, cy, memory, 0, 0, rop);
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
}

} // namespace

// The initial count and growth step are ignored, since the vectors grow as needed; of the flags
// only ILC_MASK matters.
HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int, int)
{
    if (cx <= 0 || cy <= 0)
        return nullptr;
    auto* list = new HIMAGELIST__;
    list->cx = cx;
    list->cy = cy;
    list->masked = (flags & ILC_MASK) != 0;
    Lists().insert(list);
    return list;
}

BOOL ImageList_Destroy(HIMAGELIST himl)
{
    if (!Live(himl))
        return FALSE;
    // Taken out of the set before the delete, so later calls with this handle are refused. Bitmaps
    // handed out by ImageList_GetImageInfo go with the list.
    Lists().erase(himl);
    delete himl;
    return TRUE;
}

int ImageList_GetImageCount(HIMAGELIST himl)
{
    return Live(himl) ? static_cast<int>(himl->images.size()) : 0;
}

BOOL ImageList_Draw(HIMAGELIST himl, int i, HDC hdcDst, int x, int y, UINT fStyle)
{
    if (!Live(himl) || i < 0 || i >= static_cast<int>(himl->images.size()) || !hdcDst)
        return FALSE;
    int cx = himl->cx;
    int cy = himl->cy;
    // The bare mask is copied over the destination: black where the image is, white where it is
    // transparent.
    if (fStyle & ILD_MASK) {
        Blit(hdcDst, x, y, cx, cy, Bitmap(himl->maskBitmaps, himl->masks, i), SRCCOPY);
        return TRUE;
    }
    HBITMAP image = Bitmap(himl->imageBitmaps, himl->images, i);
    HBITMAP blended = nullptr;
    // A blended picture is made for this one draw and deleted at the end, never cached.
    // ILD_BLEND50 wins when both flags are set.
    if (fStyle & (ILD_BLEND50 | ILD_BLEND25)) {
        blended = CreateBitmapFromImage(Blended(himl->images[static_cast<std::size_t>(i)],
                                                (fStyle & ILD_BLEND50) ? 50 : 25));
        image = blended;
    }
    // A list with a background colour still draws transparently when ILD_TRANSPARENT asks for it.
    bool transparent = himl->masked && (himl->background == CLR_NONE || (fStyle & ILD_TRANSPARENT));
    if (transparent) {
        // White in the mask keeps the destination and black clears it; the OR then fills the
        // cleared pixels with the image.
        Blit(hdcDst, x, y, cx, cy, Bitmap(himl->maskBitmaps, himl->masks, i), SRCAND);
        Blit(hdcDst, x, y, cx, cy, image, SRCPAINT);
    } else {
        if (himl->masked) {
            // The background colour fills the transparent parts.
            HBRUSH brush = ::CreateSolidBrush(himl->background);
            RECT r{x, y, x + cx, y + cy};
            ::FillRect(hdcDst, &r, brush);
            ::DeleteObject(brush);
            Blit(hdcDst, x, y, cx, cy, Bitmap(himl->maskBitmaps, himl->masks, i), SRCAND);
            Blit(hdcDst, x, y, cx, cy, image, SRCPAINT);
        } else {
            Blit(hdcDst, x, y, cx, cy, image, SRCCOPY);
        }
    }
    if (blended)
        ::DeleteObject(blended);
    return TRUE;
}

// The strip's height becomes the image height and cx the width. CLR_NONE as crMask makes a list
// without masks. A strip narrower than cx still gives a list, but an empty one.
HIMAGELIST ImageList_LoadBitmap(HINSTANCE, LPCSTR lpbmp, int cx, int cGrow, COLORREF crMask)
{
    HBITMAP bitmap = IS_INTRESOURCE(lpbmp)
                         ? LoadBitmapResource(static_cast<UINT>(reinterpret_cast<std::uintptr_t>(lpbmp)))
                         : LoadBitmapResource(lpbmp);
    const QImage* strip = BitmapImage(bitmap);
    HIMAGELIST list =
        strip ? ImageList_Create(cx, strip->height(), crMask == CLR_NONE ? ILC_COLOR : ILC_MASK, 0, cGrow) : nullptr;
    // The strip belongs to the loaded bitmap, so it must be cut up before that bitmap is deleted.
    if (list)
        AddStrip(list, *strip, nullptr, crMask, crMask != CLR_NONE);
    if (bitmap)
        ::DeleteObject(bitmap);
    return list;
}

BOOL ImageList_GetImageInfo(HIMAGELIST himl, int i, IMAGEINFO* pImageInfo)
{
    HIMAGELIST list = Live(himl);
    if (!list || !pImageInfo || i < 0 || i >= static_cast<int>(list->images.size()))
        return FALSE;
    // Both bitmaps remain the list's and are valid until ImageList_Replace, ImageList_Remove or
    // ImageList_Destroy drops them. Each image has its own bitmap, so the rectangle starts at 0,
    // 0.
    pImageInfo->hbmImage = Bitmap(list->imageBitmaps, list->images, i);
    pImageInfo->hbmMask = list->masked ? Bitmap(list->maskBitmaps, list->masks, i) : nullptr;
    pImageInfo->Unused1 = 0;
    pImageInfo->Unused2 = 0;
    pImageInfo->rcImage = RECT{0, 0, list->cx, list->cy};
    return TRUE;
}

BOOL ImageList_GetIconSize(HIMAGELIST himl, int* cx, int* cy)
{
    HIMAGELIST list = Live(himl);
    if (!list)
        return FALSE;
    // Either pointer may be null when the caller wants only one size.
    if (cx)
        *cx = list->cx;
    if (cy)
        *cy = list->cy;
    return TRUE;
}

COLORREF ImageList_SetBkColor(HIMAGELIST himl, COLORREF clrBk)
{
    HIMAGELIST list = Live(himl);
    if (!list)
        return CLR_NONE;
    // CLR_NONE can be the real previous value as well as the answer for a dead handle, because new
    // lists start with it.
    COLORREF previous = list->background;
    list->background = clrBk;
    return previous;
}

COLORREF ImageList_GetBkColor(HIMAGELIST himl)
{
    HIMAGELIST list = Live(himl);
    return list ? list->background : CLR_NONE;
}

// Returns the index of the first image added, or -1 when none was, as with a strip narrower than
// one image.
int ImageList_Add(HIMAGELIST himl, HBITMAP hbmImage, HBITMAP hbmMask)
{
    HIMAGELIST list = Live(himl);
    const QImage* strip = hbmImage ? BitmapImage(hbmImage) : nullptr;
    if (!list || !strip)
        return -1;
    int first = static_cast<int>(list->images.size());
    const QImage* mask = hbmMask ? BitmapImage(hbmMask) : nullptr;
    // The colour key is switched off here, so without a mask bitmap the images are opaque.
    AddStrip(list, *strip, mask, 0, false);
    return static_cast<int>(list->images.size()) > first ? first : -1;
}

int ImageList_AddMasked(HIMAGELIST himl, HBITMAP hbmImage, COLORREF crMask)
{
    HIMAGELIST list = Live(himl);
    const QImage* strip = hbmImage ? BitmapImage(hbmImage) : nullptr;
    if (!list || !strip)
        return -1;
    int first = static_cast<int>(list->images.size());
    AddStrip(list, *strip, nullptr, crMask, true);
    return static_cast<int>(list->images.size()) > first ? first : -1;
}

int ImageList_AddIcon(HIMAGELIST himl, HICON hicon)
{
    HIMAGELIST list = Live(himl);
    QPixmap icon = IconPixmap(hicon);
    if (!list || icon.isNull())
        return -1;
    // Stretched to the list's size without keeping the proportions.
    QImage picture = icon.toImage().scaled(list->cx, list->cy).convertToFormat(QImage::Format_ARGB32);
    QImage image(list->cx, list->cy, QImage::Format_RGB32);
    QImage mask(list->cx, list->cy, QImage::Format_RGB32);
    image.fill(Qt::black);
    mask.fill(Qt::black);
    for (int y = 0; y < list->cy; ++y)
        for (int x = 0; x < list->cx; ++x) {
            QRgb p = picture.pixel(x, y);
            // Masks have no partial transparency, so alpha is cut at the half: 127 becomes
            // transparent, 128 opaque.
            if (qAlpha(p) < 128 && list->masked)
                mask.setPixel(x, y, qRgb(255, 255, 255));
            else
                image.setPixel(x, y, p | 0xFF000000);
        }
    list->images.push_back(image);
    list->masks.push_back(mask);
    list->imageBitmaps.push_back(nullptr);
    list->maskBitmaps.push_back(nullptr);
    return static_cast<int>(list->images.size()) - 1;
}

BOOL ImageList_Replace(HIMAGELIST himl, int i, HBITMAP hbmImage, HBITMAP hbmMask)
{
    HIMAGELIST list = Live(himl);
    if (!list || i < 0 || i >= static_cast<int>(list->images.size()) || !hbmImage)
        return FALSE;
    // A temporary list of the same size lets AddStrip do the cutting. Only its first image is
    // used; it is never registered as live and goes away at the end of the call.
    HIMAGELIST__ single;
    single.cx = list->cx;
    single.cy = list->cy;
    single.masked = list->masked;
    const QImage* strip = BitmapImage(hbmImage);
    const QImage* mask = hbmMask ? BitmapImage(hbmMask) : nullptr;
    if (!strip)
        return FALSE;
    AddStrip(&single, *strip, mask, 0, false);
    if (single.images.empty())
        return FALSE;
    // Reached only after the checks, so a failed call leaves the list untouched. The caches of all
    // images are dropped, not just that of image i.
    list->DropBitmaps();
    list->images[static_cast<std::size_t>(i)] = single.images.front();
    list->masks[static_cast<std::size_t>(i)] = single.masks.front();
    return TRUE;
}

BOOL ImageList_Remove(HIMAGELIST himl, int i)
{
    HIMAGELIST list = Live(himl);
    if (!list)
        return FALSE;
    // Dropped before the erase, while the caches still match the images; the second call below
    // fits their length to the new count.
    list->DropBitmaps();
    // -1 removes all images but keeps the list, its size and its background.
    if (i == -1) {
        list->images.clear();
        list->masks.clear();
    } else if (i >= 0 && i < static_cast<int>(list->images.size())) {
        list->images.erase(list->images.begin() + i);
        list->masks.erase(list->masks.begin() + i);
    } else {
        return FALSE;
    }
    list->DropBitmaps();
    return TRUE;
}

QPixmap ImageListIcon(HIMAGELIST himl, int i)
{
    // QPixmap needs a running QGuiApplication; the cast gives null without one or under a plain
    // QCoreApplication.
    if (!Live(himl) || i < 0 || i >= static_cast<int>(himl->images.size()) ||
        !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return QPixmap();
    // The stored format has no alpha, so the picture is converted before the masked pixels are
    // made transparent.
    QImage picture = himl->images[static_cast<std::size_t>(i)].convertToFormat(QImage::Format_ARGB32);
    const QImage& mask = himl->masks[static_cast<std::size_t>(i)];
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (himl->masked && qGray(mask.pixel(x, y)) > 127)
                picture.setPixel(x, y, qRgba(0, 0, 0, 0));
    return QPixmap::fromImage(picture);
}

/*
 * Implements image lists as rows of equally sized QImages behind an opaque handle, with CImageList
 * as the owning wrapper. Handles go through Lookup, which accepts only lists in the LiveLists set,
 * so a deleted list's handle makes calls fail instead of being followed. Bitmaps enter through
 * AddImages, which cuts them into cells and turns a mask or mask colour into transparent pixels.
 * Drawing goes from Draw through ImageList_Draw to DrawPixels, which splits the image into colour
 * and mask again for the raster operations. GetImageInfo instead uses two cached strips, which
 * changes to the images mark as out of date.
 */
#include "platform/ui/CImageList.h"

#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/bitmapresources.h"
#include "platform/gdi/qtgdi.h"

#include <QImage>
#include <QPainter>

#include <unordered_set>
#include <vector>

IMPLEMENT_DYNCREATE(CImageList, CObject)

// Images are kept as 32-bit pixels with an alpha of 0 (transparent) or 255.
struct HIMAGELIST__ {
    int cx = 0;
    int cy = 0;
    bool masked = false;
    COLORREF background = CLR_NONE;
    std::vector<QImage> images;
    // The strips for GetImageInfo and drawing, made again after a change.
    HBITMAP imageStrip = nullptr;
    HBITMAP maskStrip = nullptr;
    // Cleared by changes to the images. The old strip bitmaps live on until MakeStrips next runs
    // or the list is deleted.
    bool stripsValid = false;
};

namespace {

// Holds the lists made by Create until DeleteImageList removes them.
std::unordered_set<HIMAGELIST__*>& LiveLists()
{
    static std::unordered_set<HIMAGELIST__*> lists;
    return lists;
}

// Compares the address without reading through it, so even a handle to freed memory can be tested.
HIMAGELIST__* Lookup(HIMAGELIST himl)
{
    return himl && LiveLists().count(himl) ? himl : nullptr;
}

QRgb Rgb(COLORREF c)
{
    return qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
}

void DropStrips(HIMAGELIST__* list)
{
    if (list->imageStrip)
        ::DeleteObject(list->imageStrip);
    if (list->maskStrip)
        ::DeleteObject(list->maskStrip);
    list->imageStrip = list->maskStrip = nullptr;
    list->stripsValid = false;
}

// The image's colour pixels with black where it is transparent, and its
// mask, white where it is transparent: drawn with SRCAND then SRCPAINT they
// leave the transparent pixels of the target as they are.
void SplitImage(const QImage& image, QImage& colour, QImage& mask)
{
    colour = QImage(image.size(), QImage::Format_RGB32);
    mask = QImage(image.size(), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            QRgb p = image.pixel(x, y);
            bool opaque = qAlpha(p) != 0;
            // The result on the target is (target AND mask) OR colour. An opaque pixel gives
            // (target AND black) OR p = p; a transparent one gives (target AND white) OR black =
            // target.
            colour.setPixel(x, y, opaque ? (p | 0xFF000000u) : qRgb(0, 0, 0));
            mask.setPixel(x, y, opaque ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        }
}

void MakeStrips(HIMAGELIST__* list)
{
    if (list->stripsValid)
        return;
    DropStrips(list);
    int count = static_cast<int>(list->images.size());
    // Three 16 by 16 images make a strip of 48 by 16. The minimum of 1 gives an empty list a valid
    // bitmap as well.
    QImage colour(std::max(1, count * list->cx), std::max(1, list->cy), QImage::Format_RGB32);
    QImage mask(colour.size(), QImage::Format_RGB32);
    colour.fill(Qt::black);
    mask.fill(Qt::white);
    {
        // The inner block ends both painters before the images they draw on are turned into
        // bitmaps.
        QPainter pc(&colour);
        QPainter pm(&mask);
        for (int i = 0; i < count; ++i) {
            QImage c;
            QImage m;
            SplitImage(list->images[static_cast<std::size_t>(i)], c, m);
            pc.drawImage(i * list->cx, 0, c);
            pm.drawImage(i * list->cx, 0, m);
        }
    }
    list->imageStrip = CreateBitmapFromImage(colour);
    list->maskStrip = CreateBitmapFromImage(mask);
    list->stripsValid = true;
}

// Draws one image (with transparent pixels) at a point of the target.
void DrawPixels(HDC target, const QImage& image, int x, int y, bool transparent, COLORREF background)
{
    QImage colour;
    QImage mask;
    SplitImage(image, colour, mask);
    HDC memory = ::CreateCompatibleDC(target);
    HBITMAP colourBitmap = CreateBitmapFromImage(colour);
    HBITMAP maskBitmap = CreateBitmapFromImage(mask);
    // The bitmap that the new context came with is kept and selected again at the end, because a
    // bitmap still selected in a context cannot be deleted.
    HGDIOBJ old = ::SelectObject(memory, maskBitmap);
    int w = image.width();
    int h = image.height();
    if (transparent) {
        ::BitBlt(target, x, y, w, h, memory, 0, 0, SRCAND);
        ::SelectObject(memory, colourBitmap);
        ::BitBlt(target, x, y, w, h, memory, 0, 0, SRCPAINT);
    } else {
        // The transparent pixels take the background colour.
        QImage filled(image.size(), QImage::Format_RGB32);
        filled.fill(Rgb(background));
        // Transparent pixels of the image leave the fill visible. The temporary painter ends with
        // this statement, before the image is converted.
        QPainter(&filled).drawImage(0, 0, image);
        HBITMAP filledBitmap = CreateBitmapFromImage(filled);
        ::SelectObject(memory, filledBitmap);
        ::BitBlt(target, x, y, w, h, memory, 0, 0, SRCCOPY);
        ::SelectObject(memory, old);
        ::DeleteObject(filledBitmap);
    }
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
    ::DeleteObject(colourBitmap);
    ::DeleteObject(maskBitmap);
}

// The pixels of a bitmap cut into images of the list's size; pixels that
// the mask marks (white, or the mask colour) become transparent.
int AddImages(HIMAGELIST__* list, const QImage& bitmap, const QImage* mask, COLORREF maskColour)
{
    // Returns the index of the first new image, or -1 if nothing was added.
    if (list->cx <= 0 || list->cy <= 0 || bitmap.isNull())
        return -1;
    int first = static_cast<int>(list->images.size());
    // Columns left over at the right are dropped: a width of 50 with cells of 16 gives 3 images
    // and ignores 2 columns. A bitmap narrower than a cell still gives one image, with the rest
    // transparent.
    int count = std::max(1, bitmap.width() / list->cx);
    for (int i = 0; i < count; ++i) {
        QImage image(list->cx, list->cy, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        for (int y = 0; y < list->cy && y < bitmap.height(); ++y)
            for (int x = 0; x < list->cx; ++x) {
                int sx = i * list->cx + x;
                if (sx >= bitmap.width())
                    continue;
                // Source pixels are made opaque first, so transparency comes from the mask or the
                // mask colour and not from alpha in the bitmap.
                QRgb p = bitmap.pixel(sx, y) | 0xFF000000u;
                bool clear = false;
                // A list created without ILC_MASK ignores both kinds of mask. Otherwise any mask
                // pixel that is not black clears its pixel, and pixels beyond the mask's edge stay
                // opaque.
                if (list->masked) {
                    if (mask)
                        clear = sx < mask->width() && y < mask->height() && (mask->pixel(sx, y) & 0xFFFFFF) != 0;
                    else if (maskColour != CLR_NONE)
                        clear = (p & 0xFFFFFF) == (Rgb(maskColour) & 0xFFFFFF);
                }
                image.setPixel(x, y, clear ? 0u : p);
            }
        list->images.push_back(image);
    }
    list->stripsValid = false;
    return first;
}

// Gives null for a null bitmap, which the Add methods treat as failure for the image and AddImages
// as no mask.
const QImage* PixelsOf(CBitmap* bitmap)
{
    return bitmap ? BitmapImage(static_cast<HBITMAP>(bitmap->m_hObject)) : nullptr;
}

// Mixes the system highlight colour into the opaque pixels: at 25 percent, a channel of 200 and a
// highlight of 100 give (200 * 75 + 100 * 25) / 100 = 175. Transparent pixels are skipped, so the
// shape stays the same.
QImage Blended(const QImage& image, int percent)
{
    QImage out = image;
    QRgb h = Rgb(::GetSysColor(COLOR_HIGHLIGHT));
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            QRgb p = out.pixel(x, y);
            if (!qAlpha(p))
                continue;
            auto mix = [percent](int a, int b) { return (a * (100 - percent) + b * percent) / 100; };
            out.setPixel(x, y, qRgb(mix(qRed(p), qRed(h)), mix(qGreen(p), qGreen(h)), mix(qBlue(p), qBlue(h))));
        }
    return out;
}

} // namespace

// ---- Handles ------------------------------------------------------------------------

BOOL CImageList::GetIconSize(int* cx, int* cy) const
{
    HIMAGELIST__* list = Lookup(m_hImageList);
    if (!list)
        return FALSE;
    if (cx)
        *cx = list->cx;
    if (cy)
        *cy = list->cy;
    return TRUE;
}

int ImageList_GetImageCount(HIMAGELIST himl)
{
    HIMAGELIST__* list = Lookup(himl);
    return list ? static_cast<int>(list->images.size()) : 0;
}

BOOL ImageList_Draw(HIMAGELIST himl, int i, HDC hdcDst, int x, int y, UINT fStyle)
{
    HIMAGELIST__* list = Lookup(himl);
    if (!list || i < 0 || static_cast<std::size_t>(i) >= list->images.size() || !hdcDst)
        return FALSE;
    const QImage& image = list->images[static_cast<std::size_t>(i)];
    if (fStyle & ILD_MASK) {
        // The mask alone: black where the image is, white elsewhere.
        QImage colour;
        QImage mask;
        SplitImage(image, colour, mask);
        HDC memory = ::CreateCompatibleDC(hdcDst);
        HBITMAP bitmap = CreateBitmapFromImage(mask);
        HGDIOBJ old = ::SelectObject(memory, bitmap);
        ::BitBlt(hdcDst, x, y, image.width(), image.height(), memory, 0, 0, SRCCOPY);
        ::SelectObject(memory, old);
        ::DeleteDC(memory);
        ::DeleteObject(bitmap);
        return TRUE;
    }
    // QImage copies share their pixels until one is written to, so the changes below do not reach
    // the image in the list.
    QImage shown = image;
    if (fStyle & ILD_BLEND50)
        shown = Blended(image, 50);
    else if (fStyle & ILD_BLEND25)
        shown = Blended(image, 25);
    // A masked list lets the target show through when the style asks for it or no background
    // colour is set; otherwise its transparent pixels take the background.
    bool transparent = !list->masked ? false : ((fStyle & ILD_TRANSPARENT) || list->background == CLR_NONE);
    if (!list->masked) {
        // Without a mask every pixel is drawn.
        for (int yy = 0; yy < shown.height(); ++yy)
            for (int xx = 0; xx < shown.width(); ++xx)
                shown.setPixel(xx, yy, shown.pixel(xx, yy) | 0xFF000000u);
    }
    // The 0 in place of CLR_NONE never shows: a masked list then draws transparently, and an
    // unmasked one has no transparent pixels left.
    DrawPixels(hdcDst, shown, x, y, transparent, list->background == CLR_NONE ? 0 : list->background);
    return TRUE;
}

// ---- CImageList -------------------------------------------------------------------------

CImageList::CImageList() = default;

// The wrapper owns its list; call Detach first if the list has to outlive it.
CImageList::~CImageList()
{
    DeleteImageList();
}

HIMAGELIST CImageList::GetSafeHandle() const
{
    const CImageList* self = this;
    // The empty asm hides where the pointer came from. Without it the compiler may assume that
    // this is never null and remove the test below.
    asm("" : "+r"(self));
    return self ? self->m_hImageList : nullptr;
}

// Takes over a live list, and refuses if this object already has one, which would otherwise be
// lost.
BOOL CImageList::Attach(HIMAGELIST hImageList)
{
    if (m_hImageList || !Lookup(hImageList))
        return FALSE;
    m_hImageList = hImageList;
    return TRUE;
}

// The list stays live and passes to the caller, who has to attach it again or otherwise see to its
// deletion.
HIMAGELIST CImageList::Detach()
{
    HIMAGELIST list = m_hImageList;
    m_hImageList = nullptr;
    return list;
}

// Refuses to replace an existing list. The two growth arguments are unused, as the vector grows by
// itself.
BOOL CImageList::Create(int cx, int cy, UINT nFlags, int, int)
{
    if (m_hImageList || cx <= 0 || cy <= 0)
        return FALSE;
    auto* list = new HIMAGELIST__;
    list->cx = cx;
    list->cy = cy;
    list->masked = (nFlags & ILC_MASK) != 0;
    LiveLists().insert(list);
    m_hImageList = list;
    return TRUE;
}

BOOL CImageList::Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask)
{
    CBitmap bitmap;
    if (!bitmap.LoadBitmap(nBitmapID))
        return FALSE;
    const QImage* pixels = PixelsOf(&bitmap);
    if (!pixels || cx <= 0)
        return FALSE;
    // The bitmap's height becomes the cell height, so a 48 by 16 bitmap with cx 16 gives three
    // square images. CLR_NONE as crMask asks for a list without a mask.
    if (!Create(cx, pixels->height(), crMask != CLR_NONE ? ILC_MASK | ILC_COLOR24 : ILC_COLOR24, 0, nGrow))
        return FALSE;
    return Add(&bitmap, crMask) >= 0;
}

BOOL CImageList::DeleteImageList()
{
    HIMAGELIST__* list = Lookup(m_hImageList);
    m_hImageList = nullptr;
    if (!list)
        return FALSE;
    // Leaves the live set before it is freed, so other copies of the handle fail in Lookup from
    // here on.
    LiveLists().erase(list);
    DropStrips(list);
    delete list;
    return TRUE;
}

int CImageList::Add(CBitmap* pbmImage, CBitmap* pbmMask)
{
    HIMAGELIST__* list = Lookup(m_hImageList);
    const QImage* pixels = PixelsOf(pbmImage);
    if (!list || !pixels)
        return -1;
    // Without a mask bitmap the CLR_NONE passed here means that no colour is cleared either, so
    // the copied pixels stay opaque.
    return AddImages(list, *pixels, PixelsOf(pbmMask), CLR_NONE);
}

int CImageList::Add(CBitmap* pbmImage, COLORREF crMask)
{
    HIMAGELIST__* list = Lookup(m_hImageList);
    const QImage* pixels = PixelsOf(pbmImage);
    if (!list || !pixels)
        return -1;
    return AddImages(list, *pixels, nullptr, crMask);
}

BOOL CImageList::Replace(int nImage, CBitmap* pbmImage, CBitmap* pbmMask)
{
    HIMAGELIST__* list = Lookup(m_hImageList);
    if (!list || nImage < 0 || static_cast<std::size_t>(nImage) >= list->images.size())
        return FALSE;
    // The new picture is cut by AddImages into a temporary list with the same settings, so failure
    // leaves the real list untouched. Just the first cell is used if the bitmap is wider.
    HIMAGELIST__ scratch;
    scratch.cx = list->cx;
    scratch.cy = list->cy;
    scratch.masked = list->masked;
    const QImage* pixels = PixelsOf(pbmImage);
    if (!pixels || AddImages(&scratch, *pixels, PixelsOf(pbmMask), CLR_NONE) < 0)
        return FALSE;
    list->images[static_cast<std::size_t>(nImage)] = scratch.images.front();
    list->stripsValid = false;
    return TRUE;
}

BOOL CImageList::Remove(int nImage)
{
    HIMAGELIST__* list = Lookup(m_hImageList);
    if (!list)
        return FALSE;
    // -1 empties the list. Removing a single image moves the later ones down by one index.
    if (nImage == -1) {
        list->images.clear();
    } else {
        if (nImage < 0 || static_cast<std::size_t>(nImage) >= list->images.size())
            return FALSE;
        list->images.erase(list->images.begin() + nImage);
    }
    list->stripsValid = false;
    return TRUE;
}

int CImageList::GetImageCount() const
{
    return ImageList_GetImageCount(m_hImageList);
}

BOOL CImageList::GetImageInfo(int nImage, IMAGEINFO* pImageInfo) const
{
    HIMAGELIST__* list = Lookup(m_hImageList);
    if (!list || !pImageInfo || nImage < 0 || static_cast<std::size_t>(nImage) >= list->images.size())
        return FALSE;
    MakeStrips(list);
    // The bitmaps still belong to the list, which deletes them itself, so the caller must not. For
    // image 2 with a width of 16 the rectangle runs from 32 to 48.
    pImageInfo->hbmImage = list->imageStrip;
    pImageInfo->hbmMask = list->masked ? list->maskStrip : nullptr;
    pImageInfo->Unused1 = pImageInfo->Unused2 = 0;
    ::SetRect(&pImageInfo->rcImage, nImage * list->cx, 0, (nImage + 1) * list->cx, list->cy);
    return TRUE;
}

COLORREF CImageList::SetBkColor(COLORREF cr)
{
    HIMAGELIST__* list = Lookup(m_hImageList);
    if (!list)
        return CLR_NONE;
    COLORREF old = list->background;
    // The strips hold no background colour, so they remain valid.
    list->background = cr;
    return old;
}

COLORREF CImageList::GetBkColor() const
{
    HIMAGELIST__* list = Lookup(m_hImageList);
    return list ? list->background : CLR_NONE;
}

BOOL CImageList::Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle)
{
    return pDC && ImageList_Draw(m_hImageList, nImage, pDC->m_hDC, pt.x, pt.y, nStyle);
}

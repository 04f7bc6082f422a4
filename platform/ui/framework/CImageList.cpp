#include "platform/ui/framework/CImageList.h"

#include "platform/gdi/framework/CBitmap.h"
#include "platform/gdi/framework/CDC.h"
#include "platform/gdi/winapi/bitmapresources.h"
#include "platform/gdi/qt/qtgdi.h"
#include "platform/gdi/winapi/wingdi.h"
#include "platform/ui/winapi/cursors.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <vector>

// One image list: its images and masks (white where transparent), and the
// bitmaps the blits draw from, made when first drawn.
struct HIMAGELIST__ {
    int cx = 0;
    int cy = 0;
    bool masked = false;
    COLORREF background = CLR_NONE;
    std::vector<QImage> images;
    std::vector<QImage> masks;
    std::vector<HBITMAP> imageBitmaps;
    std::vector<HBITMAP> maskBitmaps;

    ~HIMAGELIST__() { DropBitmaps(); }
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

IMPLEMENT_DYNAMIC(CImageList, CObject)

namespace {

std::set<HIMAGELIST>& Lists()
{
    static std::set<HIMAGELIST> lists;
    return lists;
}

std::map<HIMAGELIST, std::unique_ptr<CImageList>>& Wrappers()
{
    static std::map<HIMAGELIST, std::unique_ptr<CImageList>> wrappers;
    return wrappers;
}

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
    int count = strip.width() / list->cx;
    QRgb key = qRgb(GetRValue(transparent), GetGValue(transparent), GetBValue(transparent));
    for (int n = 0; n < count; ++n) {
        QImage image(list->cx, list->cy, QImage::Format_RGB32);
        QImage mask(list->cx, list->cy, QImage::Format_RGB32);
        image.fill(Qt::black);
        mask.fill(Qt::black);
        for (int y = 0; y < std::min(list->cy, strip.height()); ++y)
            for (int x = 0; x < list->cx; ++x) {
                QRgb pixel = strip.pixel(n * list->cx + x, y) | 0xFF000000;
                bool clear = false;
                if (maskStrip && n * list->cx + x < maskStrip->width() && y < maskStrip->height())
                    clear = qGray(maskStrip->pixel(n * list->cx + x, y)) > 127;
                else if (useColour)
                    clear = (pixel & 0xFFFFFF) == (key & 0xFFFFFF);
                if (clear && list->masked) {
                    mask.setPixel(x, y, qRgb(255, 255, 255));
                } else {
                    image.setPixel(x, y, pixel);
                }
            }
        list->images.push_back(image);
        list->masks.push_back(mask);
        list->imageBitmaps.push_back(nullptr);
        list->maskBitmaps.push_back(nullptr);
    }
}

// The image blended with the highlight colour, as selected or focused
// images are drawn.
QImage Blended(const QImage& image, int percent)
{
    QImage out = image;
    COLORREF h = ::GetSysColor(COLOR_HIGHLIGHT);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            QRgb p = out.pixel(x, y);
            auto mix = [percent](int a, int b) { return (a * (100 - percent) + b * percent) / 100; };
            out.setPixel(x, y, qRgb(mix(qRed(p), GetRValue(h)), mix(qGreen(p), GetGValue(h)), mix(qBlue(p), GetBValue(h))));
        }
    return out;
}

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
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    ::BitBlt(dc, x, y, cx, cy, memory, 0, 0, rop);
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
}

} // namespace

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
    Lists().erase(himl);
    if (auto it = Wrappers().find(himl); it != Wrappers().end()) {
        it->second->m_hImageList = nullptr;
        Wrappers().erase(it);
    }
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
    if (fStyle & ILD_MASK) {
        Blit(hdcDst, x, y, cx, cy, Bitmap(himl->maskBitmaps, himl->masks, i), SRCCOPY);
        return TRUE;
    }
    HBITMAP image = Bitmap(himl->imageBitmaps, himl->images, i);
    HBITMAP blended = nullptr;
    if (fStyle & (ILD_BLEND50 | ILD_BLEND25)) {
        blended = CreateBitmapFromImage(Blended(himl->images[static_cast<std::size_t>(i)],
                                                (fStyle & ILD_BLEND50) ? 50 : 25));
        image = blended;
    }
    bool transparent = himl->masked && (himl->background == CLR_NONE || (fStyle & ILD_TRANSPARENT));
    if (transparent) {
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

QPixmap ImageListIcon(HIMAGELIST himl, int i)
{
    if (!Live(himl) || i < 0 || i >= static_cast<int>(himl->images.size()) ||
        !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return QPixmap();
    QImage picture = himl->images[static_cast<std::size_t>(i)].convertToFormat(QImage::Format_ARGB32);
    const QImage& mask = himl->masks[static_cast<std::size_t>(i)];
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (himl->masked && qGray(mask.pixel(x, y)) > 127)
                picture.setPixel(x, y, qRgba(0, 0, 0, 0));
    return QPixmap::fromImage(picture);
}

// ---- CImageList -------------------------------------------------------------------------

CImageList::~CImageList()
{
    DeleteImageList();
}

BOOL CImageList::Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow)
{
    if (m_hImageList)
        return FALSE;
    m_hImageList = ImageList_Create(cx, cy, nFlags, nInitial, nGrow);
    return m_hImageList ? TRUE : FALSE;
}

BOOL CImageList::Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask)
{
    HBITMAP bitmap = LoadBitmapResource(nBitmapID);
    const QImage* strip = BitmapImage(bitmap);
    if (!strip || !Create(cx, strip->height(), crMask == CLR_NONE ? ILC_COLOR : ILC_MASK, 0, nGrow)) {
        if (bitmap)
            ::DeleteObject(bitmap);
        return FALSE;
    }
    AddStrip(m_hImageList, *strip, nullptr, crMask, crMask != CLR_NONE);
    ::DeleteObject(bitmap);
    return TRUE;
}

BOOL CImageList::Create(LPCSTR lpszBitmapID, int cx, int nGrow, COLORREF crMask)
{
    if (IS_INTRESOURCE(lpszBitmapID))
        return Create(static_cast<UINT>(reinterpret_cast<std::uintptr_t>(lpszBitmapID)), cx, nGrow, crMask);
    HBITMAP bitmap = LoadBitmapResource(lpszBitmapID);
    const QImage* strip = BitmapImage(bitmap);
    if (!strip || !Create(cx, strip->height(), crMask == CLR_NONE ? ILC_COLOR : ILC_MASK, 0, nGrow)) {
        if (bitmap)
            ::DeleteObject(bitmap);
        return FALSE;
    }
    AddStrip(m_hImageList, *strip, nullptr, crMask, crMask != CLR_NONE);
    ::DeleteObject(bitmap);
    return TRUE;
}

BOOL CImageList::DeleteImageList()
{
    HIMAGELIST list = Detach();
    return list ? ImageList_Destroy(list) : FALSE;
}

BOOL CImageList::Attach(HIMAGELIST hImageList)
{
    if (m_hImageList || !Live(hImageList))
        return FALSE;
    m_hImageList = hImageList;
    return TRUE;
}

HIMAGELIST CImageList::Detach()
{
    HIMAGELIST list = m_hImageList;
    m_hImageList = nullptr;
    return list;
}

CImageList* CImageList::FromHandle(HIMAGELIST hImageList)
{
    if (!Live(hImageList))
        return nullptr;
    auto& slot = Wrappers()[hImageList];
    if (!slot) {
        slot = std::make_unique<CImageList>();
        slot->m_hImageList = hImageList;
    }
    return slot.get();
}

int CImageList::GetImageCount() const
{
    return ImageList_GetImageCount(GetSafeHandle());
}

BOOL CImageList::GetImageInfo(int nImage, IMAGEINFO* pImageInfo) const
{
    HIMAGELIST list = Live(GetSafeHandle());
    if (!list || !pImageInfo || nImage < 0 || nImage >= static_cast<int>(list->images.size()))
        return FALSE;
    pImageInfo->hbmImage = Bitmap(list->imageBitmaps, list->images, nImage);
    pImageInfo->hbmMask = list->masked ? Bitmap(list->maskBitmaps, list->masks, nImage) : nullptr;
    pImageInfo->Unused1 = 0;
    pImageInfo->Unused2 = 0;
    pImageInfo->rcImage = RECT{0, 0, list->cx, list->cy};
    return TRUE;
}

BOOL CImageList::GetIconSize(int* cx, int* cy) const
{
    HIMAGELIST list = Live(GetSafeHandle());
    if (!list)
        return FALSE;
    if (cx)
        *cx = list->cx;
    if (cy)
        *cy = list->cy;
    return TRUE;
}

COLORREF CImageList::SetBkColor(COLORREF cr)
{
    HIMAGELIST list = Live(GetSafeHandle());
    if (!list)
        return CLR_NONE;
    COLORREF previous = list->background;
    list->background = cr;
    return previous;
}

COLORREF CImageList::GetBkColor() const
{
    HIMAGELIST list = Live(GetSafeHandle());
    return list ? list->background : CLR_NONE;
}

int CImageList::Add(CBitmap* pbmImage, CBitmap* pbmMask)
{
    HIMAGELIST list = Live(GetSafeHandle());
    const QImage* strip = pbmImage ? BitmapImage(pbmImage->m_hObject) : nullptr;
    if (!list || !strip)
        return -1;
    int first = static_cast<int>(list->images.size());
    const QImage* mask = pbmMask ? BitmapImage(pbmMask->m_hObject) : nullptr;
    AddStrip(list, *strip, mask, 0, false);
    return static_cast<int>(list->images.size()) > first ? first : -1;
}

int CImageList::Add(CBitmap* pbmImage, COLORREF crMask)
{
    HIMAGELIST list = Live(GetSafeHandle());
    const QImage* strip = pbmImage ? BitmapImage(pbmImage->m_hObject) : nullptr;
    if (!list || !strip)
        return -1;
    int first = static_cast<int>(list->images.size());
    AddStrip(list, *strip, nullptr, crMask, true);
    return static_cast<int>(list->images.size()) > first ? first : -1;
}

int CImageList::Add(HICON hIcon)
{
    HIMAGELIST list = Live(GetSafeHandle());
    QPixmap icon = IconPixmap(hIcon);
    if (!list || icon.isNull())
        return -1;
    QImage picture = icon.toImage().scaled(list->cx, list->cy).convertToFormat(QImage::Format_ARGB32);
    QImage image(list->cx, list->cy, QImage::Format_RGB32);
    QImage mask(list->cx, list->cy, QImage::Format_RGB32);
    image.fill(Qt::black);
    mask.fill(Qt::black);
    for (int y = 0; y < list->cy; ++y)
        for (int x = 0; x < list->cx; ++x) {
            QRgb p = picture.pixel(x, y);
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

BOOL CImageList::Replace(int nImage, CBitmap* pbmImage, CBitmap* pbmMask)
{
    HIMAGELIST list = Live(GetSafeHandle());
    if (!list || nImage < 0 || nImage >= static_cast<int>(list->images.size()) || !pbmImage)
        return FALSE;
    HIMAGELIST__ single;
    single.cx = list->cx;
    single.cy = list->cy;
    single.masked = list->masked;
    const QImage* strip = BitmapImage(pbmImage->m_hObject);
    const QImage* mask = pbmMask ? BitmapImage(pbmMask->m_hObject) : nullptr;
    if (!strip)
        return FALSE;
    AddStrip(&single, *strip, mask, 0, false);
    if (single.images.empty())
        return FALSE;
    list->DropBitmaps();
    list->images[static_cast<std::size_t>(nImage)] = single.images.front();
    list->masks[static_cast<std::size_t>(nImage)] = single.masks.front();
    return TRUE;
}

BOOL CImageList::Remove(int nImage)
{
    HIMAGELIST list = Live(GetSafeHandle());
    if (!list)
        return FALSE;
    list->DropBitmaps();
    if (nImage == -1) {
        list->images.clear();
        list->masks.clear();
    } else if (nImage >= 0 && nImage < static_cast<int>(list->images.size())) {
        list->images.erase(list->images.begin() + nImage);
        list->masks.erase(list->masks.begin() + nImage);
    } else {
        return FALSE;
    }
    list->DropBitmaps();
    return TRUE;
}

BOOL CImageList::Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle)
{
    return pDC ? ImageList_Draw(GetSafeHandle(), nImage, pDC->GetSafeHdc(), pt.x, pt.y, nStyle) : FALSE;
}

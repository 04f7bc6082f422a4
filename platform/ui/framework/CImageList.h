#pragma once

// The framework's image list: equally sized small pictures kept together,
// as list controls, toolbars and the outlook bar draw them; a masked list
// draws them transparently.
//
// Kept: Create (empty, or from a bitmap resource cut into images of the
// given width with a mask colour), Add (a bitmap strip with a mask colour
// or a mask bitmap, an icon), Replace, Remove (-1 for all), GetImageCount,
// GetImageInfo, GetIconSize, Draw with ILD_NORMAL, ILD_TRANSPARENT,
// ILD_MASK and the highlight blends ILD_SELECTED/ILD_BLEND50 and
// ILD_FOCUS/ILD_BLEND25 on any device context (through the DC's blits, so
// mapping modes and clipping apply), SetBkColor (CLR_NONE draws
// transparently), Attach/Detach/FromHandle, DeleteImageList.
// Left out: overlay images, drag images, growing in steps (the list grows
// as needed), image lists of other colour depths (every image is 32-bit).

#include "platform/base/CObject.h"
#include "platform/ui/winapi/commctrl.h"

class CBitmap;
class CDC;

class CImageList : public CObject {
    DECLARE_DYNAMIC(CImageList)
public:
    CImageList() = default;
    ~CImageList() override;
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;

    BOOL Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow);
    BOOL Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask);
    BOOL Create(LPCSTR lpszBitmapID, int cx, int nGrow, COLORREF crMask);
    BOOL DeleteImageList();

    HIMAGELIST GetSafeHandle() const { return m_hImageList; }
    operator HIMAGELIST() const { return GetSafeHandle(); }
    BOOL Attach(HIMAGELIST hImageList);
    HIMAGELIST Detach();
    // The object for a handle (a wrapper that lives as long as the list).
    static CImageList* FromHandle(HIMAGELIST hImageList);

    int GetImageCount() const;
    BOOL GetImageInfo(int nImage, IMAGEINFO* pImageInfo) const;
    BOOL GetIconSize(int* cx, int* cy) const;
    COLORREF SetBkColor(COLORREF cr);
    COLORREF GetBkColor() const;

    // The index of the first image added; -1 on failure.
    int Add(CBitmap* pbmImage, CBitmap* pbmMask);
    int Add(CBitmap* pbmImage, COLORREF crMask);
    int Add(HICON hIcon);
    BOOL Replace(int nImage, CBitmap* pbmImage, CBitmap* pbmMask);
    BOOL Remove(int nImage);

    BOOL Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle);

    HIMAGELIST m_hImageList = nullptr;
};

// The image drawn as a disabled command's (imagedrawing.h); FALSE when the
// list has no such image.
BOOL DrawDisabledImage(CDC* pDC, CImageList* pImageList, int nImage, POINT pt);

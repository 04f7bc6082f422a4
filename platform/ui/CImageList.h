#pragma once

// The framework's image list: a row of images of one size, each with its
// transparent pixels (a mask) when the list is masked, drawn onto device
// contexts by index. The toolbars, the outlook bar's folders and the popup
// menus with images draw their icons from them.
//
// A list made from a bitmap resource cuts the bitmap into images of the
// given width; with a mask colour, the pixels of that colour are
// transparent. Drawing a masked image leaves the transparent pixels of the
// device context as they were (ILD_TRANSPARENT, or ILD_NORMAL without a
// background colour), or fills them with the list's background colour.
//
// Kept: Create (empty, from a bitmap resource), Add (with a mask bitmap or a
// mask colour), Replace, Remove, GetImageCount, GetImageInfo, GetIconSize,
// the background colour, Draw with ILD_NORMAL, ILD_TRANSPARENT, ILD_MASK,
// ILD_BLEND25 and ILD_BLEND50 (blended with the highlight colour). The
// embossed look of a disabled command's image is DrawDisabledImage
// (imagedrawing.h), which needs no more than Draw.
// Left out: icons (ExtractIcon, Add of an HICON), overlays, drag images,
// Read/Write of archives.

#include "platform/base/CObject.h"
#include "platform/base/CPoint.h"
#include "platform/gdi/wingdi.h"

class CBitmap;
class CDC;

struct HIMAGELIST__;
using HIMAGELIST = HIMAGELIST__*;

inline constexpr UINT ILC_MASK = 0x0001;
inline constexpr UINT ILC_COLOR = 0x0000;
inline constexpr UINT ILC_COLORDDB = 0x00FE;
inline constexpr UINT ILC_COLOR4 = 0x0004;
inline constexpr UINT ILC_COLOR8 = 0x0008;
inline constexpr UINT ILC_COLOR16 = 0x0010;
inline constexpr UINT ILC_COLOR24 = 0x0018;
inline constexpr UINT ILC_COLOR32 = 0x0020;

inline constexpr UINT ILD_NORMAL = 0x0000;
inline constexpr UINT ILD_TRANSPARENT = 0x0001;
inline constexpr UINT ILD_BLEND25 = 0x0002;
inline constexpr UINT ILD_FOCUS = ILD_BLEND25;
inline constexpr UINT ILD_BLEND50 = 0x0004;
inline constexpr UINT ILD_SELECTED = ILD_BLEND50;
inline constexpr UINT ILD_BLEND = ILD_BLEND50;
inline constexpr UINT ILD_MASK = 0x0010;
inline constexpr UINT ILD_IMAGE = 0x0020;

inline constexpr COLORREF CLR_NONE = 0xFFFFFFFF;
inline constexpr COLORREF CLR_DEFAULT = 0xFF000000;

// The strips behind a list (the images side by side, and their mask:
// white where transparent) and where one image lies in them.
struct IMAGEINFO {
    HBITMAP hbmImage;
    HBITMAP hbmMask;
    int Unused1;
    int Unused2;
    RECT rcImage;
};

class CImageList : public CObject {
    DECLARE_DYNCREATE(CImageList)
public:
    CImageList();
    ~CImageList() override;
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;

    HIMAGELIST m_hImageList = nullptr;

    operator HIMAGELIST() const { return m_hImageList; }
    HIMAGELIST GetSafeHandle() const;
    BOOL Attach(HIMAGELIST hImageList);
    HIMAGELIST Detach();

    BOOL Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow);
    // Images of width cx cut from the bitmap resource; crMask (CLR_NONE for
    // none) names the transparent colour. FALSE when the resource is missing.
    BOOL Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask);
    BOOL DeleteImageList();

    // The index of the first image added (the bitmap is cut into images of
    // the list's width), or -1.
    int Add(CBitmap* pbmImage, CBitmap* pbmMask);
    int Add(CBitmap* pbmImage, COLORREF crMask);
    BOOL Replace(int nImage, CBitmap* pbmImage, CBitmap* pbmMask);
    // -1 removes every image.
    BOOL Remove(int nImage);
    int GetImageCount() const;
    BOOL GetImageInfo(int nImage, IMAGEINFO* pImageInfo) const;
    // The width and height of the images; FALSE without a list.
    BOOL GetIconSize(int* cx, int* cy) const;
    COLORREF SetBkColor(COLORREF cr);
    COLORREF GetBkColor() const;

    BOOL Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle);
};

int ImageList_GetImageCount(HIMAGELIST himl);
BOOL ImageList_Draw(HIMAGELIST himl, int i, HDC hdcDst, int x, int y, UINT fStyle);

/*
 * Wraps a Win32 image list handle in an object that destroys the list when it goes. Create and
 * Attach fill an empty object, Detach empties it without destroying, and the image and drawing
 * methods hand the held handle to the ImageList functions. A map shared by the whole program gives
 * a bare handle one lasting object through FromHandle. DeleteImageList removes that entry along
 * with the list, so the map and the handles must change together.
 */
#include "platform/ui/framework/CImageList.h"

#include "platform/gdi/framework/CBitmap.h"
#include "platform/gdi/framework/CDC.h"
#include "platform/ui/winapi/imagedrawing.h"
#include "platform/ui/winapi/uitypes.h"

#include <map>
#include <memory>

IMPLEMENT_DYNAMIC(CImageList, CObject)

namespace {

// The objects FromHandle made, each living as long as its list. Those left
// at the end of the program let go of their lists first: the lists are not
// theirs to destroy, and none of them may look itself up in the map being
// taken apart.
struct FromHandleWrappers {
    std::map<HIMAGELIST, std::unique_ptr<CImageList>> map;
    // The map member is destroyed after this body has run. By then each wrapper holds null, so its
    // destructor returns from DeleteImageList before it reaches Wrappers().
    ~FromHandleWrappers()
    {
        for (auto& [list, wrapper] : map)
            wrapper->Detach();
    }
};

std::map<HIMAGELIST, std::unique_ptr<CImageList>>& Wrappers()
{
    // Built on the first call, so the map is ready however early in the program a handle is looked
    // up.
    static FromHandleWrappers wrappers;
    return wrappers.map;
}

// Asks for the icon size merely to see whether the handle is accepted; the sizes are dropped. Null
// is refused without a call.
bool Live(HIMAGELIST himl)
{
    int cx = 0;
    int cy = 0;
    return himl && ImageList_GetIconSize(himl, &cx, &cy);
}

// A null bitmap becomes a null handle, so a caller can leave out the mask.
HBITMAP Handle(CBitmap* bitmap)
{
    return bitmap ? static_cast<HBITMAP>(bitmap->m_hObject) : nullptr;
}

} // namespace


CImageList::~CImageList()
{
    // Destroys the list still held. An object that merely borrowed a handle must call Detach
    // before it dies.
    DeleteImageList();
}

BOOL CImageList::Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow)
{
    // A held list is never replaced, since its handle would be lost. Call DeleteImageList or
    // Detach before creating again.
    if (m_hImageList)
        return FALSE;
    m_hImageList = ImageList_Create(cx, cy, nFlags, nInitial, nGrow);
    return m_hImageList ? TRUE : FALSE;
}

BOOL CImageList::Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask)
{
    // MAKEINTRESOURCE carries the number in the pointer's low 16 bits, so the overload below may
    // receive a resource number instead of a real string.
    return Create(MAKEINTRESOURCE(nBitmapID), cx, nGrow, crMask);
}

BOOL CImageList::Create(LPCSTR lpszBitmapID, int cx, int nGrow, COLORREF crMask)
{
    if (m_hImageList)
        return FALSE;
    m_hImageList = ImageList_LoadBitmap(nullptr, lpszBitmapID, cx, nGrow, crMask);
    return m_hImageList ? TRUE : FALSE;
}

BOOL CImageList::DeleteImageList()
{
    // The object is empty from here on, even if the destroying fails and FALSE is returned.
    HIMAGELIST list = Detach();
    if (!list || !ImageList_Destroy(list))
        return FALSE;
    // The object FromHandle made goes with its list (it may be this one).
    if (auto it = Wrappers().find(list); it != Wrappers().end()) {
        // Erasing runs the wrapper's destructor, which comes back into DeleteImageList. With the
        // handle null it stops at once and does not destroy the list twice.
        it->second->m_hImageList = nullptr;
        // If this object is the wrapper, it is deleted here, so nothing after this line may touch
        // a member, and the caller's pointer is dead.
        Wrappers().erase(it);
    }
    return TRUE;
}

BOOL CImageList::Attach(HIMAGELIST hImageList)
{
    // Another object holding the same list is not noticed here. Just one of them may still hold it
    // when destroyed.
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
    // Checked before the map is touched, because operator[] would add an entry even for a dead
    // handle.
    if (!Live(hImageList))
        return nullptr;
    // Repeated calls for one handle give the same object, which the map owns and the caller must
    // not delete. A CImageList that got the list from Create is not searched for, so it and the
    // wrapper are two objects on one list.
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
    return ImageList_GetImageInfo(GetSafeHandle(), nImage, pImageInfo);
}

BOOL CImageList::GetIconSize(int* cx, int* cy) const
{
    return ImageList_GetIconSize(GetSafeHandle(), cx, cy);
}

COLORREF CImageList::SetBkColor(COLORREF cr)
{
    return ImageList_SetBkColor(GetSafeHandle(), cr);
}

COLORREF CImageList::GetBkColor() const
{
    return ImageList_GetBkColor(GetSafeHandle());
}

int CImageList::Add(CBitmap* pbmImage, CBitmap* pbmMask)
{
    return ImageList_Add(GetSafeHandle(), Handle(pbmImage), Handle(pbmMask));
}

int CImageList::Add(CBitmap* pbmImage, COLORREF crMask)
{
    return ImageList_AddMasked(GetSafeHandle(), Handle(pbmImage), crMask);
}

int CImageList::Add(HICON hIcon)
{
    return ImageList_AddIcon(GetSafeHandle(), hIcon);
}

BOOL CImageList::Replace(int nImage, CBitmap* pbmImage, CBitmap* pbmMask)
{
    return ImageList_Replace(GetSafeHandle(), nImage, Handle(pbmImage), Handle(pbmMask));
}

BOOL CImageList::Remove(int nImage)
{
    return ImageList_Remove(GetSafeHandle(), nImage);
}

BOOL CImageList::Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle)
{
    return pDC ? ImageList_Draw(GetSafeHandle(), nImage, pDC->GetSafeHdc(), pt.x, pt.y, nStyle) : FALSE;
}

BOOL DrawDisabledImage(CDC* pDC, CImageList* pImageList, int nImage, POINT pt)
{
    // The handle types select the overload from imagedrawing.h, so this does not call itself.
    return pDC && pImageList ? DrawDisabledImage(pDC->GetSafeHdc(), pImageList->GetSafeHandle(), nImage, pt) : FALSE;
}

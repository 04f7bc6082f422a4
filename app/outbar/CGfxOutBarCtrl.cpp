/*
 * Draws and runs an outlook-style bar: a stack of captions and, between them, the open folder's
 * items or its child window. Mouse messages go through HitTest into one interaction at a time,
 * kept in m_mode under mouse capture; moves and releases are routed by that mode, and
 * EndInteraction closes it. Item positions are worked out by LayoutItems for painting, hit testing
 * and dragging. The open folder's selection lives in the bar and is exchanged with the folder's
 * own copy in SelectFolder. The owner is notified through WM_OUTBAR_NOTIFY and refuses a rename or
 * drag by answering 0.
 */
#include "app/outbar/CGfxOutBarCtrl.h"

#include "app/outbar/CBarLabelEdit.h"
#include "app/outbar/CBarPopupMenu.h"
#include "app/outbar/COutBarFolder.h"
#include "app/outbar/COutBarItem.h"
#include "app/outbar/outbarfolders.h"
#include "app/outbar/outbarresources.h"

#include "platform/dao/CDaoDatabase.h"
#include "platform/gdi/framework/CBitmap.h"
#include "platform/gdi/framework/CClientDC.h"
#include "platform/gdi/framework/CDC.h"
#include "platform/gdi/framework/CPaintDC.h"
#include "platform/ui/framework/CCmdUI.h"
#include "platform/ui/framework/CImageList.h"
#include "platform/ui/framework/CListCtrl.h"
#include "platform/ui/winapi/cursors.h"
#include "platform/ui/winapi/dialogtypes.h"
#include "platform/ui/winapi/windowapi.h"
#include "platform/ui/winapi/windowclasses.h"

#include <algorithm>

// WM_OUTBAR_NOTIFY runs both ways: the bar sends it to its owner with an OBN_ code, while the one
// the map below takes in comes from a rename edit and carries the edit's kind in wParam.
IMPLEMENT_DYNAMIC(CGfxOutBarCtrl, CWnd)

BEGIN_MESSAGE_MAP(CGfxOutBarCtrl, CWnd)
    ON_WM_CREATE()
    ON_WM_TIMER()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_SETCURSOR()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_RBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_KEYDOWN()
    ON_WM_CAPTURECHANGED()
    ON_MESSAGE(WM_OUTBAR_NOTIFY, OnLabelEditEnd)
    ON_COMMAND(ID_OUTBAR_LARGEICON, OnLargeIcon)
    ON_COMMAND(ID_OUTBAR_SMALLICON, OnSmallIcon)
    ON_COMMAND(ID_OUTBAR_DELETE, OnDeleteItem)
    ON_COMMAND(ID_OUTBAR_RENAME, OnRename)
    ON_COMMAND(ID_FAVORITE_VIEW, OnViewFavorite)
    ON_COMMAND(ID_FAVORITE_INFORMATION, OnFavoriteInformation)
    ON_UPDATE_COMMAND_UI(ID_OUTBAR_LARGEICON, OnUpdateLargeIcon)
    ON_UPDATE_COMMAND_UI(ID_OUTBAR_SMALLICON, OnUpdateSmallIcon)
    ON_UPDATE_COMMAND_UI(ID_OUTBAR_DELETE, OnUpdateDeleteItem)
    ON_UPDATE_COMMAND_UI(ID_OUTBAR_RENAME, OnUpdateRename)
    ON_UPDATE_COMMAND_UI(ID_FAVORITE_VIEW, OnUpdateFavoriteCommand)
    ON_UPDATE_COMMAND_UI(ID_FAVORITE_INFORMATION, OnUpdateFavoriteCommand)
END_MESSAGE_MAP()

namespace {

// The context menu's text of a command.
LPCSTR CommandText(UINT id)
{
    // Separators, entered as id 0 in the command list, are handled in OnRButtonDown and do not
    // come here.
    switch (id) {
    case ID_OUTBAR_SMALLICON: return "&Small icon";
    case ID_OUTBAR_LARGEICON: return "&Large icon";
    case ID_OUTBAR_DELETE: return "&Delete";
    case ID_OUTBAR_RENAME: return "Re&name";
    case ID_FAVORITE_INFORMATION: return "Show &Information";
    case ID_FAVORITE_VIEW: return "&View";
    default: return "";
    }
}

// A memory DC with the bar's font selected. Labels are measured in the font
// they are drawn in; measured in the GUI font, the larger VNI face ran over
// the next item.
class LabelMeasurer {
public:
    explicit LabelMeasurer(const CFont& font)
    {
        // A null DC gives a memory DC that matches the screen, so measuring needs no window. The
        // font is borrowed and must outlive the measurer.
        m_dc.CreateCompatibleDC(nullptr);
        m_old = m_dc.SelectObject(static_cast<HGDIOBJ>(font.m_hObject));
    }
    // The body runs before m_dc is destroyed, so the bar's font is out of the DC by the time the
    // DC goes.
    ~LabelMeasurer() { m_dc.SelectObject(m_old); }
    CDC* DC() { return &m_dc; }

private:
    CDC m_dc;
    HGDIOBJ m_old = nullptr;
};

// Where an index that named an item of a folder points once item nFrom has
// moved to nTo: it follows the item it named.
int IndexAfterMove(int index, int nFrom, int nTo)
{
    // Moving 1 to 3 turns 1 into 3, 2 into 1 and 3 into 2; moving 3 to 1 turns 3 into 1, 1 into 2
    // and 2 into 3. Indexes outside the moved stretch stay, and so does -1 for no mark.
    if (index == nFrom)
        return nTo;
    if (nFrom < index && index <= nTo)
        return index - 1;
    if (nTo <= index && index < nFrom)
        return index + 1;
    return index;
}

} // namespace

// ---- construction ---------------------------------------------------------------------

CGfxOutBarCtrl::CGfxOutBarCtrl()
    : m_crBackground(0x00A87038),
      m_crCaptionShadow(::GetSysColor(COLOR_BACKGROUND)),
      m_crText(::GetSysColor(COLOR_WINDOW)),
      m_crFace(::GetSysColor(COLOR_BTNFACE)),
      m_crLight(::GetSysColor(COLOR_3DLIGHT)),
      m_crHighlight(::GetSysColor(COLOR_BTNHIGHLIGHT)),
      m_crShadow(::GetSysColor(COLOR_BTNSHADOW)),
      m_crDarkShadow(::GetSysColor(COLOR_3DDKSHADOW))
{
    RegisterOutBarResources();
    // A cursor that fails to load stays null; OnSetCursor and TrackItem test for that before they
    // set one.
    m_hHandCursor = ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(IDC_OUTBAR_HAND));
    m_hDragCursor = ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(IDC_OUTBAR_DRAGMOVE));
    m_hNoDragCursor = ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(IDC_OUTBAR_NODROP));
    m_penBlack.CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    // The size is in tenths of a point, so 100 means 10 points. LabelSize measures with this font
    // and DrawFolder and DrawItem draw with it, so a change here moves the whole layout.
    m_font.CreatePointFont(100, "VNI-times");
}

CGfxOutBarCtrl::~CGfxOutBarCtrl()
{
    // The window goes first: its handlers still reach the folders.
    if (GetSafeHwnd())
        DestroyWindow();
    // Passing null closes and deletes the database the bar still holds.
    SetMapDatabase(nullptr);
}

BOOL CGfxOutBarCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID, DWORD dwFlags)
{
    // Stored ahead of CreateEx, because creation already sends messages whose handlers may read
    // the flags.
    m_dwFlags = dwFlags;
    // Double clicks view a favourite.
    LPCSTR windowClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
    return CWnd::CreateEx(0, windowClass, nullptr, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

int CGfxOutBarCtrl::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // Answering -1 to WM_CREATE makes the creation of the window fail.
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    // A selection timer asked for before the window existed starts now.
    UpdateSelectionTimer();
    return 0;
}

void CGfxOutBarCtrl::SetMapDatabase(CDaoDatabase* pDatabase)
{
    // The bar owns the database it is given, which must come from new. Setting the same pointer
    // again has to return here: otherwise the object would be deleted and its dead pointer stored.
    if (m_pDatabase == pDatabase)
        return;
    if (m_pDatabase) {
        if (m_pDatabase->IsOpen())
            m_pDatabase->Close();
        delete m_pDatabase;
    }
    m_pDatabase = pDatabase;
}

void CGfxOutBarCtrl::SetLastRightClick(int nKind, int nIndex)
{
    // The menu commands carry no index, so OnDeleteItem and OnRename read their target from here.
    // The kind is one of HitTest's OBHT_ codes.
    m_nLastRightClickKind = nKind;
    m_nLastRightClickIndex = nIndex;
}

// ---- folders --------------------------------------------------------------------------

int CGfxOutBarCtrl::AppendFolder(LPCSTR lpszName, DWORD dwData)
{
    auto folder = std::make_unique<COutBarFolder>(lpszName, dwData);
    // A new folder keeps the bar's icon size until it is shown otherwise.
    folder->m_bLargeIcons = IsSmallIconView() ? 0 : 1;
    m_folders.push_back(std::move(folder));
    // The new folder is neither opened nor painted here; the index returned is what SelectFolder
    // takes to open it.
    return GetFolderCount() - 1;
}

int CGfxOutBarCtrl::AppendChildFolder(LPCSTR lpszName, CWnd* pChild, DWORD dwData)
{
    int index = AppendFolder(lpszName, dwData);
    // The window is not shown yet: PlaceChildWindows fits it into the bar and shows it once its
    // folder is current.
    m_folders[index]->m_pChild = pChild;
    return index;
}

void CGfxOutBarCtrl::RemoveFolder(int nIndex)
{
    if (!IsValidFolder(nIndex))
        return;
    // The window of a folder that goes is not the bar's to destroy, but it
    // must not stay on show over the bar.
    if (CWnd* child = m_folders[nIndex]->m_pChild; child && child->GetSafeHwnd())
        child->ShowWindow(SW_HIDE);
    m_folders.erase(m_folders.begin() + nIndex);
    // A folder after the removed one stays current at its new index; when
    // the current folder itself goes, the one before it takes its place.
    if (m_nCurrentFolder > nIndex)
        --m_nCurrentFolder;
    else if (m_nCurrentFolder == nIndex)
        m_nCurrentFolder = nIndex - 1;
    // Removing folder 0 while it is current gives -1 above; if folders are left, the new folder 0
    // takes over. A bar without folders keeps -1.
    if (m_nCurrentFolder < 0 && GetFolderCount() > 0)
        m_nCurrentFolder = 0;
    // Another folder may be current now, so whether there is a framed item to jiggle has to be
    // asked again.
    UpdateSelectionTimer();
    PlaceChildWindows();
    if (GetSafeHwnd())
        Invalidate();
}

// Leaves the current folder and opens another. The order counts: state is saved to the old folder
// and its picture taken while it is still current, then the index changes, then the marks of the
// new one are loaded. Opening the current folder again saves and reloads the same selection,
// scrolls to the top and still notifies the owner.
void CGfxOutBarCtrl::SelectFolder(int nIndex)
{
    if (!IsValidFolder(nIndex))
        return;
    // A switch still sliding is completed first, since its pictures and folder indexes belong to
    // the earlier change.
    FinishFolderAnimation();

    const int previous = m_nCurrentFolder;
    // While a folder is open the live selection and icon size are the bar's; here they go back
    // into the folder so that it finds them when it is opened again.
    if (COutBarFolder* old = Folder(previous)) {
        old->m_nSelectedItem = m_nSelectedItem;
        old->m_bLargeIcons = IsSmallIconView() ? 0 : 1;
        if (old->m_pChild && old->m_pChild->GetSafeHwnd())
            old->m_pChild->ShowWindow(SW_HIDE);
    }
    COutBarFolder* folder = m_folders[nIndex].get();
    // One side says large and the other says small, so equal values mean disagreement: a folder
    // with large icons (true) under a bar in small view (true) needs the switch.
    if ((folder->m_bLargeIcons != 0) == (IsSmallIconView() != 0))
        SetSmallIconView(folder->m_bLargeIcons ? FALSE : TRUE);

    // No slide for the first folder opened, for the same folder or before the window exists. A
    // negative tick count also turns it off.
    const BOOL animate = nIndex != previous && (m_dwFlags & OBS_ANIMATE) && m_nAnimationTickCount >= 0 &&
                         IsValidFolder(previous) && GetSafeHwnd();
    // PaintBar draws whichever folder is current, so the old picture has to be taken before
    // m_nCurrentFolder changes.
    std::unique_ptr<CBitmap> oldImage = animate ? SnapshotBar() : nullptr;

    m_nCurrentFolder = nIndex;
    // The scroll position is not remembered per folder; a folder opens at its first item.
    m_nFirstItem = 0;
    m_nSelectedItem = folder->m_nSelectedItem;
    // Set after m_nCurrentFolder, because the timer check inside looks for the framed item in the
    // current folder.
    SetFramedItem(folder->m_nSelectedItem);

    // While the slide runs, the new folder's child window stays hidden, as it would cover the
    // frames; FinishFolderAnimation places it at the end.
    if (animate)
        StartFolderAnimation(previous, nIndex, std::move(oldImage));
    else
        PlaceChildWindows();

    // Sent once the bar's state is complete, so the owner can query the new folder from its
    // handler.
    NotifyOwner(OBN_FOLDERSELECTED, nIndex);
    if (GetSafeHwnd())
        Invalidate();
}

CWnd* CGfxOutBarCtrl::GetFolderChildWnd(int nFolder) const
{
    // Only -1 stands for the current folder here; other invalid indexes give null, unlike the item
    // methods, which go through FolderOrCurrent.
    if (nFolder == -1)
        nFolder = m_nCurrentFolder;
    COutBarFolder* folder = Folder(nFolder);
    return folder ? folder->m_pChild : nullptr;
}

void CGfxOutBarCtrl::SetFolderText(int nFolder, LPCSTR lpszText)
{
    if (COutBarFolder* folder = Folder(nFolder)) {
        folder->m_strName = lpszText;
        if (GetSafeHwnd()) {
            CRect rc;
            GetFolderRect(nFolder, rc);
            InvalidateRect(rc, FALSE);
        }
    }
}

CString CGfxOutBarCtrl::GetFolderText(int nFolder) const
{
    COutBarFolder* folder = Folder(nFolder);
    return folder ? folder->m_strName : CString();
}

DWORD CGfxOutBarCtrl::GetFolderData(int nFolder) const
{
    COutBarFolder* folder = Folder(nFolder);
    return folder ? folder->m_dwData : 0;
}

void CGfxOutBarCtrl::SetFolderLargeIcons(int nFolder, BOOL bLarge)
{
    COutBarFolder* folder = Folder(nFolder);
    if (!folder)
        return;
    folder->m_bLargeIcons = bLarge ? 1 : 0;
    // A folder that is not open just keeps the setting, and SelectFolder applies it when the
    // folder is opened.
    if (nFolder == m_nCurrentFolder)
        SetSmallIconView(!bLarge);
}

void CGfxOutBarCtrl::SetFolderImageList(int nFolder, CImageList* pList, int nKind)
{
    COutBarFolder* folder = Folder(nFolder);
    if (!folder)
        return;
    // A folder's own list goes before the bar's in IconList; null gives the folder back to the
    // bar's list. Nothing is repainted here.
    if (nKind == OBIL_SMALL)
        folder->m_pSmallImageList = pList;
    else if (nKind == OBIL_LARGE)
        folder->m_pLargeImageList = pList;
}

// ---- items ----------------------------------------------------------------------------

COutBarFolder* CGfxOutBarCtrl::FolderOrCurrent(int nFolder) const
{
    return Folder(FolderIndexOrCurrent(nFolder));
}

int CGfxOutBarCtrl::FolderIndexOrCurrent(int nFolder) const
{
    // Every index that is not a folder, not just -1, means the current folder. A caller that must
    // not touch the open folder checks its index first.
    return IsValidFolder(nFolder) ? nFolder : m_nCurrentFolder;
}

int CGfxOutBarCtrl::InsertFolderItem(int nFolder, int nIndex, LPCSTR lpszText, int nImage, DWORD dwData)
{
    COutBarFolder* folder = FolderOrCurrent(nFolder);
    if (!folder)
        return -1;
    // The marks below are compared with the index the folder reports back, not with the one asked
    // for.
    int index = folder->InsertItem(nIndex, lpszText, nImage, dwData);
    // An insert at 2 turns a selection of 2 into 3 and leaves a selection of 1 alone. For a folder
    // that is not open, the bar's marks belong to other items and must not move.
    if (FolderIndexOrCurrent(nFolder) == m_nCurrentFolder) {
        // The marks of the current folder stay with their items.
        if (m_nSelectedItem >= index)
            ++m_nSelectedItem;
        if (m_nFramedItem >= index)
            ++m_nFramedItem;
        RepaintInside();
    }
    return index;
}

void CGfxOutBarCtrl::RemoveFolderItem(int nIndex, int nFolder)
{
    COutBarFolder* folder = FolderOrCurrent(nFolder);
    if (!folder || !folder->IsValidItem(nIndex))
        return;
    // Takes out the item alone. DeleteItem is the method that also moves the selection and the
    // frame and drops the matching favourite record.
    folder->RemoveItem(nIndex);
    RepaintInside();
}

void CGfxOutBarCtrl::RemoveAllFolderItems(int nFolder)
{
    // Uses Folder rather than FolderOrCurrent, so a wrong index empties nothing instead of
    // emptying the open folder.
    COutBarFolder* folder = Folder(nFolder);
    if (!folder || folder->GetItemCount() == 0)
        return;
    folder->RemoveAllItems();
    RepaintInside();
}

int CGfxOutBarCtrl::GetFolderItemCount(int nFolder) const
{
    COutBarFolder* folder = FolderOrCurrent(nFolder);
    return folder ? folder->GetItemCount() : 0;
}

CString CGfxOutBarCtrl::GetFolderItemText(int nIndex, int nFolder) const
{
    // -1 asks for the selected item, which for a closed folder is the one it remembers. With
    // nothing selected the index stays -1.
    if (nIndex == -1)
        nIndex = GetFolderSelectedItem(nFolder);
    COutBarFolder* folder = FolderOrCurrent(nFolder);
    COutBarItem* item = folder ? folder->GetItem(nIndex) : nullptr;
    return item ? item->m_strLabel : CString();
}

void CGfxOutBarCtrl::SetFolderItemText(int nIndex, LPCSTR lpszText, int nFolder)
{
    COutBarFolder* folder = FolderOrCurrent(nFolder);
    if (COutBarItem* item = folder ? folder->GetItem(nIndex) : nullptr) {
        item->m_strLabel = lpszText;
        if (FolderIndexOrCurrent(nFolder) == m_nCurrentFolder)
            RepaintInside();
    }
}

BOOL CGfxOutBarCtrl::IsValidItem(int nIndex, int nFolder) const
{
    COutBarFolder* folder = FolderOrCurrent(nFolder);
    return folder && folder->IsValidItem(nIndex);
}

DWORD CGfxOutBarCtrl::GetItemData(int nIndex, int nFolder) const
{
    COutBarFolder* folder = FolderOrCurrent(nFolder);
    COutBarItem* item = folder ? folder->GetItem(nIndex) : nullptr;
    // 0 is the answer both for a missing item and for an item that holds 0; IsValidItem tells them
    // apart.
    return item ? item->m_dwData : 0;
}

void CGfxOutBarCtrl::SetItemData(int nIndex, DWORD dwData, int nFolder)
{
    COutBarFolder* folder = FolderOrCurrent(nFolder);
    if (COutBarItem* item = folder ? folder->GetItem(nIndex) : nullptr)
        item->m_dwData = dwData;
}

int CGfxOutBarCtrl::GetItemImage(int nIndex, int nFolder) const
{
    COutBarFolder* folder = FolderOrCurrent(nFolder);
    COutBarItem* item = folder ? folder->GetItem(nIndex) : nullptr;
    return item ? item->m_nImageIndex : 0;
}

void CGfxOutBarCtrl::SetItemImage(int nIndex, int nImage, int nFolder)
{
    COutBarFolder* folder = FolderOrCurrent(nFolder);
    if (COutBarItem* item = folder ? folder->GetItem(nIndex) : nullptr) {
        // A negative image means no icon: IconSize then gives a zero size and DrawIcon draws
        // nothing.
        item->m_nImageIndex = nImage;
        if (FolderIndexOrCurrent(nFolder) == m_nCurrentFolder)
            RepaintInside();
    }
}

int CGfxOutBarCtrl::GetFolderSelectedItem(int nFolder) const
{
    const int index = FolderIndexOrCurrent(nFolder);
    COutBarFolder* folder = Folder(index);
    if (!folder)
        return -1;
    // The current folder's selection is the bar's; the others remember theirs.
    return index == m_nCurrentFolder ? m_nSelectedItem : folder->m_nSelectedItem;
}

// ---- appearance -----------------------------------------------------------------------

CImageList* CGfxOutBarCtrl::SetImageList(CImageList* pList, int nKind)
{
    // The old list is handed back and not deleted, so it remains the caller's. An unknown kind
    // changes nothing and returns null, and there is no repaint.
    CImageList* previous = nullptr;
    if (nKind == OBIL_SMALL) {
        previous = m_pSmallImageList;
        m_pSmallImageList = pList;
    } else if (nKind == OBIL_LARGE) {
        previous = m_pLargeImageList;
        m_pLargeImageList = pList;
    }
    return previous;
}

CImageList* CGfxOutBarCtrl::GetImageList(int nKind) const
{
    if (nKind == OBIL_SMALL)
        return m_pSmallImageList;
    if (nKind == OBIL_LARGE)
        return m_pLargeImageList;
    return nullptr;
}

void CGfxOutBarCtrl::SetSmallIconView(BOOL bSmall)
{
    // Comes before the early return, so a call that keeps the size still goes back to the first
    // item, though without a repaint. Item heights differ between the two views, so an old scroll
    // position would not show the same stretch.
    m_nFirstItem = 0;
    if ((bSmall != FALSE) == IsSmallIconView())
        return;
    if (bSmall)
        m_dwFlags |= OBS_SMALLICONS;
    else
        m_dwFlags &= ~OBS_SMALLICONS;
    RepaintInside();
}

void CGfxOutBarCtrl::ModifyFlags(DWORD dwRemove, DWORD dwAdd, UINT nSwpFlags)
{
    // Removal comes first, so a flag named in both arguments ends up set.
    m_dwFlags = (m_dwFlags & ~dwRemove) | dwAdd;
    if (!GetSafeHwnd())
        return;
    // The position and size passed are all zero, so nSwpFlags must contain SWP_NOMOVE and
    // SWP_NOSIZE unless the window is to shrink into its parent's corner. This branch does not
    // invalidate by itself.
    if (nSwpFlags)
        SetWindowPos(nullptr, 0, 0, 0, 0, nSwpFlags);
    else
        Invalidate();
}

void CGfxOutBarCtrl::SetSelHighlightTimer(int nMilliseconds)
{
    // 0 or less turns the jiggle off. Before the window exists only the value is kept, and
    // OnCreate starts the timer.
    m_nSelAnimTiming = std::max(nMilliseconds, 0);
    UpdateSelectionTimer();
}

void CGfxOutBarCtrl::SetFramedItem(int nIndex)
{
    // Moves the mark and rechecks the timer but paints nothing; repainting is left to the callers.
    m_nFramedItem = nIndex;
    UpdateSelectionTimer();
}

// The jiggle's ticks wake the program only while the current folder shows
// the framed item among its items: otherwise (no item framed, or a folder
// that shows a window, as the layer list's does) a tick changes nothing, and
// the idle program would still be woken ten times a second.
void CGfxOutBarCtrl::UpdateSelectionTimer()
{
    if (!GetSafeHwnd())
        return;
    // Setting a timer that already runs just restarts it with the new period, so this can be
    // called after any change without timers piling up.
    if (m_nSelAnimTiming > 0 && HasItemToJiggle())
        SetTimer(kSelectionTimer, static_cast<UINT>(m_nSelAnimTiming), nullptr);
    else
        KillTimer(kSelectionTimer);
}

BOOL CGfxOutBarCtrl::HasItemToJiggle() const
{
    const COutBarFolder* folder = Folder(m_nCurrentFolder);
    return folder && !folder->m_pChild && folder->IsValidItem(m_nFramedItem);
}

// ---- owner notifications -----------------------------------------------------------------

LRESULT CGfxOutBarCtrl::NotifyOwner(WPARAM code, LPARAM lParam)
{
    // Without an owner the answer is 0, which the rename and drag code take as a refusal. The
    // message is sent, not posted, so a structure on the caller's stack stays valid while the
    // owner reads it.
    CWnd* owner = GetOwner();
    return owner ? owner->SendMessage(WM_OUTBAR_NOTIFY, code, lParam) : 0;
}

// ---- geometry -------------------------------------------------------------------------

void CGfxOutBarCtrl::GetFolderRect(int nFolder, CRect& rect) const
{
    // Captions up to the current folder stack from the top, the later ones from the bottom. If the
    // caption height were 20, the client 400 high and folder 1 of four current, the tops would be
    // -1, 19, 360 and 380. The -1 puts the first caption's top line just outside the window.
    GetClientRect(&rect);
    const int n = GetFolderCount();
    if (nFolder <= m_nCurrentFolder) {
        rect.top += kCaptionHeight * nFolder - 1;
        rect.bottom = rect.top + kCaptionHeight;
    } else {
        rect.top = rect.bottom - kCaptionHeight * (n - nFolder);
        rect.bottom = rect.top + kCaptionHeight;
    }
}

void CGfxOutBarCtrl::GetInsideRect(CRect& rect) const
{
    GetClientRect(&rect);
    const int n = GetFolderCount();
    if (n == 0)
        return;
    // What the captions leave over. In the same case of height 20, client 400 and folder 1 of four
    // current, this runs from 39 to 360, from the bottom of caption 1 to the top of caption 2.
    rect.top += kCaptionHeight * (m_nCurrentFolder + 1) - 1;
    rect.bottom -= kCaptionHeight * (n - m_nCurrentFolder - 1);
}

CImageList* CGfxOutBarCtrl::IconList(int nFolder) const
{
    COutBarFolder* folder = Folder(nFolder);
    if (!folder)
        return nullptr;
    // The result can still be null when neither the folder nor the bar has a list; IconSize and
    // DrawIcon check for that.
    if (IsSmallIconView())
        return folder->m_pSmallImageList ? folder->m_pSmallImageList : m_pSmallImageList;
    return folder->m_pLargeImageList ? folder->m_pLargeImageList : m_pLargeImageList;
}

CSize CGfxOutBarCtrl::LabelSize(CDC* pMeasure, int nFolder, int nIndex, int nAreaWidth) const
{
    COutBarFolder* folder = Folder(nFolder);
    COutBarItem* item = folder ? folder->GetItem(nIndex) : nullptr;
    if (!item || item->m_strLabel.IsEmpty())
        return CSize(0, 0);
    // With DT_CALCRECT the text is only measured. In small view the single line widens the
    // rectangle from 0; in large view the text wraps at the area's width and the height grows.
    CRect rc(0, 0, IsSmallIconView() ? 0 : nAreaWidth, 0);
    const UINT format = IsSmallIconView() ? DT_CALCRECT | DT_SINGLELINE : DT_CALCRECT | DT_CENTER | DT_WORDBREAK;
    pMeasure->DrawText(item->m_strLabel, rc, format);
    return rc.Size();
}

std::vector<CGfxOutBarCtrl::ItemLayout> CGfxOutBarCtrl::LayoutItems(int nFolder) const
{
    // Two passes: each item is first laid out by itself with its top at 0, then all its rectangles
    // are shifted into place. The result has one entry per item, scrolled-off ones included, and
    // is computed on every call, so there is no cached layout to keep up to date.
    std::vector<ItemLayout> out;
    COutBarFolder* folder = Folder(nFolder);
    if (!folder)
        return out;
    const BOOL small = IsSmallIconView();
    CRect inside;
    GetInsideRect(inside);
    LabelMeasurer measurer(m_font);
    const int count = folder->GetItemCount();
    out.resize(count);
    std::vector<int> heights(count);
    for (int k = 0; k < count; ++k) {
        const CSize icon = IconSize(nFolder, k);
        const CSize label = LabelSize(measurer.DC(), nFolder, k, inside.Width());
        ItemLayout& l = out[k];
        if (small) {
            // The row is as high as the taller of icon and label, with the icon centred in it: an
            // icon of 16 beside a label of 20 gives a row of 20 and an icon from 2 to 18.
            heights[k] = MaxByValue(icon.cy, label.cy);
            l.item.SetRect(inside.left + kItemLeftMargin, 0, inside.left + icon.cx + kSmallIconLabelGap + label.cx,
                           heights[k]);
            l.icon.SetRect(l.item.left + 2, (heights[k] - icon.cy) / 2, l.item.left + 2 + icon.cx,
                           (heights[k] - icon.cy) / 2 + icon.cy);
            const int labelLeft = l.item.left + icon.cx + kSmallIconLabelGap;
            l.label.SetRect(labelLeft, 0, labelLeft + label.cx, label.cy);
        } else {
            // kLargeItemExtra is part of the item's height here and is added again as the gap
            // below, so raising it by 1 moves the next item down by 2.
            heights[k] = icon.cy + label.cy + kLargeIconLabelGap + kLargeItemExtra;
            l.item.SetRect(inside.left, 0, inside.right, heights[k]);
            const int iconLeft = l.item.left + (l.item.Width() - icon.cx) / 2;
            l.icon.SetRect(iconLeft, 0, iconLeft + icon.cx, icon.cy);
            const int labelLeft = l.item.left + (l.item.Width() - label.cx) / 2;
            l.label.SetRect(labelLeft, icon.cy + kLargeIconLabelGap, labelLeft + label.cx,
                            icon.cy + kLargeIconLabelGap + label.cy);
        }
    }
    // Each item stands below the ones before it, the list shifted up by the
    // items scrolled away.
    const int gap = small ? kSmallItemExtra : kLargeItemExtra;
    // Example with heights 30 and 40, a gap of 10 and m_nFirstItem 2: top goes up by 40 and 50,
    // the second loop adds the same 90 back, and item 2 lands exactly at the starting place. The
    // std::min keeps a first item beyond the end from reading past the heights.
    int top = inside.top + kItemTopMargin;
    for (int k = 0; k < std::min(m_nFirstItem, count); ++k)
        top -= heights[k] + gap;
    for (int k = 0; k < count; ++k) {
        out[k].item.OffsetRect(0, top);
        out[k].icon.OffsetRect(0, top);
        out[k].label.OffsetRect(0, top);
        top += heights[k] + gap;
    }
    return out;
}

CSize CGfxOutBarCtrl::GetItemSize(int nFolder, int nIndex) const
{
    std::vector<ItemLayout> layout = LayoutItems(nFolder);
    if (nIndex < 0 || nIndex >= static_cast<int>(layout.size()))
        return CSize(0, 0);
    const ItemLayout& l = layout[nIndex];
    // The size of what is drawn, not of the item's rectangle: in large view that rectangle spans
    // the bar, while this width is the wider of icon and label.
    if (IsSmallIconView())
        return CSize(l.icon.Width() + kSmallIconLabelGap + l.label.Width(), l.item.Height());
    return CSize(std::max(l.icon.Width(), l.label.Width()), l.item.Height());
}

void CGfxOutBarCtrl::GetItemRect(int nFolder, int nIndex, CRect& rect) const
{
    std::vector<ItemLayout> layout = LayoutItems(nFolder);
    // An index out of range gives an empty rectangle, so callers need not check it beforehand.
    if (nIndex >= 0 && nIndex < static_cast<int>(layout.size()))
        rect = layout[nIndex].item;
    else
        rect.SetRectEmpty();
}

void CGfxOutBarCtrl::GetIconRect(int nFolder, int nIndex, CRect& rect) const
{
    std::vector<ItemLayout> layout = LayoutItems(nFolder);
    if (nIndex >= 0 && nIndex < static_cast<int>(layout.size()))
        rect = layout[nIndex].icon;
    else
        rect.SetRectEmpty();
}

void CGfxOutBarCtrl::GetLabelRect(int nFolder, int nIndex, CRect& rect) const
{
    std::vector<ItemLayout> layout = LayoutItems(nFolder);
    if (nIndex >= 0 && nIndex < static_cast<int>(layout.size()))
        rect = layout[nIndex].label;
    else
        rect.SetRectEmpty();
}

void CGfxOutBarCtrl::GetVisibleRange(int nFolder, int& first, int& last) const
{
    CRect inside;
    GetInsideRect(inside);
    std::vector<ItemLayout> layout = LayoutItems(nFolder);
    first = m_nFirstItem;
    // One less than first means that not a single item fits. With five items, first 2 and item 4
    // cut off at the bottom, last becomes 3, and PaintBar shows the down button because 3 is less
    // than 4.
    last = first - 1;
    for (int k = first; k < static_cast<int>(layout.size()); ++k) {
        if (layout[k].item.bottom > inside.bottom)
            break;
        last = k;
    }
}

void CGfxOutBarCtrl::GetUpButtonRect(CRect& rect) const
{
    CRect inside;
    GetInsideRect(inside);
    // A square as wide as the system's vertical scroll bar, 5 pixels in from the top right corner
    // of the inside area.
    const int side = ::GetSystemMetrics(SM_CXVSCROLL);
    rect.SetRect(inside.right - 5 - side, inside.top + 5, inside.right - 5, inside.top + 5 + side);
}

void CGfxOutBarCtrl::GetDownButtonRect(CRect& rect) const
{
    CRect inside;
    GetInsideRect(inside);
    const int side = ::GetSystemMetrics(SM_CXVSCROLL);
    rect.SetRect(inside.right - 5 - side, inside.bottom - 5 - side, inside.right - 5, inside.bottom - 5);
}

// Tests captions first, then the scroll buttons, then items, because the buttons lie over the
// items. The index is set for a caption or an item only and is -1 otherwise.
int CGfxOutBarCtrl::HitTest(const CPoint& point, int& index)
{
    index = -1;
    for (int i = 0; i < GetFolderCount(); ++i) {
        CRect rc;
        GetFolderRect(i, rc);
        if (rc.PtInRect(point)) {
            index = i;
            return OBHT_CAPTION;
        }
    }
    COutBarFolder* folder = Folder(m_nCurrentFolder);
    // A folder with a child window has no items on show, so only its captions can be hit.
    if (!folder || folder->m_pChild)
        return OBHT_NOTHING;
    CRect inside;
    GetInsideRect(inside);
    if (!inside.PtInRect(point))
        return OBHT_NOTHING;
    // The button flags and rectangles come from the last PaintBar; until a button has been painted
    // it cannot be hit.
    if (m_bUpArrow && m_rcUpArrow.PtInRect(point))
        return OBHT_UPBUTTON;
    if (m_bDownArrow && m_rcDownArrow.PtInRect(point))
        return OBHT_DOWNBUTTON;
    std::vector<ItemLayout> layout = LayoutItems(m_nCurrentFolder);
    for (int k = std::max(m_nFirstItem, 0); k < static_cast<int>(layout.size()); ++k) {
        if (layout[k].item.top >= inside.bottom)
            break;
        // Only the icon and the label count. The space around and between them belongs to no item,
        // and TrackItem relies on that to start a drag.
        if (layout[k].icon.PtInRect(point) || layout[k].label.PtInRect(point)) {
            index = k;
            return OBHT_ITEM;
        }
    }
    return OBHT_NOTHING;
}

BOOL CGfxOutBarCtrl::IsBelowLastItem(CPoint point) const
{
    CRect inside;
    GetInsideRect(inside);
    std::vector<ItemLayout> layout = LayoutItems(m_nCurrentFolder);
    // False for an empty folder, and false as well when the last item ends below the inside area,
    // since the point must lie in both.
    return !layout.empty() && inside.PtInRect(point) && point.y >= layout.back().item.bottom;
}

void CGfxOutBarCtrl::PlaceChildWindows()
{
    COutBarFolder* folder = Folder(m_nCurrentFolder);
    // Only the current folder's child is placed and shown; hiding the one before it is done in
    // SelectFolder.
    if (!GetSafeHwnd() || !folder || !folder->m_pChild || !folder->m_pChild->GetSafeHwnd())
        return;
    CRect inside;
    GetInsideRect(inside);
    folder->m_pChild->MoveWindow(inside, TRUE);
    folder->m_pChild->ShowWindow(SW_SHOW);
}

// ---- painting -------------------------------------------------------------------------

BOOL CGfxOutBarCtrl::OnEraseBkgnd(CDC*)
{
    // Painting covers every pixel; erasing first would only flicker.
    return TRUE;
}

void CGfxOutBarCtrl::OnPaint()
{
    // Constructed before the empty-client return, because CPaintDC's BeginPaint validates the
    // window; without it WM_PAINT would keep coming back.
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    if (client.IsRectEmpty())
        return;
    CDC memDC;
    memDC.CreateCompatibleDC(&dc);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dc, client.Width(), client.Height());
    CBitmap* oldBitmap = memDC.SelectObject(&bitmap);
    // During a folder switch the frames are put together from the two stored pictures and the live
    // bar is not drawn.
    if (m_nAnimTo >= 0)
        PaintAnimationFrame(&memDC, client);
    else
        PaintBar(&memDC, client);
    dc.BitBlt(0, 0, client.Width(), client.Height(), &memDC, 0, 0, SRCCOPY);
    // The bitmap is destroyed before memDC, as it is declared later, and GDI does not delete a
    // bitmap that is still selected into a DC.
    memDC.SelectObject(oldBitmap);

    // Hover frames are not part of PaintBar and were just painted over. OnMouseMove draws them
    // only when the hot index changes, so without this they would stay lost until the mouse
    // reached another item.
    if (m_nAnimTo < 0) {
        if (m_nHotFolder >= 0)
            HighlightFolder(m_nHotFolder, TRUE);
        if (m_nHotItem >= 0)
            HighlightItem(m_nHotItem, m_bHotPressed, TRUE);
    }
}

void CGfxOutBarCtrl::PaintBar(CDC* pDC, const CRect& client)
{
    COutBarFolder* current = Folder(m_nCurrentFolder);
    const BOOL showsItems = !current || !current->m_pChild;
    CRect inside;
    GetInsideRect(inside);
    // The area of a child window is left unfilled, since the child paints it.
    if (showsItems)
        pDC->FillSolidRect(inside, m_crBackground);

    for (int i = 0; i < GetFolderCount(); ++i) {
        CRect rc;
        GetFolderRect(i, rc);
        // Keeps a held caption sunken when a repaint comes in the middle of the press.
        DrawFolder(pDC, i, rc, m_mode == Mode::caption && m_bPressedLook && m_nPressed == i);
    }

    // Cleared before the return below, so an open child window or an empty bar leaves no stale
    // button for HitTest to find.
    m_bUpArrow = m_bDownArrow = FALSE;
    if (!showsItems || !current)
        return;
    int first = 0;
    int last = 0;
    GetVisibleRange(m_nCurrentFolder, first, last);
    GetUpButtonRect(m_rcUpArrow);
    GetDownButtonRect(m_rcDownArrow);
    m_bUpArrow = m_nFirstItem > 0;
    m_bDownArrow = last < current->GetItemCount() - 1;
    // The buttons are drawn first and then cut out of the clip region, so that items drawn
    // afterwards cannot cover them. RestoreDC lifts this clip and the one PaintItems sets.
    const int saved = pDC->SaveDC();
    if (m_bUpArrow) {
        DrawScrollButton(pDC, m_rcUpArrow, TRUE, m_bUpPressed);
        pDC->ExcludeClipRect(m_rcUpArrow);
    }
    if (m_bDownArrow) {
        DrawScrollButton(pDC, m_rcDownArrow, FALSE, m_bDownPressed);
        pDC->ExcludeClipRect(m_rcDownArrow);
    }
    PaintItems(pDC, m_nCurrentFolder, inside);
    pDC->RestoreDC(saved);
}

// Paints the complete caption, interior and text included, so the press handlers can call it on a
// client DC without invalidating. The rectangle is a copy that is narrowed edge by edge.
void CGfxOutBarCtrl::DrawFolder(CDC* pDC, int nFolder, CRect rect, BOOL bPressed)
{
    COutBarFolder* folder = Folder(nFolder);
    if (!folder)
        return;
    CPen topLine(PS_SOLID, 1, m_crCaptionShadow);
    CPen* oldPen = pDC->SelectObject(&topLine);
    pDC->MoveTo(rect.left + (bPressed ? 1 : 0), rect.top);
    pDC->LineTo(rect.right, rect.top);
    pDC->SelectObject(oldPen);
    rect.top += 1;
    if (bPressed) {
        pDC->Draw3dRect(rect, m_crDarkShadow, m_crHighlight);
        rect.DeflateRect(1, 1);
        pDC->Draw3dRect(rect, m_crCaptionShadow, m_crFace);
    } else {
        pDC->Draw3dRect(rect, m_crHighlight, m_crCaptionShadow);
    }
    rect.DeflateRect(1, 1);
    pDC->FillSolidRect(rect, m_crFace);

    CFont* oldFont = pDC->SelectObject(&m_font);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF oldColor = pDC->SetTextColor(::GetSysColor(COLOR_BTNTEXT));
    pDC->DrawText(folder->m_strName, rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    pDC->SetTextColor(oldColor);
    pDC->SetBkMode(oldMode);
    pDC->SelectObject(oldFont);
}

void CGfxOutBarCtrl::PaintItems(CDC* pDC, int nFolder, const CRect& inside)
{
    // The clip stays in force on return; the caller is the one to save and restore the DC.
    pDC->IntersectClipRect(inside);
    std::vector<ItemLayout> layout = LayoutItems(nFolder);
    for (int k = std::max(m_nFirstItem, 0); k < static_cast<int>(layout.size()); ++k) {
        // Items only go further down from here. One that is merely cut off at the bottom is still
        // drawn, though GetVisibleRange does not count it.
        if (layout[k].item.top >= inside.bottom)
            break;
        DrawItem(pDC, nFolder, k, layout[k], CPoint(0, 0));
        if ((m_dwFlags & OBS_FRAMESELECTION) && k == m_nFramedItem) {
            CRect frame = layout[k].icon;
            frame.InflateRect(1, 1);
            pDC->Draw3dRect(frame, m_crDarkShadow, m_crFace);
        }
    }
}

void CGfxOutBarCtrl::DrawItem(CDC* pDC, int nFolder, int nIndex, const ItemLayout& layout, CPoint offset)
{
    COutBarFolder* folder = Folder(nFolder);
    COutBarItem* item = folder ? folder->GetItem(nIndex) : nullptr;
    if (!item)
        return;
    // Drawn ahead of the empty-label return, so an item without a label still shows its icon.
    DrawIcon(pDC, nFolder, nIndex, layout.icon.TopLeft() + offset);
    CRect label = layout.label;
    if (item->m_strLabel.IsEmpty())
        return;
    CFont* oldFont = pDC->SelectObject(&m_font);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    const COLORREF oldColor = pDC->SetTextColor(m_crText);
    label.OffsetRect(offset);
    // Must agree with the format LabelSize measures with; a different wrapping would not fit the
    // rectangle.
    const UINT format = IsSmallIconView() ? DT_LEFT | DT_SINGLELINE : DT_CENTER | DT_WORDBREAK;
    pDC->DrawText(item->m_strLabel, label, format);
    pDC->SetTextColor(oldColor);
    pDC->SetBkMode(oldMode);
    pDC->SelectObject(oldFont);
}

void CGfxOutBarCtrl::DrawScrollButton(CDC* pDC, const CRect& rect, BOOL bUp, BOOL bPressed)
{
    CRect rc = rect;
    pDC->FillSolidRect(rc, m_crFace);
    if (bPressed) {
        pDC->Draw3dRect(rc, m_crShadow, m_crShadow);
    } else {
        pDC->Draw3dRect(rc, m_crLight, m_crDarkShadow);
        rc.DeflateRect(1, 1);
        pDC->Draw3dRect(rc, m_crHighlight, m_crShadow);
    }
    // A small black triangle, pointing the way the button scrolls; pushed
    // one pixel down and right while the button is held.
    const int shift = bPressed ? 1 : 0;
    const int cx = rect.left + rect.Width() / 2 + shift;
    // A button 17 wide gives half 4, so the arrow has rows of 1, 3, 5 and 7 pixels. LineTo leaves
    // out its end point, hence the + 1. Pointing up, the rows run from cy - 2 down to cy + 1;
    // pointing down, from cy + 2 up to cy - 1.
    const int half = std::max(1, rect.Width() / 4);
    const int cy = rect.top + rect.Height() / 2 + shift;
    CPen arrow(PS_SOLID, 1, ::GetSysColor(COLOR_BTNTEXT));
    CPen* oldPen = pDC->SelectObject(&arrow);
    for (int row = 0; row < half; ++row) {
        const int y = bUp ? cy - half / 2 + row : cy + half / 2 - row;
        pDC->MoveTo(cx - row, y);
        pDC->LineTo(cx + row + 1, y);
    }
    pDC->SelectObject(oldPen);
}

void CGfxOutBarCtrl::RepaintInside()
{
    if (!GetSafeHwnd())
        return;
    CRect inside;
    GetInsideRect(inside);
    // The captions are left out, so a change of items does not redraw them.
    InvalidateRect(inside, FALSE);
}

// ---- icons ----------------------------------------------------------------------------

CSize CGfxOutBarCtrl::IconSize(int nFolder, int nIndex) const
{
    COutBarFolder* folder = Folder(nFolder);
    COutBarItem* item = folder ? folder->GetItem(nIndex) : nullptr;
    CImageList* list = IconList(nFolder);
    int cx = 0;
    int cy = 0;
    // An item without an image takes no room for one, and its label moves up or left accordingly.
    // The size is that of the list, the same for all its images.
    if (!item || item->m_nImageIndex < 0 || !list || !list->GetIconSize(&cx, &cy))
        return CSize(0, 0);
    return CSize(cx, cy);
}

void CGfxOutBarCtrl::DrawIcon(CDC* pDC, int nFolder, int nIndex, CPoint at)
{
    COutBarFolder* folder = Folder(nFolder);
    COutBarItem* item = folder ? folder->GetItem(nIndex) : nullptr;
    CImageList* list = IconList(nFolder);
    if (!item || item->m_nImageIndex < 0 || !list)
        return;
    // m_nSelectedItem belongs to the current folder, so the folder has to match as well. The
    // selected icon is drawn half blended.
    const BOOL selected = nFolder == m_nCurrentFolder && nIndex == m_nSelectedItem;
    list->Draw(pDC, item->m_nImageIndex, at, selected ? ILD_NORMAL | ILD_BLEND50 : ILD_NORMAL);
}

// ---- hover feedback -------------------------------------------------------------------

BOOL CGfxOutBarCtrl::MayDrawHotFeedback() const
{
    // Not while one of the bar's own children (the rename edit) has the focus.
    CWnd* focus = GetFocus();
    // GetFocus gives null when the focus is with another thread's window; drawing is then allowed.
    return !focus || focus == this || !::IsChild(m_hWnd, focus->GetSafeHwnd());
}

void CGfxOutBarCtrl::HighlightFolder(int nFolder, BOOL bHot)
{
    if (!GetSafeHwnd() || !IsValidFolder(nFolder) || !MayDrawHotFeedback())
        return;
    CRect rc;
    GetFolderRect(nFolder, rc);
    rc.top += 1;
    CClientDC dc(this);
    // Only the right and bottom edges change, two pixels deep. The colours for not hot are the
    // ones DrawFolder gives a raised caption there, so switching off restores the look without a
    // repaint; the two methods must keep matching.
    CPen outer(PS_SOLID, 1, bHot ? m_crDarkShadow : m_crCaptionShadow);
    CPen inner(PS_SOLID, 1, bHot ? m_crCaptionShadow : m_crFace);
    CPen* oldPen = dc.SelectObject(&outer);
    dc.MoveTo(rc.left, rc.bottom - 1);
    dc.LineTo(rc.right - 1, rc.bottom - 1);
    // LineTo stops short of its end point, so the last pixel drawn is at rc.top.
    dc.LineTo(rc.right - 1, rc.top - 1);
    dc.SelectObject(&inner);
    dc.MoveTo(rc.left + 1, rc.bottom - 2);
    dc.LineTo(rc.right - 2, rc.bottom - 2);
    dc.LineTo(rc.right - 2, rc.top);
    dc.SelectObject(oldPen);
}

void CGfxOutBarCtrl::HighlightItem(int nIndex, BOOL bPressed, BOOL bHot)
{
    if (!GetSafeHwnd() || !MayDrawHotFeedback())
        return;
    // The framed item keeps its own frame.
    if (nIndex == m_nFramedItem && ((m_dwFlags & OBS_FRAMESELECTION) || m_nSelAnimTiming > 0))
        return;
    COutBarFolder* folder = Folder(m_nCurrentFolder);
    if (!folder || folder->m_pChild || !folder->IsValidItem(nIndex))
        return;
    CRect icon;
    GetIconRect(m_nCurrentFolder, nIndex, icon);
    // Empty for an item that has no icon too, so there is nothing to frame.
    if (icon.IsRectEmpty())
        return;
    // The frame lies in the ring one pixel outside the icon, so it can be wiped with the
    // background colour without touching the icon.
    icon.InflateRect(1, 1);
    CRect inside;
    GetInsideRect(inside);
    CClientDC dc(this);
    // This draws straight to the window, so it has to keep off the captions and the scroll buttons
    // by itself.
    dc.IntersectClipRect(inside);
    if (m_bUpArrow)
        dc.ExcludeClipRect(m_rcUpArrow);
    if (m_bDownArrow)
        dc.ExcludeClipRect(m_rcDownArrow);
    if (!bHot)
        dc.Draw3dRect(icon, m_crBackground, m_crBackground);
    else if (bPressed)
        dc.Draw3dRect(icon, m_crDarkShadow, m_crFace);
    else
        dc.Draw3dRect(icon, m_crFace, m_crDarkShadow);
}

void CGfxOutBarCtrl::ClearHotCaption()
{
    if (m_nHotFolder < 0)
        return;
    // The state goes first: HighlightFolder may return without drawing, and the caption must count
    // as no longer hot even then.
    const int folder = m_nHotFolder;
    m_nHotFolder = -1;
    HighlightFolder(folder, FALSE);
}

void CGfxOutBarCtrl::ClearHotItem()
{
    if (m_nHotItem < 0)
        return;
    const int item = m_nHotItem;
    m_nHotItem = -1;
    m_bHotPressed = FALSE;
    HighlightItem(item, FALSE, FALSE);
}

BOOL CGfxOutBarCtrl::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    // While an item is pressed or dragged the cursor stays what it is.
    if (m_mode == Mode::item)
        return TRUE;
    // WM_SETCURSOR brings no position, so the cursor's place is asked for and converted.
    CPoint point;
    ::GetCursorPos(&point);
    ScreenToClient(&point);
    int index = -1;
    if (HitTest(point, index) == OBHT_CAPTION && m_hHandCursor) {
        ::SetCursor(m_hHandCursor);
        return TRUE;
    }
    return CWnd::OnSetCursor(pWnd, nHitTest, message);
}

// ---- drop mark ------------------------------------------------------------------------

CRect CGfxOutBarCtrl::DropMarkRect(int nTarget, int nKind, int& y) const
{
    CRect inside;
    GetInsideRect(inside);
    std::vector<ItemLayout> layout = LayoutItems(m_nCurrentFolder);
    // The line's height for each kind, for an item whose top is 50: before the first item (0) it
    // is 48; before another item (1) it is 46 in large view and 54 in small view. After the last
    // item (2) it is 6 below that item's bottom.
    y = inside.top;
    if (!layout.empty()) {
        if (nKind == 0)
            y = layout[0].item.top - 4 + 2;
        else if (nKind == 1 && nTarget >= 0 && nTarget < static_cast<int>(layout.size()))
            y = layout[nTarget].item.top - 4 + (IsSmallIconView() ? 8 : 0);
        else if (nKind == 2)
            y = layout.back().item.bottom + 6;
    }
    // Fifteen rows, y - 7 to y + 7, which hold the 7-pixel arrowheads whether they hang, stand or
    // cross the line. RemoveDropMark invalidates this rectangle, so longer arrowheads need a
    // higher one.
    return CRect(inside.left + 2, y - 7, inside.right - 2, y + 8);
}

void CGfxOutBarCtrl::DrawDropMark(int nTarget, int nKind)
{
    // Mouse moves over the same target keep the mark as it is, without flicker.
    if (nTarget == m_nDropTarget && nKind == m_nDropKind)
        return;
    // The old mark is painted away at once in here; a repaint that came later could wipe the new
    // one, which is drawn straight to the window.
    RemoveDropMark();
    m_nDropTarget = nTarget;
    m_nDropKind = nKind;
    int y = 0;
    const CRect mark = DropMarkRect(nTarget, nKind, y);
    CRect inside;
    GetInsideRect(inside);
    CClientDC dc(this);
    dc.IntersectClipRect(inside);
    CPen* oldPen = dc.SelectObject(&m_penBlack);
    dc.MoveTo(mark.left, y);
    dc.LineTo(mark.right, y);
    // Arrowheads at both ends: columns of 7, 5, 3 and 1 pixels, hanging
    // below the line before the first item, standing on it after the last,
    // and across it between two items.
    static const int lengths[] = {7, 5, 3, 1};
    for (int i = 0; i < 4; ++i) {
        const int length = lengths[i];
        // Across the line, the 7-pixel column runs from y - 3 to y + 3. The columns get shorter
        // from each end of the line inwards.
        int top = y - length / 2;
        if (nKind == 0)
            top = y;
        else if (nKind == 2)
            top = y - length + 1;
        for (int x : {mark.left + i, mark.right - 1 - i}) {
            dc.MoveTo(x, top);
            dc.LineTo(x, top + length);
        }
    }
    dc.SelectObject(oldPen);
}

void CGfxOutBarCtrl::RemoveDropMark()
{
    if (m_nDropTarget < 0)
        return;
    int y = 0;
    // Has to be worked out before the target and kind are reset below.
    CRect mark = DropMarkRect(m_nDropTarget, m_nDropKind, y);
    m_nDropTarget = -1;
    m_nDropKind = -1;
    if (!GetSafeHwnd())
        return;
    InvalidateRect(mark, FALSE);
    UpdateWindow();
}

// ---- timers ---------------------------------------------------------------------------

void CGfxOutBarCtrl::OnTimer(UINT_PTR nIDEvent)
{
    switch (nIDEvent) {
    // No mouse message tells the bar that the cursor has left it, so this timer looks. It stops
    // itself once the cursor is outside, and OnMouseMove starts it again.
    case kHoverTimer: {
        CPoint point;
        ::GetCursorPos(&point);
        ScreenToClient(&point);
        CRect client;
        GetClientRect(&client);
        if (!client.PtInRect(point)) {
            ClearHotCaption();
            ClearHotItem();
            KillTimer(kHoverTimer);
        }
        break;
    }
    case kScrollTimer:
        if (m_mode == Mode::scrollDown || m_mode == Mode::scrollUp) {
            const BOOL down = m_mode == Mode::scrollDown;
            // With the cursor off the held button its pressed flag is false and the tick does
            // nothing, so scrolling pauses. Reaching the end of the list ends the hold.
            if ((down ? m_bDownPressed : m_bUpPressed) && !ScrollOneItem(down))
                EndInteraction(FALSE);
        }
        break;
    case kSelectionTimer:
        // The framed item may have gone with its folder's items meanwhile.
        if (HasItemToJiggle())
            JiggleFramedItem();
        else
            KillTimer(kSelectionTimer);
        break;
    case kAnimationTimer:
        AnimationStep();
        break;
    default:
        CWnd::OnTimer(nIDEvent);
        break;
    }
}

// Ticks only while the current folder shows the framed item (HasItemToJiggle).
void CGfxOutBarCtrl::JiggleFramedItem()
{
    // The counter runs from 0 to 10, then -1: twelve ticks. The icon is drawn on ticks 0 to 3,
    // left and down, home, right and down, home, and rests for the other eight. At 100
    // milliseconds that is 0.4 seconds of movement and 0.8 of rest.
    if (++m_nJiggle > 10)
        m_nJiggle = -1;
    static const CPoint offsets[] = {CPoint(-1, 1), CPoint(0, 0), CPoint(1, 1), CPoint(0, 0)};
    if (m_nJiggle < 0 || m_nJiggle > 3)
        return;
    if (m_nFramedItem < m_nFirstItem)
        return;
    std::vector<ItemLayout> layout = LayoutItems(m_nCurrentFolder);
    CRect inside;
    GetInsideRect(inside);
    const ItemLayout& l = layout[m_nFramedItem];
    // Only an item wholly inside the area jiggles; one cut off at the edge stays still.
    if (l.item.top <= inside.top || l.item.bottom >= inside.bottom)
        return;
    CClientDC dc(this);
    dc.IntersectClipRect(inside);
    CRect area = l.icon;
    // Offsets reach at most one pixel, so a margin of one wipes the icon wherever the last tick
    // left it. Larger offsets would need a wider margin.
    area.InflateRect(1, 1);
    dc.FillSolidRect(area, m_crBackground);
    DrawIcon(&dc, m_nCurrentFolder, m_nFramedItem, l.icon.TopLeft() + offsets[m_nJiggle]);
}

// ---- resizing -------------------------------------------------------------------------

void CGfxOutBarCtrl::OnSize(UINT nType, int cx, int cy)
{
    // The button rectangles belong to the old size, so HitTest must not use them until PaintBar
    // has set new ones.
    m_bUpArrow = m_bDownArrow = FALSE;
    CWnd::OnSize(nType, cx, cy);
    CRect inside;
    GetInsideRect(inside);
    for (auto& folder : m_folders) {
        CWnd* child = folder->m_pChild;
        if (!child || !child->GetSafeHwnd())
            continue;
        // Children of closed folders are sized too; without a show flag they stay hidden.
        child->SetWindowPos(nullptr, inside.left, inside.top, inside.Width(), inside.Height(), SWP_NOZORDER);
        // The layer list's one column fills its width.
        if (child->IsKindOf(RUNTIME_CLASS(CListCtrl))) {
            CRect client;
            child->GetClientRect(&client);
            static_cast<CListCtrl*>(child)->SetColumnWidth(0, client.Width());
        }
    }
}

// ---- left button ------------------------------------------------------------------------

void CGfxOutBarCtrl::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (GetFocus() != this)
        SetFocus();
    // A press whose release never arrived is ended before a new one begins.
    if (m_mode != Mode::none)
        EndInteraction(FALSE);
    int index = -1;
    const int hit = HitTest(point, index);
    m_nDropKind = -1;
    if (hit != OBHT_CAPTION)
        m_nSecondFolder = -1;
    switch (hit) {
    case OBHT_CAPTION:
        BeginCaptionPress(index);
        break;
    case OBHT_ITEM:
        BeginItemPress(index);
        break;
    case OBHT_DOWNBUTTON:
        BeginScroll(TRUE);
        break;
    case OBHT_UPBUTTON:
        BeginScroll(FALSE);
        break;
    default:
        break;
    }
    CWnd::OnLButtonDown(nFlags, point);
}

void CGfxOutBarCtrl::OnLButtonUp(UINT nFlags, CPoint point)
{
    // The release goes to the interaction that began with the press, wherever the cursor is now.
    switch (m_mode) {
    case Mode::caption:
        ReleaseCaption(point);
        break;
    case Mode::item:
        ReleaseItem(point);
        break;
    case Mode::scrollUp:
    case Mode::scrollDown:
        ReleaseScroll(point);
        break;
    case Mode::none:
        CWnd::OnLButtonUp(nFlags, point);
        break;
    }
}

void CGfxOutBarCtrl::OnMouseMove(UINT nFlags, CPoint point)
{
    // While a button is held there is no hover feedback; the interaction does its own drawing.
    switch (m_mode) {
    case Mode::caption:
        TrackCaption(point);
        return;
    case Mode::item:
        TrackItem(point);
        return;
    case Mode::scrollUp:
    case Mode::scrollDown:
        TrackScroll(point);
        return;
    case Mode::none:
        break;
    }
    int index = -1;
    const int hit = HitTest(point, index);
    // The old frame is taken off before the new one is drawn, so at most one caption and one item
    // are hot.
    if (m_nHotFolder >= 0 && !(hit == OBHT_CAPTION && index == m_nHotFolder))
        ClearHotCaption();
    if (m_nHotItem >= 0 && !(hit == OBHT_ITEM && index == m_nHotItem))
        ClearHotItem();
    if (hit == OBHT_CAPTION && index != m_nHotFolder) {
        m_nHotFolder = index;
        HighlightFolder(index, TRUE);
        SetTimer(kHoverTimer, kHoverPeriod, nullptr);
    }
    if (hit == OBHT_ITEM && index != m_nHotItem) {
        m_nHotItem = index;
        m_bHotPressed = FALSE;
        HighlightItem(index, FALSE, TRUE);
        SetTimer(kHoverTimer, kHoverPeriod, nullptr);
    }
    CWnd::OnMouseMove(nFlags, point);
}

void CGfxOutBarCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    switch (m_mode) {
    case Mode::caption:
        // Keys are swallowed while a caption is held; Escape goes on as usual.
        if (nChar == VK_ESCAPE)
            CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    case Mode::scrollUp:
    case Mode::scrollDown:
        if (nChar == VK_ESCAPE)
            EndInteraction(FALSE);
        return;
    // An item press or drag is not ended by a key here; the base class gets the key as if nothing
    // were held.
    case Mode::item:
    case Mode::none:
        CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
}

void CGfxOutBarCtrl::OnCaptureChanged(CWnd* pWnd)
{
    // EndInteraction sets the mode to none before it releases the capture, so the message caused
    // by that release does nothing here. Only a capture taken away from outside ends the
    // interaction.
    if (m_mode != Mode::none && pWnd != this)
        EndInteraction(TRUE);
    CWnd::OnCaptureChanged(pWnd);
}

void CGfxOutBarCtrl::EndInteraction(BOOL bCaptureLost)
{
    // The one way out of a press, whether by release, by lost capture or by a new press. It resets
    // m_nPressed and m_bDragging, so a caller that still needs them copies them first.
    const Mode mode = m_mode;
    m_mode = Mode::none;
    switch (mode) {
    case Mode::caption:
        if (m_bPressedLook && IsValidFolder(m_nPressed)) {
            CRect rc;
            GetFolderRect(m_nPressed, rc);
            CClientDC dc(this);
            DrawFolder(&dc, m_nPressed, rc, FALSE);
        }
        break;
    case Mode::item:
        // The pressed item was made the hot one, so this also takes off its frame.
        ClearHotItem();
        if (m_bDragging) {
            // Forgetting the mark is enough, as the repaint of the whole bar removes it from the
            // screen.
            m_nDropTarget = -1;
            m_nDropKind = -1;
            Invalidate();
        }
        break;
    case Mode::scrollUp:
    case Mode::scrollDown:
        KillTimer(kScrollTimer);
        m_bLooping = FALSE;
        m_bUpPressed = m_bDownPressed = FALSE;
        RepaintInside();
        break;
    case Mode::none:
        return;
    }
    m_nPressed = -1;
    m_bPressedLook = FALSE;
    m_bDragging = FALSE;
    // When the capture is already lost it belongs to someone else or to nobody, and there is
    // nothing to release.
    if (!bCaptureLost && GetCapture() == this)
        ::ReleaseCapture();
}

// ---- pressing a caption -----------------------------------------------------------------

void CGfxOutBarCtrl::BeginCaptionPress(int nFolder)
{
    // Another window holds the mouse, and a press begun here would take the capture away from it.
    if (CWnd* capture = GetCapture(); capture && capture != this)
        return;
    ClearHotCaption();
    SetCapture();
    m_mode = Mode::caption;
    m_nPressed = nFolder;
    m_bPressedLook = TRUE;
    CRect rc;
    GetFolderRect(nFolder, rc);
    CClientDC dc(this);
    DrawFolder(&dc, nFolder, rc, TRUE);
}

void CGfxOutBarCtrl::TrackCaption(CPoint point)
{
    int index = -1;
    const BOOL over = HitTest(point, index) == OBHT_CAPTION && index == m_nPressed;
    // Redraws only when the cursor crosses the caption's edge, not on every move.
    if (over == m_bPressedLook)
        return;
    m_bPressedLook = over;
    CRect rc;
    GetFolderRect(m_nPressed, rc);
    CClientDC dc(this);
    DrawFolder(&dc, m_nPressed, rc, over);
}

void CGfxOutBarCtrl::ReleaseCaption(CPoint point)
{
    // The caption goes back up, then the folder under the release point (it
    // need not be the one pressed) becomes current.
    int index = -1;
    const int hit = HitTest(point, index);
    EndInteraction(FALSE);
    // Releasing over the caption of the open folder changes nothing.
    if (hit == OBHT_CAPTION && index != m_nCurrentFolder)
        SelectFolder(index);
}

// ---- pressing and dragging an item ------------------------------------------------------

void CGfxOutBarCtrl::BeginItemPress(int nIndex)
{
    m_nDropTarget = -1;
    if (CWnd* capture = GetCapture(); capture && capture != this)
        return;
    if (m_nHotItem != nIndex)
        ClearHotItem();
    SetCapture();
    m_mode = Mode::item;
    m_nPressed = nIndex;
    m_bPressedLook = TRUE;
    m_bDragging = FALSE;
    // As the hot item, the pressed one gets its sunken frame back from OnPaint after a repaint.
    m_nHotItem = nIndex;
    m_bHotPressed = TRUE;
    HighlightItem(nIndex, TRUE, TRUE);
}

void CGfxOutBarCtrl::TrackItem(CPoint point)
{
    int index = -1;
    const int hit = HitTest(point, index);
    // Before a drag there are three cases. Over the pressed item it looks pressed; over another
    // item, or with dragging off, it looks raised; over no item, with OBS_DRAGITEMS set, the drag
    // begins. Going straight from one item onto another therefore does not start a drag.
    if (!m_bDragging) {
        if (hit == OBHT_ITEM && index == m_nPressed) {
            if (!m_bPressedLook) {
                m_bPressedLook = m_bHotPressed = TRUE;
                HighlightItem(m_nPressed, TRUE, TRUE);
            }
        } else if (hit == OBHT_ITEM || !(m_dwFlags & OBS_DRAGITEMS)) {
            if (m_bPressedLook) {
                m_bPressedLook = m_bHotPressed = FALSE;
                HighlightItem(m_nPressed, FALSE, TRUE);
            }
        } else {
            m_bDragging = TRUE;
            m_bPressedLook = m_bHotPressed = TRUE;
            HighlightItem(m_nPressed, TRUE, TRUE);
            if (m_hDragCursor)
                ::SetCursor(m_hDragCursor);
        }
        return;
    }
    if (hit == OBHT_ITEM) {
        DrawDropMark(index, index == 0 ? 0 : 1);
        if (m_hDragCursor)
            ::SetCursor(m_hDragCursor);
    } else if (IsBelowLastItem(point)) {
        // The item count as target stands for the place after the last item.
        DrawDropMark(GetFolderItemCount(), 2);
        if (m_hDragCursor)
            ::SetCursor(m_hDragCursor);
    } else {
        RemoveDropMark();
        if (m_hNoDragCursor)
            ::SetCursor(m_hNoDragCursor);
    }
}

void CGfxOutBarCtrl::ReleaseItem(CPoint point)
{
    // Copied now, because EndInteraction below resets both.
    const int pressed = m_nPressed;
    const BOOL dragging = m_bDragging;
    int index = -1;
    const int hit = HitTest(point, index);
    const BOOL belowLast = hit != OBHT_ITEM && IsBelowLastItem(point);
    EndInteraction(FALSE);

    if (!dragging) {
        if (hit == OBHT_ITEM && index == pressed)
            ItemClicked(index);
        return;
    }
    int target = -1;
    // Dropping an item on itself leaves target at -1 and cancels the drag without asking the
    // owner.
    if (hit == OBHT_ITEM && index != pressed)
        target = index;
    else if (belowLast)
        target = GetFolderItemCount();
    if (target < 0)
        return;
    // The owner is told the folder and the dragged item's index, not the target, and an answer of
    // 0 stops the move.
    OUTBAR_NOTIFY info{0, nullptr, m_nCurrentFolder, pressed};
    if (!NotifyOwner(OBN_ITEMDRAGGED, reinterpret_cast<LPARAM>(&info)))
        return;
    // Before item `target`: the dragged item is taken out first, so a place
    // after it is one less; the end is the last place.
    const int count = GetFolderItemCount();
    // With five items, dragging 1 onto 3 gives 2, dragging 3 onto 1 gives 1, and dragging 1 to the
    // end (target 5) gives 4.
    int to = target > pressed ? target - 1 : target;
    to = std::min(to, count - 1);
    MoveDraggedItem(pressed, to);
}

void CGfxOutBarCtrl::MoveDraggedItem(int nFrom, int nTo)
{
    COutBarFolder* folder = Folder(m_nCurrentFolder);
    if (!folder || nFrom == nTo)
        return;
    folder->MoveItem(nFrom, nTo);
    // Record i has to go on describing item i, so the record makes the same move as the item. The
    // copy is needed because RemoveAt destroys the original before it is inserted again.
    if (m_nCurrentFolder == kFavoritesFolder && nFrom < m_favorites.GetSize() && nTo < m_favorites.GetSize()) {
        CFavoriteRecord record = m_favorites[nFrom];
        m_favorites.RemoveAt(nFrom);
        m_favorites.InsertAt(nTo, record);
    }
    // The selection and the frame stay with the items they mark.
    m_nSelectedItem = IndexAfterMove(m_nSelectedItem, nFrom, nTo);
    SetFramedItem(IndexAfterMove(m_nFramedItem, nFrom, nTo));
    Invalidate();
}

void CGfxOutBarCtrl::ItemClicked(int nIndex)
{
    const int old = m_nFramedItem;
    // A jiggle may have left the old icon a pixel off its place, and its timer will now serve the
    // new item only.
    if (m_nSelAnimTiming > 0 && old >= 0 && old != nIndex && IsValidItem(old)) {
        // The old framed icon comes to rest where it belongs.
        CRect icon;
        GetIconRect(m_nCurrentFolder, old, icon);
        CRect inside;
        GetInsideRect(inside);
        CClientDC dc(this);
        dc.IntersectClipRect(inside);
        CRect area = icon;
        area.InflateRect(1, 1);
        dc.FillSolidRect(area, m_crBackground);
        DrawIcon(&dc, m_nCurrentFolder, old, icon.TopLeft());
    }
    // A click moves the frame only; m_nSelectedItem stays as it was, and the owner learns of the
    // click at the end.
    SetFramedItem(nIndex);
    if (m_dwFlags & OBS_FRAMESELECTION) {
        for (int item : {old, nIndex}) {
            // old is -1 when no item was framed before.
            if (!IsValidItem(item))
                continue;
            CRect area;
            GetIconRect(m_nCurrentFolder, item, area);
            // The frame lies one pixel outside the icon, so the area to repaint has to include it.
            area.InflateRect(1, 1);
            InvalidateRect(area, FALSE);
        }
    }
    NotifyOwner(OBN_ITEMCLICKED, nIndex);
}

// ---- holding a scroll button ------------------------------------------------------------

void CGfxOutBarCtrl::BeginScroll(BOOL bDown)
{
    if (CWnd* capture = GetCapture(); capture && capture != this)
        return;
    SetCapture();
    m_mode = bDown ? Mode::scrollDown : Mode::scrollUp;
    m_bLooping = TRUE;
    (bDown ? m_bDownPressed : m_bUpPressed) = TRUE;
    CClientDC dc(this);
    DrawScrollButton(&dc, bDown ? m_rcDownArrow : m_rcUpArrow, !bDown, TRUE);
    // Nothing scrolls on the press itself. A quick click scrolls once, in ReleaseScroll; holding
    // scrolls once per period as well.
    SetTimer(kScrollTimer, kScrollPeriod, nullptr);
}

void CGfxOutBarCtrl::TrackScroll(CPoint point)
{
    const BOOL down = m_mode == Mode::scrollDown;
    const CRect& button = down ? m_rcDownArrow : m_rcUpArrow;
    BOOL& pressed = down ? m_bDownPressed : m_bUpPressed;
    const BOOL over = button.PtInRect(point);
    // The timer reads the same flag, so moving off the button pauses the scrolling and moving back
    // resumes it.
    if (over == pressed)
        return;
    pressed = over;
    CClientDC dc(this);
    DrawScrollButton(&dc, button, !down, over);
}

void CGfxOutBarCtrl::ReleaseScroll(CPoint point)
{
    const BOOL down = m_mode == Mode::scrollDown;
    // A release away from the button adds no step.
    if ((down ? m_rcDownArrow : m_rcUpArrow).PtInRect(point))
        ScrollOneItem(down);
    EndInteraction(FALSE);
}

BOOL CGfxOutBarCtrl::ScrollOneItem(BOOL bDown)
{
    COutBarFolder* folder = Folder(m_nCurrentFolder);
    if (!folder)
        return FALSE;
    if (bDown) {
        std::vector<ItemLayout> layout = LayoutItems(m_nCurrentFolder);
        CRect inside;
        GetInsideRect(inside);
        // Scrolling down stops once the last item's bottom is inside the area. FALSE tells the
        // timer that nothing moved and the hold can end.
        if (layout.empty() || layout.back().item.bottom <= inside.bottom)
            return FALSE;
        ++m_nFirstItem;
    } else {
        if (m_nFirstItem <= 0)
            return FALSE;
        --m_nFirstItem;
    }
    RepaintInside();
    return TRUE;
}

// ---- right button and the bar's commands --------------------------------------------------

std::vector<UINT> CGfxOutBarCtrl::ContextMenuCommands(int nHit, int nIndex) const
{
    // An id of 0 in the list stands for a separator.
    std::vector<UINT> commands;
    const BOOL favorites = m_nCurrentFolder == kFavoritesFolder;
    if (!favorites) {
        commands.push_back(ID_OUTBAR_SMALLICON);
        commands.push_back(ID_OUTBAR_LARGEICON);
    }
    // Item commands exist in the Favorites folder only, and only if deleting or renaming is
    // allowed; information and view come along with either of the two.
    if (nHit == OBHT_ITEM && favorites && (m_dwFlags & (OBS_DELETEITEMS | OBS_EDITLABELS))) {
        if (m_dwFlags & OBS_DELETEITEMS)
            commands.push_back(ID_OUTBAR_DELETE);
        if (m_dwFlags & OBS_EDITLABELS)
            commands.push_back(ID_OUTBAR_RENAME);
        commands.push_back(0);
        commands.push_back(ID_FAVORITE_INFORMATION);
        commands.push_back(ID_FAVORITE_VIEW);
    }
    if (nHit == OBHT_CAPTION && (m_dwFlags & (OBS_DELETEFOLDERS | OBS_EDITCAPTIONS))) {
        commands.push_back(0);
        if (m_dwFlags & OBS_DELETEFOLDERS)
            commands.push_back(ID_OUTBAR_DELETE);
        if (m_dwFlags & OBS_EDITCAPTIONS)
            commands.push_back(ID_OUTBAR_RENAME);
    }
    return commands;
}

void CGfxOutBarCtrl::OnRButtonDown(UINT nFlags, CPoint point)
{
    int index = -1;
    const int hit = HitTest(point, index);
    // Kept in the bar because TrackPopupMenu posts the chosen command, which then arrives without
    // any index.
    SetLastRightClick(hit, index);

    CBarPopupMenu menu;
    menu.CreatePopupMenu();
    for (UINT id : ContextMenuCommands(hit, index)) {
        if (id == 0)
            menu.AppendMenu(MF_SEPARATOR);
        else
            menu.AppendMenu(MF_STRING, id, CommandText(id));
    }
    menu.LoadToolBarResource(IDR_OUTBAR_MENUIMAGES);
    menu.RemapMenu(&menu);
    menu.EnableMenuItems(&menu, this);
    CPoint screen = point;
    // TrackPopupMenu wants screen coordinates, while the message gave client ones.
    ClientToScreen(&screen);
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, this);
    menu.DestroyMenu();
    CWnd::OnRButtonDown(nFlags, point);
}

void CGfxOutBarCtrl::OnLargeIcon()
{
    // Changes the bar's view only; SelectFolder copies it into the folder when the folder is left.
    SetSmallIconView(FALSE);
    Invalidate();
}

void CGfxOutBarCtrl::OnSmallIcon()
{
    SetSmallIconView(TRUE);
    Invalidate();
}

void CGfxOutBarCtrl::OnUpdateLargeIcon(CCmdUI* pCmdUI)
{
    // Each of the two size commands is enabled only while the other size is on show.
    pCmdUI->Enable(IsSmallIconView());
}

void CGfxOutBarCtrl::OnUpdateSmallIcon(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!IsSmallIconView());
}

void CGfxOutBarCtrl::OnUpdateDeleteItem(CCmdUI*)
{
    // Present so that the menu keeps the command enabled.
}

void CGfxOutBarCtrl::OnUpdateRename(CCmdUI*)
{
    // Present so that the menu keeps the command enabled.
}

void CGfxOutBarCtrl::OnDeleteItem()
{
    if (m_nLastRightClickKind == OBHT_CAPTION)
        RemoveFolder(m_nLastRightClickIndex);
    else if (m_nLastRightClickKind == OBHT_ITEM)
        DeleteItem(m_nCurrentFolder, m_nLastRightClickIndex);
}

void CGfxOutBarCtrl::DeleteItem(int nFolder, int nIndex)
{
    COutBarFolder* folder = Folder(nFolder);
    if (!folder || !folder->IsValidItem(nIndex))
        return;
    // Record and item share an index, so both are taken out at the same place. The size check
    // covers items without a record.
    if (nFolder == kFavoritesFolder && nIndex < m_favorites.GetSize())
        m_favorites.RemoveAt(nIndex);
    RemoveFolderItem(nIndex, nFolder);
    if (nFolder != m_nCurrentFolder) {
        // A folder not on show only remembers its selection.
        int& selected = folder->m_nSelectedItem;
        // With five items and 4 selected, deleting 4 leaves four items and selects 3. Deleting 1
        // while 3 is selected gives 2. If the selected item itself goes from the middle, the index
        // stays and names the item that followed it.
        if (nIndex >= folder->GetItemCount())
            selected = std::min(selected, folder->GetItemCount() - 1);
        else if (selected > nIndex)
            --selected;
        return;
    }
    const int count = folder->GetItemCount();
    // Deleting item 3 of four leaves three and sets the marks to 2, whichever item had them
    // before. Deleting the only item gives -1, no mark at all.
    if (nIndex >= count) {
        // The last item went: its neighbour before it takes its marks.
        m_nSelectedItem = m_nHotItem = m_nLastRightClickIndex = count - 1;
        SetFramedItem(count - 1);
    } else if (nIndex == 0) {
        // A selection of 2 becomes 1, while 0 stays and names the new first item. The frame
        // differs: if it was on item 0 it goes away.
        if (m_nSelectedItem > 0)
            --m_nSelectedItem;
        SetFramedItem(m_nFramedItem >= 1 ? m_nFramedItem - 1 : -1);
    } else {
        // The marks on items after the one that went stay with their items.
        if (m_nSelectedItem > nIndex)
            --m_nSelectedItem;
        if (m_nFramedItem > nIndex)
            --m_nFramedItem;
    }
}

// ---- renaming in place ----------------------------------------------------------------

void CGfxOutBarCtrl::OnRename()
{
    if (m_nLastRightClickKind == OBHT_CAPTION)
        StartFolderRename(m_nLastRightClickIndex);
    else if (m_nLastRightClickKind == OBHT_ITEM)
        StartItemRename(m_nLastRightClickIndex);
}

namespace {

// A new rename edit over `rect` with the text, in the GUI font, focused.
CBarLabelEdit* OpenLabelEdit(CWnd* bar, UINT kind, int index, DWORD style, DWORD exStyle, const CRect& rect,
                             LPCSTR text, BOOL smallLayout)
{
    auto* edit = new CBarLabelEdit;
    // Kind and index come back in OnLabelEditEnd, which uses them to find what was renamed. They
    // are filled in before CreateEx, as creation already sends messages to the edit.
    edit->m_iType = kind;
    edit->m_iIndex = index;
    edit->m_bSmallIconLayout = smallLayout ? 1 : 0;
    if (!edit->CreateEx(exStyle, WC_EDIT, text, WS_CHILD | WS_VISIBLE | style, rect, bar, 1)) {
        // A failed creation already ended in PostNcDestroy, which deleted it.
        return nullptr;
    }
    edit->SetFont(CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT))));
    edit->SetFocus();
    // Selects the whole text, so typing replaces the old label.
    edit->SetSel(0, -1);
    return edit;
}

} // namespace

void CGfxOutBarCtrl::StartFolderRename(int nFolder)
{
    COutBarFolder* folder = Folder(nFolder);
    if (!folder || !GetSafeHwnd())
        return;
    CRect rc;
    GetFolderRect(nFolder, rc);
    // Two pixels less on each side leave the caption's raised edges visible around the edit.
    rc.DeflateRect(2, 2);
    OpenLabelEdit(this, CBarLabelEdit::kFolderCaption, nFolder, ES_CENTER | ES_MULTILINE, WS_EX_CLIENTEDGE, rc,
                  folder->m_strName, FALSE);
}

void CGfxOutBarCtrl::StartItemRename(int nIndex)
{
    COutBarFolder* folder = Folder(m_nCurrentFolder);
    COutBarItem* item = folder ? folder->GetItem(nIndex) : nullptr;
    // An existing item also has its entry in the layout, so the index below is within range.
    if (!item || !GetSafeHwnd())
        return;
    std::vector<ItemLayout> layout = LayoutItems(m_nCurrentFolder);
    const ItemLayout& l = layout[nIndex];
    CRect rc;
    if (IsSmallIconView()) {
        // From just right of the icon, its top edge 6 pixels higher so the
        // bordered line covers the label.
        rc.SetRect(l.item.left + l.icon.Width() + 1, l.label.top - 6, l.label.right, l.label.bottom);
        OpenLabelEdit(this, CBarLabelEdit::kItemLabel, nIndex, WS_BORDER | ES_AUTOHSCROLL, 0, rc, item->m_strLabel,
                      TRUE);
    } else {
        CRect inside;
        GetInsideRect(inside);
        // Spans the bar less 5 pixels on each side rather than the label's own width, giving a
        // longer new text room.
        rc.SetRect(inside.left + 5, l.label.top, inside.right - 5, l.label.bottom + 5);
        OpenLabelEdit(this, CBarLabelEdit::kItemLabel, nIndex, WS_BORDER | ES_CENTER | ES_MULTILINE, 0, rc,
                      item->m_strLabel, FALSE);
    }
}

LRESULT CGfxOutBarCtrl::OnLabelEditEnd(WPARAM wParam, LPARAM lParam)
{
    auto* edit = reinterpret_cast<CBarLabelEdit*>(lParam);
    if (!edit)
        return 0;
    // The owner sees the new text before it is applied; an answer of 0 leaves the old label in
    // place.
    OUTBAR_NOTIFY info{edit->m_iIndex, edit->m_strText, 0, 0};
    if (wParam == CBarLabelEdit::kItemLabel) {
        // Checked again because the items may have changed while the edit was open.
        if (!IsValidItem(edit->m_iIndex, m_nCurrentFolder) || !NotifyOwner(OBN_LABELEDITED, reinterpret_cast<LPARAM>(&info)))
            return 0;
        SetFolderItemText(edit->m_iIndex, edit->m_strText, m_nCurrentFolder);
    } else if (wParam == CBarLabelEdit::kFolderCaption) {
        if (!IsValidFolder(edit->m_iIndex) || !NotifyOwner(OBN_CAPTIONEDITED, reinterpret_cast<LPARAM>(&info)))
            return 0;
        SetFolderText(edit->m_iIndex, edit->m_strText);
    }
    return 0;
}

// ---- animated folder switch -----------------------------------------------------------------

std::unique_ptr<CBitmap> CGfxOutBarCtrl::SnapshotBar()
{
    CRect client;
    GetClientRect(&client);
    CClientDC screen(this);
    CDC memDC;
    memDC.CreateCompatibleDC(&screen);
    auto bitmap = std::make_unique<CBitmap>();
    // Made from the window's DC, as a fresh memory DC holds a monochrome bitmap and would give
    // another. At least one pixel each way, so an empty client still yields a usable bitmap.
    bitmap->CreateCompatibleBitmap(&screen, std::max(1, client.Width()), std::max(1, client.Height()));
    CBitmap* old = memDC.SelectObject(bitmap.get());
    // Besides painting, this sets the scroll button flags and rectangles for the folder that is
    // current.
    PaintBar(&memDC, client);
    // A bitmap can be in only one DC at a time, and PaintAnimationFrame will select this one into
    // its own.
    memDC.SelectObject(old);
    return bitmap;
}

void CGfxOutBarCtrl::StartFolderAnimation(int nFrom, int nTo, std::unique_ptr<CBitmap> oldImage)
{
    CRect client;
    GetClientRect(&client);
    const int n = GetFolderCount();
    m_animOld = std::move(oldImage);
    // Relies on SelectFolder having already made nTo current, since the picture shows the current
    // folder.
    m_animNew = SnapshotBar();
    m_nAnimFrom = nFrom;
    m_nAnimTo = nTo;
    // How far the moving band of captions travels: from below the old
    // folder's content to under the new folder's caption, or back down.
    const int topAfterFrom = client.top + kCaptionHeight * (nFrom + 1) - 1;
    const int bottomAfterFrom = client.bottom - kCaptionHeight * (n - nFrom - 1);
    const int topAfterTo = client.top + kCaptionHeight * (nTo + 1) - 1;
    const int bottomAfterTo = client.bottom - kCaptionHeight * (n - nTo - 1);
    // If the caption height were 20 and the client 400 high with four folders, going from 1 to 2
    // gives 360 - 39 = 321, and going back from 2 to 1 gives 321 too. Each tick takes off 20, so
    // 16 frames move and the 17th tick finishes.
    m_nAnimOffset = nTo > nFrom ? bottomAfterFrom - topAfterFrom : bottomAfterTo - topAfterTo;
    SetTimer(kAnimationTimer, static_cast<UINT>(m_nAnimationTickCount), nullptr);
    Invalidate();
}

void CGfxOutBarCtrl::AnimationStep()
{
    // A tick already in the queue can still arrive after KillTimer.
    if (m_nAnimTo < 0)
        return;
    m_nAnimOffset -= kCaptionHeight;
    if (m_nAnimOffset <= 0) {
        FinishFolderAnimation();
        return;
    }
    Invalidate();
    // Paints the frame now; WM_PAINT otherwise waits until the queue is empty, and frames could be
    // skipped.
    UpdateWindow();
}

void CGfxOutBarCtrl::FinishFolderAnimation()
{
    if (m_nAnimTo < 0)
        return;
    KillTimer(kAnimationTimer);
    // Reset before the pictures are freed, because OnPaint uses them for as long as m_nAnimTo is
    // not negative.
    m_nAnimFrom = m_nAnimTo = -1;
    m_animOld.reset();
    m_animNew.reset();
    // The child window held back during the slide appears now.
    PlaceChildWindows();
    Invalidate();
}

void CGfxOutBarCtrl::PaintAnimationFrame(CDC* pDC, const CRect& client)
{
    const int n = GetFolderCount();
    const BOOL upwards = m_nAnimTo > m_nAnimFrom;
    // Upwards the new folder's captions and content slide up over the old
    // content; downwards the old ones slide down off the new content.
    CBitmap* background = upwards ? m_animOld.get() : m_animNew.get();
    CBitmap* band = upwards ? m_animNew.get() : m_animOld.get();
    const int lower = std::min(m_nAnimFrom, m_nAnimTo);
    const int upper = std::max(m_nAnimFrom, m_nAnimTo);
    // Only the band between the lower folder's caption and the captions after the upper one moves.
    // With height 20, client 400 and four folders, going from 1 to 2 gives a band from 39 to 380
    // and a distance of 321.
    const int bandTop = client.top + kCaptionHeight * (lower + 1) - 1;
    const int bandBottom = client.bottom - kCaptionHeight * (n - upper - 1);
    const int distance = client.bottom - kCaptionHeight * (n - lower - 1) - bandTop;
    // In that case the shift starts at 321, which puts caption 2 at 39 + 321 = 360, its old place,
    // and shrinks until the caption rests at 39. Going back, the shift grows from 0 and the
    // caption slides from 39 down to 360.
    const int shift = upwards ? m_nAnimOffset : distance - m_nAnimOffset;

    CDC src;
    src.CreateCompatibleDC(pDC);
    CBitmap* old = src.SelectObject(background);
    pDC->BitBlt(0, 0, client.Width(), client.Height(), &src, 0, 0, SRCCOPY);
    src.SelectObject(band);
    const int saved = pDC->SaveDC();
    // Keeps the sliding picture off the captions above and below the band, which stand still.
    pDC->IntersectClipRect(client.left, bandTop, client.right, bandBottom);
    pDC->BitBlt(0, bandTop + shift, client.Width(), bandBottom - bandTop, &src, 0, bandTop, SRCCOPY);
    pDC->RestoreDC(saved);
    src.SelectObject(old);
}


/*
 * Turns method calls into list-view messages for the control's window, which holds the columns,
 * rows, states and colours. The convenience overloads fill a zeroed LVCOLUMN or LVITEM and pass it
 * on, and the mask in that structure decides which fields count. Reading several selected rows
 * works through a POSITION that encodes a row index. Image lists and label edits come back as
 * handles and are turned into framework objects through FromHandle. The window must exist before
 * the other methods are used.
 */
#include "platform/ui/framework/CListCtrl.h"

#include "platform/ui/framework/CEdit.h"
#include "platform/ui/framework/CImageList.h"
#include "platform/ui/winapi/windowapi.h"

#include <cstdint>
#include <vector>

IMPLEMENT_DYNAMIC(CListCtrl, CWnd)

namespace {

// The edit of a label as the framework object the caller expects; the
// window keeps its class behaviour whatever object it has.
CEdit* AsEdit(HWND hwnd)
{
    return static_cast<CEdit*>(CWnd::FromHandle(hwnd));
}

} // namespace

BOOL CListCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(WC_LISTVIEW, nullptr, dwStyle, rect, pParentWnd, nID);
}

int CListCtrl::InsertColumn(int nCol, const LVCOLUMN* pColumn)
{
    return static_cast<int>(SendMessage(LVM_INSERTCOLUMN, static_cast<WPARAM>(nCol), reinterpret_cast<LPARAM>(pColumn)));
}

// A width or subitem of -1 means "not given" and its mask bit stays off. InsertColumn(0, "Name",
// LVCFMT_LEFT, 100) thus sends text, format and width, but no subitem.
int CListCtrl::InsertColumn(int nCol, LPCSTR lpszColumnHeading, int nFormat, int nWidth, int nSubItem)
{
    LVCOLUMN column{};
    column.mask = LVCF_TEXT | LVCF_FMT;
    // The field is not const because the same structure also serves to read text back; inserting
    // just reads it.
    column.pszText = const_cast<LPSTR>(lpszColumnHeading);
    column.fmt = nFormat;
    if (nWidth != -1) {
        column.mask |= LVCF_WIDTH;
        column.cx = nWidth;
    }
    if (nSubItem != -1) {
        column.mask |= LVCF_SUBITEM;
        column.iSubItem = nSubItem;
    }
    return InsertColumn(nCol, &column);
}

BOOL CListCtrl::DeleteColumn(int nCol)
{
    return static_cast<BOOL>(SendMessage(LVM_DELETECOLUMN, static_cast<WPARAM>(nCol)));
}

BOOL CListCtrl::GetColumn(int nCol, LVCOLUMN* pColumn) const
{
    return static_cast<BOOL>(
        ::SendMessage(m_hWnd, LVM_GETCOLUMN, static_cast<WPARAM>(nCol), reinterpret_cast<LPARAM>(pColumn)));
}

BOOL CListCtrl::SetColumn(int nCol, const LVCOLUMN* pColumn)
{
    return static_cast<BOOL>(SendMessage(LVM_SETCOLUMN, static_cast<WPARAM>(nCol), reinterpret_cast<LPARAM>(pColumn)));
}

int CListCtrl::GetColumnWidth(int nCol) const
{
    return static_cast<int>(::SendMessage(m_hWnd, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(nCol)));
}

BOOL CListCtrl::SetColumnWidth(int nCol, int cx)
{
    // The width travels in the low 16 bits: 100 goes as 100, and LVSCW_AUTOSIZE (-1) as 0xFFFF. A
    // larger value would be cut.
    return static_cast<BOOL>(SendMessage(LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(nCol), MAKELPARAM(static_cast<WORD>(cx), 0)));
}

int CListCtrl::GetItemCount() const
{
    return static_cast<int>(::SendMessage(m_hWnd, LVM_GETITEMCOUNT));
}

// Sends no flags, whereas SetItemCountEx by default asks an owner-data list not to repaint when
// the affected rows are out of view.
void CListCtrl::SetItemCount(int nItems)
{
    ::SendMessage(m_hWnd, LVM_SETITEMCOUNT, static_cast<WPARAM>(nItems), 0);
}

BOOL CListCtrl::SetItemCountEx(int iCount, DWORD dwFlags)
{
    return static_cast<BOOL>(
        ::SendMessage(m_hWnd, LVM_SETITEMCOUNT, static_cast<WPARAM>(iCount), static_cast<LPARAM>(dwFlags)));
}

int CListCtrl::InsertItem(const LVITEM* pItem)
{
    return static_cast<int>(SendMessage(LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(pItem)));
}

int CListCtrl::InsertItem(int nItem, LPCSTR lpszItem)
{
    // The mask names the text alone, so the zeros for state, image and data are not read.
    return InsertItem(LVIF_TEXT, nItem, lpszItem, 0, 0, 0, 0);
}

int CListCtrl::InsertItem(int nItem, LPCSTR lpszItem, int nImage)
{
    return InsertItem(LVIF_TEXT | LVIF_IMAGE, nItem, lpszItem, 0, 0, nImage, 0);
}

// The fields are filled whatever nMask says; a value whose bit is missing from nMask has no
// effect. Returns the new row's index, or -1 on failure.
int CListCtrl::InsertItem(UINT nMask, int nItem, LPCSTR lpszItem, UINT nState, UINT nStateMask, int nImage,
                          LPARAM lParam)
{
    // Zeroing leaves iSubItem at 0, as an insertion needs: it makes a row, and the other columns
    // are filled later with SetItemText.
    LVITEM item{};
    item.mask = nMask;
    item.iItem = nItem;
    item.pszText = const_cast<LPSTR>(lpszItem);
    item.state = nState;
    item.stateMask = nStateMask;
    item.iImage = nImage;
    item.lParam = lParam;
    return InsertItem(&item);
}

BOOL CListCtrl::GetItem(LVITEM* pItem) const
{
    return static_cast<BOOL>(::SendMessage(m_hWnd, LVM_GETITEM, 0, reinterpret_cast<LPARAM>(pItem)));
}

BOOL CListCtrl::SetItem(const LVITEM* pItem)
{
    return static_cast<BOOL>(SendMessage(LVM_SETITEM, 0, reinterpret_cast<LPARAM>(pItem)));
}

// Changes just the parts named in nMask, so callers may pass null or zero for the rest, as
// SetItemData does.
BOOL CListCtrl::SetItem(int nItem, int nSubItem, UINT nMask, LPCSTR lpszItem, int nImage, UINT nState,
                        UINT nStateMask, LPARAM lParam)
{
    LVITEM item{};
    item.mask = nMask;
    item.iItem = nItem;
    item.iSubItem = nSubItem;
    item.pszText = const_cast<LPSTR>(lpszItem);
    item.iImage = nImage;
    item.state = nState;
    item.stateMask = nStateMask;
    item.lParam = lParam;
    return SetItem(&item);
}

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCSTR lpszText)
{
    // The row goes in the message's first parameter, so iItem and mask can stay zero.
    LVITEM item{};
    item.iSubItem = nSubItem;
    item.pszText = const_cast<LPSTR>(lpszText);
    return static_cast<BOOL>(SendMessage(LVM_SETITEMTEXT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&item)));
}

CString CListCtrl::GetItemText(int nItem, int nSubItem) const
{
    // The text may be long: the buffer grows until the text fits.
    for (int size = 256;; size *= 2) {
        // A fresh zeroed buffer each round, so if nothing is copied the result is an empty string.
        std::vector<char> buffer(static_cast<std::size_t>(size), '\0');
        int length = GetItemText(nItem, nSubItem, buffer.data(), size);
        // A length of size - 1 may mean the text was cut, so the buffer doubles. With 300
        // characters, the first round gives 255 of 256 and repeats; the second gives 300 of 512
        // and returns. A text of exactly 255 also takes a second round. At 1048576 bytes the loop
        // ends and returns whatever fitted.
        if (length < size - 1 || size >= (1 << 20))
            return CString(buffer.data());
    }
}

int CListCtrl::GetItemText(int nItem, int nSubItem, LPSTR lpszText, int nLen) const
{
    LVITEM item{};
    item.iSubItem = nSubItem;
    item.pszText = lpszText;
    item.cchTextMax = nLen;
    // Terminated beforehand, so the caller has a valid empty string even if the control writes
    // nothing. A null buffer or a length of zero is left alone.
    if (lpszText && nLen > 0)
        lpszText[0] = '\0';
    return static_cast<int>(
        ::SendMessage(m_hWnd, LVM_GETITEMTEXT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&item)));
}

BOOL CListCtrl::DeleteItem(int nItem)
{
    return static_cast<BOOL>(SendMessage(LVM_DELETEITEM, static_cast<WPARAM>(nItem)));
}

BOOL CListCtrl::DeleteAllItems()
{
    return static_cast<BOOL>(SendMessage(LVM_DELETEALLITEMS));
}

DWORD_PTR CListCtrl::GetItemData(int nItem) const
{
    // Zeroed so that a failed GetItem yields 0. A caller cannot tell that from a stored 0.
    LVITEM item{};
    item.mask = LVIF_PARAM;
    item.iItem = nItem;
    GetItem(&item);
    return static_cast<DWORD_PTR>(item.lParam);
}

BOOL CListCtrl::SetItemData(int nItem, DWORD_PTR dwData)
{
    // LVIF_PARAM alone is set, so the row's text, image and state stay as they are. The data
    // belongs to the row, hence subitem 0.
    return SetItem(nItem, 0, LVIF_PARAM, nullptr, 0, 0, 0, static_cast<LPARAM>(dwData));
}

UINT CListCtrl::GetItemState(int nItem, UINT nMask) const
{
    return static_cast<UINT>(::SendMessage(m_hWnd, LVM_GETITEMSTATE, static_cast<WPARAM>(nItem), nMask));
}

// Bits outside nMask keep their value. State 0 with mask LVIS_SELECTED deselects the row and
// leaves its focus alone. Row -1 applies the change to all rows.
BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask)
{
    LVITEM item{};
    item.state = nState;
    item.stateMask = nMask;
    return SetItemState(nItem, &item);
}

// The control takes state and stateMask from the structure; the row comes from nItem, not from
// iItem.
BOOL CListCtrl::SetItemState(int nItem, LVITEM* pItem)
{
    return static_cast<BOOL>(SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(pItem)));
}

// The search starts after nItem and leaves it out, so -1 begins with row 0. Returns -1 when no row
// matches.
int CListCtrl::GetNextItem(int nItem, int nFlags) const
{
    return static_cast<int>(::SendMessage(m_hWnd, LVM_GETNEXTITEM, static_cast<WPARAM>(nItem),
                                          MAKELPARAM(static_cast<WORD>(nFlags), 0)));
}

UINT CListCtrl::GetSelectedCount() const
{
    return static_cast<UINT>(::SendMessage(m_hWnd, LVM_GETSELECTEDCOUNT));
}

POSITION CListCtrl::GetFirstSelectedItemPosition() const
{
    int first = GetNextItem(-1, LVNI_SELECTED);
    // The position is the row index plus one, since row 0 would otherwise be null, which means the
    // end.
    return first < 0 ? nullptr : reinterpret_cast<POSITION>(static_cast<std::uintptr_t>(first + 1));
}

// The position must not be null on entry: it would decode to row -1.
int CListCtrl::GetNextSelectedItem(POSITION& pos) const
{
    int index = static_cast<int>(reinterpret_cast<std::uintptr_t>(pos)) - 1;
    // The following row is found before the caller handles this one. With rows 0 and 4 selected,
    // position 1 returns 0 and becomes 5. If the caller now deletes row 0, old row 4 moves to 3,
    // but position 5 still means row 4; so do not delete rows while walking.
    int next = GetNextItem(index, LVNI_SELECTED);
    pos = next < 0 ? nullptr : reinterpret_cast<POSITION>(static_cast<std::uintptr_t>(next + 1));
    return index;
}

BOOL CListCtrl::GetCheck(int nItem) const
{
    // The check box is a state image number in bits 12 to 15: 1 is unchecked, 2 is checked. 0x2000
    // gives 2 - 1 = 1, so TRUE; 0x1000 gives 0, so FALSE. Without a check box, 0 - 1 wraps to a
    // huge unsigned value, also FALSE.
    return ((GetItemState(nItem, LVIS_STATEIMAGEMASK) >> 12) - 1) == 1 ? TRUE : FALSE;
}

BOOL CListCtrl::SetCheck(int nItem, BOOL fCheck)
{
    // Writes 0x2000 for checked and 0x1000 for unchecked. The mask keeps selection and focus
    // untouched.
    return SetItemState(nItem, INDEXTOSTATEIMAGEMASK(fCheck ? 2 : 1), LVIS_STATEIMAGEMASK);
}

int CListCtrl::GetSelectionMark() const
{
    return static_cast<int>(::SendMessage(m_hWnd, LVM_GETSELECTIONMARK));
}

// Returns the previous mark; -1 removes it. The mark is where a multiple selection starts, and
// setting it selects nothing.
int CListCtrl::SetSelectionMark(int iIndex)
{
    return static_cast<int>(SendMessage(LVM_SETSELECTIONMARK, 0, iIndex));
}

DWORD CListCtrl::GetExtendedStyle() const
{
    return static_cast<DWORD>(::SendMessage(m_hWnd, LVM_GETEXTENDEDLISTVIEWSTYLE));
}

DWORD CListCtrl::SetExtendedStyle(DWORD dwNewStyle)
{
    // The zero mask makes this replace the whole set of extended styles. To add one, combine it
    // with GetExtendedStyle() first. The previous styles are returned.
    return static_cast<DWORD>(SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(dwNewStyle)));
}

COLORREF CListCtrl::GetBkColor() const
{
    return static_cast<COLORREF>(::SendMessage(m_hWnd, LVM_GETBKCOLOR));
}

BOOL CListCtrl::SetBkColor(COLORREF cr)
{
    return static_cast<BOOL>(SendMessage(LVM_SETBKCOLOR, 0, static_cast<LPARAM>(cr)));
}

COLORREF CListCtrl::GetTextColor() const
{
    return static_cast<COLORREF>(::SendMessage(m_hWnd, LVM_GETTEXTCOLOR));
}

BOOL CListCtrl::SetTextColor(COLORREF cr)
{
    return static_cast<BOOL>(SendMessage(LVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(cr)));
}

COLORREF CListCtrl::GetTextBkColor() const
{
    return static_cast<COLORREF>(::SendMessage(m_hWnd, LVM_GETTEXTBKCOLOR));
}

// CLR_NONE lets the background show through behind the text.
BOOL CListCtrl::SetTextBkColor(COLORREF cr)
{
    return static_cast<BOOL>(SendMessage(LVM_SETTEXTBKCOLOR, 0, static_cast<LPARAM>(cr)));
}

CImageList* CListCtrl::SetImageList(CImageList* pImageList, int nImageListType)
{
    // A null pImageList sends a null handle, which takes the list away from the control.
    auto previous = reinterpret_cast<HIMAGELIST>(SendMessage(LVM_SETIMAGELIST, static_cast<WPARAM>(nImageListType),
                                                             reinterpret_cast<LPARAM>(pImageList ? pImageList->m_hImageList : nullptr)));
    // Null if there was no list before. Otherwise this is the object FromHandle keeps for the
    // handle, which need not be the CImageList the caller once passed in.
    return CImageList::FromHandle(previous);
}

CImageList* CListCtrl::GetImageList(int nImageListType) const
{
    return CImageList::FromHandle(
        reinterpret_cast<HIMAGELIST>(::SendMessage(m_hWnd, LVM_GETIMAGELIST, static_cast<WPARAM>(nImageListType))));
}

BOOL CListCtrl::GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const
{
    if (!lpRect)
        return FALSE;
    // The message has no parameter left for the part wanted (LVIR_BOUNDS, LVIR_LABEL and so on),
    // so it travels in the left field, which the answer then overwrites. What the caller had in
    // the rectangle is lost.
    lpRect->left = static_cast<LONG>(nCode);
    return static_cast<BOOL>(
        ::SendMessage(m_hWnd, LVM_GETITEMRECT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(lpRect)));
}

// The caller sets pt in client coordinates; the control fills in the flags and the row. Returns -1
// when no row is hit.
int CListCtrl::HitTest(LVHITTESTINFO* pHitTestInfo) const
{
    return static_cast<int>(::SendMessage(m_hWnd, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(pHitTestInfo)));
}

int CListCtrl::HitTest(POINT pt, UINT* pFlags) const
{
    LVHITTESTINFO info{};
    info.pt = pt;
    int item = HitTest(&info);
    if (pFlags)
        *pFlags = info.flags;
    return item;
}

BOOL CListCtrl::EnsureVisible(int nItem, BOOL bPartialOK)
{
    // With bPartialOK set, a row that is partly in view counts as visible and no scrolling takes
    // place.
    return static_cast<BOOL>(SendMessage(LVM_ENSUREVISIBLE, static_cast<WPARAM>(nItem), bPartialOK));
}

int CListCtrl::GetTopIndex() const
{
    return static_cast<int>(::SendMessage(m_hWnd, LVM_GETTOPINDEX));
}

int CListCtrl::GetCountPerPage() const
{
    // Counts the rows that fit fully in view, however many rows the list really has.
    return static_cast<int>(::SendMessage(m_hWnd, LVM_GETCOUNTPERPAGE));
}

BOOL CListCtrl::RedrawItems(int nFirst, int nLast)
{
    // Both ends are included. The rows are just marked for repainting and are drawn with the next
    // paint; call UpdateWindow if it must happen at once.
    return static_cast<BOOL>(SendMessage(LVM_REDRAWITEMS, static_cast<WPARAM>(nFirst), nLast));
}

CEdit* CListCtrl::EditLabel(int nItem)
{
    return AsEdit(reinterpret_cast<HWND>(SendMessage(LVM_EDITLABEL, static_cast<WPARAM>(nItem))));
}

CEdit* CListCtrl::GetEditControl() const
{
    // Null while no label is being edited. The edit window goes when editing ends, so do not keep
    // the pointer.
    return AsEdit(reinterpret_cast<HWND>(::SendMessage(m_hWnd, LVM_GETEDITCONTROL)));
}

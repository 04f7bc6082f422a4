/*
 * Turns each method into list box messages sent to the control's window. The object has no fields
 * of its own: items, selection and scroll position live in the control, so Create or another way
 * of setting m_hWnd must come first. Const methods use the global ::SendMessage with m_hWnd, the
 * others the inherited SendMessage. Results come back as the control gave them, so callers must
 * check for LB_ERR (-1).
 */
#include "platform/ui/framework/CListBox.h"

#include "platform/ui/winapi/dialogtypes.h"
#include "platform/ui/winapi/windowapi.h"

IMPLEMENT_DYNAMIC(CListBox, CWnd)

BOOL CListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(WC_LISTBOX, nullptr, dwStyle, rect, pParentWnd, nID);
}

int CListBox::GetCount() const
{
    return static_cast<int>(::SendMessage(m_hWnd, LB_GETCOUNT));
}

int CListBox::GetCurSel() const
{
    return static_cast<int>(::SendMessage(m_hWnd, LB_GETCURSEL));
}

int CListBox::SetCurSel(int nSelect)
{
    // An index of -1 clears the selection. The message then answers LB_ERR although nothing went
    // wrong.
    return static_cast<int>(SendMessage(LB_SETCURSEL, static_cast<WPARAM>(nSelect)));
}

int CListBox::GetSel(int nIndex) const
{
    return static_cast<int>(::SendMessage(m_hWnd, LB_GETSEL, static_cast<WPARAM>(nIndex)));
}

int CListBox::SetSel(int nIndex, BOOL bSelect)
{
    // The parameters are swapped compared with the other messages: the flag goes first and the
    // index second. In a multiple-selection box, index -1 means all items.
    return static_cast<int>(SendMessage(LB_SETSEL, static_cast<WPARAM>(bSelect), nIndex));
}

int CListBox::GetSelCount() const
{
    return static_cast<int>(::SendMessage(m_hWnd, LB_GETSELCOUNT));
}

int CListBox::GetSelItems(int nMaxItems, LPINT rgIndex) const
{
    // rgIndex must have room for nMaxItems integers. A single-selection box answers LB_ERR.
    return static_cast<int>(
        ::SendMessage(m_hWnd, LB_GETSELITEMS, static_cast<WPARAM>(nMaxItems), reinterpret_cast<LPARAM>(rgIndex)));
}

int CListBox::GetTopIndex() const
{
    return static_cast<int>(::SendMessage(m_hWnd, LB_GETTOPINDEX));
}

int CListBox::SetTopIndex(int nIndex)
{
    return static_cast<int>(SendMessage(LB_SETTOPINDEX, static_cast<WPARAM>(nIndex)));
}

DWORD_PTR CListBox::GetItemData(int nIndex) const
{
    // A failure also arrives as a value with all bits set, so it looks the same as stored data of
    // -1.
    return static_cast<DWORD_PTR>(::SendMessage(m_hWnd, LB_GETITEMDATA, static_cast<WPARAM>(nIndex)));
}

int CListBox::SetItemData(int nIndex, DWORD_PTR dwItemData)
{
    return static_cast<int>(SendMessage(LB_SETITEMDATA, static_cast<WPARAM>(nIndex), static_cast<LPARAM>(dwItemData)));
}

void* CListBox::GetItemDataPtr(int nIndex) const
{
    // A bad index therefore gives a pointer of -1, not null; testing for null does not catch it.
    return reinterpret_cast<void*>(GetItemData(nIndex));
}

int CListBox::SetItemDataPtr(int nIndex, void* pData)
{
    return SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(pData));
}

// The message carries no buffer size. The caller must provide GetTextLen(nIndex) + 1 characters.
int CListBox::GetText(int nIndex, LPSTR lpszBuffer) const
{
    return static_cast<int>(
        ::SendMessage(m_hWnd, LB_GETTEXT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpszBuffer)));
}

void CListBox::GetText(int nIndex, CString& rString) const
{
    int length = GetTextLen(nIndex);
    // A bad index gives LB_ERR, which must not reach GetBuffer as a length.
    if (length < 0) {
        rString.Empty();
        return;
    }
    // GetBuffer's count leaves out the terminator: for "abc" it is asked for 3, and the control
    // writes 4 characters.
    char* buffer = rString.GetBuffer(length);
    GetText(nIndex, buffer);
    // Giving the known length spares a search for the terminator. The buffer pointer must not be
    // used afterwards.
    rString.ReleaseBuffer(length);
}

int CListBox::GetTextLen(int nIndex) const
{
    return static_cast<int>(::SendMessage(m_hWnd, LB_GETTEXTLEN, static_cast<WPARAM>(nIndex)));
}

int CListBox::GetItemHeight(int nIndex) const
{
    return static_cast<int>(::SendMessage(m_hWnd, LB_GETITEMHEIGHT, static_cast<WPARAM>(nIndex)));
}

int CListBox::SetItemHeight(int nIndex, UINT cyItemHeight)
{
    return static_cast<int>(SendMessage(LB_SETITEMHEIGHT, static_cast<WPARAM>(nIndex), static_cast<LPARAM>(cyItemHeight)));
}

int CListBox::AddString(LPCSTR lpszItem)
{
    // In a sorted box (LBS_SORT) the new item may land anywhere, so use the returned index.
    return static_cast<int>(SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lpszItem)));
}

int CListBox::DeleteString(UINT nIndex)
{
    // Later items move down by one, so a loop deleting several should run from the last index to
    // the first.
    return static_cast<int>(SendMessage(LB_DELETESTRING, nIndex));
}

int CListBox::InsertString(int nIndex, LPCSTR lpszItem)
{
    // Index -1 appends. Unlike AddString, this does not sort the item into place.
    return static_cast<int>(SendMessage(LB_INSERTSTRING, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpszItem)));
}

void CListBox::ResetContent()
{
    SendMessage(LB_RESETCONTENT);
}

int CListBox::FindString(int nStartAfter, LPCSTR lpszItem) const
{
    // Matches items that begin with the text, starting after nStartAfter and wrapping round to the
    // top; -1 searches from the first item.
    return static_cast<int>(
        ::SendMessage(m_hWnd, LB_FINDSTRING, static_cast<WPARAM>(nStartAfter), reinterpret_cast<LPARAM>(lpszItem)));
}

int CListBox::FindStringExact(int nIndexStart, LPCSTR lpszFind) const
{
    // Searches in the same way, but the whole text must match, regardless of case.
    return static_cast<int>(
        ::SendMessage(m_hWnd, LB_FINDSTRINGEXACT, static_cast<WPARAM>(nIndexStart), reinterpret_cast<LPARAM>(lpszFind)));
}

int CListBox::SelectString(int nStartAfter, LPCSTR lpszItem)
{
    // Finds by prefix as FindString does, then selects the item found. Without a match the
    // selection stays as it was.
    return static_cast<int>(
        SendMessage(LB_SELECTSTRING, static_cast<WPARAM>(nStartAfter), reinterpret_cast<LPARAM>(lpszItem)));
}

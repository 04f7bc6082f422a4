/*
 * Wraps the platform's combo box window: calls go out as messages to m_hWnd, and the owner-draw
 * messages that come back through OnChildNotify become virtual calls. The items, the selection and
 * the edit text live in the control, and the class holds no state of its own, so the window must
 * exist before the other methods are of use. Failures come back as the control's negative results,
 * handed on unchanged except by the CString form of GetLBText.
 */
#include "platform/ui/framework/CComboBox.h"

#include "platform/ui/winapi/dialogtypes.h"
#include "platform/ui/winapi/windowapi.h"

IMPLEMENT_DYNAMIC(CComboBox, CWnd)

BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    return CWnd::Create(WC_COMBOBOX, nullptr, dwStyle, rect, pParentWnd, nID);
}

int CComboBox::GetCount() const
{
    return static_cast<int>(::SendMessage(m_hWnd, CB_GETCOUNT));
}

int CComboBox::GetCurSel() const
{
    return static_cast<int>(::SendMessage(m_hWnd, CB_GETCURSEL));
}

int CComboBox::SetCurSel(int nSelect)
{
    return static_cast<int>(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(nSelect)));
}

DWORD CComboBox::GetEditSel() const
{
    // The start is in the low word and the end in the high word: a selection from 2 to 5 comes
    // back as 0x00050002.
    return static_cast<DWORD>(::SendMessage(m_hWnd, CB_GETEDITSEL));
}

BOOL CComboBox::SetEditSel(int nStartChar, int nEndChar)
{
    // Both positions are cut to 16 bits, so an end of -1 travels as 0xFFFF; SetEditSel(0, -1)
    // sends 0xFFFF0000, which selects the whole text.
    return static_cast<BOOL>(
        SendMessage(CB_SETEDITSEL, 0, MAKELPARAM(static_cast<WORD>(nStartChar), static_cast<WORD>(nEndChar))));
}

BOOL CComboBox::LimitText(int nMaxChars)
{
    return static_cast<BOOL>(SendMessage(CB_LIMITTEXT, static_cast<WPARAM>(nMaxChars)));
}

DWORD_PTR CComboBox::GetItemData(int nIndex) const
{
    // A failure is CB_ERR (-1) turned unsigned, so item data of -1 cannot be told from a bad
    // index.
    return static_cast<DWORD_PTR>(::SendMessage(m_hWnd, CB_GETITEMDATA, static_cast<WPARAM>(nIndex)));
}

int CComboBox::SetItemData(int nIndex, DWORD_PTR dwItemData)
{
    return static_cast<int>(SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(nIndex), static_cast<LPARAM>(dwItemData)));
}

void* CComboBox::GetItemDataPtr(int nIndex) const
{
    // A failed lookup gives a pointer with all bits set, not nullptr; check the index before
    // following the result.
    return reinterpret_cast<void*>(GetItemData(nIndex));
}

int CComboBox::SetItemDataPtr(int nIndex, void* pData)
{
    return SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(pData));
}

int CComboBox::GetLBText(int nIndex, LPSTR lpszText) const
{
    // The control copies the text without knowing the buffer's size, so the caller provides at
    // least GetLBTextLen + 1 characters, the last for the terminating null.
    return static_cast<int>(
        ::SendMessage(m_hWnd, CB_GETLBTEXT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpszText)));
}

void CComboBox::GetLBText(int nIndex, CString& rString) const
{
    int length = GetLBTextLen(nIndex);
    // A bad index gives a negative length; it must not reach GetBuffer, and the caller gets an
    // empty string.
    if (length < 0) {
        rString.Empty();
        return;
    }
    char* buffer = rString.GetBuffer(length);
    GetLBText(nIndex, buffer);
    // The length is already known, so it is set as given rather than found by looking for the
    // null.
    rString.ReleaseBuffer(length);
}

int CComboBox::GetLBTextLen(int nIndex) const
{
    return static_cast<int>(::SendMessage(m_hWnd, CB_GETLBTEXTLEN, static_cast<WPARAM>(nIndex)));
}

int CComboBox::SetItemHeight(int nIndex, UINT cyItemHeight)
{
    // Index -1 stands for the selection field instead of a list item.
    return static_cast<int>(SendMessage(CB_SETITEMHEIGHT, static_cast<WPARAM>(nIndex), static_cast<LPARAM>(cyItemHeight)));
}

int CComboBox::GetItemHeight(int nIndex) const
{
    return static_cast<int>(::SendMessage(m_hWnd, CB_GETITEMHEIGHT, static_cast<WPARAM>(nIndex)));
}

void CComboBox::ShowDropDown(BOOL bShowIt)
{
    SendMessage(CB_SHOWDROPDOWN, static_cast<WPARAM>(bShowIt));
}

BOOL CComboBox::GetDroppedState() const
{
    return static_cast<BOOL>(::SendMessage(m_hWnd, CB_GETDROPPEDSTATE));
}

void CComboBox::GetDroppedControlRect(LPRECT lprect) const
{
    ::SendMessage(m_hWnd, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(lprect));
}

int CComboBox::AddString(LPCSTR lpszString)
{
    // Returns the new item's index, which in a sorted list need not be the last; a negative value
    // means it was not added.
    return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lpszString)));
}

int CComboBox::DeleteString(UINT nIndex)
{
    return static_cast<int>(SendMessage(CB_DELETESTRING, nIndex));
}

int CComboBox::InsertString(int nIndex, LPCSTR lpszString)
{
    // Index -1 appends. The position is taken as given, even in a sorted list.
    return static_cast<int>(SendMessage(CB_INSERTSTRING, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpszString)));
}

void CComboBox::ResetContent()
{
    SendMessage(CB_RESETCONTENT);
}

int CComboBox::FindString(int nStartAfter, LPCSTR lpszString) const
{
    // Matches items that begin with the text. The search starts after nStartAfter and wraps round:
    // with 5 items and a start of 2 it looks at 3, 4, 0, 1 and 2; -1 starts at the top.
    return static_cast<int>(
        ::SendMessage(m_hWnd, CB_FINDSTRING, static_cast<WPARAM>(nStartAfter), reinterpret_cast<LPARAM>(lpszString)));
}

int CComboBox::FindStringExact(int nIndexStart, LPCSTR lpszFind) const
{
    return static_cast<int>(
        ::SendMessage(m_hWnd, CB_FINDSTRINGEXACT, static_cast<WPARAM>(nIndexStart), reinterpret_cast<LPARAM>(lpszFind)));
}

int CComboBox::SelectString(int nStartAfter, LPCSTR lpszString)
{
    // Searches as FindString does and selects the match; without one the selection stays as it
    // was.
    return static_cast<int>(
        SendMessage(CB_SELECTSTRING, static_cast<WPARAM>(nStartAfter), reinterpret_cast<LPARAM>(lpszString)));
}

void CComboBox::Clear()
{
    SendMessage(WM_CLEAR);
}

void CComboBox::Copy()
{
    SendMessage(WM_COPY);
}

void CComboBox::Cut()
{
    SendMessage(WM_CUT);
}

void CComboBox::Paste()
{
    SendMessage(WM_PASTE);
}

// The owner-draw defaults do nothing, so an owner-drawn combo box shows its items only through a
// derived class that overrides them.
void CComboBox::DrawItem(DRAWITEMSTRUCT*)
{
}

void CComboBox::MeasureItem(MEASUREITEMSTRUCT*)
{
}

int CComboBox::CompareItem(COMPAREITEMSTRUCT*)
{
    // Calls all items equal; a sorted owner-drawn list without strings gets its order from an
    // override.
    return 0;
}

void CComboBox::DeleteItem(DELETEITEMSTRUCT*)
{
}

BOOL CComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // TRUE tells the owner the message was handled; only WM_COMPAREITEM replaces it, with the
    // order CompareItem found.
    LRESULT result = TRUE;
    switch (message) {
    case WM_DRAWITEM:
        DrawItem(reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
        break;
    case WM_MEASUREITEM:
        MeasureItem(reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
        break;
    case WM_COMPAREITEM:
        result = CompareItem(reinterpret_cast<COMPAREITEMSTRUCT*>(lParam));
        break;
    case WM_DELETEITEM:
        DeleteItem(reinterpret_cast<DELETEITEMSTRUCT*>(lParam));
        break;
    default:
        return CWnd::OnChildNotify(message, wParam, lParam, pResult);
    }
    if (pResult)
        *pResult = result;
    return TRUE;
}

#pragma once

// The framework's list box. The control's behaviour is the platform's
// "ListBox" class (ListBoxControl).
//
// Kept: Create, the items (AddString, InsertString, DeleteString,
// ResetContent, GetCount, GetText, GetTextLen, FindString, FindStringExact,
// SelectString, Get/SetItemData, Get/SetItemDataPtr), the selection
// (GetCurSel, SetCurSel, GetSel, SetSel, GetSelCount, GetSelItems), the top
// index and the item height.
// Left out: owner-drawn list boxes, tab stops, columns, Dir.

#include "platform/base/CString.h"
#include "platform/ui/framework/CWnd.h"
#include "platform/ui/winapi/dialogtypes.h"

class CListBox : public CWnd {
    DECLARE_DYNAMIC(CListBox)
public:
    CListBox() = default;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    int GetCount() const;
    int GetCurSel() const;
    int SetCurSel(int nSelect);
    int GetSel(int nIndex) const;
    int SetSel(int nIndex, BOOL bSelect = TRUE);
    int GetSelCount() const;
    int GetSelItems(int nMaxItems, LPINT rgIndex) const;
    int GetTopIndex() const;
    int SetTopIndex(int nIndex);
    DWORD_PTR GetItemData(int nIndex) const;
    int SetItemData(int nIndex, DWORD_PTR dwItemData);
    void* GetItemDataPtr(int nIndex) const;
    int SetItemDataPtr(int nIndex, void* pData);
    int GetText(int nIndex, LPSTR lpszBuffer) const;
    void GetText(int nIndex, CString& rString) const;
    int GetTextLen(int nIndex) const;
    int GetItemHeight(int nIndex) const;
    int SetItemHeight(int nIndex, UINT cyItemHeight);

    int AddString(LPCSTR lpszItem);
    int DeleteString(UINT nIndex);
    int InsertString(int nIndex, LPCSTR lpszItem);
    void ResetContent();
    int FindString(int nStartAfter, LPCSTR lpszItem) const;
    int FindStringExact(int nIndexStart, LPCSTR lpszFind) const;
    int SelectString(int nStartAfter, LPCSTR lpszItem);
};

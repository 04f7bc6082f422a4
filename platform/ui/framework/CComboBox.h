#pragma once

// The framework's combo box: a drop-down list, or a list with an edit
// field, of texts or of owner-drawn items (the line-style combo of the
// program derives from it). The control's behaviour is the platform's
// "ComboBox" class (ComboBoxControl).
//
// Kept: Create, the item operations (AddString, InsertString,
// DeleteString, ResetContent, GetCount, GetLBText, GetLBTextLen,
// FindString, FindStringExact, SelectString, Get/SetItemData,
// Get/SetItemDataPtr), the selection (GetCurSel, SetCurSel), the edit field
// (Get/SetEditSel, LimitText, Clear, Copy, Cut, Paste), the list
// (ShowDropDown, GetDroppedState, GetDroppedControlRect, Get/SetItemHeight),
// and the owner-draw overridables DrawItem, MeasureItem, CompareItem and
// DeleteItem, reached through the owner's WM_DRAWITEM, WM_MEASUREITEM,
// WM_COMPAREITEM and WM_DELETEITEM.
// Left out: Dir, extended UI, locale.

#include "platform/base/CString.h"
#include "platform/ui/framework/CWnd.h"
#include "platform/ui/winapi/dialogtypes.h"

class CComboBox : public CWnd {
    DECLARE_DYNAMIC(CComboBox)
public:
    CComboBox() = default;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    int GetCount() const;
    int GetCurSel() const;
    int SetCurSel(int nSelect);
    DWORD GetEditSel() const;
    BOOL SetEditSel(int nStartChar, int nEndChar);
    BOOL LimitText(int nMaxChars);
    DWORD_PTR GetItemData(int nIndex) const;
    int SetItemData(int nIndex, DWORD_PTR dwItemData);
    void* GetItemDataPtr(int nIndex) const;
    int SetItemDataPtr(int nIndex, void* pData);
    int GetLBText(int nIndex, LPSTR lpszText) const;
    void GetLBText(int nIndex, CString& rString) const;
    int GetLBTextLen(int nIndex) const;
    int SetItemHeight(int nIndex, UINT cyItemHeight);
    int GetItemHeight(int nIndex) const;
    void ShowDropDown(BOOL bShowIt = TRUE);
    BOOL GetDroppedState() const;
    // What the combo box covers when dropped down, in screen coordinates.
    void GetDroppedControlRect(LPRECT lprect) const;

    int AddString(LPCSTR lpszString);
    int DeleteString(UINT nIndex);
    int InsertString(int nIndex, LPCSTR lpszString);
    void ResetContent();
    int FindString(int nStartAfter, LPCSTR lpszString) const;
    int FindStringExact(int nIndexStart, LPCSTR lpszFind) const;
    int SelectString(int nStartAfter, LPCSTR lpszString);

    void Clear();
    void Copy();
    void Cut();
    void Paste();

    virtual void DrawItem(DRAWITEMSTRUCT* lpDrawItemStruct);
    virtual void MeasureItem(MEASUREITEMSTRUCT* lpMeasureItemStruct);
    // Negative when item 1 comes before item 2, 0 when they are equal.
    virtual int CompareItem(COMPAREITEMSTRUCT* lpCompareItemStruct);
    virtual void DeleteItem(DELETEITEMSTRUCT* lpDeleteItemStruct);

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

#pragma once

// The framework's list control, in report view. The control's behaviour is
// the platform's list-view class (ListViewControl): its states, check boxes
// and notifications (LVN_ITEMCHANGED, NM_CLICK, NM_DBLCLK, NM_RCLICK,
// LVN_ENDLABELEDIT...) follow Win32's rules; a class of the program handles
// them on the parent (ON_NOTIFY) or on the control (ON_NOTIFY_REFLECT).
//
// Kept: Create, columns (InsertColumn, DeleteColumn, Get/SetColumn,
// Get/SetColumnWidth), items (InsertItem in its forms, SetItem/GetItem,
// SetItemText/GetItemText, DeleteItem, DeleteAllItems, GetItemCount,
// SetItemCount/SetItemCountEx, Get/SetItemData), owner data (LVS_OWNERDATA:
// the control keeps the rows' states, the parent gives their texts through
// LVN_GETDISPINFO), states (Get/SetItemState, GetNextItem, the selected
// count and positions, Get/SetCheck, the selection mark), extended styles,
// colours, image lists, GetItemRect, HitTest, EnsureVisible, GetTopIndex,
// GetCountPerPage, RedrawItems, EditLabel and GetEditControl.
// Left out: icon views, sorting with callbacks, owner data's cache hints and
// searches (LVN_ODCACHEHINT, LVN_ODFINDITEM), custom draw.

#include "platform/base/CString.h"
#include "platform/ui/framework/CWnd.h"
#include "platform/ui/winapi/commctrl.h"

class CEdit;
class CImageList;

class CListCtrl : public CWnd {
    DECLARE_DYNAMIC(CListCtrl)
public:
    CListCtrl() = default;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // ---- Columns -------------------------------------------------------------
    int InsertColumn(int nCol, const LVCOLUMN* pColumn);
    int InsertColumn(int nCol, LPCSTR lpszColumnHeading, int nFormat = LVCFMT_LEFT, int nWidth = -1,
                     int nSubItem = -1);
    BOOL DeleteColumn(int nCol);
    BOOL GetColumn(int nCol, LVCOLUMN* pColumn) const;
    BOOL SetColumn(int nCol, const LVCOLUMN* pColumn);
    int GetColumnWidth(int nCol) const;
    BOOL SetColumnWidth(int nCol, int cx);

    // ---- Items -----------------------------------------------------------------
    int GetItemCount() const;
    // Room for so many items; the number of rows of an owner-data list.
    void SetItemCount(int nItems);
    BOOL SetItemCountEx(int iCount, DWORD dwFlags = LVSICF_NOINVALIDATEALL);
    int InsertItem(const LVITEM* pItem);
    int InsertItem(int nItem, LPCSTR lpszItem);
    int InsertItem(int nItem, LPCSTR lpszItem, int nImage);
    int InsertItem(UINT nMask, int nItem, LPCSTR lpszItem, UINT nState, UINT nStateMask, int nImage, LPARAM lParam);
    BOOL GetItem(LVITEM* pItem) const;
    BOOL SetItem(const LVITEM* pItem);
    BOOL SetItem(int nItem, int nSubItem, UINT nMask, LPCSTR lpszItem, int nImage, UINT nState, UINT nStateMask,
                 LPARAM lParam);
    BOOL SetItemText(int nItem, int nSubItem, LPCSTR lpszText);
    CString GetItemText(int nItem, int nSubItem) const;
    int GetItemText(int nItem, int nSubItem, LPSTR lpszText, int nLen) const;
    BOOL DeleteItem(int nItem);
    BOOL DeleteAllItems();
    DWORD_PTR GetItemData(int nItem) const;
    BOOL SetItemData(int nItem, DWORD_PTR dwData);

    // ---- States ------------------------------------------------------------------
    UINT GetItemState(int nItem, UINT nMask) const;
    BOOL SetItemState(int nItem, UINT nState, UINT nMask);
    BOOL SetItemState(int nItem, LVITEM* pItem);
    int GetNextItem(int nItem, int nFlags) const;
    UINT GetSelectedCount() const;
    // The selected items, in order: a position (null at the end) and the next index.
    POSITION GetFirstSelectedItemPosition() const;
    int GetNextSelectedItem(POSITION& pos) const;
    BOOL GetCheck(int nItem) const;
    BOOL SetCheck(int nItem, BOOL fCheck = TRUE);
    int GetSelectionMark() const;
    int SetSelectionMark(int iIndex);

    // ---- Looks and places ---------------------------------------------------------
    DWORD GetExtendedStyle() const;
    DWORD SetExtendedStyle(DWORD dwNewStyle);
    COLORREF GetBkColor() const;
    BOOL SetBkColor(COLORREF cr);
    COLORREF GetTextColor() const;
    BOOL SetTextColor(COLORREF cr);
    COLORREF GetTextBkColor() const;
    BOOL SetTextBkColor(COLORREF cr);
    CImageList* SetImageList(CImageList* pImageList, int nImageListType);
    CImageList* GetImageList(int nImageListType) const;
    BOOL GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const;
    int HitTest(LVHITTESTINFO* pHitTestInfo) const;
    int HitTest(POINT pt, UINT* pFlags = nullptr) const;
    BOOL EnsureVisible(int nItem, BOOL bPartialOK);
    int GetTopIndex() const;
    int GetCountPerPage() const;
    BOOL RedrawItems(int nFirst, int nLast);
    // Starts editing a label (LVS_EDITLABELS); the edit control, or null
    // when the parent refused.
    CEdit* EditLabel(int nItem);
    CEdit* GetEditControl() const;
};

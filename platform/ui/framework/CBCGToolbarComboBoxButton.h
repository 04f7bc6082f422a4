#pragma once

// A toolbar button that shows a drop-down list: a field with the selected
// item's text and an arrow; a click shows the items below it, and choosing
// one selects it and sends the button's command to the frame.
//
// Kept: the items with their data, the selection, the field's width, the
// saved form.
// Left out: an editable field (the drop-down combo style), sorting.

#include "platform/ui/framework/CBCGToolbarButton.h"

#include <vector>

class CBCGToolbarComboBoxButton : public CBCGToolbarButton {
    DECLARE_DYNCREATE(CBCGToolbarComboBoxButton)
public:
    CBCGToolbarComboBoxButton();
    // dwStyle is the combo box style (CBS_DROPDOWNLIST, 3); iWidth 0 takes 150 pixels.
    CBCGToolbarComboBoxButton(UINT uiID, int iImage, DWORD dwStyle = 0x0003, int iWidth = 0);
    ~CBCGToolbarComboBoxButton() override;

    void CopyFrom(const CBCGToolbarButton& src) override;
    BOOL IsDropDown() const override { return TRUE; }

    int AddItem(LPCSTR lpszItem, DWORD dwData = 0);
    int GetCount() const { return static_cast<int>(m_items.size()); }
    LPCSTR GetItem(int iIndex = -1) const;
    DWORD GetItemData(int iIndex = -1) const;
    BOOL SelectItem(int iIndex);
    BOOL SelectItem(LPCSTR lpszText);
    int GetCurSel() const { return m_iSelected; }
    LPCSTR GetText() const { return GetItem(m_iSelected); }
    void RemoveAllItems();

    CSize OnCalculateSize(CDC* pDC, const CSize& sizeImage, BOOL bHorz) override;
    void OnDraw(CDC* pDC, const CRect& rect, CBCGToolBarImages* pImages, BOOL bHorz, BOOL bHot, BOOL bPressed) override;
    BOOL OnClick(CBCGToolBar* pBar) override;

    BYTE GetKind() const override { return 3; }
    void Write(StateWriter& out) const override;
    BOOL Read(StateReader& in) override;

    DWORD m_dwStyle = 0x0003;
    int m_iWidth = 150;

protected:
    struct Item {
        CString text;
        DWORD data;
    };
    std::vector<Item> m_items;
    int m_iSelected = -1;
};

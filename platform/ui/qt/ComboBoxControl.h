#pragma once

// The "ComboBox" window class: drop-down lists (CBS_DROPDOWNLIST) and
// combo boxes with an edit field (CBS_DROPDOWN, CBS_SIMPLE), with texts or
// owner-drawn items.
//
// Kept, with Win32's rules: items as 8-bit texts with a data value each;
// CBS_SORT places added items in order of their texts without regard to
// case (owner-drawn items without strings are ordered by their owner,
// WM_COMPAREITEM), CB_INSERTSTRING does not sort; finding by beginning
// (CB_FINDSTRING, CB_SELECTSTRING) or whole text (CB_FINDSTRINGEXACT),
// both without regard to case and wrapping round after the start index;
// the selection (CB_SETCURSEL with -1 or a bad index clears it and the
// latter answers CB_ERR); WM_GETTEXT of a drop-down list is its selected
// item, of the others the edit field. CBN_SELCHANGE when the user changes
// the selection (never for CB_SETCURSEL), CBN_SELENDOK when the user picks
// an item, CBN_DROPDOWN and CBN_CLOSEUP, CBN_EDITUPDATE and CBN_EDITCHANGE
// for typing, CBN_SETFOCUS and CBN_KILLFOCUS. Owner-drawn combo boxes
// (CBS_OWNERDRAWFIXED, CBS_OWNERDRAWVARIABLE) ask their owner for the item
// height (WM_MEASUREITEM, when made and, for variable heights, per item),
// have every item and the selection field drawn by it (WM_DRAWITEM with
// ODS_SELECTED, ODS_FOCUS, ODS_COMBOBOXEDIT) and tell it of deleted items
// (WM_DELETEITEM); without CBS_HASSTRINGS an item's "text" is its data.
// A drop-down combo box's window (CBS_DROPDOWN, CBS_DROPDOWNLIST) is as
// tall as its selection field and the field's 3-D border; the height it is
// made or moved with is the height it covers when dropped down
// (CB_GETDROPPEDCONTROLRECT), and its list shows the items that fit below
// the field (the platform's usual dozen when not one does). The field's
// height is the font's (CB_SETITEMHEIGHT with -1 sets it; an owner-drawn
// one asks its owner with item -1). A simple combo box (CBS_SIMPLE) keeps
// its whole height. WS_VSCROLL is the dropped list's scroll bar (shown
// always with CBS_DISABLENOSCROLL), never the window's.
// Left out: CBN_DBLCLK, extended UI, CB_DIR, CB_SETDROPPEDWIDTH.

#include "platform/ui/qt/ControlWindow.h"
#include "platform/ui/winapi/dialogtypes.h"

#include <string>
#include <vector>

class QComboBox;

class ComboBoxControl : public ControlWindow {
public:
    explicit ComboBoxControl(HWND hwnd);
    ~ComboBoxControl() override;

    // For the widget: the owner draws an item (-1: an empty selection field).
    void DrawItem(class QPainter* painter, const class QRect& rect, int index, UINT state);
    int ItemHeight(int index) const;
    bool OwnerDrawn() const;
    void DroppedDown(bool dropped);
    // How many items the dropped list shows.
    int VisibleItems() const;

protected:
    bool Proc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    UINT DialogCode() const override;
    void FontChanged() override;
    void SizeRequested(int& cx, int& cy) override;

private:
    struct Item {
        std::string text;
        ULONG_PTR data = 0;
        int height = 0;
    };

    bool HasStrings() const;
    bool Editable() const;
    bool Simple() const;
    // The window's height: the field and its border (all of it for a simple one).
    int WindowHeight() const;
    // Brings the window to its height, the dropped height staying.
    void FitWindow();
    // A row of the dropped list when all rows are as tall.
    int RowHeight() const;
    int Insert(int index, LPARAM value, bool sorted);
    int SortedPosition(LPARAM value);
    void Delete(int index);
    int Find(int start, const char* text, bool exact) const;
    void Select(int index);
    std::string EditText() const;
    void SetEditText(const std::string& bytes);
    int Measure(int itemId, ULONG_PTR data);
    void RefreshTexts();

    QComboBox* m_combo = nullptr;
    std::vector<Item> m_items;
    int m_fieldHeight = 0;
    int m_itemHeight = 0;
    // The height the window covers when dropped down, field included.
    int m_droppedHeight = 0;
    int m_limit = 0x7FFFFFFE;
    bool m_dropped = false;
};

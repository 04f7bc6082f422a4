#pragma once

// The "ListBox" window class: a list of 8-bit texts with a data value each,
// with single, multiple (LBS_MULTIPLESEL), extended (LBS_EXTENDEDSEL) or no
// (LBS_NOSEL) selection.
//
// Kept, with Win32's rules: LBS_SORT places added texts in order without
// regard to case (LB_INSERTSTRING does not sort); finding by beginning or
// whole text without regard to case, wrapping round after the start index;
// LB_SETCURSEL (single selection; -1 clears), LB_SETSEL/LB_GETSEL,
// LB_GETSELCOUNT, LB_GETSELITEMS (several), LB_GETCURSEL (the caret item of
// a list with several); the top index; item data. With LBS_NOTIFY:
// LBN_SELCHANGE when the user changes the selection (never for the
// program's changes), LBN_DBLCLK, LBN_SETFOCUS and LBN_KILLFOCUS.
// Left out: owner-drawn list boxes, tab stops, multiple columns, LB_DIR.

#include "platform/ui/qt/ControlWindow.h"
#include "platform/ui/winapi/dialogtypes.h"

#include <string>
#include <vector>

class QListWidget;

class ListBoxControl : public ControlWindow {
public:
    explicit ListBoxControl(HWND hwnd);

protected:
    bool Proc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    UINT DialogCode() const override;
    void FontChanged() override;

private:
    struct Item {
        std::string text;
        ULONG_PTR data = 0;
    };

    bool Single() const;
    int Insert(int index, const char* text, bool sorted);
    int Find(int start, const char* text, bool exact) const;
    void SetSelected(int index, bool selected);
    bool IsSelected(int index) const;

    QListWidget* m_list = nullptr;
    std::vector<Item> m_items;
};

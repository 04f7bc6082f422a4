#pragma once

// The list view (WC_LISTVIEW, "SysListView32") in report view: rows of
// 8-bit texts in columns, with item states, data values, check boxes and
// small icons from an image list.
//
// Kept, with Win32's rules:
// - columns (insert, delete, width with LVSCW_AUTOSIZE, format; the first
//   column is always left-aligned), a header that can be hidden
//   (LVS_NOCOLUMNHEADER) and sends LVN_COLUMNCLICK unless LVS_NOSORTHEADER;
// - items and subitems (insert, set, get, delete, delete all), data values,
//   LVM_GETNEXTITEM (LVNI_SELECTED, LVNI_FOCUSED, LVNI_ALL), the selected
//   count, the selection mark, hit tests, item rectangles, the top index,
//   the rows per page, EnsureVisible;
// - item states: LVIS_SELECTED (one item at most with LVS_SINGLESEL),
//   LVIS_FOCUSED (one item), and the state image (1 unticked, 2 ticked) of
//   LVS_EX_CHECKBOXES; every change, the program's and the user's, is
//   asked first (LVN_ITEMCHANGING; a non-zero answer keeps the state) and
//   told after (LVN_ITEMCHANGED), with the bits the change touched before
//   and after: a click on a row first takes the selection from the other
//   rows (selected 2 -> 0), then the focus (1 -> 0), then gives the row
//   both (0 -> 3); ticking a check box is 0x1000 -> 0x2000;
// - NM_CLICK, NM_DBLCLK, NM_RCLICK with the item and point (NMITEMACTIVATE),
//   NM_SETFOCUS and NM_KILLFOCUS; LVN_INSERTITEM, LVN_DELETEITEM,
//   LVN_DELETEALLITEMS (LVN_DELETEITEM per item unless the answer is
//   non-zero);
// - label editing (LVS_EDITLABELS, LVM_EDITLABEL): LVN_BEGINLABELEDIT (a
//   non-zero answer refuses), an edit control over the label that Enter or
//   the loss of the focus ends and Escape cancels, then LVN_ENDLABELEDIT
//   (the text, or null when cancelled; a non-zero answer takes the text);
// - extended styles LVS_EX_FULLROWSELECT and LVS_EX_GRIDLINES; background,
//   text and text-background colours (CLR_NONE for none); LVM_SETREDRAW.
// Left out: icon, small-icon and list views, sorting callbacks, owner data,
// custom draw, drag and drop, hot tracking, tool tips.

#include "platform/ui/ControlWindow.h"
#include "platform/ui/commctrl.h"

#include <string>
#include <vector>

class QTableWidget;
class QTableWidgetItem;

class ListViewControl : public ControlWindow {
public:
    explicit ListViewControl(HWND hwnd);
    ~ListViewControl() override;

    // The widget's input, turned into states and notifications.
    void UserSelectionChanged();
    void UserCheckChanged(int row);
    void Clicked(int code, QPoint point);
    void ColumnClicked(int column);
    void FinishLabelEdit(bool accept);

protected:
    bool Proc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    UINT DialogCode() const override;
    void FontChanged() override;

private:
    struct Item {
        std::vector<std::string> texts;
        UINT state = 0;
        int image = -1;
        LPARAM data = 0;
    };
    struct Column {
        std::string text;
        int format = LVCFMT_LEFT;
        int width = 0;
    };

    int Count() const { return static_cast<int>(m_items.size()); }
    bool Valid(int item) const { return item >= 0 && item < Count(); }
    bool CheckBoxes() const { return (m_exStyle & LVS_EX_CHECKBOXES) != 0; }

    int InsertItem(const LVITEM& item);
    bool SetItem(const LVITEM& item);
    bool GetItem(LVITEM& item) const;
    bool DeleteItem(int index);
    void DeleteAllItems();
    int InsertColumn(int index, const LVCOLUMN& column);
    bool DeleteColumn(int index);
    int NextItem(int start, UINT flags) const;

    // Changes the bits of `mask` of one item's state, asking and telling
    // the parent; FALSE when the parent kept the old state.
    bool ChangeState(int index, UINT state, UINT mask);
    // LVM_SETITEMSTATE: one item, or every item for -1, with the rules of
    // single selection and the one focused item.
    void SetState(int index, UINT state, UINT mask);
    LRESULT NotifyItem(int code, int index, UINT oldState, UINT newState, UINT changed);

    // The widget shows the model.
    void ShowRow(int row);
    void ShowCell(int row, int column);
    void ShowSelection();
    void ShowColumns();
    void ShowColours();
    void ApplyExtendedStyle();
    QTableWidgetItem* Cell(int row, int column);

    HWND BeginLabelEdit(int index);

    QTableWidget* m_table = nullptr;
    std::vector<Item> m_items;
    std::vector<Column> m_columns;
    DWORD m_exStyle = 0;
    COLORREF m_background;
    COLORREF m_text;
    COLORREF m_textBackground;
    HIMAGELIST m_images[3] = {nullptr, nullptr, nullptr};
    int m_selectionMark = -1;
    bool m_redraw = true;
    HWND m_labelEdit = nullptr;
    int m_labelItem = -1;
    bool m_endingLabel = false;
};

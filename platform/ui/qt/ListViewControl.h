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
// Appending rows, deleting them at either end and clearing the list cost
// the same small amount for each row however long the list is (a row put in
// or taken out in the middle moves the rows on its shorter side; a sorted
// list finds a row's place by halving): the rows live here, the widget reads them
// through a model (ListViewModel) when it paints, and it is told of new
// rows, the selection and the focus once for a whole batch, when the event
// loop next runs or when something that needs the widget's places (item
// rectangles, hit tests, scrolling) asks. A row costs its texts and a small
// constant.
// Left out: icon, small-icon and list views, sorting callbacks, owner data,
// custom draw, drag and drop, hot tracking, tool tips.

#include "platform/ui/qt/ControlWindow.h"
#include "platform/ui/qt/RowRanges.h"
#include "platform/ui/winapi/commctrl.h"
#include "platform/ui/winapi/frameworkhooks.h"

#include <QVariant>

#include <array>
#include <limits>
#include <string>
#include <vector>

class QTableView;
class ListViewModel;

class ListViewControl : public ControlWindow, public LabelEditOwner {
public:
    explicit ListViewControl(HWND hwnd);
    ~ListViewControl() override;

    // The widget's input, turned into states and notifications.
    void UserSelectionChanged();
    void UserCheckChanged(int row, bool ticked);
    void Clicked(int code, QPoint point);
    void ColumnClicked(int column);
    void FinishLabelEdit(bool accept) override;

    // What the widget shows of a row and a column (ListViewModel).
    QVariant CellData(int row, int column, int role) const;
    QVariant HeaderData(int column, int role) const;
    Qt::ItemFlags CellFlags(int row, int column) const;
    // Brings the widget up to date with the rows, the selection and the
    // focus when they changed since the last time.
    void Sync();

protected:
    bool Proc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    UINT DialogCode() const override;
    void FontChanged() override;

private:
    // The texts of an item's columns, in column order. The first two are kept
    // in the item itself, so that a row of a list of one or two columns
    // costs no allocation of its own; the others follow in a vector.
    class ItemTexts {
    public:
        std::size_t size() const { return m_size; }
        std::string& operator[](std::size_t i) { return i < kInline ? m_inline[i] : m_more[i - kInline]; }
        const std::string& operator[](std::size_t i) const { return i < kInline ? m_inline[i] : m_more[i - kInline]; }
        void resize(std::size_t size);
        // An empty text at i, the texts from i on one column further.
        void insertEmpty(std::size_t i);
        void erase(std::size_t i);

    private:
        static constexpr std::size_t kInline = 2;
        // Those past the size are empty.
        std::array<std::string, kInline> m_inline;
        std::vector<std::string> m_more;
        std::size_t m_size = 0;
    };
    struct Item {
        ItemTexts texts;
        // The state bits but the selection and the focus, which the list
        // keeps for all rows together (m_selected, m_focused).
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
    Item& At(int row) { return m_items[static_cast<std::size_t>(row)]; }
    const Item& At(int row) const { return m_items[static_cast<std::size_t>(row)]; }
    bool Valid(int item) const { return item >= 0 && item < Count(); }
    bool CheckBoxes() const { return (m_exStyle & LVS_EX_CHECKBOXES) != 0; }
    // An LVS_OWNERDATA list keeps its rows' states only; their texts are the
    // parent's, asked for with LVN_GETDISPINFO when they are shown or read.
    bool OwnerData() const { return (Style() & LVS_OWNERDATA) != 0; }
    std::string OwnerText(int row, int column) const;
    // The text of a cell, the item's own or its owner's.
    std::string CellText(int row, int column) const;

    int InsertItem(const LVITEM& item);
    bool SetItem(const LVITEM& item);
    bool GetItem(LVITEM& item) const;
    bool DeleteItem(int index);
    void DeleteAllItems();
    // LVM_SETITEMCOUNT: an owner-data list's number of rows; room for so
    // many items in any other list. FALSE when memory is short.
    bool SetItemCount(int count, DWORD flags);
    int InsertColumn(int index, const LVCOLUMN& column);
    bool DeleteColumn(int index);
    int NextItem(int start, UINT flags) const;
    // Where an item goes in a sorted list: after the items that sort
    // before it or equal to it.
    int SortedPlace(const std::string& text) const;
    // A row's whole state, and setting it.
    UINT StateOf(int row) const;
    void StoreState(int row, UINT state);
    // Takes the bits of `clear` (selected, focused) from every item, without
    // notifications.
    void ClearState(UINT clear);
    // Rows put in at `row` or taken out there: the selection and the focus
    // move with their rows.
    void RowsInserted(int row, int n);
    void RowsRemoved(int row, int n);

    // Changes the bits of `mask` of one item's state, asking and telling
    // the parent; FALSE when the parent kept the old state.
    bool ChangeState(int index, UINT state, UINT mask);
    // LVM_SETITEMSTATE: one item, or every item for -1, with the rules of
    // single selection and the one focused item.
    void SetState(int index, UINT state, UINT mask);
    LRESULT NotifyItem(int code, int index, UINT oldState, UINT newState, UINT changed);

    // The widget shows the model: the changes are noted and shown at the next Sync.
    void ShowCells();
    // The cells of rows from `fromRow` on changed.
    void ShowCells(int fromRow);
    void ShowSelection();
    void ShowRowsChanged();
    void ShowColumns();
    void ShowColours();
    void ApplyExtendedStyle();
    void ScheduleSync();
    void SyncSelection();

    HWND BeginLabelEdit(int index);

    QTableView* m_table = nullptr;
    ListViewModel* m_model = nullptr;
    // The rows in their order, in one block. Clearing the list keeps the
    // block, so that a list filled again (a new search) writes into memory
    // it already holds.
    std::vector<Item> m_items;
    // The selected rows as runs, so that a click, a key or a Shift-click in
    // a long list costs what it changes; the focused row or -1.
    RowRanges m_selected;
    int m_focused = -1;
    // What the widget has not been shown yet.
    bool m_syncPosted = false;
    bool m_rowsChanged = false;
    bool m_rowsAppendedOnly = true;
    bool m_selectionChanged = false;
    bool m_cellsChanged = false;
    int m_cellsChangedFrom = std::numeric_limits<int>::max();
    std::vector<Column> m_columns;
    DWORD m_exStyle = 0;
    COLORREF m_background;
    COLORREF m_text;
    COLORREF m_textBackground;
    HIMAGELIST m_images[3] = {nullptr, nullptr, nullptr};
    int m_selectionMark = -1;
    // WM_SETREDRAW: while off, what changed waits to be shown.
    bool m_redraw = true;
    HWND m_labelEdit = nullptr;
    LabelEditLink m_labelLink; // the edit's way back to this list
    int m_labelItem = -1;
    bool m_endingLabel = false;
};

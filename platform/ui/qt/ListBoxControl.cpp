/*
 * Backs a list box window with a QListWidget and answers the LB_ messages in Proc. Each item is
 * held twice: m_items has the program's bytes and its data value, and the widget has the decoded
 * text. Both must keep the same order and count, since one index is used for both, so every
 * insertion, deletion and reset changes the two together. The program's own changes are made with
 * m_quiet raised, so that only the user's selections and double clicks are told to the parent, and
 * those only with LBS_NOTIFY.
 */
#include "platform/ui/qt/ListBoxControl.h"

#include "platform/ui/qt/WindowWidget.h"
#include "platform/ui/winapi/dialogtypes.h"
#include "platform/ui/winapi/windowapi.h"
#include "platform/ui/qt/windowhandle.h"

#include <QListWidget>

#include <algorithm>
#include <cstring>

ListBoxControl::ListBoxControl(HWND hwnd) : ControlWindow(hwnd)
{
    HWND__* w = LookupWindow(hwnd);
    m_list = new QListWidget(w->m_widget);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setUniformItemSizes(true);
    m_list->setFocusPolicy(Qt::StrongFocus);
    DWORD style = Style();
    // The first style that matches wins: LBS_NOSEL beats the others, and LBS_EXTENDEDSEL beats
    // LBS_MULTIPLESEL when both are set.
    m_list->setSelectionMode((style & LBS_NOSEL)          ? QAbstractItemView::NoSelection
                             : (style & LBS_EXTENDEDSEL)  ? QAbstractItemView::ExtendedSelection
                             : (style & LBS_MULTIPLESEL)  ? QAbstractItemView::MultiSelection
                                                          : QAbstractItemView::SingleSelection);
    if (!(style & WS_VSCROLL))
        m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (!(style & WS_HSCROLL))
        m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Host(m_list);
    QObject::connect(m_list, &QListWidget::itemSelectionChanged, Context(), [this] {
        if (!m_quiet && (Style() & LBS_NOTIFY))
            Notify(LBN_SELCHANGE);
    });
    QObject::connect(m_list, &QListWidget::itemDoubleClicked, Context(), [this] {
        if (!m_quiet && (Style() & LBS_NOTIFY))
            Notify(LBN_DBLCLK);
    });
}

// A list with LBS_NOSEL and neither multiple-selection style counts as single here too.
bool ListBoxControl::Single() const
{
    return !(Style() & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL));
}

UINT ListBoxControl::DialogCode() const
{
    return DLGC_WANTARROWS | DLGC_WANTCHARS;
}

// Decodes the shown texts again from the stored bytes, which stay unchanged. Selection and item
// data are kept, because the items are altered in place and not replaced.
void ListBoxControl::FontChanged()
{
    m_quiet = true;
    for (std::size_t i = 0; i < m_items.size(); ++i)
        m_list->item(static_cast<int>(i))->setText(ToQt(m_items[i].text));
    m_quiet = false;
}

// Returns the index where the item went, or LB_ERR for an index beyond the end. A negative index
// appends, as does one equal to the count. When sorted is set, the index passed in is ignored.
int ListBoxControl::Insert(int index, const char* text, bool sorted)
{
    int count = static_cast<int>(m_items.size());
    std::string bytes = text ? text : "";
    if (sorted) {
        QString shown = ToQt(bytes);
        index = count;
        for (int i = 0; i < count; ++i)
            if (shown.compare(ToQt(m_items[static_cast<std::size_t>(i)].text), Qt::CaseInsensitive) < 0) {
                index = i;
                break;
            }
    } else if (index < 0) {
        index = count;
    } else if (index > count) {
        return LB_ERR;
    }
    m_items.insert(m_items.begin() + index, Item{bytes, 0});
    m_quiet = true;
    m_list->insertItem(index, ToQt(bytes));
    m_quiet = false;
    return index;
}

// Searches from the item after start, wraps round at the end and looks at start itself last. With
// three items and a start of 1, the order is 2, 0, 1. A start of -1, or one out of range, begins
// at item 0.
int ListBoxControl::Find(int start, const char* text, bool exact) const
{
    int count = static_cast<int>(m_items.size());
    if (count == 0)
        return LB_ERR;
    if (start < -1 || start >= count)
        start = -1;
    QString wanted = ToQt(text ? text : "");
    for (int n = 1; n <= count; ++n) {
        int i = (start + n) % count;
        QString candidate = ToQt(m_items[static_cast<std::size_t>(i)].text);
        // Both ways ignore case; without exact, the beginning of the item is enough.
        if (exact ? candidate.compare(wanted, Qt::CaseInsensitive) == 0
                  : candidate.startsWith(wanted, Qt::CaseInsensitive))
            return i;
    }
    return LB_ERR;
}

// The index must be valid or -1, as only Proc checks it. With -1, a single-selection list is
// cleared, while in a multiple-selection list every item is set to the given state.
void ListBoxControl::SetSelected(int index, bool selected)
{
    m_quiet = true;
    if (Single()) {
        m_list->clearSelection();
        if (selected && index >= 0) {
            // The current row moves along with the selection, so that the arrow keys go on from
            // the item the program chose.
            m_list->setCurrentRow(index);
            m_list->item(index)->setSelected(true);
        }
    } else if (index == -1) {
        for (int i = 0; i < m_list->count(); ++i)
            m_list->item(i)->setSelected(selected);
    } else {
        m_list->item(index)->setSelected(selected);
    }
    m_quiet = false;
}

bool ListBoxControl::IsSelected(int index) const
{
    return index >= 0 && index < m_list->count() && m_list->item(index)->isSelected();
}

bool ListBoxControl::Proc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // Taken before the message is carried out, so a case that changes the list must not report
    // this count afterwards.
    int count = static_cast<int>(m_items.size());
    int index = static_cast<int>(static_cast<INT_PTR>(wParam));
    auto valid = [&](int i) { return i >= 0 && i < count; };
    switch (message) {
    case LB_ADDSTRING:
        *result = Insert(-1, reinterpret_cast<const char*>(lParam), (Style() & LBS_SORT) != 0);
        return true;
    case LB_INSERTSTRING:
        *result = Insert(index, reinterpret_cast<const char*>(lParam), false);
        return true;
    case LB_DELETESTRING:
        if (!valid(index)) {
            *result = LB_ERR;
            return true;
        }
        m_items.erase(m_items.begin() + index);
        m_quiet = true;
        // takeItem hands the item over to the caller, so it has to be deleted here. Removing a
        // selected item changes the selection, which is why this is done quietly.
        delete m_list->takeItem(index);
        m_quiet = false;
        *result = static_cast<LRESULT>(m_items.size());
        return true;
    case LB_RESETCONTENT:
        m_items.clear();
        m_quiet = true;
        m_list->clear();
        m_quiet = false;
        *result = 0;
        return true;
    case LB_GETCOUNT:
        *result = count;
        return true;
    case LB_SETCURSEL:
        if (!Single()) {
            *result = LB_ERR;
            return true;
        }
        // An invalid index such as -1 clears the selection, and LB_ERR is returned although the
        // clearing took place.
        SetSelected(valid(index) ? index : -1, valid(index));
        *result = valid(index) ? index : LB_ERR;
        return true;
    case LB_GETCURSEL:
        if (Single()) {
            QList<QListWidgetItem*> selected = m_list->selectedItems();
            *result = selected.isEmpty() ? LB_ERR : m_list->row(selected.front());
        } else {
            *result = m_list->currentRow() >= 0 ? m_list->currentRow() : 0;
        }
        return true;
    case LB_SETSEL: {
        // Here lParam names the item, with -1 for all of them, and wParam says whether to select;
        // the index taken from wParam above does not apply.
        int item = static_cast<int>(lParam);
        if (Single() || (item != -1 && !valid(item))) {
            *result = LB_ERR;
            return true;
        }
        SetSelected(item, wParam != 0);
        *result = 0;
        return true;
    }
    case LB_GETSEL:
        *result = valid(index) ? (IsSelected(index) ? 1 : 0) : LB_ERR;
        return true;
    case LB_GETSELCOUNT:
        *result = Single() ? LB_ERR : static_cast<LRESULT>(m_list->selectedItems().size());
        return true;
    case LB_GETSELITEMS: {
        if (Single()) {
            *result = LB_ERR;
            return true;
        }
        auto* out = reinterpret_cast<int*>(lParam);
        int n = 0;
        // In this message index holds the number of entries the caller's array can take, so
        // copying stops there even if more items are selected.
        for (int i = 0; i < count && n < index; ++i)
            if (IsSelected(i))
                out[n++] = i;
        *result = n;
        return true;
    }
    case LB_GETTEXT:
        if (!valid(index) || !lParam) {
            *result = LB_ERR;
            return true;
        }
        // Copies the terminating zero as well, so the buffer must hold the length from
        // LB_GETTEXTLEN plus one byte. The length returned leaves the zero out.
        std::memcpy(reinterpret_cast<char*>(lParam), m_items[static_cast<std::size_t>(index)].text.c_str(),
                    m_items[static_cast<std::size_t>(index)].text.size() + 1);
        *result = static_cast<LRESULT>(m_items[static_cast<std::size_t>(index)].text.size());
        return true;
    case LB_GETTEXTLEN:
        *result = valid(index) ? static_cast<LRESULT>(m_items[static_cast<std::size_t>(index)].text.size()) : LB_ERR;
        return true;
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
        *result = Find(index, reinterpret_cast<const char*>(lParam), message == LB_FINDSTRINGEXACT);
        return true;
    case LB_SELECTSTRING: {
        int found = Find(index, reinterpret_cast<const char*>(lParam), false);
        // In a multiple-selection list the match is returned, but nothing is selected.
        if (found != LB_ERR && Single())
            SetSelected(found, true);
        *result = found;
        return true;
    }
    case LB_GETITEMDATA:
        *result = valid(index) ? static_cast<LRESULT>(m_items[static_cast<std::size_t>(index)].data) : LB_ERR;
        return true;
    case LB_SETITEMDATA:
        if (!valid(index)) {
            *result = LB_ERR;
            return true;
        }
        m_items[static_cast<std::size_t>(index)].data = static_cast<ULONG_PTR>(lParam);
        *result = TRUE;
        return true;
    case LB_SETTOPINDEX:
        if (!valid(index)) {
            *result = LB_ERR;
            return true;
        }
        m_list->scrollToItem(m_list->item(index), QAbstractItemView::PositionAtTop);
        *result = 0;
        return true;
    case LB_GETTOPINDEX: {
        // The item at the upper left corner of the visible area; an empty list has none and
        // answers 0.
        QListWidgetItem* top = m_list->itemAt(0, 0);
        *result = top ? m_list->row(top) : 0;
        return true;
    }
    case LB_SETITEMHEIGHT:
        *result = 0;
        return true;
    // Any item would do, as all have the same height; an empty list has none to measure and gives
    // the font's height.
    case LB_GETITEMHEIGHT:
        *result = count > 0 ? m_list->visualItemRect(m_list->item(0)).height() : m_list->fontMetrics().height();
        return true;
    case WM_SETFOCUS:
        if (Style() & LBS_NOTIFY)
            Notify(LBN_SETFOCUS);
        return false;
    case WM_KILLFOCUS:
        if (Style() & LBS_NOTIFY)
            Notify(LBN_KILLFOCUS);
        return false;
    default:
        return false;
    }
}

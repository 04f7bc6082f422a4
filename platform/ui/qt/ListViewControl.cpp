/*
 * Presents a Win32 list view on top of a Qt table. The control itself holds the rows, columns,
 * selection, focus and colours, answers the LVM_ messages from them, and hands cells to the table
 * through the model. Changes only set flags, and one queued Sync later brings the table up to
 * date, while messages that depend on the table's geometry sync at once. User input takes the
 * opposite way: Qt handles it first, then the control compares the table's selection with its own
 * and replays the differences as state changes. Parent notifications can refuse a change, alter
 * the rows or destroy the window, so code that goes on after one usually checks window and row
 * again.
 */
#include "platform/ui/qt/ListViewControl.h"

#include "platform/base/textbuffer.h"
#include "platform/ui/qt/ListViewModel.h"
#include "platform/ui/qt/WindowWidget.h"
#include "platform/ui/qt/imagelists.h"
#include "platform/ui/winapi/frameworkhooks.h"
#include "platform/ui/winapi/windowapi.h"
#include "platform/ui/qt/windowhandle.h"
#include "platform/ui/qt/windowsystem.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QTableView>

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// A message number registered at run time, posted by FinishLabelEdit to the control itself so that
// the label's edit is destroyed later. Zero would mean that registration failed, which is why Proc
// also tests it.
const UINT g_endLabelEdit = ::RegisterWindowMessage("Tovrin.ListView.EndLabelEdit");

QColor ToColor(COLORREF c)
{
    // A COLORREF has red in its lowest byte, the reverse of the usual RGB order, so it is taken
    // apart by macro: 0x000000FF becomes QColor(255, 0, 0).
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

// The first column is always left-aligned.
QVariant ColumnAlignment(int column, int format)
{
    // The mask drops format bits that have nothing to do with alignment, so a right-aligned column
    // that also carries an image flag still compares equal to LVCFMT_RIGHT.
    format = column == 0 ? LVCFMT_LEFT : format & LVCFMT_JUSTIFYMASK;
    return QVariant::fromValue(Qt::Alignment(Qt::AlignVCenter | (format == LVCFMT_CENTER  ? Qt::AlignHCenter
                                                                 : format == LVCFMT_RIGHT ? Qt::AlignRight
                                                                                          : Qt::AlignLeft)));
}

// The table that shows the rows; it hands its input to the control after
// Qt has handled it.
class ListTable : public QTableView {
public:
    explicit ListTable(QWidget* parent) : QTableView(parent) {}
    // Null until the control's constructor has finished and again once the control is destroyed;
    // the handlers test it before each use.
    ListViewControl* m_owner = nullptr;
    // The window whose client area gives mouse points their origin; see ClientPoint.
    HWND__* m_window = nullptr;

    // Whether a row lies below the last row the viewport shows. The rows
    // all have one height, so its place is worked out, not looked up: the
    // table would recount every row's place after each insertion.
    bool BelowView(int row) const
    {
        // With rows 20 pixels high, a scroll offset of 0 and a viewport 400 high, row 20 starts at
        // 400 and is below the view, row 19 is not. The product is worked out in 64 bits because a
        // row number times the height can exceed an int.
        const long long top = static_cast<long long>(row) * verticalHeader()->defaultSectionSize() - verticalOffset();
        return top >= viewport()->height();
    }

    void setModel(QAbstractItemModel* model) override
    {
        QTableView::setModel(model);
        // Nothing has been laid out for this model yet, so the first layout must be a full one.
        m_onlyAppendsBelow = false;
        if (!model)
            return;
        // The model has already counted the new rows when this arrives: 50 rows added to 100 give
        // first 100, last 149 and a count of 150. It is enough to test the first new row, as the
        // others lie below it.
        connect(model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
            if (last == this->model()->rowCount() - 1 && BelowView(first))
                m_appendedBelow = true;
            else
                m_onlyAppendsBelow = false;
        });
        // Any other change to the rows or columns can move or alter what is in view, so it rules
        // out the short layout.
        const auto otherChange = [this] { m_onlyAppendsBelow = false; };
        connect(model, &QAbstractItemModel::rowsRemoved, this, otherChange);
        connect(model, &QAbstractItemModel::columnsInserted, this, otherChange);
        connect(model, &QAbstractItemModel::columnsRemoved, this, otherChange);
        connect(model, &QAbstractItemModel::modelReset, this, otherChange);
        connect(model, &QAbstractItemModel::layoutChanged, this, otherChange);
    }

    // A long list is filled a batch of rows at a time; rows added below the
    // view change its scroll bar only, so the rows in view are not drawn again.
    void doItemsLayout() override
    {
        // Both flags are needed. Without the second, a layout asked for with no rows added would
        // also take the short way and leave the view as it was.
        if (m_onlyAppendsBelow && m_appendedBelow)
            updateGeometries();
        else
            QTableView::doItemsLayout();
        // A new period starts here: the next layout is judged only by what happens after this one.
        m_onlyAppendsBelow = true;
        m_appendedBelow = false;
    }

protected:
    // Home and End go to the list's first and last rows, as Ctrl+Home and
    // Ctrl+End do in a table (whose Home and End stay in the row).
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override
    {
        if (action == MoveHome || action == MoveEnd)
            modifiers |= Qt::ControlModifier;
        return QTableView::moveCursor(action, modifiers);
    }
    bool event(QEvent* event) override
    {
        // These change how the visible rows look without any change in the model, so the next
        // layout may not take the short way.
        switch (event->type()) {
        case QEvent::FontChange:
        case QEvent::StyleChange:
        case QEvent::LayoutDirectionChange:
            m_onlyAppendsBelow = false;
            break;
        default:
            break;
        }
        return QTableView::event(event);
    }
    QPoint ClientPoint(const QMouseEvent* event) const
    {
        // Goes from the viewport to the window's widget, then to its client area. With the
        // viewport at (2, 22) in the widget and the client area at (2, 2), the point (5, 3)
        // becomes (7, 25) and then (5, 23): the header above the rows is counted in.
        QPoint p = viewport()->mapTo(m_window->m_widget, event->position().toPoint());
        return p - windowsystem::ClientRectInWidget(m_window).topLeft();
    }
    // The table's mouse input is the program's pointer too: a handler of the
    // click that asks for the pointer (to open a menu there) finds it here.
    static void RecordPointer(const QMouseEvent* event)
    {
        windowsystem::RecordInputState(event->buttons(), event->modifiers(), event->globalPosition().toPoint());
    }
    // The user acts on what the widget shows, so it shows the rows first.
    void SyncOwner()
    {
        if (m_owner)
            m_owner->Sync();
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        // The order matters: the rows are synced so that Qt hits the right one, Qt changes its
        // selection, and only then can the control compare. The owner is tested afresh after Qt's
        // part because it is cleared when the control is destroyed.
        RecordPointer(event);
        SyncOwner();
        QTableView::mousePressEvent(event);
        if (m_owner)
            m_owner->UserSelectionChanged();
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        RecordPointer(event);
        SyncOwner();
        QTableView::mouseReleaseEvent(event);
        if (!m_owner)
            return;
        // The click is reported on release, after the press has already reported the change of
        // selection. Buttons other than left and right report nothing.
        if (event->button() == Qt::LeftButton)
            m_owner->Clicked(NM_CLICK, ClientPoint(event));
        else if (event->button() == Qt::RightButton)
            m_owner->Clicked(NM_RCLICK, ClientPoint(event));
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        RecordPointer(event);
        SyncOwner();
        QTableView::mouseDoubleClickEvent(event);
        if (m_owner)
            m_owner->Clicked(event->button() == Qt::RightButton ? NM_RDBLCLK : NM_DBLCLK, ClientPoint(event));
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        // Every key takes this way, whether it moves the selection or not; when nothing differs,
        // UserSelectionChanged sends no notification.
        SyncOwner();
        QTableView::keyPressEvent(event);
        if (m_owner)
            m_owner->UserSelectionChanged();
    }

private:
    // Since the last layout: nothing but rows added below the view, and
    // whether any were.
    bool m_onlyAppendsBelow = false;
    bool m_appendedBelow = false;
};

} // namespace

// Builds the table, gives it a model and hooks up the header. The table learns its owner only near
// the end, so none of its input handlers can call into a half-built control.
ListViewControl::ListViewControl(HWND hwnd)
    : ControlWindow(hwnd), m_background(::GetSysColor(COLOR_WINDOW)), m_text(::GetSysColor(COLOR_WINDOWTEXT)),
      m_textBackground(::GetSysColor(COLOR_WINDOW))
{
    HWND__* w = LookupWindow(hwnd);
    auto* table = new ListTable(w->m_widget);
    table->m_window = w;
    m_table = table;
    table->setFrameShape(QFrame::NoFrame);
    table->verticalHeader()->setVisible(false);
    // Every row keeps the default height. BelowView and LVM_GETCOUNTPERPAGE calculate with that
    // one height and would be wrong if rows could differ.
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Font height plus 4 pixels, so a font 16 high gives rows of 20. FontChanged repeats the
    // formula, and the two must stay alike.
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 4);
    table->horizontalHeader()->setVisible(!(Style() & LVS_NOCOLUMNHEADER));
    table->horizontalHeader()->setSectionsClickable(!(Style() & LVS_NOSORTHEADER));
    table->horizontalHeader()->setHighlightSections(false);
    table->horizontalHeader()->setStretchLastSection(false);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode((Style() & LVS_SINGLESEL) ? QAbstractItemView::SingleSelection
                                                      : QAbstractItemView::ExtendedSelection);
    table->setWordWrap(false);
    table->setShowGrid(false);
    table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    table->setFocusPolicy(Qt::StrongFocus);
    m_model = new ListViewModel(this);
    // The table owns the model, so the model can still be there after this control is gone; the
    // destructor therefore tells it to forget the control.
    m_model->setParent(table);
    table->setModel(m_model);
    Host(table);
    ShowColours();
    table->m_owner = this;
    QObject::connect(table->horizontalHeader(), &QHeaderView::sectionClicked, Context(),
                     [this](int column) { ColumnClicked(column); });
    // Keeps the width the user drags a column to. Resizes made by the control itself come with
    // m_quiet set and are passed over, since a width Qt picks while columns are being rebuilt
    // could otherwise replace the stored one.
    QObject::connect(table->horizontalHeader(), &QHeaderView::sectionResized, Context(),
                     [this](int column, int, int size) {
                         if (!m_quiet && column >= 0 && column < static_cast<int>(m_columns.size()))
                             m_columns[static_cast<std::size_t>(column)].width = size;
                     });
}

ListViewControl::~ListViewControl()
{
    // The table, the model and an open label editor each hold a way back to this object and may
    // outlive it, so all three are cut here.
    if (auto* table = static_cast<ListTable*>(m_table))
        table->m_owner = nullptr;
    if (m_model)
        m_model->Forget();
    if (m_labelLink)
        *m_labelLink = nullptr;
}

UINT ListViewControl::DialogCode() const
{
    // Tells a dialog to leave arrow keys and characters to the list instead of using them to move
    // between controls.
    return DLGC_WANTARROWS | DLGC_WANTCHARS;
}

void ListViewControl::FontChanged()
{
    // The rows have a fixed height and do not follow the font by themselves.
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 4);
    ShowColumns();
}

// ---- The widget shows the model ------------------------------------------------------

QVariant ListViewControl::CellData(int row, int column, int role) const
{
    // Rows deleted from m_items stay in the table until the next Sync, so the table can ask for a
    // row that is already gone. It gets an empty answer instead of a read past the end.
    if (!Valid(row) || column < 0 || column >= static_cast<int>(m_columns.size()))
        return QVariant();
    const Item& item = At(row);
    switch (role) {
    case Qt::DisplayRole:
        // In an owner-data list this sends LVN_GETDISPINFO, so drawing a cell runs the parent's
        // code.
        return ToQt(CellText(row, column));
    case Qt::TextAlignmentRole:
        return ColumnAlignment(column, m_columns[static_cast<std::size_t>(column)].format);
    case Qt::ForegroundRole:
        return QBrush(ToColor(m_text));
    case Qt::BackgroundRole:
        // CLR_NONE sets no brush, and the table's own background from ShowColours shows through.
        return m_textBackground == CLR_NONE ? QVariant() : QVariant(QBrush(ToColor(m_textBackground)));
    case Qt::CheckStateRole:
        if (column != 0 || !CheckBoxes())
            return QVariant();
        // The tick is kept as the state image index: 2 is ticked, anything else reads as unticked.
        return (item.state & LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2) ? Qt::Checked : Qt::Unchecked;
    case Qt::DecorationRole: {
        if (column != 0)
            return QVariant();
        // Icons come from the small image list only; the other lists are stored but not drawn from
        // here.
        QPixmap icon = ImageListIcon(m_images[LVSIL_SMALL], item.image);
        return icon.isNull() ? QVariant() : QVariant(QIcon(icon));
    }
    default:
        return QVariant();
    }
}

QVariant ListViewControl::HeaderData(int column, int role) const
{
    if (column < 0 || column >= static_cast<int>(m_columns.size()))
        return QVariant();
    if (role == Qt::DisplayRole)
        return ToQt(m_columns[static_cast<std::size_t>(column)].text);
    if (role == Qt::TextAlignmentRole)
        return ColumnAlignment(column, m_columns[static_cast<std::size_t>(column)].format);
    return QVariant();
}

Qt::ItemFlags ListViewControl::CellFlags(int row, int column) const
{
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (Valid(row) && column == 0 && CheckBoxes())
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

void ListViewControl::ScheduleSync()
{
    // However many changes come before the queued call runs, they share it: a thousand insertions
    // in a row lead to one Sync.
    if (m_syncPosted)
        return;
    m_syncPosted = true;
    QMetaObject::invokeMethod(
        Context(),
        [this] {
            m_syncPosted = false;
            // With redrawing off nothing is shown, but the change flags stay set, and WM_SETREDRAW
            // schedules again when it is switched back on.
            if (m_redraw)
                Sync();
        },
        Qt::QueuedConnection);
}

void ListViewControl::ShowCells()
{
    ShowCells(0);
}

void ListViewControl::ShowCells(int fromRow)
{
    m_cellsChanged = true;
    // Keeps the topmost changed row. Changes in rows 500 and 20 leave 20, and Sync skips the
    // repaint only if that row lies below the view.
    m_cellsChangedFrom = std::min(m_cellsChangedFrom, fromRow);
    ScheduleSync();
}

void ListViewControl::ShowSelection()
{
    m_selectionChanged = true;
    ScheduleSync();
}

void ListViewControl::ShowRowsChanged()
{
    m_rowsChanged = true;
    // Inserting or removing rows shifts the selected and focused row numbers, so the table must be
    // given the selection again as well.
    m_selectionChanged = true;
    ScheduleSync();
}

void ListViewControl::Sync()
{
    // Rows go first, because the selection needs indexes of rows the model already has. Cleared
    // here too, so a direct call lets a new one be queued; a call still waiting then finds no
    // flags set and does nothing.
    m_syncPosted = false;
    if (m_rowsChanged) {
        // Selection changes Qt makes by itself while rows come and go must not be taken for the
        // user's.
        m_quiet = true;
        m_model->ShowRows(Count(), m_rowsAppendedOnly);
        m_quiet = false;
        m_rowsChanged = false;
        // True as long as each row change since the last showing was an addition at the end; an
        // insertion further up or a removal turns it off.
        m_rowsAppendedOnly = true;
    }
    if (m_selectionChanged) {
        m_selectionChanged = false;
        SyncSelection();
    }
    if (m_cellsChanged) {
        m_cellsChanged = false;
        if (!static_cast<ListTable*>(m_table)->BelowView(m_cellsChangedFrom))
            m_table->viewport()->update();
        // The largest int means no changed row, so that std::min in ShowCells takes the next one
        // whatever it is.
        m_cellsChangedFrom = std::numeric_limits<int>::max();
    }
}

void ListViewControl::SyncSelection()
{
    // Puts the control's selection and focus into the table, replacing what was there. m_quiet
    // keeps the resulting Qt signals from coming back as user input.
    m_quiet = true;
    QItemSelectionModel* model = m_table->selectionModel();
    // Without a column the model has no valid index to select or focus, so the table is left with
    // neither.
    const bool columns = m_model->columnCount() > 0;
    QItemSelection selection;
    const int focused = m_focused;
    // A run excludes its second number: the run 3 to 6 stands for rows 3, 4 and 5, hence the index
    // at second - 1. The Rows flag below widens column 0 to the whole row.
    if (columns)
        for (const RowRanges::Run& run : m_selected.Runs())
            selection.select(m_model->index(run.first, 0), m_model->index(run.second - 1, 0));
    model->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // NoUpdate moves the focus alone; the selection just set stays untouched.
    if (focused >= 0 && columns)
        model->setCurrentIndex(m_model->index(focused, 0), QItemSelectionModel::NoUpdate);
    else
        model->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    m_quiet = false;
}

void ListViewControl::ShowColumns()
{
    m_quiet = true;
    // The row count goes along with the columns, so a row change still waiting is shown here too,
    // and its flags can be reset.
    m_model->ShowColumns(Count(), static_cast<int>(m_columns.size()));
    m_rowsChanged = false;
    m_rowsAppendedOnly = true;
    for (std::size_t i = 0; i < m_columns.size(); ++i)
        m_table->setColumnWidth(static_cast<int>(i), m_columns[i].width);
    // m_quiet is a plain switch, not a counter. SyncSelection sets and clears it on its own, so it
    // is called after this section and not within it.
    m_quiet = false;
    SyncSelection();
}

void ListViewControl::ShowColours()
{
    QPalette palette = m_table->palette();
    // Base fills the area behind and below the rows; a cell's own background from CellData is
    // drawn over it.
    palette.setColor(QPalette::Base, ToColor(m_background));
    palette.setColor(QPalette::Text, ToColor(m_text));
    m_table->setPalette(palette);
    m_table->viewport()->setAutoFillBackground(true);
}

void ListViewControl::ApplyExtendedStyle()
{
    m_table->setShowGrid((m_exStyle & LVS_EX_GRIDLINES) != 0);
    // A new check box starts unticked.
    if (CheckBoxes())
        for (Item& item : m_items)
            if (!(item.state & LVIS_STATEIMAGEMASK))
                item.state |= INDEXTOSTATEIMAGEMASK(1);
    // Items that already have a state image keep it, so switching the check boxes off and on again
    // brings back the old ticks.
    ShowCells();
}

// ---- Items ---------------------------------------------------------------------------

void ListViewControl::ItemTexts::resize(std::size_t size)
{
    // Slots beyond the new size stay allocated, so their texts are cleared; otherwise a later
    // growth would bring them back. When growing, the loop has nothing to do.
    for (std::size_t i = size; i < std::min(m_size, kInline); ++i)
        m_inline[i].clear();
    // The first kInline texts live in the object itself and only the rest in m_more, which is
    // empty for items with few columns.
    m_more.resize(size > kInline ? size - kInline : 0);
    m_size = size;
}

void ListViewControl::ItemTexts::insertEmpty(std::size_t i)
{
    // Adds an empty text at the end and swaps it down to its place. Inserting at 1 into A, B, C
    // goes through A, B, C, empty and A, B, empty, C to A, empty, B, C. Swapping works alike for
    // inline texts and those in m_more.
    resize(m_size + 1);
    for (std::size_t j = m_size - 1; j > i; --j)
        std::swap((*this)[j], (*this)[j - 1]);
}

void ListViewControl::ItemTexts::erase(std::size_t i)
{
    // Swaps the text to the end, then cuts it off: erasing 0 from A, B, C gives B, C, A and then
    // B, C. There must be a text at i; with no texts at all, the size below would wrap round.
    for (std::size_t j = i; j + 1 < m_size; ++j)
        std::swap((*this)[j], (*this)[j + 1]);
    resize(m_size - 1);
}

LRESULT ListViewControl::NotifyItem(int code, int index, UINT oldState, UINT newState, UINT changed)
{
    // Returns the parent's answer, which matters for LVN_ITEMCHANGING and LVN_DELETEALLITEMS. An
    // index of -1, meaning no particular row, sends 0 as the item data.
    NMLISTVIEW nm{};
    nm.iItem = index;
    nm.iSubItem = 0;
    nm.uOldState = oldState;
    nm.uNewState = newState;
    nm.uChanged = changed;
    nm.lParam = Valid(index) ? At(index).data : 0;
    return NotifyParent(nm.hdr, code);
}

UINT ListViewControl::StateOf(int row) const
{
    // Selection and focus are not kept in the item but in m_selected and m_focused, so shifting or
    // clearing them needs no walk over the items. This puts the full Win32 state together again.
    return At(row).state | (m_selected.Contains(row) ? LVIS_SELECTED : 0) | (row == m_focused ? LVIS_FOCUSED : 0);
}

void ListViewControl::StoreState(int row, UINT state)
{
    // The reverse of StateOf: splits a full state into the three places. It notifies nobody, and
    // it takes the focus away only if this very row had it.
    m_selected.Set(row, (state & LVIS_SELECTED) != 0);
    if (state & LVIS_FOCUSED)
        m_focused = row;
    else if (m_focused == row)
        m_focused = -1;
    At(row).state = state & ~(LVIS_SELECTED | LVIS_FOCUSED);
}

void ListViewControl::ClearState(UINT clear)
{
    // Clears the bits for all rows at once and without notifications, unlike SetState.
    if (clear & LVIS_SELECTED)
        m_selected.Clear();
    if (clear & LVIS_FOCUSED)
        m_focused = -1;
}

void ListViewControl::RowsInserted(int row, int n)
{
    // Moves selection and focus along with their rows: focus on row 5 becomes 6 when one row goes
    // in at 5 or above. The new rows' own state is stored afterwards.
    m_selected.InsertRows(row, n);
    if (m_focused >= row)
        m_focused += n;
}

void ListViewControl::RowsRemoved(int row, int n)
{
    // Removing 2 rows at 3 moves focus from row 6 to 4, drops it if it was on 3 or 4, and leaves
    // it alone on row 2.
    m_selected.RemoveRows(row, n);
    if (m_focused >= row + n)
        m_focused -= n;
    else if (m_focused >= row)
        m_focused = -1;
}

// The way by which state changes reach the parent: it asks with LVN_ITEMCHANGING, stores, then
// reports with LVN_ITEMCHANGED. False means a bad row, a refusal, or a window destroyed on the
// way; a state that already holds counts as success and sends nothing.
bool ListViewControl::ChangeState(int index, UINT state, UINT mask)
{
    if (!Valid(index))
        return false;
    UINT old = StateOf(index);
    // Bits outside the mask keep their old value: a focused row given LVIS_SELECTED under the mask
    // LVIS_SELECTED ends up focused and selected.
    UINT now = (old & ~mask) | (state & mask);
    if (now == old)
        return true;
    // Copied to a local so that the window can be looked up again after the parent's handlers have
    // run.
    HWND hwnd = Handle();
    if (NotifyItem(LVN_ITEMCHANGING, index, old & mask, now & mask, LVIF_STATE) || !LookupWindow(hwnd) ||
        !Valid(index))
        return false;
    StoreState(index, now);
    // Only a state image is drawn from cell data. Callers show changes of selection and focus
    // through ShowSelection.
    if ((old ^ now) & LVIS_STATEIMAGEMASK)
        ShowCells();
    NotifyItem(LVN_ITEMCHANGED, index, old & mask, now & mask, LVIF_STATE);
    return LookupWindow(hwnd) != nullptr;
}

void ListViewControl::SetState(int index, UINT state, UINT mask)
{
    if (index == -1) {
        // The count is read anew on each turn, because the parent's handlers may add or remove
        // rows in between.
        for (int i = 0; i < Count() && Alive(); ++i)
            ChangeState(i, state, mask);
    } else if (Valid(index)) {
        // Only the items that hold the state are visited.
        if ((mask & LVIS_SELECTED) && (state & LVIS_SELECTED) && (Style() & LVS_SINGLESEL))
            for (int i = NextItem(-1, LVNI_SELECTED); i >= 0 && Alive(); i = NextItem(i, LVNI_SELECTED))
                if (i != index)
                    ChangeState(i, 0, LVIS_SELECTED);
        // The old focus is given up through ChangeState before the new row gets it, so the parent
        // hears of both sides.
        if ((mask & LVIS_FOCUSED) && (state & LVIS_FOCUSED))
            for (int i = NextItem(-1, LVNI_FOCUSED); i >= 0 && Alive(); i = NextItem(i, LVNI_FOCUSED))
                if (i != index)
                    ChangeState(i, 0, LVIS_FOCUSED);
        if (Alive())
            ChangeState(index, state, mask);
    }
    if (Alive())
        ShowSelection();
}

int ListViewControl::InsertItem(const LVITEM& lvi)
{
    // A place outside the list is moved to its nearest end: 50 in a list of 3 rows appends at 3,
    // and -3 inserts at 0.
    int index = std::clamp(lvi.iItem, 0, Count());
    Item item;
    // At least one text exists even before any column does; SortedPlace and FinishLabelEdit use
    // texts[0] without checking.
    item.texts.resize(std::max<std::size_t>(m_columns.size(), 1));
    // The pointer value -1 is Win32's LPSTR_TEXTCALLBACK, a marker and not an address, so it must
    // not be read as text.
    if ((lvi.mask & LVIF_TEXT) && lvi.pszText && lvi.pszText != reinterpret_cast<LPSTR>(-1))
        item.texts[0] = lvi.pszText;
    if (lvi.mask & LVIF_IMAGE)
        item.image = lvi.iImage;
    if (lvi.mask & LVIF_PARAM)
        item.data = lvi.lParam;
    if (lvi.mask & LVIF_STATE)
        item.state = lvi.state & lvi.stateMask;
    if (CheckBoxes() && !(item.state & LVIS_STATEIMAGEMASK))
        item.state |= INDEXTOSTATEIMAGEMASK(1);
    const DWORD style = Style();
    // A sorting style overrides the place asked for. This has to wait until the text is known.
    if (style & (LVS_SORTASCENDING | LVS_SORTDESCENDING))
        index = SortedPlace(item.texts[0]);
    // One item at most is focused, one at most selected in a single-selection list.
    UINT state = item.state;
    item.state = 0;
    // Takes focus, and in a single-selection list the selection, from the other rows before the
    // new row's state is stored; done later, it would wipe the new row's own bits.
    if (const UINT taken = (state & LVIS_FOCUSED) | ((style & LVS_SINGLESEL) ? state & LVIS_SELECTED : 0))
        ClearState(taken);
    if (index == Count()) {
        m_items.push_back(std::move(item));
    } else {
        m_items.insert(m_items.begin() + index, std::move(item));
        m_rowsAppendedOnly = false;
    }
    // The shift comes before StoreState. The other way round, the new row's selection would be
    // moved on to the row after it.
    RowsInserted(index, 1);
    StoreState(index, state);
    if (m_selectionMark >= index)
        ++m_selectionMark;
    ShowRowsChanged();
    // Sent last, when rows, selection and mark agree again. Only the local index is used
    // afterwards, so the handler is free to change the list.
    NotifyItem(LVN_INSERTITEM, index, 0, 0, 0);
    return index;
}

bool ListViewControl::SetItem(const LVITEM& lvi)
{
    if (!Valid(lvi.iItem) || lvi.iSubItem < 0)
        return false;
    Item& item = m_items[static_cast<std::size_t>(lvi.iItem)];
    if (lvi.mask & LVIF_TEXT) {
        // A text may be set for a column that does not exist yet: subitem 4 of an item with 2
        // texts makes it grow to 5, with empty texts between.
        if (static_cast<std::size_t>(lvi.iSubItem) >= item.texts.size())
            item.texts.resize(static_cast<std::size_t>(lvi.iSubItem) + 1);
        item.texts[static_cast<std::size_t>(lvi.iSubItem)] =
            lvi.pszText && lvi.pszText != reinterpret_cast<LPSTR>(-1) ? lvi.pszText : "";
        ShowCells(lvi.iItem);
    }
    // Image, data and state belong to the whole row, so for other subitems only the text counts.
    if (lvi.iSubItem != 0)
        return true;
    if (lvi.mask & LVIF_IMAGE) {
        item.image = lvi.iImage;
        ShowCells();
    }
    if (lvi.mask & LVIF_PARAM)
        item.data = lvi.lParam;
    // Comes last because it runs the parent's handlers, which may change m_items and leave the
    // reference to the item pointing nowhere.
    if (lvi.mask & LVIF_STATE)
        SetState(lvi.iItem, lvi.state, lvi.stateMask);
    return true;
}

bool ListViewControl::GetItem(LVITEM& lvi) const
{
    if (!Valid(lvi.iItem) || lvi.iSubItem < 0)
        return false;
    const Item& item = m_items[static_cast<std::size_t>(lvi.iItem)];
    // Focus and selection are not in the item, so the state is put together by StateOf and then
    // cut down to the bits asked for.
    if (lvi.mask & LVIF_STATE)
        lvi.state = StateOf(lvi.iItem) & lvi.stateMask;
    if (lvi.mask & LVIF_IMAGE)
        lvi.iImage = item.image;
    if (lvi.mask & LVIF_PARAM)
        lvi.lParam = item.data;
    // Last: an owner-data list asks its parent for the text.
    if ((lvi.mask & LVIF_TEXT) && lvi.pszText && lvi.cchTextMax > 0)
        CopyTextToBuffer(CellText(lvi.iItem, lvi.iSubItem), lvi.pszText, lvi.cchTextMax);
    return true;
}

bool ListViewControl::DeleteItem(int index)
{
    if (!Valid(index))
        return false;
    HWND hwnd = Handle();
    // Sent while the row is still there, so the parent can read its data and free what hangs on
    // it. The row is checked again afterwards, as the handler may have deleted rows itself.
    NotifyItem(LVN_DELETEITEM, index, 0, 0, 0);
    if (!LookupWindow(hwnd) || !Valid(index))
        return false;
    m_items.erase(m_items.begin() + index);
    RowsRemoved(index, 1);
    // The mark disappears with its own row and moves up by one when a row above it goes.
    if (m_selectionMark == index)
        m_selectionMark = -1;
    else if (m_selectionMark > index)
        --m_selectionMark;
    m_rowsAppendedOnly = false;
    ShowRowsChanged();
    return true;
}

bool ListViewControl::SetItemCount(int count, DWORD flags)
{
    count = std::max(count, 0);
    const int old = Count();
    try {
        // For a list that stores its own texts the count is only a hint for memory; no rows
        // appear.
        if (!OwnerData()) {
            m_items.reserve(static_cast<std::size_t>(count));
            return true;
        }
        // Owner-data rows are still kept as items, without texts, to hold their state. Adding rows
        // at the end leaves the selection valid as it is.
        if (count > old)
            m_items.resize(static_cast<std::size_t>(count));
    } catch (const std::bad_alloc&) {
        // More rows than memory holds: the list stays as it was.
        return false;
    }
    if (count < old) {
        m_items.erase(m_items.begin() + count, m_items.end());
        // Shrinking from 10 rows to 6 removes 4 rows from row 6 on; focus, selection or mark there
        // is lost. No LVN_DELETEITEM is sent for them.
        RowsRemoved(count, old - count);
        if (m_selectionMark >= count)
            m_selectionMark = -1;
        m_rowsAppendedOnly = false;
    }
    ShowRowsChanged();
    if (!(flags & LVSICF_NOINVALIDATEALL))
        ShowCells();
    return true;
}

std::string ListViewControl::CellText(int row, int column) const
{
    if (!Valid(row) || column < 0)
        return std::string();
    // This calls into the parent, so a caller that goes on using the row must check afterwards
    // that window and row still exist.
    if (OwnerData())
        return OwnerText(row, column);
    const ItemTexts& texts = At(row).texts;
    // An item can hold fewer texts than there are columns, since appending a column adds none; the
    // missing ones read as empty.
    return static_cast<std::size_t>(column) < texts.size() ? texts[static_cast<std::size_t>(column)] : std::string();
}

std::string ListViewControl::OwnerText(int row, int column) const
{
    // The owner copies the text into the buffer or points the item at a
    // text of its own.
    std::array<char, 260> buffer{};
    NMLVDISPINFO info{};
    info.item.mask = LVIF_TEXT;
    info.item.iItem = row;
    info.item.iSubItem = column;
    info.item.pszText = buffer.data();
    info.item.cchTextMax = static_cast<int>(buffer.size());
    info.item.lParam = At(row).data;
    // If the parent does not answer, the zeroed buffer stays as it is and reads as an empty text.
    NotifyParent(info.hdr, LVN_GETDISPINFO);
    const char* text = info.item.pszText;
    if (!text || text == reinterpret_cast<LPSTR>(-1))
        return std::string();
    // A text that fills all 260 bytes may have no terminator, so the length is limited to the
    // buffer. A text of the owner's own has no known size and must end in a zero.
    if (text == buffer.data())
        return std::string(text, strnlen(text, buffer.size()));
    return std::string(text);
}

void ListViewControl::DeleteAllItems()
{
    HWND hwnd = Handle();
    // A nonzero answer means that the parent does not want an LVN_DELETEITEM for each row.
    bool quietly = NotifyItem(LVN_DELETEALLITEMS, -1, 0, 0, 0) != 0;
    if (!LookupWindow(hwnd))
        return;
    // The rows are only cleared after the loop, so every handler still finds its item and data in
    // place.
    if (!quietly)
        for (int i = 0; i < Count() && LookupWindow(hwnd); ++i)
            NotifyItem(LVN_DELETEITEM, i, 0, 0, 0);
    if (!LookupWindow(hwnd))
        return;
    m_items.clear();
    ClearState(LVIS_SELECTED | LVIS_FOCUSED);
    m_selectionMark = -1;
    m_rowsAppendedOnly = false;
    ShowRowsChanged();
}

int ListViewControl::InsertColumn(int index, const LVCOLUMN& lvc)
{
    index = std::clamp(index, 0, static_cast<int>(m_columns.size()));
    Column column;
    if ((lvc.mask & LVCF_TEXT) && lvc.pszText)
        column.text = lvc.pszText;
    if (lvc.mask & LVCF_FMT)
        column.format = lvc.fmt;
    if (lvc.mask & LVCF_WIDTH)
        column.width = lvc.cx;
    // Stored before the texts are shifted, so the size tested below includes the new column. A
    // column added at the end needs no shift, and neither do items with no text at that position.
    m_columns.insert(m_columns.begin() + index, column);
    // The items' texts keep following their columns.
    if (index < static_cast<int>(m_columns.size()) - 1)
        for (Item& item : m_items)
            if (static_cast<std::size_t>(index) < item.texts.size())
                item.texts.insertEmpty(static_cast<std::size_t>(index));
    ShowColumns();
    return index;
}

bool ListViewControl::DeleteColumn(int index)
{
    if (index < 0 || index >= static_cast<int>(m_columns.size()))
        return false;
    m_columns.erase(m_columns.begin() + index);
    // An item's only text is never erased, since other code relies on texts[0]. With two or more
    // texts, deleting column 0 makes the next text the label.
    for (Item& item : m_items)
        if (static_cast<std::size_t>(index) < item.texts.size() && (index > 0 || item.texts.size() > 1))
            item.texts.erase(static_cast<std::size_t>(index));
    ShowColumns();
    return true;
}

int ListViewControl::SortedPlace(const std::string& text) const
{
    // A binary search that depends on the rows being in order already. A text equal to existing
    // ones goes after them: for c in a, c, c, e the search narrows to 3, behind both. SetItem does
    // not move a row whose text it changes.
    QString key = ToQt(text);
    bool descending = Style() & LVS_SORTDESCENDING;
    int low = 0;
    int high = Count();
    while (low < high) {
        int middle = low + (high - low) / 2;
        int order = key.compare(ToQt(At(middle).texts[0]), Qt::CaseInsensitive);
        if (descending ? order > 0 : order < 0)
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

// Finds the next row after start, or before it with LVNI_ABOVE, that has the wanted state; -1 if
// there is none. A start of -1 begins at the first row, as start itself is not looked at.
int ListViewControl::NextItem(int start, UINT flags) const
{
    const UINT wanted = flags & (LVNI_SELECTED | LVNI_FOCUSED);
    const bool above = (flags & LVNI_ABOVE) != 0;
    // The one focused row, when it lies on the side looked at.
    if (wanted & LVNI_FOCUSED) {
        const bool side = above ? m_focused < std::min(start, Count()) : m_focused > start;
        // With both flags given, the focused row counts only if it is selected too.
        const bool selected = !(wanted & LVNI_SELECTED) || m_selected.Contains(m_focused);
        return m_focused >= 0 && side && selected ? m_focused : -1;
    }
    if (wanted & LVNI_SELECTED)
        return above ? m_selected.Previous(std::min(start, Count())) : m_selected.Next(start);
    // With no state asked for, the neighbour is the answer: from row 4 of 5 there is none below,
    // and row 3 above.
    const int next = above ? std::min(start, Count()) - 1 : std::max(start + 1, 0);
    return next >= 0 && next < Count() ? next : -1;
}

// ---- The user's input ----------------------------------------------------------------

void ListViewControl::UserSelectionChanged()
{
    // Turns what the user did in the table into Win32 state changes, in this order: rows no longer
    // selected, the old focus, the current row, then the other newly selected rows.
    if (m_quiet || !Alive())
        return;
    // Keeps this object alive to the end of the method even if a handler destroys the window; the
    // Alive() tests then stop the remaining work.
    std::shared_ptr<ControlWindow> keep = shared_from_this();
    // The widget's selection as runs of rows, without a look at every row.
    std::vector<RowRanges::Run> runs;
    // Qt's bottom row is included in the range, a run's end is not: rows 2 to 4 become the run 2
    // to 5. The limits keep out rows the list no longer has.
    for (const QItemSelectionRange& range : m_table->selectionModel()->selection())
        runs.emplace_back(std::max(range.top(), 0), std::min(range.bottom() + 1, Count()));
    const RowRanges selected = RowRanges::FromRuns(std::move(runs));
    int current = m_table->currentIndex().row();
    if (!Valid(current))
        current = -1;

    // Rows are collected first and changed afterwards, because ChangeState alters m_selected,
    // which must not happen while it is being walked. With 1, 2, 3 selected before and 3, 4 now,
    // this finds 1 and 2.
    std::vector<int> changed;
    m_selected.ForEachMissingFrom(selected, [&](int row) { changed.push_back(row); });
    for (int i : changed)
        if (Alive())
            ChangeState(i, 0, LVIS_SELECTED);
    int focused = m_focused;
    if (Alive() && focused >= 0 && focused != current)
        ChangeState(focused, 0, LVIS_FOCUSED);
    if (Alive() && current >= 0) {
        // Focus and selection of the current row change together, so the parent gets one pair of
        // notifications for it and not two.
        UINT want = LVIS_FOCUSED | (selected.Contains(current) ? LVIS_SELECTED : 0);
        ChangeState(current, want, LVIS_FOCUSED | LVIS_SELECTED);
        if (selected.Contains(current))
            m_selectionMark = current;
    }
    // Compared again with m_selected as it is now, since the handlers called so far may have
    // changed it. The current row is left out: if the parent refused it, it is not asked a second
    // time.
    changed.clear();
    if (Alive())
        selected.ForEachMissingFrom(m_selected, [&](int row) {
            if (row != current)
                changed.push_back(row);
        });
    for (int i : changed)
        if (Alive() && Valid(i))
            ChangeState(i, LVIS_SELECTED, LVIS_SELECTED);
    if (Alive()) {
        // Shown at once, so a row whose change was refused goes back to its old look in the table.
        ShowSelection();
        Sync();
    }
}

void ListViewControl::UserCheckChanged(int row, bool ticked)
{
    if (m_quiet || !Valid(row) || !CheckBoxes())
        return;
    std::shared_ptr<ControlWindow> keep = shared_from_this();
    // State image 2 is the ticked box and 1 the empty one; the mask leaves selection and focus
    // alone.
    ChangeState(row, INDEXTOSTATEIMAGEMASK(ticked ? 2 : 1), LVIS_STATEIMAGEMASK);
    // A refused change shows the old state again.
    if (Alive())
        ShowCells();
}

void ListViewControl::Clicked(int code, QPoint point)
{
    if (!Alive())
        return;
    std::shared_ptr<ControlWindow> keep = shared_from_this();
    NMITEMACTIVATE nm{};
    LVHITTESTINFO hit{};
    hit.pt = POINT{point.x(), point.y()};
    LRESULT item;
    // Uses the control's own hit test, which syncs the rows first. A click on empty space gives
    // row -1 and data 0, and is still reported.
    Proc(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit), &item);
    nm.iItem = hit.iItem;
    nm.iSubItem = hit.iSubItem;
    nm.ptAction = hit.pt;
    if (Valid(hit.iItem))
        nm.lParam = m_items[static_cast<std::size_t>(hit.iItem)].data;
    NotifyParent(nm.hdr, code);
}

void ListViewControl::ColumnClicked(int column)
{
    // Looked at on every click, because the constructor sets the header's own switch only once,
    // from the style at that time.
    if (Style() & LVS_NOSORTHEADER)
        return;
    NMLISTVIEW nm{};
    nm.iItem = -1;
    nm.iSubItem = column;
    NotifyParent(nm.hdr, LVN_COLUMNCLICK);
}

// ---- Label editing -------------------------------------------------------------------

HWND ListViewControl::BeginLabelEdit(int index)
{
    // Only one label can be edited at a time, so an open edit is cancelled first. That runs the
    // parent's code, hence the checks that follow.
    if (m_labelEdit)
        FinishLabelEdit(false);
    if (!Alive() || !Valid(index) || !(Style() & LVS_EDITLABELS))
        return nullptr;
    HWND hwnd = Handle();
    // For an owner-data list this asks the parent, so window and row are checked once more.
    std::string text = CellText(index, 0);
    if (!LookupWindow(hwnd) || !Valid(index))
        return nullptr;
    NMLVDISPINFO info{};
    info.item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_STATE;
    info.item.iItem = index;
    info.item.pszText = text.data();
    // The size includes the terminator: a label of 3 characters gives 4.
    info.item.cchTextMax = static_cast<int>(text.size()) + 1;
    info.item.lParam = m_items[static_cast<std::size_t>(index)].data;
    info.item.state = StateOf(index);
    // A nonzero answer forbids the edit.
    if (NotifyParent(info.hdr, LVN_BEGINLABELEDIT) || !LookupWindow(hwnd) || !Valid(index))
        return nullptr;

    // LVM_GETITEMRECT takes the kind of rectangle wanted in the left field and then overwrites all
    // four fields with the result.
    RECT r{LVIR_LABEL, 0, 0, 0};
    LRESULT ignored;
    Proc(LVM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r), &ignored);
    auto createEditor = GetFrameworkHooks().createLabelEditor;
    // The editor gets a shared cell holding a pointer to this control, not the bare pointer.
    // Setting the cell to null cuts the editor off, which FinishLabelEdit and the destructor do.
    auto link = std::make_shared<LabelEditOwner*>(this);
    // The edit covers the label but is at least 40 pixels wide, so a label 25 wide still leaves
    // room to type. For a child window the menu argument carries its id, here 1.
    HWND edit = createEditor ? createEditor(WindowCreateStruct(0, WC_EDIT, text.c_str(),
                                                               WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL,
                                                               r.left, r.top, std::max(r.right - r.left, 40),
                                                               r.bottom - r.top, hwnd, reinterpret_cast<HMENU>(1)),
                                            link)
                             : nullptr;
    if (!edit)
        return nullptr;
    if (HFONT font = reinterpret_cast<HFONT>(::SendMessage(hwnd, WM_GETFONT)))
        ::SendMessage(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font));
    // All three are set before the focus moves, since the focus change can run code that asks for
    // the edit or ends it.
    m_labelLink = link;
    m_labelEdit = edit;
    m_labelItem = index;
    ::SetFocus(m_labelEdit);
    ::SendMessage(m_labelEdit, EM_SETSEL, 0, -1);
    // The field is read, not the local, so the answer is null if the edit has already been ended
    // meanwhile.
    return m_labelEdit;
}

void ListViewControl::FinishLabelEdit(bool accept)
{
    HWND edit = m_labelEdit;
    // Ending the edit runs the parent's handlers, and these may try to end it again; m_endingLabel
    // turns such a nested call away.
    if (m_endingLabel || !LookupWindow(edit))
        return;
    std::shared_ptr<ControlWindow> keep = shared_from_this();
    m_endingLabel = true;
    HWND hwnd = Handle();
    int length = ::GetWindowTextLength(edit);
    // One byte more than the text for the terminator that GetWindowText writes; the resize below
    // takes it off again.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    ::GetWindowText(edit, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    // From here on the editor can no longer call this control, whatever happens to its focus.
    if (m_labelLink)
        *m_labelLink = nullptr;

    NMLVDISPINFO info{};
    info.item.mask = LVIF_TEXT;
    info.item.iItem = m_labelItem;
    // A null text is how the parent learns that the edit was cancelled.
    info.item.pszText = accept ? text.data() : nullptr;
    info.item.cchTextMax = accept ? length + 1 : 0;
    if (Valid(m_labelItem))
        info.item.lParam = m_items[static_cast<std::size_t>(m_labelItem)].data;
    LRESULT take = NotifyParent(info.hdr, LVN_ENDLABELEDIT);
    // The parent may have destroyed the list in its handler; then nothing more is stored or
    // posted.
    if (LookupWindow(hwnd)) {
        // An owner-data list's owner keeps the new label itself.
        if (accept && take && Valid(m_labelItem) && !OwnerData()) {
            m_items[static_cast<std::size_t>(m_labelItem)].texts[0] = text;
            ShowCells();
        }
        m_labelEdit = nullptr;
        m_labelItem = -1;
        m_endingLabel = false;
        // The list takes the focus back only from the edit itself. If the user has clicked
        // elsewhere, it stays there.
        if (::GetFocus() == edit)
            ::SetFocus(hwnd);
        // The edit goes once its own message has been handled.
        ::ShowWindow(edit, SW_HIDE);
        ::PostMessage(hwnd, g_endLabelEdit, reinterpret_cast<WPARAM>(edit), 0);
    }
}

// ---- Messages ------------------------------------------------------------------------

bool ListViewControl::Proc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // The casts keep negative values, so a wParam of all ones becomes -1, which some messages use
    // for every item or none.
    int index = static_cast<int>(static_cast<INT_PTR>(wParam));
    switch (message) {
    case LVM_SETCOLUMNWIDTH:
    case LVM_GETITEMRECT:
    case LVM_HITTEST:
    case LVM_ENSUREVISIBLE:
    case LVM_GETTOPINDEX:
    case LVM_REDRAWITEMS:
        // These read or move what the widget shows.
        Sync();
        break;
    default:
        break;
    }
    // The number is known only at run time and cannot be a case label. The second test keeps
    // message 0 from matching if registration failed.
    if (message == g_endLabelEdit && g_endLabelEdit) {
        auto edit = reinterpret_cast<HWND>(wParam);
        // Time has passed since the message was posted, so the handle is destroyed only if it is
        // still a window, is a child of this list and is not the label edit now in use.
        if (LookupWindow(edit) && edit != m_labelEdit && ::GetParent(edit) == Handle())
            ::DestroyWindow(edit);
        *result = 0;
        return true;
    }
    switch (message) {
    case WM_SETREDRAW:
        // With redrawing off the widget is shown nothing new; back on, it is
        // shown what changed, and draws again only what that touches (the
        // widget's own switch would draw all of it).
        m_redraw = wParam != 0;
        // Posts nothing when no change is waiting.
        if (m_redraw && (m_rowsChanged || m_selectionChanged || m_cellsChanged))
            ScheduleSync();
        *result = 0;
        return true;
    case LVM_GETITEMCOUNT:
        *result = Count();
        return true;
    case LVM_INSERTITEM:
        *result = lParam ? InsertItem(*reinterpret_cast<const LVITEM*>(lParam)) : -1;
        return true;
    case LVM_SETITEM:
        *result = lParam && SetItem(*reinterpret_cast<const LVITEM*>(lParam)) ? TRUE : FALSE;
        return true;
    case LVM_GETITEM:
        *result = lParam && GetItem(*reinterpret_cast<LVITEM*>(lParam)) ? TRUE : FALSE;
        return true;
    case LVM_SETITEMTEXT: {
        if (!lParam) {
            *result = FALSE;
            return true;
        }
        // Works on a copy, so the caller's structure stays as it was. The row comes from wParam,
        // the subitem from the structure.
        LVITEM lvi = *reinterpret_cast<const LVITEM*>(lParam);
        lvi.iItem = index;
        lvi.mask = LVIF_TEXT;
        *result = SetItem(lvi) ? TRUE : FALSE;
        return true;
    }
    case LVM_GETITEMTEXT: {
        auto* lvi = reinterpret_cast<LVITEM*>(lParam);
        if (!lvi || !Valid(index) || !lvi->pszText || lvi->cchTextMax <= 0) {
            *result = 0;
            return true;
        }
        // The copy has the same text pointer, so GetItem writes straight into the caller's buffer,
        // whose length is then measured, while the other fields stay untouched.
        LVITEM query = *lvi;
        query.iItem = index;
        query.mask = LVIF_TEXT;
        GetItem(query);
        *result = static_cast<LRESULT>(std::strlen(lvi->pszText));
        return true;
    }
    case LVM_SETITEMSTATE: {
        auto* lvi = reinterpret_cast<const LVITEM*>(lParam);
        if (!lvi || (index != -1 && !Valid(index))) {
            *result = FALSE;
            return true;
        }
        SetState(index, lvi->state, lvi->stateMask);
        *result = TRUE;
        return true;
    }
    case LVM_GETITEMSTATE:
        *result = Valid(index) ? static_cast<LRESULT>(StateOf(index) & static_cast<UINT>(lParam)) : 0;
        return true;
    case LVM_DELETEITEM:
        *result = DeleteItem(index) ? TRUE : FALSE;
        return true;
    case LVM_DELETEALLITEMS:
        DeleteAllItems();
        *result = TRUE;
        return true;
    // Here wParam is the number of rows, not an index.
    case LVM_SETITEMCOUNT:
        *result = SetItemCount(index, static_cast<DWORD>(lParam)) ? TRUE : FALSE;
        return true;
    case LVM_GETNEXTITEM:
        *result = NextItem(index, static_cast<UINT>(LOWORD(static_cast<DWORD>(lParam))));
        return true;
    case LVM_GETSELECTEDCOUNT:
        *result = m_selected.Count();
        return true;
    case LVM_GETSELECTIONMARK:
        *result = m_selectionMark;
        return true;
    case LVM_SETSELECTIONMARK: {
        int previous = m_selectionMark;
        m_selectionMark = static_cast<int>(lParam);
        *result = previous;
        return true;
    }
    case LVM_INSERTCOLUMN:
        *result = lParam ? InsertColumn(index, *reinterpret_cast<const LVCOLUMN*>(lParam)) : -1;
        return true;
    case LVM_DELETECOLUMN:
        *result = DeleteColumn(index) ? TRUE : FALSE;
        return true;
    case LVM_SETCOLUMN:
    case LVM_GETCOLUMN: {
        auto* lvc = reinterpret_cast<LVCOLUMN*>(lParam);
        if (!lvc || index < 0 || index >= static_cast<int>(m_columns.size())) {
            *result = FALSE;
            return true;
        }
        Column& column = m_columns[static_cast<std::size_t>(index)];
        if (message == LVM_SETCOLUMN) {
            if ((lvc->mask & LVCF_TEXT) && lvc->pszText)
                column.text = lvc->pszText;
            if (lvc->mask & LVCF_FMT)
                column.format = lvc->fmt;
            if (lvc->mask & LVCF_WIDTH)
                column.width = lvc->cx;
            // Goes through the full column display even for a new text only, so the header,
            // alignment and width agree with the stored column.
            ShowColumns();
        } else {
            if ((lvc->mask & LVCF_TEXT) && lvc->pszText && lvc->cchTextMax > 0) {
                // Leaves one byte for the terminator: a heading of 10 characters in a buffer of 5
                // gives 4 characters and a zero.
                int n = std::min(static_cast<int>(column.text.size()), lvc->cchTextMax - 1);
                std::memcpy(lvc->pszText, column.text.data(), static_cast<std::size_t>(n));
                lvc->pszText[n] = '\0';
            }
            if (lvc->mask & LVCF_FMT)
                lvc->fmt = column.format;
            if (lvc->mask & LVCF_WIDTH)
                lvc->cx = column.width;
            if (lvc->mask & LVCF_SUBITEM)
                lvc->iSubItem = index;
        }
        *result = TRUE;
        return true;
    }
    case LVM_SETCOLUMNWIDTH: {
        if (index < 0 || index >= static_cast<int>(m_columns.size())) {
            *result = FALSE;
            return true;
        }
        // The width is a signed 16-bit number in the low word, so 0xFFFF reads as -1,
        // LVSCW_AUTOSIZE, and 0xFFFE as -2, LVSCW_AUTOSIZE_USEHEADER.
        int requested = static_cast<int>(static_cast<SHORT>(LOWORD(static_cast<DWORD>(lParam))));
        int width = requested;
        // The width is stored right here, so the signals from the resizing are not needed.
        m_quiet = true;
        if (requested == LVSCW_AUTOSIZE || requested == LVSCW_AUTOSIZE_USEHEADER) {
            m_table->resizeColumnToContents(index);
            width = m_table->columnWidth(index);
            if (requested == LVSCW_AUTOSIZE_USEHEADER)
                width = std::max(width, m_table->horizontalHeader()->sectionSizeHint(index));
        }
        m_columns[static_cast<std::size_t>(index)].width = width;
        m_table->setColumnWidth(index, width);
        m_quiet = false;
        *result = TRUE;
        return true;
    }
    case LVM_GETCOLUMNWIDTH:
        *result = index >= 0 && index < static_cast<int>(m_columns.size())
                      ? m_columns[static_cast<std::size_t>(index)].width
                      : 0;
        return true;
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
        DWORD previous = m_exStyle;
        // A mask of 0 means all bits. Otherwise only masked bits change: style 0x21 with mask 0x01
        // and value 0 becomes 0x20.
        DWORD mask = wParam ? static_cast<DWORD>(wParam) : 0xFFFFFFFF;
        m_exStyle = (m_exStyle & ~mask) | (static_cast<DWORD>(lParam) & mask);
        ApplyExtendedStyle();
        *result = static_cast<LRESULT>(previous);
        return true;
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
        *result = static_cast<LRESULT>(m_exStyle);
        return true;
    case LVM_SETBKCOLOR:
        // The background has to be a real colour, so CLR_NONE falls back to the system's window
        // colour. The text background below may stay CLR_NONE, which CellData understands.
        m_background = static_cast<COLORREF>(lParam) == CLR_NONE ? ::GetSysColor(COLOR_WINDOW)
                                                                 : static_cast<COLORREF>(lParam);
        ShowColours();
        *result = TRUE;
        return true;
    case LVM_GETBKCOLOR:
        *result = static_cast<LRESULT>(m_background);
        return true;
    case LVM_SETTEXTCOLOR:
    case LVM_SETTEXTBKCOLOR:
        (message == LVM_SETTEXTCOLOR ? m_text : m_textBackground) = static_cast<COLORREF>(lParam);
        ShowColours();
        ShowCells();
        *result = TRUE;
        return true;
    case LVM_GETTEXTCOLOR:
        *result = static_cast<LRESULT>(m_text);
        return true;
    case LVM_GETTEXTBKCOLOR:
        *result = static_cast<LRESULT>(m_textBackground);
        return true;
    case LVM_SETIMAGELIST: {
        if (index < 0 || index > 2) {
            *result = 0;
            return true;
        }
        // The old list is handed back to the caller and not destroyed here.
        HIMAGELIST previous = m_images[index];
        m_images[index] = reinterpret_cast<HIMAGELIST>(lParam);
        ShowCells();
        *result = reinterpret_cast<LRESULT>(previous);
        return true;
    }
    case LVM_GETIMAGELIST:
        *result = index >= 0 && index <= 2 ? reinterpret_cast<LRESULT>(m_images[index]) : 0;
        return true;
    case LVM_GETITEMRECT: {
        auto* r = reinterpret_cast<RECT*>(lParam);
        if (!r || !Valid(index) || m_model->columnCount() == 0) {
            *result = FALSE;
            return true;
        }
        // Read before the rectangle is overwritten, as the request shares the field with the
        // answer.
        int code = r->left;
        QRect first = m_table->visualRect(m_table->model()->index(index, 0));
        QRect last = m_table->visualRect(m_table->model()->index(index, m_model->columnCount() - 1));
        // The whole row spans from its first to its last cell; any other code gets the first cell
        // only.
        QRect area = code == LVIR_BOUNDS ? first.united(last) : first;
        HWND__* w = LookupWindow(Handle());
        QPoint offset = m_table->viewport()->mapTo(w->m_widget, QPoint(0, 0)) -
                        windowsystem::ClientRectInWidget(w).topLeft();
        // Qt's right() and bottom() are the last pixels inside, while a RECT ends one past them. A
        // cell 100 wide at 0 has right() 99 and gives 100, hence the added 1 below.
        area.translate(offset);
        *r = RECT{area.left(), area.top(), area.right() + 1, area.bottom() + 1};
        *result = TRUE;
        return true;
    }
    case LVM_HITTEST: {
        auto* hit = reinterpret_cast<LVHITTESTINFO*>(lParam);
        if (!hit) {
            *result = -1;
            return true;
        }
        HWND__* w = LookupWindow(Handle());
        // The reverse of ClientPoint: from the client area to the window's widget, then into the
        // viewport.
        QPoint inWidget = QPoint(hit->pt.x, hit->pt.y) + windowsystem::ClientRectInWidget(w).topLeft();
        QPoint inView = m_table->viewport()->mapFrom(w->m_widget, inWidget);
        // The table is asked only for points within the viewport, so a point on the header does
        // not count as a row.
        QModelIndex at = m_table->viewport()->rect().contains(inView) ? m_table->indexAt(inView) : QModelIndex();
        hit->iItem = at.isValid() ? at.row() : -1;
        hit->iSubItem = at.isValid() ? at.column() : 0;
        hit->flags = at.isValid() ? LVHT_ONITEMLABEL : LVHT_NOWHERE;
        *result = hit->iItem;
        return true;
    }
    case LVM_ENSUREVISIBLE:
        // Without columns there is no valid index to scroll to. The answer only says whether the
        // row exists.
        if (Valid(index) && m_model->columnCount() > 0)
            m_table->scrollTo(m_table->model()->index(index, 0));
        *result = Valid(index) ? TRUE : FALSE;
        return true;
    case LVM_GETTOPINDEX: {
        // rowAt gives -1 when no row is there, as in an empty list; the answer is then 0.
        int top = m_table->rowAt(0);
        *result = top < 0 ? 0 : top;
        return true;
    }
    case LVM_GETCOUNTPERPAGE: {
        // The lower limit of 1 prevents a division by zero. Only whole rows count: a viewport 410
        // high with rows of 20 gives 20.
        int rowHeight = std::max(1, m_table->verticalHeader()->defaultSectionSize());
        *result = m_table->viewport()->height() / rowHeight;
        return true;
    }
    case LVM_REDRAWITEMS:
        m_table->viewport()->update();
        *result = TRUE;
        return true;
    // A negative index cancels an open edit and answers null.
    case LVM_EDITLABEL:
        *result = reinterpret_cast<LRESULT>(index < 0 ? (FinishLabelEdit(false), nullptr) : BeginLabelEdit(index));
        return true;
    case LVM_GETEDITCONTROL:
        *result = reinterpret_cast<LRESULT>(LookupWindow(m_labelEdit));
        return true;
    // The focus change is only reported to the parent here; false leaves the message itself
    // unanswered. The same goes for WM_KILLFOCUS.
    case WM_SETFOCUS: {
        NMHDR header{};
        NotifyParent(header, NM_SETFOCUS);
        return false;
    }
    case WM_KILLFOCUS: {
        NMHDR header{};
        NotifyParent(header, NM_KILLFOCUS);
        return false;
    }
    default:
        return false;
    }
}

/*
 * Exercises list controls in report style through three views of the same data: the control's own
 * calls, the notifications its parent or the control itself receives, and the Qt table that shows
 * the rows. The control's state changes at once, while the table catches up when events run, so
 * the tests call ProcessEvents before they look at or click on rows. The parent's answers are
 * adjustable, which lets a test refuse a change, supply texts or destroy the list in the middle of
 * a notification. Larger tests compare the control with a plain model or count paints.
 */
#include "platform/ui/framework/CListCtrl.h"

#include "platform/ui/framework/CEdit.h"
#include "platform/ui/winapi/windowapi.h"
#include "tests/platform/ui/ControlTestSupport.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

// One item change as the control reported it. In the numbers the tests compare, 1 is focused, 2 is
// selected and 3 is both; 0x1000 and 0x2000 are the state images of an unticked and a ticked box.
struct Change {
    int item;
    UINT oldState;
    UINT newState;
    bool operator==(const Change& o) const { return item == o.item && oldState == o.oldState && newState == o.newState; }
};

// A list control of the program that hears of its own item changes, as the
// layer list does.
class LayerList : public CListCtrl {
public:
    void OnItemChanged(NMHDR* header, LRESULT* result)
    {
        // The cast holds because the map below routes only LVN_ITEMCHANGED here, and its header is
        // the start of an NMLISTVIEW.
        auto* nm = reinterpret_cast<NMLISTVIEW*>(header);
        m_changes.push_back({nm->iItem, nm->uOldState, nm->uNewState});
        *result = 0;
    }
    std::vector<Change> m_changes;
    DECLARE_MESSAGE_MAP()
};

// Reflection sends the notification back to the control that caused it, so the list hears of its
// own changes without help from its parent.
BEGIN_MESSAGE_MAP(LayerList, CListCtrl)
    ON_NOTIFY_REFLECT(LVN_ITEMCHANGED, OnItemChanged)
END_MESSAGE_MAP()

QTableView* Table(const CListCtrl& list)
{
    // Valid for a list that has its window; the widget behind the handle is taken to be a table.
    return static_cast<QTableView*>(ControlWidget(list.m_hWnd));
}

// Where a row shows; the widget shows new rows once the event loop has run,
// as it has before the user can click on them.
QPoint RowPoint(const CListCtrl& list, int row, int column = 0)
{
    ProcessEvents();
    QTableView* table = Table(list);
    return table->visualRect(table->model()->index(row, column)).center();
}

class ListCtrlTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(CreateTestWindow(m_parent, 400, 300)); }

    // Three rows with check boxes and at most one selected. The column comes before the rows,
    // because report style shows texts in columns.
    void MakeLayerList()
    {
        ASSERT_TRUE(m_layers.Create(LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOCOLUMNHEADER | WS_VISIBLE,
                                    CRect(0, 0, 200, 200), &m_parent, 32930));
        m_layers.SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
        m_layers.InsertColumn(0, "", LVCFMT_LEFT, 180);
        for (const char* name : {"Roads", "Schools", "Temples"})
            m_layers.InsertItem(m_layers.GetItemCount(), name);
        // Building the list may already report changes, so the record starts empty for the test.
        m_layers.m_changes.clear();
    }

    // Declared before the list so that the parent is destroyed after it.
    NotifiedParent m_parent;
    LayerList m_layers;
};

TEST_F(ListCtrlTest, AClickOnARowMovesSelectionAndFocusInThePlatformsSteps)
{
    MakeLayerList();
    m_layers.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // Selection and focus set in one call are told as one change, from 0 to 3.
    EXPECT_EQ(m_layers.m_changes, (std::vector<Change>{{0, 0, 3}}));
    m_layers.m_changes.clear();

    ClickWidget(Table(m_layers)->viewport(), RowPoint(m_layers, 1));
    // A click tells three changes: row 0 loses its selection (2 to 0), then its focus (1 to 0),
    // and row 1 then gains both at once (0 to 3).
    EXPECT_EQ(m_layers.m_changes, (std::vector<Change>{{0, 2, 0}, {0, 1, 0}, {1, 0, 3}}));
    EXPECT_EQ(m_layers.GetNextItem(-1, LVNI_SELECTED), 1);
    EXPECT_EQ(m_layers.GetSelectedCount(), 1u);
}

// A parent may destroy the list while the list tells it of a change: the
// list's own handling then ends on an object that is still there.
TEST_F(ListCtrlTest, AListItsParentDestroysWhileTellingOfAChangeEndsItsHandlingSafely)
{
    MakeLayerList();
    // Keeps the parent's usual handler, so that the replacement can pass everything on to it and
    // the test can put it back.
    const auto recordAndAnswer = m_parent.m_answer;
    // The handle is tested so that the window is destroyed once. The notification is still passed
    // on afterwards, which is how the parent's count includes it.
    m_parent.m_answer = [&](UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
        if (message == WM_NOTIFY && static_cast<int>(reinterpret_cast<NMHDR*>(lParam)->code) == LVN_ITEMCHANGED &&
            m_layers.m_hWnd)
            m_layers.DestroyWindow();
        return recordAndAnswer(message, wParam, lParam, result);
    };
    m_layers.SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    EXPECT_EQ(m_layers.m_hWnd, nullptr);
    EXPECT_EQ(m_parent.Count(LVN_ITEMCHANGED), 1) << "no change is told after the list is gone";
    // The replacement refers to local variables of this test, so it must not stay in the parent
    // after they are gone.
    m_parent.m_answer = recordAndAnswer;
}

TEST_F(ListCtrlTest, HomeAndEndGoToTheFirstAndTheLastRowAndShowIt)
{
    MakeLayerList();
    // With the three from the set-up this makes 43 rows, so the last index is 42.
    for (int i = 0; i < 40; ++i)
        m_layers.InsertItem(m_layers.GetItemCount(), "Hang Bac");
    const int last = m_layers.GetItemCount() - 1;
    m_layers.SetFocus();
    m_layers.SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    QTableView* table = Table(m_layers);
    // True when the whole rectangle of the row lies in the viewport; a row cut at the edge does
    // not count.
    const auto shown = [table](int row) {
        return table->viewport()->rect().contains(table->visualRect(table->model()->index(row, 0)));
    };

    // The key goes to the table while the checks ask the control, so both must agree on the new
    // row.
    TypeKey(table, Qt::Key_End);
    EXPECT_EQ(m_layers.GetNextItem(-1, LVNI_FOCUSED), last);
    EXPECT_EQ(m_layers.GetNextItem(-1, LVNI_SELECTED), last);
    EXPECT_TRUE(shown(last));
    TypeKey(table, Qt::Key_Home);
    EXPECT_EQ(m_layers.GetNextItem(-1, LVNI_FOCUSED), 0);
    EXPECT_EQ(m_layers.GetNextItem(-1, LVNI_SELECTED), 0);
    EXPECT_TRUE(shown(0));
}

TEST_F(ListCtrlTest, TickingACheckBoxChangesTheStateImageAndSoDoesSetCheck)
{
    MakeLayerList();
    EXPECT_FALSE(m_layers.GetCheck(2));
    // Lets the table take in the rows; before that, row 2 may not exist in its model.
    ProcessEvents();
    QAbstractItemModel* cells = Table(m_layers)->model();
    // Ticks the box through the model, which is the way a Qt view passes on a user's click on it.
    cells->setData(cells->index(2, 0), Qt::Checked, Qt::CheckStateRole);
    // Only the state image changes, from 0x1000 to 0x2000; selection and focus are not touched by
    // a tick.
    EXPECT_EQ(m_layers.m_changes, (std::vector<Change>{{2, 0x1000, 0x2000}}));
    EXPECT_TRUE(m_layers.GetCheck(2));
    m_layers.SetCheck(2, FALSE);
    EXPECT_EQ(m_layers.m_changes.back(), (Change{2, 0x2000, 0x1000}));
    // A change made by the program has to show in the widget's model as well.
    EXPECT_EQ(cells->data(cells->index(2, 0), Qt::CheckStateRole).toInt(), Qt::Unchecked);
}

TEST_F(ListCtrlTest, AParentCanRefuseAChange)
{
    CListCtrl list;
    ASSERT_TRUE(list.Create(LVS_REPORT | LVS_SINGLESEL | WS_VISIBLE, CRect(0, 0, 200, 200), &m_parent, 1003));
    list.InsertColumn(0, "Name", LVCFMT_LEFT, 100);
    list.InsertItem(0, "one");
    // TRUE as the answer to LVN_ITEMCHANGING forbids the change. So the item keeps its state, and
    // no LVN_ITEMCHANGED follows.
    m_parent.m_notifyAnswer = TRUE;
    list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(list.GetItemState(0, LVIS_SELECTED), 0u);
    EXPECT_EQ(m_parent.Count(LVN_ITEMCHANGING), 1);
    EXPECT_EQ(m_parent.Count(LVN_ITEMCHANGED), 0);
}

TEST_F(ListCtrlTest, ResultRowsKeepTheirBytesAndClicksNameTheirItem)
{
    CListCtrl results;
    ASSERT_TRUE(results.Create(LVS_REPORT | LVS_SINGLESEL | LVS_NOSORTHEADER | WS_VISIBLE, CRect(0, 0, 300, 200),
                               &m_parent, 1003));
    results.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    EXPECT_EQ(results.InsertColumn(0, "Name", LVCFMT_LEFT, 150), 0);
    EXPECT_EQ(results.InsertColumn(1, "District", LVCFMT_CENTER, 100), 1);
    // The literal is split after \xF8 so that the "a" is not read as part of the hex escape.
    const std::string name = "Chu\xF8" "a Mo\xE4t Co\xE4t";
    results.InsertItem(0, name.c_str());
    results.SetItemText(0, 1, "(unknown)");
    results.InsertItem(1, "Nha tho");
    EXPECT_EQ(std::string(results.GetItemText(0, 0).GetString()), name);
    EXPECT_EQ(std::string(results.GetItemText(0, 1).GetString()), "(unknown)");
    EXPECT_EQ(results.GetColumnWidth(1), 100);

    // The click falls in the second column, but the notification still names the row as its item
    // and the row becomes selected.
    DoubleClickWidget(Table(results)->viewport(), RowPoint(results, 1, 1));
    std::vector<Notification> doubles = m_parent.Notifications(NM_DBLCLK);
    ASSERT_EQ(doubles.size(), 1u);
    EXPECT_EQ(doubles[0].item, 1);
    EXPECT_EQ(doubles[0].id, 1003u);
    EXPECT_EQ(results.GetNextItem(-1, LVNI_SELECTED), 1);

    // A point near the bottom of the view, below both rows, belongs to no item, so the click is
    // told with item -1.
    ClickWidget(Table(results)->viewport(), QPoint(5, Table(results)->viewport()->height() - 2), Qt::RightButton);
    std::vector<Notification> rights = m_parent.Notifications(NM_RCLICK);
    ASSERT_EQ(rights.size(), 1u);
    EXPECT_EQ(rights[0].item, -1);
    // A menu opened for the click opens where it was.
    const QPoint clicked = Table(results)->viewport()->mapToGlobal(QPoint(5, Table(results)->viewport()->height() - 2));
    POINT pointer{};
    ASSERT_TRUE(::GetCursorPos(&pointer));
    EXPECT_EQ(pointer.x, clicked.x());
    EXPECT_EQ(pointer.y, clicked.y());

    // The position is passed by reference and moves on with each call; after the one selected row
    // it is null, which would end a loop.
    POSITION pos = results.GetFirstSelectedItemPosition();
    EXPECT_EQ(results.GetNextSelectedItem(pos), 1);
    EXPECT_EQ(pos, nullptr);
    results.DeleteAllItems();
    EXPECT_EQ(results.GetItemCount(), 0);
    // DeleteAllItems tells the parent of each of the two rows, since it did not answer that it
    // wants no such notices.
    EXPECT_EQ(m_parent.Count(LVN_DELETEITEM), 2);
}

// Texts of items with one text up to many: columns put in and taken out
// before, among and after them move the texts that follow, as a model of
// the texts' places says.
TEST_F(ListCtrlTest, ItemTextsFollowTheirColumnsHoweverManyAnItemHas)
{
    CListCtrl list;
    ASSERT_TRUE(list.Create(LVS_REPORT | WS_VISIBLE, CRect(0, 0, 300, 200), &m_parent, 1004));
    list.InsertColumn(0, "A");
    using Texts = std::vector<std::string>;
    // The expected texts of each item, changed alongside the list in every step and compared with
    // it afterwards.
    std::vector<Texts> model;
    // Item n gets n + 1 texts, so item 2 holds "t0", "i2s1" and "i2s2". The list has a single
    // column at this point, so texts are also stored where no column shows them.
    for (int texts = 1; texts <= 5; ++texts) {
        const int item = list.InsertItem(list.GetItemCount(), "t0");
        Texts row = {"t0"};
        for (int sub = 1; sub < texts; ++sub) {
            const std::string text = "i" + std::to_string(item) + "s" + std::to_string(sub);
            list.SetItemText(item, sub, text.c_str());
            row.push_back(text);
        }
        model.push_back(row);
    }
    // Reads seven places of each item, more than the five texts the longest starts with, so a text
    // that slipped too far is found. Places past the model's row must be empty.
    auto expectModel = [&](const char* step) {
        for (std::size_t item = 0; item < model.size(); ++item)
            for (std::size_t sub = 0; sub < 7; ++sub)
                EXPECT_EQ(std::string(list.GetItemText(static_cast<int>(item), static_cast<int>(sub)).GetString()),
                          sub < model[item].size() ? model[item][sub] : "")
                    << step << ": item " << item << ", text " << sub;
    };
    expectModel("made");

    struct Step {
        const char* name;
        bool insert;
        int column;
    };
    const Step steps[] = {{"put in at the end", true, 1}, {"put in at the end again", true, 2},
                          {"taken out at 1", false, 1},   {"taken out at 1 again", false, 1},
                          {"put in at 0", true, 0},       {"put in at 1", true, 1},
                          {"put in at 3", true, 3},       {"taken out at 0", false, 0},
                          {"taken out at 2", false, 2}};
    // Counts the columns along with the steps, because it decides whether an insertion moves any
    // text.
    int columns = 1;
    for (const Step& step : steps) {
        if (step.insert) {
            ASSERT_EQ(list.InsertColumn(step.column, "C"), step.column);
            // A column put in before an existing one pushes the texts from there on by one. A
            // column added at the end moves nothing: with one column, adding at 1 just makes the
            // texts already stored at 1 visible. The count goes up in both cases.
            if (step.column < columns++)
                for (Texts& row : model)
                    if (static_cast<std::size_t>(step.column) < row.size())
                        row.insert(row.begin() + step.column, "");
        } else {
            ASSERT_TRUE(list.DeleteColumn(step.column));
            --columns;
            // The text of the removed column goes and the later ones move up: "t0", "i2s1", "i2s2"
            // becomes "t0", "i2s2" after a removal at 1. An item's sole text stays when column 0
            // is removed.
            for (Texts& row : model)
                if (static_cast<std::size_t>(step.column) < row.size() && (step.column > 0 || row.size() > 1))
                    row.erase(row.begin() + step.column);
        }
        expectModel(step.name);
    }
    // Place 6 is the last that expectModel reads, and lies well past the two columns left. The
    // places in between must read as empty, which resize supplies in the model.
    for (int item : {0, 1}) {
        list.SetItemText(item, 6, "far out");
        model[static_cast<std::size_t>(item)].resize(7);
        model[static_cast<std::size_t>(item)][6] = "far out";
    }
    expectModel("a text past the columns");
}

// The rows the widget shows as selected, and its current row.
std::vector<int> ShownSelection(const CListCtrl& list)
{
    std::vector<int> rows;
    for (const QModelIndex& index : Table(list)->selectionModel()->selectedRows())
        rows.push_back(index.row());
    // The selection model does not promise an order, so the rows are sorted before they are
    // compared.
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Counts the paints of a widget.
class PaintCounter : public QObject {
public:
    // Watches the widget through an event filter, so no subclass of the widget is needed. The
    // filter counts on the object it is installed on, which for a table has to be the viewport,
    // where the rows are painted.
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int m_paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++m_paints;
        // Returning false lets the event go on to the widget, which therefore paints as usual.
        return false;
    }
};

// Adds `rows` rows of two texts with redrawing off, as a long listing does
// batch by batch, and lets the widget catch up.
void AddBatch(CListCtrl& list, int rows)
{
    // With redrawing off the rows are gathered first. Switching it on and running the events makes
    // the widget take in the whole batch, so the paints counted belong to the batch.
    list.SetRedraw(FALSE);
    for (int i = 0; i < rows; ++i) {
        const int item = list.InsertItem(list.GetItemCount(), "Row");
        list.SetItemText(item, 1, "Q1");
    }
    list.SetRedraw(TRUE);
    ProcessEvents();
}

TEST_F(ListCtrlTest, ABatchDrawsTheRowsInViewAgainOnlyWhenItChangesThem)
{
    CListCtrl list;
    ASSERT_TRUE(list.Create(LVS_REPORT | WS_VISIBLE, CRect(0, 0, 300, 200), &m_parent, 1004));
    list.InsertColumn(0, "Name", LVCFMT_LEFT, 150);
    list.InsertColumn(1, "District", LVCFMT_LEFT, 100);
    QTableView* table = Table(list);
    // Lets the first paints of the empty list pass before counting begins.
    ProcessEvents();
    PaintCounter viewport(table->viewport());

    // Rows that fill the view are drawn (and again once the scroll bar
    // has narrowed the view).
    AddBatch(list, 100);
    ProcessEvents();
    EXPECT_GT(viewport.m_paints, 0);
    // Kept for comparison: after the second batch the scroll range has to be larger.
    const int range = table->verticalScrollBar()->maximum();
    EXPECT_GT(range, 0);

    // Rows below the view change the scroll bar only.
    viewport.m_paints = 0;
    AddBatch(list, 100);
    // The first 100 rows already fill the view and the new ones lie below it, so nothing visible
    // changed.
    EXPECT_EQ(viewport.m_paints, 0);
    EXPECT_GT(table->verticalScrollBar()->maximum(), range);
    // Shows that the table did take in the second batch, so the absence of paints does not come
    // from a widget that is lagging behind.
    EXPECT_EQ(table->model()->rowCount(), 200);

    // A text changed in view is drawn, with redrawing off or on.
    list.SetRedraw(FALSE);
    // Row 0 is in view, so the change made while redrawing was off must be made up for once it is
    // on again.
    list.SetItemText(0, 1, "Q2");
    list.SetRedraw(TRUE);
    ProcessEvents();
    EXPECT_GT(viewport.m_paints, 0);
    viewport.m_paints = 0;
    list.SetItemText(1, 1, "Q3");
    ProcessEvents();
    EXPECT_GT(viewport.m_paints, 0);
}

// An owner-data list holds as many rows as it is told, keeps their states,
// and asks the parent for a cell's text whenever it shows or reads one.
TEST_F(ListCtrlTest, AnOwnerDataListAsksItsParentForTheTextsOfTheRowsItHolds)
{
    CListCtrl list;
    ASSERT_TRUE(list.Create(LVS_REPORT | LVS_SINGLESEL | LVS_OWNERDATA | WS_VISIBLE, CRect(0, 0, 300, 200), &m_parent,
                            1005));
    list.InsertColumn(0, "Name", LVCFMT_LEFT, 150);
    list.InsertColumn(1, "District", LVCFMT_LEFT, 100);
    std::vector<std::pair<int, int>> asked;
    // 301 bytes, long enough to show a cut. It lives outside the handler because the list reads it
    // through the pointer after the handler has returned.
    const std::string own = "Q" + std::string(300, '9');
    const auto recordAndAnswer = m_parent.m_answer;
    m_parent.m_answer = [&](UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
        // The cast alone reads nothing. The members are looked at only once the message is known
        // to be WM_NOTIFY, because lParam means something else in other messages.
        auto* info = reinterpret_cast<NMLVDISPINFO*>(lParam);
        if (message != WM_NOTIFY || static_cast<int>(info->hdr.code) != LVN_GETDISPINFO)
            return recordAndAnswer(message, wParam, lParam, result);
        // Notes row and column of each request, so the test can tell which cells the list wanted.
        asked.emplace_back(info->item.iItem, info->item.iSubItem);
        // The name is copied into the list's buffer, the district given as the owner's own text.
        if (info->item.iSubItem == 0)
            std::snprintf(info->item.pszText, static_cast<std::size_t>(info->item.cchTextMax), "Row %d",
                          info->item.iItem);
        else
            info->item.pszText = const_cast<char*>(own.c_str());
        *result = 0;
        // True marks the message as answered. These requests do not reach the usual handler, so
        // the parent does not record them.
        return true;
    };

    // Sets the number of rows in one call; no texts are handed over, they are asked for later.
    list.SetItemCountEx(500, LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);
    EXPECT_EQ(list.GetItemCount(), 500);
    EXPECT_EQ(m_parent.Count(LVN_INSERTITEM), 0) << "no row is inserted one by one";
    EXPECT_STREQ(list.GetItemText(321, 0).GetString(), "Row 321");
    EXPECT_EQ(list.GetItemText(321, 1), own.c_str()) << "a text of the owner's own is read whole";
    // Checked before the events run, since the widget will ask for other rows as soon as it shows
    // them.
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.front(), std::make_pair(321, 0));
    EXPECT_TRUE(std::all_of(asked.begin(), asked.end(), [](const auto& cell) { return cell.first == 321; }))
        << "only the cells read are asked for";
    ProcessEvents();
    QTableView* table = Table(list);
    EXPECT_EQ(table->model()->rowCount(), 500);
    // The widget's model gets its text by the same way, from the parent's handler.
    EXPECT_EQ(table->model()->data(table->model()->index(2, 0)).toString(), "Row 2");

    // States are the list's: they stay as more rows come, and go with rows cut off.
    list.SetItemState(420, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // Row 420 exists under both counts, 500 and 800, so its states stay.
    list.SetItemCountEx(800, LVSICF_NOINVALIDATEALL);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 420);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), 420);
    // Now the last row is 399. Row 420 is cut off, and selection and focus go with it without
    // passing to another row.
    list.SetItemCountEx(400);
    EXPECT_EQ(list.GetItemCount(), 400);
    EXPECT_EQ(list.GetSelectedCount(), 0u);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), -1);
    ProcessEvents();
    EXPECT_EQ(table->model()->rowCount(), 400);

    list.DeleteAllItems();
    EXPECT_EQ(list.GetItemCount(), 0);
    // The handler refers to texts and lists of this test, so the usual one is put back before they
    // are gone.
    m_parent.m_answer = recordAndAnswer;
}

TEST_F(ListCtrlTest, ABatchOfRowsKeepsStatesCountsAndNotificationsAndTheWidgetFollows)
{
    CListCtrl list;
    ASSERT_TRUE(list.Create(LVS_REPORT | LVS_SINGLESEL | WS_VISIBLE, CRect(0, 0, 300, 200), &m_parent, 1003));
    list.InsertColumn(0, "Name", LVCFMT_LEFT, 150);
    list.InsertColumn(1, "District", LVCFMT_CENTER, 100);
    // Redrawing is off for the whole batch, but the counts and notifications below must be the
    // same as with it on.
    list.SetRedraw(FALSE);
    for (int i = 0; i < 1000; ++i) {
        const std::string name = "Row " + std::to_string(i);
        EXPECT_EQ(list.InsertItem(i, name.c_str()), i);
        list.SetItemText(i, 1, "Q1");
    }
    list.SetRedraw(TRUE);
    // The control's own count is right at once; the widget's is checked later, after events have
    // run.
    EXPECT_EQ(list.GetItemCount(), 1000);
    std::vector<Notification> inserted = m_parent.Notifications(LVN_INSERTITEM);
    ASSERT_EQ(inserted.size(), 1000u);
    EXPECT_EQ(inserted[999].item, 999);

    // A row inserted focused and selected takes both from the others, silently.
    list.SetItemState(500, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // The mark is kept apart from selection and focus, so it is set on its own here to see it move
    // with a deletion later.
    list.SetSelectionMark(500);
    EXPECT_EQ(list.InsertItem(LVIF_TEXT | LVIF_STATE, 1000, "Last", LVIS_SELECTED | LVIS_FOCUSED,
                              LVIS_SELECTED | LVIS_FOCUSED, 0, 0),
              1000);
    // In a single selection list row 500 has to give up its selection, so the count stays at 1.
    EXPECT_EQ(list.GetSelectedCount(), 1u);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 1000);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), 1000);
    list.SetItemState(500, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 500);
    // The search starts behind row 500 and finds nothing, so row 1000 is no longer selected.
    EXPECT_EQ(list.GetNextItem(500, LVNI_SELECTED), -1);

    // Asking for a row's place shows the rows at once; the rest follows when the loop runs.
    CRect place;
    ASSERT_TRUE(list.GetItemRect(1000, &place, LVIR_BOUNDS));
    EXPECT_GT(place.top, 0);
    ProcessEvents();
    // The batch of 1000 and the row added after it.
    EXPECT_EQ(Table(list)->model()->rowCount(), 1001);
    EXPECT_EQ(ShownSelection(list), std::vector<int>{500});
    EXPECT_EQ(Table(list)->currentIndex().row(), 500);
    EXPECT_EQ(Table(list)->model()->data(Table(list)->model()->index(999, 1)).toString(), "Q1");

    // Deleting a row before the selection moves the selection, focus and mark with it.
    ASSERT_TRUE(list.DeleteItem(0));
    // Row 500 moves up to 499 when row 0 goes, and its states stay with the row, not with the
    // number.
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 499);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), 499);
    EXPECT_EQ(list.GetSelectionMark(), 499);
    ProcessEvents();
    EXPECT_EQ(Table(list)->model()->rowCount(), 1000);
    EXPECT_EQ(ShownSelection(list), std::vector<int>{499});
    EXPECT_STREQ(list.GetItemText(0, 0).GetString(), "Row 1");

    // Deletes the row that holds both selection and focus; neither passes on to a neighbour.
    ASSERT_TRUE(list.DeleteItem(499));
    EXPECT_EQ(list.GetSelectedCount(), 0u);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), -1);
    // A parent that answers the clearing with TRUE hears of no row one by one.
    m_parent.m_notifyAnswer = TRUE;
    list.DeleteAllItems();
    // The answer holds for later notifications too, so it is taken back right after the one call
    // it is meant for.
    m_parent.m_notifyAnswer = FALSE;
    // Both come from the two DeleteItem calls above; the clearing adds none.
    EXPECT_EQ(m_parent.Count(LVN_DELETEITEM), 2);
    EXPECT_EQ(m_parent.Count(LVN_DELETEALLITEMS), 1);
    EXPECT_EQ(list.GetItemCount(), 0);
    ProcessEvents();
    EXPECT_EQ(Table(list)->model()->rowCount(), 0);
    EXPECT_TRUE(ShownSelection(list).empty());
}

TEST_F(ListCtrlTest, ShiftKeysSelectARunThatAPlainKeyTakesBackAndRowsPutInMoveIt)
{
    // Made without LVS_SINGLESEL, so that Shift can select more than one row.
    LayerList list;
    ASSERT_TRUE(list.Create(LVS_REPORT | LVS_SHOWSELALWAYS | WS_VISIBLE, CRect(0, 0, 300, 200), &m_parent, 1004));
    list.InsertColumn(0, "Name", LVCFMT_LEFT, 150);
    for (int i = 0; i < 30; ++i)
        list.InsertItem(i, ("Row " + std::to_string(i)).c_str());
    list.SetFocus();
    list.SetItemState(2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ProcessEvents();
    list.m_changes.clear();
    QTableView* table = Table(list);
    // Three steps down from row 2 select rows 2 to 5, four in all. Row 2 remains the fixed end of
    // the run while the focus moves.
    for (int k = 0; k < 3; ++k)
        TypeKey(table, Qt::Key_Down, QString(), Qt::ShiftModifier);
    EXPECT_EQ(list.GetSelectedCount(), 4u);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), 5);
    // The search begins behind the row it is given, so from 2 it finds 3, and from 5, the end of
    // the run, nothing.
    EXPECT_EQ(list.GetNextItem(2, LVNI_SELECTED), 3);
    EXPECT_EQ(list.GetNextItem(5, LVNI_SELECTED), -1);
    // LVNI_ABOVE turns the search round: upwards from 5 the next selected row is 4.
    EXPECT_EQ(list.GetNextItem(5, LVNI_SELECTED | LVNI_ABOVE), 4);
    // Row 4 had the focus on the way and passed it on, keeping its selection alone.
    EXPECT_EQ(list.GetItemState(4, LVIS_SELECTED | LVIS_FOCUSED), UINT(LVIS_SELECTED));
    EXPECT_EQ(list.m_changes.back(), (Change{5, 0, 3}));

    // Rows put in before and inside the run move it and cut it.
    list.InsertItem(0, "First");
    // "First" moves the run from 2 to 5 on to 3 to 6. "Inside" at 5 then splits it without being
    // selected itself, which leaves 3, 4, 6 and 7, with the focus at 7.
    list.InsertItem(5, "Inside");
    EXPECT_EQ(list.GetSelectedCount(), 4u);
    std::vector<int> selected;
    // Each result is the start of the next search, and -1 ends the walk.
    for (int i = list.GetNextItem(-1, LVNI_SELECTED); i >= 0; i = list.GetNextItem(i, LVNI_SELECTED))
        selected.push_back(i);
    EXPECT_EQ(selected, (std::vector<int>{3, 4, 6, 7}));
    EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), 7);
    ProcessEvents();
    EXPECT_EQ(ShownSelection(list), selected);

    // A plain key takes the run back, row by row, then moves the focus.
    list.m_changes.clear();
    TypeKey(table, Qt::Key_Down);
    // The four selected rows are cleared from the top down (2 to 0), then row 7 loses the focus (1
    // to 0), and row 8 gets both in one change (0 to 3).
    EXPECT_EQ(list.m_changes, (std::vector<Change>{{3, 2, 0}, {4, 2, 0}, {6, 2, 0}, {7, 2, 0}, {7, 1, 0}, {8, 0, 3}}));
    EXPECT_EQ(list.GetSelectedCount(), 1u);
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED | LVNI_FOCUSED), 8);
}

// One order to test: the texts in the order they are inserted, and the rows expected, written as
// text, "#" and the number of the insertion.
struct SortCase {
    const char* name;
    DWORD style;
    std::vector<const char*> inserted;
    std::vector<const char*> listed;
};

// Adds the parameter to the list fixture, so each case starts with a parent window of its own.
class ListCtrlSortTest : public ListCtrlTest, public ::testing::WithParamInterface<SortCase> {};

TEST_P(ListCtrlSortTest, ASortedListPlacesEachRowByItsTextIgnoringCase)
{
    const SortCase& c = GetParam();
    CListCtrl list;
    ASSERT_TRUE(list.Create(LVS_REPORT | WS_VISIBLE | c.style, CRect(0, 0, 300, 200), &m_parent, 1003));
    list.InsertColumn(0, "Name", LVCFMT_LEFT, 150);
    // Each row is asked to go in at 0, which a sorted list overrides. InsertItem returns the place
    // it really took, so the number lands on the right row and later tells equal texts apart.
    for (std::size_t i = 0; i < c.inserted.size(); ++i)
        list.SetItemData(list.InsertItem(0, c.inserted[i]), i);
    std::vector<std::string> listed;
    for (int i = 0; i < list.GetItemCount(); ++i)
        listed.push_back(std::string(list.GetItemText(i, 0).GetString()) + "#" + std::to_string(list.GetItemData(i)));
    EXPECT_EQ(listed, std::vector<std::string>(c.listed.begin(), c.listed.end()));
}

// "A" came second and "a" fourth, so A#1 stands before a#3 both ascending and descending: the
// descending list is not the ascending one reversed. Without sorting, each row goes in at 0, and
// the last one inserted comes first.
INSTANTIATE_TEST_SUITE_P(
    Orders, ListCtrlSortTest,
    ::testing::Values(
        // Equal texts keep the order they came in.
        SortCase{"Ascending", LVS_SORTASCENDING, {"b", "A", "c", "a", "B"}, {"A#1", "a#3", "b#0", "B#4", "c#2"}},
        SortCase{"Descending", LVS_SORTDESCENDING, {"b", "A", "c", "a", "B"}, {"c#2", "b#0", "B#4", "A#1", "a#3"}},
        SortCase{"Unsorted", 0, {"b", "A", "c"}, {"c#2", "A#1", "b#0"}}),
    [](const ::testing::TestParamInfo<SortCase>& info) { return std::string(info.param.name); });

TEST_F(ListCtrlTest, ALabelIsEditedInAnEditThatEnterEndsAndEscapeCancels)
{
    CListCtrl list;
    // LVS_EDITLABELS is what permits the editing of labels in this list.
    ASSERT_TRUE(list.Create(LVS_REPORT | LVS_EDITLABELS | WS_VISIBLE, CRect(0, 0, 300, 200), &m_parent, 77));
    list.InsertColumn(0, "Name", LVCFMT_LEFT, 150);
    list.InsertItem(0, "Favorites");
    // FALSE to LVN_BEGINLABELEDIT lets the edit open.
    m_parent.m_notifyAnswer = FALSE;
    CEdit* edit = list.EditLabel(0);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(m_parent.Count(LVN_BEGINLABELEDIT), 1);
    EXPECT_EQ(list.GetEditControl(), edit);
    EXPECT_EQ(::GetFocus(), edit->m_hWnd);
    // Changes the text in the edit only; the item takes it when the edit ends and the parent
    // agrees.
    edit->SetWindowText("Old favourites");
    // The parent takes the new text.
    m_parent.m_notifyAnswer = TRUE;
    // Return ends the edit, and the parent is asked within this call, so its answer has to be set
    // beforehand.
    TypeKey(ControlWidget(edit->m_hWnd), Qt::Key_Return, "\r");
    EXPECT_EQ(m_parent.Count(LVN_ENDLABELEDIT), 1);
    EXPECT_STREQ(list.GetItemText(0, 0).GetString(), "Old favourites");
    EXPECT_EQ(list.GetEditControl(), nullptr);
    ProcessEvents();

    // A parent that answers the start of an edit with TRUE refuses it.
    EXPECT_EQ(list.EditLabel(0), nullptr);
    // The TRUE left from the end of the first edit is what refused the start of this one, so it is
    // taken back before trying again.
    m_parent.m_notifyAnswer = FALSE;
    edit = list.EditLabel(0);
    ASSERT_NE(edit, nullptr);
    edit->SetWindowText("Nothing");
    TypeKey(ControlWidget(edit->m_hWnd), Qt::Key_Escape, QString(QChar(27)));
    // Escape also sends LVN_ENDLABELEDIT, so the count rises to 2, but "Nothing" is dropped and
    // the label stays as it was.
    EXPECT_EQ(m_parent.Count(LVN_ENDLABELEDIT), 2);
    EXPECT_STREQ(list.GetItemText(0, 0).GetString(), "Old favourites");
    ProcessEvents();
}

} // namespace

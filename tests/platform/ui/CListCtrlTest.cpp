/*
 * Drives list controls through their window calls and through Qt mouse and key events sent to the
 * table widget behind them, then checks the notifications, states and texts that result. The
 * fixture opens a parent that records what it is notified of and answers with m_notifyAnswer, so a
 * test steers the control by setting that answer before it acts. One derived list also keeps its
 * own item changes, which reach it by reflection from the parent. Its record is cleared after
 * set-up, so an expected sequence starts with the first step under test.
 */
#include "platform/ui/CListCtrl.h"

#include "platform/ui/CEdit.h"
#include "platform/ui/windowapi.h"
#include "tests/platform/ui/ControlTestSupport.h"

#include <QHeaderView>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Holds the item and both state words, so that a whole expected sequence, order included, can be
// compared with one EXPECT_EQ.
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
    // Copies the three fields instead of keeping the pointer, so the record does not depend on how
    // long the notification's structure lives.
    void OnItemChanged(NMHDR* header, LRESULT* result)
    {
        auto* nm = reinterpret_cast<NMLISTVIEW*>(header);
        m_changes.push_back({nm->iItem, nm->uOldState, nm->uNewState});
        *result = 0;
    }
    std::vector<Change> m_changes;
    DECLARE_MESSAGE_MAP()
};

// The entry works because NotifiedParent passes WM_NOTIFY to OnNotify, which reflects it to the
// list. A parent that answered without that call would leave m_changes empty.
BEGIN_MESSAGE_MAP(LayerList, CListCtrl)
    ON_NOTIFY_REFLECT(LVN_ITEMCHANGED, OnItemChanged)
END_MESSAGE_MAP()

QTableWidget* Table(const CListCtrl& list)
{
    // The cast is unchecked: the list must already be created, with a QTableWidget as its control
    // widget.
    return static_cast<QTableWidget*>(ControlWidget(list.m_hWnd));
}

QPoint RowPoint(const CListCtrl& list, int row, int column = 0)
{
    // visualRect gives viewport coordinates, so the point must be used with the table's
    // viewport(), not with the table itself.
    QTableWidget* table = Table(list);
    return table->visualRect(table->model()->index(row, column)).center();
}

class ListCtrlTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(CreateTestWindow(m_parent, 400, 300)); }

    void MakeLayerList()
    {
        ASSERT_TRUE(m_layers.Create(LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOCOLUMNHEADER | WS_VISIBLE,
                                    CRect(0, 0, 200, 200), &m_parent, 32930));
        m_layers.SetExtendedStyle(LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
        m_layers.InsertColumn(0, "", LVCFMT_LEFT, 180);
        for (const char* name : {"Roads", "Schools", "Temples"})
            m_layers.InsertItem(m_layers.GetItemCount(), name);
        // Whatever changes were reported while the rows went in are dropped here.
        m_layers.m_changes.clear();
    }

    // Declared before the list, so the list is destroyed first, while its parent object still
    // exists.
    NotifiedParent m_parent;
    LayerList m_layers;
};

TEST_F(ListCtrlTest, AClickOnARowMovesSelectionAndFocusInThePlatformsSteps)
{
    MakeLayerList();
    m_layers.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // Focused is 1 and selected is 2, so setting both bits at once gives a single change from 0 to
    // 3.
    EXPECT_EQ(m_layers.m_changes, (std::vector<Change>{{0, 0, 3}}));
    m_layers.m_changes.clear();

    ClickWidget(Table(m_layers)->viewport(), RowPoint(m_layers, 1));
    // Row 0 held 3, but it loses its bits in two steps, selection (2 to 0) and then focus (1 to
    // 0), and each record carries just the bit that changed. Row 1 then gains both in one step.
    EXPECT_EQ(m_layers.m_changes, (std::vector<Change>{{0, 2, 0}, {0, 1, 0}, {1, 0, 3}}));
    EXPECT_EQ(m_layers.GetNextItem(-1, LVNI_SELECTED), 1);
    EXPECT_EQ(m_layers.GetSelectedCount(), 1u);
}

TEST_F(ListCtrlTest, TickingACheckBoxChangesTheStateImageAndSoDoesSetCheck)
{
    MakeLayerList();
    EXPECT_FALSE(m_layers.GetCheck(2));
    QTableWidget* table = Table(m_layers);
    // Changing the Qt item directly stands for the user's tick; the list has to carry it over into
    // its own item state.
    table->item(2, 0)->setCheckState(Qt::Checked);
    // The state image number sits from bit 12 upwards: image 1, unchecked, is 1 << 12 = 0x1000 and
    // image 2, checked, is 2 << 12 = 0x2000.
    EXPECT_EQ(m_layers.m_changes, (std::vector<Change>{{2, 0x1000, 0x2000}}));
    EXPECT_TRUE(m_layers.GetCheck(2));
    m_layers.SetCheck(2, FALSE);
    EXPECT_EQ(m_layers.m_changes.back(), (Change{2, 0x2000, 0x1000}));
    EXPECT_EQ(table->item(2, 0)->checkState(), Qt::Unchecked);
}

TEST_F(ListCtrlTest, AParentCanRefuseAChange)
{
    CListCtrl list;
    ASSERT_TRUE(list.Create(LVS_REPORT | LVS_SINGLESEL | WS_VISIBLE, CRect(0, 0, 200, 200), &m_parent, 1003));
    list.InsertColumn(0, "Name", LVCFMT_LEFT, 100);
    list.InsertItem(0, "one");
    // Set after the row is in, because this answer goes to every WM_NOTIFY. For LVN_ITEMCHANGING,
    // TRUE means that the change is refused.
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
    // The literal is split after \xF8 because the next letter, a, is a hex digit and would be read
    // as part of the escape.
    const std::string name = "Chu\xF8" "a Mo\xE4t Co\xE4t";
    results.InsertItem(0, name.c_str());
    results.SetItemText(0, 1, "(unknown)");
    results.InsertItem(1, "Nha tho");
    EXPECT_EQ(std::string(results.GetItemText(0, 0).GetString()), name);
    EXPECT_EQ(std::string(results.GetItemText(0, 1).GetString()), "(unknown)");
    EXPECT_EQ(results.GetColumnWidth(1), 100);

    DoubleClickWidget(Table(results)->viewport(), RowPoint(results, 1, 1));
    std::vector<Notification> doubles = m_parent.Notifications(NM_DBLCLK);
    ASSERT_EQ(doubles.size(), 1u);
    EXPECT_EQ(doubles[0].item, 1);
    EXPECT_EQ(doubles[0].id, 1003u);
    EXPECT_EQ(results.GetNextItem(-1, LVNI_SELECTED), 1);

    // Two pixels above the viewport's lower edge lies below both rows, so the click hits no item
    // and reports -1. Row 1 stays selected, which the selection check further down relies on.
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

    POSITION pos = results.GetFirstSelectedItemPosition();
    EXPECT_EQ(results.GetNextSelectedItem(pos), 1);
    // GetNextSelectedItem moves the position on, and with one selected row nothing follows it.
    EXPECT_EQ(pos, nullptr);
    results.DeleteAllItems();
    EXPECT_EQ(results.GetItemCount(), 0);
    EXPECT_EQ(m_parent.Count(LVN_DELETEITEM), 2);
}

TEST_F(ListCtrlTest, ALabelIsEditedInAnEditThatEnterEndsAndEscapeCancels)
{
    CListCtrl list;
    ASSERT_TRUE(list.Create(LVS_REPORT | LVS_EDITLABELS | WS_VISIBLE, CRect(0, 0, 300, 200), &m_parent, 77));
    list.InsertColumn(0, "Name", LVCFMT_LEFT, 150);
    list.InsertItem(0, "Favorites");
    m_parent.m_notifyAnswer = FALSE;
    // The one answer has opposite meanings at the two ends of an edit: FALSE lets it begin, while
    // TRUE at its end accepts the text. That is why m_notifyAnswer is switched between the two.
    CEdit* edit = list.EditLabel(0);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(m_parent.Count(LVN_BEGINLABELEDIT), 1);
    EXPECT_EQ(list.GetEditControl(), edit);
    EXPECT_EQ(::GetFocus(), edit->m_hWnd);
    edit->SetWindowText("Old favourites");
    // The parent takes the new text.
    m_parent.m_notifyAnswer = TRUE;
    TypeKey(ControlWidget(edit->m_hWnd), Qt::Key_Return, "\r");
    EXPECT_EQ(m_parent.Count(LVN_ENDLABELEDIT), 1);
    EXPECT_STREQ(list.GetItemText(0, 0).GetString(), "Old favourites");
    EXPECT_EQ(list.GetEditControl(), nullptr);
    ProcessEvents();

    // A parent that answers the start of an edit with TRUE refuses it.
    EXPECT_EQ(list.EditLabel(0), nullptr);
    m_parent.m_notifyAnswer = FALSE;
    edit = list.EditLabel(0);
    ASSERT_NE(edit, nullptr);
    edit->SetWindowText("Nothing");
    TypeKey(ControlWidget(edit->m_hWnd), Qt::Key_Escape, QString(QChar(27)));
    // Cancelling also sends LVN_ENDLABELEDIT, hence the second count, but the label keeps the text
    // of the first edit.
    EXPECT_EQ(m_parent.Count(LVN_ENDLABELEDIT), 2);
    EXPECT_STREQ(list.GetItemText(0, 0).GetString(), "Old favourites");
    ProcessEvents();
}

} // namespace

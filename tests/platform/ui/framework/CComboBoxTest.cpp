/*
 * Drives combo boxes and a list box through their window-style calls and, where a user's action
 * matters, through the Qt widget behind the handle, then checks texts, indexes, notifications,
 * sizes and owner drawing. The combo fixture makes a parent that records notifications first and
 * the control on it afterwards; Make must run before the fixture's control is used, since the
 * style differs from test to test. Sizes are read together through ExtentOf, so window, field and
 * dropped rectangle are compared at one moment. StyleCombo supplies the owner-draw answers and
 * logs the requests for them.
 */
#include "platform/ui/framework/CComboBox.h"

#include "platform/ui/framework/CDialog.h"
#include "platform/ui/framework/CListBox.h"
#include "platform/ui/winapi/dialogtemplates.h"
#include "platform/ui/winapi/windowapi.h"
#include "tests/platform/ui/ControlTestSupport.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Item(const CComboBox& combo, int index)
{
    CString text;
    combo.GetLBText(index, text);
    return text.GetString();
}

class ComboBoxTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(CreateTestWindow(m_parent, 300, 200)); }
    void Make(DWORD style)
    {
        // The rectangle is 190 wide and 140 high; the size tests below count on both numbers.
        ASSERT_TRUE(m_combo.Create(style | WS_VISIBLE | WS_VSCROLL, CRect(10, 10, 200, 150), &m_parent, 1008));
    }

    // Declared before the combo box, so it is destroyed after it and outlives its child.
    NotifiedParent m_parent;
    CComboBox m_combo;
};

TEST_F(ComboBoxTest, ASortedListPlacesItemsWithoutRegardToCaseAndInsertDoesNotSort)
{
    Make(CBS_DROPDOWNLIST | CBS_SORT);
    for (const char* text : {"metres", "Feet", "kilometres", "Chains"})
        m_combo.AddString(text);
    EXPECT_EQ(m_combo.InsertString(0, "zulu"), 0);
    std::vector<std::string> items;
    for (int i = 0; i < m_combo.GetCount(); ++i)
        items.push_back(Item(m_combo, i));
    EXPECT_EQ(items, (std::vector<std::string>{"zulu", "Chains", "Feet", "kilometres", "metres"}));
    // DeleteString returns how many items are left, 5 - 1 = 4, and not the index it removed.
    EXPECT_EQ(m_combo.DeleteString(0), 4);
    EXPECT_EQ(m_combo.DeleteString(9), CB_ERR);
}

TEST_F(ComboBoxTest, FindingMatchesTheBeginningOrTheWholeTextAndWrapsRound)
{
    Make(CBS_DROPDOWNLIST);
    for (const char* text : {"Millimetres", "Metres", "Miles", "metres"})
        m_combo.AddString(text);
    // The search starts after the given index, so -1 begins at item 0. From 0 the next match is
    // Miles at 2; from 2 it passes item 3, wraps and comes back to 0.
    EXPECT_EQ(m_combo.FindString(-1, "mi"), 0);
    EXPECT_EQ(m_combo.FindString(0, "mi"), 2);
    EXPECT_EQ(m_combo.FindString(2, "mi"), 0);
    EXPECT_EQ(m_combo.FindStringExact(-1, "METRES"), 1);
    EXPECT_EQ(m_combo.FindStringExact(1, "metres"), 3);
    EXPECT_EQ(m_combo.FindString(-1, "x"), CB_ERR);
    EXPECT_EQ(m_combo.SelectString(-1, "Mil"), 0);
    EXPECT_EQ(m_combo.GetCurSel(), 0);
    EXPECT_EQ(m_combo.SelectString(-1, "nothing"), CB_ERR);
    EXPECT_EQ(m_combo.GetCurSel(), 0);
}

TEST_F(ComboBoxTest, OnlyTheUsersChoiceTellsOfASelectionChange)
{
    Make(CBS_DROPDOWNLIST);
    for (const char* text : {"Millimetres", "Centimetres", "Metres", "Kilometres"})
        m_combo.AddString(text);
    m_combo.SetItemData(3, 0xABCD);
    EXPECT_EQ(m_combo.SetCurSel(3), 3);
    EXPECT_EQ(m_parent.Count(CBN_SELCHANGE), 0);
    CString text;
    m_combo.GetWindowText(text);
    EXPECT_STREQ(text.GetString(), "Kilometres");
    EXPECT_EQ(m_combo.GetItemData(3), 0xABCDu);

    auto* widget = static_cast<QComboBox*>(ControlWidget(m_combo.m_hWnd));
    widget->setCurrentIndex(1);
    // Qt's setCurrentIndex does not emit activated, the signal for a user's choice, so the test
    // emits it itself.
    emit widget->activated(1);
    EXPECT_EQ(m_parent.Count(CBN_SELCHANGE), 1);
    EXPECT_EQ(m_parent.Count(CBN_SELENDOK), 1);
    EXPECT_EQ(m_combo.GetCurSel(), 1);

    // Only items 0 to 3 exist; an index past them clears the selection as well as returning
    // CB_ERR, so the text goes empty too.
    EXPECT_EQ(m_combo.SetCurSel(7), CB_ERR);
    EXPECT_EQ(m_combo.GetCurSel(), CB_ERR);
    m_combo.GetWindowText(text);
    EXPECT_TRUE(text.IsEmpty());
}

TEST_F(ComboBoxTest, AComboBoxWithAnEditFieldReadsItsEditAndTellsOfTyping)
{
    Make(CBS_DROPDOWN);
    m_combo.AddString("Chua");
    m_combo.AddString("Nha hang");
    m_combo.SetCurSel(1);
    CString text;
    m_combo.GetWindowText(text);
    EXPECT_STREQ(text.GetString(), "Nha hang");
    m_combo.SetWindowText("Khach san");
    m_combo.GetWindowText(text);
    EXPECT_STREQ(text.GetString(), "Khach san");
    TypeText(ControlWidget(m_combo.m_hWnd), "x");
    // One typed character gives one notification; the count also shows that SetCurSel and
    // SetWindowText above sent none.
    EXPECT_EQ(m_parent.Count(CBN_EDITCHANGE), 1);
}

// What the program sees of a combo box's extent: its window, the field's
// height and the rectangle it covers when dropped down.
struct Extent {
    CRect window;
    int field;
    CRect dropped;
};

Extent ExtentOf(const CComboBox& combo)
{
    Extent e;
    combo.GetWindowRect(&e.window);
    // Index -1 stands for the selection field, not for an item of the list.
    e.field = combo.GetItemHeight(-1);
    combo.GetDroppedControlRect(&e.dropped);
    return e;
}

// The window is the field and its 3-D border; the height it was made with
// is what the dropped list reaches down to.
TEST_F(ComboBoxTest, ADropDownIsAsTallAsItsFieldAndKeepsTheRestForItsList)
{
    for (DWORD type : {CBS_DROPDOWNLIST, CBS_DROPDOWN}) {
        SCOPED_TRACE(type);
        Make(type);
        Extent e = ExtentOf(m_combo);
        EXPECT_GT(e.field, 0);
        EXPECT_EQ(e.window.Height(), e.field + 6);
        EXPECT_EQ(e.window.Width(), 190);
        // 140 is the height passed to Create, 150 - 10, counted from the window's top edge.
        EXPECT_EQ(e.dropped, CRect(e.window.left, e.window.top, e.window.right, e.window.top + 140));

        // A new height asked for is the list's; the field stays.
        m_combo.MoveWindow(20, 30, 150, 200);
        e = ExtentOf(m_combo);
        EXPECT_EQ(e.window.Height(), e.field + 6);
        EXPECT_EQ(e.window.Width(), 150);
        EXPECT_EQ(e.dropped.Height(), 200);
        CRect client;
        m_combo.GetClientRect(&client);
        EXPECT_EQ(client, CRect(0, 0, 150, e.field + 6));

        // A taller field makes the window taller and leaves the list's reach.
        m_combo.SetItemHeight(-1, 30);
        e = ExtentOf(m_combo);
        EXPECT_EQ(e.field, 30);
        EXPECT_EQ(e.window.Height(), 36);
        EXPECT_EQ(e.dropped.Height(), 200);
        // The next round creates a window on the same object, so this one has to go first.
        m_combo.DestroyWindow();
    }

    // A simple combo box shows its list all the time in its whole height.
    Make(CBS_SIMPLE);
    Extent e = ExtentOf(m_combo);
    EXPECT_EQ(e.window.Height(), 140);
    EXPECT_EQ(e.dropped, e.window);
}

TEST_F(ComboBoxTest, TheDroppedListFillsTheHeightLeftBelowTheField)
{
    Make(CBS_DROPDOWNLIST);
    // Forty rows need more height than is left, so the room and not the item count limits the
    // list.
    for (int i = 0; i < 40; ++i)
        m_combo.AddString("Hanoi");
    Extent e = ExtentOf(m_combo);
    auto* widget = static_cast<QComboBox*>(ControlWidget(m_combo.m_hWnd));
    m_combo.ShowDropDown(TRUE);
    ASSERT_TRUE(m_combo.GetDroppedState());
    QWidget* list = widget->view()->window();
    int room = e.dropped.Height() - e.window.Height();
    int row = widget->view()->sizeHintForRow(0);
    EXPECT_LE(list->height(), room);
    // The list fills the room to within one row: a gap of a full row would mean another item could
    // have been shown.
    EXPECT_GT(list->height(), room - row);
    EXPECT_NEAR(list->mapToGlobal(QPoint(0, 0)).y(), e.window.bottom, 1) << "the list drops below the field";
    m_combo.ShowDropDown(FALSE);

    // With no room for a row below the field the list keeps a useful length.
    m_combo.MoveWindow(10, 10, 190, e.window.Height());
    m_combo.ShowDropDown(TRUE);
    EXPECT_GT(list->height(), 5 * row);
    m_combo.ShowDropDown(FALSE);
}

// WS_VSCROLL is the dropped list's scroll bar; the combo box's own window
// never gets one.
TEST_F(ComboBoxTest, TheScrollBarStyleGoesToTheDroppedList)
{
    for (bool vscroll : {true, false}) {
        SCOPED_TRACE(vscroll);
        CComboBox combo;
        ASSERT_TRUE(combo.Create(CBS_DROPDOWNLIST | WS_VISIBLE | (vscroll ? WS_VSCROLL : 0), CRect(10, 10, 200, 150),
                                 &m_parent, 1009));
        EXPECT_EQ((combo.GetStyle() & WS_VSCROLL) != 0, vscroll);
        CRect window;
        CRect client;
        combo.GetWindowRect(&window);
        combo.GetClientRect(&client);
        // A scroll bar on the combo box itself would take its width out of the client area.
        EXPECT_EQ(client.Width(), window.Width());
        for (int i = 0; i < 40; ++i)
            combo.AddString("Da Nang");
        auto* widget = static_cast<QComboBox*>(ControlWidget(combo.m_hWnd));
        combo.ShowDropDown(TRUE);
        QAbstractItemView* view = widget->view();
        EXPECT_EQ(view->verticalScrollBar()->isVisibleTo(view->window()), vscroll);
        combo.ShowDropDown(FALSE);
    }
}

// An owner-drawn combo box of line styles, as the program offers one:
// items without texts, their data the style number, ordered by it.
class StyleCombo : public CComboBox {
public:
    void MeasureItem(MEASUREITEMSTRUCT* mis) override
    {
        m_measured.push_back(static_cast<int>(mis->itemID));
        // itemID is unsigned; the cast brings back the -1 that stands for the field, which has a
        // height of its own.
        mis->itemHeight = static_cast<int>(mis->itemID) == -1 ? m_fieldHeight : 20;
    }
    int CompareItem(COMPAREITEMSTRUCT* cis) override
    {
        // The data are pointer-sized and unsigned; the cast to a signed int makes style -3 sort
        // before 0 instead of behind 4.
        auto a = static_cast<int>(static_cast<LONG_PTR>(cis->itemData1));
        auto b = static_cast<int>(static_cast<LONG_PTR>(cis->itemData2));
        return a < b ? -1 : a > b ? 1 : 0;
    }
    void DrawItem(DRAWITEMSTRUCT* dis) override
    {
        m_drawn.push_back(static_cast<int>(dis->itemID));
        // The flag stays set once seen: the last item drawn need not be the one that carried
        // ODS_COMBOBOXEDIT.
        m_edit = m_edit || (dis->itemState & ODS_COMBOBOXEDIT);
    }
    // Without CBS_HASSTRINGS the text argument is item data, so the number travels in the pointer
    // itself and is not an address. Style 0 therefore goes in as a null pointer.
    int AddStyle(int style) { return AddString(reinterpret_cast<LPCSTR>(static_cast<INT_PTR>(style))); }
    // Returns an index, or -1 for no such style; -1 is also a style number, so the result must not
    // be read as one.
    int FindStyle(int style) const
    {
        for (int i = 0; i < GetCount(); ++i)
            if (static_cast<int>(static_cast<INT_PTR>(GetItemData(i))) == style)
                return i;
        return -1;
    }
    std::vector<int> m_measured;
    UINT m_fieldHeight = 20;
    std::vector<int> m_drawn;
    bool m_edit = false;
};

TEST_F(ComboBoxTest, AnOwnerDrawnComboAsksItsClassToMeasureOrderAndDrawItems)
{
    StyleCombo combo;
    ASSERT_TRUE(combo.Create(CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_SORT | WS_VISIBLE, CRect(10, 10, 200, 150),
                             &m_parent, 1065));
    EXPECT_FALSE(combo.m_measured.empty());
    EXPECT_EQ(combo.GetItemHeight(0), 20);
    // Sorted, the styles stand as -3, -2, -1, 0, 1, 2, 3, 4, which puts style 0 at index 3 and
    // style 4 at index 7.
    for (int style : {0, 1, 2, 3, 4, -1, -2, -3})
        combo.AddStyle(style);
    EXPECT_EQ(combo.GetItemData(0), static_cast<DWORD_PTR>(static_cast<INT_PTR>(-3)));
    EXPECT_EQ(combo.FindStyle(0), 3);
    EXPECT_EQ(combo.FindStringExact(-1, reinterpret_cast<LPCSTR>(static_cast<INT_PTR>(4))), 7);
    EXPECT_EQ(combo.FindStyle(9), -1);

    combo.SetCurSel(3);
    QWidget* widget = ControlWidget(combo.m_hWnd);
    QPixmap target(widget->size());
    // Rendering into a pixmap makes the widget paint at once, so DrawItem has run before the
    // checks.
    widget->render(&target);
    ASSERT_FALSE(combo.m_drawn.empty());
    EXPECT_EQ(combo.m_drawn.back(), 3);
    EXPECT_TRUE(combo.m_edit);
}

// The owner answers for the selection field (item -1) and for the items of
// the list; the window follows the field.
TEST_F(ComboBoxTest, AnOwnerDrawnFieldIsAsTallAsItsOwnerMeasuresIt)
{
    StyleCombo combo;
    combo.m_fieldHeight = 24;
    ASSERT_TRUE(combo.Create(CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | WS_VISIBLE, CRect(10, 10, 200, 150), &m_parent,
                             1066));
    // A fixed-height control asks just twice, first for the field and then for one item that
    // stands for the whole list.
    EXPECT_EQ(combo.m_measured, (std::vector<int>{-1, 0}));
    Extent e = ExtentOf(combo);
    EXPECT_EQ(e.field, 24);
    EXPECT_EQ(combo.GetItemHeight(0), 20);
    EXPECT_EQ(e.window.Height(), 30);
    EXPECT_EQ(e.dropped.Height(), 140);
}

constexpr UINT kUnitDialog = 4211;

// A combo box of a dialog template: its field takes the dialog's font,
// its list the template's height.
TEST(ComboBoxTemplateTest, TheFieldFollowsTheDialogsFontAndTheListTheTemplate)
{
    DialogTemplate t;
    t.id = kUnitDialog;
    t.caption = "Configuration";
    t.cx = 160;
    t.cy = 90;
    t.controls = {dlg::ComboBox(1008, 62, 7, 90, 120, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP)};
    RegisterDialogTemplate(t);
    CDialog dlg;
    ASSERT_TRUE(dlg.Create(kUnitDialog));
    auto* combo = static_cast<CComboBox*>(dlg.GetDlgItem(1008));
    ASSERT_NE(combo, nullptr);
    Extent e = ExtentOf(*combo);
    QWidget* widget = ControlWidget(combo->m_hWnd);
    EXPECT_EQ(e.field, QFontMetrics(widget->font()).height() + 2);
    EXPECT_EQ(e.window.Height(), e.field + 6);
    // The template's position and size as corners, 62 + 90 = 152 and 7 + 120 = 127. MapDialogRect
    // turns these dialog units into pixels, so the expected size follows the dialog's font.
    CRect place(62, 7, 152, 127);
    dlg.MapDialogRect(&place);
    EXPECT_EQ(e.window.Width(), place.Width());
    EXPECT_EQ(e.dropped.Height(), place.Height());
    EXPECT_EQ(widget->height(), e.window.Height());
    dlg.DestroyWindow();
}

TEST(ListBoxTest, SelectionAndNotificationsFollowThePlatform)
{
    NotifiedParent parent;
    ASSERT_TRUE(CreateTestWindow(parent, 200, 200));
    CListBox list;
    ASSERT_TRUE(list.Create(LBS_NOTIFY | LBS_SORT | WS_VISIBLE, CRect(0, 0, 150, 150), &parent, 1013));
    for (const char* text : {"Text", "Line", "Arc", "Rectangle", "Ellipse"})
        list.AddString(text);
    // LBS_SORT orders the rows Arc, Ellipse, Line, Rectangle, Text; the indexes below refer to
    // that order.
    CString text;
    list.GetText(0, text);
    EXPECT_STREQ(text.GetString(), "Arc");
    EXPECT_EQ(list.SetCurSel(2), 2);
    EXPECT_EQ(parent.Count(LBN_SELCHANGE), 0);
    // -1 clears the selection, and LB_ERR is the return value even though the call worked.
    EXPECT_EQ(list.SetCurSel(-1), LB_ERR);
    EXPECT_EQ(list.GetCurSel(), LB_ERR);

    auto* widget = static_cast<QListWidget*>(ControlWidget(list.m_hWnd));
    // visualItemRect is in viewport coordinates, so the click goes to the viewport and not to the
    // list widget.
    QRect row = widget->visualItemRect(widget->item(1));
    ClickWidget(widget->viewport(), row.center());
    EXPECT_EQ(list.GetCurSel(), 1);
    EXPECT_EQ(parent.Count(LBN_SELCHANGE), 1);
    EXPECT_EQ(list.FindStringExact(-1, "rectangle"), 3);
    EXPECT_EQ(list.DeleteString(1), 4);
}

} // namespace

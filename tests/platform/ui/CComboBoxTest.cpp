/*
 * Checks that CComboBox and CListBox, which stand on Qt widgets, answer as the Windows controls
 * do. The tests fill a control, then compare its return values, its order and the notifications
 * counted by the parent window. Changes made by the program are set against those made through the
 * widget, because a user's choice must notify and SetCurSel must not. StyleCombo covers
 * owner-drawn items, which carry a number in place of a text.
 */
#include "platform/ui/CComboBox.h"

#include "platform/ui/CListBox.h"
#include "platform/ui/windowapi.h"
#include "tests/platform/ui/ControlTestSupport.h"

#include <QComboBox>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Copies the text into a std::string, so that whole lists can be compared and printed.
std::string Item(const CComboBox& combo, int index)
{
    CString text;
    combo.GetLBText(index, text);
    return text.GetString();
}

class ComboBoxTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(CreateTestWindow(m_parent, 300, 200)); }
    // Separate from SetUp because each test needs its own list style.
    void Make(DWORD style)
    {
        ASSERT_TRUE(m_combo.Create(style | WS_VISIBLE | WS_VSCROLL, CRect(10, 10, 200, 150), &m_parent, 1008));
    }

    // Declared before the combo box, so it is destroyed after it and the child does not outlive
    // its parent.
    NotifiedParent m_parent;
    CComboBox m_combo;
};

TEST_F(ComboBoxTest, ASortedListPlacesItemsWithoutRegardToCaseAndInsertDoesNotSort)
{
    Make(CBS_DROPDOWNLIST | CBS_SORT);
    for (const char* text : {"metres", "Feet", "kilometres", "Chains"})
        m_combo.AddString(text);
    // InsertString takes the position as given even with CBS_SORT, so "zulu" stays ahead of
    // "Chains".
    EXPECT_EQ(m_combo.InsertString(0, "zulu"), 0);
    std::vector<std::string> items;
    for (int i = 0; i < m_combo.GetCount(); ++i)
        items.push_back(Item(m_combo, i));
    EXPECT_EQ(items, (std::vector<std::string>{"zulu", "Chains", "Feet", "kilometres", "metres"}));
    // DeleteString returns the number of items left, here four of five; an index past the end
    // gives CB_ERR.
    EXPECT_EQ(m_combo.DeleteString(0), 4);
    EXPECT_EQ(m_combo.DeleteString(9), CB_ERR);
}

TEST_F(ComboBoxTest, FindingMatchesTheBeginningOrTheWholeTextAndWrapsRound)
{
    Make(CBS_DROPDOWNLIST);
    for (const char* text : {"Millimetres", "Metres", "Miles", "metres"})
        m_combo.AddString(text);
    // The search starts after the given index and wraps to the top; -1 starts at the first item.
    // From 0, "mi" skips "Millimetres" and finds "Miles" at 2; from 2 it passes "metres" and comes
    // back to 0.
    EXPECT_EQ(m_combo.FindString(-1, "mi"), 0);
    EXPECT_EQ(m_combo.FindString(0, "mi"), 2);
    EXPECT_EQ(m_combo.FindString(2, "mi"), 0);
    EXPECT_EQ(m_combo.FindStringExact(-1, "METRES"), 1);
    EXPECT_EQ(m_combo.FindStringExact(1, "metres"), 3);
    EXPECT_EQ(m_combo.FindString(-1, "x"), CB_ERR);
    EXPECT_EQ(m_combo.SelectString(-1, "Mil"), 0);
    EXPECT_EQ(m_combo.GetCurSel(), 0);
    // A search that finds nothing leaves the earlier selection in place.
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
    // QComboBox emits activated for a user's choice but not for setCurrentIndex, so the test sends
    // the signal itself.
    widget->setCurrentIndex(1);
    emit widget->activated(1);
    EXPECT_EQ(m_parent.Count(CBN_SELCHANGE), 1);
    EXPECT_EQ(m_parent.Count(CBN_SELENDOK), 1);
    EXPECT_EQ(m_combo.GetCurSel(), 1);

    // An index past the end returns CB_ERR and also clears the selection, which leaves the text
    // empty.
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
    // A count of one shows that the typed letter notified, while SetCurSel and SetWindowText
    // before it did not.
    EXPECT_EQ(m_parent.Count(CBN_EDITCHANGE), 1);
}

// An owner-drawn combo box of line styles, as the program offers one:
// items without texts, their data the style number, ordered by it.
class StyleCombo : public CComboBox {
public:
    void MeasureItem(MEASUREITEMSTRUCT* mis) override
    {
        ++m_measured;
        mis->itemHeight = 20;
    }
    // Orders by signed value, so -1 comes before 0; compared as unsigned data it would come after
    // 4.
    int CompareItem(COMPAREITEMSTRUCT* cis) override
    {
        auto a = static_cast<int>(static_cast<LONG_PTR>(cis->itemData1));
        auto b = static_cast<int>(static_cast<LONG_PTR>(cis->itemData2));
        return a < b ? -1 : a > b ? 1 : 0;
    }
    void DrawItem(DRAWITEMSTRUCT* dis) override
    {
        m_drawn.push_back(static_cast<int>(dis->itemID));
        // Stays set once an item has been drawn in the closed box's own field, whatever is drawn
        // later.
        m_edit = m_edit || (dis->itemState & ODS_COMBOBOXEDIT);
    }
    // Without CBS_HASSTRINGS the pointer argument is itself the item's data, so the number travels
    // in it and is not read as a text.
    int AddStyle(int style) { return AddString(reinterpret_cast<LPCSTR>(static_cast<INT_PTR>(style))); }
    // Returns the index, not the data; -1 here means not found, although -1 is also a valid style.
    int FindStyle(int style) const
    {
        for (int i = 0; i < GetCount(); ++i)
            if (static_cast<int>(static_cast<INT_PTR>(GetItemData(i))) == style)
                return i;
        return -1;
    }
    int m_measured = 0;
    std::vector<int> m_drawn;
    bool m_edit = false;
};

TEST_F(ComboBoxTest, AnOwnerDrawnComboAsksItsClassToMeasureOrderAndDrawItems)
{
    StyleCombo combo;
    ASSERT_TRUE(combo.Create(CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_SORT | WS_VISIBLE, CRect(10, 10, 200, 150),
                             &m_parent, 1065));
    EXPECT_GE(combo.m_measured, 1);
    EXPECT_EQ(combo.GetItemHeight(0), 20);
    // CompareItem sorts these to -3, -2, -1, 0, 1, 2, 3, 4, so style 0 lands at index 3 and style
    // 4 at index 7.
    for (int style : {0, 1, 2, 3, 4, -1, -2, -3})
        combo.AddStyle(style);
    EXPECT_EQ(combo.GetItemData(0), static_cast<DWORD_PTR>(static_cast<INT_PTR>(-3)));
    EXPECT_EQ(combo.FindStyle(0), 3);
    EXPECT_EQ(combo.FindStringExact(-1, reinterpret_cast<LPCSTR>(static_cast<INT_PTR>(4))), 7);
    EXPECT_EQ(combo.FindStyle(9), -1);

    combo.SetCurSel(3);
    QWidget* widget = ControlWidget(combo.m_hWnd);
    QPixmap target(widget->size());
    // Rendering into a pixmap forces a paint without waiting for the screen. The selected item 3
    // must be the last one drawn, and in the closed field.
    widget->render(&target);
    ASSERT_FALSE(combo.m_drawn.empty());
    EXPECT_EQ(combo.m_drawn.back(), 3);
    EXPECT_TRUE(combo.m_edit);
}

TEST(ListBoxTest, SelectionAndNotificationsFollowThePlatform)
{
    NotifiedParent parent;
    ASSERT_TRUE(CreateTestWindow(parent, 200, 200));
    CListBox list;
    ASSERT_TRUE(list.Create(LBS_NOTIFY | LBS_SORT | WS_VISIBLE, CRect(0, 0, 150, 150), &parent, 1013));
    // Sorted, these stand as Arc, Ellipse, Line, Rectangle, Text, the order that the indexes below
    // rely on.
    for (const char* text : {"Text", "Line", "Arc", "Rectangle", "Ellipse"})
        list.AddString(text);
    CString text;
    list.GetText(0, text);
    EXPECT_STREQ(text.GetString(), "Arc");
    EXPECT_EQ(list.SetCurSel(2), 2);
    EXPECT_EQ(parent.Count(LBN_SELCHANGE), 0);
    // Index -1 clears the selection and still returns LB_ERR, so here that value does not mean
    // failure.
    EXPECT_EQ(list.SetCurSel(-1), LB_ERR);
    EXPECT_EQ(list.GetCurSel(), LB_ERR);

    auto* widget = static_cast<QListWidget*>(ControlWidget(list.m_hWnd));
    QRect row = widget->visualItemRect(widget->item(1));
    // Item rectangles are in viewport coordinates, so the click goes to the viewport and not to
    // the list widget.
    ClickWidget(widget->viewport(), row.center());
    EXPECT_EQ(list.GetCurSel(), 1);
    EXPECT_EQ(parent.Count(LBN_SELCHANGE), 1);
    EXPECT_EQ(list.FindStringExact(-1, "rectangle"), 3);
    EXPECT_EQ(list.DeleteString(1), 4);
}

} // namespace

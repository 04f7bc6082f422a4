/*
 * Tests of CButton's check states, radio groups, owner drawing and default style. The fixture
 * makes a parent window that records notifications, Make() places buttons on it, and Click()
 * presses them through the Qt widget behind the window handle. Results are read from both sides,
 * the button's own state and the parent's BN_CLICKED records. The owner-drawn test sends separate
 * mouse events instead, because there the place of the release matters.
 */
#include "platform/ui/framework/CButton.h"

#include "platform/ui/winapi/dialogapi.h"
#include "platform/ui/winapi/windowapi.h"
#include "tests/platform/ui/ControlTestSupport.h"

#include <QAbstractButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class ButtonTest : public ::testing::Test {
protected:
    // A failed ASSERT in SetUp() keeps the test body from running, so no test works with a missing
    // parent.
    void SetUp() override { ASSERT_TRUE(CreateTestWindow(m_parent, 300, 200)); }

    // Creates a visible button below the earlier ones. The count already includes the new button,
    // so the first spans y 30 to 48 and the second 50 to 68, without overlap. The returned
    // reference stays valid when the vector grows, as the vector holds pointers.
    CButton& Make(UINT id, DWORD style, const char* text = "Button")
    {
        m_buttons.push_back(std::make_unique<CButton>());
        CButton& b = *m_buttons.back();
        EXPECT_TRUE(b.Create(text, style | WS_VISIBLE, CRect(10, 10 + 20 * static_cast<int>(m_buttons.size()), 120,
                                                               28 + 20 * static_cast<int>(m_buttons.size())),
                             &m_parent, id));
        return b;
    }
    // The cast requires the control's widget to be a QAbstractButton. Qt's click() runs its
    // handlers before it returns, so the tests can check the result at once.
    void Click(CButton& b) { static_cast<QAbstractButton*>(ControlWidget(b.m_hWnd))->click(); }

    NotifiedParent m_parent;
    // Declared after m_parent and therefore destroyed before it, so the buttons go while their
    // parent still exists.
    std::vector<std::unique_ptr<CButton>> m_buttons;
};

TEST_F(ButtonTest, AnAutomaticCheckBoxTogglesOnAClickAndTellsItsParent)
{
    CButton& box = Make(11, BS_AUTOCHECKBOX);
    Click(box);
    EXPECT_EQ(box.GetCheck(), BST_CHECKED);
    Click(box);
    EXPECT_EQ(box.GetCheck(), BST_UNCHECKED);
    std::vector<Notification> clicks = m_parent.Notifications(BN_CLICKED);
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[0].id, 11u);
    EXPECT_EQ(clicks[0].from, box.m_hWnd);

    // The program's own change is no click.
    box.SetCheck(BST_CHECKED);
    EXPECT_EQ(m_parent.Count(BN_CLICKED), 2);
    EXPECT_TRUE(static_cast<QAbstractButton*>(ControlWidget(box.m_hWnd))->isChecked());
}

TEST_F(ButtonTest, APlainCheckBoxLeavesItsStateToTheProgram)
{
    CButton& box = Make(12, BS_CHECKBOX);
    Click(box);
    EXPECT_EQ(box.GetCheck(), BST_UNCHECKED);
    EXPECT_EQ(m_parent.Count(BN_CLICKED), 1);
    // Qt toggles a checkable button by itself on click(), so the widget is checked too: it must
    // agree with the unchanged state of the control.
    EXPECT_FALSE(static_cast<QAbstractButton*>(ControlWidget(box.m_hWnd))->isChecked());
}

TEST_F(ButtonTest, AutomaticRadioButtonsExcludeEachOtherWithinTheirGroupOnly)
{
    // WS_GROUP starts a group that runs in creation order up to the next control with that style.
    // So 21 to 23 belong together and 31 begins its own group, which keeps its check mark through
    // the clicks on the others.
    CButton& a = Make(21, BS_AUTORADIOBUTTON | WS_GROUP);
    CButton& b = Make(22, BS_AUTORADIOBUTTON);
    CButton& c = Make(23, BS_AUTORADIOBUTTON);
    CButton& other = Make(31, BS_AUTORADIOBUTTON | WS_GROUP);
    other.SetCheck(BST_CHECKED);
    Click(a);
    Click(c);
    EXPECT_EQ(a.GetCheck(), BST_UNCHECKED);
    EXPECT_EQ(b.GetCheck(), BST_UNCHECKED);
    EXPECT_EQ(c.GetCheck(), BST_CHECKED);
    EXPECT_EQ(other.GetCheck(), BST_CHECKED);
    EXPECT_EQ(m_parent.GetCheckedRadioButton(21, 23), 23);
    // The arguments are first id, last id and the id to check: 22 gets the mark and 23 loses it.
    m_parent.CheckRadioButton(21, 23, 22);
    EXPECT_EQ(m_parent.IsDlgButtonChecked(22), BST_CHECKED);
    EXPECT_EQ(m_parent.IsDlgButtonChecked(23), BST_UNCHECKED);
}

TEST_F(ButtonTest, AThreeStateBoxTakesTheMiddleStateOnlyWhenItHasOne)
{
    CButton& three = Make(41, BS_AUTO3STATE);
    CButton& two = Make(42, BS_AUTOCHECKBOX);
    three.SetCheck(BST_INDETERMINATE);
    // A two-state box has no middle state to take, so the same value leaves it plainly checked.
    two.SetCheck(BST_INDETERMINATE);
    EXPECT_EQ(three.GetCheck(), BST_INDETERMINATE);
    EXPECT_EQ(two.GetCheck(), BST_CHECKED);
    // The automatic cycle goes unchecked, checked, indeterminate and round again, so a click on
    // the middle state clears the box.
    Click(three);
    EXPECT_EQ(three.GetCheck(), BST_UNCHECKED);
}

// An owner-drawn button of a class of the program: it paints through its
// own DrawItem, which its parent's WM_DRAWITEM reaches.
class SwatchButton : public CButton {
public:
    void DrawItem(DRAWITEMSTRUCT* dis) override
    {
        // One entry per paint, so back() is the state at the latest one. The tests call
        // UpdateWindow() first to have a pending paint done at once.
        m_states.push_back(dis->itemState);
        m_rect = dis->rcItem;
        HBRUSH brush = ::CreateSolidBrush(RGB(0, 0, 255));
        ::FillRect(dis->hDC, &dis->rcItem, brush);
        ::DeleteObject(brush);
    }
    std::vector<UINT> m_states;
    RECT m_rect{};
};

TEST_F(ButtonTest, AnOwnerDrawnButtonIsPaintedByItsClassAndClickedOnlyWhenReleasedOverIt)
{
    SwatchButton button;
    ASSERT_TRUE(button.Create("", BS_OWNERDRAW | WS_VISIBLE, CRect(20, 20, 60, 50), &m_parent, 51));
    button.UpdateWindow();
    ASSERT_FALSE(button.m_states.empty());
    // The item rectangle is in the button's own coordinates: 20 to 60 across and 20 to 50 down on
    // the parent become 40 by 30.
    EXPECT_EQ(button.m_rect.right, 40);
    EXPECT_EQ(button.m_rect.bottom, 30);
    EXPECT_EQ(SurfacePixel(button.m_hWnd, 5, 5), RGB(0, 0, 255));

    SendMouse(button.m_hWnd, QEvent::MouseButtonPress, POINT{5, 5}, Qt::LeftButton, Qt::LeftButton);
    button.UpdateWindow();
    EXPECT_TRUE(button.m_states.back() & ODS_SELECTED);
    EXPECT_TRUE(button.m_states.back() & ODS_FOCUS);
    // Out of the button and released there: no click.
    SendMouse(button.m_hWnd, QEvent::MouseMove, POINT{80, 5}, Qt::NoButton, Qt::LeftButton);
    // The button is 40 wide, so x = 80 lies outside it although the press was inside. The events
    // still go to the button itself, which has to compare the position to drop the click.
    SendMouse(button.m_hWnd, QEvent::MouseButtonRelease, POINT{80, 5}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(m_parent.Count(BN_CLICKED), 0);

    SendMouse(button.m_hWnd, QEvent::MouseButtonPress, POINT{5, 5}, Qt::LeftButton, Qt::LeftButton);
    SendMouse(button.m_hWnd, QEvent::MouseButtonRelease, POINT{5, 5}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(m_parent.Count(BN_CLICKED), 1);
    button.UpdateWindow();
    EXPECT_FALSE(button.m_states.back() & ODS_SELECTED);

    button.EnableWindow(FALSE);
    button.UpdateWindow();
    EXPECT_TRUE(button.m_states.back() & ODS_DISABLED);
}

TEST_F(ButtonTest, SettingTheDefaultIdRestylesThePushButtons)
{
    CButton& ok = Make(IDOK, BS_DEFPUSHBUTTON, "OK");
    CButton& other = Make(60, BS_PUSHBUTTON, "Other");
    EXPECT_EQ(::SendMessage(ok.m_hWnd, WM_GETDLGCODE) & DLGC_DEFPUSHBUTTON, DLGC_DEFPUSHBUTTON);
    // The default moves with two calls, one per button. The dialog code and the style are both
    // read back; BS_TYPEMASK leaves the button type and strips the other style bits before the
    // comparison.
    other.SetButtonStyle(BS_DEFPUSHBUTTON);
    ok.SetButtonStyle(BS_PUSHBUTTON);
    EXPECT_EQ(other.GetButtonStyle() & BS_TYPEMASK, BS_DEFPUSHBUTTON);
    EXPECT_EQ(::SendMessage(ok.m_hWnd, WM_GETDLGCODE) & DLGC_UNDEFPUSHBUTTON, DLGC_UNDEFPUSHBUTTON);
}

} // namespace

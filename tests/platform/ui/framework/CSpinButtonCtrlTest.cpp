/*
 * Drives an up-down control through its pressed and released arrows and reads the result from the
 * edit beside it. Make creates the edit and then the spin control, which adopts the edit as its
 * buddy; Step presses one arrow and releases it, giving one step. The position therefore shows up
 * in three places that the tests compare: the buddy's text, GetPos, and the messages recorded by
 * the parent.
 */
#include "platform/ui/framework/CSpinButtonCtrl.h"

#include "platform/ui/framework/CEdit.h"
#include "platform/ui/qt/UpDownControl.h"
#include "platform/ui/winapi/windowapi.h"
#include "tests/platform/ui/ControlTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Returns a std::string copy, so the text outlives the local CString.
std::string TextOf(CWnd& wnd)
{
    CString text;
    wnd.GetWindowText(text);
    return text.GetString();
}

class SpinTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(CreateTestWindow(m_parent, 300, 200)); }
    // An edit and the up-down made right after it, as in a template.
    void Make(DWORD style)
    {
        // The edit must exist first, since UDS_AUTOBUDDY picks the window that precedes the
        // control.
        ASSERT_TRUE(m_edit.Create(WS_VISIBLE | WS_BORDER | ES_NUMBER, CRect(100, 20, 180, 40), &m_parent, 157));
        ASSERT_TRUE(m_spin.Create(style | WS_VISIBLE, CRect(0, 0, 16, 20), &m_parent, 158));
    }
    void Up() { Step(1); }
    void Down() { Step(-1); }
    void Step(int direction)
    {
        auto* control = static_cast<UpDownControl*>(ControlWindow::Of(m_spin.m_hWnd));
        control->Press(direction);
        control->Release();
    }

    // Declared first and so destroyed last, after both controls that live in it.
    NotifiedParent m_parent;
    CEdit m_edit;
    CSpinButtonCtrl m_spin;
};

TEST_F(SpinTest, TheAutomaticBuddyGivesUpItsRightEdgeAndShowsThePosition)
{
    Make(UDS_AUTOBUDDY | UDS_ALIGNRIGHT | UDS_SETBUDDYINT | UDS_ARROWKEYS | UDS_NOTHOUSANDS);
    EXPECT_EQ(m_spin.GetBuddy(), &m_edit);
    RECT edit;
    RECT spin;
    m_edit.GetWindowRect(&edit);
    m_spin.GetWindowRect(&spin);
    // The edit was 80 wide, from 100 to 180, and gives up the 16 of the spin control: 80 - 16 =
    // 64.
    EXPECT_EQ(edit.right - edit.left, 64);
    EXPECT_EQ(spin.left, edit.right);
    EXPECT_EQ(spin.bottom - spin.top, 20);
    m_spin.SetRange(1, 5);
    m_spin.SetPos(3);
    EXPECT_EQ(TextOf(m_edit), "3");
}

TEST_F(SpinTest, StepsStopAtTheUpperBoundAndStartFromWhatTheBuddyShows)
{
    Make(UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_NOTHOUSANDS);
    m_spin.SetRange(1, 4);
    m_spin.SetPos(3);
    Up();
    // The first step goes from 3 to 4; this one meets the upper bound and changes nothing.
    Up();
    EXPECT_EQ(TextOf(m_edit), "4");
    EXPECT_EQ(LOWORD(m_spin.GetPos()), 4);
    m_edit.SetWindowText("2");
    // Counting from the typed 2 gives 1, whereas counting from the earlier position 4 would have
    // given 3.
    Down();
    EXPECT_EQ(TextOf(m_edit), "1");
    // A buddy without a number is an error for GetPos.
    m_edit.SetWindowText("");
    EXPECT_NE(HIWORD(m_spin.GetPos()), 0);

    // The parent hears the new position, then the end of the step.
    auto scrolls = m_parent.Of(WM_VSCROLL);
    ASSERT_GE(scrolls.size(), 2u);
    EXPECT_EQ(LOWORD(scrolls[0].wParam), SB_THUMBPOSITION);
    // The recorded messages start with the first Up, which moved the position from 3 to 4.
    EXPECT_EQ(HIWORD(scrolls[0].wParam), 4);
    EXPECT_EQ(reinterpret_cast<HWND>(scrolls[0].lParam), m_spin.m_hWnd);
    EXPECT_EQ(LOWORD(scrolls[1].wParam), SB_ENDSCROLL);
}

TEST_F(SpinTest, TheDefaultRangeRunsDownwardsAndTheParentCanRefuseAStep)
{
    Make(UDS_AUTOBUDDY | UDS_SETBUDDYINT);
    int lower = 0;
    int upper = 0;
    m_spin.GetRange(lower, upper);
    EXPECT_EQ(lower, 100);
    EXPECT_EQ(upper, 0);
    m_spin.SetPos(50);
    Up();
    // With a lower bound of 100 and an upper bound of 0, stepping up heads towards 0, so 50
    // becomes 49.
    EXPECT_EQ(LOWORD(m_spin.GetPos()), 49);
    EXPECT_EQ(m_parent.Count(UDN_DELTAPOS), 1);
    // A nonzero answer to UDN_DELTAPOS cancels the step, so the position stays at 49.
    m_parent.m_notifyAnswer = TRUE;
    Up();
    EXPECT_EQ(LOWORD(m_spin.GetPos()), 49);
}

TEST_F(SpinTest, AnAccelerationEntryGivesTheStepAndThousandsAreSeparated)
{
    Make(UDS_AUTOBUDDY | UDS_SETBUDDYINT);
    m_spin.SetRange32(0, 32767);
    m_spin.SetPos(1000);
    EXPECT_EQ(TextOf(m_edit), "1,000");
    // One entry with nSec 1 and nInc 25. Being the only entry it governs even the first step, so
    // 1000 becomes 1025.
    UDACCEL accel{1, 25};
    m_spin.SetAccel(1, &accel);
    Up();
    EXPECT_EQ(TextOf(m_edit), "1,025");
    UDACCEL back{};
    EXPECT_EQ(m_spin.GetAccel(1, &back), 1u);
    EXPECT_EQ(back.nInc, 25u);
}

TEST_F(SpinTest, UpAndDownInTheBuddyStepTheControl)
{
    Make(UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ARROWKEYS);
    m_spin.SetRange(0, 100);
    m_spin.SetPos(0);
    m_edit.SetFocus();
    // The key goes to the edit, not to the spin control; UDS_ARROWKEYS passes it on as a step from
    // 0 to 1.
    TypeKey(ControlWidget(m_edit.m_hWnd), Qt::Key_Up);
    EXPECT_EQ(TextOf(m_edit), "1");
}

} // namespace

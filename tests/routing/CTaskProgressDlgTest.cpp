// The progress dialog: status text, percentage, Cancel polled, and the owner
// disabled while it is up.

#include "routing/CTaskProgressDlg.h"

#include "platform/base/resources.h"
#include "platform/ui/framework/CWnd.h"
#include "platform/ui/winapi/messagepump.h"
#include "platform/ui/winapi/windowapi.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

std::string ItemText(CWnd& dialog, int id)
{
    CString text;
    dialog.GetDlgItemText(id, text);
    return text.GetString();
}

// Sends what a real button press would: the control id in the low word, BN_CLICKED in the high
// word and the button's handle. SendMessage returns only after the dialog has handled it.
void PressCancel(CWnd& dialog)
{
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(dialog.m_hWnd, IDCANCEL)));
}

// Gives a test a real, visible window to own the dialog. A dialog local to the test body is
// destroyed before TearDown destroys this owner.
class TaskProgressOwner : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP | WS_VISIBLE, 40, 40, 300, 200, nullptr, nullptr));
    }
    void TearDown() override { owner.DestroyWindow(); }
    CWnd owner;
};

} // namespace

// The percentage is the distance from lower over the width of the range, cut to a whole number: 15
// in 10..20 gives 50. Past the end it wraps, so 150 gives 50 and 200 gives 0, but exactly 100
// stays 100. Positions below the range stay negative, and an empty range gives 0 rather than
// dividing by zero. In the last row the differences exceed an int, so they need wider arithmetic;
// the result is just under 75 and is cut to 74.
TEST(TaskProgressPercent, IsTheShareOfTheRangeWrappedPastAHundred)
{
    struct Row {
        int position, lower, upper, percent;
    };
    for (const Row& r : {Row{37, 0, 100, 37}, Row{100, 0, 100, 100}, Row{150, 0, 100, 50}, Row{200, 0, 100, 0},
                         Row{0, 0, 100, 0}, Row{50, 0, 200, 25}, Row{15, 10, 20, 50}, Row{-30, 0, 100, -30},
                         Row{5, 5, 5, 0}, Row{INT_MAX, 0, INT_MAX, 100}, Row{INT_MAX / 2, INT_MIN, INT_MAX, 74}})
        EXPECT_EQ(TaskProgressPercent(r.position, r.lower, r.upper), r.percent)
            << r.position << " in " << r.lower << ".." << r.upper;
}

TEST(CTaskProgressDlg, ShowsItsStatusPositionAndPercentage)
{
    CTaskProgressDlg dialog;
    ASSERT_TRUE(dialog.Create(nullptr));
    CString caption;
    dialog.GetWindowText(caption);
    EXPECT_EQ(caption, "Progress");
    EXPECT_TRUE(::IsWindowVisible(dialog.m_hWnd));

    dialog.SetStatusText("Preparing...");
    EXPECT_EQ(ItemText(dialog, IDC_TASK_STATUS), "Preparing...");
    dialog.SetProgressRange(0, 100);
    // The setter returns the position it replaces: 0 on the new dialog here, then 37 when 100 is
    // set.
    EXPECT_EQ(dialog.SetProgressPos(37), 0);
    EXPECT_EQ(ItemText(dialog, IDC_TASK_PERCENT), "37%");
    EXPECT_EQ(dialog.m_progress.GetPos(), 37);
    EXPECT_EQ(dialog.SetProgressPos(100), 37);
    EXPECT_EQ(ItemText(dialog, IDC_TASK_PERCENT), "100%");
    dialog.SetProgressPos(150);
    EXPECT_EQ(ItemText(dialog, IDC_TASK_PERCENT), "50%");

    dialog.SetProgressPos(10);
    // Each of these calls returns the earlier value, too. The step was 1 before it became 5;
    // stepping from 10 returns 10 and shows 15%, and the offset of 20 returns 15 and shows 35%.
    EXPECT_EQ(dialog.SetProgressStep(5), 1);
    EXPECT_EQ(dialog.StepProgress(), 10);
    EXPECT_EQ(ItemText(dialog, IDC_TASK_PERCENT), "15%");
    EXPECT_EQ(dialog.OffsetProgressPos(20), 15);
    EXPECT_EQ(ItemText(dialog, IDC_TASK_PERCENT), "35%");
    EXPECT_EQ(dialog.m_progress.GetPos(), 35);
    dialog.DestroyWindow();
    EXPECT_EQ(dialog.GetSafeHwnd(), nullptr);
}

TEST(CTaskProgressDlg, TakesItsCaptionFromTheStringGiven)
{
    // Registered before the dialog is constructed, so the string can be found whenever the caption
    // is loaded.
    RegisterStringResources({{40001, "Building route data"}});
    CTaskProgressDlg dialog(40001);
    ASSERT_TRUE(dialog.Create(nullptr));
    CString caption;
    dialog.GetWindowText(caption);
    EXPECT_EQ(caption, "Building route data");
}

TEST(CTaskProgressDlg, CancelIsKeptUntilPolledAndCountsOncePerPoll)
{
    CTaskProgressDlg dialog;
    ASSERT_TRUE(dialog.Create(nullptr));
    EXPECT_FALSE(dialog.IsCancelRequested());
    // Two presses before a poll leave a single request: the first poll reports it and clears it,
    // and the second finds nothing.
    PressCancel(dialog);
    PressCancel(dialog);
    EXPECT_TRUE(::IsWindow(dialog.m_hWnd)); // the dialog stays up
    EXPECT_TRUE(dialog.IsCancelRequested());
    EXPECT_FALSE(dialog.IsCancelRequested());

    // A press that waits in the queue is seen by the next poll, which lets it run.
    ASSERT_TRUE(dialog.PostMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED)));
    EXPECT_TRUE(dialog.IsCancelRequested());
}

TEST_F(TaskProgressOwner, TheOwnerIsDisabledWhileTheDialogIsUp)
{
    {
        CTaskProgressDlg dialog;
        ASSERT_TRUE(dialog.Create(&owner));
        EXPECT_FALSE(owner.IsWindowEnabled());
        // An explicit DestroyWindow must enable the owner at once, while the dialog object still
        // exists. The second block leaves the same work to the destructor.
        dialog.DestroyWindow();
        EXPECT_TRUE(owner.IsWindowEnabled());
    }
    {
        CTaskProgressDlg dialog;
        ASSERT_TRUE(dialog.Create(&owner));
        EXPECT_FALSE(owner.IsWindowEnabled());
    } // the destructor ends it too
    EXPECT_TRUE(owner.IsWindowEnabled());
}

TEST_F(TaskProgressOwner, AnOwnerDisabledBeforeStaysDisabled)
{
    // The dialog has to put back the state it found. Enabling the owner unconditionally on closing
    // would undo a disable made by someone else.
    owner.EnableWindow(FALSE);
    CTaskProgressDlg dialog;
    ASSERT_TRUE(dialog.Create(&owner));
    dialog.DestroyWindow();
    EXPECT_FALSE(owner.IsWindowEnabled());
}

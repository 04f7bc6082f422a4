/*
 * Tests how the progress bar control works out its position: kept within the range when set or
 * moved, started over when a step passes the end. ProgressTest runs one chain of calls over a
 * table of rows, where each call starts from what the last one left, and ends by comparing the Qt
 * widget with the control. A second test covers the default range and the 16-bit range message.
 */
#include "platform/ui/framework/CProgressCtrl.h"

#include "tests/platform/ui/ControlTestSupport.h"

#include <QProgressBar>

#include <gtest/gtest.h>

namespace {

struct ProgressCase {
    const char* name;
    int low;
    int high;
    int start;
    int step;
    // What each call answers (the previous position) and leaves.
    int setPos;
    int afterSet;
    int offset;
    int afterOffset;
    int afterStep;
};

class ProgressTest : public ::testing::TestWithParam<ProgressCase> {};

TEST_P(ProgressTest, PositionsStayInTheRangeAndAStepPastTheEndStartsOver)
{
    const ProgressCase& c = GetParam();
    NotifiedParent parent;
    ASSERT_TRUE(CreateTestWindow(parent, 200, 50));
    CProgressCtrl bar;
    ASSERT_TRUE(bar.Create(WS_VISIBLE | WS_BORDER, CRect(0, 0, 150, 20), &parent, 1306));
    bar.SetRange32(c.low, c.high);
    bar.SetPos(c.start);
    bar.SetStep(c.step);
    // The answer is compared with start itself, so a row's start has to lie within its range.
    EXPECT_EQ(bar.SetPos(c.setPos), c.start);
    EXPECT_EQ(bar.GetPos(), c.afterSet);
    EXPECT_EQ(bar.OffsetPos(c.offset), c.afterSet);
    EXPECT_EQ(bar.GetPos(), c.afterOffset);
    EXPECT_EQ(bar.StepIt(), c.afterOffset);
    EXPECT_EQ(bar.GetPos(), c.afterStep);
    EXPECT_EQ(static_cast<QProgressBar*>(ControlWidget(bar.m_hWnd))->value(), c.afterStep);
}

// Setting 150 on a range of 0 to 100 stops at 100, but a step from 95 by 10 reaches 105 and starts
// over at 5. Moving from 10 by -3 on a range of 10 to 20 stays at 10.
INSTANTIATE_TEST_SUITE_P(
    Rows, ProgressTest,
    ::testing::Values(ProgressCase{"Inside", 0, 100, 10, 10, 37, 37, 5, 42, 52},
                      ProgressCase{"SetBeyondTheEnd", 0, 100, 0, 10, 150, 100, -30, 70, 80},
                      ProgressCase{"StepPastTheEnd", 0, 100, 0, 10, 95, 95, 0, 95, 5},
                      ProgressCase{"BelowTheStart", 10, 20, 10, 1, 5, 10, -3, 10, 11}),
    [](const ::testing::TestParamInfo<ProgressCase>& info) { return info.param.name; });

TEST(ProgressRangeTest, TheSixteenBitRangeAnswersThePreviousOne)
{
    NotifiedParent parent;
    ASSERT_TRUE(CreateTestWindow(parent, 200, 50));
    CProgressCtrl bar;
    ASSERT_TRUE(bar.Create(WS_VISIBLE, CRect(0, 0, 150, 20), &parent, 1306));
    int low = -1;
    int high = -1;
    bar.GetRange(low, high);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 100);
    // Both ranges are packed alike, the lower end in the low word and the upper end in the high
    // word.
    LRESULT previous = bar.SendMessage(PBM_SETRANGE, 0, MAKELPARAM(5, 50));
    EXPECT_EQ(LOWORD(previous), 0);
    EXPECT_EQ(HIWORD(previous), 100);
    bar.GetRange(low, high);
    EXPECT_EQ(high, 50);
}

} // namespace

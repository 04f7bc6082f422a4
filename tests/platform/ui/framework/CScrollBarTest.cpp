/*
 * Tests the scroll bar control against its parent window: the range and page limit the position,
 * and user actions become WM_VSCROLL messages while the position waits for the program to set it.
 * The fixture creates a parent that records its messages and a vertical bar in it; the tests drive
 * the Qt widget behind the bar.
 */
#include "platform/ui/framework/CScrollBar.h"

#include "platform/ui/winapi/scrollbars.h"
#include "tests/platform/ui/ControlTestSupport.h"

#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

class ScrollBarControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CreateTestWindow(m_parent, 300, 300));
        ASSERT_TRUE(m_bar.Create(SBS_VERT | WS_VISIBLE, CRect(280, 0, 296, 280), &m_parent, 1088));
    }
    NotifiedParent m_parent;
    CScrollBar m_bar;
};

TEST_F(ScrollBarControlTest, TheControlKeepsTheWindowBarsRules)
{
    SCROLLINFO info{};
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    info.nMax = 9;
    info.nPage = 4;
    info.nPos = 9;
    m_bar.SetScrollInfo(&info);
    // The page takes part of the range, so the last position is 9 - 4 + 1 = 6 and the requested 9
    // is cut to that.
    EXPECT_EQ(m_bar.GetScrollPos(), 6);
    EXPECT_EQ(m_bar.GetScrollLimit(), 6);
    EXPECT_EQ(::GetScrollPos(m_bar.m_hWnd, SB_CTL), 6);
    m_bar.SetScrollRange(0, 2);
    int minimum = -1;
    int maximum = -1;
    m_bar.GetScrollRange(&minimum, &maximum);
    EXPECT_EQ(maximum, 2);
    // The range 0 to 2 has three values, fewer than the page of 4, so no position but 0 is left.
    EXPECT_EQ(m_bar.GetScrollPos(), 0);
}

TEST_F(ScrollBarControlTest, ThePressesGoToTheParentAndTheBarWaitsForItsNewPosition)
{
    m_bar.SetScrollRange(0, 100);
    m_bar.SetScrollPos(10);
    auto* widget = static_cast<QScrollBar*>(ControlWidget(m_bar.m_hWnd));
    widget->triggerAction(QAbstractSlider::SliderPageStepAdd);
    auto scrolls = m_parent.Of(WM_VSCROLL);
    ASSERT_EQ(scrolls.size(), 1u);
    EXPECT_EQ(LOWORD(scrolls[0].wParam), SB_PAGEDOWN);
    EXPECT_EQ(reinterpret_cast<HWND>(scrolls[0].lParam), m_bar.m_hWnd);
    // The page action was reported but moved nothing; the parent has to answer it with
    // SetScrollPos.
    EXPECT_EQ(m_bar.GetScrollPos(), 10);
    EXPECT_EQ(widget->value(), 10);
    m_bar.SetScrollPos(20);
    EXPECT_EQ(widget->value(), 20);

    widget->setSliderDown(true);
    widget->setSliderPosition(40);
    SCROLLINFO info{};
    m_bar.GetScrollInfo(&info, SIF_TRACKPOS | SIF_POS);
    // During a drag the thumb's place and the position differ: the thumb is at 40 while the
    // position stays at 20.
    EXPECT_EQ(info.nTrackPos, 40);
    EXPECT_EQ(info.nPos, 20);
    widget->setSliderDown(false);
    scrolls = m_parent.Of(WM_VSCROLL);
    // Four is the least: the page action, one track message, the thumb's final position and the
    // end. Further track messages may come between, so the last two are counted from the back.
    ASSERT_GE(scrolls.size(), 4u);
    EXPECT_EQ(LOWORD(scrolls[1].wParam), SB_THUMBTRACK);
    EXPECT_EQ(HIWORD(scrolls[1].wParam), 40);
    EXPECT_EQ(LOWORD(scrolls[scrolls.size() - 2].wParam), SB_THUMBPOSITION);
    EXPECT_EQ(LOWORD(scrolls.back().wParam), SB_ENDSCROLL);
    EXPECT_EQ(m_bar.GetScrollPos(), 20);
}

TEST_F(ScrollBarControlTest, DisablingTheArrowsDisablesTheBar)
{
    m_bar.SetScrollRange(0, 100);
    m_bar.EnableScrollBar(ESB_DISABLE_BOTH);
    EXPECT_FALSE(ControlWidget(m_bar.m_hWnd)->isEnabled());
    m_bar.EnableScrollBar(ESB_ENABLE_BOTH);
    EXPECT_TRUE(ControlWidget(m_bar.m_hWnd)->isEnabled());
}

} // namespace

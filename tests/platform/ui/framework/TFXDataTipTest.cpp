/*
 * Drives a data tip over a test window with synthetic mouse moves and follows it through creation,
 * delayed showing, trailing the pointer and hiding. The steps build on each other, because each
 * wait leaves the tip in the state from which the next step starts.
 */
#include "platform/ui/framework/TFXDataTip.h"

#include "platform/ui/winapi/windowapi.h"
#include "tests/platform/ui/WindowTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(DataTipTest, ATipShowsAfterItsDelayNextToThePointerAndHidesWhenThePointerGoesAway)
{
    RecordingWnd view;
    ASSERT_TRUE(CreateTestWindow(view, 300, 200));
    TFXDataTip tip;
    EXPECT_FALSE(TFXDataTip().Create(nullptr));
    ASSERT_TRUE(tip.Create(&view));
    EXPECT_FALSE(tip.IsShown());
    EXPECT_FALSE(tip.GetStyle() & WS_CHILD) << "a tip stands above its window";

    // The pointer is first put on the point that Set gets below, so the tip and the pointer agree
    // when the delay ends.
    SendMouse(view.m_hWnd, QEvent::MouseMove, POINT{50, 50}, Qt::NoButton, Qt::NoButton);
    tip.SetDelay(20);
    tip.Set(CPoint(50, 50), "Nguyen Trai\n12 m");
    EXPECT_FALSE(tip.IsShown()) << "not before the delay";
    ASSERT_TRUE(WaitUntil([&] { return tip.IsShown(); }));
    EXPECT_STREQ(tip.GetText(), "Nguyen Trai\n12 m");
    // GetWindowRect answers in screen coordinates, so the client point is converted before the
    // offset of 12 across and 18 down is added.
    CPoint pointer(50, 50);
    view.ClientToScreen(&pointer);
    CRect window;
    tip.GetWindowRect(&window);
    EXPECT_EQ(window.TopLeft(), CPoint(pointer.x + 12, pointer.y + 18));
    EXPECT_GT(window.Height(), 20) << "two lines";

    // It follows the pointer a little way, then hides.
    SendMouse(view.m_hWnd, QEvent::MouseMove, POINT{60, 55}, Qt::NoButton, Qt::NoButton);
    CPoint moved(60, 55);
    view.ClientToScreen(&moved);
    ASSERT_TRUE(WaitUntil([&] {
        CRect now;
        tip.GetWindowRect(&now);
        return now.TopLeft() == CPoint(moved.x + 12, moved.y + 18);
    }));
    SendMouse(view.m_hWnd, QEvent::MouseMove, POINT{200, 150}, Qt::NoButton, Qt::NoButton);
    EXPECT_TRUE(WaitUntil([&] { return !tip.IsShown(); }));

    tip.Set(CPoint(200, 150), "again");
    tip.Hide();
    ProcessEvents();
    EXPECT_FALSE(tip.IsShown()) << "a hidden tip does not come back from its delay";
}

} // namespace

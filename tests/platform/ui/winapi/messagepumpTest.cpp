/*
 * Posts messages to a window and checks that they stay queued until PumpWaitingMessages delivers
 * them in order, and that a call with nothing waiting returns.
 */
#include "platform/ui/winapi/messagepump.h"

#include "tests/platform/ui/WindowTestSupport.h"

#include <gtest/gtest.h>

TEST(PumpWaitingMessages, DeliversWhatWaitsAndReturnsWhenNothingIsLeft)
{
    RecordingWnd wnd;
    ASSERT_TRUE(CreateTestWindow(wnd, 40, 30));
    // Empties the queue of creation messages first.
    ProcessEvents();
    wnd.Clear();
    ASSERT_TRUE(wnd.PostMessage(WM_USER + 7, 1, 2));
    ASSERT_TRUE(wnd.PostMessage(WM_USER + 7, 3, 4));
    EXPECT_TRUE(wnd.Of(WM_USER + 7).empty());
    PumpWaitingMessages();
    ASSERT_EQ(wnd.Of(WM_USER + 7).size(), 2u);
    EXPECT_EQ(wnd.Of(WM_USER + 7)[1].wParam, 3u);
    PumpWaitingMessages();
    EXPECT_EQ(wnd.Of(WM_USER + 7).size(), 2u);
    wnd.DestroyWindow();
}

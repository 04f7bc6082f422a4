#include "platform/ui/winapi/modalloop.h"

#include "tests/platform/ui/WindowTestSupport.h"
#include "platform/ui/winapi/windowapi.h"

#include <gtest/gtest.h>

namespace {

constexpr UINT kStep = WM_USER + 1;
constexpr UINT kAnswer = WM_USER + 2;

// A window that answers kAnswer by ending its loop with the word
// parameter, and passes kStep on as kAnswer, the way a tracked popup posts
// its choice to itself.
class AnsweringWnd : public RecordingWnd {
public:
    AnsweringWnd()
    {
        m_answer = [this](UINT message, WPARAM wParam, LPARAM, LRESULT*) {
            if (message == kStep)
                ::PostMessage(m_hWnd, kAnswer, wParam, 0);
            else if (message == kAnswer)
                EndModalMessageLoop(m_hWnd, static_cast<int>(wParam));
            else
                return false;
            return true;
        };
    }
};

} // namespace

TEST(modalloopTest, QueuedMessagesAnswerTheLoop)
{
    AnsweringWnd wnd;
    ASSERT_TRUE(CreateTestWindow(wnd, 100, 100));
    ::PostMessage(wnd.m_hWnd, kStep, 7, 0);
    EXPECT_FALSE(IsInModalMessageLoop(wnd.m_hWnd));
    EXPECT_EQ(RunModalMessageLoop(wnd.m_hWnd, -1), 7) << "a message posted while the loop runs ends it";
    EXPECT_FALSE(IsInModalMessageLoop(wnd.m_hWnd));
    EXPECT_EQ(wnd.Of(kAnswer).size(), 1u);
    wnd.DestroyWindow();
}

TEST(modalloopTest, WithoutAnAnswerTheDefaultComesBack)
{
    AnsweringWnd wnd;
    ASSERT_TRUE(CreateTestWindow(wnd, 100, 100));
    ::PostMessage(wnd.m_hWnd, WM_USER + 3, 0, 0);
    EXPECT_EQ(RunModalMessageLoop(wnd.m_hWnd, -1), -1);
    EXPECT_EQ(wnd.Of(WM_USER + 3).size(), 1u) << "the queued message was still dispatched";
    EndModalMessageLoop(wnd.m_hWnd, 5);  // no loop runs: nothing happens
    EXPECT_FALSE(IsInModalMessageLoop(wnd.m_hWnd));
    wnd.DestroyWindow();
    EXPECT_EQ(RunModalMessageLoop(wnd.m_hWnd, -2), -2) << "a window that is gone runs no loop";
}

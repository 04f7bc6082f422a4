/*
 * Checks which kinds of event cause idle work. An IdleWork object holds a callback that counts its
 * runs; each case performs one action, lets a Qt event loop turn for a moment and then looks
 * whether the count has risen.
 */
#include "platform/ui/winapi/messageloop.h"

#include "platform/ui/winapi/windowapi.h"
#include "tests/platform/ui/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>

#include <functional>

namespace {

// Lets the loop wait for a while, as the program's loop does between messages.
void RunFor(int ms)
{
    // A nested loop handles timers, posted messages and paints while it waits; a plain sleep would
    // let none of them through.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

TEST(IdleWorkTest, RunsAfterInputOrAPostedMessageButNotAfterTimersOrPainting)
{
    RecordingWnd wnd;
    ASSERT_TRUE(CreateTestWindow(wnd, 100, 60));
    const HWND hwnd = wnd.m_hWnd;
    int runs = 0;
    IdleWork idle([&runs] { ++runs; });
    // Gives the mouse a known place and lets the work left from creating the window run out before
    // the first case.
    SendMouse(hwnd, QEvent::MouseMove, {20, 20}, Qt::NoButton, Qt::NoButton);
    RunFor(30);

    struct Case {
        const char* what;
        std::function<void()> act;
        bool runsIdleWork;
    };
    // The order matters: the "where the mouse is" row repeats the point (30, 25) of the row before
    // it, and only that makes it a move without a change of place.
    const Case cases[] = {
        {"a posted message", [&] { wnd.PostMessage(WM_NULL); }, true},
        {"a click",
         [&] {
             SendMouse(hwnd, QEvent::MouseButtonPress, {20, 20}, Qt::LeftButton, Qt::LeftButton);
         },
         true},
        {"a mouse move to a new place",
         [&] {
             SendMouse(hwnd, QEvent::MouseMove, {30, 25}, Qt::NoButton, Qt::NoButton);
         },
         true},
        {"a mouse move where the mouse is",
         [&] {
             SendMouse(hwnd, QEvent::MouseMove, {30, 25}, Qt::NoButton, Qt::NoButton);
         },
         false},
        {"a timer's ticks",
         [&] {
             wnd.SetTimer(1, 5, nullptr);
             // Long enough for several 5 ms ticks; the timer is killed before the common wait.
             RunFor(40);
             wnd.KillTimer(1);
         },
         false},
        {"a paint",
         [&] {
             wnd.Invalidate();
             wnd.UpdateWindow();
         },
         false},
    };
    for (const Case& c : cases) {
        runs = 0;
        c.act();
        RunFor(20);
        // Only whether idle work ran is compared, because the number of runs depends on how the
        // loop turns.
        EXPECT_EQ(runs > 0, c.runsIdleWork) << c.what;
    }
    wnd.DestroyWindow();
}

} // namespace

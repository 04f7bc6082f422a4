/*
 * Reserves room beside a window's client area and lets a callback paint it. The insets shrink the
 * client area and send WM_SIZE; the painter runs later, when Qt renders the widget, and the client
 * surface is laid over its result.
 */
#include "platform/ui/winapi/nonclientarea.h"

#include "platform/gdi/winapi/wingdi.h"
#include "platform/ui/qt/WindowWidget.h"
#include "platform/ui/winapi/windowapi.h"
#include "platform/ui/qt/windowhandle.h"
#include "tests/platform/ui/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

TEST(NonClientAreaTest, TheRoomShrinksTheClientAreaAndShowsWhatItsPainterDrewBesideIt)
{
    RecordingWnd wnd;
    ASSERT_TRUE(CreateTestWindow(wnd, 100, 60));
    wnd.Clear();
    // Left 10 and top 5 leave 100 - 10 = 90 by 60 - 5 = 55 for the client area.
    ASSERT_TRUE(::SetWindowNonClientInsets(wnd.m_hWnd, RECT{10, 5, 0, 0}));
    CRect client;
    wnd.GetClientRect(&client);
    EXPECT_EQ(client.Size(), CSize(90, 55));
    ASSERT_EQ(wnd.Of(WM_SIZE).size(), 1u);
    EXPECT_EQ(wnd.Of(WM_SIZE)[0].lParam, MAKELPARAM(90, 55));

    // Captured by reference and filled when grab() renders the widget, so it has to outlive that
    // call. The painter gets the whole window's size, not the client area's.
    SIZE asked{0, 0};
    ASSERT_TRUE(::SetWindowNonClientPaint(wnd.m_hWnd, [&](HDC hdc, int cx, int cy) {
        asked = SIZE{cx, cy};
        RECT all{0, 0, cx, cy};
        HBRUSH red = ::CreateSolidBrush(RGB(255, 0, 0));
        ::FillRect(hdc, &all, red);
        ::DeleteObject(red);
        return TRUE;
    }));
    QImage shown = LookupWindow(wnd.m_hWnd)->m_widget->grab().toImage();
    EXPECT_EQ(asked.cx, 100);
    EXPECT_EQ(asked.cy, 60);
    EXPECT_EQ(shown.pixelColor(3, 30), QColor(255, 0, 0));
    EXPECT_EQ(shown.pixelColor(50, 2), QColor(255, 0, 0));
    EXPECT_EQ(shown.pixelColor(50, 30), QColor(255, 255, 255)) << "the client area shows over it";

    // Copied before the window goes, to show that both calls refuse a dead handle.
    HWND gone = wnd.m_hWnd;
    wnd.DestroyWindow();
    EXPECT_FALSE(::SetWindowNonClientInsets(gone, RECT{1, 1, 1, 1}));
    EXPECT_FALSE(::SetWindowNonClientPaint(gone, {}));
}

} // namespace

/*
 * Drags the thumb of both scroll bars of one window and checks the messages that the window
 * receives. The thumb's place is read from GetScrollBarInfo, turned into a screen point and then
 * into widget coordinates, so the press lands on the middle of the thumb wherever the bar lies.
 */
#include "platform/ui/scrollbars.h"

#include "tests/platform/ui/WindowTestSupport.h"

#include "platform/ui/WindowWidget.h"
#include "platform/ui/windowapi.h"
#include "platform/ui/windowhandle.h"

#include <gtest/gtest.h>

namespace {

// The thumb of each bar of a window whose bars lie away from its widget's
// origin (at the bottom and the right) follows a drag from where it stands.
TEST(ScrollBarThumb, DragsFromWhereItStandsOnBothBars)
{
    RecordingWnd wnd;
    ASSERT_TRUE(CreateTestWindow(wnd, 300, 200, WS_POPUP | WS_HSCROLL | WS_VSCROLL));
    for (int bar : {SB_HORZ, SB_VERT}) {
        // With a range of 0 to 800 and a page of 200 the position can reach 601, so 300 leaves the
        // thumb room on both sides.
        SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 800, 200, 300, 0};
        ::SetScrollInfo(wnd.m_hWnd, bar, &info, TRUE);
    }
    ProcessEvents();
    for (int bar : {SB_HORZ, SB_VERT}) {
        SCOPED_TRACE(bar == SB_HORZ ? "horizontal" : "vertical");
        SCROLLBARINFO sb{};
        sb.cbSize = sizeof sb;
        ASSERT_TRUE(::GetScrollBarInfo(wnd.m_hWnd, bar == SB_HORZ ? OBJID_HSCROLL : OBJID_VSCROLL, &sb));
        // Both thumb values are offsets from the start of the bar, measured from the left for the
        // horizontal one, so the bar's own corner is added below.
        const int along = (sb.xyThumbTop + sb.xyThumbBottom) / 2;
        const RECT& r = sb.rcScrollBar;
        const QPoint screen = bar == SB_HORZ ? QPoint(r.left + along, (r.top + r.bottom) / 2)
                                             : QPoint((r.left + r.right) / 2, r.top + along);
        QWidget* widget = LookupWindow(wnd.m_hWnd)->m_widget;
        const QPoint press = widget->mapFromGlobal(screen);
        const QPoint step = bar == SB_HORZ ? QPoint(20, 0) : QPoint(0, 20);
        const UINT message = bar == SB_HORZ ? WM_HSCROLL : WM_VSCROLL;

        // Drops what was recorded before, so that the three messages counted below come from this
        // drag alone.
        wnd.Clear();
        SendMouseAtWidget(wnd.m_hWnd, QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton);
        SendMouseAtWidget(wnd.m_hWnd, QEvent::MouseMove, press + step, Qt::NoButton, Qt::LeftButton);
        SendMouseAtWidget(wnd.m_hWnd, QEvent::MouseButtonRelease, press + step, Qt::LeftButton, Qt::NoButton);
        const std::vector<RecordedMessage> scrolls = wnd.Of(message);
        ASSERT_EQ(scrolls.size(), 3u);
        EXPECT_EQ(LOWORD(scrolls[0].wParam), SB_THUMBTRACK);
        // Moving 20 pixels towards the end must give more than the starting 300, as the drag
        // counts from where the thumb stood.
        EXPECT_GT(HIWORD(scrolls[0].wParam), 300);
        EXPECT_EQ(LOWORD(scrolls[1].wParam), SB_THUMBPOSITION);
        EXPECT_EQ(LOWORD(scrolls[2].wParam), SB_ENDSCROLL);
    }
    wnd.DestroyWindow();
}

} // namespace

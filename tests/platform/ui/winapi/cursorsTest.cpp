/*
 * Checks how cursors are loaded, how a window chooses its cursor as the mouse moves, and how wait
 * cursors nest. Handles are compared directly, and CursorShape turns them into Qt cursors whose
 * shape and hot spot can be inspected. The wait cursor relies on a count and on Qt's override
 * cursor, both shared by the whole program, so that test must start from zero and return to it.
 */
#include "platform/ui/winapi/cursors.h"

#include "platform/ui/framework/CWaitCursor.h"
#include "platform/ui/framework/CWnd.h"
#include "platform/ui/qt/WindowWidget.h"
#include "platform/ui/winapi/windowapi.h"
#include "platform/ui/qt/windowhandle.h"
#include "tests/platform/ui/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>

namespace {

// A 4 x 4 cross with its hot spot in the middle.
const char* const kCross[] = {"4 4 2 1", ". c None", "# c #000000", ".#..", "####", ".#..", ".#.."};

TEST(CursorTest, ProgramCursorsComeFromTheirImagesOnceAndMissingOnesAreNull)
{
    RegisterCursorResources({{148, kCross, 1, 1}});
    HCURSOR cross = ::LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(148));
    ASSERT_NE(cross, nullptr);
    EXPECT_EQ(::LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(148)), cross) << "one handle per resource";
    EXPECT_EQ(CursorShape(cross).hotSpot(), QPoint(1, 1));
    EXPECT_EQ(CursorShape(cross).shape(), Qt::BitmapCursor);
    EXPECT_EQ(::LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(149)), nullptr);

    HCURSOR arrow = ::LoadCursor(nullptr, IDC_ARROW);
    ASSERT_NE(arrow, nullptr);
    // A stock cursor gives the same handle at each load, which lets the scroll bar test compare
    // GetCursor with a fresh LoadCursor.
    EXPECT_EQ(::LoadCursor(nullptr, IDC_ARROW), arrow);
    EXPECT_EQ(CursorShape(arrow).shape(), Qt::ArrowCursor);
    EXPECT_EQ(CursorShape(::LoadCursor(nullptr, IDC_IBEAM)).shape(), Qt::IBeamCursor);
    EXPECT_EQ(CursorShape(nullptr).shape(), Qt::BlankCursor) << "a NULL cursor hides the pointer";
}

// Shows its own cursor in its client area, as the map views do.
class ToolWnd : public CWnd {
public:
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
    {
        // Returning TRUE says that the cursor has been set and ends the handling. Outside the
        // client area the base class decides, which gives the arrow over the scroll bar.
        if (nHitTest == HTCLIENT) {
            ::SetCursor(m_cursor);
            return TRUE;
        }
        return CWnd::OnSetCursor(pWnd, nHitTest, message);
    }
    HCURSOR m_cursor = nullptr;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ToolWnd, CWnd)
    ON_WM_SETCURSOR()
END_MESSAGE_MAP()

TEST(CursorTest, TheWindowChoosesItsCursorInTheClientAreaAndTheArrowShowsElsewhere)
{
    RegisterCursorResources({{148, kCross, 1, 1}});
    ToolWnd wnd;
    wnd.m_cursor = ::LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(148));
    // The scroll bar gives the window a part that belongs to its widget but lies outside the
    // client area.
    ASSERT_TRUE(CreateTestWindow(wnd, 200, 100, WS_POPUP | WS_VSCROLL));
    WindowWidget* widget = LookupWindow(wnd.m_hWnd)->m_widget;

    SendMouse(wnd.m_hWnd, QEvent::MouseMove, POINT{20, 20}, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(::GetCursor(), wnd.m_cursor);
    EXPECT_EQ(widget->cursor().shape(), Qt::BitmapCursor);

    CRect client;
    wnd.GetClientRect(&client);
    // client.right is the first column past the client area, so three more pixels land on the
    // scroll bar. The point is given in widget coordinates, since it is not a client position.
    SendMouseAtWidget(wnd.m_hWnd, QEvent::MouseMove, QPoint(client.right + 3, 20), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(::GetCursor(), ::LoadCursor(nullptr, IDC_ARROW)) << "over the scroll bar";
    EXPECT_EQ(widget->cursor().shape(), Qt::ArrowCursor);
    wnd.DestroyWindow();
}

TEST(CursorTest, TheWaitCursorNestsAndKeepsCountWithoutWindows)
{
    ASSERT_EQ(GetWaitCursorCount(), 0);
    {
        CWaitCursor outer;
        {
            CWaitCursor inner;
            EXPECT_EQ(GetWaitCursorCount(), 2);
            ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
            EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        }
        // The end of inner lowers the count from 2 to 1, and the override cursor must stay until
        // outer ends too.
        EXPECT_EQ(GetWaitCursorCount(), 1);
        EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
    }
    EXPECT_EQ(GetWaitCursorCount(), 0);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // If the count fell to -1 here, the next wait would only bring it back to 0.
    AfxDoWaitCursor(-1);
    EXPECT_EQ(GetWaitCursorCount(), 0) << "an unmatched end does not go below zero";
}

} // namespace

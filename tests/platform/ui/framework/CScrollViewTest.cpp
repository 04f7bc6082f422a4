/*
 * Tests how a scroll view sets up its bars and turns scroll codes, wheel turns and keys into a new
 * position. The fixture puts a 300 x 200 view showing a 1000 x 800 picture into a parent window.
 * Wheel and keys are expected to arrive as scroll messages, which PictureView records on their way
 * to CScrollView, so the tests can check both the position and the codes that led to it.
 */
#include "platform/ui/framework/CScrollView.h"

#include "platform/gdi/framework/CClientDC.h"
#include "platform/gdi/winapi/wingdi.h"
#include "platform/ui/winapi/windowapi.h"
#include "tests/platform/ui/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class PictureView : public CScrollView {
public:
    PictureView() = default;
    // Draws nothing, so a pixel that a test sets itself is not painted over by a picture.
    void OnDraw(CDC*) override {}
    using CScrollView::OnScroll;

    // The scroll codes the view was sent, in order.
    std::vector<UINT> m_scrollCodes;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_HSCROLL || message == WM_VSCROLL)
            m_scrollCodes.push_back(LOWORD(wParam));
        return CScrollView::WindowProc(message, wParam, lParam);
    }
};

class ScrollViewTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CreateTestWindow(m_parent, 400, 300));
        m_view = new PictureView;
        ASSERT_TRUE(m_view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &m_parent,
                                   AFX_IDW_PANE_FIRST));
        m_view->SetScrollSizes(MM_TEXT, CSize(1000, 800));
    }
    // Destroying the parent takes the view's window along, and with it the view object, so m_view
    // must not be deleted here.
    void TearDown() override { m_parent.DestroyWindow(); }

    CWnd m_parent;
    PictureView* m_view = nullptr; // deletes itself with its window
};

TEST_F(ScrollViewTest, TheBarsCoverTheTotalSizeWithTheClientAsPage)
{
    int extent = ::GetSystemMetrics(SM_CXVSCROLL);
    EXPECT_TRUE(m_view->GetStyle() & WS_HSCROLL);
    EXPECT_TRUE(m_view->GetStyle() & WS_VSCROLL);
    SCROLLINFO h{};
    m_view->GetScrollInfo(SB_HORZ, &h);
    EXPECT_EQ(h.nMin, 0);
    EXPECT_EQ(h.nMax, 999);
    EXPECT_EQ(h.nPage, static_cast<UINT>(300 - extent));
    // The highest position is nMax - nPage + 1. The client area is the page, and it is narrower
    // than 300 by the vertical bar.
    EXPECT_EQ(m_view->GetScrollLimit(SB_HORZ), 1000 - (300 - extent));
    EXPECT_EQ(m_view->m_pageDev, CSize(100, 80)) << "a tenth of the total";
    EXPECT_EQ(m_view->m_lineDev, CSize(10, 8)) << "a tenth of the page";

    // Made larger than the picture, the view needs no bars and starts at 0.
    m_view->OnScroll(MAKEWORD(SB_PAGEDOWN, SB_PAGEDOWN), 0);
    m_view->MoveWindow(0, 0, 1200, 900);
    EXPECT_FALSE(m_view->GetStyle() & (WS_HSCROLL | WS_VSCROLL));
    EXPECT_EQ(m_view->GetScrollPosition(), CPoint(0, 0));
}

TEST_F(ScrollViewTest, ScrollCodesMoveByLinesAndPagesWithinTheLimits)
{
    int limit = m_view->GetScrollLimit(SB_HORZ);
    // The steps run in order, each from where the one before stopped: a line to 10, a page of 100
    // to 110, a line back to 100. A step that is already at its limit answers FALSE.
    struct Step {
        UINT code;
        UINT pos;
        int expected;
        BOOL moved;
    } steps[] = {
        {SB_LINEDOWN, 0, 10, TRUE}, {SB_PAGEDOWN, 0, 110, TRUE}, {SB_LINEUP, 0, 100, TRUE},
        {SB_THUMBTRACK, 420, 420, TRUE}, {SB_BOTTOM, 0, limit, TRUE}, {SB_LINEDOWN, 0, limit, FALSE},
        {SB_TOP, 0, 0, TRUE}, {SB_PAGEUP, 0, 0, FALSE},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.code);
        // The low byte holds the code for the horizontal bar and the high byte that for the
        // vertical one.
        EXPECT_EQ(m_view->OnScroll(MAKEWORD(static_cast<BYTE>(s.code), 0xFF), s.pos), s.moved);
        EXPECT_EQ(m_view->GetScrollPos(SB_HORZ), s.expected);
        EXPECT_EQ(m_view->GetScrollPos(SB_VERT), 0) << "0xFF: the other axis stays";
    }
    // The scroll messages of the window's own bars take the same way.
    m_view->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
    EXPECT_EQ(m_view->GetScrollPos(SB_VERT), 8);
}

TEST_F(ScrollViewTest, ScrollingMovesThePixelsAndThePaintOrigin)
{
    HWND h = m_view->m_hWnd;
    // Any painting still due is done now, so that it cannot wipe out the pixel set next.
    m_view->UpdateWindow();
    HDC dc = ::GetDC(h);
    ::SetPixel(dc, 50, 10, RGB(200, 0, 0));
    ::ReleaseDC(h, dc);

    m_view->OnScroll(MAKEWORD(SB_THUMBTRACK, 0xFF), 20);
    // Scrolling by 20 moves the pixel from column 50 to column 30.
    EXPECT_EQ(SurfacePixel(h, 30, 10), RGB(200, 0, 0)) << "the picture moved left with the scroll";
    RECT invalid;
    EXPECT_FALSE(m_view->GetUpdateRect(&invalid)) << "the uncovered strip was painted at once";

    CClientDC client(m_view);
    m_view->OnPrepareDC(&client);
    // The origin moves by the negative position, so that point 20 of the picture falls on the left
    // edge of the window.
    EXPECT_EQ(client.GetViewportOrg(), CPoint(-20, 0));
}

// The wheel scrolls as the bars' arrows do: three lines a notch, at most a
// page, down and up on the vertical bar, sideways with Shift.
TEST_F(ScrollViewTest, TheWheelScrollsThreeLinesANotchAtMostAPage)
{
    // A notch is 120 and scrolls three lines, here 3 * 8 = 24 down or 3 * 10 = 30 sideways. Five
    // notches would be 15 lines or 120, more than the page of 80, so the view stops at 280. The
    // half notch has to stay the last row, because the code after the loop completes it.
    struct Row {
        const char* name;
        UINT flags;
        short delta;
        CPoint expected;
    } rows[] = {
        {"a notch towards the user scrolls down", 0, -120, {200, 224}},
        {"a notch away from the user scrolls up", 0, 120, {200, 176}},
        {"two notches scroll six lines", 0, -240, {200, 248}},
        {"five notches scroll one page", 0, -600, {200, 280}},
        {"with Shift the wheel scrolls sideways", MK_SHIFT, -120, {230, 200}},
        {"half a notch waits for the other half", 0, -60, {200, 200}},
    };
    for (const Row& row : rows) {
        m_view->ScrollToPosition(CPoint(200, 200));
        m_view->m_scrollCodes.clear();
        m_view->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(row.flags, static_cast<WORD>(row.delta)), 0);
        EXPECT_EQ(m_view->GetScrollPosition(), row.expected) << row.name;
    }
    // The other half of the notch completes it.
    m_view->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-60)), 0);
    EXPECT_EQ(m_view->GetScrollPosition(), CPoint(200, 224));
    // The list was last cleared before the first half notch, so this also shows that the half sent
    // no scroll message of its own.
    EXPECT_EQ(m_view->m_scrollCodes, (std::vector<UINT>{SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN, SB_ENDSCROLL}))
        << "line scrolls ended like a scroll of the bar";

    // A view with only the horizontal bar scrolls that one.
    m_view->SetScrollSizes(MM_TEXT, CSize(1000, 100));
    ASSERT_FALSE(m_view->GetStyle() & WS_VSCROLL);
    m_view->ScrollToPosition(CPoint(200, 0));
    m_view->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
    EXPECT_EQ(m_view->GetScrollPosition(), CPoint(230, 0));
}

// The keys scroll through the bars too: the arrows a line, Page Up and Page
// Down a page, Home and End to the ends, each ended like a scroll of the bar.
TEST_F(ScrollViewTest, TheKeysScrollALineAPageAndToTheEnds)
{
    struct Row {
        const char* name;
        UINT key;
        CPoint expected;
    } rows[] = {
        {"Down", VK_DOWN, {200, 208}},      {"Up", VK_UP, {200, 192}},
        {"Right", VK_RIGHT, {210, 200}},    {"Left", VK_LEFT, {190, 200}},
        {"Page Down", VK_NEXT, {200, 280}}, {"Page Up", VK_PRIOR, {200, 120}},
        {"Home", VK_HOME, {200, 0}},        {"a key that scrolls nothing", 'A', {200, 200}},
    };
    for (const Row& row : rows) {
        m_view->ScrollToPosition(CPoint(200, 200));
        m_view->m_scrollCodes.clear();
        m_view->SendMessage(WM_KEYDOWN, row.key, 1);
        EXPECT_EQ(m_view->GetScrollPosition(), row.expected) << row.name;
        // A key that scrolls nothing must send no scroll message either, not even the closing one.
        EXPECT_EQ(m_view->m_scrollCodes.empty(), row.key == 'A') << row.name;
    }
    m_view->m_scrollCodes.clear();
    m_view->SendMessage(WM_KEYDOWN, VK_END, 1);
    // End is checked apart from the rows because its target depends on the size of the system's
    // scroll bars and is no fixed number.
    EXPECT_EQ(m_view->GetScrollPosition().y, m_view->GetScrollLimit(SB_VERT));
    EXPECT_EQ(m_view->m_scrollCodes, (std::vector<UINT>{SB_BOTTOM, SB_ENDSCROLL}));
}

} // namespace

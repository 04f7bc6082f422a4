/*
 * Drives a CScrollMapView in a hosted window, mostly through the messages a user would cause (menu
 * commands, scroll bars, wheel, keys, sizing), and checks the scale, the world window and the bars
 * afterwards. The fixture's Open builds document, view and host, runs the first update and clears
 * the redraw count, so a test counts only its own redraws. Messages are sent, not posted, so the
 * handler has finished when the next line checks. Two relations run through the tests: the world
 * window is the client size divided by the scale, and a bar's position is the window minimum's
 * share of the extent.
 */
#include "engine/views/CScrollMapView.h"

#include "tests/engine/ViewFixture.h"

#include "platform/ui/winapi/scrollbars.h"
#include "platform/ui/winapi/windowapi.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>

namespace {

// Counts the calls of the virtual Refresh and still passes them on to the base class, so a test
// can prove that one message caused exactly one redraw, or none.
class TestMapView : public CScrollMapView {
public:
    TestMapView() = default;
    void Refresh() override
    {
        ++m_refreshes;
        CScrollMapView::Refresh();
    }
    int m_refreshes = 0;
};

class ScrollMapViewTest : public testing::Test {
protected:
    // Builds the document from the extent, then the view, then the host window, and runs the first
    // update by hand. Pending events are processed before the redraw count is cleared, so the
    // redraws of opening do not count. In the default 400 by 300 client an extent of 400 by 300
    // opens at scale 1, one of 40 by 30 at scale 10.
    void Open(double minX, double minY, double maxX, double maxY, int width = 400, int height = 300)
    {
        m_doc = std::make_unique<ExtentDoc>(minX, minY, maxX, maxY);
        m_view = new TestMapView;
        m_host = std::make_unique<ViewHost>(m_view, m_doc.get(), width, height);
        m_view->OnInitialUpdate();
        ProcessEvents();
        m_view->m_refreshes = 0;
    }
    // Releases the host before the document whose plain pointer it was given. Some tests call this
    // by hand between two maps; when the framework calls it again on empty pointers, it does
    // nothing.
    void TearDown() override
    {
        m_host.reset();
        m_doc.reset();
    }
    void Command(UINT id) { m_view->SendMessage(WM_COMMAND, id, 0); }
    // Reads the window style, where Windows records whether a standard bar is shown, and so does
    // not depend on the view's own fields.
    bool HasBar(int bar) const { return (m_view->GetStyle() & (bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL)) != 0; }
    int Pos(int bar) const { return m_view->GetScrollPos(bar); }
    // Asks for range and page only. The position is not requested, so nPos in the result means
    // nothing; use Pos for it.
    SCROLLINFO Info(int bar) const
    {
        SCROLLINFO info{};
        m_view->GetScrollInfo(bar, &info, SIF_RANGE | SIF_PAGE);
        return info;
    }
    // The world coordinate at the middle of the client area. With 400 pixels, scale 2 and the left
    // at 100 it is 200 / 2 + 100 = 200.
    double CentreX() const { return m_view->m_rcClient.Width() / 2 / m_view->m_dScale + m_view->m_rcWorld.left; }
    double CentreY() const { return m_view->m_rcClient.Height() / 2 / m_view->m_dScale + m_view->m_rcWorld.top; }
    // The window right and bottom follow the stored client size and the
    // scale...
    void ExpectInvariant() const
    {
        // With a client of 400 pixels, scale 2 and the left at 100, the right must be 300. This
        // holds the view's fields against each other, not against the real window.
        const CDoubleRect& client = m_view->m_rcClient;
        EXPECT_DOUBLE_EQ(m_view->m_rcWorld.right, m_view->m_rcWorld.left + client.Width() / m_view->m_dScale);
        EXPECT_DOUBLE_EQ(m_view->m_rcWorld.bottom, m_view->m_rcWorld.top + client.Height() / m_view->m_dScale);
    }
    // ...which is the window's client area after a command.
    void ExpectClientAsWindow() const
    {
        // A bar that appears takes space from the real client area, so a view that kept its
        // earlier size fails here. Sizes are compared, not corners.
        const CRect client = m_host->Client();
        EXPECT_DOUBLE_EQ(m_view->m_rcClient.Width(), client.Width());
        EXPECT_DOUBLE_EQ(m_view->m_rcClient.Height(), client.Height());
        ExpectInvariant();
    }

    std::unique_ptr<ExtentDoc> m_doc;
    std::unique_ptr<ViewHost> m_host;
    // Set by Open and handed to the host; the fixture itself never deletes it. Use it only between
    // an Open and the next TearDown.
    TestMapView* m_view = nullptr;
};

// This view gets neither host nor document, so the test deletes it itself, and the values are
// those of the constructor alone.
TEST_F(ScrollMapViewTest, StartsAtScaleOneWithEmptyRectangles)
{
    TestMapView* view = new TestMapView;
    EXPECT_EQ(view->GetScale(), 1.0);
    EXPECT_EQ(view->m_rcWorld.right, 0.0);
    EXPECT_EQ(view->m_rcClient.bottom, 0.0);
    EXPECT_EQ(view->m_nMapMode, MM_TEXT);
    delete view;
}

// The scale is the smaller of client width / extent width and client height / extent height, and
// an axis without extent drops out. The wide map gives min(400 / 400, 300 / 200) = 1, the tall one
// min(400 / 100, 300 / 600) = 0.5, the one without height 400 / 1600 = 0.25. A single point has no
// axis left and gets 1.
TEST_F(ScrollMapViewTest, FitShowsTheWholeExtentFromItsMinimum)
{
    struct Row {
        const char* name;
        double minX, minY, maxX, maxY;
        double scale;
    } rows[] = {
        {"wide map", 100, 200, 500, 400, 1.0},
        {"tall map", 0, 0, 100, 600, 0.5},
        {"no width fits on its height", 50, 0, 50, 600, 0.5},
        {"no height fits on its width", 0, 30, 1600, 30, 0.25},
        {"a single point", 7, 8, 7, 8, 1.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Open(row.minX, row.minY, row.maxX, row.maxY);
        EXPECT_DOUBLE_EQ(m_view->GetScale(), row.scale);
        EXPECT_EQ(m_view->m_rcWorld.left, row.minX);
        EXPECT_EQ(m_view->m_rcWorld.top, row.minY);
        ExpectClientAsWindow();
        // The map in whole pixels is at most the client size: no bars.
        EXPECT_FALSE(HasBar(SB_HORZ));
        EXPECT_FALSE(HasBar(SB_VERT));
        TearDown();
    }
}

// Two zooms bring the scale to 4 and the map to 1600 by 1200 pixels, so both bars take space from
// the client area. Fitting then works with that reduced area.
TEST_F(ScrollMapViewTest, FitInWindowUsesTheStoredClientRectangle)
{
    Open(0, 0, 400, 300);
    Command(ID_VIEW_ZOOM_IN);
    Command(ID_VIEW_ZOOM_IN);
    // The client area as the bars left it, before they go again.
    const double width = m_view->m_rcClient.Width();
    const double height = m_view->m_rcClient.Height();
    ASSERT_LT(width, 400.0);
    m_view->m_refreshes = 0;
    Command(ID_VIEW_FIT_IN_WINDOW);
    // The scale stays a little under 1, although the full 400 by 300 pixels are free again once
    // the bars have gone. The last check shows that the stored client size has followed the window
    // by then.
    EXPECT_DOUBLE_EQ(m_view->GetScale(), std::min(width / 400, height / 300));
    EXPECT_EQ(m_view->m_rcWorld.left, 0.0);
    EXPECT_EQ(m_view->m_rcWorld.top, 0.0);
    EXPECT_EQ(m_view->m_refreshes, 1);
    EXPECT_FALSE(HasBar(SB_HORZ));
    ExpectClientAsWindow();
}

// The first zoom starts from the centre (200, 150). At scale 2 half the client is 100 by 75 world
// units, which puts the window's minimum at (100, 75).
TEST_F(ScrollMapViewTest, ZoomingKeepsTheWindowCentre)
{
    Open(0, 0, 400, 300);
    Command(ID_VIEW_ZOOM_IN);
    EXPECT_DOUBLE_EQ(m_view->GetScale(), 2.0);
    EXPECT_DOUBLE_EQ(m_view->m_rcWorld.left, 100.0);
    EXPECT_DOUBLE_EQ(m_view->m_rcWorld.top, 75.0);
    ExpectClientAsWindow();

    // The scale runs from 2 to 4, 8 and back to 4. At each of these the map is larger than the
    // window on both axes, so neither axis is pinned and the centre can be kept.
    for (UINT command : {ID_VIEW_ZOOM_IN, ID_VIEW_ZOOM_IN, ID_VIEW_ZOOM_OUT}) {
        const double x = CentreX();
        const double y = CentreY();
        const double scale = m_view->GetScale();
        m_view->m_refreshes = 0;
        Command(command);
        EXPECT_DOUBLE_EQ(m_view->GetScale(), command == ID_VIEW_ZOOM_IN ? scale * 2 : scale / 2);
        EXPECT_DOUBLE_EQ(CentreX(), x);
        EXPECT_DOUBLE_EQ(CentreY(), y);
        EXPECT_EQ(m_view->m_refreshes, 1);
        ExpectClientAsWindow();
    }
}

TEST_F(ScrollMapViewTest, ZoomingOutPinsEachAxisThatFitsToTheExtentMinimum)
{
    Open(100, 200, 500, 400);
    // Moves the window off the extent minimum by hand, so that the zoom has something to put
    // right. At scale 0.5 the map is only 200 by 100 pixels and fits on both axes.
    m_view->m_rcWorld.left += 50;
    m_view->m_rcWorld.top -= 70;
    for (int i = 0; i < 3; ++i) {
        Command(ID_VIEW_ZOOM_OUT);
        EXPECT_EQ(m_view->m_rcWorld.left, 100.0);
        EXPECT_EQ(m_view->m_rcWorld.top, 200.0);
        ExpectInvariant();
    }
    EXPECT_DOUBLE_EQ(m_view->GetScale(), 0.125);

    // Only the axis that fits is pinned.
    TearDown();
    // The width decides the fit: 400 / 4000 = 0.1. Two zooms give 0.4, and zooming out once gives
    // 0.2, where the map is 800 by 20 pixels: too wide for the window, but low enough to fit.
    Open(0, 0, 4000, 100);
    Command(ID_VIEW_ZOOM_IN);
    Command(ID_VIEW_ZOOM_IN);
    const double x = CentreX();
    const double halfWidth = m_view->m_rcClient.Width() / 2;
    Command(ID_VIEW_ZOOM_OUT);
    // The horizontal axis keeps its centre x, so the left lies half a client width, in world units
    // at the new scale 0.2, before it.
    EXPECT_DOUBLE_EQ(m_view->m_rcWorld.left, x - halfWidth / 0.2);
    EXPECT_EQ(m_view->m_rcWorld.top, 0.0);
}

// The zoom doubles the scale to 20, so the map measures 800 by 600 pixels, which are the upper
// ends of the bars. A page is the client of 400 by 300, and a line is one world unit, 20 pixels.
TEST_F(ScrollMapViewTest, ScrollBarsSpanTheMapInPixelsWithTheClientAsPage)
{
    Open(0, 0, 40, 30); // fitted at 10 pixels per unit
    Command(ID_VIEW_ZOOM_IN);
    ASSERT_TRUE(HasBar(SB_HORZ));
    ASSERT_TRUE(HasBar(SB_VERT));
    const SCROLLINFO h = Info(SB_HORZ);
    const SCROLLINFO v = Info(SB_VERT);
    EXPECT_EQ(h.nMin, 0);
    EXPECT_EQ(h.nMax, 800);
    EXPECT_EQ(h.nPage, 400u);
    EXPECT_EQ(v.nMax, 600);
    EXPECT_EQ(v.nPage, 300u);
    EXPECT_EQ(m_view->m_pageDev, CSize(400, 300));
    EXPECT_EQ(m_view->m_lineDev, CSize(20, 20));
    // Positions: the window minimum's share of the extent.
    EXPECT_EQ(m_view->m_rcWorld.left, 10.0);
    EXPECT_EQ(m_view->m_rcWorld.top, 7.5);
    // The window starts at 20 - 200 / 20 = 10 and 15 - 150 / 20 = 7.5. As a share of the extent in
    // bar units that is 10 * 800 / 40 = 200 and 7.5 * 600 / 30 = 150.
    EXPECT_EQ(Pos(SB_HORZ), 10 * 800 / 40);
    EXPECT_EQ(Pos(SB_VERT), 150);

    // A scale below one pixel per unit steps by one pixel.
    TearDown();
    // Fitted at 0.1 and zoomed to 0.2 pixels per unit; a line cut down to whole pixels would be 0
    // and its arrows would not move.
    Open(0, 0, 4000, 3000);
    Command(ID_VIEW_ZOOM_IN);
    EXPECT_EQ(m_view->m_lineDev, CSize(1, 1));
}

// The share of the extent would divide by a width of 0 here. SyncScrollPositions then leaves the
// vertical bar alone too, though its own axis has an extent: the position stays 37 and does not
// follow the new top of 2000.
TEST_F(ScrollMapViewTest, AnEmptyExtentAxisLeavesThePositionsAlone)
{
    Open(0, 0, 0, 3000);
    Command(ID_VIEW_ZOOM_IN);
    ASSERT_TRUE(HasBar(SB_VERT));
    m_view->SetScrollPos(SB_VERT, 37);
    m_view->m_rcWorld.top = 2000;
    m_view->SyncScrollPositions();
    EXPECT_EQ(Pos(SB_VERT), 37);
}

TEST_F(ScrollMapViewTest, LineScrollingMovesTheBarAndTheMapFollowsAtTheEnd)
{
    Open(0, 0, 40, 30);
    Command(ID_VIEW_ZOOM_IN); // 20 pixels per unit, window from (10, 7.5)
    m_view->m_refreshes = 0;
    const int start = Pos(SB_HORZ);
    // SB_LINEDOWN has the same value as SB_LINERIGHT, so on WM_HSCROLL it means one line to the
    // right. The bar moves from 200 to 220 while window and redraw count stay.
    m_view->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
    EXPECT_EQ(Pos(SB_HORZ), start + 20);
    EXPECT_EQ(m_view->m_rcWorld.left, 10.0);
    EXPECT_EQ(m_view->m_refreshes, 0);
    m_view->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
    // SB_ENDSCROLL makes the map catch up: 40 * 220 / 800 = 11.
    EXPECT_DOUBLE_EQ(m_view->m_rcWorld.left, 40.0 * (start + 20) / 800);
    EXPECT_EQ(m_view->m_refreshes, 1);
    ExpectInvariant();

    // Past the end the bar stops at its range.
    m_view->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
    m_view->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
    // Windows limits a position to maximum - page + 1, because the range 0 to 600 includes both
    // ends; the last reachable position is therefore 301.
    EXPECT_EQ(Pos(SB_VERT), 600 - 300 + 1);
}

// A notch of the wheel is three line scrolls of the bar; the map follows
// at once, as after a scroll of the bar, and redraws once.
TEST_F(ScrollMapViewTest, TheWheelMovesTheMapAsTheBarsArrowsDo)
{
    Open(0, 0, 40, 30);
    Command(ID_VIEW_ZOOM_IN); // 20 pixels per unit: lines of 20 pixels
    // Rows come in pairs that undo each other, so the bars stay clear of their ends. Vertically
    // the position goes from 150 to 210 and back, horizontally from 200 to 260 and back.
    struct Row {
        const char* name;
        UINT flags;
        short delta;
        int bar;
        int lines;
    } rows[] = {
        {"towards the user: down", 0, -120, SB_VERT, 3},
        {"away from the user: up", 0, 120, SB_VERT, -3},
        {"with Shift: right", MK_SHIFT, -120, SB_HORZ, 3},
        {"with Shift: left", MK_SHIFT, 120, SB_HORZ, -3},
    };
    for (const Row& row : rows) {
        const int start = Pos(row.bar);
        const int other = Pos(row.bar == SB_HORZ ? SB_VERT : SB_HORZ);
        const CDoubleRect before = m_view->m_rcWorld;
        m_view->m_refreshes = 0;
        // The keys go in the low word and the signed distance in the high word. The cast to WORD
        // keeps the bits of a negative delta without spreading its sign over the rest.
        m_view->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(row.flags, static_cast<WORD>(row.delta)), 0);
        EXPECT_EQ(Pos(row.bar), start + 20 * row.lines) << row.name;
        EXPECT_EQ(Pos(row.bar == SB_HORZ ? SB_VERT : SB_HORZ), other) << row.name;
        if (row.bar == SB_HORZ) {
            EXPECT_DOUBLE_EQ(m_view->m_rcWorld.left, 40.0 * Pos(SB_HORZ) / 800) << row.name;
            EXPECT_EQ(m_view->m_rcWorld.top, before.top) << row.name;
        } else {
            EXPECT_DOUBLE_EQ(m_view->m_rcWorld.top, 30.0 * Pos(SB_VERT) / 600) << row.name;
            EXPECT_EQ(m_view->m_rcWorld.left, before.left) << row.name;
        }
        EXPECT_EQ(m_view->m_refreshes, 1) << row.name;
        ExpectInvariant();
    }
}

// Below one pixel per unit the bars step by a pixel a line; a notch of the
// wheel still moves the map a tenth of the window, in one-line scrolls.
TEST_F(ScrollMapViewTest, TheWheelMovesATenthOfTheWindowWhereLinesAreAPixel)
{
    // At 0.2 pixels per unit three lines would be three pixels. With a page of 300 pixels a notch
    // moves 30 instead, and two notches in one message move 60.
    Open(0, 0, 4000, 3000);
    Command(ID_VIEW_ZOOM_IN);
    ASSERT_EQ(m_view->m_lineDev, CSize(1, 1));
    struct Row {
        const char* name;
        UINT flags;
        short delta;
        int bar;
        int notches;
    } rows[] = {
        {"towards the user: down", 0, -120, SB_VERT, 1},
        {"away from the user: up", 0, 120, SB_VERT, -1},
        {"two notches: twice as far", 0, -240, SB_VERT, 2},
        {"with Shift: right", MK_SHIFT, -120, SB_HORZ, 1},
    };
    for (const Row& row : rows) {
        const int start = Pos(row.bar);
        const int tenth = static_cast<int>(Info(row.bar).nPage) / 10;
        m_view->m_refreshes = 0;
        m_view->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(row.flags, static_cast<WORD>(row.delta)), 0);
        EXPECT_EQ(Pos(row.bar), start + tenth * row.notches) << row.name;
        if (row.bar == SB_VERT)
            EXPECT_DOUBLE_EQ(m_view->m_rcWorld.top, 3000.0 * Pos(SB_VERT) / Info(SB_VERT).nMax) << row.name;
        else
            EXPECT_DOUBLE_EQ(m_view->m_rcWorld.left, 4000.0 * Pos(SB_HORZ) / Info(SB_HORZ).nMax) << row.name;
        EXPECT_EQ(m_view->m_refreshes, 1) << row.name;
    }
}

// The keys scroll through the bars as the wheel does: an arrow as far as a
// notch of one line, a page, the ends; the map follows at once.
TEST_F(ScrollMapViewTest, TheKeysScrollALineAPageAndToTheEnds)
{
    Open(0, 0, 4000, 3000);
    Command(ID_VIEW_ZOOM_IN);
    Command(ID_VIEW_ZOOM_IN); // lines of a pixel, the map four windows large
    ASSERT_EQ(m_view->m_lineDev, CSize(1, 1));
    const int tenthV = static_cast<int>(Info(SB_VERT).nPage) / 10;
    const int tenthH = static_cast<int>(Info(SB_HORZ).nPage) / 10;
    const int pageV = m_view->m_pageDev.cy;
    // The highest position Windows accepts for this range and page, which is where End has to
    // arrive.
    const int lastV = Info(SB_VERT).nMax - static_cast<int>(Info(SB_VERT).nPage) + 1;
    struct Row {
        const char* name;
        UINT key;
        int bar;
        int from;
        int to;
    } rows[] = {
        {"Down: a line", VK_DOWN, SB_VERT, 100, 100 + tenthV},
        {"Up: a line", VK_UP, SB_VERT, 100, 100 - tenthV},
        {"Right: a line", VK_RIGHT, SB_HORZ, 100, 100 + tenthH},
        {"Left: a line", VK_LEFT, SB_HORZ, 100, 100 - tenthH},
        {"Page Down: a page", VK_NEXT, SB_VERT, 0, pageV},
        {"Page Up: a page, stopping at the top", VK_PRIOR, SB_VERT, 100, 0},
        {"End: the bottom", VK_END, SB_VERT, 100, lastV},
        {"Home: the top", VK_HOME, SB_VERT, 100, 0},
    };
    for (const Row& row : rows) {
        // SetScrollPos moves only the bar. SB_ENDSCROLL then brings the map to the same place, and
        // the redraw count is cleared after that, so that only the key's own redraw is counted.
        m_view->SetScrollPos(row.bar, row.from);
        m_view->SendMessage(row.bar == SB_HORZ ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
        m_view->m_refreshes = 0;
        m_view->SendMessage(WM_KEYDOWN, row.key, 1);
        EXPECT_EQ(Pos(row.bar), row.to) << row.name;
        if (row.bar == SB_VERT)
            EXPECT_DOUBLE_EQ(m_view->m_rcWorld.top, 3000.0 * Pos(SB_VERT) / Info(SB_VERT).nMax) << row.name;
        else
            EXPECT_DOUBLE_EQ(m_view->m_rcWorld.left, 4000.0 * Pos(SB_HORZ) / Info(SB_HORZ).nMax) << row.name;
        EXPECT_EQ(m_view->m_refreshes, 1) << row.name;
        ExpectInvariant();
    }
}

// Ctrl with the wheel zooms by 2 a notch about the pointer: the map point
// under it stays under it.
TEST_F(ScrollMapViewTest, CtrlWheelZoomsAboutThePointUnderThePointer)
{
    struct Row {
        const char* name;
        short delta;
        double factor;
    } rows[] = {
        {"away from the user: in", 120, 2.0},
        {"towards the user: out", -120, 0.5},
        {"two notches: twice", 240, 4.0},
        {"half a notch: nothing yet", 60, 1.0},
    };
    for (const Row& row : rows) {
        Open(0, 0, 400, 300);
        Command(ID_VIEW_ZOOM_IN);
        Command(ID_VIEW_ZOOM_IN); // four times the map: zooming out keeps the point too
        const double scale = m_view->GetScale();
        // A point off the centre, so that zooming about the centre instead of the pointer would
        // fail. Zooming in from 4 to 8 must move the left by 300 / 4 - 300 / 8 = 37.5 units and
        // the top by 70 / 4 - 70 / 8 = 8.75.
        const CPoint client(300, 70);
        const double x = client.x / scale + m_view->m_rcWorld.left;
        const double y = client.y / scale + m_view->m_rcWorld.top;
        // WM_MOUSEWHEEL carries the pointer in screen coordinates, unlike most mouse messages, so
        // the client point is converted before it is sent.
        CPoint screen = client;
        m_view->ClientToScreen(&screen);
        m_view->m_refreshes = 0;
        m_view->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, static_cast<WORD>(row.delta)),
                            MAKELPARAM(screen.x, screen.y));
        EXPECT_DOUBLE_EQ(m_view->GetScale(), scale * row.factor) << row.name;
        EXPECT_DOUBLE_EQ(client.x / m_view->GetScale() + m_view->m_rcWorld.left, x) << row.name;
        EXPECT_DOUBLE_EQ(client.y / m_view->GetScale() + m_view->m_rcWorld.top, y) << row.name;
        // Half a notch changes no scale and must not redraw either; the view only remembers it.
        EXPECT_EQ(m_view->m_refreshes, row.factor == 1.0 ? 0 : 1) << row.name;
        EXPECT_EQ(Pos(SB_HORZ), static_cast<int>(m_view->m_rcWorld.left * Info(SB_HORZ).nMax / 400)) << row.name;
        ExpectInvariant();
    }
    // The other half of the notch completes it.
    m_view->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, 60), 0);
    EXPECT_DOUBLE_EQ(m_view->GetScale(), 8.0);
}

// Zooming out until the map fits puts it at the top left, as Zoom out does.
TEST_F(ScrollMapViewTest, CtrlWheelOutToAFittingMapPinsItAtTheExtentMinimum)
{
    Open(0, 0, 400, 300);
    Command(ID_VIEW_ZOOM_IN);
    // Two notches out in one message take the scale from 2 to 0.5. The map is then 200 by 150
    // pixels and fits, so pinning takes precedence over keeping the point under the pointer.
    m_view->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, static_cast<WORD>(-240)), 0);
    EXPECT_DOUBLE_EQ(m_view->GetScale(), 0.5);
    EXPECT_EQ(m_view->m_rcWorld.left, 0.0);
    EXPECT_EQ(m_view->m_rcWorld.top, 0.0);
    EXPECT_FALSE(HasBar(SB_HORZ));
    ExpectInvariant();
}

TEST_F(ScrollMapViewTest, AScaleBeyondTheIntegerRangeSaturatesTheBars)
{
    Open(0, 0, 400, 300);
    Command(ID_VIEW_ZOOM_IN);
    // The centre is read after the first zoom, when the bars have already come.
    const double x = CentreX();
    const double y = CentreY();
    // Starts at 1 because one zoom is already done: 40 doublings in all, a scale of 2 to the power
    // of 40. The map would be 400 times that in pixels, far beyond an int, so the range stops at
    // INT_MAX.
    for (int i = 1; i < 40; ++i)
        Command(ID_VIEW_ZOOM_IN);
    EXPECT_DOUBLE_EQ(m_view->GetScale(), std::ldexp(1.0, 40));
    EXPECT_EQ(Info(SB_HORZ).nMax, INT_MAX);
    EXPECT_EQ(Info(SB_VERT).nMax, INT_MAX);
    // A line of one world unit would be just as far out of range; it is capped at the page.
    EXPECT_EQ(m_view->m_lineDev.cx, static_cast<int>(Info(SB_HORZ).nPage));
    EXPECT_DOUBLE_EQ(CentreX(), x);
    EXPECT_DOUBLE_EQ(CentreY(), y);
    // The centre of the map belongs near half the range. The bound is a quarter, which still
    // catches a position that overflowed to a negative number or fell to 0.
    EXPECT_GT(Pos(SB_HORZ), INT_MAX / 4);
}

// The map is 400 by 30 pixels at scale 1 and fits, so there are no bars. OnScrollBy is called
// directly and must report FALSE and leave the position at 0.
TEST_F(ScrollMapViewTest, ABarThatIsNotShownDoesNotScroll)
{
    Open(0, 0, 400, 30);
    EXPECT_FALSE(m_view->OnScrollBy(CSize(50, 50), TRUE));
    EXPECT_EQ(Pos(SB_HORZ), 0);
}

TEST_F(ScrollMapViewTest, DraggingTheThumbMovesOnlyTheThumbUntilItIsReleased)
{
    Open(0, 0, 400, 300);
    Command(ID_VIEW_ZOOM_IN); // a bar range of 800 pixels
    ProcessEvents();
    m_view->m_refreshes = 0;
    const int start = Pos(SB_HORZ);
    const double left = m_view->m_rcWorld.left;

    // While the button is down only the bar's position changes; the world window and the redraw
    // count wait for the release.
    PressThumb(m_view->m_hWnd, SB_HORZ);
    MoveThumb(m_view->m_hWnd, SB_HORZ, 60);
    EXPECT_GT(Pos(SB_HORZ), start);
    EXPECT_EQ(m_view->m_rcWorld.left, left);
    EXPECT_EQ(m_view->m_refreshes, 0);
    ReleaseThumb(m_view->m_hWnd, SB_HORZ);
    EXPECT_DOUBLE_EQ(m_view->m_rcWorld.left, 400.0 * Pos(SB_HORZ) / 800);
    EXPECT_EQ(m_view->m_refreshes, 1);
    ExpectInvariant();

    // Let go where it started: nothing moves, nothing repaints.
    const double moved = m_view->m_rcWorld.left;
    // The two moves cancel out. The redraw count is not cleared beforehand, so 1 is still the
    // redraw of the first drag.
    PressThumb(m_view->m_hWnd, SB_HORZ);
    MoveThumb(m_view->m_hWnd, SB_HORZ, 40);
    MoveThumb(m_view->m_hWnd, SB_HORZ, -40);
    ReleaseThumb(m_view->m_hWnd, SB_HORZ);
    EXPECT_EQ(m_view->m_rcWorld.left, moved);
    EXPECT_EQ(m_view->m_refreshes, 1);
}

TEST_F(ScrollMapViewTest, ResizingFollowsTheNewSizeAndMinimisingChangesNothing)
{
    Open(0, 0, 400, 300);
    // Sizing keeps the scale at 1. The map of 400 by 300 is too high for 200 pixels, and beside
    // the vertical bar the width still suffices, so no horizontal bar comes.
    m_host->Resize(600, 200);
    ProcessEvents();
    EXPECT_EQ(m_view->GetScale(), 1.0);
    // The area the bar shown leaves; the bar's own WM_SIZE comes while this
    // one runs, and is ignored.
    EXPECT_EQ(m_view->m_rcClient.right, 600.0 - ::GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_EQ(m_view->m_rcClient.bottom, 200.0);
    EXPECT_TRUE(HasBar(SB_VERT));
    ExpectClientAsWindow();

    const CDoubleRect world = m_view->m_rcWorld;
    const CDoubleRect client = m_view->m_rcClient;
    // A minimised window reports a size of 0 by 0. Taking it over would empty the client rectangle
    // and the world window with it.
    m_view->SendMessage(WM_SIZE, SIZE_MINIMIZED, 0);
    EXPECT_EQ(m_view->m_rcWorld.right, world.right);
    EXPECT_EQ(m_view->m_rcWorld.bottom, world.bottom);
    EXPECT_EQ(m_view->m_rcClient.right, client.right);
    EXPECT_EQ(m_view->m_rcClient.bottom, client.bottom);
    EXPECT_EQ(m_view->GetScale(), 1.0);
}

// The bars are decided against the client area without them: a view grown
// back to the size at which the map fits exactly shows none, and a bar that
// comes can make the other one needed.
TEST_F(ScrollMapViewTest, TheBarsAreDecidedAgainstTheClientAreaWithoutThem)
{
    Open(0, 0, 400, 300); // fits exactly at scale 1
    ASSERT_EQ(m_view->GetScale(), 1.0);
    // The order matters: the second size is reached with both bars showing, and measured inside
    // them the map would never fit again. At 400 by 299 the height lacks one pixel; the vertical
    // bar this brings takes width from the 400 pixels needed, so the horizontal one follows.
    const struct {
        int width, height;
        bool horizontal, vertical;
    } rows[] = {
        {300, 200, true, true},
        {400, 300, false, false},
        {400, 299, true, true},
        {401, 300, false, false},
    };
    for (const auto& row : rows) {
        m_host->Resize(row.width, row.height);
        ProcessEvents();
        EXPECT_EQ(HasBar(SB_HORZ), row.horizontal) << row.width << " x " << row.height;
        EXPECT_EQ(HasBar(SB_VERT), row.vertical) << row.width << " x " << row.height;
        ExpectClientAsWindow();
    }
}

} // namespace

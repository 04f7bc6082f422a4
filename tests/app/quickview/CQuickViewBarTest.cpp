#include "app/quickview/CQuickViewBar.h"

#include "app/shell/animatedframe.h"
#include "app/shell/programresources.h"

#include "engine/views/CScrollMapView.h"

#include "platform/gdi/framework/CBitmap.h"
#include "platform/gdi/framework/CClientDC.h"
#include "platform/gdi/framework/CDC.h"
#include "platform/ui/framework/CFrameWnd.h"
#include "platform/ui/framework/CView.h"
#include "platform/ui/winapi/dialogtypes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr COLORREF kMapColour = RGB(0, 128, 255);

// A map view as the bar sees it: an overview bitmap in one colour, a
// stored viewport rectangle, and the rectangles it was asked to scroll to.
class OverviewView : public CView, public QuickViewTarget {
public:
    void OnDraw(CDC*) override {}

    void MakeBitmap(int width, int height)
    {
        CClientDC screen(nullptr);
        m_bitmap.DeleteObject(); // a target may be given a new size
        ASSERT_TRUE(m_bitmap.CreateCompatibleBitmap(&screen, width, height));
        CDC memory;
        memory.CreateCompatibleDC(&screen);
        CBitmap* old = memory.SelectObject(&m_bitmap);
        memory.FillSolidRect(0, 0, width, height, kMapColour);
        memory.SelectObject(old);
        m_size = CSize(width, height);
    }

    CBitmap* GetQuickViewBitmap() override { return m_bitmap.GetSafeHandle() ? &m_bitmap : nullptr; }
    CSize GetQuickViewBitmapSize() const override { return m_size; }
    CRect GetQuickViewRect() const override { return m_rect; }
    void ScrollToQuickViewRect(int left, int top, int right, int bottom) override
    {
        m_scrolls.emplace_back(left, top, right, bottom);
        m_rect = CRect(left, top, right, bottom);
    }

    CBitmap m_bitmap;
    CSize m_size{0, 0};
    CRect m_rect{0, 0, 0, 0};
    std::vector<CRect> m_scrolls;
};

class QuickViewBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterProgramResources();
        frame = new CFrameWnd;
        ASSERT_TRUE(frame->Create(nullptr, "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 600, 500)));
        ASSERT_TRUE(bar.Create(frame, IDD_QUICKVIEW, WS_CHILD | WS_VISIBLE | CBRS_TOP, ID_VIEW_QUICKVIEW));
        frame->RecalcLayout();
        ASSERT_NE(bar.GetDlgItem(IDC_QUICKVIEW_OVERVIEW), nullptr);
        bar.InitOverview();
        overview = bar.GetOverviewRect();
        view = new OverviewView; // a window of the frame, deleted with it
        ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 10, 10), frame, 4711, nullptr));
        ASSERT_GT(overview.Width(), 100);
        ASSERT_GT(overview.Height(), 100);
    }
    void TearDown() override
    {
        if (bar.GetSafeHwnd())
            bar.DestroyWindow();
        if (frame && frame->GetSafeHwnd())
            frame->DestroyWindow(); // deletes itself
    }

    // A target whose bitmap is w x h and whose window shows `rect` of it.
    void Target(int w, int h, CRect rect)
    {
        view->MakeBitmap(w, h);
        view->m_rect = rect;
        bar.SetView(view);
    }
    // The frame in overview pixels.
    CRect Frame() const
    {
        CRect f = bar.GetFrameRect();
        f.OffsetRect(-overview.left, -overview.top);
        return f;
    }
    CPoint At(int x, int y) const { return CPoint(overview.left + x, overview.top + y); }
    void Send(UINT message, CPoint p, WPARAM keys = 0)
    {
        bar.SendMessage(message, keys, MAKELPARAM(p.x, p.y));
    }
    COLORREF Pixel(CPoint p)
    {
        CClientDC dc(&bar);
        return dc.GetPixel(p.x, p.y);
    }

    CFrameWnd* frame = nullptr;
    CQuickViewBar bar;
    OverviewView* view = nullptr;
    CRect overview;
};

TEST_F(QuickViewBarTest, SetUpTakesTheOverviewControlsAreaOnceAndMakesTheFrameImage)
{
    CRect control;
    bar.GetDlgItem(IDC_QUICKVIEW_OVERVIEW)->GetWindowRect(&control);
    bar.ScreenToClient(&control);
    EXPECT_EQ(overview, control);
    EXPECT_EQ(bar.GetLimitRect(), control);
    EXPECT_EQ(bar.GetFrameRect(), control);
    EXPECT_EQ(GetFrameImageSize(), CSize(control.Width(), control.Height()));
    EXPECT_NE(bar.GetDlgItem(ID_VIEW_ZOOM_IN)->SendMessage(BM_GETIMAGE, IMAGE_ICON), 0);
    EXPECT_NE(bar.GetDlgItem(ID_VIEW_ZOOM_OUT)->SendMessage(BM_GETIMAGE, IMAGE_ICON), 0);

    // Later calls change nothing, even when the frame has moved.
    Target(80, 40, CRect(10, 10, 30, 20));
    bar.InitOverview();
    EXPECT_EQ(Frame(), CRect(10, 10, 30, 20));

    bar.SendMessage(WM_CLOSE);
    EXPECT_EQ(GetFrameImageSize(), CSize(0, 0)) << "closing frees the image";
}

TEST_F(QuickViewBarTest, TheTargetsBitmapLimitsTheFrame)
{
    // A map twice as wide as high: the bitmap covers the overview's width
    // and half its height; the frame's edges are cut into that part.
    const int w = overview.Width();
    const int h = overview.Height() / 2;
    Target(w, h, CRect(-5, 10, 40, h + 30));
    EXPECT_EQ(bar.GetLimitRect(), CRect(overview.left, overview.top, overview.left + w, overview.top + h));
    EXPECT_EQ(Frame(), CRect(0, 10, 40, h));

    // A bitmap larger than the overview is cut at the overview's edges.
    Target(w + 50, overview.Height() + 50, CRect(0, 0, 10, 10));
    EXPECT_EQ(bar.GetLimitRect(), overview);

    // No target: the frame and limit stay as they were.
    bar.SetView(nullptr);
    EXPECT_EQ(bar.GetLimitRect(), overview);
}

TEST_F(QuickViewBarTest, FrameFromTheViewIsShiftedBackIntoTheBitmapKeepingItsSize)
{
    Target(100, 50, CRect(0, 0, 20, 10));
    struct Row {
        CRect sent;
        CRect shown;
    } rows[] = {
        {{10, 10, 30, 20}, {10, 10, 30, 20}},   // inside
        {{90, 5, 110, 15}, {80, 5, 100, 15}},   // beyond the right edge
        {{-4, 5, 16, 15}, {0, 5, 20, 15}},      // before the left edge
        {{10, 45, 30, 55}, {10, 40, 30, 50}},   // below the bitmap
        {{10, -3, 30, 7}, {10, 0, 30, 10}},     // above it
        {{0, 0, 40, 80}, {0, -30, 40, 50}},     // taller than the bitmap: bottom edge first
    };
    for (const Row& row : rows) {
        bar.SetViewRect(row.sent);
        EXPECT_EQ(Frame(), row.shown) << row.sent.left << "," << row.sent.top;
    }
}

TEST_F(QuickViewBarTest, PaintingShowsTheBitmapAndAnAnimatedFrame)
{
    Target(100, 50, CRect(10, 10, 40, 30));
    bar.UpdateWindow();
    EXPECT_EQ(Pixel(At(60, 40)), kMapColour) << "the bitmap";
    EXPECT_EQ(Pixel(At(20, 20)), kMapColour) << "inside the frame";
    EXPECT_NE(Pixel(At(60, 70)), kMapColour) << "below the bitmap";

    // The frame's outline clockwise from its top-left corner, each corner
    // once: the pattern at the current step, all round.
    auto outline = [&] {
        std::vector<COLORREF> pixels;
        for (int x = 10; x < 40; ++x)
            pixels.push_back(Pixel(At(x, 10)));
        for (int y = 11; y < 30; ++y)
            pixels.push_back(Pixel(At(39, y)));
        for (int x = 38; x >= 10; --x)
            pixels.push_back(Pixel(At(x, 29)));
        for (int y = 28; y > 10; --y)
            pixels.push_back(Pixel(At(10, y)));
        return pixels;
    };
    auto expected = [](int step) {
        std::vector<COLORREF> pixels;
        for (int i = 0; i < 2 * 30 + 2 * 20 - 4; ++i)
            pixels.push_back(FramePatternColor(i, step));
        return pixels;
    };
    // Each tick moves the ants one step; eight ticks bring them back.
    const std::vector<COLORREF> first = outline();
    for (int tick = 0; tick < FRAME_PATTERN_STEPS; ++tick) {
        const int step = CQuickViewBar::GetPatternStep();
        const std::vector<COLORREF> pixels = outline();
        EXPECT_EQ(pixels, expected(step)) << "step " << step;
        bar.SendMessage(WM_TIMER, QUICKVIEW_TIMER);
        EXPECT_EQ(CQuickViewBar::GetPatternStep(), (step + 1) % FRAME_PATTERN_STEPS);
        EXPECT_NE(outline(), pixels);
    }
    EXPECT_EQ(outline(), first);
    EXPECT_EQ(Pixel(At(20, 20)), kMapColour) << "the ticks paint only the outline";
}

TEST_F(QuickViewBarTest, AViewWhoseWindowIsGoneIsNoLongerShown)
{
    Target(100, 50, CRect(10, 10, 40, 30));
    bar.UpdateWindow();
    ASSERT_EQ(Pixel(At(60, 40)), kMapColour);
    view->DestroyWindow(); // deletes it; the main frame has not been told yet
    view = nullptr;
    bar.Invalidate();
    bar.UpdateWindow();
    EXPECT_NE(Pixel(At(60, 40)), kMapColour);
    Send(WM_LBUTTONDOWN, At(80, 40), MK_LBUTTON); // beside the frame: nothing to scroll
    Send(WM_LBUTTONUP, At(80, 40));
}

TEST_F(QuickViewBarTest, ClickingBesideTheFrameCentresItThereInsideTheBitmap)
{
    struct Row {
        CPoint click;
        CRect frame;
    } rows[] = {
        {{60, 30}, {45, 25, 75, 35}},
        {{95, 48}, {70, 40, 100, 50}}, // cut at the bitmap's right and bottom
        {{2, 1}, {0, 0, 30, 10}},      // and its left and top
    };
    for (const Row& row : rows) {
        Target(100, 50, CRect(20, 20, 50, 30));
        view->m_scrolls.clear();
        Send(WM_LBUTTONDOWN, At(row.click.x, row.click.y), MK_LBUTTON);
        Send(WM_LBUTTONUP, At(row.click.x, row.click.y));
        EXPECT_EQ(Frame(), row.frame);
        ASSERT_EQ(view->m_scrolls.size(), 1u);
        EXPECT_EQ(view->m_scrolls[0], row.frame) << "the map window follows";
        EXPECT_FALSE(bar.IsDragging());
    }

    // Outside the overview the bar is the control bar it is: no scrolling.
    view->m_scrolls.clear();
    Send(WM_LBUTTONDOWN, CPoint(overview.left, overview.bottom + 2), MK_LBUTTON);
    Send(WM_LBUTTONUP, CPoint(overview.left, overview.bottom + 2));
    EXPECT_TRUE(view->m_scrolls.empty());
}

TEST_F(QuickViewBarTest, DraggingTheFrameMovesTheMapOnlyWhenDropped)
{
    enum class End { drop, escape, rightButton };
    for (End end : {End::drop, End::escape, End::rightButton}) {
        Target(100, 50, CRect(20, 10, 50, 30));
        view->m_scrolls.clear();
        Send(WM_LBUTTONDOWN, At(30, 20), MK_LBUTTON);
        ASSERT_TRUE(bar.IsDragging());
        EXPECT_EQ(CWnd::GetCapture(), &bar);
        Send(WM_MOUSEMOVE, At(35, 25), MK_LBUTTON);
        EXPECT_EQ(Frame(), CRect(25, 15, 55, 35));
        // The frame cannot be dragged past the bitmap's bottom (or any edge).
        Send(WM_MOUSEMOVE, At(300, 300), MK_LBUTTON);
        EXPECT_EQ(Frame(), CRect(70, 30, 100, 50));
        Send(WM_MOUSEMOVE, At(-300, -300), MK_LBUTTON);
        EXPECT_EQ(Frame(), CRect(0, 0, 30, 20));
        Send(WM_MOUSEMOVE, At(40, 25), MK_LBUTTON);
        EXPECT_TRUE(view->m_scrolls.empty()) << "nothing moves the map while dragging";

        switch (end) {
        case End::drop: Send(WM_LBUTTONUP, At(40, 25)); break;
        case End::escape: bar.SendMessage(WM_KEYDOWN, VK_ESCAPE, 0); break;
        case End::rightButton: Send(WM_RBUTTONDOWN, At(40, 25), MK_RBUTTON); break;
        }
        EXPECT_FALSE(bar.IsDragging());
        EXPECT_NE(CWnd::GetCapture(), &bar);
        if (end == End::drop) {
            EXPECT_EQ(Frame(), CRect(30, 15, 60, 35)) << "the frame stays where it was dropped";
            ASSERT_EQ(view->m_scrolls.size(), 1u);
            EXPECT_EQ(view->m_scrolls[0], CRect(30, 15, 60, 35));
        } else {
            EXPECT_EQ(Frame(), CRect(20, 10, 50, 30)) << "the frame returns";
            EXPECT_TRUE(view->m_scrolls.empty()) << "the map stays where it was";
        }
    }
}

} // namespace

// ---- the bar of the program's main frame, showing a map window's view ----------------------

#include "tests/app/MapWindowFixture.h"

#include "app/shell/CMainFrame.h"
#include "app/views/CTovrinView.h"

#include "platform/ui/qt/WindowWidget.h"
#include "platform/ui/qt/windowhandle.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>

#include <functional>

namespace {

class QuickViewMapTest : public MapWindowTest {
protected:
    void SetUp() override
    {
        MapWindowTest::SetUp();
        OpenCity();
        bar = Frame()->GetQuickViewBar();
        view = dynamic_cast<CTovrinView*>(MapView());
        ASSERT_NE(view, nullptr);
        overview = bar->GetOverviewRect();
    }
    // The frame in overview pixels.
    CRect FrameRect() const
    {
        CRect f = bar->GetFrameRect();
        f.OffsetRect(-overview.left, -overview.top);
        return f;
    }
    void Send(UINT message, CPoint p, WPARAM keys = 0) { bar->SendMessage(message, keys, MAKELPARAM(p.x, p.y)); }
    void ExpectFrameInsideTheBitmap()
    {
        const CRect limit = bar->GetLimitRect();
        const CRect f = bar->GetFrameRect();
        EXPECT_TRUE(f.left >= limit.left && f.top >= limit.top && f.right <= limit.right && f.bottom <= limit.bottom)
            << f.left << "," << f.top << "," << f.right << "," << f.bottom;
    }

    CQuickViewBar* bar = nullptr;
    CTovrinView* view = nullptr;
    CRect overview;
};

TEST_F(QuickViewMapTest, AMapTwiceAsWideAsHighFillsTheOverviewsWidthAndHalfItsHeight)
{
    // The map spans (0,0)-(100,50).
    EXPECT_EQ(bar->GetView(), view);
    const CSize size = view->GetQuickViewBitmapSize();
    EXPECT_GE(size.cx, overview.Width() - 1);
    EXPECT_LE(size.cx, overview.Width());
    EXPECT_NEAR(size.cy, size.cx / 2, 1);
    EXPECT_EQ(bar->GetLimitRect(),
              CRect(overview.left, overview.top, overview.left + size.cx, overview.top + size.cy));
    EXPECT_EQ(FrameRect(), view->GetQuickViewRect() & CRect(0, 0, size.cx, size.cy));
    ExpectFrameInsideTheBitmap();

    // The frame cannot be dragged below the bitmap.
    const CPoint centre = bar->GetFrameRect().CenterPoint();
    Send(WM_LBUTTONDOWN, centre, MK_LBUTTON);
    Send(WM_MOUSEMOVE, centre + CPoint(0, 500), MK_LBUTTON);
    EXPECT_EQ(bar->GetFrameRect().bottom, bar->GetLimitRect().bottom);
    Send(WM_LBUTTONUP, centre + CPoint(0, 500));
}

TEST_F(QuickViewMapTest, ZoomingShrinksTheFrameAndScrollingMovesIt)
{
    const CRect start = FrameRect();
    Command(ID_VIEW_ZOOM_IN);
    const CRect zoomed = FrameRect();
    EXPECT_LT(zoomed.Width(), start.Width());
    EXPECT_LT(zoomed.Height(), start.Height());
    ExpectFrameInsideTheBitmap();

    view->SendMessage(WM_HSCROLL, SB_PAGERIGHT, 0);
    view->SendMessage(WM_HSCROLL, SB_ENDSCROLL, 0);
    view->SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
    view->SendMessage(WM_VSCROLL, SB_ENDSCROLL, 0);
    EXPECT_GT(FrameRect().left, zoomed.left);
    EXPECT_GT(FrameRect().top, zoomed.top);
    // Each edge is truncated on its own: the size may change by a pixel.
    EXPECT_NEAR(FrameRect().Width(), zoomed.Width(), 1);
    EXPECT_NEAR(FrameRect().Height(), zoomed.Height(), 1);
    EXPECT_EQ(FrameRect(), view->GetQuickViewRect());
    ExpectFrameInsideTheBitmap();
}

TEST_F(QuickViewMapTest, DroppingTheDraggedFrameMovesTheMapWindowThere)
{
    Command(ID_VIEW_ZOOM_IN);
    const double k = view->GetQuickViewScale();
    const CDoubleRect before = view->m_rcWorld;
    const CPoint centre = bar->GetFrameRect().CenterPoint();

    // Escape leaves the map where it was.
    Send(WM_LBUTTONDOWN, centre, MK_LBUTTON);
    Send(WM_MOUSEMOVE, centre + CPoint(-10, -5), MK_LBUTTON);
    bar->SendMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_DOUBLE_EQ(view->m_rcWorld.left, before.left);
    EXPECT_DOUBLE_EQ(view->m_rcWorld.top, before.top);

    Send(WM_LBUTTONDOWN, centre, MK_LBUTTON);
    Send(WM_MOUSEMOVE, centre + CPoint(-10, -5), MK_LBUTTON);
    Send(WM_LBUTTONUP, centre + CPoint(-10, -5));
    const CRect dropped = FrameRect();
    EXPECT_DOUBLE_EQ(view->m_rcWorld.left, 0.0 + dropped.left / k) << "the map's minimum x is 0";
    EXPECT_DOUBLE_EQ(view->m_rcWorld.top, 0.0 + dropped.top / k);
    EXPECT_LT(view->m_rcWorld.left, before.left);
    EXPECT_EQ(view->GetQuickViewRect(), dropped);
}

// The quick view wakes up only while it can be seen: no tick of its timer
// while the bar is closed or the main window is minimised, the 100 ms tick
// again once they are back.
TEST_F(QuickViewMapTest, TheFrameTicksOnlyWhileTheOverviewCanBeSeen)
{
    // The wake-ups of the bar's timers while the program's loop runs.
    class WakeUps : public QObject {
    public:
        explicit WakeUps(QObject* bar) : m_bar(bar) {}
        int m_count = 0;

    protected:
        bool eventFilter(QObject* object, QEvent* event) override
        {
            if (event->type() == QEvent::Timer && qobject_cast<QTimer*>(object) && object->parent() == m_bar)
                ++m_count;
            return false;
        }

    private:
        QObject* m_bar;
    };
    auto wakeUpsIn = [&](int ms) {
        WakeUps wakeUps(LookupWindow(bar->m_hWnd)->m_widget);
        QCoreApplication::instance()->installEventFilter(&wakeUps);
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
        QCoreApplication::instance()->removeEventFilter(&wakeUps);
        return wakeUps.m_count;
    };
    const struct {
        const char* state;
        std::function<void()> make;
        bool ticking;
    } states[] = {
        {"shown", [] {}, true},
        {"closed", [&] { Frame()->ShowControlBar(bar, FALSE, FALSE); }, false},
        {"shown again", [&] { Frame()->ShowControlBar(bar, TRUE, FALSE); }, true},
        {"the main window minimised", [&] { Frame()->ShowWindow(SW_MINIMIZE); }, false},
        {"the main window restored", [&] { Frame()->ShowWindow(SW_SHOWMAXIMIZED); }, true},
    };
    for (const auto& state : states) {
        state.make();
        Idle();
        if (state.ticking)
            EXPECT_GE(wakeUpsIn(350), 2) << state.state;
        else
            EXPECT_EQ(wakeUpsIn(350), 0) << state.state;
    }
}

} // namespace

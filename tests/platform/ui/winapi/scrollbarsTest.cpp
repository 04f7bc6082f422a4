/*
 * Covers window scroll bars from their stored numbers to their mouse input. SetScrollInfo clamps
 * page and position and decides whether the bar shows; showing or hiding it changes the client
 * area and sends WM_SIZE, possibly from inside another WM_SIZE. The input tests then press, drag
 * and release on a real bar through its widget and read the WM_VSCROLL codes that the recording
 * window received.
 */
#include "platform/ui/winapi/scrollbars.h"

#include "platform/ui/framework/CWnd.h"
#include "platform/ui/qt/WindowWidget.h"
#include "platform/ui/winapi/windowapi.h"
#include "platform/ui/qt/windowhandle.h"
#include "tests/platform/ui/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One SetScrollInfo call and the state expected after it. The page is limited to nMax - nMin + 1,
// and the position to the span from nMin to nMax - (page - 1), or to nMax when the page is 0.
struct InfoCase {
    const char* name;
    int nMin, nMax;
    UINT nPage;
    int nPos;
    UINT pageAfter;
    // Range 0 to 1000 with page 100 ends at 1000 - 99 = 901, so 950 is cut to 901.
    int posAfter;
    // The bar shows only if the last position lies above nMin: range 0 to 100 with page 100 ends
    // at 1 and shows, range 0 to 99 ends at 0 and hides.
    bool shown;
};

// Found by googletest through the argument's type; without it a failing case would be printed as
// raw bytes.
void PrintTo(const InfoCase& c, std::ostream* os) { *os << c.name; }

class ScrollInfoRules : public testing::TestWithParam<InfoCase> {};

TEST_P(ScrollInfoRules, PageAndPositionAreClampedAndTheBarShowsOnlyWithSomethingToScroll)
{
    const InfoCase& c = GetParam();
    CWnd wnd;
    ASSERT_TRUE(CreateTestWindow(wnd, 200, 100));
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, c.nMin, c.nMax, c.nPage, c.nPos, 0};
    wnd.SetScrollInfo(SB_VERT, &info, TRUE);

    // Passed in without size or mask; the window's GetScrollInfo still fills in all the values
    // compared below.
    SCROLLINFO out{};
    ASSERT_TRUE(wnd.GetScrollInfo(SB_VERT, &out));
    EXPECT_EQ(out.nMin, c.nMin);
    EXPECT_EQ(out.nMax, c.nMax);
    EXPECT_EQ(out.nPage, c.pageAfter);
    EXPECT_EQ(out.nPos, c.posAfter);
    EXPECT_EQ(out.nTrackPos, c.posAfter) << "without a drag the track position is the position";
    EXPECT_EQ((wnd.GetStyle() & WS_VSCROLL) != 0, c.shown);
    wnd.DestroyWindow();
}

INSTANTIATE_TEST_SUITE_P(
    Bars, ScrollInfoRules,
    testing::Values(InfoCase{"PositionStopsAPageBeforeTheEnd", 0, 1000, 100, 950, 100, 901, true},
                    InfoCase{"WithoutAPageTheMaximumIsReached", 0, 1000, 0, 2000, 0, 1000, true},
                    InfoCase{"PageLargerThanTheRangeIsTheRange", 0, 9, 20, 5, 10, 0, false},
                    InfoCase{"PageOfTheWholeRangeLeavesNothingToScroll", 0, 99, 100, 0, 100, 0, false},
                    InfoCase{"OnePixelMoreScrolls", 0, 100, 100, 7, 100, 1, true},
                    InfoCase{"PositionBelowTheMinimumIsTheMinimum", 10, 20, 5, 0, 5, 10, true},
                    InfoCase{"EmptyRangeHidesTheBar", 5, 5, 0, 5, 0, 5, false}),
    [](const testing::TestParamInfo<InfoCase>& info) { return std::string(info.param.name); });

// Shows the horizontal bar from its WM_SIZE handler the first time it gets
// narrower, as views that lay their bars out do.
class NestingWnd : public RecordingWnd {
public:
    void OnSize(UINT type, int cx, int cy)
    {
        // Recorded before the bar is shown: the call below re-enters this handler, and the outer
        // size has to come first in the list.
        m_sizes.push_back(CSize(cx, cy));
        if (m_showHorizontal && cx < m_startWidth) {
            // Cleared before the call, because the nested WM_SIZE is narrower than the start width
            // as well and would show the bar again without end.
            m_showHorizontal = false;
            EnableScrollBarCtrl(SB_HORZ, TRUE);
        }
    }
    std::vector<CSize> m_sizes;
    // Arms the handler for one reaction; it is off while the window is being created.
    bool m_showHorizontal = false;
    int m_startWidth = 0;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(NestingWnd, RecordingWnd)
    ON_WM_SIZE()
END_MESSAGE_MAP()

TEST(ScrollBarTest, ShowingAndHidingBarsChangesTheClientAreaAndSendsSizeAgain)
{
    int extent = ::GetSystemMetrics(SM_CXVSCROLL);
    ASSERT_GT(extent, 0);
    NestingWnd wnd;
    ASSERT_TRUE(CreateTestWindow(wnd, 200, 100));
    // Drops the sizes sent during creation, so that the indexes below count from the first bar.
    wnd.m_sizes.clear();
    wnd.m_startWidth = 200;
    wnd.m_showHorizontal = true;

    wnd.EnableScrollBarCtrl(SB_VERT, TRUE);
    // The vertical bar narrows the client area; the handler shows the
    // horizontal one from inside that WM_SIZE, which sends a second one.
    ASSERT_EQ(wnd.m_sizes.size(), 2u);
    // The outer message still has the full height; the nested one has lost the horizontal bar's
    // extent too.
    EXPECT_EQ(wnd.m_sizes[0], CSize(200 - extent, 100));
    EXPECT_EQ(wnd.m_sizes[1], CSize(200 - extent, 100 - extent));
    CRect client;
    wnd.GetClientRect(&client);
    EXPECT_EQ(client.Size(), CSize(200 - extent, 100 - extent));

    wnd.m_sizes.clear();
    // Both bars go in one call, yet two WM_SIZE messages arrive, as the count below shows; the
    // last one has the full area.
    wnd.EnableScrollBarCtrl(SB_BOTH, FALSE);
    EXPECT_EQ(wnd.m_sizes.back(), CSize(200, 100));
    wnd.EnableScrollBarCtrl(SB_BOTH, FALSE);
    EXPECT_EQ(wnd.m_sizes.size(), 2u) << "hiding hidden bars changes nothing";

    // A range with something to scroll brings the bar back; one without takes it away.
    wnd.m_sizes.clear();
    // No page has been set, so the range 0 to 500 has room to scroll and shows the bar without an
    // explicit call.
    wnd.SetScrollRange(SB_HORZ, 0, 500);
    EXPECT_TRUE(wnd.GetStyle() & WS_HSCROLL);
    EXPECT_EQ(wnd.m_sizes.back(), CSize(200, 100 - extent));
    wnd.SetScrollRange(SB_HORZ, 0, 0);
    EXPECT_FALSE(wnd.GetStyle() & WS_HSCROLL);
    EXPECT_EQ(wnd.m_sizes.back(), CSize(200, 100));

    // A page of 50 covers the range 0 to 10, which would hide the bar if it were not for
    // SIF_DISABLENOSCROLL.
    SCROLLINFO keep{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL, 0, 10, 50, 0, 0};
    wnd.SetScrollInfo(SB_HORZ, &keep, TRUE);
    EXPECT_TRUE(wnd.GetStyle() & WS_HSCROLL) << "SIF_DISABLENOSCROLL keeps a bar with nothing to scroll";
    wnd.DestroyWindow();
}

// A press, moves and the release on a window's vertical bar.
class ScrollInputTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CreateTestWindow(m_wnd, 200, 300, WS_POPUP | WS_VSCROLL));
        // Positions run from 0 to 999 - 99 = 900, with the thumb at the top to begin with.
        SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 999, 100, 0, 0};
        m_wnd.SetScrollInfo(SB_VERT, &info, TRUE);
        m_wnd.Clear();
    }
    void TearDown() override { m_wnd.DestroyWindow(); }

    SCROLLBARINFO Bar()
    {
        SCROLLBARINFO info{};
        // GetScrollBarInfo needs the structure's size set before the call.
        info.cbSize = sizeof info;
        ::GetScrollBarInfo(m_wnd.m_hWnd, OBJID_VSCROLL, &info);
        return info;
    }
    // A point of the bar, `along` pixels from its top, in the window's widget.
    QPoint BarPoint(int along)
    {
        SCROLLBARINFO bar = Bar();
        // rcScrollBar is in screen coordinates, so the point is built there, halfway across the
        // bar, and then mapped into the widget. Client coordinates would not do, as the bar lies
        // outside the client area.
        QPoint screen((bar.rcScrollBar.left + bar.rcScrollBar.right) / 2, bar.rcScrollBar.top + along);
        return LookupWindow(m_wnd.m_hWnd)->m_widget->mapFromGlobal(screen);
    }
    void Press(QPoint p) { SendMouseAtWidget(m_wnd.m_hWnd, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton); }
    // A move changes no button, hence NoButton, but reports the left one as still held, which is
    // what makes it a drag.
    void Move(QPoint p) { SendMouseAtWidget(m_wnd.m_hWnd, QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton); }
    void Release(QPoint p) { SendMouseAtWidget(m_wnd.m_hWnd, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton); }
    // The scroll codes in order of arrival, taken from the low words; for the thumb codes the high
    // word holds the position.
    std::vector<UINT> Codes()
    {
        std::vector<UINT> codes;
        for (const RecordedMessage& m : m_wnd.Of(WM_VSCROLL))
            codes.push_back(LOWORD(m.wParam));
        return codes;
    }

    RecordingWnd m_wnd;
};

TEST_F(ScrollInputTest, DraggingTheThumbMovesOnlyTheThumbUntilTheButtonIsReleased)
{
    SCROLLBARINFO before = Bar();
    // The thumb's edges are measured from the top of the bar, so they can go straight into
    // BarPoint.
    int thumbMiddle = (before.xyThumbTop + before.xyThumbBottom) / 2;
    ASSERT_GT(before.xyThumbBottom, before.xyThumbTop);

    Press(BarPoint(thumbMiddle));
    EXPECT_TRUE(Codes().empty()) << "pressing the thumb reports nothing yet";
    Move(BarPoint(thumbMiddle + 60));
    Move(BarPoint(thumbMiddle + 90));

    std::vector<RecordedMessage> tracks = m_wnd.Of(WM_VSCROLL);
    ASSERT_EQ(tracks.size(), 2u);
    EXPECT_EQ(LOWORD(tracks[0].wParam), SB_THUMBTRACK);
    int firstTrack = HIWORD(tracks[0].wParam);
    int lastTrack = HIWORD(tracks[1].wParam);
    EXPECT_GT(firstTrack, 0);
    EXPECT_GT(lastTrack, firstTrack);
    // Tracking only reports. The stored position changes when the window sets it, and nTrackPos
    // carries the dragged one until then.
    EXPECT_EQ(m_wnd.GetScrollPos(SB_VERT), 0) << "the window has not moved its bar";
    SCROLLINFO info{};
    m_wnd.GetScrollInfo(SB_VERT, &info, SIF_TRACKPOS);
    EXPECT_EQ(info.nTrackPos, lastTrack);
    EXPECT_GT(Bar().xyThumbTop, before.xyThumbTop) << "the dragged thumb follows the pointer";

    Release(BarPoint(thumbMiddle + 90));
    // The release reports the last tracked position once more as SB_THUMBPOSITION and then closes
    // with SB_ENDSCROLL.
    EXPECT_EQ(Codes(), (std::vector<UINT>{SB_THUMBTRACK, SB_THUMBTRACK, SB_THUMBPOSITION, SB_ENDSCROLL}));
    EXPECT_EQ(HIWORD(m_wnd.Of(WM_VSCROLL)[2].wParam), lastTrack);
    EXPECT_EQ(Bar().xyThumbTop, before.xyThumbTop) << "a position nobody set: the thumb goes back";

    // A window that follows the track moves its bar; the thumb then stays.
    m_wnd.m_answer = [this](UINT message, WPARAM wParam, LPARAM, LRESULT*) {
        if (message == WM_VSCROLL && LOWORD(wParam) == SB_THUMBTRACK)
            m_wnd.SetScrollPos(SB_VERT, HIWORD(wParam));
        // Only sets the position on the way; the message is not claimed as answered.
        return false;
    };
    // The thumb went back to its old place, so the same points drag it by the same distance and
    // end at lastTrack again.
    Press(BarPoint(thumbMiddle));
    Move(BarPoint(thumbMiddle + 90));
    Release(BarPoint(thumbMiddle + 90));
    EXPECT_EQ(m_wnd.GetScrollPos(SB_VERT), lastTrack);
}

TEST_F(ScrollInputTest, ArrowsAndPageAreasRepeatWhileHeldAndEndAtTheRelease)
{
    SCROLLBARINFO bar = Bar();
    int height = bar.rcScrollBar.bottom - bar.rcScrollBar.top;
    // Half a button's length up from the bar's end is the middle of the down arrow.
    QPoint downArrow = BarPoint(height - bar.dxyLineButton / 2);
    Press(downArrow);
    EXPECT_EQ(Codes(), (std::vector<UINT>{SB_LINEDOWN})) << "the first step comes with the press";
    // Repeats come from a timer, so the events have to be processed while the button stays down.
    ASSERT_TRUE(WaitUntil([&] { return Codes().size() >= 3; })) << "held, it repeats";
    Release(downArrow);
    std::vector<UINT> codes = Codes();
    EXPECT_EQ(codes.back(), SB_ENDSCROLL);
    // Stops one short of the end, where SB_ENDSCROLL stands; written as i + 1 so that an empty
    // list cannot wrap the unsigned size.
    for (std::size_t i = 0; i + 1 < codes.size(); ++i)
        EXPECT_EQ(codes[i], SB_LINEDOWN);

    m_wnd.Clear();
    // With the thumb at the top, 20 pixels below it is the empty track that pages down.
    QPoint belowThumb = BarPoint(bar.xyThumbBottom + 20);
    Press(belowThumb);
    // Released without waiting, so the page step is not repeated.
    Release(belowThumb);
    EXPECT_EQ(Codes(), (std::vector<UINT>{SB_PAGEDOWN, SB_ENDSCROLL}));

    m_wnd.Clear();
    m_wnd.EnableScrollBar(SB_VERT, ESB_DISABLE_BOTH);
    Press(downArrow);
    Release(downArrow);
    EXPECT_TRUE(Codes().empty()) << "a disabled bar does not scroll";
}

} // namespace

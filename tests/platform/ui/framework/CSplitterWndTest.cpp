/*
 * Builds a splitter of two rows and one column in a bare popup and follows its panes through
 * creation, layout and a mouse drag. One pane is a plain window that claims its place by its id,
 * the other a view made from its runtime class and tied to an open document. Sizes set with
 * SetRowInfo show up in the panes once the splitter is moved, and the last row absorbs whatever
 * height remains.
 */
#include "platform/ui/framework/CSplitterWnd.h"

#include "platform/ui/framework/CCreateContext.h"
#include "platform/ui/framework/CDocument.h"
#include "platform/ui/framework/CView.h"
#include "platform/ui/winapi/windowapi.h"
#include "tests/platform/ui/BarsTestApp.h"
#include "tests/platform/ui/WindowTestSupport.h"

namespace {

// Needs dynamic creation, because CreateView receives only the runtime class and makes the object
// from it.
class PaneView : public CView {
    DECLARE_DYNCREATE(PaneView)
public:
    void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(PaneView, CView)

CRect RectIn(CWnd* wnd, CWnd* parent)
{
    // Gives a window's rectangle in the client coordinates of the given parent, so that pane
    // positions can be read as offsets in the splitter.
    CRect r;
    wnd->GetWindowRect(&r);
    parent->ScreenToClient(&r);
    return r;
}

TEST_F(BarsAppTest, AStaticSplitterSharesItsRowsAndTheUserMovesTheBar)
{
    Start();
    CDocument* doc = Open("Hue.QLM");
    ASSERT_NE(doc, nullptr);
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, 0, 0, 200, 400, nullptr, nullptr));
    CSplitterWnd splitter;
    ASSERT_TRUE(splitter.CreateStatic(&host, 2, 1));
    // Zero rows are refused; a temporary splitter is used so that the one under test stays as it
    // is.
    EXPECT_FALSE(CSplitterWnd().CreateStatic(&host, 0, 1));
    EXPECT_EQ(splitter.GetRowCount(), 2);
    // Each row advances the id by 16 and each column by 1, so row 1, column 0 is the first id plus
    // 16.
    EXPECT_EQ(splitter.IdFromRowCol(1, 0), static_cast<int>(AFX_IDW_PANE_FIRST) + 16);

    // A window made with a pane's id stands in that pane; a view is made in the other.
    CWnd upper;
    ASSERT_TRUE(upper.Create(nullptr, "upper", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), &splitter,
                             static_cast<UINT>(splitter.IdFromRowCol(0, 0))));
    CCreateContext context;
    // The view gets its document from this context, as the GetDocument check below confirms.
    context.m_pCurrentDoc = doc;
    ASSERT_TRUE(splitter.CreateView(1, 0, RUNTIME_CLASS(PaneView), CSize(50, 0), &context));
    EXPECT_FALSE(splitter.CreateView(1, 0, RUNTIME_CLASS(PaneView), CSize(50, 0), &context)) << "the pane is taken";
    CWnd* lower = splitter.GetPane(1, 0);
    ASSERT_NE(lower, nullptr);
    ASSERT_TRUE(lower->IsKindOf(RUNTIME_CLASS(PaneView)));
    EXPECT_EQ(static_cast<CView*>(lower)->GetDocument(), doc);
    EXPECT_EQ(splitter.GetPane(0, 0), &upper);
    int row = -1;
    int col = -1;
    EXPECT_TRUE(splitter.IsChildPane(lower, &row, &col));
    EXPECT_EQ(row, 1);

    // An ideal height of 150 and a minimum of 0 for the upper row; the minimum of 0 lets the small
    // window further down squeeze rows freely.
    splitter.SetRowInfo(0, 150, 0);
    splitter.SetColumnInfo(0, 50, 10);
    splitter.MoveWindow(0, 0, 200, 400);
    EXPECT_EQ(RectIn(&upper, &splitter), CRect(0, 0, 200, 150));
    EXPECT_EQ(RectIn(lower, &splitter), CRect(0, 150 + CSplitterWnd::kBar, 200, 400)) << "the last row takes the rest";
    int cur = 0;
    int min = 0;
    splitter.GetRowInfo(1, cur, min);
    // The current height reported is the one laid out, not one that was requested: 400 less the
    // upper 150 and the bar.
    EXPECT_EQ(cur, 400 - 150 - CSplitterWnd::kBar);

    // Dragging the bar 50 pixels down.
    POINT bar{100, 152};
    SendMouse(splitter.m_hWnd, QEvent::MouseButtonPress, bar, Qt::LeftButton, Qt::LeftButton);
    SendMouse(splitter.m_hWnd, QEvent::MouseMove, POINT{100, 202}, Qt::NoButton, Qt::LeftButton);
    SendMouse(splitter.m_hWnd, QEvent::MouseButtonRelease, POINT{100, 202}, Qt::LeftButton, Qt::NoButton);
    // The bar went from y 152 to 202, so the upper row grows by 50, from 150 to 200.
    EXPECT_EQ(RectIn(&upper, &splitter).Height(), 200);

    // A window too small for the ideal height gives the first row what there is.
    splitter.MoveWindow(0, 0, 200, 100);
    // The ideal 200 no longer fits in 100, so the upper row gets 100 less the bar and nothing is
    // left for the lower one.
    EXPECT_EQ(RectIn(&upper, &splitter).Height(), 100 - CSplitterWnd::kBar);
    EXPECT_EQ(RectIn(lower, &splitter).Height(), 0);
    upper.DestroyWindow();
    splitter.DestroyWindow();
}

} // namespace

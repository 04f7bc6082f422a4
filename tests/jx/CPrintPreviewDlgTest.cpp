/*
 * Runs the print preview modally on a PDF printer and checks its page grid, zoom, scrolling, mouse
 * handling, menu, drawing and result. LayOut builds a list whose one object calls RecordPage; each
 * paint makes that callback note the page and scale it was asked for in g_drawn and
 * g_pixelsPer1000. Run queues a script, opens the preview and paints once before the script
 * starts; Press paints again after each command. The tests therefore read g_drawn as the pages of
 * the latest paint. The window rectangle serves one preview only, so SetUp stores it anew for each
 * test.
 */
#include "JxFixture.h"

#include "jx/CPrintPreviewDlg.h"
#include "jx/jx.h"
#include "jx/jxresources.h"
#include "platform/base/ModalHook.h"
#include "platform/gdi/framework/CDC.h"
#include "platform/gdi/qt/PrinterContext.h"
#include "platform/gdi/winapi/printing.h"
#include "platform/ui/framework/CComboBox.h"
#include "platform/ui/framework/CMenu.h"
#include "platform/ui/winapi/dialogtypes.h"
#include "platform/ui/winapi/windowapi.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QToolTip>

#include <functional>
#include <set>
#include <utility>

namespace {

// The pages the caller's callback was asked to draw, as (column, row) from
// 0, read from the area of the list each call shows.
std::vector<std::pair<int, int>> g_drawn;
// The scale of the DC at the last call: device pixels for 1000 list units.
int g_pixelsPer1000 = 0;

// Integer division turns the corner of the shown area into a page: left 3186 and top 2463 give
// column 2, row 1. This holds because the lists made by LayOut start at (0, 0).
int RecordPage(void*, CDC* dc, int left, int top, int right, int bottom, int)
{
    g_drawn.emplace_back(left / 1593, top / 2463);
    // Converts two points and takes their distance, so the origin of the DC cancels out and only
    // the scale is left.
    POINT p[2] = {{0, 0}, {1000, 0}};
    dc->LPtoDP(p, 2);
    g_pixelsPer1000 = p[1].x - p[0].x;
    return 0;
}

// Lets the desktop run until `done` holds, for at most two seconds.
bool WaitUntil(const std::function<bool()>& done)
{
    QElapsedTimer clock;
    clock.start();
    // The condition is tested before any waiting, so one that already holds costs no time. Events
    // run in slices of at most 20 ms to keep the test responsive to it.
    while (!done() && clock.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asks once more, so a condition that came true in the last slice still counts.
    return done();
}

}  // namespace

// The preview on the test's PDF printer: A4 with margins of 254 units, so a
// page holds 1593 x 2463 units of the list. The window opens 800 x 600
// pixels large (its menu bar over the client area) unless a test places it
// otherwise.
class CPrintPreviewDlgTest : public JxFixture {
protected:
    void SetUp() override
    {
        JxFixture::SetUp();
        // The record is a global and would otherwise carry pages over from the test before.
        g_drawn.clear();
        // The arguments are edges, not a size: 810 - 10 and 610 - 10 give the 800 x 600 window.
        JX_SetWindowPos(10, 10, 810, 610);
    }

    // A list `across` pages wide and `down` pages high, drawn by the caller.
    void LayOut(int across, int down)
    {
        ASSERT_EQ(JX_BegingPrintList(TRUE), 0);
        // The extent of the object decides the number of pages: 10 across and 6 down make it 15930
        // x 14778 units.
        ASSERT_EQ(JX_AddUserClass(0, 0, 0, 0, 1593 * across, 2463 * down, RecordPage, this), 0);
        ASSERT_EQ(JX_EndPrintList(), 0);
    }

    // Runs the preview with `script` acting in it, then closes it with
    // `result` as the dialog's answer; JX_DoPrintPreview's result.
    int Run(int mode, std::function<void(CPrintPreviewDlg&)> script, int result = IDCANCEL)
    {
        // Queued before JX_DoPrintPreview, which does not return until the window has closed.
        ModalHook::QueueDialogAnswer(IDD_JX_PREVIEW, result, [script](CObject& dialog) {
            auto& dlg = static_cast<CPrintPreviewDlg&>(dialog);
            // Makes sure that g_drawn already holds the opening view when the script begins.
            Paint(dlg);
            script(dlg);
        });
        return JX_DoPrintPreview(mode);
    }

    // Clears the record first, so that it holds just the pages of this paint. UpdateWindow paints
    // only what has been invalidated; if a command invalidated nothing, g_drawn stays empty.
    static void Paint(CPrintPreviewDlg& dlg)
    {
        g_drawn.clear();
        dlg.UpdateWindow();
    }
    static void Press(CPrintPreviewDlg& dlg, UINT id)
    {
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(dlg.GetDlgItem(id)->m_hWnd));
        Paint(dlg);
    }
    static bool Enabled(CPrintPreviewDlg& dlg, UINT id) { return dlg.GetDlgItem(id)->IsWindowEnabled() != FALSE; }
    static void Mouse(CPrintPreviewDlg& dlg, UINT message, UINT flags, int x, int y)
    {
        dlg.SendMessage(message, flags, MAKELPARAM(x, y));
    }
    // A press and a release without moves between them; the window tells a click from a drag by
    // the distance between the two points. MK_LBUTTON is missing from the release because the
    // button is already up by then.
    static void Click(CPrintPreviewDlg& dlg, CPoint down, CPoint up, UINT flags = 0)
    {
        Mouse(dlg, WM_LBUTTONDOWN, MK_LBUTTON | flags, down.x, down.y);
        Mouse(dlg, WM_LBUTTONUP, flags, up.x, up.y);
    }
};

TEST_F(CPrintPreviewDlgTest, AListTenPagesAcrossShowsEightColumnsAndMovesByOne)
{
    LayOut(10, 6);
    Run(0, [](CPrintPreviewDlg& dlg) {
        // The grid is limited to 8 columns and 4 rows, so 32 of the 60 pages are drawn at once.
        EXPECT_EQ(dlg.m_nShownAcross, 8);
        EXPECT_EQ(dlg.m_nShownDown, 4);
        EXPECT_EQ(g_drawn.size(), 32u);
        EXPECT_EQ(g_drawn.front(), std::make_pair(0, 0));
        EXPECT_EQ(g_drawn.back(), std::make_pair(7, 3));
        EXPECT_FALSE(Enabled(dlg, ID_JX_PREVIEW_PREV_COLUMN));
        EXPECT_TRUE(Enabled(dlg, ID_JX_PREVIEW_NEXT_COLUMN));
        EXPECT_TRUE(Enabled(dlg, ID_JX_PREVIEW_NEXT_ROW));

        // The view moves by one column and not by a whole screen of eight.
        Press(dlg, ID_JX_PREVIEW_NEXT_COLUMN);
        EXPECT_EQ(dlg.m_nFirstColumn, 1);
        std::set<int> columns;
        for (const auto& page : g_drawn)
            columns.insert(page.first);
        EXPECT_EQ(columns, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8})) << "pages 2 to 9 of each row";
        EXPECT_TRUE(Enabled(dlg, ID_JX_PREVIEW_NEXT_COLUMN));
        EXPECT_TRUE(Enabled(dlg, ID_JX_PREVIEW_PREV_COLUMN));

        // With 10 columns and 8 shown, the first column can be at most 2, which is where the
        // button goes grey.
        Press(dlg, ID_JX_PREVIEW_NEXT_COLUMN);
        EXPECT_EQ(dlg.m_nFirstColumn, 2);
        EXPECT_FALSE(Enabled(dlg, ID_JX_PREVIEW_NEXT_COLUMN));

        // Rows behave the same: 6 - 4 = 2 is the last first row, so the final page drawn is column
        // 9, row 5.
        Press(dlg, ID_JX_PREVIEW_NEXT_ROW);
        Press(dlg, ID_JX_PREVIEW_NEXT_ROW);
        EXPECT_EQ(dlg.m_nFirstRow, 2) << "the last row shown is the list's last";
        EXPECT_EQ(g_drawn.back(), std::make_pair(9, 5));
        EXPECT_FALSE(Enabled(dlg, ID_JX_PREVIEW_NEXT_ROW));
        EXPECT_TRUE(Enabled(dlg, ID_JX_PREVIEW_PREV_ROW));
    });
}

TEST_F(CPrintPreviewDlgTest, ThePageListsChooseTheGrid)
{
    LayOut(3, 2);
    Run(0, [](CPrintPreviewDlg& dlg) {
        EXPECT_EQ(dlg.m_nShownAcross, 3);
        EXPECT_EQ(dlg.m_nShownDown, 2);
        auto* across = static_cast<CComboBox*>(dlg.GetDlgItem(IDC_JX_PAGES_ACROSS));
        auto* down = static_cast<CComboBox*>(dlg.GetDlgItem(IDC_JX_PAGES_DOWN));
        EXPECT_EQ(across->GetCount(), 8);
        EXPECT_EQ(down->GetCount(), 4);
        // The lists start at one page, so entry 2 means three pages across and entry 1 two pages
        // down.
        EXPECT_EQ(across->GetCurSel(), 2);
        EXPECT_EQ(down->GetCurSel(), 1);

        // Wider than the list: only its three columns are drawn.
        across->SetCurSel(5);
        // Selecting an entry from code sends no notification, so the message a user's choice would
        // cause is sent by hand.
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_JX_PAGES_ACROSS, CBN_SELCHANGE),
                        reinterpret_cast<LPARAM>(across->m_hWnd));
        Paint(dlg);
        EXPECT_EQ(dlg.m_nShownAcross, 6);
        // The grid has room for 6 x 2 pages, but the list has only 3 x 2, and cells without a page
        // are not drawn.
        EXPECT_EQ(g_drawn.size(), 6u);

        // The two lists are handled one at a time, each with its own notification, and together
        // they bring the grid down to one page.
        across->SetCurSel(0);
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_JX_PAGES_ACROSS, CBN_SELCHANGE),
                        reinterpret_cast<LPARAM>(across->m_hWnd));
        down->SetCurSel(0);
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_JX_PAGES_DOWN, CBN_SELCHANGE),
                        reinterpret_cast<LPARAM>(down->m_hWnd));
        Paint(dlg);
        EXPECT_EQ(g_drawn, (std::vector<std::pair<int, int>>{{0, 0}})) << "a single page";
        EXPECT_TRUE(Enabled(dlg, IDC_JX_ZOOM_IN));
    });
}

TEST_F(CPrintPreviewDlgTest, SinglePageModeShowsOnePageWithoutThePageLists)
{
    LayOut(3, 2);
    Run(1, [](CPrintPreviewDlg& dlg) {
        EXPECT_EQ(dlg.m_nShownAcross, 1);
        EXPECT_EQ(dlg.m_nShownDown, 1);
        for (UINT id : {IDC_JX_PAGES_ACROSS, IDC_JX_PAGES_DOWN, IDC_JX_PAGES_ACROSS_LABEL, IDC_JX_PAGES_DOWN_LABEL})
            EXPECT_FALSE(dlg.GetDlgItem(id)->IsWindowVisible()) << id;
        Press(dlg, ID_JX_PREVIEW_NEXT_COLUMN);
        Press(dlg, ID_JX_PREVIEW_NEXT_ROW);
        // Pages are numbered row by row from 1: column 1 of row 1 in a list three pages wide is 1
        // * 3 + 1 + 1 = 5.
        EXPECT_EQ(g_drawn, (std::vector<std::pair<int, int>>{{1, 1}})) << "page 5";
        EXPECT_EQ(dlg.m_printInfo.m_nCurPage, 5u);
    });
}

TEST_F(CPrintPreviewDlgTest, ZoomStepsByHalvesAndTheBarsFollow)
{
    LayOut(1, 1);
    Run(0, [](CPrintPreviewDlg& dlg) {
        // Kept as the base for the comparison, since the cell width changes with the zoom.
        const int unzoomed = dlg.m_nCellWidth;
        EXPECT_FALSE(Enabled(dlg, IDC_JX_PREVIEW_VSCROLL));
        EXPECT_FALSE(Enabled(dlg, IDC_JX_PREVIEW_HSCROLL));
        EXPECT_FALSE(Enabled(dlg, IDC_JX_ZOOM_OUT)) << "zoom 1.0";
        EXPECT_TRUE(Enabled(dlg, IDC_JX_ZOOM_IN));

        Press(dlg, IDC_JX_ZOOM_IN);
        EXPECT_DOUBLE_EQ(dlg.m_dZoom, 1.5);
        EXPECT_EQ(dlg.m_nCellWidth, static_cast<int>(1.5 * unzoomed));
        EXPECT_TRUE(Enabled(dlg, IDC_JX_PREVIEW_VSCROLL));
        EXPECT_TRUE(Enabled(dlg, IDC_JX_PREVIEW_HSCROLL));
        // The range is the part of the cell that does not fit: a cell 700 pixels high in a client
        // area of 560 would leave 700 - (560 - 96) = 236. A cell that fits gives 0, never a
        // negative range.
        EXPECT_EQ(dlg.m_nVScrollRange, std::max(0, dlg.m_nCellHeight - (dlg.m_sizeClient.cy - 96)));
        EXPECT_EQ(dlg.m_nHScrollRange, std::max(0, dlg.m_nCellWidth - (dlg.m_sizeClient.cx - 32)));
        EXPECT_TRUE(Enabled(dlg, IDC_JX_ZOOM_OUT));

        for (int i = 0; i < 3; ++i)
            Press(dlg, IDC_JX_ZOOM_IN);
        // Each press multiplies by 1.5: 1.5, 2.25, 3.375, 5.0625. The fourth step is the last one
        // allowed.
        EXPECT_DOUBLE_EQ(dlg.m_dZoom, 5.0625);
        EXPECT_FALSE(Enabled(dlg, IDC_JX_ZOOM_IN));

        for (int i = 0; i < 4; ++i)
            Press(dlg, IDC_JX_ZOOM_OUT);
        // Compared with a tolerance, so rounding in the four steps back does not matter.
        EXPECT_NEAR(dlg.m_dZoom, 1.0, 1e-12);
        EXPECT_FALSE(Enabled(dlg, IDC_JX_ZOOM_OUT));
        EXPECT_FALSE(Enabled(dlg, IDC_JX_PREVIEW_VSCROLL));
        // Without a range there is nothing to scroll, so the position has to be back at 0.
        EXPECT_EQ(dlg.m_nVScrollPos, 0);
    });
}

TEST_F(CPrintPreviewDlgTest, ScrollBarsMoveByLinesPagesAndTheThumb)
{
    LayOut(1, 1);
    Run(0, [](CPrintPreviewDlg& dlg) {
        Press(dlg, IDC_JX_ZOOM_IN);
        Press(dlg, IDC_JX_ZOOM_IN);  // 2.25: both directions scroll
        ASSERT_GT(dlg.m_nHScrollRange, 0);
        const int range = dlg.m_nVScrollRange;
        // The visible height, which is also the step of a page up or down.
        const int page = dlg.m_sizeClient.cy - 96;
        const HWND bar = dlg.GetDlgItem(IDC_JX_PREVIEW_VSCROLL)->m_hWnd;
        struct Row {
            UINT code;
            int thumb;
            int pos;
        };
        // The rows build on each other, each starting where the one before ended: 0, 1, a page
        // further, 50 by the thumb, 49, then 0. Page up from 49 and line up from 0 stop at 0, and
        // a thumb position 10 past the end stops at the range.
        for (const Row& r : {Row{SB_LINEDOWN, 0, 1}, Row{SB_PAGEDOWN, 0, std::min(range, 1 + page)},
                             Row{SB_THUMBTRACK, 50, 50}, Row{SB_LINEUP, 0, 49}, Row{SB_PAGEUP, 0, 0},
                             Row{SB_LINEUP, 0, 0}, Row{SB_THUMBTRACK, range + 10, range}}) {
            // The thumb position travels in the high word and counts only for SB_THUMBTRACK. The
            // handle in lParam names the scroll bar control that the message comes from.
            dlg.SendMessage(WM_VSCROLL, MAKEWPARAM(r.code, r.thumb), reinterpret_cast<LPARAM>(bar));
            EXPECT_EQ(dlg.m_nVScrollPos, r.pos) << "code " << r.code;
        }
        dlg.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_LINEDOWN, 0),
                        reinterpret_cast<LPARAM>(dlg.GetDlgItem(IDC_JX_PREVIEW_HSCROLL)->m_hWnd));
        EXPECT_EQ(dlg.m_nHScrollPos, 1);

        // Zooming out keeps the view in proportion.
        dlg.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 100), reinterpret_cast<LPARAM>(bar));
        // Taken before the zoom changes, because the new position is worked out from the ratio of
        // the two ranges.
        const int before = dlg.m_nVScrollRange;
        Press(dlg, IDC_JX_ZOOM_OUT);
        // If the range shrank from 600 to 250, position 100 would become 41, the fraction being
        // cut off.
        EXPECT_EQ(dlg.m_nVScrollPos, static_cast<int>(100 * (double(dlg.m_nVScrollRange) / before)));
    });
}

TEST_F(CPrintPreviewDlgTest, ClicksZoomAndDragsPan)
{
    LayOut(1, 1);
    Run(0, [](CPrintPreviewDlg& dlg) {
        // Moving 3 pixels is a drag, which does nothing unzoomed.
        Click(dlg, {200, 200}, {200, 203});
        EXPECT_DOUBLE_EQ(dlg.m_dZoom, 1.0);
        // Moving 2 pixels is a click: zoom in.
        Click(dlg, {200, 200}, {202, 202});
        EXPECT_DOUBLE_EQ(dlg.m_dZoom, 1.5);
        ASSERT_GT(dlg.m_nVScrollRange, 40);
        // A drag upward scrolls down by as much, three times as much with
        // Shift or Ctrl.
        Click(dlg, {200, 200}, {200, 190});
        EXPECT_EQ(dlg.m_nVScrollPos, 10);
        // The drags add up: 10 from the first, then 3 * 10 for each of the next two, which gives
        // 40 and 70.
        Click(dlg, {200, 200}, {200, 190}, MK_SHIFT);
        EXPECT_EQ(dlg.m_nVScrollPos, 40);
        Click(dlg, {200, 200}, {200, 190}, MK_CONTROL);
        EXPECT_EQ(dlg.m_nVScrollPos, 70);
        // Three times 300 pixels is far more than the way back to the top, so the position must
        // stop at 0.
        Click(dlg, {200, 100}, {200, 400}, MK_SHIFT);
        EXPECT_EQ(dlg.m_nVScrollPos, 0) << "clamped at the top";
        Click(dlg, {200, 400}, {200, 100}, MK_SHIFT);
        EXPECT_EQ(dlg.m_nVScrollPos, dlg.m_nVScrollRange) << "clamped at the bottom";
        // The right button zooms out; outside the page area nothing happens.
        Mouse(dlg, WM_RBUTTONDOWN, MK_RBUTTON, 200, 200);
        EXPECT_NEAR(dlg.m_dZoom, 1.0, 1e-12);
        // The first point lies in the button bar above the page area, the second at the right
        // edge, where the vertical scroll bar stands.
        Click(dlg, {200, 20}, {200, 20});
        Click(dlg, {790, 200}, {790, 200});
        EXPECT_NEAR(dlg.m_dZoom, 1.0, 1e-12);
    });
}

TEST_F(CPrintPreviewDlgTest, ThePageIsDrawnScaledIntoItsFramedCell)
{
    ASSERT_EQ(JX_BegingPrintList(TRUE), 0);
    const RECT box{0, 0, 1000, 500};
    const LOGBRUSH black{BS_SOLID, RGB(0, 0, 0), 0};
    ASSERT_EQ(JX_AddRect(&box, nullptr, &black), 0);
    ASSERT_EQ(JX_EndPrintList(), 0);
    // With the page number off, its text cannot fall on one of the pixels read below.
    JX_ShowPageNumber(FALSE);
    Run(0, [](CPrintPreviewDlg& dlg) {
        CDC* dc = dlg.GetDC();
        const CRect cell = dlg.GetCellRect(0);
        EXPECT_EQ(cell.TopLeft(), CPoint(8, 40));
        // An A4 page is 2100 x 2970 tenths of a millimetre. The smaller of the two ratios is the
        // one at which the page fits the cell in both directions.
        const double scale = std::min(double(dlg.m_nCellWidth) / 2100, double(dlg.m_nCellHeight) / 2970);
        // List coordinates start inside the margins, so 254 is added to reach the page's corner
        // before scaling.
        auto at = [&](double listX, double listY) {
            return dc->GetPixel(cell.left + static_cast<int>((listX + 254) * scale),
                                cell.top + static_cast<int>((listY + 254) * scale));
        };
        EXPECT_EQ(at(500, 250), RGB(0, 0, 0)) << "the rectangle";
        EXPECT_EQ(at(1100, 250), RGB(255, 255, 255)) << "the page beside it";
        EXPECT_EQ(at(500, 600), RGB(255, 255, 255)) << "the page below it";
        // The frame is drawn just outside the cell, so one pixel to the left of it is already
        // blue.
        EXPECT_EQ(dc->GetPixel(cell.left - 1, cell.top + 50), RGB(0, 0, 255)) << "the blue frame";
        EXPECT_EQ(dc->GetPixel(cell.right + 3, cell.top + 50), RGB(0, 0, 0)) << "the shadow";
        EXPECT_EQ(dc->GetPixel(cell.right + 40, cell.top + 50), ::GetSysColor(COLOR_APPWORKSPACE));
        EXPECT_EQ(dc->GetPixel(300, 31), RGB(0, 0, 0)) << "the line under the buttons";
        // Hands back the DC obtained by GetDC at the top of the script.
        dlg.ReleaseDC(dc);
    });
}

TEST_F(CPrintPreviewDlgTest, CallbacksDrawOnTheScaledPage)
{
    LayOut(1, 1);
    Run(0, [](CPrintPreviewDlg& dlg) {
        // One page drawn shows that the callback ran in this preview, so g_pixelsPer1000 is not a
        // value from an earlier one.
        ASSERT_EQ(g_drawn.size(), 1u);
        const double scale = std::min(double(dlg.m_nCellWidth) / 2100, double(dlg.m_nCellHeight) / 2970);
        // Device coordinates are whole pixels, hence the tolerance of one.
        EXPECT_NEAR(g_pixelsPer1000, 1000 * scale, 1.0);
        Press(dlg, IDC_JX_ZOOM_IN);
        EXPECT_NEAR(g_pixelsPer1000, 1000 * scale * 1.5, 1.0);
    });
}

TEST_F(CPrintPreviewDlgTest, TheStoredRectangleOrMaximised)
{
    LayOut(1, 1);
    Run(0, [](CPrintPreviewDlg& dlg) {
        EXPECT_FALSE(dlg.IsZoomed());
        CRect window;
        dlg.GetWindowRect(&window);
        EXPECT_EQ(window.Size(), CSize(800, 600));
    });
    EXPECT_TRUE(Engine().m_rectPreview.IsRectEmpty()) << "the rectangle is for one preview";

    // A rectangle only 8 wide is too small to be used, although its height would do, and the
    // window opens maximised.
    JX_SetWindowPos(0, 0, 8, 500);
    Run(0, [](CPrintPreviewDlg& dlg) { EXPECT_TRUE(dlg.IsZoomed()); });
    // The run before used up its rectangle, so this one starts with none.
    Run(0, [](CPrintPreviewDlg& dlg) { EXPECT_TRUE(dlg.IsZoomed()) << "no rectangle at all"; });
}

TEST_F(CPrintPreviewDlgTest, PrintAndCloseDecideTheResult)
{
    struct Row {
        const char* name;
        int mode;
        UINT press;  // 0: closed with the close box
        int result;
        bool printed;
    };
    // In mode 2 an answer of 1 tells the caller to print, so closing the window there must answer
    // 0. In mode 0 the close box answers 1, while the exit command answers 0.
    const Row rows[] = {
        {"Prn in mode 0 prints", 0, ID_JX_PREVIEW_PRINT, 0, true},
        {"Prn in mode 1 prints", 1, ID_JX_PREVIEW_PRINT, 0, true},
        {"Prn in mode 2 asks the caller to print", 2, ID_JX_PREVIEW_PRINT, 1, false},
        {"Cls in mode 0", 0, ID_JX_PREVIEW_EXIT, 0, false},
        {"Cls in mode 2", 2, ID_JX_PREVIEW_EXIT, 0, false},
        {"closed in mode 0", 0, 0, 1, false},
        {"closed in mode 2", 2, 0, 0, false},
    };
    for (const Row& r : rows) {
        // Laid out in every round, because a round that prints leaves the list empty.
        LayOut(2, 1);
        // Takes away pages left from before, so that the count below belongs to this row alone.
        TakePrintedPages();
        // Comes before the print answer is queued, since a reset after it would drop that answer.
        ModalHook::Reset();
        if (r.printed)
            QueuePrintAnswer(IDOK, kImagePrinter);
        // A command that ends the dialog sets the result itself; Run's IDCANCEL decides only when
        // the script presses nothing, as the differing answers in mode 0 show.
        const int result = Run(r.mode, [&](CPrintPreviewDlg& dlg) {
            if (r.press)
                dlg.SendMessage(WM_COMMAND, MAKEWPARAM(r.press, BN_CLICKED));
        });
        EXPECT_EQ(result, r.result) << r.name;
        // The list is two pages across and one down, so a full print gives two pages.
        EXPECT_EQ(TakePrintedPages().size(), r.printed ? 2u : 0u) << r.name;
        EXPECT_EQ(Engine().m_printList.empty(), r.printed) << r.name << ": printing empties the list";
        EXPECT_EQ(ModalHook::PendingAnswers(), 0u) << r.name;
    }
}

TEST_F(CPrintPreviewDlgTest, TheMenuSwitchesBorderAndPageNumberWhichStayAsTheWindowLeavesThem)
{
    LayOut(1, 1);
    Run(0, [](CPrintPreviewDlg& dlg) {
        CMenu* menu = dlg.GetMenu();
        ASSERT_NE(menu, nullptr);
        CString text;
        menu->GetMenuString(0, text, MF_BYPOSITION);
        EXPECT_STREQ(text.GetString(), "&File");
        CMenu* file = menu->GetSubMenu(0);
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(file->GetMenuItemCount(), 3u);
        EXPECT_EQ(file->GetMenuItemID(0), ID_JX_PREVIEW_PRINT);
        EXPECT_EQ(file->GetMenuItemID(1), 0u) << "a separator";
        EXPECT_EQ(file->GetMenuItemID(2), ID_JX_PREVIEW_EXIT);
        menu->GetMenuString(ID_JX_PREVIEW_BORDER, text, MF_BYCOMMAND);
        EXPECT_STREQ(text.GetString(), "Show &Border");
        menu->GetMenuString(ID_JX_PREVIEW_PAGE_NUMBER, text, MF_BYCOMMAND);
        EXPECT_STREQ(text.GetString(), "Show &Page Number");
        EXPECT_TRUE(menu->GetMenuState(ID_JX_PREVIEW_BORDER, MF_BYCOMMAND) & MF_CHECKED);

        // A menu command carries only its id: the high word and lParam are 0, unlike the button
        // messages sent by Press.
        dlg.SendMessage(WM_COMMAND, ID_JX_PREVIEW_BORDER);
        dlg.SendMessage(WM_COMMAND, ID_JX_PREVIEW_PAGE_NUMBER);
        // The check mark has to follow the engine's flag, or the menu would show a state that is
        // no longer true.
        EXPECT_FALSE(menu->GetMenuState(ID_JX_PREVIEW_BORDER, MF_BYCOMMAND) & MF_CHECKED);
        EXPECT_FALSE(Engine().m_bBorder);
    });
    // The setters return the flag they replace, so FALSE shows that the choice outlived the
    // window. The calls also switch both flags on again.
    EXPECT_EQ(JX_ShowBorder(TRUE), FALSE);
    EXPECT_EQ(JX_ShowPageNumber(TRUE), FALSE);
}

TEST_F(CPrintPreviewDlgTest, TheEditorOpensFromTheWindowAndTheListIsLaidOutAgain)
{
    LayOut(1, 1);
    Run(0, [](CPrintPreviewDlg& dlg) {
        // The editor adds a rectangle far to the right: two pages across.
        ModalHook::QueueDialogAnswer(IDD_JX_PRINT_LIST, IDOK, [](CObject&) {
            // FALSE keeps the object of the caller and adds to it. The script does not end the
            // list; laying it out is left to what follows the editor.
            ASSERT_EQ(JX_BegingPrintList(FALSE), 0);
            // A page is 1593 units wide, so an object starting at 2000 falls on the second one.
            const RECT far{2000, 0, 2100, 100};
            JX_AddRect(&far, nullptr, nullptr);
        });
        dlg.SendMessage(WM_COMMAND, ID_JX_EDIT_PRINT_LIST);
        Paint(dlg);
        EXPECT_EQ(dlg.m_nShownAcross, 2);
        // The callback is asked for both pages, although its own object fits on the first.
        EXPECT_EQ(g_drawn.size(), 2u);
    });
    // Ctrl, Shift and the right button held with a left click in the page
    // area open it too.
    LayOut(1, 1);
    Run(0, [](CPrintPreviewDlg& dlg) {
        ModalHook::QueueDialogAnswer(IDD_JX_PRINT_LIST, IDOK);
        // The editor has already run and closed when this returns, so the queue can be checked at
        // once.
        Mouse(dlg, WM_LBUTTONDOWN, MK_LBUTTON | MK_RBUTTON | MK_SHIFT | MK_CONTROL, 200, 200);
        EXPECT_EQ(ModalHook::PendingAnswers(), 0u) << "the editor ran";
        EXPECT_DOUBLE_EQ(dlg.m_dZoom, 1.0);
    });
}

TEST_F(CPrintPreviewDlgTest, ResizingLaysTheCellsOutAgain)
{
    LayOut(1, 1);
    Run(0, [](CPrintPreviewDlg& dlg) {
        const int height = dlg.m_nCellHeight;
        CRect window;
        dlg.GetWindowRect(&window);
        // The size message is handled before MoveWindow returns, so the new layout can be read
        // straight away.
        dlg.MoveWindow(window.left, window.top, 400, 300);
        CRect client;
        dlg.GetClientRect(&client);
        EXPECT_EQ(dlg.m_sizeClient, client.Size());
        EXPECT_LT(dlg.m_nCellHeight, height);
        CRect bar;
        dlg.GetDlgItem(IDC_JX_PREVIEW_VSCROLL)->GetWindowRect(&bar);
        // GetWindowRect gives screen coordinates, and the expected rectangle is in client ones.
        dlg.ScreenToClient(&bar);
        // The bar is 16 wide, starts below the 32 pixels of the button bar and ends 16 above the
        // bottom, leaving the corner to the horizontal bar.
        EXPECT_EQ(bar, CRect(client.right - 16, 32, client.right, client.bottom - 16)) << "the bars follow the edges";
    });
}

TEST_F(CPrintPreviewDlgTest, TheButtonsShowTheirImages)
{
    LayOut(1, 1);
    Run(0, [](CPrintPreviewDlg& dlg) {
        // Counts the pixels of a button's face in a colour.
        auto count = [&dlg](UINT id, COLORREF color) {
            CWnd* button = dlg.GetDlgItem(id);
            // Finishes any pending paint of the button; otherwise the pixels read could show an
            // older state.
            button->UpdateWindow();
            CDC* dc = button->GetDC();
            int n = 0;
            for (int y = 0; y < PreviewButton::kHeight; ++y)
                for (int x = 0; x < PreviewButton::kWidth; ++x)
                    n += dc->GetPixel(x, y) == color;
            button->ReleaseDC(dc);
            return n;
        };
        EXPECT_GT(count(IDC_JX_ZOOM_IN, ::GetSysColor(COLOR_BTNTEXT)), 0) << "enabled: the caption in black";
        // Not a single pixel may keep the enabled text colour; the grey count below shows that the
        // caption is still drawn.
        EXPECT_EQ(count(IDC_JX_ZOOM_OUT, ::GetSysColor(COLOR_BTNTEXT)), 0) << "disabled at zoom 1.0";
        EXPECT_GT(count(IDC_JX_ZOOM_OUT, ::GetSysColor(COLOR_GRAYTEXT)), 0);
        CRect r;
        dlg.GetDlgItem(ID_JX_PREVIEW_PRINT)->GetWindowRect(&r);
        dlg.ScreenToClient(&r);
        // The line is drawn at y = 31 and the bottom of a rectangle is exclusive, so 31 is the
        // largest value that leaves it uncovered.
        EXPECT_LE(r.bottom, 31) << "the buttons stay above the bar's line";
    });
}

// Each button names itself in a tip under the pointer; the tip goes when
// the pointer leaves the buttons or a button is pressed.
TEST_F(CPrintPreviewDlgTest, TheButtonsNameThemselvesInATipUnderThePointer)
{
    LayOut(3, 3);
    // One page at a time, moved to the middle one and zoomed in: every
    // button can be used.
    Run(1, [](CPrintPreviewDlg& dlg) {
        Press(dlg, ID_JX_PREVIEW_NEXT_COLUMN);
        Press(dlg, ID_JX_PREVIEW_NEXT_ROW);
        Press(dlg, IDC_JX_ZOOM_IN);
        // A message as the desktop hands it to the program: to the window
        // under the pointer, with the pointer's place on the screen.
        auto relay = [](HWND to, UINT message, CPoint screen) {
            ::SetCursorPos(screen.x, screen.y);
            MSG msg{to, message, 0, 0, 0, screen};
            // Goes through the pre-translation of the window and its parents, where the dialog
            // gets to see messages meant for its buttons. A plain SendMessage to the button would
            // bypass that step and bring up no tip.
            CWnd::WalkPreTranslateTree(nullptr, &msg);
        };
        // Moves to the middle of the button and returns its handle, so that a caller can send it
        // further messages.
        auto moveOnto = [&](UINT id) {
            CWnd* button = dlg.GetDlgItem(id);
            CRect rect;
            button->GetWindowRect(&rect);
            relay(button->m_hWnd, WM_MOUSEMOVE, rect.CenterPoint());
            return button->m_hWnd;
        };
        // Tips appear and go with a delay while events are processed, so both states are waited
        // for instead of read once.
        auto tipShown = [] { return WaitUntil([] { return QToolTip::isVisible(); }); };
        auto tipGone = [] { return WaitUntil([] { return !QToolTip::isVisible(); }); };

        struct Row {
            UINT id;
            const char* tip;
        } rows[] = {
            {ID_JX_PREVIEW_PRINT, "Print"},        {ID_JX_PREVIEW_PREV_COLUMN, "Previous Column"},
            {ID_JX_PREVIEW_NEXT_COLUMN, "Next Column"}, {ID_JX_PREVIEW_PREV_ROW, "Previous Row"},
            {ID_JX_PREVIEW_NEXT_ROW, "Next Row"},  {IDC_JX_ZOOM_IN, "Zoom In"},
            {IDC_JX_ZOOM_OUT, "Zoom Out"},         {ID_JX_PREVIEW_EXIT, "Close"},
        };
        for (const Row& row : rows) {
            // A disabled button would make the wait below fail for a reason that has nothing to do
            // with tips, so this is settled first.
            ASSERT_TRUE(Enabled(dlg, row.id)) << row.tip;
            moveOnto(row.id);
            EXPECT_TRUE(tipShown()) << row.tip;
            EXPECT_EQ(QToolTip::text(), QString::fromLatin1(row.tip));
        }

        CRect client;
        dlg.GetClientRect(&client);
        CPoint page = client.CenterPoint();
        dlg.ClientToScreen(&page);
        // Addressed to the dialog itself, since the middle of the client area is page and not
        // button.
        relay(dlg.m_hWnd, WM_MOUSEMOVE, page);
        EXPECT_TRUE(tipGone()) << "off the buttons";
        // Brings a tip back, so that the next step has one to lose. From there only the pointer is
        // moved and no message is relayed.
        moveOnto(ID_JX_PREVIEW_EXIT);
        ASSERT_TRUE(tipShown());
        ::SetCursorPos(client.right + 500, client.bottom + 500);
        EXPECT_TRUE(tipGone()) << "out of the window, where it hears of no move";

        const HWND zoom = moveOnto(IDC_JX_ZOOM_IN);
        ASSERT_TRUE(tipShown());
        CRect rect;
        ::GetWindowRect(zoom, &rect);
        // The press is relayed while the pointer is still on the button, so the tip can only go
        // because of the press.
        relay(zoom, WM_LBUTTONDOWN, rect.CenterPoint());
        EXPECT_TRUE(tipGone()) << "pressed";
    });
}

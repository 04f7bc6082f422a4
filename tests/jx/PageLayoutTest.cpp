/*
 * Checks the arithmetic that turns paper, margins and the list's extent into a grid of pages.
 * Tests set margins or a fixed page, fill a list and end it, which runs the layout, then read the
 * results through the JX_ functions or from the engine. All lengths are tenths of a millimetre
 * except the margins passed in, which are thousandths of an inch. With the usual margins a page
 * holds 1593 x 2463 units.
 */
#include "JxFixture.h"

#include "jx/jx.h"
#include "platform/base/msgbox.h"
#include "platform/gdi/framework/CPrintInfo.h"

// The default printer of the tests is A4 (210 x 297 mm, 2100 x 2970 units)
// at 600 dots per inch with margins of 1000 thousandths of an inch.
class PageLayoutTest : public JxFixture {
protected:
    // Lays out a list whose objects reach (cx, cy).
    void LayOut(int cx, int cy)
    {
        ASSERT_EQ(JX_BegingPrintList(TRUE), 0);
        // With no callback the object draws nothing and only gives the list its extent.
        ASSERT_EQ(JX_AddUserObj(0, 0, 0, 0, cx, cy, nullptr), 0);
        ASSERT_EQ(JX_EndPrintList(), 0);
    }

    static std::pair<int, int> Pages()
    {
        int across = 0;
        int down = 0;
        JX_GetPagesNumber(&across, &down);
        return {across, down};
    }
};

TEST_F(PageLayoutTest, MarginsBecomeTenthsOfMillimetres)
{
    struct Row {
        LONG thousandths;
        LONG logical;
    };
    // One thousandth of an inch is 0.254 units, and the fraction is dropped: 999 gives 253.746, so
    // 253, and 3 gives 0.762, so 0.
    for (const Row& r : {Row{1000, 254}, Row{500, 127}, Row{999, 253}, Row{3, 0}, Row{0, 0}, Row{1500, 381}}) {
        // The sides differ so that a mix-up between them would show.
        const RECT margins{r.thousandths, 2 * r.thousandths, 0, r.thousandths};
        ASSERT_EQ(JX_SetMargin(&margins), 0);
        RECT logical{};
        JX_GetMarginOnMode(&logical);
        EXPECT_EQ(logical.left, r.logical) << r.thousandths;
        // The doubling comes before the cut: 1998 * 0.254 = 507.49 gives 507, not 2 * 253 = 506.
        EXPECT_EQ(logical.top, static_cast<LONG>(2 * r.thousandths * 0.254)) << r.thousandths;
        EXPECT_EQ(logical.right, 0);
        RECT kept{};
        JX_GetMargin(&kept);
        // The margins are also kept as given, so reading them back loses nothing to rounding.
        EXPECT_EQ(kept.top, 2 * r.thousandths);
    }
}

TEST_F(PageLayoutTest, PrintableAreaAndFactorsOfTheLayout)
{
    LayOut(100, 100);
    SIZE printable{};
    JX_GetPageSize(&printable);
    // Both edge units count, hence the + 1: 2100 - 508 + 1 = 1593.
    EXPECT_EQ(printable.cx, 2100 - 254 - 254 + 1);
    EXPECT_EQ(printable.cy, 2970 - 254 - 254 + 1);
    EXPECT_EQ(Engine().m_rectPrintable, CRect(254, 254, 2100 - 254 + 1, 2970 - 254 + 1));
    double fx = 0;
    double fy = 0;
    JX_GetFactor(&fx, &fy);
    EXPECT_DOUBLE_EQ(fx, 4958.0 / 2100.0);
    EXPECT_DOUBLE_EQ(fy, 7017.0 / 2970.0);
}

TEST_F(PageLayoutTest, ResizeablePagesTileTheListsExtent)
{
    struct Row {
        int cx, cy;
        int across, down;
    };
    // An empty list still takes one page. An extent of exactly 1593 x 2463 fits on one, and a
    // single unit more in each direction starts a second page both ways.
    for (const Row& r : {Row{0, 0, 1, 1}, Row{1593, 2463, 1, 1}, Row{1594, 2464, 2, 2},
                         Row{1593 * 5 / 2, 100, 3, 1}, Row{3200, 2000, 3, 1}, Row{100, 2463 * 3, 1, 3}}) {
        LayOut(r.cx, r.cy);
        EXPECT_EQ(Pages(), std::make_pair(r.across, r.down)) << r.cx << " x " << r.cy;
        EXPECT_EQ(Engine().m_nPagesTotal, r.across * r.down);
        EXPECT_EQ(CPrintEngine::s_nPagesTotal, r.across * r.down);
    }
}

TEST_F(PageLayoutTest, AFixedPageShrinksToTheListAndStaysSo)
{
    const SIZE fixed{5000, 5000};
    ASSERT_EQ(JX_SetFixedPage(&fixed), 0);
    LayOut(3000, 1000);
    // The fixed extent of 5000 x 5000 is cut down to what the list uses, and 3000 over 1593 gives
    // 2 pages across.
    EXPECT_EQ(Engine().m_sizePageExtent, CSize(3000, 1000));
    EXPECT_EQ(Pages(), std::make_pair(2, 1));
    // The larger list does not widen the extent again. Tiled by its own size it would need 4 x 3
    // pages.
    LayOut(6000, 6000);
    EXPECT_EQ(Engine().m_sizePageExtent, CSize(3000, 1000));
    EXPECT_EQ(Pages(), std::make_pair(2, 1));
}

TEST_F(PageLayoutTest, PageAreasRunRowByRow)
{
    LayOut(3200, 2000);
    struct Row {
        int page, column, row;
        CRect area;
    };
    // Areas are in list units without margins, and the last one stops at the list's extent: page 3
    // runs from 3186 to 3200 only.
    for (const Row& r : {Row{1, 1, 1, CRect(0, 0, 1593, 2000)}, Row{2, 2, 1, CRect(1593, 0, 3186, 2000)},
                         Row{3, 3, 1, CRect(3186, 0, 3200, 2000)}}) {
        int column = 0;
        int row = 0;
        EXPECT_EQ(Engine().GetPageRect(r.page, &column, &row), r.area) << r.page;
        EXPECT_EQ(column, r.column);
        EXPECT_EQ(row, r.row);
    }
    LayOut(4000, 4000);
    ASSERT_EQ(Pages(), std::make_pair(3, 2));
    // The second row starts with page 4, at y = 2463, and ends at the extent of 4000 instead of a
    // full page's 4926.
    for (const Row& r : {Row{4, 1, 2, CRect(0, 2463, 1593, 4000)}, Row{5, 2, 2, CRect(1593, 2463, 3186, 4000)},
                         Row{6, 3, 2, CRect(3186, 2463, 4000, 4000)}}) {
        int column = 0;
        int row = 0;
        EXPECT_EQ(Engine().GetPageRect(r.page, &column, &row), r.area) << r.page;
        EXPECT_EQ(column, r.column);
        EXPECT_EQ(row, r.row);
    }
}

TEST_F(PageLayoutTest, TheLayoutSetsThePrintInfosPageRange)
{
    LayOut(4000, 4000);
    CPrintInfo info;
    // Tiles the finished list again into a print info of the test's own, where the range can be
    // read.
    ASSERT_TRUE(Engine().ComputePageTiling(&info));
    EXPECT_EQ(info.GetMinPage(), 1u);
    EXPECT_EQ(info.GetMaxPage(), 6u);
    EXPECT_EQ(info.m_nNumPreviewPages, 3u);
}

TEST_F(PageLayoutTest, LinesCountWithTheirFarEndWhicheverWayTheyRun)
{
    struct Row {
        RECT ends;
        int across, down;
    };
    // The first two rows are the same line run both ways. Its farther end at 4000 decides the 3
    // pages, whichever corner of the RECT holds it.
    for (const Row& r : {Row{{100, 10, 4000, 10}, 3, 1}, Row{{4000, 10, 100, 10}, 3, 1},
                         Row{{10, 5000, 10, 100}, 1, 3}, Row{{3000, 3000, 0, 0}, 2, 2}}) {
        ASSERT_EQ(JX_BegingPrintList(TRUE), 0);
        ASSERT_EQ(JX_AddLine(&r.ends, nullptr), 0);
        ASSERT_EQ(JX_EndPrintList(), 0);
        EXPECT_EQ(Pages(), std::make_pair(r.across, r.down))
            << r.ends.left << "," << r.ends.top << " to " << r.ends.right << "," << r.ends.bottom;
    }
}

TEST_F(PageLayoutTest, MarginsWithoutPrintableRoomFailTheLayout)
{
    ASSERT_EQ(JX_BegingPrintList(TRUE), 0);
    const RECT box{0, 0, 500, 500};
    ASSERT_EQ(JX_AddRect(&box, nullptr, nullptr), 0);
    // 4.2 inches on either side of a 210 mm page leave nothing between them.
    const RECT wide{4200, 1000, 4200, 1000};
    // Setting the margins succeeds even when they leave no room. The failure shows when the list
    // is ended.
    EXPECT_EQ(JX_SetMargin(&wide), 0);
    EXPECT_EQ(JX_EndPrintList(), 1);
    EXPECT_EQ(JX_AddRect(&box, nullptr, nullptr), 0) << "the list stays open";
    EXPECT_EQ(Pages(), std::make_pair(0, 0));

    // Printing it prints nothing and empties the list.
    QueuePrintAnswer(IDOK);
    EXPECT_EQ(JX_DoPrint(), 1);
    EXPECT_TRUE(Engine().m_printList.empty());
    EXPECT_EQ(PdfPageCount(PdfFile()), 0);

    // Now the height runs out: 6000 * 0.254 = 1524 on each side makes 3048, more than the 2970 of
    // the page.
    const RECT tall{1000, 6000, 1000, 6000};
    ASSERT_EQ(JX_BegingPrintList(TRUE), 0);
    ASSERT_EQ(JX_AddRect(&box, nullptr, nullptr), 0);
    JX_SetMargin(&tall);
    EXPECT_EQ(JX_EndPrintList(), 1);

    const RECT usual{1000, 1000, 1000, 1000};
    JX_SetMargin(&usual);
    // The list stayed open after the failure, so it can be ended again once the margins fit, with
    // its box still in it.
    EXPECT_EQ(JX_EndPrintList(), 0);
    EXPECT_EQ(Pages(), std::make_pair(1, 1));
}

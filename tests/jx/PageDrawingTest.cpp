/*
 * Draws single pages of a laid-out list and checks what reaches the device context. A RecordingDC
 * logs the GDI calls, while callbacks copy their arguments and the state they find into g_seen and
 * g_prepared. Each test lays out its list first, since the tiling decides what a page number
 * means, and then draws or repeats the layout. Calls pile up in m_dc until ClearCalls, so tests
 * that draw more than once clear it in between.
 */
#include "JxFixture.h"

#include "jx/jx.h"
#include "platform/gdi/framework/CFont.h"
#include "platform/gdi/framework/CPrintInfo.h"
#include "tests/support/RecordingDC.h"

#include <cstring>

namespace {

// What a callback saw.
struct CallbackSeen {
    int calls = 0;
    void* userData = nullptr;
    CDC* dc = nullptr;
    CRect area;
    // Starts at -1 so that a 0 passed by the engine can be told from a value that was not set.
    int reserved = -1;
    int mapMode = 0;
    CPoint windowOrg;
    CPoint viewportOrg;
    void* currentUserData = nullptr;
};

// Global because SeePlain gets no user data through which it could reach a test's own record.
CallbackSeen g_seen;

void See(void* userData, CDC* dc, int l, int t, int r, int b, int reserved)
{
    ++g_seen.calls;
    g_seen.userData = userData;
    g_seen.dc = dc;
    g_seen.area = CRect(l, t, r, b);
    g_seen.reserved = reserved;
    // The mapping has to be read during the callback, as DrawPage has put it back by the time it
    // returns.
    g_seen.mapMode = dc->GetMapMode();
    g_seen.windowOrg = dc->GetWindowOrg();
    g_seen.viewportOrg = dc->GetViewportOrg();
    g_seen.currentUserData = CPrintEngine::GetEngine()->m_pCurrentUserData;
}

int SeeClass(void* userData, CDC* dc, int l, int t, int r, int b, int reserved)
{
    See(userData, dc, l, t, r, b, reserved);
    return 0;
}

// This signature has no user data, so nullptr is recorded in its place.
int SeePlain(CDC* dc, int l, int t, int r, int b, int reserved)
{
    See(nullptr, dc, l, t, r, b, reserved);
    return 0;
}

struct PrepareSeen {
    int calls = 0;
    void* userData = nullptr;
    bool measuringOnly = false;
    UINT maxPage = 0;
    void* currentUserData = nullptr;
};

PrepareSeen g_prepared;

int SeePrepare(void* userData, CDC* dc, CPrintInfo* info)
{
    ++g_prepared.calls;
    g_prepared.userData = userData;
    // A DC with an attribute context but no output context can answer questions about the device
    // and draws nothing.
    g_prepared.measuringOnly = dc->m_hDC == nullptr && dc->m_hAttribDC != nullptr;
    // Read here to show that the pages are already counted when the prepare callback runs.
    g_prepared.maxPage = info->GetMaxPage();
    g_prepared.currentUserData = CPrintEngine::GetEngine()->m_pCurrentUserData;
    return 0;
}

}  // namespace

// Pages of A4 at 600 dots per inch with margins of 254 units: printable
// 1593 x 2463 units.
class PageDrawingTest : public JxFixture {
protected:
    void SetUp() override
    {
        JxFixture::SetUp();
        // Clears what an earlier test's callbacks left behind.
        g_seen = {};
        g_prepared = {};
    }

    // Lays out a list 3 pages across (3200 wide) and `down` pages down,
    // with `add` adding the objects of interest.
    template <class Add>
    void LayOut(int down, Add add)
    {
        ASSERT_EQ(JX_BegingPrintList(TRUE), 0);
        // An object without a callback only stretches the list. 3200 units over pages of 1593 need
        // 3 across (3186 + 14), and 4000 over 2463 need 2 down. A failed ASSERT leaves this helper
        // only, not the test that called it.
        ASSERT_EQ(JX_AddUserObj(0, 0, 0, 0, 3200, down == 1 ? 2000 : 4000, nullptr), 0);
        add();
        ASSERT_EQ(JX_EndPrintList(), 0);
    }

    // Pages count from 1 and run row by row.
    void DrawPage(int page)
    {
        CPrintInfo info;
        info.m_nCurPage = static_cast<UINT>(page);
        Engine().DrawPage(&m_dc, &info, FALSE);
    }

    // The width of a footer text as the page draws it.
    int FooterWidth(const char* text)
    {
        // A separate DC with the page's mapping measures the text, so that m_dc logs nothing
        // extra.
        RecordingDC dc;
        dc.SetMapMode(MM_ISOTROPIC);
        dc.SetWindowExt(2100, 2970);
        dc.SetViewportExt(4958, 7017);
        LOGFONT lf{};
        lf.lfHeight = -48;
        std::strcpy(lf.lfFaceName, "Times New Roman");
        CFont font;
        font.CreateFontIndirect(&lf);
        CFont* old = dc.SelectObject(&font);
        const int width = dc.GetTextExtent(text).cx;
        // The old font goes back in before the local one is destroyed, since a font must not be
        // deleted while it is selected.
        dc.SelectObject(old);
        return width;
    }

    RecordingDC m_dc;
};

TEST_F(PageDrawingTest, TheFooterGivesRowThenColumnAtTheBottomRight)
{
    LayOut(2, [] {});
    struct Row {
        int page;
        const char* text;
    };
    // With 3 pages across, page 5 is row (5 - 1) / 3 + 1 = 2 and column (5 - 1) % 3 + 1 = 2.
    for (const Row& r : {Row{5, "2 - 2"}, Row{3, "1 - 3"}, Row{4, "2 - 1"}, Row{1, "1 - 1"}}) {
        m_dc.ClearCalls();
        DrawPage(r.page);
        const std::vector<GdiCall> texts = m_dc.CallsOf("TextOut");
        ASSERT_EQ(texts.size(), 1u) << r.page;
        EXPECT_EQ(texts[0].text, r.text);
        // The text ends at the right edge of the printable area, 254 + 1593 = 1847, so it starts
        // its own width to the left of that.
        EXPECT_EQ(texts[0].args[0], 254 + 1593 - FooterWidth(r.text)) << r.page;
        EXPECT_EQ(texts[0].args[1], 2463 + 254) << r.page;
        EXPECT_EQ(texts[0].logFont.lfHeight, -48);
        EXPECT_STREQ(texts[0].logFont.lfFaceName, "Times New Roman");
    }
    // The switch works on the next drawing, without a new layout.
    JX_ShowPageNumber(FALSE);
    m_dc.ClearCalls();
    DrawPage(5);
    EXPECT_TRUE(m_dc.CallsOf("TextOut").empty());
}

TEST_F(PageDrawingTest, TheBorderFramesThePrintableArea)
{
    LayOut(1, [] {});
    DrawPage(1);
    std::vector<std::string> frame;
    for (const GdiCall& c : m_dc.Calls())
        if (c.name == "MoveToEx" || c.name == "LineTo")
            frame.push_back(c.ToString());
    // The frame runs from the margin at 254 to 254 + 1593 = 1847 across and 254 + 2463 = 2717
    // down, and closes where it began.
    const std::vector<std::string> expected = {"MoveToEx(254, 254)", "LineTo(1847, 254)", "LineTo(1847, 2717)",
                                               "LineTo(254, 2717)", "LineTo(254, 254)"};
    // Must hold before the first five entries are taken, or the iterator would run past the end.
    // Further lines after the frame are allowed.
    ASSERT_GE(frame.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(frame.begin(), frame.begin() + 5), expected);

    JX_ShowBorder(FALSE);
    m_dc.ClearCalls();
    DrawPage(1);
    EXPECT_TRUE(m_dc.CallsOf("LineTo").empty());
}

TEST_F(PageDrawingTest, ThePageMapsTenthsOfMillimetresOntoThePrinter)
{
    LayOut(1, [] {});
    DrawPage(2);
    // The first call of each kind sets up the page. Later ones may belong to putting the DC back.
    EXPECT_EQ(m_dc.CallsOf("SetMapMode").front().args, std::vector<int>{MM_ISOTROPIC});
    EXPECT_EQ(m_dc.CallsOf("SetWindowExtEx").front().args, (std::vector<int>{2100, 2970}));
    EXPECT_EQ(m_dc.CallsOf("SetViewportExtEx").front().args, (std::vector<int>{4958, 7017}));
    // Afterwards the origins are back at 0 and the mapping is the DC's own.
    EXPECT_EQ(m_dc.GetMapMode(), MM_TEXT);
    EXPECT_EQ(m_dc.GetWindowOrg(), CPoint(0, 0));
    EXPECT_EQ(m_dc.GetViewportOrg(), CPoint(0, 0));
}

TEST_F(PageDrawingTest, ClippingKeepsToThePartOfThePageThatHoldsContent)
{
    LayOut(1, [] {});
    struct Row {
        BOOL clipping;
        int page;
        CRect clip;
    };
    // The list is 3200 x 2000, so page 3 holds 3200 - 2 * 1593 = 14 units of its width and page 2
    // is full across. Both hold 2000 of the 2463 units down.
    for (const Row& r : {Row{FALSE, 3, CRect(254, 254, 1847, 2717)}, Row{TRUE, 3, CRect(254, 254, 254 + 14, 254 + 2000)},
                         Row{TRUE, 2, CRect(254, 254, 254 + 1593, 254 + 2000)}}) {
        JX_SetClippingMode(r.clipping);
        m_dc.ClearCalls();
        DrawPage(r.page);
        const std::vector<GdiCall> clips = m_dc.CallsOf("IntersectClipRect");
        ASSERT_EQ(clips.size(), 1u);
        EXPECT_EQ(clips[0].args, (std::vector<int>{r.clip.left, r.clip.top, r.clip.right, r.clip.bottom}))
            << "clipping " << r.clipping << " page " << r.page;
    }
}

TEST_F(PageDrawingTest, EachCallbackKindGetsItsAreaAndOrigin)
{
    int data = 0;
    struct Row {
        const char* name;
        std::function<int()> add;
        bool objectOrigin;  // the viewport origin follows the page's area and the offset
        bool hasUserData;
    };
    const std::vector<Row> rows = {
        {"JX_AddUserObj", [] { return JX_AddUserObj(10, 20, 0, 0, 100, 100, SeePlain); }, true, false},
        {"JX_AddUserClass", [&] { return JX_AddUserClass(10, 20, 0, 0, 100, 100, SeeClass, &data); }, true, true},
        {"JX_AddUserClassDf",
         [&] { return JX_AddUserClassDf(10, 20, 0, 0, 100, 100, SeeClass, SeePrepare, &data); }, true, true},
        {"JX_AddGisClass", [&] { return JX_AddGisClass(10, 20, 0, 0, 100, 100, SeeClass, &data); }, false, true},
        {"JX_AddTable", [&] { return JX_AddTable(10, 20, 0, 0, 100, 100, SeeClass, SeePrepare, &data); }, false, true},
    };
    for (const Row& r : rows) {
        LayOut(1, [&] { ASSERT_EQ(r.add(), 0) << r.name; });
        // Counts start again for each row, so one call means this object was drawn once.
        g_seen = {};
        m_dc.ClearCalls();
        DrawPage(2);
        ASSERT_EQ(g_seen.calls, 1) << r.name;
        EXPECT_EQ(g_seen.dc, &m_dc) << r.name;
        // The callback gets the content area of the page, not the object's own box. It is called
        // on page 2 although its 100 x 100 box lies within page 1.
        EXPECT_EQ(g_seen.area, CRect(1593, 0, 3186, 2000)) << r.name;
        EXPECT_EQ(g_seen.reserved, 0) << r.name;
        EXPECT_EQ(g_seen.mapMode, MM_ISOTROPIC) << r.name;
        EXPECT_EQ(g_seen.windowOrg, CPoint(-254, -254)) << r.name;
        const double fx = Engine().m_dFactorX;
        const double fy = Engine().m_dFactorY;
        // The positive distance is rounded first and then negated. Across, 1603 * 4958 / 2100 =
        // 3784.6 gives -3785; down, 20 * 7017 / 2970 = 47.25 gives -47.
        const CPoint origin = r.objectOrigin ? CPoint(-static_cast<int>((1593 + 10) * fx + 0.5),
                                                      -static_cast<int>(20 * fy + 0.5))
                                             : CPoint(0, 0);
        EXPECT_EQ(g_seen.viewportOrg, origin) << r.name;
        EXPECT_EQ(g_seen.userData, r.hasUserData ? &data : nullptr) << r.name;
        // The engine's current user data matches the argument while the callback runs, and is null
        // for the kind that has none.
        EXPECT_EQ(g_seen.currentUserData, g_seen.userData) << r.name;
    }
}

TEST_F(PageDrawingTest, PrepareCallbacksRunWhenTheListIsLaidOutWithThem)
{
    int data = 0;
    LayOut(2, [&] { ASSERT_EQ(JX_AddTable(0, 0, 0, 0, 10, 10, SeeClass, SeePrepare, &data), 0); });
    EXPECT_EQ(g_prepared.calls, 1);
    EXPECT_EQ(g_prepared.userData, &data);
    EXPECT_EQ(g_prepared.currentUserData, &data);
    EXPECT_TRUE(g_prepared.measuringOnly) << "the printer DC is the attribute context only";
    // 3 pages across times 2 down.
    EXPECT_EQ(g_prepared.maxPage, 6u);

    const RECT margins{1000, 1000, 1000, 1000};
    JX_SetMargin(&margins);
    EXPECT_EQ(g_prepared.calls, 1) << "margins lay out without prepare callbacks";

    HGLOBAL mode = 0;
    HGLOBAL names = 0;
    JX_GetPrinterMode(&mode, &names);
    // Setting the printer mode lays the list out again, this time with prepare callbacks, even
    // though the mode is the one just read.
    JX_SetPrinterMode(&mode, &names);
    EXPECT_EQ(g_prepared.calls, 2);
    EXPECT_EQ(g_seen.calls, 0) << "preparing draws nothing";
}

TEST_F(PageDrawingTest, ObjectsDrawInListOrderAfterFrameAndFooter)
{
    LayOut(1, [] {
        // Both shapes lie right of x = 1593, which puts them on page 2.
        const RECT a{1600, 100, 1700, 200};
        const RECT b{1700, 100, 1800, 200};
        ASSERT_EQ(JX_AddRect(&a, nullptr, nullptr), 0);
        ASSERT_EQ(JX_AddEllipse(&b, nullptr, nullptr), 0);
    });
    DrawPage(2);
    std::vector<std::string> order;
    for (const GdiCall& c : m_dc.Calls())
        if (c.name == "TextOut" || c.name == "Rectangle" || c.name == "Ellipse" || c.name == "IntersectClipRect")
            order.push_back(c.name);
    // The footer starts at the bottom edge of the printable area, so it has to be drawn before the
    // clip is narrowed to that area.
    EXPECT_EQ(order, (std::vector<std::string>{"TextOut", "IntersectClipRect", "Rectangle", "Ellipse"}));
}

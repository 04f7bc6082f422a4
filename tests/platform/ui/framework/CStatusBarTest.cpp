/*
 * Exercises a status bar with four panes in a main frame: a stretching message pane and three
 * panes whose text and width come from string resources. The fixture registers the strings, starts
 * the program, sets the indicators and lays the frame out again, in that order. The tests then
 * change panes directly, through the frame's message text, through idle updates and through the
 * View command, and read back texts, styles and rectangles.
 */
#include "platform/ui/framework/CStatusBar.h"

#include "platform/base/resources.h"
#include "platform/gdi/framework/CClientDC.h"
#include "platform/ui/framework/CMenu.h"
#include "platform/ui/winapi/PopupMenuHook.h"
#include "platform/ui/winapi/windowapi.h"

#include <cstring>
#include <vector>
#include "tests/platform/ui/BarsTestApp.h"
#include "tests/platform/ui/WindowTestSupport.h"

namespace {

// The separator makes pane 0 the message pane; the other ids name string resources and become
// panes 1 to 3.
const UINT kIndicators[] = {ID_SEPARATOR, 2020, 2021, 2022};

class StatusBarTest : public BarsAppTest {
protected:
    void SetUp() override
    {
        BarsAppTest::SetUp();
        // Registered before SetIndicators, which fails for an id that has no string. The trailing
        // spaces matter, since they reserve room for longer values.
        RegisterStringResources({{2020, "Distance          "}, {2021, "Unit"}, {2022, "NumCross   "}});
        Start();
        ASSERT_TRUE(m_bar.Create(Main()));
        ASSERT_TRUE(m_bar.SetIndicators(kIndicators, 4));
        // Gives the new bar its place at the bottom before any rectangle is read.
        Main()->RecalcLayout();
    }
    // Measures a text in the font that pane widths are based on, so expected widths follow the
    // machine's font instead of fixed numbers.
    int Extent(const char* text)
    {
        CClientDC dc(&m_bar);
        // The previous font is kept and selected again before the DC goes away.
        HGDIOBJ old = ::SelectObject(dc.m_hDC, ::GetStockObject(DEFAULT_GUI_FONT));
        SIZE size{};
        ::GetTextExtentPoint32(dc.m_hDC, text, static_cast<int>(std::strlen(text)), &size);
        ::SelectObject(dc.m_hDC, old);
        return size.cx;
    }
    CStatusBar m_bar;
};

TEST_F(StatusBarTest, IndicatorsTakeTheirStringsAndWidthsAndTheMessagePaneStretches)
{
    EXPECT_EQ(m_bar.GetCount(), 4);
    EXPECT_EQ(m_bar.CommandToIndex(2021), 2);
    // An id without a pane gives -1, whereas 2021 is the third indicator and so has index 2.
    EXPECT_EQ(m_bar.CommandToIndex(4711), -1);
    EXPECT_STREQ(m_bar.GetPaneText(1), "Distance          ");
    UINT id = 0;
    UINT style = 0;
    int width = 0;
    m_bar.GetPaneInfo(1, id, style, width);
    EXPECT_EQ(id, 2020u);
    EXPECT_EQ(style, SBPS_NORMAL);
    EXPECT_EQ(width, Extent("Distance          ")) << "trailing spaces widen the pane";
    m_bar.GetPaneInfo(0, id, style, width);
    // The message pane has no border and stretches, unlike the panes with strings.
    EXPECT_EQ(style, SBPS_NOBORDERS | SBPS_STRETCH);

    // Along the bottom of the frame, panes from the right, the message pane
    // taking what is left.
    CRect client;
    Main()->GetClientRect(&client);
    CRect bar;
    m_bar.GetWindowRect(&bar);
    Main()->ScreenToClient(&bar);
    EXPECT_EQ(bar.bottom, client.bottom);
    EXPECT_EQ(bar.Width(), client.Width());
    CRect mdi;
    CWnd::FromHandle(Main()->m_hWndMDIClient)->GetWindowRect(&mdi);
    Main()->ScreenToClient(&mdi);
    EXPECT_EQ(mdi.bottom, bar.top) << "the documents' area ends above the bar";
    CRect panes[4];
    for (int i = 0; i < 4; ++i)
        m_bar.GetItemRect(i, &panes[i]);
    // Panes must run from left to right without overlapping; the 1 allows neighbours that share a
    // border column.
    for (int i = 1; i < 4; ++i)
        EXPECT_GT(panes[i].left, panes[i - 1].right - 1);
    CRect inside;
    m_bar.GetClientRect(&inside);
    // Up to 4 pixels may remain between the last pane and the right end of the bar.
    EXPECT_GE(panes[3].right, inside.right - 4);
    EXPECT_GT(panes[0].Width(), panes[1].Width());

    // The temporary vector lives until the end of the full expression, so the pointer from data()
    // is valid during the call.
    EXPECT_FALSE(CStatusBar().SetIndicators(std::vector<UINT>{4711}.data(), 1)) << "no string for the id";
}

TEST_F(StatusBarTest, PaneTextsAndWidthsChangeAndTheFramesMessagesGoToTheMessagePane)
{
    EXPECT_TRUE(m_bar.SetPaneText(1, "12.5"));
    EXPECT_STREQ(m_bar.GetPaneText(1), "12.5");
    // Index 9 lies beyond the four panes and is refused.
    EXPECT_FALSE(m_bar.SetPaneText(9, "x"));
    CRect before;
    m_bar.GetItemRect(1, &before);
    // The text alone does not narrow the pane; the new width does, here measured for the shorter
    // "12.5".
    m_bar.SetPaneInfo(1, 2020, SBPS_NORMAL, Extent("12.5"));
    CRect after;
    m_bar.GetItemRect(1, &after);
    EXPECT_LT(after.Width(), before.Width());
    EXPECT_EQ(m_bar.GetItemID(1), 2020u);

    Main()->SetMessageText("Opening the map");
    EXPECT_STREQ(m_bar.GetPaneText(0), "Opening the map");
    CString text;
    // The bar's own window text is that of the message pane.
    m_bar.GetWindowText(text);
    EXPECT_STREQ(text, "Opening the map");
}

TEST_F(StatusBarTest, IdleUpdatesRetitleAndDisablePanesButLeaveUnhandledPanesAlone)
{
    m_bar.SetPaneText(3, "7 crossings");
    // One idle pass lets the update handlers run: pane 1 gets a new text, pane 2 is disabled, and
    // pane 3, which has no handler, keeps what was set above.
    m_app.OnIdle(0);
    EXPECT_STREQ(m_bar.GetPaneText(1), "Idle text");
    EXPECT_EQ(m_bar.GetPaneStyle(2) & SBPS_DISABLED, SBPS_DISABLED);
    EXPECT_EQ(m_bar.GetPaneStyle(3) & SBPS_DISABLED, 0u) << "no handler: the pane keeps showing its text";
    EXPECT_STREQ(m_bar.GetPaneText(3), "7 crossings");
}

TEST_F(StatusBarTest, TheViewMenuCommandShowsAndHidesTheBar)
{
    EXPECT_EQ(Main()->GetControlBar(AFX_IDW_STATUS_BAR), &m_bar);
    // The command toggles the bar, so the same message further down brings it back.
    Main()->SendMessage(WM_COMMAND, ID_VIEW_STATUS_BAR);
    EXPECT_FALSE(m_bar.IsVisible());
    CRect client;
    Main()->GetClientRect(&client);
    CRect mdi;
    CWnd::FromHandle(Main()->m_hWndMDIClient)->GetWindowRect(&mdi);
    Main()->ScreenToClient(&mdi);
    EXPECT_EQ(mdi.bottom, client.bottom) << "a hidden bar takes no room";

    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, ID_VIEW_STATUS_BAR, "&Status Bar");
    // Supplies the choice in advance, so that TrackPopupMenu can return it without a user.
    PopupMenuHook::QueueChoice(ID_VIEW_STATUS_BAR);
    EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 0, 0, Main()), static_cast<BOOL>(ID_VIEW_STATUS_BAR));
    // The check mark is worked out as the menu is shown, so it reflects the hidden bar although
    // AppendMenu set no state.
    EXPECT_EQ(PopupMenuHook::LastShown()->Find(ID_VIEW_STATUS_BAR)->flags & MF_CHECKED, 0u);
    Main()->SendMessage(WM_COMMAND, ID_VIEW_STATUS_BAR);
    EXPECT_TRUE(m_bar.IsVisible());
    // Shown again only to read the updated mark; the returned choice does not matter here.
    menu.TrackPopupMenu(TPM_RETURNCMD, 0, 0, Main());
    EXPECT_EQ(PopupMenuHook::LastShown()->Find(ID_VIEW_STATUS_BAR)->flags & MF_CHECKED, MF_CHECKED);
}

} // namespace

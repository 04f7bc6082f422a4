/*
 * Tests toolbars, the menu bar and popup menus inside a running test frame, by clicking at button
 * rectangles and reading the commands back from g_barsLog and the frame's requests from m_heard.
 * Popup menus are watched and answered through PopupMenuHook, so no user is needed. The saving
 * tests follow one pattern: change a bar, save it, put it back to another state, load, and check
 * that the saved state returns. The last fixture builds a whole row of toolbars to check their
 * places after start and restart.
 */
#include "platform/ui/framework/CBCGToolBar.h"

#include "platform/base/SettingsStore.h"
#include "platform/ui/framework/CBCGPopupMenu.h"
#include "platform/ui/framework/CBCGToolBarImages.h"
#include "platform/ui/framework/CBCGToolbarComboBoxButton.h"
#include "platform/ui/framework/CBCGToolbarMenuButton.h"
#include "platform/ui/framework/CDockBar.h"
#include "platform/ui/framework/CMenu.h"
#include "platform/ui/winapi/PopupMenuHook.h"
#include "platform/ui/winapi/menuapi.h"
#include "platform/ui/winapi/windowapi.h"
#include "tests/platform/ui/BcgTestFrame.h"
#include "tests/platform/ui/WindowTestSupport.h"

#include <QMenu>

namespace {

const char* const kKey = "Software\\Tovrin\\Control Bars";

// Clicks a button of a toolbar as the user would.
void Click(CBCGToolBar& bar, int index, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // The rectangle is in the bar's client coordinates, which is also what SendMouse expects.
    CRect rect;
    bar.GetItemRect(index, &rect);
    POINT p = rect.CenterPoint();
    SendMouse(bar.m_hWnd, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton, modifiers);
    SendMouse(bar.m_hWnd, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton, modifiers);
}

std::vector<UINT> Commands(const CBCGToolBar& bar)
{
    std::vector<UINT> ids;
    // A separator is listed as 0, so one comparison covers the commands and the places of the gaps
    // between them.
    for (int i = 0; i < bar.GetCount(); ++i)
        ids.push_back(bar.GetButton(i)->IsSeparator() ? 0 : bar.GetButton(i)->m_nID);
    return ids;
}

// A popup of two methods, for the caller to destroy.
HMENU MethodMenu()
{
    // The test frame has 2010 enabled and 2002 disabled, so the menu offers one item that can be
    // chosen and one that cannot.
    HMENU menu = ::CreatePopupMenu();
    ::AppendMenu(menu, MF_STRING, 2010, "None");
    ::AppendMenu(menu, MF_STRING, 2002, "&Shortest Path");
    return menu;
}

TEST_F(BcgTest, AToolbarResourceGivesTheButtonsWithTheirImagesInOneRowNextToTheOther)
{
    CBCGToolBar& standard = Frame()->m_standard;
    EXPECT_EQ(Commands(standard), (std::vector<UINT>{ID_FILE_OPEN, 2010, 0, 2002, 2003}));
    int open = CBCGToolBar::GetDefaultImage(ID_FILE_OPEN);
    EXPECT_GE(open, 0);
    // The separator takes no image: open, 2010, 2002 and 2003 have the numbers open to open + 3,
    // although 2003 is the fifth entry of the bar.
    EXPECT_EQ(CBCGToolBar::GetDefaultImage(2003), open + 3) << "one image per button, in order";
    EXPECT_EQ(standard.GetButton(1)->m_iImage, open + 1);
    EXPECT_EQ(CBCGToolBar::GetDefaultImage(4711), -1);
    EXPECT_FALSE(CBCGToolBar().LoadToolBar(4711));

    CRect buttons[5];
    for (int i = 0; i < 5; ++i)
        standard.GetItemRect(i, &buttons[i]);
    EXPECT_EQ(buttons[0].Size(), CSize(23, 22));
    EXPECT_EQ(buttons[2].Width(), 8) << "a separator";
    // Neighbouring buttons share an edge, with no gap between them.
    EXPECT_EQ(buttons[1].left, buttons[0].right);

    // The second toolbar stands right of the standard one, below the menu bar.
    CRect std, second, menu;
    standard.GetWindowRect(&std);
    Frame()->m_second.GetWindowRect(&second);
    Frame()->m_menuBar.GetWindowRect(&menu);
    EXPECT_EQ(second.left, std.right);
    EXPECT_EQ(second.top, std.top);
    EXPECT_EQ(std.top, menu.bottom);
    EXPECT_EQ(::GetMenu(Frame()->m_hWnd), nullptr) << "the menu bar stands in for the frame's own";
}

TEST_F(BcgTest, ButtonsSendTheirCommandsAndFollowTheirStatesAtIdleTime)
{
    CBCGToolBar& standard = Frame()->m_standard;
    // Button states are brought up to date at idle time; without this call the styles below would
    // not yet reflect the command handlers.
    m_app.OnIdle(0);
    EXPECT_EQ(standard.GetButton(3)->m_nStyle & TBBS_DISABLED, TBBS_DISABLED);
    EXPECT_EQ(standard.GetButton(4)->m_nStyle & TBBS_CHECKED, TBBS_CHECKED);
    EXPECT_EQ(standard.GetButton(1)->m_nStyle & TBBS_DISABLED, 0u);
    EXPECT_EQ(Frame()->m_second.GetButton(0)->m_nStyle & TBBS_DISABLED, TBBS_DISABLED) << "2011 has no handler";

    // The images show; a disabled command's image is embossed.
    standard.Invalidate();
    // UpdateWindow paints at once. Without it the pixels read below could still show the bar as it
    // was before the idle pass.
    standard.UpdateWindow();
    CRect main;
    standard.GetItemRect(1, &main);
    EXPECT_EQ(SurfacePixel(standard.m_hWnd, main.CenterPoint().x, main.CenterPoint().y), RGB(0, 128, 0));
    CRect disabled;
    standard.GetItemRect(3, &disabled);
    EXPECT_EQ(SurfacePixel(standard.m_hWnd, disabled.CenterPoint().x, disabled.CenterPoint().y),
              ::GetSysColor(COLOR_3DSHADOW));

    // Index 1 is 2010, which the frame logs as "main"; index 3 is the disabled 2002, so the log
    // ends up with a single line.
    Click(standard, 1);
    Click(standard, 3);
    EXPECT_EQ(g_barsLog, std::vector<std::string>{"main"}) << "a disabled button sends nothing";

    // A press that leaves the button before the release sends nothing either.
    CRect rect;
    standard.GetItemRect(1, &rect);
    SendMouse(standard.m_hWnd, QEvent::MouseButtonPress, rect.CenterPoint(), Qt::LeftButton, Qt::LeftButton);
    // The move names no button of its own but reports the left one as held, which makes it a drag.
    // It goes to the bar's widget even past the button, as it does while the mouse is captured.
    SendMouse(standard.m_hWnd, QEvent::MouseMove, CPoint(rect.right + 30, 5), Qt::NoButton, Qt::LeftButton);
    SendMouse(standard.m_hWnd, QEvent::MouseButtonRelease, CPoint(rect.right + 30, 5), Qt::LeftButton, Qt::NoButton);
    // Still the one line from the earlier click on 2010.
    EXPECT_EQ(g_barsLog.size(), 1u);

    EXPECT_STREQ(standard.GetTipText(1), "Main Command (Ctrl+M)") << "with the command's keys";
    EXPECT_STREQ(Frame()->m_second.GetTipText(1), "Second") << "a prompt without a second line";
}

TEST_F(BcgTest, AMenuButtonKeepsItsOwnMenuSendsItsCommandAndDropsTheMenuDown)
{
    CBCGToolBar& standard = Frame()->m_standard;
    int i = standard.CommandToIndex(2010);
    ASSERT_TRUE(standard.RemoveButton(i));
    HMENU menu = MethodMenu();
    // The bar keeps its own copy of the temporary button and of its menu, so the caller can
    // destroy the menu straight afterwards.
    EXPECT_EQ(standard.InsertButton(CBCGToolbarMenuButton(2010, menu, -1, "Select Method"), i), i);
    ::DestroyMenu(menu);
    // Inserting at the button's own index pushes it one place on, hence i + 1 from here.
    standard.InsertSeparator(i);
    EXPECT_EQ(standard.CommandToIndex(2010), i + 1);
    EXPECT_STREQ(standard.GetButtonText(i + 1), "Select Method");
    auto* button = static_cast<CBCGToolbarMenuButton*>(standard.GetButton(i + 1));
    EXPECT_EQ(::GetMenuItemCount(button->GetMenu()), 2) << "the menu survives the one it was made from";

    CRect before;
    standard.GetItemRect(i + 1, &before);
    // The text is part of the button's width, so changing it moves the buttons after it; their
    // rectangles must be asked for again.
    standard.SetButtonText(i + 1, "Nearest Node 1 - N");
    CRect after;
    standard.GetItemRect(i + 1, &after);
    EXPECT_GT(after.Width(), before.Width()) << "a longer text makes a wider button";

    Click(standard, i + 1);
    EXPECT_EQ(g_barsLog, std::vector<std::string>{"main"}) << "the button's own command first";
    // Click has returned and the menu is still open, so showing it did not wait for a choice.
    QMenu* open = PopupMenuHook::OpenPopup();
    ASSERT_NE(open, nullptr);
    const MenuSnapshot* shown = PopupMenuHook::LastShown();
    EXPECT_FALSE(shown->waited);
    EXPECT_EQ(shown->Texts(), (std::vector<CString>{"None", "&Shortest Path"}));
    EXPECT_EQ(shown->Find(2002)->flags & MF_GRAYED, MF_GRAYED) << "brought up to date through the frame";
    // A greyed item cannot be chosen, and the attempt leaves the popup open, which the next choice
    // needs.
    EXPECT_FALSE(PopupMenuHook::ChooseInOpenPopup(2002));
    EXPECT_TRUE(PopupMenuHook::ChooseInOpenPopup(2010));
    // Runs queued events, so that the command of the choice is in the log before it is compared.
    ProcessEvents();
    // The first line is from the click on the button, the second from the menu item; both carry
    // command 2010.
    EXPECT_EQ(g_barsLog, (std::vector<std::string>{"main", "main"}));
}

TEST_F(BcgTest, APopupMenuClosesWithoutAChoiceWhenItsOwnerClosesIt)
{
    HMENU menu = ::CreatePopupMenu();
    ::AppendMenu(menu, MF_STRING, 2010, "&Main");
    auto* popup = new CBCGPopupMenu;
    ASSERT_TRUE(popup->Create(Frame(), 40, 40, menu));
    ::DestroyMenu(menu);
    ASSERT_NE(PopupMenuHook::OpenPopup(), nullptr) << "the popup shows its own copy of the menu";
    popup->CloseMenu();
    EXPECT_EQ(PopupMenuHook::OpenPopup(), nullptr);
    // Gives a late command the chance to arrive, so that an empty log really means that none was
    // sent.
    ProcessEvents();
    EXPECT_TRUE(g_barsLog.empty());
}

TEST_F(BcgTest, AComboButtonListsItsItemsAndSendsItsCommandForTheChoice)
{
    CBCGToolbarComboBoxButton combo(2030, -1, 3, 120);
    combo.AddItem("Chua");
    combo.AddItem("Nha hang");
    CBCGToolBar& second = Frame()->m_second;
    // With no index given the button goes to the end and its place is returned. The bar holds a
    // copy, so the items had to be added to combo first.
    int index = second.InsertButton(combo);
    // Lays the bar out again so that the new button has its final rectangle before it is measured
    // and clicked.
    second.AdjustLayout();
    CRect rect;
    second.GetItemRect(index, &rect);
    EXPECT_EQ(rect.Width(), 120);
    // Queued before the click because the list is answered while the click is being handled.
    // Choices count from 1, so 2 picks the item with index 1, "Nha hang".
    PopupMenuHook::QueueChoice(2);
    Click(second, index);
    // Asks the bar for its own button; the local combo does not see the selection.
    auto* shown = static_cast<CBCGToolbarComboBoxButton*>(second.GetButton(index));
    EXPECT_EQ(shown->GetCurSel(), 1);
    EXPECT_STREQ(shown->GetText(), "Nha hang");
    EXPECT_EQ(g_barsLog, std::vector<std::string>{"combo"});
}

TEST_F(BcgTest, ARightClickOnAToolbarOrBetweenThemAsksTheFrameForItsToolbarMenu)
{
    CBCGToolBar& standard = Frame()->m_standard;
    CRect rect;
    standard.GetItemRect(0, &rect);
    SendMouse(standard.m_hWnd, QEvent::MouseButtonPress, rect.CenterPoint(), Qt::RightButton, Qt::RightButton);
    SendMouse(standard.m_hWnd, QEvent::MouseButtonRelease, rect.CenterPoint(), Qt::RightButton, Qt::NoButton);
    // The frame is told the place in screen coordinates, so the clicked client point is converted
    // before it is compared.
    CPoint screen = rect.CenterPoint();
    standard.ClientToScreen(&screen);
    ASSERT_EQ(Frame()->m_heard.size(), 1u);
    EXPECT_EQ(Frame()->m_heard[0], "menu " + std::to_string(screen.x) + " " + std::to_string(screen.y));

    CControlBar* top = Frame()->GetControlBar(AFX_IDW_DOCKBAR_TOP);
    // Sent as a plain message to the dock bar at a point no toolbar covers. The count of 2
    // includes the request from the click above.
    top->SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(700, 30));
    EXPECT_EQ(Frame()->m_heard.size(), 2u) << "the dock bar between the toolbars";
}

TEST_F(BcgTest, TheMenuBarShowsTheMenuOfTheActiveDocumentAndAltWithAMnemonicDropsItDown)
{
    CBCGMenuBar& bar = Frame()->m_menuBar;
    ASSERT_EQ(bar.GetCount(), 2);
    EXPECT_STREQ(bar.GetButtonText(0), "&File");
    EXPECT_STREQ(bar.GetButtonText(1), "&View");
    CDocument* doc = Open("Hue.QLM");
    ASSERT_NE(doc, nullptr);
    // The open document brings the template's menu, so the second entry changes from View to Map.
    EXPECT_STREQ(bar.GetButtonText(1), "&Map");
    EXPECT_EQ(bar.GetMenu(), m_app.m_pTemplate->m_hMenuShared);

    // The key goes to the view, not to the menu bar: Alt+M has to be caught on its way and matched
    // with the underlined letter of "&Map".
    SendKey(ViewOf(doc)->m_hWnd, QEvent::KeyPress, Qt::Key_M, Qt::AltModifier);
    SendKey(ViewOf(doc)->m_hWnd, QEvent::KeyRelease, Qt::Key_M, Qt::AltModifier);
    ASSERT_NE(PopupMenuHook::OpenPopup(), nullptr);
    EXPECT_EQ(PopupMenuHook::LastShown()->Texts().size(), 6u);
    PopupMenuHook::QueueChoice(0);
    EXPECT_TRUE(PopupMenuHook::ChooseInOpenPopup(2001));
    ProcessEvents();
    EXPECT_EQ(g_barsLog, std::vector<std::string>{"view Hue.QLM"});

    // With the last document gone the bar has to return to the frame's own menu.
    doc->OnCloseDocument();
    ProcessEvents();
    EXPECT_STREQ(bar.GetButtonText(1), "&View");
}

TEST_F(BcgTest, ToolbarStatesKeepButtonsAndPlacesByIndexAndABrokenRecordKeepsTheButtons)
{
    CBCGToolBar& second = Frame()->m_second;
    CBCGToolBar& standard = Frame()->m_standard;
    // Moved away from its default place, so that a later return to the left edge must come from
    // the saved state.
    Frame()->DockControlBar(&second, AFX_IDW_DOCKBAR_LEFT);
    HMENU menu = MethodMenu();
    standard.InsertButton(CBCGToolbarMenuButton(2010, menu, -1, "Shortest Path"), 0);
    ::DestroyMenu(menu);
    // Takes off 2003, the last button. With the menu button in front, the bar now reads 2010,
    // open, 2010, separator, 2002.
    standard.RemoveButton(standard.GetCount() - 1);
    Frame()->ShowControlBar(&standard, FALSE, FALSE);
    // The index, 2 here and 6 for the other bar, keeps their records apart under one key; loading
    // must use the same number.
    ASSERT_TRUE(standard.SaveState(kKey, 2));
    ASSERT_TRUE(second.SaveState(kKey, 6));

    // Back to the resource's buttons at the top, then the saved states.
    standard.LoadToolBar(310);
    Frame()->ShowControlBar(&standard, TRUE, FALSE);
    // Takes the second toolbar off the left edge again; otherwise its check after loading would
    // pass without anything being restored.
    Frame()->DockBarNextTo(&second, &standard);
    EXPECT_TRUE(standard.LoadState(kKey, 2));
    EXPECT_TRUE(second.LoadState(kKey, 6));
    EXPECT_EQ(Commands(standard), (std::vector<UINT>{2010, ID_FILE_OPEN, 2010, 0, 2002}));
    EXPECT_STREQ(standard.GetButtonText(0), "Shortest Path");
    // The record has to bring back the class of the button and its menu as well as its command, or
    // the drop-down would be lost after a restart.
    ASSERT_TRUE(standard.GetButton(0)->IsKindOf(RUNTIME_CLASS(CBCGToolbarMenuButton)));
    EXPECT_EQ(::GetMenuItemCount(static_cast<CBCGToolbarMenuButton*>(standard.GetButton(0))->GetMenu()), 2);
    EXPECT_FALSE(standard.IsVisible());
    EXPECT_EQ(second.m_pDockBar, Frame()->GetControlBar(AFX_IDW_DOCKBAR_LEFT)) << "restored at the left edge";
    EXPECT_FALSE(CBCGToolBar().LoadState(kKey, 9)) << "nothing saved under that index";

    // A record cut short: the buttons stay, the place is still restored.
    std::vector<BYTE> bytes;
    ASSERT_TRUE(SettingsStore::Get().GetBinary(CString(kKey) + "\\BCGToolBar-2", "Buttons", bytes));
    // Cuts three bytes off the end, so reading the buttons fails part of the way through.
    bytes.resize(bytes.size() - 3);
    SettingsStore::Get().SetBinary(CString(kKey) + "\\BCGToolBar-2", "Buttons", bytes.data(),
                                   static_cast<UINT>(bytes.size()));
    // Puts the five resource buttons back, which tells a rejected record from a half-read one: the
    // list must still be exactly these.
    standard.LoadToolBar(310);
    Frame()->ShowControlBar(&standard, TRUE, FALSE);
    // The broken button data does not make the load fail. The place is kept separately, and the
    // bar is hidden again as it was when saved.
    EXPECT_TRUE(standard.LoadState(kKey, 2));
    EXPECT_EQ(Commands(standard), (std::vector<UINT>{ID_FILE_OPEN, 2010, 0, 2002, 2003}));
    EXPECT_FALSE(standard.IsVisible());
}

TEST_F(BcgTest, UserToolbarsAreMadeInTheirIdRangeAndComeBackWithTheirTitlesAndButtons)
{
    CBCGToolBar* mine = Frame()->CreateNewToolBar("My Tools");
    ASSERT_NE(mine, nullptr);
    // User toolbars get their ids in the order they are made: the first has 0xE828, the next
    // 0xE829.
    EXPECT_EQ(mine->GetDlgCtrlID(), 0xE828);
    EXPECT_TRUE(mine->IsFloating());
    EXPECT_EQ(Frame()->GetUserBarByIndex(0), mine);
    EXPECT_EQ(Frame()->GetUserBarByIndex(1), nullptr);
    mine->InsertButton(CBCGToolbarButton(2010, CBCGToolBar::GetDefaultImage(2010)));
    CBCGToolBar* other = Frame()->CreateNewToolBar("Other");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->GetDlgCtrlID(), 0xE829);
    EXPECT_TRUE(Frame()->SaveUserToolbars());

    // Both pointers are done with after this; the bar loaded later is fetched anew by its index.
    EXPECT_TRUE(Frame()->DeleteToolBar(mine));
    EXPECT_TRUE(Frame()->DeleteToolBar(other));
    EXPECT_FALSE(Frame()->DeleteToolBar(&Frame()->m_standard)) << "only the user's own";
    EXPECT_EQ(Frame()->GetUserToolbarCount(), 0);
    ProcessEvents();

    // An id out of the range is passed over.
    SettingsStore::Get().SetDWord(CString(kKey) + "\\BCGUserToolbars", "ID1", 0x1234);
    // The entries count from 0, so ID1 belongs to "Other". With its id replaced by 0x1234 it is
    // skipped, and "My Tools" comes back alone without the load failing.
    EXPECT_TRUE(Frame()->LoadUserToolbars());
    ASSERT_EQ(Frame()->GetUserToolbarCount(), 1);
    CBCGToolBar* back = Frame()->GetUserBarByIndex(0);
    CString title;
    back->GetWindowText(title);
    EXPECT_STREQ(title, "My Tools");
    EXPECT_EQ(Commands(*back), std::vector<UINT>{2010});
    EXPECT_TRUE(back->IsFloating());
}

TEST_F(BcgTest, WithQuickCustomizationAltDragsButtonsToAnotherToolbarOrAway)
{
    CBCGToolBar& standard = Frame()->m_standard;
    CBCGToolBar& second = Frame()->m_second;
    // This switch is static and shared by the toolbars, so it is turned off again below; left on,
    // it would carry over into later tests.
    CBCGToolBar::EnableQuickCustomization();
    auto drag = [](CBCGToolBar& from, int index, CPoint toScreen) {
        CRect rect;
        from.GetItemRect(index, &rect);
        SendMouse(from.m_hWnd, QEvent::MouseButtonPress, rect.CenterPoint(), Qt::LeftButton, Qt::LeftButton,
                  Qt::AltModifier);
        // The source bar receives the whole drag, even with the pointer over another bar, so the
        // screen target is converted to the source's client coordinates.
        CPoint client = toScreen;
        from.ScreenToClient(&client);
        SendMouse(from.m_hWnd, QEvent::MouseMove, client, Qt::NoButton, Qt::LeftButton, Qt::AltModifier);
        SendMouse(from.m_hWnd, QEvent::MouseButtonRelease, client, Qt::LeftButton, Qt::NoButton, Qt::AltModifier);
    };
    CRect target;
    second.GetItemRect(0, &target);
    // Two pixels inside the left edge is in the first half of the button, so the dragged one is
    // placed before it.
    CPoint onFirst(target.left + 2, target.CenterPoint().y);
    second.ClientToScreen(&onFirst);
    drag(standard, 1, onFirst);
    EXPECT_EQ(Commands(second), (std::vector<UINT>{2010, 2011, 2020}));
    EXPECT_EQ(Commands(standard), (std::vector<UINT>{ID_FILE_OPEN, 0, 2002, 2003}));
    EXPECT_TRUE(g_barsLog.empty()) << "a dragged button sends nothing";

    CPoint away(400, 400);
    Frame()->ClientToScreen(&away);
    // Dropped where there is no toolbar, the button is removed from its bar and goes nowhere else.
    drag(second, 0, away);
    EXPECT_EQ(Commands(second), (std::vector<UINT>{2011, 2020}));
    CBCGToolBar::EnableQuickCustomization(FALSE);

    // Brings back the buttons of resource 310, with 2010 in its old place, and tells the frame,
    // which notes "reset 310".
    EXPECT_TRUE(standard.RestoreOriginalstate());
    EXPECT_EQ(Commands(standard), (std::vector<UINT>{ID_FILE_OPEN, 2010, 0, 2002, 2003}));
    EXPECT_EQ(Frame()->m_heard, std::vector<std::string>{"reset 310"});
}

TEST_F(BcgTest, ParametersAreKeptUnderTheirKey)
{
    CBCGToolBar::SetShowTooltips(FALSE);
    EXPECT_TRUE(CBCGToolBar::SaveParameters(kKey));
    // Set to the opposite of what was saved, so that the FALSE read after loading can come just
    // from the stored value.
    CBCGToolBar::SetShowTooltips(TRUE);
    EXPECT_TRUE(CBCGToolBar::LoadParameters(kKey));
    EXPECT_FALSE(CBCGToolBar::GetShowTooltips());
    // The setting is static, so it is put back for the tests that follow.
    CBCGToolBar::SetShowTooltips(TRUE);
    EXPECT_FALSE(CBCGToolBar::LoadParameters("Software\\Tovrin\\Nothing"));
}

} // namespace

namespace {

// The main frame's start-up as the program does it: the standard toolbar,
// four route toolbars and the Edit Point toolbar, each docked right of the
// standard one, the route toolbars hidden, then the states loaded.
class StartupLayoutTest : public BcgTest {
protected:
    void SetUp() override
    {
        // The base fixture must come first, since the bars below are created in its frame.
        BcgTest::SetUp();
        for (CBCGToolBar* bar : Routes()) {
            ASSERT_TRUE(bar->Create(Frame()));
            ASSERT_TRUE(bar->LoadToolBar(311));
            bar->SetBarStyle(bar->GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC);
            // Docking has to be allowed before DefaultLayout docks the bar.
            bar->EnableDocking(CBRS_ALIGN_ANY);
        }
        ASSERT_TRUE(m_edit.Create(Frame()));
        ASSERT_TRUE(m_edit.LoadToolBar(310));
        m_edit.EnableDocking(CBRS_ALIGN_ANY);
        // The second toolbar of the fixture stays out of the way.
        Frame()->ShowControlBar(&Frame()->m_second, FALSE, FALSE);
        DefaultLayout();
    }
    // The order is part of the saved format: the bars take the indices 3 to 6 in this order, both
    // when saving and when loading.
    std::vector<CBCGToolBar*> Routes() { return {&m_shortest, &m_nearestN1, &m_nearest1N, &m_relation}; }
    void DefaultLayout()
    {
        Frame()->DockControlBar(&Frame()->m_standard);
        for (CBCGToolBar* bar : Routes())
            Frame()->DockBarNextTo(bar, &Frame()->m_standard);
        // Docked last, the edit bar stands directly right of the standard one, ahead of the route
        // bars docked before it.
        Frame()->DockBarNextTo(&m_edit, &Frame()->m_standard);
        // Hidden after docking, so that they belong to the dock bar already but take no room in
        // the row.
        for (CBCGToolBar* bar : Routes())
            Frame()->ShowControlBar(bar, FALSE, FALSE);
    }
    // What a method command does with its toolbar.
    void SelectMethod(CBCGToolBar* shown)
    {
        // Docking next to the standard bar again moves the chosen toolbar in front of the edit
        // bar. The others are hidden before it is shown, so two route bars do not share the row.
        Frame()->DockBarNextTo(shown, &Frame()->m_standard);
        for (CBCGToolBar* bar : Routes())
            if (bar != shown)
                Frame()->ShowControlBar(bar, FALSE, FALSE);
        Frame()->ShowControlBar(shown, TRUE, FALSE);
    }
    CRect WindowOf(CWnd& wnd)
    {
        CRect r;
        wnd.GetWindowRect(&r);
        return r;
    }
    void LoadAll(const char* key)
    {
        Frame()->m_standard.LoadState(key, 2);
        // Indices 3 to 6 go to the route bars; 2 is the standard bar and 7 the edit bar, the same
        // numbers as in the saving test.
        int index = 3;
        for (CBCGToolBar* bar : Routes())
            bar->LoadState(key, index++);
        m_edit.LoadState(key, 7);
    }

    CBCGToolBar m_shortest, m_nearestN1, m_nearest1N, m_relation, m_edit;
};

TEST_F(StartupLayoutTest, AFirstStartShowsTheStandardAndEditPointToolbarsInOneRowThenTheChosenRouteToolbarBetween)
{
    CRect standard = WindowOf(Frame()->m_standard);
    CRect edit = WindowOf(m_edit);
    EXPECT_EQ(edit.top, standard.top);
    EXPECT_EQ(edit.left, standard.right) << "the edit point toolbar follows the standard one";
    for (CBCGToolBar* bar : Routes())
        EXPECT_FALSE(bar->IsVisible());

    SelectMethod(&m_shortest);
    CRect shortest = WindowOf(m_shortest);
    EXPECT_EQ(shortest.left, WindowOf(Frame()->m_standard).right) << "right of the standard toolbar";
    EXPECT_EQ(shortest.top, standard.top);
    // The row now reads standard, shortest, edit: the edit bar has moved right by the width of the
    // shown toolbar.
    EXPECT_EQ(WindowOf(m_edit).left, shortest.right);

    SelectMethod(&m_nearest1N);
    EXPECT_FALSE(m_shortest.IsVisible());
    // The newly chosen bar takes the same place, with no gap left by the hidden one.
    EXPECT_EQ(WindowOf(m_nearest1N).left, WindowOf(Frame()->m_standard).right);
    EXPECT_EQ(WindowOf(m_nearest1N).top, standard.top);
}

TEST_F(StartupLayoutTest, ARouteToolbarMovedToTheLeftEdgeComesBackThereAfterARestart)
{
    const char* key = "Software\\Tovrin\\Control Bars";
    SelectMethod(&m_relation);
    Frame()->DockControlBar(&m_relation, AFX_IDW_DOCKBAR_LEFT);
    // Measured after the route bar has left the row, so it is the place the edit bar should have
    // once the states are loaded.
    CRect edit = WindowOf(m_edit);
    Frame()->m_standard.SaveState(key, 2);
    int index = 3;
    for (CBCGToolBar* bar : Routes())
        bar->SaveState(key, index++);
    m_edit.SaveState(key, 7);

    // The next start lays the bars out as at first, then loads the states.
    DefaultLayout();
    // Confirms that the default layout really took the bar off the left edge, so the check after
    // LoadAll proves the restoring.
    EXPECT_NE(m_relation.m_pDockBar, Frame()->GetControlBar(AFX_IDW_DOCKBAR_LEFT));
    LoadAll(key);
    EXPECT_EQ(m_relation.m_pDockBar, Frame()->GetControlBar(AFX_IDW_DOCKBAR_LEFT));
    EXPECT_TRUE(m_relation.IsVisible());
    // The left edge also turns the bar upright, so its direction has to follow from the restored
    // place.
    EXPECT_FALSE(m_relation.IsHorz());
    EXPECT_FALSE(m_shortest.IsVisible());
    EXPECT_EQ(WindowOf(m_edit), edit) << "the others where they were left";
}

} // namespace

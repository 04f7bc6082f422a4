/*
 * Tests menus at three levels: the CMenu wrapper with the Win32 calls on its handle, the Qt popup
 * made from a menu, and the menus, keys and recent files of a running frame. The first tests load
 * the resource that RegisterSampleMenu registers or build menus of their own. Tests of tracked
 * popups queue a choice in PopupMenuHook in place of a user's pick and read back what was shown
 * from its snapshot. The BarsAppTest cases call Start first, open a document where its menu
 * matters, and find the commands that ran in g_barsLog, often after ProcessEvents has delivered
 * the posted ones.
 */
#include "platform/ui/framework/CMenu.h"

#include "platform/base/CRecentFileList.h"
#include "platform/base/resources.h"
#include "platform/gdi/framework/CDC.h"
#include "platform/ui/framework/CStatusBar.h"
#include "platform/ui/winapi/PopupMenuHook.h"
#include "platform/ui/qt/WindowWidget.h"
#include "platform/ui/winapi/accelerators.h"
#include "platform/ui/qt/qtmenus.h"
#include "platform/ui/winapi/windowapi.h"
#include "platform/ui/qt/windowhandle.h"
#include "tests/platform/ui/BarsTestApp.h"
#include "tests/platform/ui/WindowTestSupport.h"

#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>

#include <algorithm>
#include <cstdlib>

namespace {

// The tests address these entries by position as well as by command: in the first popup 57601 is
// at 0, the separator at 1, the nested popup at 2 and the greyed 57665 at 3. Moving an entry
// breaks the by-position checks below.
void RegisterSampleMenu()
{
    RegisterMenuResource(900, {
        {MF_POPUP, 0, "&File", {{MF_STRING, 57601, "&Open Map...\tCtrl+O"},
                                {MF_SEPARATOR},
                                {MF_POPUP, 0, "&Recent", {{MF_STRING, 701, "One"}, {MF_STRING, 702, "Two"}}},
                                {MF_STRING | MF_GRAYED, 57665, "E&xit"}}},
        {MF_POPUP, 0, "&Help", {{MF_STRING | MF_CHECKED, 57664, "&About Tovrin..."}}},
    });
}

TEST(MenuTest, AResourceMenuHoldsItsPopupsWithTheirItemsTextsAndStates)
{
    RegisterSampleMenu();
    CMenu bar;
    ASSERT_TRUE(bar.LoadMenu(900));
    // The failing load runs on a temporary, so bar keeps the menu it has just loaded for the
    // checks that follow.
    EXPECT_FALSE(CMenu().LoadMenu(901)) << "no such resource";
    ASSERT_EQ(bar.GetMenuItemCount(), 2u);
    EXPECT_EQ(bar.GetMenuItemID(0), static_cast<UINT>(-1)) << "a popup has no command";
    CString text;
    bar.GetMenuString(1, text, MF_BYPOSITION);
    EXPECT_STREQ(text, "&Help");

    CMenu* file = bar.GetSubMenu(0);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->GetMenuItemCount(), 4u);
    EXPECT_EQ(file->GetMenuItemID(0), 57601u);
    EXPECT_EQ(file->GetMenuItemID(1), 0u) << "a separator";
    // Position 9 is past the four entries and gets the same -1 as a popup, so -1 alone does not
    // tell a popup from a missing item. A separator differs: it answers 0.
    EXPECT_EQ(file->GetMenuItemID(9), static_cast<UINT>(-1));
    file->GetMenuString(57601, text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "&Open Map...\tCtrl+O") << "mnemonic and accelerator text kept";
    EXPECT_EQ(file->GetMenuState(57665, MF_BYCOMMAND), MF_GRAYED);
    // The item count sits in the high byte: two items give 0x0200, and with MF_POPUP (0x0010) the
    // state is 0x0210.
    EXPECT_EQ(file->GetMenuState(2, MF_BYPOSITION), (2u << 8) | MF_POPUP) << "a popup tells its item count";
    // MF_STRING is 0, so this expects an item with no state flags at all. The command lies two
    // popups below the bar, which the search by command has to go through.
    EXPECT_EQ(bar.GetMenuState(702, MF_BYCOMMAND), MF_STRING) << "commands are found inside popups";
    EXPECT_EQ(bar.GetMenuState(57664, MF_BYCOMMAND), MF_CHECKED);
    EXPECT_EQ(bar.GetMenuState(4711, MF_BYCOMMAND), MENU_ITEM_NOT_FOUND);

    char small[5];
    // Five bytes hold four characters and the terminating null; the answer counts the characters
    // without the null.
    EXPECT_EQ(file->GetMenuString(57601, small, sizeof small, MF_BYCOMMAND), 4);
    EXPECT_STREQ(small, "&Ope");
}

TEST(MenuTest, ItemsChangeByPositionOrByCommandAndReportWhatTheyWere)
{
    RegisterSampleMenu();
    CMenu bar;
    ASSERT_TRUE(bar.LoadMenu(900));
    CMenu* file = bar.GetSubMenu(0);
    // The raw handle is kept because the nested popup is checked further down after it has been
    // taken out of its menu and after it has been destroyed.
    HMENU recent = ::GetSubMenu(file->m_hMenu, 2);

    // By command, the new item goes into the popup that holds the command.
    EXPECT_TRUE(bar.InsertMenu(702, MF_BYCOMMAND | MF_STRING, 703, "One and a half"));
    // The new item goes in front of the command it was inserted by, so the popup now reads 701,
    // 703, 702.
    EXPECT_EQ(::GetMenuItemID(recent, 1), 703u);
    EXPECT_TRUE(file->InsertMenu(99, MF_BYPOSITION | MF_STRING, 704, "Last")) << "past the end appends";
    EXPECT_EQ(file->GetMenuItemID(4), 704u);
    EXPECT_FALSE(bar.InsertMenu(4711, MF_BYCOMMAND, 705, "nowhere"));

    // The answer is the state before the call: 57665 starts greyed, so enabling it answers
    // MF_GRAYED, and greying it again answers MF_ENABLED. MF_ENABLED is 0, which is why a missing
    // command needs an answer of its own.
    EXPECT_EQ(bar.EnableMenuItem(57665, MF_BYCOMMAND | MF_ENABLED), MF_GRAYED);
    EXPECT_EQ(bar.EnableMenuItem(57665, MF_BYCOMMAND | MF_GRAYED), MF_ENABLED);
    EXPECT_EQ(bar.EnableMenuItem(4711, MF_BYCOMMAND | MF_GRAYED), MENU_ITEM_NOT_FOUND);
    EXPECT_EQ(bar.CheckMenuItem(57664, MF_BYCOMMAND | MF_UNCHECKED), MF_CHECKED);
    // Unchecking a second time shows that the first call took effect: the previous state is now
    // unchecked.
    EXPECT_EQ(bar.CheckMenuItem(57664, MF_BYCOMMAND | MF_UNCHECKED), MF_UNCHECKED);

    // ModifyMenu replaces command, text and state of the entry in place: position 0 held 57601 and
    // answers 706 from here on.
    EXPECT_TRUE(file->ModifyMenu(0, MF_BYPOSITION | MF_STRING | MF_CHECKED, 706, "Changed"));
    CString text;
    file->GetMenuString(0, text, MF_BYPOSITION);
    EXPECT_STREQ(text, "Changed");
    EXPECT_EQ(file->GetMenuItemID(0), 706u);
    EXPECT_EQ(file->GetMenuState(0, MF_BYPOSITION), MF_CHECKED);

    // The range is one of commands, not positions: 701 to 703 takes in the item inserted above.
    // The chosen 702 gets the radio mark with its check, and the others in the range lose theirs.
    EXPECT_TRUE(::CheckMenuRadioItem(recent, 701, 703, 702, MF_BYCOMMAND));
    EXPECT_EQ(::GetMenuState(recent, 702, MF_BYCOMMAND), MFT_RADIOCHECK | MF_CHECKED);
    EXPECT_EQ(::GetMenuState(recent, 701, MF_BYCOMMAND) & MF_CHECKED, 0u);

    // Removing keeps the popup; deleting destroys it.
    EXPECT_TRUE(file->RemoveMenu(2, MF_BYPOSITION));
    EXPECT_TRUE(::IsMenu(recent));
    // RemoveMenu left the popup alive outside the menu, so it is put back at position 2 to let
    // DeleteMenu take it out again and destroy it.
    EXPECT_TRUE(file->InsertMenu(2, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(recent), "&Recent"));
    EXPECT_TRUE(file->DeleteMenu(2, MF_BYPOSITION));
    EXPECT_FALSE(::IsMenu(recent));
    // The answer is -1 and not 0, so a dead handle can be told from a menu without items.
    EXPECT_EQ(::GetMenuItemCount(recent), -1) << "a destroyed menu is refused";
    EXPECT_FALSE(::AppendMenu(recent, MF_STRING, 1, "x"));
    // A dead handle is refused as the popup to add too, not just as the menu to add to.
    EXPECT_FALSE(file->AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(recent), "dead"));
}

// A CMenu that created a menu owns it, and its destructor destroys the menu with the popups
// inside. The wrapper that GetSubMenu hands out owns nothing, and Detach gives ownership up to the
// caller.
TEST(MenuTest, ACMenuDestroysItsMenuWhileWrappersOfOtherMenusNeverDo)
{
    // Both handles are declared outside the block so that they can still be asked about once the
    // destructor of menu has run.
    HMENU popup = nullptr;
    HMENU inner = ::CreatePopupMenu();
    {
        CMenu menu;
        ASSERT_TRUE(menu.CreatePopupMenu());
        popup = menu.m_hMenu;
        EXPECT_EQ(CMenu::FromHandlePermanent(popup), &menu);
        EXPECT_EQ(CMenu::FromHandle(popup), &menu);
        // Appending hands inner over to menu: the test created it on its own but does not destroy
        // it.
        menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(inner), "Inner");

        CMenu* wrapper = menu.GetSubMenu(0);
        ASSERT_NE(wrapper, nullptr);
        EXPECT_EQ(wrapper->m_hMenu, inner);
        // A wrapper for inner exists by now, yet the permanent lookup does not find it. That
        // lookup finds the CMenu that owns a handle, as it did for popup above.
        EXPECT_EQ(CMenu::FromHandlePermanent(inner), nullptr);
        EXPECT_FALSE(wrapper->DestroyMenu()) << "a temporary wrapper leaves the menu alone";
        EXPECT_TRUE(::IsMenu(inner));
    }
    EXPECT_FALSE(::IsMenu(popup));
    EXPECT_FALSE(::IsMenu(inner)) << "popups go with their menu";

    CMenu kept;
    kept.CreateMenu();
    // After Detach the destructor of kept no longer has a menu to destroy, so the test must
    // destroy the handle itself.
    HMENU detached = kept.Detach();
    EXPECT_EQ(CMenu::FromHandlePermanent(detached), nullptr);
    EXPECT_TRUE(::IsMenu(detached));
    ::DestroyMenu(detached);
}

// A menu that measures and draws its owner-drawn items itself: 80 x 24
// pixels, or 120 wide for the item data kWideItem.
constexpr ULONG_PTR kWideItem = 0x5678;
class DrawingMenu : public CMenu {
public:
    void MeasureItem(LPMEASUREITEMSTRUCT mis) override
    {
        mis->itemWidth = mis->itemData == kWideItem ? 120 : 80;
        mis->itemHeight = 24;
        m_measuredData = mis->itemData;
    }
    // Fills the item with one plain colour, red or blue when selected, so that a single pixel of
    // the grabbed popup shows whether the drawing arrived.
    void DrawItem(LPDRAWITEMSTRUCT dis) override
    {
        CDC* dc = CDC::FromHandle(dis->hDC);
        dc->FillSolidRect(&dis->rcItem, (dis->itemState & ODS_SELECTED) ? RGB(0, 0, 255) : RGB(255, 0, 0));
        // The struct is copied because the pointer is the caller's and is good just for this call;
        // the checks run later.
        m_drawn.push_back(*dis);
    }
    // Holds the data of the item measured last, so with several items the earlier values are
    // overwritten.
    ULONG_PTR m_measuredData = 0;
    std::vector<DRAWITEMSTRUCT> m_drawn;
};

// Wrappers that FromHandle made and nothing dropped are taken apart when
// the program ends; under the sanitizers a wrapper that looked itself up in
// the map being taken apart ended the program with an error.
TEST(MenuDeathTest, WrappersLeftAtTheEndOfTheProgramGoQuietly)
{
    // The threadsafe style starts the test program anew for the child instead of going on from a
    // fork in the middle of a process that may have other threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // std::exit runs the destructors of static objects, which is the teardown under test. The
    // empty pattern accepts whatever the child prints, so the exit code of 0 decides.
    EXPECT_EXIT(
        {
            for (int i = 0; i < 8; ++i)
                CMenu::FromHandle(::CreatePopupMenu());
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(MenuTest, OwnerDrawnItemsAreMeasuredAndDrawnByTheirMenu)
{
    PopupMenuHook::Reset();
    RecordingWnd owner;
    ASSERT_TRUE(CreateTestWindow(owner, 200, 100));
    DrawingMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    // With MF_OWNERDRAW the text argument carries item data: 0x1234 is not the address of a string
    // and has to come back as the same number.
    ASSERT_TRUE(menu.AppendMenu(MF_OWNERDRAW, 5, reinterpret_cast<LPCSTR>(0x1234)));
    EXPECT_EQ(::GetMenuItemData(menu.m_hMenu, 5, MF_BYCOMMAND), 0x1234u);

    QMenu* popup = qtmenus::ShowPopup(menu.m_hMenu, QPoint(10, 10), owner.m_hWnd);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(PopupMenuHook::OpenPopup(), popup);
    // ShowPopup was given the bare handle, yet the override of DrawingMenu was called. This is
    // checked before waiting for the popup to become visible, since its layout needs the measured
    // size.
    EXPECT_EQ(menu.m_measuredData, 0x1234u);
    ASSERT_TRUE(WaitUntil([&] { return popup->isVisible(); }));
    // Grabbing paints the popup into an image, so m_drawn has entries by the time it is read
    // below.
    QImage shown = popup->grab().toImage();
    QRect item = popup->actionGeometry(popup->actions().front());
    EXPECT_EQ(item.size(), QSize(80, 24));
    EXPECT_EQ(shown.pixelColor(item.center()), QColor(255, 0, 0));
    ASSERT_FALSE(menu.m_drawn.empty());
    const DRAWITEMSTRUCT& drawn = menu.m_drawn.back();
    EXPECT_EQ(drawn.CtlType, ODT_MENU);
    EXPECT_EQ(drawn.itemID, 5u);
    EXPECT_EQ(drawn.itemData, 0x1234u);
    // For a menu, hwndItem carries the menu handle and not a window.
    EXPECT_EQ(drawn.hwndItem, reinterpret_cast<HWND>(menu.m_hMenu));
    EXPECT_EQ(CRect(drawn.rcItem), CRect(0, 0, 80, 24));

    EXPECT_TRUE(owner.Of(WM_INITMENUPOPUP).size() == 1) << "the owner brought it up to date first";
    PopupMenuHook::CloseOpenPopups();
    EXPECT_EQ(PopupMenuHook::OpenPopup(), nullptr);
}

// A narrower item draws across the width of the widest: nothing of the
// menu is left unpainted.
TEST(MenuTest, EveryOwnerDrawnItemIsAsWideAsTheMenu)
{
    PopupMenuHook::Reset();
    RecordingWnd owner;
    ASSERT_TRUE(CreateTestWindow(owner, 200, 100));
    DrawingMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    ASSERT_TRUE(menu.AppendMenu(MF_OWNERDRAW, 5, reinterpret_cast<LPCSTR>(0x1234)));
    ASSERT_TRUE(menu.AppendMenu(MF_OWNERDRAW, 6, reinterpret_cast<LPCSTR>(kWideItem)));

    QMenu* popup = qtmenus::ShowPopup(menu.m_hMenu, QPoint(10, 10), owner.m_hWnd);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return popup->isVisible(); }));
    QImage shown = popup->grab().toImage();
    const QRect narrow = popup->actionGeometry(popup->actions().front());
    EXPECT_EQ(narrow.width(), popup->actionGeometry(popup->actions().back()).width());
    EXPECT_GE(narrow.width(), 120);
    // The menu is at least 120 wide while this item asked for 80, so a pixel two columns from its
    // right edge lies beyond its own measure. Red there shows that it painted the added width.
    EXPECT_EQ(shown.pixelColor(narrow.right() - 2, narrow.center().y()), QColor(255, 0, 0));
    bool drawnWide = false;
    // An item may be drawn more than once, so one drawing of item 5 at the full width is enough.
    for (const DRAWITEMSTRUCT& drawn : menu.m_drawn)
        if (drawn.itemID == 5 && CRect(drawn.rcItem).Width() == narrow.width())
            drawnWide = true;
    EXPECT_TRUE(drawnWide) << "the narrow item was told the menu's width";
    PopupMenuHook::CloseOpenPopups();
}

TEST_F(BarsAppTest, ATrackedPopupIsBroughtUpToDateThroughTheCommandRouteAndAnswersTheChoice)
{
    Start();
    CDocument* doc = Open("Hue.QLM");
    ASSERT_NE(doc, nullptr);
    CMenu bar;
    ASSERT_TRUE(bar.LoadMenu(301));
    CMenu* map = bar.GetSubMenu(1);

    // The queued choice answers the tracking call that follows. With TPM_RETURNCMD that call
    // returns the chosen command; without it, as further down, it reports success and posts the
    // command.
    PopupMenuHook::QueueChoice(2001);
    EXPECT_EQ(map->TrackPopupMenu(TPM_RETURNCMD | TPM_RIGHTBUTTON, 10, 10, Main()), 2001);
    const MenuSnapshot* shown = PopupMenuHook::LastShown();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->scripted);
    EXPECT_EQ(shown->Find(2001)->flags, 0u);
    EXPECT_EQ(shown->Find(2002)->flags & MF_GRAYED, MF_GRAYED);
    // Both flags are in the mask so that a plain check mark and a radio mark can be told apart:
    // 2003 has the first, 2004 the second.
    EXPECT_EQ(shown->Find(2003)->flags & (MF_CHECKED | MFT_RADIOCHECK), MF_CHECKED);
    EXPECT_EQ(shown->Find(2004)->flags & (MF_CHECKED | MFT_RADIOCHECK), MFT_RADIOCHECK | MF_CHECKED);
    EXPECT_EQ(shown->Find(2004)->flags & MF_GRAYED, MF_GRAYED) << "a check alone does not keep an item without a handler enabled";
    EXPECT_STREQ(shown->Find(2005)->text, "Renamed");
    EXPECT_EQ(shown->Find(2006)->flags, 0u) << "the popup below was opened too";
    EXPECT_EQ(shown->Find(2011)->flags & MF_GRAYED, MF_GRAYED) << "no handler: disabled";
    EXPECT_TRUE(g_barsLog.empty()) << "a returned command is not sent";

    PopupMenuHook::QueueChoice(2002);
    EXPECT_EQ(map->TrackPopupMenu(TPM_RETURNCMD, 10, 10, Main()), 0) << "a greyed item cannot be chosen";
    // Nothing is queued for this call, and 0 is the answer here as well, so a caller cannot tell a
    // dismissed popup from a refused choice.
    EXPECT_EQ(map->TrackPopupMenu(TPM_RETURNCMD, 10, 10, Main()), 0) << "nobody to ask: dismissed";

    PopupMenuHook::QueueChoice(2001);
    EXPECT_TRUE(map->TrackPopupMenu(TPM_LEFTALIGN, 10, 10, Main()));
    EXPECT_TRUE(g_barsLog.empty()) << "posted, not sent";
    ProcessEvents();
    EXPECT_EQ(g_barsLog, std::vector<std::string>{"view Hue.QLM"});
}

TEST_F(BarsAppTest, TheMainMenuBarShowsTheActiveDocumentsMenuAndPostsItsCommands)
{
    Start();
    HWND__* w = LookupWindow(Main()->m_hWnd);
    ASSERT_NE(w->m_menuBar, nullptr);
    EXPECT_EQ(::GetMenu(Main()->m_hWnd), Main()->m_hMenuDefault);
    // The same QMenuBar serves the frame's menu and later the document's. This pointer stays in
    // use, but its actions are read again after each switch.
    auto* menuBar = qobject_cast<QMenuBar*>(w->m_menuBar);
    ASSERT_EQ(menuBar->actions().size(), 2);
    EXPECT_EQ(menuBar->actions()[1]->text(), "&View");
    CRect client;
    Main()->GetClientRect(&client);
    EXPECT_EQ(client.Height(), w->m_widget->height() - menuBar->height()) << "the bar stands above the client area";

    CDocument* doc = Open("Hue.QLM");
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(::GetMenu(Main()->m_hWnd), m_app.m_pTemplate->m_hMenuShared);
    ASSERT_EQ(menuBar->actions().size(), 2);
    EXPECT_EQ(menuBar->actions()[1]->text(), "&Map");

    QMenu* map = menuBar->actions()[1]->menu();
    ASSERT_NE(map, nullptr);
    map->popup(QPoint(0, 0));
    // The popup gets its items as it opens, so its actions are looked up once there are some.
    ASSERT_TRUE(WaitUntil([&] { return !map->actions().isEmpty(); }));
    // Finds an entry by the command id kept in the action's data. Positions and texts would not
    // do, since bringing the menu up to date changes a text.
    auto action = [&](UINT id) {
        for (QAction* a : map->actions())
            if (a->data().toUInt() == id)
                return a;
        // The cast gives both returns the type QAction*, without which the lambda's return type
        // could not be deduced.
        return static_cast<QAction*>(nullptr);
    };
    ASSERT_NE(action(2002), nullptr);
    EXPECT_FALSE(action(2002)->isEnabled()) << "brought up to date as it opened";
    // The pointer on a greyed item shows its prompt too.
    CStatusBar status;
    const UINT pane = ID_SEPARATOR;
    ASSERT_TRUE(status.Create(Main()) && status.SetIndicators(&pane, 1));
    // The part before the line break is the prompt for the status bar; the part after it does not
    // appear in the pane.
    RegisterStringResources({{2002, "The disabled command\nDisabled"}});
    QMouseEvent move(QEvent::MouseMove, QPointF(map->actionGeometry(action(2002)).center()),
                     QPointF(map->mapToGlobal(map->actionGeometry(action(2002)).center())), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    // sendEvent delivers the move before it returns, so the pane can be read at once without
    // running the event loop.
    QCoreApplication::sendEvent(map, &move);
    EXPECT_STREQ(status.GetPaneText(0).GetString(), "The disabled command");
    status.DestroyWindow();
    EXPECT_TRUE(action(2003)->isChecked());
    EXPECT_EQ(action(2005)->text(), "Renamed");
    // Triggering the action posts the command, so the log is compared after ProcessEvents.
    action(2001)->trigger();
    map->close();
    ProcessEvents();
    EXPECT_EQ(g_barsLog, std::vector<std::string>{"view Hue.QLM"});

    doc->OnCloseDocument();
    ProcessEvents();
    EXPECT_EQ(::GetMenu(Main()->m_hWnd), Main()->m_hMenuDefault) << "the frame's own menu without documents";
}

TEST_F(BarsAppTest, KeysOfTheActiveDocumentsTableComeBeforeTheFramesAndDisabledCommandsDoNotRun)
{
    Start();
    // Without a document, Ctrl+M runs the frame's own command. This is the reference for the same
    // key pressed in a view further down.
    SendKey(Main()->m_hWnd, QEvent::KeyPress, Qt::Key_M, Qt::ControlModifier);
    SendKey(Main()->m_hWnd, QEvent::KeyRelease, Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(g_barsLog, std::vector<std::string>{"main"});

    CDocument* doc = Open("Hue.QLM");
    ASSERT_NE(doc, nullptr);
    g_barsLog.clear();
    HWND view = ViewOf(doc)->m_hWnd;
    SendKey(view, QEvent::KeyPress, Qt::Key_F5);
    SendKey(view, QEvent::KeyRelease, Qt::Key_F5);
    SendKey(view, QEvent::KeyPress, Qt::Key_D, Qt::ControlModifier);
    SendKey(view, QEvent::KeyRelease, Qt::Key_D, Qt::ControlModifier);
    SendKey(view, QEvent::KeyPress, Qt::Key_M, Qt::ControlModifier);
    SendKey(view, QEvent::KeyRelease, Qt::Key_M, Qt::ControlModifier);
    // Three keys leave two entries: F5 reaches the view, Ctrl+D adds nothing because its command
    // is disabled, and Ctrl+M still runs the frame's command while a document is open.
    EXPECT_EQ(g_barsLog, (std::vector<std::string>{"view Hue.QLM", "main"}));

    ACCEL copy[4];
    // A null buffer asks for the number of entries, here 2. With a buffer the count passed in is
    // the limit, so one entry is copied although the table has two.
    EXPECT_EQ(::CopyAcceleratorTable(Main()->m_hAccelTable, nullptr, 0), 2);
    EXPECT_EQ(::CopyAcceleratorTable(Main()->m_hAccelTable, copy, 1), 1);
    EXPECT_EQ(copy[0].cmd, 2010);
}

TEST_F(BarsAppTest, TheRecentFilesTakeThePlaceOfTheirPlaceholderInTheFileMenu)
{
    Start();
    m_app.LoadStdProfileSettings(4);
    CMenu* file = CMenu::FromHandle(::GetSubMenu(Main()->m_hMenuDefault, 0));
    ASSERT_NE(file, nullptr);

    // This popup is tracked just to have it brought up to date. Nothing is queued, and the
    // snapshot is what counts.
    file->TrackPopupMenu(TPM_RETURNCMD, 0, 0, Main());
    const MenuSnapshot::Item* placeholder = PopupMenuHook::LastShown()->Find(ID_FILE_MRU_FILE1);
    ASSERT_NE(placeholder, nullptr);
    EXPECT_STREQ(placeholder->text, "Recent File");
    EXPECT_EQ(placeholder->flags & MF_GRAYED, MF_GRAYED) << "an empty list";

    // The order of these two calls matters: Hue.QLM is added last and becomes entry 1, which moves
    // A&B.QLM to entry 2, the one chosen by ID_FILE_MRU_FILE1 + 1.
    m_app.AddToRecentFileList(m_dir.Write("A&B.QLM", "map").c_str());
    m_app.AddToRecentFileList(m_dir.Write("Hue.QLM", "map").c_str());
    PopupMenuHook::QueueChoice(ID_FILE_MRU_FILE1 + 1);
    EXPECT_EQ(file->TrackPopupMenu(TPM_RETURNCMD, 0, 0, Main()), static_cast<BOOL>(ID_FILE_MRU_FILE1 + 1));
    std::vector<CString> texts = PopupMenuHook::LastShown()->Texts();
    ASSERT_EQ(texts.size(), 6u);
    EXPECT_EQ(texts[2].Left(3), CString("&1 "));
    EXPECT_EQ(texts[2].Right(7), CString("Hue.QLM")) << "most recent first";
    // In a menu text a single ampersand marks the mnemonic, so the one in the name is doubled.
    // That makes the seven characters of A&B.QLM eight.
    EXPECT_EQ(texts[3].Right(8), CString("A&&B.QLM")) << "an ampersand of a name is shown";
    EXPECT_EQ(file->GetMenuItemID(3), ID_FILE_MRU_FILE1 + 1);
    EXPECT_EQ(file->GetMenuState(3, MF_BYPOSITION) & MF_GRAYED, 0u);

    // Opening again does not list the files twice.
    file->TrackPopupMenu(TPM_RETURNCMD, 0, 0, Main());
    EXPECT_EQ(PopupMenuHook::LastShown()->Texts().size(), 6u);
}

} // namespace

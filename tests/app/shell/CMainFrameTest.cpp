// The main frame's bars: the six toolbars with their buttons, titles and
// first-start layout, their states kept over a restart, the toolbar context
// menu, customizing and resetting, the quick-view bar and the built-in maps.
#include "app/shell/CMainFrame.h"

#include "tests/app/TovrinAppFixture.h"

#include "app/map/CTovrinDoc.h"
#include "app/shell/appfolders.h"
#include "app/shell/programresources.h"
#include "app/shell/resource.h"

#include "routing/CTopoLayerProcessView.h"

#include "engine/views/CEditLayerView.h"

#include "platform/base/ModalHook.h"
#include "platform/base/SettingsStore.h"
#include "platform/base/appinfo.h"
#include "platform/base/resources.h"
#include "platform/gdi/qt/qtgdi.h"
#include "platform/gdi/winapi/bitmapresources.h"
#include "platform/ui/framework/CBCGToolbarComboBoxButton.h"
#include "platform/ui/framework/CBCGToolbarCustomize.h"
#include "platform/ui/framework/CBCGToolbarMenuButton.h"
#include "platform/ui/framework/CDockBar.h"
#include "platform/ui/framework/CFileDialog.h"
#include "platform/ui/framework/CMDIChildWnd.h"
#include "platform/ui/framework/CMenu.h"
#include "platform/ui/framework/CMultiDocTemplate.h"
#include "platform/ui/winapi/PopupMenuHook.h"
#include "platform/ui/framework/bcgmessages.h"
#include "platform/ui/winapi/commdlg.h"
#include "platform/ui/winapi/menuapi.h"
#include "platform/ui/winapi/shellapi.h"
#include "platform/ui/framework/toolbarresources.h"

#include <QCoreApplication>
#include <QImage>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// The IDs come out in bar order and a separator counts as an item with ID 0, so comparing the
// whole vector checks the grouping of the buttons as well as their order.
std::vector<UINT> ButtonIds(const CBCGToolBar& bar)
{
    std::vector<UINT> ids;
    for (int i = 0; i < bar.GetCount(); ++i)
        ids.push_back(bar.GetItemID(i));
    return ids;
}

// GetWindowText fills the caller's string, so this wrapper lets a title stand directly inside an
// EXPECT_EQ.
CString TitleOf(CWnd& wnd)
{
    CString title;
    wnd.GetWindowText(title);
    return title;
}

CRect WindowOf(CWnd& wnd)
{
    CRect rect;
    wnd.GetWindowRect(&rect);
    return rect;
}

// The result is null in two cases: the command is not on the bar, or its button is of some other
// class. A non-null result therefore proves both that the button is there and that it is a
// drop-down, and only then is the static_cast made.
const CBCGToolbarMenuButton* MenuButtonOf(const CBCGToolBar& bar, UINT id)
{
    const CBCGToolbarButton* button = bar.GetButton(bar.CommandToIndex(id));
    return button && button->IsKindOf(RUNTIME_CLASS(CBCGToolbarMenuButton))
               ? static_cast<const CBCGToolbarMenuButton*>(button)
               : nullptr;
}

// Reads one level of the menu only, in display order; it does not go down into submenus.
std::vector<UINT> MenuIds(HMENU menu)
{
    std::vector<UINT> ids;
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i)
        ids.push_back(::GetMenuItemID(menu, i));
    return ids;
}

class MainFrameTest : public TovrinAppTest {
protected:
    void SetUp() override
    {
        // The order matters: the settings have to be in place before Start(), since the
        // application comes up with what it finds there. A fatal failure in SetUp makes GoogleTest
        // skip the test body, so the tests below can use Frame() without checking it first.
        TovrinAppTest::SetUp();
        WriteDefaultSettings();
        ASSERT_TRUE(Start());
    }
    std::vector<CBCGToolBar*> RouteBars()
    {
        return {&Frame()->m_wndShortestPathBar, &Frame()->m_wndNearestN1Bar, &Frame()->m_wndNearest1NBar,
                &Frame()->m_wndRelationBar};
    }
};

// Each route-position button shows its marker's colour: the colour its
// image holds most of, leaving out black, white and the grey ground.
TEST_F(MainFrameTest, TheRoutePositionButtonsShowTheColoursOfTheirMarkers)
{
    // The handle belongs to the test and is released at the end. The image pointer is taken from
    // this bitmap, so all pixel reading has to come before DeleteObject.
    HBITMAP bitmap = LoadBitmapResource(IDR_SHORTEST_PATH_BAR);
    ASSERT_NE(bitmap, nullptr);
    const QImage* image = BitmapImage(bitmap);
    ASSERT_NE(image, nullptr);
    const std::vector<UINT> commands = FindToolBarResource(IDR_SHORTEST_PATH_BAR)->Commands();
    struct Row {
        UINT command;
        COLORREF marker;
    } rows[] = {{ID_START_POSITION, ROUTE_BLUE}, {ID_END_POSITION, ROUTE_RED}, {ID_AGENT_POSITION, ROUTE_GREEN}};
    for (const Row& row : rows) {
        const auto at = std::find(commands.begin(), commands.end(), row.command);
        // The position of a command in the list is also the position of its picture in the strip,
        // where each picture is 16 pixels wide. ID_AGENT_POSITION, third on the bar, has index 2
        // and so covers columns 32 to 47.
        const int button = static_cast<int>(at - commands.begin());
        std::map<QRgb, int> counts;
        for (int y = 0; y < image->height(); ++y)
            for (int x = button * 16; x < button * 16 + 16; ++x) {
                // QRgb keeps alpha in the top byte. Masking it off makes opaque black 0xff000000
                // compare equal to 0, and keeps pixels of one colour from being counted apart by
                // their alpha.
                const QRgb c = image->pixel(x, y) & 0xffffff;
                if (c != 0 && c != 0xffffff && c != 0xc0c0c0)
                    ++counts[c];
            }
        // This has to stop the test when nothing was counted: max_element on an empty map returns
        // end(), which must not be dereferenced.
        ASSERT_FALSE(counts.empty()) << row.command;
        const QRgb most = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                              return a.second < b.second;
                          })->first;
        // The channels are compared one by one because the two types store them in opposite order:
        // QRgb is 0xAARRGGBB, COLORREF is 0x00BBGGRR. A difference of 1 per channel is allowed.
        EXPECT_NEAR(qRed(most), GetRValue(row.marker), 1) << row.command;
        EXPECT_NEAR(qGreen(most), GetGValue(row.marker), 1) << row.command;
        EXPECT_NEAR(qBlue(most), GetBValue(row.marker), 1) << row.command;
    }
    ::DeleteObject(bitmap);
}

TEST_F(MainFrameTest, TheSixToolbarsCarryTheirButtonsAndTitles)
{
    CMainFrame* f = Frame();
    EXPECT_EQ(TitleOf(f->m_wndMenuBar), "Menubar");
    EXPECT_EQ(TitleOf(f->m_wndToolBar), "Standard Toolbar");
    EXPECT_EQ(TitleOf(f->m_wndShortestPathBar), "Shortest Path");
    EXPECT_EQ(TitleOf(f->m_wndNearestN1Bar), "Nearest Node N - 1");
    EXPECT_EQ(TitleOf(f->m_wndNearest1NBar), "Nearest Node 1 - N");
    EXPECT_EQ(TitleOf(f->m_wndRelationBar), "Relation");
    EXPECT_EQ(TitleOf(f->m_wndEditPointBar), "Edit Point");
    EXPECT_EQ(TitleOf(f->m_wndQuickView), "QuickView");
    EXPECT_EQ(f->m_wndQuickView.GetDlgCtrlID(), static_cast<int>(ID_VIEW_QUICKVIEW));
    for (CBCGToolBar* bar : {&f->m_wndToolBar, &f->m_wndEditPointBar}) {
        EXPECT_EQ(bar->GetDlgCtrlID(), static_cast<int>(AFX_IDW_TOOLBAR));
        // Masking with the four styles and comparing with the same four demands that each of them
        // is set; a test for non-zero would pass with just one. Other style bits are ignored.
        EXPECT_EQ(bar->GetBarStyle() & (CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC | CBRS_GRIPPER),
                  CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC | CBRS_GRIPPER);
    }

    // The standard toolbar with its two drop-downs; the method button has
    // a separator of its own in front of it.
    EXPECT_EQ(ButtonIds(f->m_wndToolBar),
              (std::vector<UINT>{ID_FILE_OPEN, ID_OPEN_WAY, ID_MAP_LIST, 0, ID_FILE_SAVE, ID_SAVE_WAY, 0, ID_FILE_PRINT,
                                 ID_APP_ABOUT, 0, ID_TOGGLE_SEARCH_BAR, ID_CONFIGURATION, 0, ID_ZOOM_IN_RECT,
                                 ID_MOVE_MAP, ID_OBJECT_INFORMATION, ID_CHANGE_DIRECTION, 0, 0, ID_SELECT_METHOD}));
    const CBCGToolbarMenuButton* mapList = MenuButtonOf(f->m_wndToolBar, ID_MAP_LIST);
    ASSERT_NE(mapList, nullptr);
    EXPECT_EQ(mapList->m_strText, "Map List");
    EXPECT_TRUE(mapList->ShowsText());
    EXPECT_TRUE(mapList->ShowsImage());
    const CBCGToolbarMenuButton* method = MenuButtonOf(f->m_wndToolBar, ID_SELECT_METHOD);
    ASSERT_NE(method, nullptr);
    // An image index of -1 means that the button has no picture and is shown by its text alone,
    // unlike the Map List button above, which shows both.
    EXPECT_EQ(method->m_iImage, -1);
    EXPECT_EQ(method->m_strText, "Shortest Path") << "the start method";
    EXPECT_EQ(MenuIds(method->GetMenu()), (std::vector<UINT>{ID_METHOD_NONE, ID_METHOD_SHORTEST_PATH,
                                                             ID_METHOD_NEAREST_N_TO_ONE, ID_METHOD_NEAREST_ONE_TO_N,
                                                             ID_METHOD_RELATION}));

    EXPECT_EQ(ButtonIds(f->m_wndShortestPathBar),
              (std::vector<UINT>{ID_START_POSITION, ID_END_POSITION, ID_AGENT_POSITION, 0, ID_RETURN, ID_BEST_WAY,
                                 ID_ROUND_WAY, 0, ID_REMOVE_ALL_NODES, ID_FIT_WAY_TO_SCREEN}));
    // The two nearest-node bars have the same commands, so one list serves both; they differ in
    // their titles.
    const std::vector<UINT> nearest = {ID_START_POSITION, ID_END_POSITION, ID_REMOVE_ALL_NODES, ID_FIT_WAY_TO_SCREEN};
    EXPECT_EQ(ButtonIds(f->m_wndNearestN1Bar), nearest);
    EXPECT_EQ(ButtonIds(f->m_wndNearest1NBar), nearest);
    EXPECT_EQ(ButtonIds(f->m_wndRelationBar), (std::vector<UINT>{ID_TOPO_RELATION, ID_TOPO_RELATION_PARAMETERS, 0,
                                                                 ID_REMOVE_ALL_NODES, ID_FIT_WAY_TO_SCREEN}));
    EXPECT_EQ(ButtonIds(f->m_wndEditPointBar),
              (std::vector<UINT>{ID_SELECT_POINT_OR_TEXT, ID_ADD_POINT, ID_ADD_TEXT, ID_MOVE_POINT_OR_TEXT,
                                 ID_ROTATE_TEXT, ID_DELETE_POINT_OR_TEXT}));
    // Every button has its own image and a tool tip.
    EXPECT_NE(f->m_wndEditPointBar.GetButton(0)->m_iImage, f->m_wndEditPointBar.GetButton(1)->m_iImage);
    EXPECT_EQ(f->m_wndToolBar.GetTipText(0), "Open Map (Ctrl+O)");
}

TEST_F(MainFrameTest, AtTheFirstStartTheStandardShortestPathAndEditPointToolbarsShareTheTopRow)
{
    CMainFrame* f = Frame();
    CControlBar* top = f->GetControlBar(AFX_IDW_DOCKBAR_TOP);
    EXPECT_EQ(f->m_wndMenuBar.m_pDockBar, top);
    EXPECT_EQ(f->m_wndToolBar.m_pDockBar, top);
    // The layout is checked by edges and not by fixed coordinates. An equal top means the same
    // row, and a left edge equal to the neighbour's right edge means the bars touch in this order
    // with no gap, whatever width their buttons give them.
    const CRect standard = WindowOf(f->m_wndToolBar);
    const CRect shortest = WindowOf(f->m_wndShortestPathBar);
    const CRect edit = WindowOf(f->m_wndEditPointBar);
    EXPECT_GE(standard.top, WindowOf(f->m_wndMenuBar).bottom) << "below the menu bar";
    EXPECT_TRUE(f->m_wndShortestPathBar.IsVisible());
    EXPECT_EQ(shortest.top, standard.top);
    EXPECT_EQ(shortest.left, standard.right) << "right of the standard toolbar";
    EXPECT_EQ(edit.top, standard.top);
    EXPECT_EQ(edit.left, shortest.right);
    // Of the four method toolbars only the one belonging to the start method, Shortest Path, is
    // visible; these three exist but stay hidden.
    for (CBCGToolBar* bar : {&f->m_wndNearestN1Bar, &f->m_wndNearest1NBar, &f->m_wndRelationBar})
        EXPECT_FALSE(bar->IsVisible());

    EXPECT_FALSE(f->m_wndQuickView.IsVisible());
    EXPECT_TRUE(f->m_wndQuickView.IsFloating());
    CRect quick;
    f->m_wndQuickView.GetWindowRect(&quick);
    EXPECT_EQ(quick.Width(), 200);
    EXPECT_EQ(quick.Height(), 200);

    // Its floating window, caption and borders included, stays on the
    // screen, also once it shows.
    CRect desktop;
    CWnd::GetDesktopWindow()->GetWindowRect(&desktop);
    // Both states are tried because showing the bar can lay out its window anew, so a position
    // that fits while hidden proves nothing about the shown one.
    for (bool shown : {false, true}) {
        f->ShowControlBar(&f->m_wndQuickView, shown, FALSE);
        // Lets Qt deliver the pending move and resize events, so that the rectangle read below is
        // the settled one.
        QCoreApplication::processEvents();
        // A floating bar sits in a frame window of its own, so its top-level parent must not be
        // the main frame. Were it the main frame, the screen check below would measure the wrong
        // window.
        CWnd* floating = f->m_wndQuickView.GetTopLevelParent();
        ASSERT_NE(floating, f);
        CRect window;
        floating->GetWindowRect(&window);
        EXPECT_LE(window.right, desktop.right) << shown;
        EXPECT_LE(window.bottom, desktop.bottom) << shown;
        // The bar itself is 200 wide, so a window wider than that shows that the borders were part
        // of the rectangle compared with the desktop.
        EXPECT_GT(window.Width(), 200) << "the bar and the frame around it";
    }
}

TEST_F(MainFrameTest, BarsComeBackWhereTheyWereLeftAndTheStandardToolbarWithItsButtons)
{
    CMainFrame* f = Frame();
    // This bar is hidden at the start and is docked elsewhere all the same: its place has to
    // survive the restart independently of whether it shows. The Edit Point bar does the same for
    // a visible one.
    f->DockControlBar(&f->m_wndRelationBar, AFX_IDW_DOCKBAR_LEFT);
    f->DockControlBar(&f->m_wndEditPointBar, AFX_IDW_DOCKBAR_BOTTOM);
    f->m_wndToolBar.RemoveButton(f->m_wndToolBar.CommandToIndex(ID_APP_ABOUT));
    // Counted after the removal. An equal count after the restart means both that the removed
    // button stayed away and that the two drop-downs were not added a second time to the restored
    // ones.
    const int buttons = f->m_wndToolBar.GetCount();

    ASSERT_TRUE(Restart());
    // The pointer has to be fetched again, because the restart gives a new frame and the old one
    // must not be used.
    f = Frame();
    EXPECT_EQ(f->m_wndRelationBar.m_pDockBar, f->GetControlBar(AFX_IDW_DOCKBAR_LEFT));
    EXPECT_FALSE(f->m_wndRelationBar.IsVisible()) << "the start method shows its own toolbar only";
    EXPECT_EQ(f->m_wndEditPointBar.m_pDockBar, f->GetControlBar(AFX_IDW_DOCKBAR_BOTTOM));
    EXPECT_TRUE(f->m_wndEditPointBar.IsVisible());
    EXPECT_EQ(f->m_wndToolBar.GetCount(), buttons);
    EXPECT_EQ(f->m_wndToolBar.CommandToIndex(ID_APP_ABOUT), -1);
    ASSERT_NE(MenuButtonOf(f->m_wndToolBar, ID_MAP_LIST), nullptr) << "the saved drop-downs, not doubled";
    ASSERT_NE(MenuButtonOf(f->m_wndToolBar, ID_SELECT_METHOD), nullptr);
    EXPECT_EQ(f->GetMethodButtonText(), "Shortest Path");
}

// Every kept bar state cut short or filled with other bytes: the frame
// still comes up whole.
TEST_F(MainFrameTest, BrokenBarStatesStillGiveAWholeFrame)
{
    // A user toolbar is made first so that the saved state to be damaged also covers one of these,
    // not just the built-in bars.
    ASSERT_NE(Frame()->CreateNewToolBar("Places"), nullptr);
    // The frame has to be stopped before the store is touched: stopping it is what saves the bar
    // states, and doing so later would write good values over the broken ones.
    ASSERT_EQ(Stop(), 0);
    SettingsStore& store = SettingsStore::Get();
    // Collects the key itself and its direct subkeys; values lying deeper are left as they are.
    std::vector<CString> keys = {CONTROL_BARS_KEY};
    for (const CString& sub : store.GetSubKeyNames(CONTROL_BARS_KEY))
        keys.push_back(CString(CONTROL_BARS_KEY) + "\\" + sub);
    int broken = 0;
    for (const CString& key : keys)
        for (const CString& name : store.GetValueNames(key)) {
            std::vector<BYTE> bytes;
            if (store.GetBinary(key, name, bytes) && !bytes.empty()) {
                // Keeps the first half, rounded down, and then flips bits in every byte kept. A
                // value of 5 bytes becomes 2 changed bytes, and one of a single byte becomes
                // empty, so both short and senseless data are met on loading.
                std::vector<BYTE> cut(bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() / 2));
                for (BYTE& b : cut)
                    b = static_cast<BYTE>(b ^ 0xA5);
                ASSERT_TRUE(store.SetBinary(key, name, cut.data(), static_cast<UINT>(cut.size())));
                ++broken;
            } else {
                DWORD value = 0;
                if (store.GetDWord(key, name, value)) {
                    // As a count or size this is about 4.29 billion, and read as a signed number
                    // it is -16, so code that trusts the stored number meets both a huge and a
                    // negative value.
                    ASSERT_TRUE(store.SetDWord(key, name, 0xFFFFFFF0u));
                }
            }
        }
    // Guards against an empty pass: if no binary state had been saved, nothing would have been
    // damaged and the checks below would prove nothing.
    ASSERT_GT(broken, 0);

    ASSERT_TRUE(Start());
    CMainFrame* f = Frame();
    EXPECT_TRUE(f->m_wndToolBar.IsVisible());
    EXPECT_GT(f->m_wndToolBar.GetCount(), 0);
    EXPECT_EQ(f->GetMethodButtonText(), "Shortest Path");
    EXPECT_TRUE(f->m_wndShortestPathBar.IsVisible());
    EXPECT_TRUE(f->m_wndMenuBar.IsVisible());
}

TEST_F(MainFrameTest, TheToolbarMenuListsTheUserToolbarsThatExistUnderTheirTitles)
{
    CMainFrame* f = Frame();
    ASSERT_NE(f->CreateNewToolBar("Places"), nullptr);
    ASSERT_NE(f->CreateNewToolBar("Routes"), nullptr);
    // The message carries the bar that was clicked and the point for the menu. The hook records
    // the menu that opens, and it is still open further down, where an item is chosen from it.
    f->SendMessage(BCGM_TOOLBARMENU, reinterpret_cast<WPARAM>(f->m_wndToolBar.m_hWnd), MAKELPARAM(40, 60));
    const MenuSnapshot* shown = PopupMenuHook::LastShown();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->Texts(), (std::vector<CString>{"Standard Toolbar", "Places", "Routes", "&Status Bar",
                                                     "&Quick View", "&Search", "-", "&Shortest Path",
                                                     "Nearest Node &N - 1", "Nearest node &1 - N", "&Relation", "-",
                                                     "&Customize..."}));
    ASSERT_NE(shown->Find(ID_VIEW_USER_TOOLBAR1), nullptr);
    // User toolbars take consecutive IDs from ID_VIEW_USER_TOOLBAR1: Places has offset 0 and
    // Routes offset 1. Offset 2 belongs to no existing bar and so must not be in the menu.
    EXPECT_EQ(shown->Find(ID_VIEW_USER_TOOLBAR1 + 2), nullptr);
    // No map: the route toolbars' toggles are off; the shown one is checked.
    EXPECT_NE(shown->Find(ID_TOGGLE_RELATION_BAR)->flags & MF_GRAYED, 0u);
    EXPECT_NE(shown->Find(ID_TOGGLE_SHORTEST_PATH_BAR)->flags & MF_CHECKED, 0u);

    // A user toolbar's item shows and hides it.
    CBCGToolBar* places = f->GetUserBarByIndex(0);
    ASSERT_TRUE(places->IsVisible());
    ASSERT_TRUE(PopupMenuHook::ChooseInOpenPopup(ID_VIEW_USER_TOOLBAR1));
    // The choice takes effect once the message loop has run, so visibility is read after the idle
    // pass.
    Idle();
    EXPECT_FALSE(places->IsVisible());
}

TEST_F(MainFrameTest, TheCustomizationDialogHasTheKeywordListTheMethodButtonAndItsHelp)
{
    // The dialog is created but never run here; the test owns it and deletes it at the end.
    CBCGToolbarCustomize* dialog = Frame()->NewCustomizeDialog();
    EXPECT_STREQ(dialog->GetUserCategory(), "Standard Toolbar");
    const auto standard = dialog->GetCategoryButtons("Standard Toolbar");
    ASSERT_EQ(standard.size(), 1u);
    EXPECT_EQ(standard[0]->m_nID, ID_SELECT_METHOD);
    EXPECT_TRUE(standard[0]->IsKindOf(RUNTIME_CLASS(CBCGToolbarMenuButton)));
    // The checks on the combo box sit inside a condition, so they would be skipped silently if the
    // command were not in the category. The flag turns that case into a failure.
    bool keywords = false;
    for (const CBCGToolbarButton* b : dialog->GetCategoryButtons("All Commands"))
        if (b->m_nID == ID_INPUT_KEYWORD) {
            ASSERT_TRUE(b->IsKindOf(RUNTIME_CLASS(CBCGToolbarComboBoxButton)));
            const auto* combo = static_cast<const CBCGToolbarComboBoxButton*>(b);
            ASSERT_EQ(combo->GetCount(), 4);
            EXPECT_STREQ(combo->GetItem(0), "Chua");
            EXPECT_STREQ(combo->GetItem(3), "Khach san");
            keywords = true;
        }
    EXPECT_TRUE(keywords);
    EXPECT_NE(dialog->NewToolbar("Mine"), nullptr) << "user toolbars allowed";

    dialog->ShowHelp(2);
    // The message box does not wait for a user: the hook takes it and keeps its text and caption.
    // Exactly one entry means that the help call raised one box, with the page number put into its
    // text.
    ASSERT_EQ(ModalHook::Shown().size(), 1u);
    EXPECT_EQ(ModalHook::Shown()[0].text, "Help about page number 2");
    EXPECT_EQ(ModalHook::Shown()[0].caption, "Tovrin");
    delete dialog;
}

TEST_F(MainFrameTest, ResettingTheStandardToolbarBringsBothDropDownsBack)
{
    CBCGToolBar& bar = Frame()->m_wndToolBar;
    ASSERT_TRUE(bar.RestoreOriginalstate());
    const CBCGToolbarMenuButton* method = MenuButtonOf(bar, ID_SELECT_METHOD);
    ASSERT_NE(method, nullptr);
    // After a reset the button has its general label again, not the name of the current method,
    // which is what it shows after a normal start.
    EXPECT_EQ(method->m_strText, "Select Method");
    // The item just before the method button must be its separator, with ID 0. The index is valid
    // because the button was found above; for a missing command CommandToIndex gives -1.
    EXPECT_EQ(bar.GetItemID(bar.CommandToIndex(ID_SELECT_METHOD) - 1), 0u);
    ASSERT_NE(MenuButtonOf(bar, ID_MAP_LIST), nullptr);
    // The reset bar holds exactly one item more than its resource. A drop-down inserted twice, or
    // added beside the plain button it replaces, would change this count.
    EXPECT_EQ(bar.GetCount(), static_cast<int>(FindToolBarResource(IDR_MAINFRAME)->items.size()) + 1);

    // Another toolbar's reset leaves the standard one alone.
    ASSERT_TRUE(Frame()->m_wndRelationBar.RestoreOriginalstate());
    // Five is the bar as it started: two relation commands, a separator and two way commands.
    // Nothing that belongs to the standard toolbar was added to it.
    EXPECT_EQ(ButtonIds(Frame()->m_wndRelationBar).size(), 5u);
}

TEST_F(MainFrameTest, TheQuickViewBarShowsWhileMapsAreOpenAndTargetsTheActiveView)
{
    CMainFrame* f = Frame();
    EXPECT_FALSE(StateOf(f, ID_VIEW_QUICKVIEW).enabled);
    CTovrinDoc* doc = Open(WriteMap("city", "city"));
    ASSERT_NE(doc, nullptr);
    // The bar's visibility is brought up to date in idle time, so an idle pass has to come between
    // opening or closing a map and looking at the bar.
    Idle();
    EXPECT_TRUE(f->m_wndQuickView.IsVisible());
    EXPECT_EQ(f->GetActiveMapView(), ViewOf(doc));
    const CommandState state = StateOf(f, ID_VIEW_QUICKVIEW);
    EXPECT_TRUE(state.enabled);
    EXPECT_EQ(state.check, 1);

    // The command hides and shows the bar.
    f->SendMessage(WM_COMMAND, ID_VIEW_QUICKVIEW);
    EXPECT_FALSE(f->m_wndQuickView.IsVisible());
    f->SendMessage(WM_COMMAND, ID_VIEW_QUICKVIEW);
    EXPECT_TRUE(f->m_wndQuickView.IsVisible());

    // A flag of TRUE, or a map still open, keeps the bar.
    f->HideQuickViewIfNoDocument(FALSE);
    f->HideQuickViewIfNoDocument(TRUE);
    EXPECT_TRUE(f->m_wndQuickView.IsVisible());
    // Under MFC's rules a document deletes itself when it closes, so doc must not be used after
    // this call.
    doc->OnCloseDocument();
    Idle();
    EXPECT_FALSE(f->m_wndQuickView.IsVisible());
    EXPECT_EQ(f->GetActiveMapView(), nullptr);
}

TEST_F(MainFrameTest, TheMapListOpensABuiltInMapInPlaceOfTheOpenOnes)
{
    const CBCGToolbarMenuButton* button = MenuButtonOf(Frame()->m_wndToolBar, ID_MAP_LIST);
    ASSERT_NE(button, nullptr);
    // The rows have consecutive IDs, so the offset from ID_OPEN_BUILT_IN_MAP_FIRST is the row of
    // the map: 0 for gothenburg, 1 for hanoi.
    EXPECT_EQ(MenuIds(button->GetMenu()), (std::vector<UINT>{ID_OPEN_BUILT_IN_MAP_FIRST, ID_OPEN_BUILT_IN_MAP_FIRST + 1}));
    char name[64] = {};
    ::GetMenuString(button->GetMenu(), 0, name, sizeof name, MF_BYPOSITION);
    EXPECT_STREQ(name, "gothenburg");
    ::GetMenuString(button->GetMenu(), 1, name, sizeof name, MF_BYPOSITION);
    EXPECT_STREQ(name, "hanoi");

    const std::string builtIn = WriteMap("gothenburg", "gothenburg");
    CTovrinDoc* other = Open(WriteMap("city", "city"));
    ASSERT_NE(other, nullptr);
    // Without the flag the map would be closed with no question, and the Cancel and No answers
    // below would have nothing to answer.
    other->SetModifiedFlag(TRUE);
    // A modified map is offered for saving; Cancel keeps it, and no map opens.
    ModalHook::Reset();
    // The answer has to be queued before the command is sent, because SendMessage returns only
    // after the question has been asked and answered.
    ModalHook::QueueMessageBoxAnswer(IDCANCEL);
    Frame()->SendMessage(WM_COMMAND, ID_OPEN_BUILT_IN_MAP_FIRST);
    ASSERT_EQ(ModalHook::Shown().size(), 1u);
    // rfind with start position 0 can match at the very beginning only, so this tests a prefix;
    // the rest of the text names the document and is left open.
    EXPECT_EQ(ModalHook::Shown()[0].text.rfind("Save changes to ", 0), 0u) << ModalHook::Shown()[0].text;
    // The box type also holds icon bits. The mask keeps the button part: 0x33, for instance, which
    // is Yes/No/Cancel with an exclamation icon, becomes 3, which is MB_YESNOCANCEL.
    EXPECT_EQ(ModalHook::Shown()[0].type & MB_TYPEMASK, MB_YESNOCANCEL);
    ASSERT_EQ(OpenDocumentCount(), 1);
    EXPECT_TRUE(other->IsModified());

    // No closes it unsaved and opens the chosen map.
    ModalHook::Reset();
    ModalHook::QueueMessageBoxAnswer(IDNO);
    Frame()->SendMessage(WM_COMMAND, ID_OPEN_BUILT_IN_MAP_FIRST);
    EXPECT_EQ(ModalHook::Shown().size(), 1u);
    ASSERT_EQ(OpenDocumentCount(), 1);
    // The count was just asserted to be 1, so the first document of the template is the only one.
    // From here on other is closed and must not be used.
    POSITION pos = m_app->m_pDocTemplate->GetFirstDocPosition();
    CDocument* open = m_app->m_pDocTemplate->GetNextDoc(pos);
    EXPECT_EQ(open->GetTitle(), "gothenburg.QLM");
    EXPECT_EQ(open->GetPathName().Find('\\'), -1) << "a path of this machine: " << open->GetPathName().GetString();

    // Chosen again while it is open (and modified), behind another map: it
    // is brought forward as it is, and nothing is asked or closed.
    open->SetModifiedFlag(TRUE);
    // Opened directly and not through the Map List, so it joins the built-in map instead of
    // replacing it, and becomes the active window in front.
    CTovrinDoc* front = Open(WriteMap("city", "city"));
    ASSERT_NE(front, nullptr);
    ModalHook::Reset();
    Frame()->SendMessage(WM_COMMAND, ID_OPEN_BUILT_IN_MAP_FIRST);
    EXPECT_TRUE(ModalHook::Shown().empty());
    EXPECT_EQ(OpenDocumentCount(), 2);
    // Still modified shows that the document was neither saved nor loaded afresh; the pointer
    // comparison below shows that the same object came to the front.
    EXPECT_TRUE(open->IsModified());
    CMDIChildWnd* active = Frame()->MDIGetActive();
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->GetActiveDocument(), open);

    // A row of the table that names no map does nothing.
    Frame()->SendMessage(WM_COMMAND, ID_OPEN_BUILT_IN_MAP_LAST);
    EXPECT_EQ(OpenDocumentCount(), 2);
    // Takes the mark off again so that closing the map after the test raises no save question.
    open->SetModifiedFlag(FALSE);
}

// The standard and Shortest Path toolbars' commands that a map window
// answers, greyed (true) or not as the last idle update left them.
std::vector<bool> MapToolsGreyed(CMainFrame* f)
{
    const struct {
        const CBCGToolBar& bar;
        UINT id;
    } tools[] = {
        {f->m_wndToolBar, ID_FILE_SAVE},
        {f->m_wndToolBar, ID_ZOOM_IN_RECT},
        {f->m_wndToolBar, ID_MOVE_MAP},
        {f->m_wndToolBar, ID_OBJECT_INFORMATION},
        {f->m_wndShortestPathBar, ID_START_POSITION},
        {f->m_wndShortestPathBar, ID_AGENT_POSITION},
        {f->m_wndShortestPathBar, ID_END_POSITION},
    };
    // The results stand in the order of the table, one entry per row, which is what lets a test
    // compare them with a whole vector.
    std::vector<bool> greyed;
    for (const auto& t : tools) {
        const CBCGToolbarButton* button = t.bar.GetButton(t.bar.CommandToIndex(t.id));
        // EXPECT and not ASSERT: GoogleTest's fatal assertions need a function returning void, and
        // this one returns a value. Because the test goes on after a failure here, the next line
        // has to check the pointer once more.
        EXPECT_NE(button, nullptr) << t.id;
        greyed.push_back(button && (button->m_nStyle & TBBS_DISABLED) != 0);
    }
    return greyed;
}

// The map tools are greyed while no map is open, so that a map opened later
// must bring them back: from the Map List's drop-down, from File Open, as a
// second map, and after one of two maps has closed.
TEST_F(MainFrameTest, TheMapToolsComeOnWithEveryMapWindowAndGoOffWithTheLast)
{
    // Seven copies of one value, one for each row of the table in MapToolsGreyed; a row added
    // there needs this number raised.
    const std::vector<bool> off(7, true), on(7, false);
    CMainFrame* f = Frame();
    Idle();
    EXPECT_EQ(MapToolsGreyed(f), off);

    // The Map List button's drop-down, as the user clicks it.
    WriteMap("gothenburg", "gothenburg");
    CBCGToolBar& bar = f->m_wndToolBar;
    // The rectangle is in the bar's own client coordinates, which is also what the mouse messages
    // carry, so no conversion is needed.
    const CPoint centre = bar.GetButton(bar.CommandToIndex(ID_MAP_LIST))->m_rect.CenterPoint();
    bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(centre.x, centre.y));
    bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(centre.x, centre.y));
    // Works only while the popup opened by the click is still up; it fails if the click opened
    // none or the menu lacks this command.
    ASSERT_TRUE(PopupMenuHook::ChooseInOpenPopup(ID_OPEN_BUILT_IN_MAP_FIRST));
    Idle();
    ASSERT_EQ(OpenDocumentCount(), 1);
    EXPECT_EQ(MapToolsGreyed(f), on) << "a map from the Map List";
    f->SendMessage(WM_COMMAND, ID_FILE_CLOSE);
    // The disabled bit on the buttons is set by the idle update, so each opening or closing is
    // followed by an idle pass before the tools are read.
    Idle();
    ASSERT_EQ(OpenDocumentCount(), 0);
    EXPECT_EQ(MapToolsGreyed(f), off);

    auto openMap = [&](const std::string& path) {
        // The dialog runs inside the command, so its answer is queued beforehand: the callback
        // puts the path into the dialog, and IDOK then closes it. The path is captured by value
        // because the callback runs later than the line that creates it.
        ModalHook::QueueDialogAnswer(FILEOPENORD, IDOK,
                                     [path](CObject& d) { static_cast<CFileDialog&>(d).SetChosenPath(path.c_str()); });
        f->SendMessage(WM_COMMAND, ID_FILE_OPEN);
        Idle();
    };
    openMap(WriteMap("city", "city"));
    ASSERT_EQ(OpenDocumentCount(), 1);
    EXPECT_EQ(MapToolsGreyed(f), on) << "a map from File Open";
    CView* first = f->GetActiveMapView();
    openMap(WriteMap("town", "town"));
    ASSERT_EQ(OpenDocumentCount(), 2);
    EXPECT_NE(f->GetActiveMapView(), first);
    EXPECT_EQ(MapToolsGreyed(f), on) << "a second map";

    f->SendMessage(WM_COMMAND, ID_FILE_CLOSE);
    Idle();
    ASSERT_EQ(OpenDocumentCount(), 1);
    // Closing acted on the active window, the second map, so the first is active again. Its view
    // pointer is still valid because that map was open throughout.
    EXPECT_EQ(f->GetActiveMapView(), first);
    EXPECT_EQ(MapToolsGreyed(f), on) << "the map left open";
    f->SendMessage(WM_COMMAND, ID_FILE_CLOSE);
    Idle();
    EXPECT_EQ(MapToolsGreyed(f), off);
}

// The build puts the delivered maps in the installation's map folder, and
// the Map List offers each of them.
TEST_F(TovrinAppTest, WithoutSettingsTheMapListOpensTheDeliveredMaps)
{
    // This test uses the base fixture, which does not write the default settings, so the list has
    // to find the maps by the program's own defaults.
    ASSERT_TRUE(Start());
    const std::pair<UINT, const char*> rows[] = {{ID_OPEN_BUILT_IN_MAP_FIRST, "gothenburg.QLM"},
                                                 {ID_OPEN_BUILT_IN_MAP_FIRST + 1, "hanoi.QLM"}};
    for (const auto& [command, title] : rows) {
        Frame()->SendMessage(WM_COMMAND, command);
        // The count is 1 in the second round too: hanoi takes the place of gothenburg, which was
        // not modified and so closes without a question.
        ASSERT_EQ(OpenDocumentCount(), 1) << title;
        POSITION pos = m_app->m_pDocTemplate->GetFirstDocPosition();
        auto* map = dynamic_cast<CTovrinDoc*>(m_app->m_pDocTemplate->GetNextDoc(pos));
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->GetTitle(), title);
        EXPECT_NE(map->GetTopoLayer(), 0) << "its road graph";
    }
}

// On the delivered map with its road graph current, as the route tools
// leave it, a text typed goes into the map's labels.
TEST_F(TovrinAppTest, AddTextOnTheDeliveredMapStoresTheTextInItsLabels)
{
    ASSERT_TRUE(Start());
    const std::string copy = m_dir.File("delivered");
    // From the sources: other tests open the installed copy, and its lock
    // files come and go while they run.
    std::filesystem::copy(TOVRIN_SOURCE_DIR "/maps/gothenburg", copy, std::filesystem::copy_options::recursive);
    CTovrinDoc* map = Open(copy + "/gothenburg.QLM");
    ASSERT_NE(map, nullptr);
    Idle();
    auto* view = dynamic_cast<CEditLayerView*>(ViewOf(map));
    ASSERT_NE(view, nullptr);
    const short roads = map->GetTopoLayer();
    ASSERT_TRUE(map->IsRoadGraphLayer(roads));
    // Both the current and the remembered layer are set to the road graph, so the text can reach
    // the labels only if the command itself finds the right layer.
    map->SetCurrentLayer(roads);
    view->m_nRememberedLayer = roads;
    CEditLayerDoc* labels = nullptr;
    // Stops at the first layer that is not the road graph and already holds texts. The null check
    // on GetVectorLayer has to stand before GetTextCount, since a layer need not be a vector
    // layer.
    for (int i = 0; i < map->GetLayerCount() && !labels; ++i)
        if (!map->IsRoadGraphLayer(i) && map->GetVectorLayer(i) && map->GetVectorLayer(i)->GetTextCount() > 0)
            labels = map->GetVectorLayer(i);
    ASSERT_NE(labels, nullptr);
    const int texts = labels->GetTextCount();

    EXPECT_TRUE(StateOf(Frame(), ID_ADD_TEXT).enabled);
    Frame()->SendMessage(WM_COMMAND, ID_ADD_TEXT);
    CRect client;
    view->GetClientRect(&client);
    // The middle of the client area is certain to be inside the view, whatever size the window
    // has.
    const LPARAM at = MAKELPARAM(client.Width() / 2, client.Height() / 2);
    view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    view->SendMessage(WM_LBUTTONUP, 0, at);
    for (char c : std::string("Kiosk"))
        view->SendMessage(WM_CHAR, static_cast<WPARAM>(c), 1);
    // Character 10, a line feed, ends the input; the labels are counted after it and must have
    // grown by exactly one.
    view->SendMessage(WM_CHAR, 10, 1);
    EXPECT_EQ(labels->GetTextCount(), texts + 1);
    // Typing has changed the map. MFC's CloseAllDocuments closes without asking, so no save
    // question is raised when the test ends.
    m_app->CloseAllDocuments(FALSE);
}

// The build puts the help page beside the program; Help Topics opens it
// through the shell, and says so when a program has none.
TEST_F(MainFrameTest, HelpTopicsOpensTheHelpPageBesideTheProgram)
{
    const std::string installed = GetProgramFolder() + "tovrin.html";
    EXPECT_EQ(m_app->GetHelpFilePath(), installed);
    std::ifstream page(installed, std::ios::binary);
    std::ifstream source(TOVRIN_SOURCE_DIR "/app/help/tovrin.html", std::ios::binary);
    ASSERT_TRUE(page && source);
    // Both files are opened in binary mode and read through stream-buffer iterators, which skip no
    // whitespace, so this is a comparison byte for byte.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(page), {}),
              std::string(std::istreambuf_iterator<char>(source), {}))
        << "the build installs the page as written";

    // The list of calls is shared by the whole process; emptying it first makes the count of 1
    // below speak for this command alone.
    ResetShellExecuteCalls();
    Frame()->SendMessage(WM_COMMAND, ID_HELP_FINDER);
    EXPECT_TRUE(ModalHook::Shown().empty());
    ASSERT_EQ(ShellExecuteCalls().size(), 1u);
    EXPECT_EQ(ShellExecuteCalls()[0].operation, "open");
    EXPECT_EQ(ShellExecuteCalls()[0].resolvedPath, installed);

    // A desktop with no program for web pages: its opener fails.
    const std::string opener = m_dir.Write("no-viewer.sh", "#!/bin/sh\nexit 3\n");
    ::chmod(opener.c_str(), 0700);
    SetDocumentOpener(opener);
    Frame()->SendMessage(WM_COMMAND, ID_HELP_FINDER);
    SetDocumentOpener("");
    ASSERT_NE(ModalHook::LastShown(), nullptr);
    EXPECT_EQ(ModalHook::LastShown()->text,
              "Cannot open the help page: no program on this computer is set to show it.\nThe page is " + installed + ".");
}

// The help page speaks of the menus and tools in the words the program
// shows: every item of the map window's menus and the tip of every toolbar
// button stand in it.
TEST_F(MainFrameTest, TheHelpPageUsesTheWordsOfTheMenusAndTools)
{
    std::ifstream file(GetProgramFolder() + "tovrin.html", std::ios::binary);
    const std::string page(std::istreambuf_iterator<char>(file), {});
    ASSERT_FALSE(page.empty());
    // Turns a menu text into the words a reader sees. "&Print...\tCtrl+P" loses the tab and
    // shortcut, then the ampersand, then the three dots, and becomes "Print". The shortcut has to
    // go first, or the dots would not be at the end.
    auto shown = [](std::string text) {
        text = text.substr(0, text.find('\t'));
        std::erase(text, '&');
        if (text.ends_with("..."))
            text.resize(text.size() - 3);
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        return text;
    };
    // A std::function, because the lambda has to call itself for submenus and needs a name with a
    // known type to do so.
    std::function<void(HMENU)> walk = [&](HMENU menu) {
        for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
            char text[256] = "";
            ::GetMenuString(menu, i, text, sizeof text, MF_BYPOSITION);
            const UINT id = ::GetMenuItemID(menu, i);
            // An ID of 0 alone does not mark a separator, since an item that opens a submenu may
            // have it as well. Only a 0 without a submenu is skipped, so submenu titles are still
            // looked up in the page.
            if (id == ID_FILE_MRU_FILE1 || (id == 0 && !::GetSubMenu(menu, i)))
                continue; // the recent files show their names; separators
            EXPECT_NE(page.find(shown(text)), std::string::npos) << shown(text);
            if (HMENU sub = ::GetSubMenu(menu, i))
                walk(sub);
        }
    };
    HMENU menu = ::LoadMenu(nullptr, MAKEINTRESOURCE(IDR_MAPLISTTYPE));
    ASSERT_NE(menu, nullptr);
    walk(menu);
    ::DestroyMenu(menu);

    for (UINT bar : {IDR_MAINFRAME, IDR_SHORTEST_PATH_BAR, IDR_NEAREST_N1_BAR, IDR_NEAREST_1N_BAR, IDR_RELATION_BAR,
                     IDR_EDIT_POINT_BAR})
        for (UINT command : FindToolBarResource(bar)->Commands()) {
            const std::string prompt = FindStringResource(command);
            // The string holds the status bar prompt, a line break and then the tip. Without a
            // line break find gives npos, and npos + 1 wraps round to 0, so the whole string is
            // taken as the tip.
            const std::string tip = prompt.substr(prompt.find('\n') + 1);
            EXPECT_NE(page.find(tip), std::string::npos) << tip;
        }
}

// The help page says where the delivered maps' data come from, and what the
// program does where it once said otherwise.
TEST_F(MainFrameTest, TheHelpPageNamesTheMapDataAndTheProgramsWays)
{
    std::ifstream file(GetProgramFolder() + "tovrin.html", std::ios::binary);
    const std::string page(std::istreambuf_iterator<char>(file), {});
    ASSERT_FALSE(page.empty());
    for (const char* said : {"Map data &copy; OpenStreetMap contributors, ODbL 1.0", "8-bit VNI",
                             "offered for saving first", "asks first whether to save"})
        EXPECT_NE(page.find(said), std::string::npos) << said;
    for (const char* unsaid : {"without asking", "renames"})
        EXPECT_EQ(page.find(unsaid), std::string::npos) << unsaid;
}

TEST_F(MainFrameTest, HelpTopicsSaysSoWhenThereIsNoHelpFile)
{
    // A std::string and not a literal, because argv needs writable characters. It lives to the end
    // of the test, so the pointer handed to the application stays good.
    std::string name = "tovrin-without-help";
    char* argv[] = {name.data()};
    // The help path follows from the program's name, so a name without a page beside it leads to
    // the missing-file message. The expected text asks GetHelpFilePath() for the same path.
    m_app->SetCommandLine(1, argv);
    Frame()->SendMessage(WM_COMMAND, ID_HELP_FINDER);
    ASSERT_EQ(ModalHook::Shown().size(), 1u);
    EXPECT_EQ(ModalHook::Shown()[0].text, "Cannot find the help file " + m_app->GetHelpFilePath() + ".");
}

TEST_F(MainFrameTest, ClosingTheFrameSavesTheBarsAndTheLibrarysParameters)
{
    CBCGToolBar::SetShowTooltips(FALSE);
    Frame()->SendMessage(WM_CLOSE);
    // The frame has been closed by hand, so the fixture's record that the program runs has to be
    // cleared as well. ExitInstance and the release of the application then follow in the order of
    // a normal exit.
    m_running = false;
    m_app->ExitInstance();
    m_app.reset();
    // The flag is static and outlives the application. Setting it to TRUE here means that the
    // FALSE found after the next start can only have come from the saved settings.
    CBCGToolBar::SetShowTooltips(TRUE);
    SettingsStore& store = SettingsStore::Get();
    for (int index = 1; index <= 7; ++index)
        EXPECT_TRUE(store.KeyExists(CString(CONTROL_BARS_KEY) + "\\BCGToolBar-" + std::to_string(index).c_str()))
            << index;
    ASSERT_TRUE(Start());
    EXPECT_FALSE(CBCGToolBar::GetShowTooltips());
    // Put back because the static flag would otherwise carry over into later tests in the same
    // process.
    CBCGToolBar::SetShowTooltips(TRUE);
}

} // namespace

/*
 * Drives map windows as a user would, through commands, keys, mouse and wheel, and checks what the
 * window, its search bar, its map view and the database make of it. Each test begins with OpenCity
 * and then reaches the open map through m_doc, Window() and MapView(). An answer to a modal dialog
 * has to be queued before the command that opens it, and its callback runs while the dialog is up.
 * Later tests close and reopen maps to see what outlives a window: the hidden search bar and saved
 * rows do, unsaved rows do not.
 */
#include "app/shell/CChildFrame.h"

#include "tests/app/MapWindowFixture.h"

#include "app/search/CFormSearch.h"
#include "app/shell/CMainFrame.h"
#include "app/map/CTovrinDoc.h"
#include "app/views/MapWindowHost.h"
#include "app/mapfiles/mapfiles.h"
#include "app/shell/programresources.h"
#include "app/shell/resource.h"

#include "engine/views/CEditLayerView.h"
#include "engine/views/CScrollMapView.h"
#include "engine/geometry/units.h"

#include "routing/CTopoLayerProcessView.h"

#include "platform/base/ModalHook.h"
#include "platform/gdi/framework/CPageSetupDialog.h"
#include "platform/ui/framework/CDialog.h"
#include "platform/ui/framework/CMenu.h"
#include "platform/ui/framework/CMDIChildWnd.h"
#include "platform/ui/winapi/shellapi.h"
#include "platform/ui/winapi/windowapi.h"
#include "tests/platform/ui/WindowTestSupport.h"
#include "tests/support/AttributeDatabase.h"

#include <filesystem>
#include <functional>

namespace {

TEST_F(MapWindowTest, AMapWindowHasItsStatusBarAndItsSearchBarDockedLeft)
{
    OpenCity();
    CChildFrame* window = Window();
    // Comparing with the whole mask demands every one of these bits; a test for non-zero would
    // pass with a single one.
    EXPECT_EQ(window->GetStyle() & (WS_CHILD | WS_MAXIMIZE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME),
              WS_CHILD | WS_MAXIMIZE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME);

    // The panes' ids; the route view writes its texts into panes 1 to 3
    // on every paint of the map.
    CStatusBar& status = window->GetStatusBar();
    ASSERT_EQ(status.GetCount(), 4);
    EXPECT_EQ(status.GetItemID(0), ID_SEPARATOR);
    // The three ids are consecutive, so pane 1 has ID_INDICATOR_DISTANCE itself and pane 3 has
    // that id plus 2.
    for (int pane = 1; pane <= 3; ++pane)
        EXPECT_EQ(status.GetItemID(pane), ID_INDICATOR_DISTANCE + pane - 1);
    // The unit is set before the paint, because painting is what writes its name into pane 2.
    // UpdateWindow then paints at once instead of leaving it to the message loop.
    m_doc->m_nUnitType = 2;
    MapView()->Invalidate();
    MapView()->UpdateWindow();
    EXPECT_STREQ(status.GetPaneText(1), "Distance 0.000") << "no route yet";
    EXPECT_STREQ(status.GetPaneText(2), GetUnitName(UnitCodeFromIndex(2)));
    EXPECT_STREQ(status.GetPaneText(3), "Crosses 0");

    CSearchBar& bar = window->GetSearchBar();
    EXPECT_EQ(bar.GetDlgCtrlID(), static_cast<int>(IDW_SEARCH_BAR));
    EXPECT_TRUE(bar.IsVisible());
    EXPECT_FALSE(bar.IsFloating());
    // The parent tells the side: a bar that does not float could still be docked at another edge.
    EXPECT_EQ(bar.GetParent()->GetDlgCtrlID(), static_cast<int>(AFX_IDW_DOCKBAR_LEFT));
    EXPECT_EQ(window->GetMapView(), MapView()) << "the map view, not the search form";
}

// The result list fills the search form's pane from the first showing on,
// not only after the window is resized.
TEST_F(MapWindowTest, TheSearchResultsFillTheirPaneFromTheStart)
{
    OpenCity();
    CFormSearch* form = Window()->GetSearchBar().GetFormSearch();
    ASSERT_NE(form, nullptr);
    CRect client;
    form->GetClientRect(&client);
    // Without this room to grow, the checks below would hold even for a list that was never
    // resized.
    ASSERT_GT(client.Height(), form->m_sizeInitial.cy) << "a pane taller than the form's template";
    ASSERT_GT(client.Width(), form->m_sizeInitial.cx);
    CRect list;
    form->m_lstResults.GetWindowRect(&list);
    // GetWindowRect answers in screen coordinates, while m_rcList and m_rcButton are compared in
    // those of the form.
    form->ScreenToClient(&list);
    // The list's edge moves by as much as the pane exceeds the template. With a template 200 high,
    // a pane of 500 and a list ending at 150, the list must now end at 450.
    EXPECT_EQ(list.bottom, form->m_rcList.bottom + client.Height() - form->m_sizeInitial.cy);
    EXPECT_EQ(list.right, form->m_rcList.right + client.Width() - form->m_sizeInitial.cx);
    CRect button;
    form->m_btnSearch.GetWindowRect(&button);
    form->ScreenToClient(&button);
    EXPECT_EQ(client.bottom - button.bottom, form->m_sizeInitial.cy - form->m_rcButton.bottom)
        << "the button keeps its distance to the bottom";
}

// What a modal dialog uncovers is painted again: the whole map, when the
// dialog moves and when it closes.
TEST_F(MapWindowTest, TheMapBehindAModalDialogIsPaintedAgainWhenItMovesOrCloses)
{
    OpenCity();
    CRect client;
    MapView()->GetClientRect(&client);
    // True only when the area waiting for paint is the whole client area; a strip uncovered by the
    // dialog is not enough.
    auto wholeMapToPaint = [&] {
        CRect invalid;
        MapView()->GetUpdateRect(&invalid, FALSE);
        return invalid == client;
    };
    bool afterMove = false;
    ModalHook::QueueDialogAnswer(IDD_CONFIGURATION, IDCANCEL, [&](CObject& d) {
        auto& dialog = dynamic_cast<CDialog&>(d);
        // Clears whatever already waits for paint, so that what is found after the move was caused
        // by the move.
        MapView()->ValidateRect(nullptr);
        CRect at;
        dialog.GetWindowRect(&at);
        // SWP_NOSIZE makes the two zeros for the size count for nothing, so the dialog only moves.
        dialog.SetWindowPos(nullptr, at.left + 40, at.top + 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        afterMove = wholeMapToPaint();
        // Cleared once more, so that the check after the command sees only what closing the dialog
        // brought.
        MapView()->ValidateRect(nullptr);
    });
    Command(ID_CONFIGURATION);
    EXPECT_TRUE(afterMove);
    EXPECT_TRUE(wholeMapToPaint()) << "after the dialog closed";
}

TEST_F(MapWindowTest, OpeningFillsTheLayerListAndMakesTheFirstTableCurrent)
{
    OpenCity();
    EXPECT_EQ(Tables(), (std::vector<std::string>{"Areas +", "places +", "streets +"}));
    // The current layer is an index into the document's layers, not a row of the list: Areas is
    // the list's row 0 but the document's layer 2.
    EXPECT_EQ(m_doc->GetCurrentLayer(), 2) << "Areas sorts first";
    EXPECT_EQ(MapView()->m_nRememberedLayer, 2);
    EXPECT_EQ(Window()->GetSearchBar().GetOutBar().GetMapDocument(), m_doc);
    ASSERT_NE(Window()->GetAttributeDatabase(), nullptr);
    EXPECT_EQ(GetMapWindowHost(MapView())->GetAttributeDatabase(), Window()->GetAttributeDatabase())
        << "the route view's object information reads the bar's database";
}

TEST_F(MapWindowTest, AMapWhoseLayersNameNoTableKeepsTheCurrentLayerOfItsRecord)
{
    OpenCity(false);
    // With no linked layer there is no first table to make current, so the layer stays at 0.
    EXPECT_EQ(m_doc->GetLinkedLayers().GetSize(), 0);
    EXPECT_EQ(m_doc->GetCurrentLayer(), 0);
}

TEST_F(MapWindowTest, MapAndRouteCommandsReachTheMapViewWhileTheSearchFormIsActive)
{
    OpenCity();
    CChildFrame* window = Window();
    auto* view = dynamic_cast<CTopoLayerProcessView*>(MapView());
    ASSERT_NE(view, nullptr);
    window->SetActiveView(window->GetSearchBar().GetFormSearch(), FALSE);
    // The test rests on this: were the map view still active, the commands would reach it without
    // any help from the frame.
    ASSERT_NE(window->GetActiveView(), view);

    const double scale = view->GetScale();
    Command(ID_VIEW_ZOOM_IN);
    EXPECT_GT(view->GetScale(), scale);
    Command(ID_VIEW_ZOOM_OUT);
    EXPECT_DOUBLE_EQ(view->GetScale(), scale);

    Command(ID_MOVE_MAP);
    // Only the navigation bits are compared, since the mode word may hold other bits as well.
    EXPECT_EQ(view->m_dwToolMode & TOOL_NAVIGATION_MASK, TOOL_PAN);
    EXPECT_EQ(StateOf(window, ID_MOVE_MAP).check, 1) << "the view's update handler answers";
    Command(ID_BEST_WAY);
    EXPECT_TRUE(StateOf(window, ID_BEST_WAY).check);

    // Configuration is the document's, with the search form active too.
    ModalHook::QueueDialogAnswer(IDD_CONFIGURATION, IDCANCEL);
    Command(ID_CONFIGURATION);
    ASSERT_NE(ModalHook::LastShown(), nullptr);
    EXPECT_EQ(ModalHook::LastShown()->dialogId, IDD_CONFIGURATION);

    // Page Setup is the menu's 57606 and opens the view's page setup.
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_MAPLISTTYPE));
    CMenu* file = menu.GetSubMenu(0);
    ASSERT_NE(file, nullptr);
    // GetMenuState returns 0xFFFFFFFF for an item that is not there, so this line asks that the
    // first id be in the menu and the next line that the second be absent.
    EXPECT_NE(file->GetMenuState(ID_FILE_PRINT_SETUP, MF_BYCOMMAND), 0xFFFFFFFFu);
    EXPECT_EQ(file->GetMenuState(ID_FILE_PAGE_SETUP, MF_BYCOMMAND), 0xFFFFFFFFu);
    ModalHook::QueueDialogAnswer(PAGESETUPDLGORD, IDCANCEL);
    Command(ID_FILE_PRINT_SETUP);
    ASSERT_NE(ModalHook::LastShown(), nullptr);
    EXPECT_EQ(ModalHook::LastShown()->dialogId, PAGESETUPDLGORD);

    // 32914 and 32915 do nothing, and are no command of the view.
    EXPECT_TRUE(StateOf(window, 32914).enabled);
    Command(32914);
    EXPECT_FALSE(CChildFrame::IsMapViewCommand(32915));
}

// The keys reach the map where Qt delivers them: the map has the keyboard
// once it has opened, and a click on it gives it the keyboard, also back
// from the search box.
TEST_F(MapWindowTest, TheMapHasTheKeysWhenItOpensAndAfterAClickOnIt)
{
    OpenCity();
    // Lets events still waiting from the opening arrive before the first key is sent.
    ProcessEvents();
    CScrollMapView* view = MapView();
    CEdit& keyword = Window()->GetSearchBar().GetFormSearch()->m_edtKeyword;
    auto clickMap = [&] {
        SendMouse(view->m_hWnd, QEvent::MouseButtonPress, POINT{60, 60}, Qt::LeftButton, Qt::LeftButton);
        // The last argument is the set of buttons still held: the left one during the press, none
        // on the release.
        SendMouse(view->m_hWnd, QEvent::MouseButtonRelease, POINT{60, 60}, Qt::LeftButton, Qt::NoButton);
        ProcessEvents();
    };
    // The first step does nothing beforehand, so it sees the focus as opening left it. The third
    // moves the focus to the search box first, so its click has to win it back.
    const struct {
        const char* after;
        std::function<void()> before;
        int key;
        double down; // the sign of the map's move down
    } steps[] = {
        {"the map opened", [] {}, Qt::Key_PageDown, 1},
        {"a click on the map", clickMap, Qt::Key_Up, -1},
        {"a click from the search box", [&] { keyword.SetFocus(); clickMap(); }, Qt::Key_Down, 1},
    };
    for (const auto& step : steps) {
        step.before();
        EXPECT_EQ(::GetFocus(), view->m_hWnd) << step.after;
        // Read after the step's preparation, so that only the key's own effect is measured.
        const double top = view->m_rcWorld.top;
        ASSERT_TRUE(PressKeyAtQtFocus(step.key)) << step.after;
        // The factor turns both directions into one check: after Key_Up the top has become
        // smaller, and the negative difference times -1 is positive.
        EXPECT_GT((view->m_rcWorld.top - top) * step.down, 0.0) << step.after;
    }
}

// The wheel turns the map under the pointer while the search box keeps the
// keyboard: it scrolls, and with Ctrl it zooms.
TEST_F(MapWindowTest, TheWheelTurnsTheMapUnderThePointerWhileTheSearchBoxHasTheKeys)
{
    OpenCity();
    CScrollMapView* view = MapView();
    CEdit& keyword = Window()->GetSearchBar().GetFormSearch()->m_edtKeyword;
    keyword.SetFocus();
    const double top = view->m_rcWorld.top;
    const double scale = view->GetScale();
    // A delta of 120 is one notch of the wheel. The negative one scrolls down, so the top of the
    // visible world grows.
    SendWheel(view->m_hWnd, POINT{60, 60}, -120);
    EXPECT_GT(view->m_rcWorld.top, top);
    SendWheel(view->m_hWnd, POINT{60, 60}, 120, Qt::ControlModifier);
    // One notch with Ctrl doubles the scale; the scroll before it must have left the scale alone.
    EXPECT_DOUBLE_EQ(view->GetScale(), scale * 2);
    EXPECT_EQ(::GetFocus(), keyword.m_hWnd);
}

// The menus show the shortcuts, and the keys run their commands wherever
// the map window has the keyboard.
TEST_F(MapWindowTest, TheShortcutsShownInTheMenusRunTheirCommands)
{
    OpenCity();
    ProcessEvents();
    CScrollMapView* view = MapView();
    const double opened = view->GetScale();
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    // The steps build on one another, each halving or doubling the scale that the last one left:
    // 0.5, 1, 2, 1, 2. Their order therefore matters. Plus is sent with Shift as well, as on
    // keyboards where it shares the key with the equals sign.
    const struct {
        const char* keys;
        int key;
        Qt::KeyboardModifiers modifiers;
        double scale; // the scale after the keys, as a share of the opening one
    } zooms[] = {
        {"Ctrl+-", Qt::Key_Minus, ctrl, 0.5},
        {"Ctrl++", Qt::Key_Plus, ctrl | Qt::ShiftModifier, 1},
        {"Ctrl+=", Qt::Key_Equal, ctrl, 2},
        {"Ctrl+- on the keypad", Qt::Key_Minus, ctrl | Qt::KeypadModifier, 1},
        {"Ctrl++ on the keypad", Qt::Key_Plus, ctrl | Qt::KeypadModifier, 2},
    };
    for (const auto& zoom : zooms) {
        ASSERT_TRUE(PressKeyAtQtFocus(zoom.key, zoom.modifiers)) << zoom.keys;
        EXPECT_DOUBLE_EQ(view->GetScale(), opened * zoom.scale) << zoom.keys;
    }
    ASSERT_TRUE(PressKeyAtQtFocus(Qt::Key_0, ctrl));
    // The keys above left twice the opening scale, so this result cannot be a leftover of theirs.
    EXPECT_LT(view->GetScale(), opened / 4) << "Ctrl+0 fits the whole map in the window";

    // Emptied first, so that the single call counted below belongs to F1.
    ResetShellExecuteCalls();
    ASSERT_TRUE(PressKeyAtQtFocus(Qt::Key_F1));
    EXPECT_EQ(ShellExecuteCalls().size(), 1u) << "F1 opens the help page";

    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_MAPLISTTYPE));
    // Looks through the popup menus for the command and gives the item's text. A command found in
    // none of them gives an empty text, which fails the comparison.
    auto itemText = [&](UINT id) {
        CString text;
        for (int i = 0; i < menu.GetMenuItemCount(); ++i)
            if (CMenu* popup = menu.GetSubMenu(i); popup && popup->GetMenuString(id, text, MF_BYCOMMAND) > 0)
                return std::string(text);
        return std::string();
    };
    // The ampersand marks the letter to be underlined, and the part after the tab is the shortcut
    // shown at the right of the item.
    const struct {
        UINT command;
        const char* shown;
    } items[] = {
        {ID_VIEW_ZOOM_IN, "Zoom &In\tCtrl++"},        {ID_VIEW_ZOOM_OUT, "Zoom &Out\tCtrl+-"},
        {ID_VIEW_FIT_IN_WINDOW, "&Fit in Window\tCtrl+0"}, {ID_HELP_FINDER, "&Help Topics\tF1"},
        {ID_FILE_CLOSE, "&Close Map\tCtrl+W"},         {ID_APP_EXIT, "E&xit\tCtrl+Q"},
        {ID_FILE_OPEN, "&Open Map...\tCtrl+O"},        {ID_FILE_SAVE, "&Save Map\tCtrl+S"},
        {ID_FILE_PRINT, "&Print...\tCtrl+P"},
    };
    for (const auto& item : items)
        EXPECT_EQ(itemText(item.command), item.shown);

    // These two keys come last, because the first closes the map that the checks above use and the
    // second ends the program.
    ASSERT_TRUE(PressKeyAtQtFocus(Qt::Key_W, ctrl));
    ProcessEvents();
    EXPECT_EQ(OpenDocumentCount(), 0) << "Ctrl+W closes the map";
    ASSERT_TRUE(PressKeyAtQtFocus(Qt::Key_Q, ctrl));
    ProcessEvents();
    // Either sign will do: the application no longer has a main window, or the object is left
    // without a window handle.
    EXPECT_TRUE(!m_app->m_pMainWnd || !m_app->m_pMainWnd->GetSafeHwnd()) << "Ctrl+Q ends the program";
}

TEST_F(MapWindowTest, TheSearchBarIsToggledAndStaysHiddenForTheNextWindow)
{
    OpenCity();
    CommandState state = StateOf(Window(), ID_TOGGLE_SEARCH_BAR);
    EXPECT_TRUE(state.enabled);
    EXPECT_EQ(state.check, 1);
    EXPECT_EQ(StateOf(Window(), ID_VIEW_STATUS_BAR).check, 1);

    Command(ID_TOGGLE_SEARCH_BAR);
    EXPECT_FALSE(Window()->GetSearchBar().IsVisible()) << "at once";
    EXPECT_EQ(StateOf(Window(), ID_TOGGLE_SEARCH_BAR).check, 0);

    Command(ID_FILE_CLOSE);
    EXPECT_EQ(OpenDocumentCount(), 0);
    // A new window is made here, so the hidden state must have been kept outside the closed one.
    Reopen();
    EXPECT_FALSE(Window()->GetSearchBar().IsVisible());
    Command(ID_TOGGLE_SEARCH_BAR);
    EXPECT_TRUE(Window()->GetSearchBar().IsVisible());
}

// The "places" rows of the database as stored.
std::vector<std::vector<std::string>> PlaceRows(const std::string& database)
{
    // Each row comes back as a list with one text, the id. The order makes the result fit for
    // direct comparison.
    return ReadStoredRows(database, "SELECT \"VemOra_GraphicID\" FROM \"places\" ORDER BY 1");
}

TEST_F(MapWindowTest, CloseNeverAsksAndRollsTheMapsRowsBackWhileSaveMapCommitsThem)
{
    OpenCity();
    // Cuts off the dot and the three letters of the extension, so that .cfg and .fvr can be put in
    // their place.
    const std::string stem = m_path.substr(0, m_path.size() - 4);
    // Layer 0 is "places". The record goes to the current layer, and opening has made Areas
    // current, so this has to come first.
    m_doc->SetCurrentLayer(0);
    ASSERT_TRUE(m_doc->AddAttributeRecord(77, "new", "", "", ""));
    // Marks the document as changed, so that the missing question cannot be put down to a document
    // with nothing to save.
    m_doc->SetModifiedFlag(TRUE);
    Command(ID_FILE_CLOSE);
    EXPECT_EQ(OpenDocumentCount(), 0);
    EXPECT_EQ(ModalHook::LastShown(), nullptr) << "no question to save";
    // Row 77 is gone: only the row from before is stored.
    EXPECT_EQ(PlaceRows(m_databasePath), (std::vector<std::vector<std::string>>{{"1"}}));
    EXPECT_TRUE(std::filesystem::exists(stem + ".cfg")) << "the search bar writes the map's files";
    EXPECT_TRUE(std::filesystem::exists(stem + ".fvr"));

    Reopen();
    // Set again, because reopening made Areas current once more.
    m_doc->SetCurrentLayer(0);
    ASSERT_TRUE(m_doc->AddAttributeRecord(78, "new", "", "", ""));
    m_doc->SetModifiedFlag(TRUE);
    Command(ID_FILE_SAVE);
    EXPECT_FALSE(m_doc->IsModified());
    EXPECT_EQ(ModalHook::LastShown(), nullptr);
    Command(ID_FILE_CLOSE);
    // Row 78 outlives the close because the save came first, and 77 has not come back.
    EXPECT_EQ(PlaceRows(m_databasePath), (std::vector<std::vector<std::string>>{{"1"}, {"78"}}));
}

} // namespace

namespace {

TEST_F(MapWindowTest, ClosingOneOfTwoMapWindowsLeavesTheOtherTheActiveMapView)
{
    OpenCity();
    // Kept aside because the second opening makes m_doc and MapView() stand for the new map.
    CTovrinDoc* first = m_doc;
    CView* firstView = MapView();
    // The second map needs a path of its own, and its ini file is copied under the same new name.
    std::filesystem::copy_file(m_path, m_dir.File("maps/city/town.QLM"));
    std::filesystem::copy_file(m_dir.File("maps/city/city.ini"), m_dir.File("maps/city/town.ini"));
    m_path = m_dir.File("maps/city/town.QLM");
    Reopen();
    EXPECT_EQ(Frame()->GetActiveMapView(), MapView());
    Command(ID_FILE_CLOSE);
    Idle();
    EXPECT_EQ(OpenDocumentCount(), 1);
    EXPECT_EQ(Frame()->GetActiveMapView(), firstView);
    EXPECT_EQ(Frame()->GetQuickViewBar()->GetView(), firstView);
    // The helpers work on m_doc, whose document has just been closed, so it is pointed back at the
    // map still open.
    m_doc = first;
    // Row 1 of the sorted list is "places", which is layer 0 of the document. Unticking it must
    // therefore hide layer 0 of the first map, which shows that its search bar still works.
    Tick(1, false);
    EXPECT_FALSE(m_doc->IsLayerVisible(0));
}

} // namespace

/*
 * Runs the main window: it creates and docks the toolbars, floats the quick-view bar, restores and
 * saves their layout, opens the built-in maps and switches the route method. Creation follows a
 * fixed order: bars first, then the drop-down buttons put into the standard toolbar, then docking,
 * then the saved states, and last the starting method. The current method is kept as the text of
 * the method button; the update handlers read it back from there, while SelectMethod also writes
 * the method code into the active route view. Menu commands, toolbar toggles and the reset message
 * lead into the same few helpers.
 */
#include "app/shell/CMainFrame.h"

#include "app/shell/CSplashWnd.h"
#include "app/shell/CTovrinApp.h"
#include "app/map/CTovrinDoc.h"
#include "app/outbar/LayerListHost.h"
#include "app/shell/appfolders.h"
#include "app/shell/programresources.h"

#include "routing/CTopoLayerProcessView.h"

#include "engine/stringutil.h"

#include "platform/base/msgbox.h"
#include "platform/base/winpath.h"
#include "platform/ui/framework/CBCGPopupMenu.h"
#include "platform/ui/framework/CBCGToolbarComboBoxButton.h"
#include "platform/ui/framework/CBCGToolbarCustomize.h"
#include "platform/ui/framework/CBCGToolbarMenuButton.h"
#include "platform/ui/framework/CCmdUI.h"
#include "platform/ui/framework/CDocTemplate.h"
#include "platform/ui/framework/CMenu.h"
#include "platform/ui/framework/CMultiDocTemplate.h"
#include "platform/ui/framework/CView.h"
#include "platform/ui/framework/bcgmessages.h"
#include "platform/ui/winapi/dialogtypes.h"
#include "platform/ui/winapi/windowapi.h"

#include <algorithm>
#include <iterator>

// A row's index is also its command offset: row 1 is opened by ID_OPEN_BUILT_IN_MAP_FIRST + 1.
// Paths are relative to the map folder, and a row that starts with a zero character is skipped by
// the menu and refused by the open command.
const char BUILT_IN_MAP_LIST[BUILT_IN_MAP_COUNT][260] = {
    "gothenburg\\gothenburg.QLM",
    "hanoi\\hanoi.QLM",
};

IMPLEMENT_DYNAMIC(CMainFrame, CBCGMDIFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CBCGMDIFrameWnd)
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_WM_SIZE()
    ON_WM_SHOWWINDOW()
    ON_COMMAND(ID_HELP_FINDER, OnHelpFinder)
    ON_COMMAND(ID_VIEW_CUSTOMIZE, OnViewCustomize)
    ON_COMMAND_EX(ID_VIEW_QUICKVIEW, OnBarCheck)
    ON_UPDATE_COMMAND_UI(ID_VIEW_QUICKVIEW, OnUpdateQuickView)
    ON_COMMAND_RANGE(ID_OPEN_BUILT_IN_MAP_FIRST, ID_OPEN_BUILT_IN_MAP_LAST, OnOpenMapFromList)
    ON_COMMAND(ID_MAP_LIST, OnMapListButton)
    ON_COMMAND_RANGE(ID_VIEW_USER_TOOLBAR1, ID_VIEW_USER_TOOLBAR10, OnViewUserToolbar)
    ON_UPDATE_COMMAND_UI_RANGE(ID_VIEW_USER_TOOLBAR1, ID_VIEW_USER_TOOLBAR10, OnUpdateViewUserToolbar)
    ON_REGISTERED_MESSAGE(BCGM_TOOLBARMENU, OnToolbarContextMenu)
    ON_REGISTERED_MESSAGE(BCGM_CUSTOMIZEHELP, OnHelpCustomizeToolbars)
    ON_REGISTERED_MESSAGE(BCGM_RESETTOOLBAR, OnToolbarReset)
    ON_COMMAND(ID_METHOD_NONE, OnMethodNone)
    ON_COMMAND(ID_METHOD_SHORTEST_PATH, OnMethodShortestPath)
    ON_COMMAND(ID_METHOD_NEAREST_N_TO_ONE, OnMethodNearestN1)
    ON_COMMAND(ID_METHOD_NEAREST_ONE_TO_N, OnMethodNearest1N)
    ON_COMMAND(ID_METHOD_RELATION, OnMethodRelation)
    ON_COMMAND(ID_METHOD_EDIT_POINT, OnMethodEditPoint)
    ON_UPDATE_COMMAND_UI_RANGE(ID_METHOD_NONE, ID_METHOD_RELATION, OnUpdateMethod)
    ON_UPDATE_COMMAND_UI(ID_METHOD_EDIT_POINT, OnUpdateMethod)
    ON_COMMAND(ID_SELECT_METHOD, OnSelectMethod)
    ON_UPDATE_COMMAND_UI(ID_SELECT_METHOD, OnUpdateSelectMethod)
    ON_COMMAND_RANGE(ID_TOGGLE_SHORTEST_PATH_BAR, ID_TOGGLE_RELATION_BAR, OnToggleMethodToolbar)
    ON_UPDATE_COMMAND_UI_RANGE(ID_TOGGLE_SHORTEST_PATH_BAR, ID_TOGGLE_RELATION_BAR, OnUpdateToggleMethodToolbar)
END_MESSAGE_MAP()

namespace {

// The context menu's items 32780 to 32789 stand for user-defined toolbars 0 to 9.
constexpr UINT kUserToolbarItemLast = ID_VIEW_USER_TOOLBAR10;

// The quick-view bar floats this far in from the desktop's right and top
// edges, and is this large.
constexpr int kQuickViewFromRight = 200;
constexpr int kQuickViewFromTop = 300;
constexpr int kQuickViewSize = 200;

// The method commands: title, method code, and the toolbar each shows.
struct MethodCommand {
    UINT id;
    UINT titleId;
    int method;
    // A pointer to member, since the table exists once and outside any frame; the handlers bind it
    // to their own frame with this->*.
    CBCGToolBar CMainFrame::*bar; // nullptr: none
};

// The title does double duty: it is shown on the method button and later compared with the
// button's text to find the current method. Two rows with the same title could not be told apart.
const MethodCommand kMethods[] = {
    {ID_METHOD_NONE, IDS_SELECT_METHOD, static_cast<int>(ROUTE_METHOD_NONE), nullptr},
    {ID_METHOD_SHORTEST_PATH, IDS_SHORTEST_PATH, static_cast<int>(ROUTE_METHOD_SHORTEST_PATH),
     &CMainFrame::m_wndShortestPathBar},
    {ID_METHOD_NEAREST_N_TO_ONE, IDS_NEAREST_N1, static_cast<int>(ROUTE_METHOD_NEAREST_N_TO_ONE),
     &CMainFrame::m_wndNearestN1Bar},
    {ID_METHOD_NEAREST_ONE_TO_N, IDS_NEAREST_1N, static_cast<int>(ROUTE_METHOD_NEAREST_ONE_TO_N),
     &CMainFrame::m_wndNearest1NBar},
    {ID_METHOD_RELATION, IDS_RELATION, static_cast<int>(ROUTE_METHOD_RELATION), &CMainFrame::m_wndRelationBar},
    {ID_METHOD_EDIT_POINT, IDS_EDIT_POINT, static_cast<int>(ROUTE_METHOD_EDIT_POINT), &CMainFrame::m_wndEditPointBar},
};

// An id without a row gives the first one, "no method", whose bar is nullptr. Callers that
// dereference the bar must therefore pass an id that has a toolbar.
const MethodCommand& MethodOf(UINT id)
{
    for (const MethodCommand& m : kMethods)
        if (m.id == id)
            return m;
    return kMethods[0];
}

// The toolbar toggles of the context menu and the method each chooses.
struct ToolbarToggle {
    UINT id;
    UINT methodId;
};

// Each method named here must have a toolbar in kMethods, because ToolbarOfToggle dereferences
// that member pointer without a test.
const ToolbarToggle kToggles[] = {
    {ID_TOGGLE_SHORTEST_PATH_BAR, ID_METHOD_SHORTEST_PATH},
    {ID_TOGGLE_NEAREST_N1_BAR, ID_METHOD_NEAREST_N_TO_ONE},
    {ID_TOGGLE_NEAREST_1N_BAR, ID_METHOD_NEAREST_ONE_TO_N},
    {ID_TOGGLE_RELATION_BAR, ID_METHOD_RELATION},
};

CString LoadText(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

// The file name of a table row, without its folder and extension.
CString MapNameOf(const char* row)
{
    // As large as a row of BUILT_IN_MAP_LIST, so a name taken from a row fits. For the second row
    // the result is "hanoi".
    char name[260] = {};
    GetFileNameFromPath(name, row);
    RemoveFileExtension(name);
    return name;
}

CTovrinApp* TovrinApp()
{
    // Gives nullptr when there is no application object or it is of another class, which is why
    // the callers test the result.
    return dynamic_cast<CTovrinApp*>(AfxGetApp());
}

} // namespace

CMainFrame::CMainFrame() = default;

CMainFrame::~CMainFrame() = default;

// ---- creation ---------------------------------------------------------------------------

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CBCGMDIFrameWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    // Everything below works on these windows, so a failure here ends the creation of the frame
    // with -1.
    if (!CreateBars())
        return -1;
    // This and the next call replace buttons that LoadToolBar has just put into the standard
    // toolbar, so they must follow CreateBars.
    CreateMethodButton();
    BuildMapListButton();
    DockBars();
    FloatQuickViewBar();
    // Hides the four route toolbars that DockBars has placed; the method chosen at the end brings
    // one of them back.
    for (int i = 0; i < 4; ++i)
        ShowControlBar(RouteToolbars(i), FALSE, FALSE);
    CSplashWnd::ShowSplashScreen(this);
    LoadBarStates();
    // Comes after LoadBarStates, so the program starts with the shortest-path method and its
    // toolbar whatever visibility was restored. Without an active route view this sets just the
    // button text and the toolbars.
    OnMethodShortestPath();
    return 0;
}

BOOL CMainFrame::CreateBars()
{
    if (!m_wndMenuBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_BORDER_BOTTOM, AFX_IDW_MENUBAR))
        return FALSE;
    m_wndMenuBar.SetWindowText(LoadText(IDS_MENUBAR));
    SetMenuBar(&m_wndMenuBar);

    const struct {
        CBCGToolBar* bar;
        UINT resource;
        UINT title;
    } toolbars[] = {
        {&m_wndToolBar, IDR_MAINFRAME, IDS_STANDARD_TOOLBAR},
        {&m_wndShortestPathBar, IDR_SHORTEST_PATH_BAR, IDS_SHORTEST_PATH},
        {&m_wndNearestN1Bar, IDR_NEAREST_N1_BAR, IDS_NEAREST_N1},
        {&m_wndNearest1NBar, IDR_NEAREST_1N_BAR, IDS_NEAREST_1N},
        {&m_wndRelationBar, IDR_RELATION_BAR, IDS_RELATION},
        {&m_wndEditPointBar, IDR_EDIT_POINT_BAR, IDS_EDIT_POINT},
    };
    // The first toolbar that can't be created or loaded stops the loop and, through OnCreate, the
    // window. A bar gets its title here because its caption shows it when it floats.
    for (const auto& t : toolbars) {
        if (!t.bar->Create(this, dwDefaultToolbarStyle, AFX_IDW_TOOLBAR) || !t.bar->LoadToolBar(t.resource))
            return FALSE;
        t.bar->SetWindowText(LoadText(t.title));
    }

    if (!m_wndQuickView.Create(this, IDD_QUICKVIEW, 0, ID_VIEW_QUICKVIEW))
        return FALSE;
    m_wndQuickView.SetWindowText(LoadText(IDS_QUICKVIEW));
    return TRUE;
}

void CMainFrame::DockBars()
{
    CBCGToolBar* bars[] = {&m_wndMenuBar,     &m_wndToolBar,     &m_wndShortestPathBar, &m_wndNearestN1Bar,
                           &m_wndNearest1NBar, &m_wndRelationBar, &m_wndEditPointBar};
    for (CBCGToolBar* bar : bars) {
        // The new flags are added to the present style, so the alignment bits that DockBarNextTo
        // reads later are kept.
        bar->SetBarStyle(bar->GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC);
        bar->EnableDocking(CBRS_ALIGN_ANY);
    }
    // The frame has to accept docking before the DockControlBar calls, as this creates the dock
    // areas at its four sides.
    EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_wndMenuBar);
    // The standard toolbar must be in place before the loop, which takes its rectangle and side as
    // the reference for the others.
    DockControlBar(&m_wndToolBar);
    for (int i = 0; i < 4; ++i)
        DockBarNextTo(RouteToolbars(i), &m_wndToolBar);
    DockBarNextTo(&m_wndEditPointBar, &m_wndToolBar);
}

void CMainFrame::FloatQuickViewBar()
{
    // No side is allowed, so the bar can be dragged about but not docked.
    m_wndQuickView.EnableDocking(0);
    ShowControlBar(&m_wndQuickView, FALSE, FALSE);
    CRect desktop;
    CWnd::GetDesktopWindow()->GetWindowRect(&desktop);
    // On a desktop from (0, 0) to (1920, 1080) the point is (1720, 300). The bar is 200 wide, so
    // its own right edge would just touch 1920 and the floating window's border would go past it;
    // KeepOnDesktop corrects that afterwards.
    FloatControlBar(&m_wndQuickView, CPoint(desktop.right - kQuickViewFromRight, desktop.top + kQuickViewFromTop),
                    CBRS_ALIGN_TOP);
    m_wndQuickView.SetWindowPos(nullptr, 0, 0, kQuickViewSize, kQuickViewSize,
                                SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOREDRAW | SWP_NOZORDER);
    // The size must be set first, since the correction measures the finished window. The top-level
    // parent is the small floating frame around the bar, not the bar itself.
    KeepOnDesktop(m_wndQuickView.GetTopLevelParent(), desktop);
}

void CMainFrame::KeepOnDesktop(CWnd* floating, const CRect& desktop)
{
    // The floating window adds its caption and borders to the bar's size;
    // moved back by what it passes the desktop's right and bottom edges.
    if (!floating || floating == this)
        return;
    CRect window;
    floating->GetWindowRect(&window);
    // The difference is negative only when the window passes the edge: with a desktop right edge
    // of 1920 and a window right edge of 1936, dx is -16 and the window moves left by 16. A window
    // that fits gives a positive difference, which min turns into 0, so it is never pushed
    // outwards.
    const int dx = std::min(0L, static_cast<long>(desktop.right - window.right));
    const int dy = std::min(0L, static_cast<long>(desktop.bottom - window.bottom));
    if (dx != 0 || dy != 0)
        floating->SetWindowPos(nullptr, window.left + dx, window.top + dy, 0, 0,
                               SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW | SWP_NOZORDER);
}

void CMainFrame::LoadBarStates()
{
    CBCGToolBar::LoadParameters(CONTROL_BARS_KEY);
    CBCGToolBar::EnableQuickCustomization();
    // Sets the id range for user-defined toolbars, which has to be known before LoadUserToolbars
    // creates them at the end.
    InitUserToobars(CONTROL_BARS_KEY, USER_TOOLBAR_FIRST_ID, USER_TOOLBAR_LAST_ID);
    // The numbers 1 to 7 identify the bars in the saved settings and must match those in
    // SaveBarStates. The four route toolbars take 3 to 6 through RouteToolbars; a changed number
    // would give a bar another one's layout.
    m_wndMenuBar.LoadState(CONTROL_BARS_KEY, 1);
    m_wndToolBar.LoadState(CONTROL_BARS_KEY, 2);
    for (int i = 0; i < 4; ++i)
        RouteToolbars(i)->LoadState(CONTROL_BARS_KEY, 3 + i);
    m_wndEditPointBar.LoadState(CONTROL_BARS_KEY, 7);
    LoadUserToolbars();
}

// The Edit Point toolbar's state is saved too, so that it comes back where
// the user left it as the others do.
void CMainFrame::SaveBarStates()
{
    CBCGToolBar::SaveParameters(CONTROL_BARS_KEY);
    m_wndMenuBar.SaveState(CONTROL_BARS_KEY, 1);
    m_wndToolBar.SaveState(CONTROL_BARS_KEY, 2);
    for (int i = 0; i < 4; ++i)
        RouteToolbars(i)->SaveState(CONTROL_BARS_KEY, 3 + i);
    m_wndEditPointBar.SaveState(CONTROL_BARS_KEY, 7);
    SaveUserToolbars();
}

// The quick view animates only while the main window can be seen.
void CMainFrame::OnSize(UINT nType, int cx, int cy)
{
    CBCGMDIFrameWnd::OnSize(nType, cx, cy);
    m_wndQuickView.UpdateAnimation();
}

void CMainFrame::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CBCGMDIFrameWnd::OnShowWindow(bShow, nStatus);
    // WM_SHOWWINDOW arrives before the window's visibility really changes, so a check made at once
    // would still see the old state; hence the delayed variant, unlike in OnSize.
    m_wndQuickView.UpdateAnimationLater();
}

void CMainFrame::OnClose()
{
    // The states are saved while the bars still exist, because the base class may destroy the
    // window. They are written even if the user then cancels the closing.
    SaveBarStates();
    if (CTovrinApp* app = TovrinApp())
        app->SaveKeyboardState();
    CBCGMDIFrameWnd::OnClose();
}

// The index must be 0 to 3 and isn't checked. The order is part of the saved settings, as the
// state numbers are computed from it, and the Edit Point toolbar is left out on purpose of the
// loops that hide route toolbars.
CBCGToolBar* CMainFrame::RouteToolbars(int i)
{
    CBCGToolBar* bars[] = {&m_wndShortestPathBar, &m_wndNearestN1Bar, &m_wndNearest1NBar, &m_wndRelationBar};
    return bars[i];
}

void CMainFrame::DockBarNextTo(CControlBar* pBar, CControlBar* pNeighbour)
{
    // Brings the bar positions up to date first; after an earlier docking or showing, the
    // neighbour's rectangle could otherwise be stale.
    RecalcLayout(TRUE);
    CRect rect;
    pNeighbour->GetWindowRect(&rect);
    // One pixel to the right of the neighbour's own rectangle: the overlap puts the bar in the
    // same row, and the shift makes it sort behind the neighbour instead of before it.
    rect.OffsetRect(1, 0);
    const DWORD style = pNeighbour->GetBarStyle();
    // Stays 0 when the neighbour has none of the four alignment bits; the framework then picks the
    // dock area itself.
    UINT dockBar = 0;
    if (style & CBRS_ALIGN_TOP)
        dockBar = AFX_IDW_DOCKBAR_TOP;
    else if (style & CBRS_ALIGN_BOTTOM)
        dockBar = AFX_IDW_DOCKBAR_BOTTOM;
    else if (style & CBRS_ALIGN_LEFT)
        dockBar = AFX_IDW_DOCKBAR_LEFT;
    else if (style & CBRS_ALIGN_RIGHT)
        dockBar = AFX_IDW_DOCKBAR_RIGHT;
    DockControlBar(pBar, dockBar, &rect);
}

// ---- the drop-down buttons of the standard toolbar -------------------------------------------

void CMainFrame::CreateMethodButton()
{
    CMenu menu;
    if (!menu.LoadMenu(IDR_METHOD_MENU))
        return;
    // The submenu belongs to the local menu object, which destroys it on return, so it may be used
    // only within this function.
    CMenu* popup = menu.GetSubMenu(0);
    int index = m_wndToolBar.CommandToIndex(ID_SELECT_METHOD);
    m_wndToolBar.RemoveButton(index);
    if (index < 0 || index > m_wndToolBar.GetCount())
        index = m_wndToolBar.GetCount();
    CBCGToolbarMenuButton button(ID_SELECT_METHOD, HmenuOf(popup), -1, LoadText(IDS_SELECT_METHOD));
    m_wndToolBar.InsertButton(button, index);
    // Inserted at the button's own index, the separator lands in front of it and moves the button
    // one place on.
    m_wndToolBar.InsertSeparator(index);
}

void CMainFrame::BuildMapListButton()
{
    CMenu menu;
    if (!menu.LoadMenu(IDR_MAP_LIST_MENU))
        return;
    CMenu* popup = menu.GetSubMenu(0);
    // Row 0 takes the placeholder's place; the rows after it follow it.
    UINT position = 0;
    // With both rows filled, "gothenburg" overwrites the placeholder at position 0 and "hanoi" is
    // inserted at position 1. Position counts menu entries and row counts table rows; they part as
    // soon as an empty row is skipped.
    for (int row = 0; row < BUILT_IN_MAP_COUNT; ++row) {
        if (!BUILT_IN_MAP_LIST[row][0])
            continue;
        // The command comes from the row and not from the menu position, because OnOpenMapFromList
        // subtracts the same base to find the row again.
        const UINT command = ID_OPEN_BUILT_IN_MAP_FIRST + static_cast<UINT>(row);
        const CString name = MapNameOf(BUILT_IN_MAP_LIST[row]);
        if (position == 0)
            popup->ModifyMenu(0, MF_BYPOSITION | MF_STRING, command, name);
        else
            popup->InsertMenu(position, MF_BYPOSITION | MF_STRING, command, name);
        ++position;
    }
    // No row was usable, so the placeholder goes too and the menu stays empty.
    if (position == 0)
        popup->DeleteMenu(0, MF_BYPOSITION);

    const int index = m_wndToolBar.CommandToIndex(ID_MAP_LIST);
    if (index < 0)
        return;
    m_wndToolBar.RemoveButton(index);
    CBCGToolbarMenuButton button(ID_MAP_LIST, HmenuOf(popup), CBCGToolBar::GetDefaultImage(ID_MAP_LIST),
                                 "Map List");
    // Shows the label beside the image.
    button.m_bText = TRUE;
    m_wndToolBar.InsertButton(button, index);
}

// ---- the quick-view bar --------------------------------------------------------------------

void CMainFrame::ShowQuickView(BOOL bShow)
{
    // The last argument delays the new layout until the frame is next idle, where the other calls
    // apply it immediately.
    ShowControlBar(&m_wndQuickView, bShow, TRUE);
}

void CMainFrame::SetQuickViewTarget(CView* pView)
{
    m_wndQuickView.SetView(pView);
}

void CMainFrame::HideQuickViewIfNoDocument(BOOL bFlag)
{
    // A true flag means nothing is to be done; the check for open documents is made for FALSE.
    if (bFlag)
        return;
    CTovrinApp* app = TovrinApp();
    CDocTemplate* docTemplate = app ? app->m_pDocTemplate : nullptr;
    if (docTemplate && docTemplate->GetFirstDocPosition())
        return;
    // The view is let go before the bar is hidden, so the quick view holds no pointer to a view
    // that has been closed.
    SetQuickViewTarget(nullptr);
    ShowControlBar(&m_wndQuickView, FALSE, FALSE);
}

void CMainFrame::OnUpdateQuickView(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(GetActiveMapView() != nullptr);
    pCmdUI->SetCheck(m_wndQuickView.IsVisible() ? 1 : 0);
}

// ---- built-in maps ------------------------------------------------------------------------------

void CMainFrame::OnOpenMapFromList(UINT nID)
{
    const int row = static_cast<int>(nID - ID_OPEN_BUILT_IN_MAP_FIRST);
    CTovrinApp* app = TovrinApp();
    // Command ids come from menus and saved toolbars, so the row is checked against the table
    // before it is used as an index.
    if (!app || !app->m_pDocTemplate || row < 0 || row >= BUILT_IN_MAP_COUNT || !BUILT_IN_MAP_LIST[row][0])
        return;
    // The table's rows are stored paths with backslashes; the document is
    // given the path of this machine, which its title, the recent-file list
    // and the map's own files are made from.
    const CString path = ResolvePath((CString(g_szMapDir) + BUILT_IN_MAP_LIST[row]).GetString()).c_str();
    CDocument* open = nullptr;
    if (app->m_pDocTemplate->MatchDocType(path, open) != CDocTemplate::yesAlreadyOpen) {
        // The chosen map takes the place of the open ones, each modified one
        // offered for saving first; Cancel keeps them all.
        if (!app->m_pDocTemplate->SaveAllModified())
            return;
        app->m_pDocTemplate->CloseAllDocuments(FALSE);
    }
    // A map already open is only brought forward, with its route and view.
    app->OpenDocumentFile(path);
}

// The button only drops its menu down.
void CMainFrame::OnMapListButton()
{
}

// ---- help ---------------------------------------------------------------------------------------

// The framework's help index.
void CMainFrame::OnHelpFinder()
{
    if (CWinApp* app = AfxGetApp())
        app->OnHelpFinder();
}

// ---- customizing -----------------------------------------------------------------------------------

void CMainFrame::OnViewCustomize()
{
    // The dialog is modeless: it stays open after this call returns, which is why it is allocated
    // with new and not on the stack.
    NewCustomizeDialog()->Create();
}

CBCGToolbarCustomize* CMainFrame::NewCustomizeDialog()
{
    auto* dialog = new CBCGToolbarCustomize(this, TRUE);

    // Command 32881 becomes a list of the kinds of places to look for.
    CBCGToolbarComboBoxButton keywords(ID_INPUT_KEYWORD, CBCGToolBar::GetDefaultImage(ID_INPUT_KEYWORD),
                                       CBS_DROPDOWNLIST);
    for (const char* item : {"Chua", "Nha hang", "Chung cu", "Khach san"})
        keywords.AddItem(item);
    dialog->ReplaceButton(ID_INPUT_KEYWORD, keywords);

    CMenu methods;
    // If the menu can't be loaded, the dialog opens just the same, without the method button in
    // its list.
    if (methods.LoadMenu(IDR_METHOD_MENU))
        dialog->AddButton(LoadText(IDS_STANDARD_TOOLBAR),
                          CBCGToolbarMenuButton(ID_SELECT_METHOD, HmenuOf(methods.GetSubMenu(0)), -1,
                                                LoadText(IDS_SELECT_METHOD)));
    dialog->SetUserCategory(LoadText(IDS_STANDARD_TOOLBAR));
    dialog->EnableUserDefinedToolbars();
    return dialog;
}

LRESULT CMainFrame::OnToolbarContextMenu(WPARAM, LPARAM lParam)
{
    // Screen coordinates are signed: on a monitor left of the main one x can be -10, which arrives
    // as the word 0xFFF6. Without the cast to SHORT it would be read as 65526.
    const CPoint point(static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam)));
    CMenu menu;
    if (!menu.LoadMenu(IDR_TOOLBAR_MENU))
        return 0;
    CMenu* popup = menu.GetSubMenu(0);
    // The loop has no step of its own. After a deletion the next item moves into the same
    // position, so position may grow only when the item is kept; the count is read anew each time
    // because it shrinks.
    for (UINT position = 0; position < popup->GetMenuItemCount();) {
        const UINT id = popup->GetMenuItemID(static_cast<int>(position));
        if (id >= ID_VIEW_USER_TOOLBAR1 && id <= kUserToolbarItemLast) {
            CBCGToolBar* bar = GetUserBarByIndex(static_cast<int>(id - ID_VIEW_USER_TOOLBAR1));
            if (!bar) {
                popup->DeleteMenu(position, MF_BYPOSITION);
                continue;
            }
            // The resource text of the item is replaced with the title the user gave the toolbar.
            CString title;
            bar->GetWindowText(title);
            popup->ModifyMenu(position, MF_BYPOSITION | MF_STRING, id, title);
        }
        ++position;
    }
    auto* popupMenu = new CBCGPopupMenu;
    popupMenu->Create(this, point.x, point.y, HmenuOf(popup));
    return 0;
}

void CMainFrame::OnViewUserToolbar(UINT nID)
{
    // An index without a toolbar gives a null pointer, and the command does nothing.
    if (CBCGToolBar* bar = GetUserBarByIndex(static_cast<int>(nID - ID_VIEW_USER_TOOLBAR1)))
        ShowControlBar(bar, !bar->IsVisible(), FALSE);
}

void CMainFrame::OnUpdateViewUserToolbar(CCmdUI* pCmdUI)
{
    CBCGToolBar* bar = GetUserBarByIndex(static_cast<int>(pCmdUI->m_nID - ID_VIEW_USER_TOOLBAR1));
    pCmdUI->Enable(bar != nullptr);
    pCmdUI->SetCheck(bar && bar->IsVisible() ? 1 : 0);
}

LRESULT CMainFrame::OnHelpCustomizeToolbars(WPARAM wParam, LPARAM)
{
    CString text;
    text.Format("Help about page number %d", static_cast<int>(wParam));
    MessageBox(text);
    return 0;
}

LRESULT CMainFrame::OnToolbarReset(WPARAM wParam, LPARAM)
{
    // A reset brings back the plain buttons of the toolbar's resource, so both drop-down buttons
    // have to be built again. The other toolbars have none and need no work.
    if (static_cast<UINT>(wParam) == IDR_MAINFRAME) {
        CreateMethodButton();
        BuildMapListButton();
    }
    return 0;
}

// ---- route method ------------------------------------------------------------------------------------

CString CMainFrame::GetMethodButtonText() const
{
    return m_wndToolBar.GetButtonText(m_wndToolBar.CommandToIndex(ID_SELECT_METHOD));
}

void CMainFrame::OnMethodNone()
{
    // The method without a toolbar has a null member pointer, so nullptr is passed directly
    // instead of dereferencing it as the other handlers do.
    SelectMethod(IDS_SELECT_METHOD, nullptr, MethodOf(ID_METHOD_NONE).method);
}

void CMainFrame::OnMethodShortestPath()
{
    const MethodCommand& m = MethodOf(ID_METHOD_SHORTEST_PATH);
    SelectMethod(m.titleId, &(this->*m.bar), m.method);
}

void CMainFrame::OnMethodNearestN1()
{
    const MethodCommand& m = MethodOf(ID_METHOD_NEAREST_N_TO_ONE);
    SelectMethod(m.titleId, &(this->*m.bar), m.method);
}

void CMainFrame::OnMethodNearest1N()
{
    const MethodCommand& m = MethodOf(ID_METHOD_NEAREST_ONE_TO_N);
    SelectMethod(m.titleId, &(this->*m.bar), m.method);
}

void CMainFrame::OnMethodRelation()
{
    const MethodCommand& m = MethodOf(ID_METHOD_RELATION);
    SelectMethod(m.titleId, &(this->*m.bar), m.method);
}

void CMainFrame::OnMethodEditPoint()
{
    const MethodCommand& m = MethodOf(ID_METHOD_EDIT_POINT);
    SelectMethod(m.titleId, &(this->*m.bar), m.method);
    // Besides switching the toolbar, point editing makes the layer selected in the list the
    // document's current one. The helper calls the view's GetDocument, so it must not be called
    // without a view.
    if (GetActiveMapView())
        MakeSelectedLayerCurrent(GetActiveMapView());
}

// The common end of the method commands. Text, toolbar and view are set together here; changing
// one elsewhere would let the button, the shown toolbar and the stored method code disagree.
void CMainFrame::SelectMethod(UINT nTitleId, CBCGToolBar* pBar, int nMethod)
{
    m_wndToolBar.SetButtonText(m_wndToolBar.CommandToIndex(ID_SELECT_METHOD), LoadText(nTitleId));
    // The new title may be wider or narrower than the old one, so the toolbar is laid out again
    // before another bar is docked beside it.
    RelayoutStandardToolbar();
    // The Edit Point toolbar isn't one of the four route toolbars, so it is docked and shown here,
    // while nullptr makes ShowMethodToolbar hide those four.
    if (pBar == &m_wndEditPointBar) {
        DockBarNextTo(pBar, &m_wndToolBar);
        ShowMethodToolbar(nullptr);
        ShowControlBar(pBar, TRUE, FALSE);
    } else {
        ShowMethodToolbar(pBar);
        // Passes the present visibility back, which changes no state but makes the frame arrange
        // the bar again next to the newly shown one.
        if (pBar == &m_wndShortestPathBar)
            ShowControlBar(&m_wndEditPointBar, m_wndEditPointBar.IsVisible(), FALSE);
    }
    // The cast gives nullptr when no map is open or the active view is of another class; the
    // choice then shows in the toolbars alone. Invalidate(FALSE) redraws without erasing first.
    if (auto* routeView = dynamic_cast<CTopoLayerProcessView*>(GetActiveMapView())) {
        routeView->m_nRouteMethod = nMethod;
        routeView->Invalidate(FALSE);
    }
}

// At most one route toolbar is visible afterwards. The wanted bar is docked first and shown last,
// once the others have made room; nullptr just hides all four.
void CMainFrame::ShowMethodToolbar(CBCGToolBar* pBar)
{
    if (pBar)
        DockBarNextTo(pBar, &m_wndToolBar);
    for (int i = 0; i < 4; ++i)
        if (RouteToolbars(i) != pBar)
            ShowControlBar(RouteToolbars(i), FALSE, FALSE);
    if (pBar)
        ShowControlBar(pBar, TRUE, FALSE);
}

void CMainFrame::RelayoutStandardToolbar()
{
    // Setting the visibility it already has is a way to make the frame recompute the layout; a
    // hidden toolbar stays hidden.
    ShowControlBar(&m_wndToolBar, m_wndToolBar.IsVisible(), FALSE);
}

void CMainFrame::MakeSelectedLayerCurrent(CView* pView)
{
    LayerListHost* host = GetLayerListHost(pView);
    auto* doc = dynamic_cast<CTovrinDoc*>(pView->GetDocument());
    if (!host || !doc)
        return;
    const int layer = host->GetFirstSelectedLayer();
    // A negative number means that no layer is selected, and the document then keeps its current
    // one.
    if (layer >= 0)
        doc->SetCurrentLayer(static_cast<short>(layer));
}

void CMainFrame::OnUpdateMethod(CCmdUI* pCmdUI)
{
    // The comparison loads the title from the same resource as SelectMethod did, so it holds in
    // whatever language the strings are.
    pCmdUI->SetRadio(GetMethodButtonText() == LoadText(MethodOf(pCmdUI->m_nID).titleId));
}

// Pressing the button itself brings back the toolbar of the method it names, for instance after
// the user has closed that toolbar. For Edit Point and for no method nothing matches, so shown
// stays nullptr and the four route toolbars are hidden.
void CMainFrame::OnSelectMethod()
{
    RelayoutStandardToolbar();
    const CString text = GetMethodButtonText();
    CBCGToolBar* shown = nullptr;
    for (const MethodCommand& m : kMethods)
        if (m.bar && m.id != ID_METHOD_EDIT_POINT && text == LoadText(m.titleId))
            shown = &(this->*m.bar);
    ShowMethodToolbar(shown);
}

void CMainFrame::OnUpdateSelectMethod(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(GetActiveMapView() != nullptr);
}

// Goes from toggle id to method id to toolbar, so the toggles need no toolbar pointers of their
// own. An unknown id gives nullptr, which both callers test.
CBCGToolBar* CMainFrame::ToolbarOfToggle(UINT nID)
{
    for (const ToolbarToggle& t : kToggles)
        if (t.id == nID)
            return &(this->*MethodOf(t.methodId).bar);
    return nullptr;
}

void CMainFrame::OnToggleMethodToolbar(UINT nID)
{
    CBCGToolBar* bar = ToolbarOfToggle(nID);
    if (!bar)
        return;
    // Switching a visible toolbar off also ends its method: OnMethodNone hides the bar, resets the
    // button text and stores the "none" code in the view.
    if (bar->IsVisible()) {
        OnMethodNone();
        return;
    }
    // Switching on goes through the ordinary method command, so the toggle has the same effect as
    // choosing the method from the menu. SendMessage returns after the command has been handled.
    for (const ToolbarToggle& t : kToggles)
        if (t.id == nID)
            SendMessage(WM_COMMAND, t.methodId);
}

void CMainFrame::OnUpdateToggleMethodToolbar(CCmdUI* pCmdUI)
{
    CBCGToolBar* bar = ToolbarOfToggle(pCmdUI->m_nID);
    pCmdUI->Enable(GetActiveMapView() != nullptr);
    // The check mark follows the toolbar's real visibility and not the chosen method, so it
    // disappears when the user closes the bar.
    pCmdUI->SetCheck(bar && bar->IsVisible() ? 1 : 0);
}

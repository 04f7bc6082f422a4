/*
 * Builds the window around one map and decides which object answers each command. OnCmdMsg is the
 * hub: it first switches off editing commands on a read-only map, then tries this frame, then the
 * map view, and at last the usual route. GetMapView looks the view up by its pane ID at each call,
 * and GetMapDocument rests on it, so the handlers test for null instead of keeping pointers.
 * OnCreate and OnDestroy load and save the docking state under the same profile name.
 */
#include "app/shell/CChildFrame.h"

#include "app/search/CFormSearch.h"
#include "app/map/CTovrinDoc.h"
#include "app/shell/programresources.h"
#include "app/shell/resource.h"

#include "engine/views/CEditLayerView.h"
#include "engine/views/CScrollMapView.h"

#include "routing/CTopoLayerProcessView.h"

#include "platform/base/resources.h"
#include "platform/ui/framework/CCmdUI.h"
#include "platform/ui/framework/CView.h"
#include "platform/ui/winapi/commctrl.h"
#include "platform/ui/winapi/windowapi.h"

#include <algorithm>
#include <iterator>

// The document template makes the frame through its runtime class, which is why the class needs a
// constructor without arguments.
IMPLEMENT_DYNCREATE(CChildFrame, CMDIChildWnd)

BEGIN_MESSAGE_MAP(CChildFrame, CMDIChildWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_COMMAND(ID_TOGGLE_SEARCH_BAR, OnToggleSearchBar)
    ON_UPDATE_COMMAND_UI(ID_TOGGLE_SEARCH_BAR, OnUpdateToggleSearchBar)
    ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, OnUpdateStatusBar)
    ON_COMMAND(ID_REFRESH_SEARCH_PANES, OnRefreshSearchPanes)
    ON_COMMAND(ID_FILE_SAVE, OnSaveMap)
    ON_COMMAND(ID_FILE_CLOSE, OnCloseMap)
    ON_COMMAND(ID_CONFIGURATION, OnConfiguration)
    ON_COMMAND(32915, OnNothing)
    ON_COMMAND(32914, OnNothing)
END_MESSAGE_MAP()

namespace {

// The order fixes the pane indexes: 0 is the stretching message pane, 1 the distance, 2 the unit
// and 3 the crossing count. Code that writes to the panes by index depends on it.
const UINT kIndicators[] = {ID_SEPARATOR, ID_INDICATOR_DISTANCE, ID_INDICATOR_UNIT, ID_INDICATOR_NUMCROSS};

// The commands that the map view handles, whichever view of the frame is
// active.
const UINT kMapViewCommands[] = {
    ID_SAVE_WAY,          ID_OPEN_WAY,          ID_FILE_PRINT,        ID_FILE_PRINT_PREVIEW,
    ID_FILE_PRINT_SETUP,  ID_VIEW_ZOOM_IN,      ID_VIEW_ZOOM_OUT,     ID_VIEW_FIT_IN_WINDOW,
    ID_ZOOM_IN_RECT,      ID_MOVE_MAP,          ID_OBJECT_INFORMATION, ID_CHANGE_DIRECTION,
    ID_START_POSITION,    ID_END_POSITION,      ID_AGENT_POSITION,    ID_RETURN,
    ID_BEST_WAY,          ID_ROUND_WAY,         ID_REMOVE_ALL_NODES,  ID_FIT_WAY_TO_SCREEN,
    ID_TOPO_RELATION,     ID_TOPO_RELATION_PARAMETERS, ID_GET_DIRECTION,
};

// The commands that change the map: its objects, its road graph's
// directions, and its files.
const UINT kMapEditCommands[] = {
    ID_FILE_SAVE,   ID_ADD_POINT,           ID_ADD_TEXT,         ID_MOVE_POINT_OR_TEXT,
    ID_ROTATE_TEXT, ID_DELETE_POINT_OR_TEXT, ID_CHANGE_DIRECTION,
};

// The commands that the frame answers before its view and document do.
BOOL IsFrameCommand(UINT nID)
{
    return nID == ID_FILE_SAVE || nID == ID_FILE_CLOSE || nID == ID_CONFIGURATION;
}

// The indicators' texts; their trailing spaces make the panes' widths.
void RegisterChildFrameResources()
{
    // The static local runs the registration once per program, however many map windows are made.
    static const bool registered = [] {
        // The distance text stands for all three: if it is found, none of them is registered.
        if (!FindStringResource(ID_INDICATOR_DISTANCE))
            RegisterStringResources({{ID_INDICATOR_DISTANCE, "Distance              "},
                                     {ID_INDICATOR_UNIT, "Unit        "},
                                     {ID_INDICATOR_NUMCROSS, "NumCross      "}});
        return true;
    }();
    (void)registered;
}

} // namespace

CChildFrame::CChildFrame()
{
    // This must come before OnCreate, because SetIndicators reads the panes' texts and widths from
    // these string resources.
    RegisterChildFrameResources();
}

CChildFrame::~CChildFrame() = default;

BOOL CChildFrame::IsMapViewCommand(UINT nID)
{
    return std::find(std::begin(kMapViewCommands), std::end(kMapViewCommands), nID) != std::end(kMapViewCommands);
}

// ID_CHANGE_DIRECTION is in both tables, so it is routed to the map view and is also switched off
// on a read-only map.
BOOL CChildFrame::IsMapEditCommand(UINT nID)
{
    return std::find(std::begin(kMapEditCommands), std::end(kMapEditCommands), nID) != std::end(kMapEditCommands);
}

void CChildFrame::GetMessageString(UINT nID, CString& rMessage) const
{
    // The normal prompt is fetched first and stands unless the document is read-only and the
    // command edits the map.
    CMDIChildWnd::GetMessageString(nID, rMessage);
    const CTovrinDoc* doc = GetMapDocument();
    if (!doc || !doc->IsReadOnly() || !IsMapEditCommand(nID))
        return;
    // The command's name is the second line of its string resource.
    const char* text = FindStringResource(nID);
    // A resource such as "Save the map\nSave" has its newline at index 12, so the name becomes
    // "Save". A text without a newline is used whole.
    CString name = text ? text : "";
    const int newline = name.Find('\n');
    if (newline >= 0)
        name = name.Mid(newline + 1);
    rMessage = name + " is off. " + doc->ReadOnlyReason();
}

CView* CChildFrame::GetMapView() const
{
    // Callers may ask before the window is made, when there is no handle to look a pane up with.
    if (!GetSafeHwnd())
        return nullptr;
    // FromHandlePermanent returns just objects already attached to a window, never a temporary
    // wrapper. The cast gives nullptr when the first pane is something other than a view.
    return dynamic_cast<CView*>(CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST)));
}

CTovrinDoc* CChildFrame::GetMapDocument() const
{
    CView* view = GetMapView();
    return view ? dynamic_cast<CTovrinDoc*>(view->GetDocument()) : nullptr;
}

// ---- creation -----------------------------------------------------------------------------

BOOL CChildFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    // The whole style is replaced, not added to, and before the base class call so that the base
    // class works on the final value.
    cs.style = CHILD_FRAME_STYLE;
    return CMDIChildWnd::PreCreateWindow(cs);
}

int CChildFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // Returning -1 from WM_CREATE makes Windows give up the window, so each failed step below ends
    // creation.
    if (CMDIChildWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (!m_wndStatusBar.Create(this) ||
        !m_wndStatusBar.SetIndicators(kIndicators, static_cast<int>(std::size(kIndicators))))
        return -1;
    if (!m_wndSearchBar.Create("Search", this, CSize(235, 235), TRUE, IDW_SEARCH_BAR, WS_CHILD | WS_VISIBLE))
        return -1;
    m_wndSearchBar.SetBarStyle(m_wndSearchBar.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC);
    // The bar accepts just the left and right sides, although the frame offers all four. The
    // frame's EnableDocking creates the dock bars, so it has to run before DockControlBar.
    m_wndSearchBar.EnableDocking(CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT);
    EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_wndSearchBar, AFX_IDW_DOCKBAR_LEFT);
    // The saved state is loaded last, when the bar exists and is docked at its default place, so
    // that a stored position overrides the default.
    CSizingControlBar::GlobalLoadState(this, SEARCH_BAR_STATE);
    LoadBarState(SEARCH_BAR_STATE);
    return 0;
}

void CChildFrame::OnDestroy()
{
    // The state is saved while the bar still has its window, before the base class handles the
    // message. If creation failed before the bar was made, the stored state stays as it was.
    if (m_wndSearchBar.GetSafeHwnd()) {
        CSizingControlBar::GlobalSaveState(this, SEARCH_BAR_STATE);
        SaveBarState(SEARCH_BAR_STATE);
    }
    CMDIChildWnd::OnDestroy();
}

// ---- the open map ---------------------------------------------------------------------------

void CChildFrame::OnRefreshSearchPanes()
{
    CGfxOutBarCtrl& outBar = m_wndSearchBar.GetOutBar();
    CFormSearch* form = m_wndSearchBar.GetFormSearch();
    outBar.OpenMapDatabase();
    // The map may have been painted before its configuration was read:
    // paint it again so that the status panes show the configured unit.
    if (CView* view = GetMapView())
        view->Invalidate();
    // The database is opened before this point because the search runs on it. UpdateData(FALSE)
    // puts the form's members into its controls before the search starts.
    if (form) {
        form->UpdateData(FALSE);
        form->Search();
    }

    CTovrinDoc* doc = GetMapDocument();
    if (!doc || doc->GetLinkedLayers().GetSize() == 0)
        return;
    const short layer = static_cast<short>(doc->GetLinkedLayers()[0]);
    doc->SetCurrentLayer(layer);
    // An editing view keeps its own note of the layer, which has to agree with the current layer
    // just set in the document.
    if (auto* view = dynamic_cast<CEditLayerView*>(GetMapView()))
        view->m_nRememberedLayer = layer;
}

int CChildFrame::GetFirstSelectedLayer()
{
    CLayerListCtrl& list = m_wndSearchBar.GetLayerList();
    if (!list.GetSafeHwnd())
        return -1;
    // The row names its layer by the table, as the layer list maps it.
    return list.GetRowLayer(list.GetNextItem(-1, LVNI_SELECTED), GetMapDocument());
}

CDaoDatabase* CChildFrame::GetAttributeDatabase()
{
    return m_wndSearchBar.GetSafeHwnd() ? m_wndSearchBar.GetOutBar().GetMapDatabase() : nullptr;
}

// ---- commands ---------------------------------------------------------------------------------

BOOL CChildFrame::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // By MFC convention pExtra is a CCmdUI for this code. Returning TRUE ends the routing, so no
    // later handler can enable the item again. The test stands first because ID_CHANGE_DIRECTION
    // would otherwise reach the map view.
    if (nCode == CN_UPDATE_COMMAND_UI && IsMapEditCommand(nID))
        if (const CTovrinDoc* doc = GetMapDocument(); doc && doc->IsReadOnly()) {
            static_cast<CCmdUI*>(pExtra)->Enable(FALSE);
            return TRUE;
        }
    // Calling CCmdTarget's version searches the frame's own message map and skips the view, which
    // the base class would ask first. Update requests for these commands find no entry in this
    // class's map and travel on.
    if (IsFrameCommand(nID) && CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if (IsMapViewCommand(nID)) {
        CView* view = GetMapView();
        if (view && view->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
            return TRUE;
    }
    // A map command that the view did not take still gets the usual route.
    return CMDIChildWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CChildFrame::OnToggleSearchBar()
{
    // The last argument, FALSE, shows or hides the bar at once instead of delaying it.
    if (m_wndSearchBar.GetSafeHwnd())
        ShowControlBar(&m_wndSearchBar, !m_wndSearchBar.IsVisible(), FALSE);
}

void CChildFrame::OnUpdateToggleSearchBar(CCmdUI* pCmdUI)
{
    const BOOL exists = m_wndSearchBar.GetSafeHwnd() != nullptr;
    pCmdUI->Enable(exists);
    if (exists)
        pCmdUI->SetCheck(m_wndSearchBar.IsVisible() ? 1 : 0);
}

void CChildFrame::OnUpdateStatusBar(CCmdUI* pCmdUI)
{
    const BOOL exists = m_wndStatusBar.GetSafeHwnd() != nullptr;
    pCmdUI->Enable(exists);
    if (exists)
        pCmdUI->SetCheck(m_wndStatusBar.IsVisible() ? 1 : 0);
}

void CChildFrame::OnSaveMap()
{
    // OnSaveDocument is called directly, so the framework's step that may ask for a file name is
    // passed over.
    if (CDocument* doc = GetMapView() ? GetMapView()->GetDocument() : nullptr)
        doc->OnSaveDocument(nullptr);
}

void CChildFrame::OnCloseMap()
{
    // The document closes its windows, this one included: nothing of the
    // frame may be touched afterwards.
    if (CDocument* doc = GetMapView() ? GetMapView()->GetDocument() : nullptr)
        doc->OnCloseDocument();
}

void CChildFrame::OnConfiguration()
{
    // The command goes to the document itself. Sent through the frame's OnCmdMsg, it would find
    // this handler again and recurse.
    if (CDocument* doc = GetMapView() ? GetMapView()->GetDocument() : nullptr)
        doc->OnCmdMsg(ID_CONFIGURATION, CN_COMMAND, nullptr, nullptr);
}

// MFC greys menu items that have no handler, so this empty one keeps its two commands enabled and
// ends their routing.
void CChildFrame::OnNothing() {}

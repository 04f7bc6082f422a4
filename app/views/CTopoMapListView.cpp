/*
 * Answers what the routing base view asks about layers, units, status panes and the database,
 * taking the answers from the application document and the map window at each call instead of
 * keeping copies. Left clicks and the direction and path method commands first look at the map's
 * current layer: on a topology layer they pass to CTopoLayerProcessView, on another one clicks go
 * to CMapListView and the commands are disabled. Removing the route also works from other layers,
 * by putting the current layer back afterwards. Changing the current layer is therefore enough to
 * redirect input, with no state here to update.
 */
#include "app/views/CTopoMapListView.h"

#include "app/search/CSocietyInfoDlg.h"
#include "app/search/CStreetInfoDlg.h"
#include "app/map/CTovrinDoc.h"
#include "app/views/MapWindowHost.h"

#include "routing/CPathInfoDlg.h"
#include "routing/CTopoLayerProcessDoc.h"

#include "platform/gdi/framework/CDC.h"
#include "platform/gdi/winapi/wingdi.h"
#include "platform/ui/framework/CCmdUI.h"
#include "platform/ui/framework/CFrameWnd.h"
#include "platform/ui/framework/CStatusBar.h"

// Only the update handler of ID_CHANGE_DIRECTION is mapped here; the command itself is looked for
// in the base classes' maps.
IMPLEMENT_DYNCREATE(CTopoMapListView, CMapListView)

BEGIN_MESSAGE_MAP(CTopoMapListView, CMapListView)
    ON_WM_LBUTTONDOWN()
    ON_WM_RBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_UPDATE_COMMAND_UI(ID_CHANGE_DIRECTION, OnUpdateChangeDirectionMap)
    ON_COMMAND(ID_TOGGLE_SHORTEST_PATH_METHOD, OnToggleShortestPathMap)
    ON_UPDATE_COMMAND_UI(ID_TOGGLE_SHORTEST_PATH_METHOD, OnUpdateToggleShortestPathMap)
    ON_COMMAND(ID_REMOVE_ALL_NODES, OnRemoveAllNodesMap)
    ON_UPDATE_COMMAND_UI(ID_REMOVE_ALL_NODES, OnUpdateRemoveAllNodesMap)
    ON_COMMAND(ID_PATH_INFORMATION, OnPathInformation)
    ON_UPDATE_COMMAND_UI(ID_PATH_INFORMATION, OnUpdatePathInformation)
END_MESSAGE_MAP()

CTopoMapListView::CTopoMapListView() = default;

CTopoMapListView::~CTopoMapListView() = default;

CTovrinDoc* CTopoMapListView::GetTovrinDoc() const { return dynamic_cast<CTovrinDoc*>(m_pDocument); }

// Tests the kind of layer, not its identity: a topology layer counts even when it is not the one
// GetTopoLayerDoc returns.
BOOL CTopoMapListView::IsTopologyCurrent() const
{
    const CMapListDoc* map = GetDocument();
    return map && map->GetTopologyLayer(map->GetCurrentLayer()) != nullptr;
}

// ---- overrides ----------------------------------------------------------------------

void CTopoMapListView::OnDraw(CDC* pDC) { CTopoLayerProcessView::OnDraw(pDC); }

void CTopoMapListView::SetToolMode(DWORD mode)
{
    CMapListView::SetToolMode(mode);
    const DWORD add = mode & TOOL_ADD_MASK;
    // An adding tool drops the route tool before the caret test below, so the caret is not hidden
    // here while text is being added.
    if (add >= TOOL_ADD_POINT && add <= TOOL_ADD_TEXT)
        m_nRouteTool = ROUTE_TOOL_NONE;
    if (m_nRouteTool != ROUTE_TOOL_NONE)
        HideCaret();
}

CTopoLayerProcessDoc* CTopoMapListView::GetTopoLayerDoc()
{
    const CTovrinDoc* doc = GetTovrinDoc();
    // Index 0 stands for no road graph and is turned away before the document's lookup.
    if (!doc || doc->GetTopoLayer() == 0)
        return nullptr;
    return doc->GetTopologyLayer(doc->GetTopoLayer());
}

CEditLayerDoc* CTopoMapListView::GetStreetLayerDoc()
{
    const CTovrinDoc* doc = GetTovrinDoc();
    return doc ? doc->GetVectorLayer(doc->GetStreetLayer()) : nullptr;
}

CEditLayerDoc* CTopoMapListView::GetSocietyLayerDoc() { return nullptr; }

CEditLayerDoc* CTopoMapListView::GetLayerDocAt(BYTE index)
{
    const CMapListDoc* map = GetDocument();
    return map ? map->GetVectorLayer(index) : nullptr;
}

// ---- the map window -----------------------------------------------------------------

int CTopoMapListView::GetDisplayUnitIndex()
{
    const CTovrinDoc* doc = GetTovrinDoc();
    return doc ? doc->m_nUnitType : CMapListView::GetDisplayUnitIndex();
}

void CTopoMapListView::GetLinkedLayers(CByteArray* layers)
{
    // Emptied first, so a document of another kind yields an empty list, not the caller's old
    // entries.
    layers->RemoveAll();
    if (const CTovrinDoc* doc = GetTovrinDoc())
        layers->Copy(doc->GetLinkedLayers());
}

CStatusBar* CTopoMapListView::GetStatusBar() const
{
    CFrameWnd* frame = GetParentFrame();
    return frame ? dynamic_cast<CStatusBar*>(frame->GetDescendantWindow(AFX_IDW_STATUS_BAR, TRUE)) : nullptr;
}

void CTopoMapListView::SetRouteStatusPane(int pane, const CString& text)
{
    CStatusBar* bar = GetStatusBar();
    // Panes count from 0: a bar with four panes takes 0 to 3, and other numbers are ignored.
    if (!bar || pane < 0 || pane >= bar->GetCount())
        return;
    // The text goes in first, because SetPaneTextFit reads it back from the pane to measure it.
    bar->SetPaneText(pane, text);
    SetPaneTextFit(bar, pane);
}

void CTopoMapListView::SetPaneTextFit(CStatusBar* bar, int pane)
{
    UINT id = 0;
    UINT style = 0;
    int width = 0;
    // SetPaneInfo writes id, style and width together, so the first two are read here to be passed
    // back unchanged.
    bar->GetPaneInfo(pane, id, style, width);
    const CString text = bar->GetPaneText(pane);
    CDC* dc = bar->GetDC();
    if (!dc)
        return;
    // Measured in the font the bar draws its panes with.
    CGdiObject* oldFont = dc->SelectStockObject(DEFAULT_GUI_FONT);
    const CSize extent = dc->GetTextExtent(text);
    if (oldFont)
        dc->SelectObject(oldFont);
    bar->ReleaseDC(dc);
    bar->SetPaneInfo(pane, id, style, extent.cx);
}

CDaoDatabase* CTopoMapListView::GetAttributeDatabase()
{
    MapWindowHost* window = GetMapWindowHost(this);
    return window ? window->GetAttributeDatabase() : nullptr;
}

void CTopoMapListView::ShowStreetInfo(CDaoRecordset* pRecordset)
{
    CStreetInfoDlg dialog(pRecordset, nullptr);
    // Has to precede DoModal, which returns only after the dialog has closed.
    dialog.TakeUnitsOf(GetTovrinDoc());
    dialog.DoModal();
}

void CTopoMapListView::ShowSocietyInfo(CDaoRecordset* pRecordset)
{
    CSocietyInfoDlg dialog(GetTovrinDoc(), pRecordset, nullptr);
    dialog.DoModal();
}

// ---- mouse input --------------------------------------------------------------------

void CTopoMapListView::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (IsTopologyCurrent())
        CTopoLayerProcessView::OnLButtonDown(nFlags, point);
    else
        CMapListView::OnLButtonDown(nFlags, point);
}

void CTopoMapListView::OnRButtonDown(UINT nFlags, CPoint point) { CTopoLayerProcessView::OnRButtonDown(nFlags, point); }

void CTopoMapListView::OnLButtonDblClk(UINT nFlags, CPoint point) { CWnd::OnLButtonDblClk(nFlags, point); }

// ---- route commands that need the road graph current -----------------------------------

void CTopoMapListView::OnUpdateChangeDirectionMap(CCmdUI* pCmdUI)
{
    if (IsTopologyCurrent())
        CTopoLayerProcessView::OnUpdateChangeDirection(pCmdUI);
    else
        pCmdUI->Enable(FALSE);
}

void CTopoMapListView::OnToggleShortestPathMap()
{
    // Repeats the update handler's test, so a command that arrives while another layer is current
    // does nothing.
    if (IsTopologyCurrent())
        CTopoLayerProcessView::OnToggleShortestPathMethod();
}

void CTopoMapListView::OnUpdateToggleShortestPathMap(CCmdUI* pCmdUI)
{
    if (IsTopologyCurrent())
        CTopoLayerProcessView::OnUpdateToggleShortestPathMethod(pCmdUI);
    else
        pCmdUI->Enable(FALSE);
}

// The route stays on the map once its tool is off, so it can be removed
// whichever layer is current. With another layer current, that layer stays
// current, whatever layer the route tools last remembered.
void CTopoMapListView::OnRemoveAllNodesMap()
{
    CMapListDoc* map = GetDocument();
    if (!map || !GetTopoLayerDoc())
        return;
    if (IsTopologyCurrent()) {
        CTopoLayerProcessView::OnRemoveAllNodes();
        return;
    }
    // Read before the base call, which may switch to the layer the route tools remember. With
    // layer 3 current and the route tools on layer 1, the last line makes 3 current again.
    const short current = map->GetCurrentLayer();
    CTopoLayerProcessView::OnRemoveAllNodes();
    map->SetCurrentLayer(current);
}

void CTopoMapListView::OnUpdateRemoveAllNodesMap(CCmdUI* pCmdUI) { pCmdUI->Enable(GetTopoLayerDoc() != nullptr); }

void CTopoMapListView::OnPathInformation()
{
    CPathInfoDlg dialog(nullptr);
    // %f writes six decimals, so the initial values show as 0.000000 and 0.
    dialog.m_strDistance.Format("%f", m_dRouteDistance);
    dialog.m_strCrosses.Format("%i", m_nRouteCrossings);
    dialog.DoModal();
}

void CTopoMapListView::OnUpdatePathInformation(CCmdUI* pCmdUI) { pCmdUI->Enable(IsTopologyCurrent()); }

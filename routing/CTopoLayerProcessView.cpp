/*
 * Turns clicks on a map view into route positions, runs the chosen method's search over them and
 * paints the result over the map. A left click is snapped to the network and stored in the list
 * that m_nRouteMethod selects, with m_nRouteTool giving its kind; a right click starts the search.
 * The search orders the positions, inserts temporary nodes, finds a node path, turns it into
 * points while those nodes exist, then removes them. DrawRoute paints the stored result, and way
 * files carry it between sessions. The layer getters return null in this class, so their results
 * are tested before use.
 */
#include "routing/CTopoLayerProcessView.h"

#include "routing/CRelationDlg.h"
#include "routing/CTopoLayerProcessDoc.h"
#include "routing/routecursors.h"
#include "routing/routefile.h"
#include "routing/wayfile.h"

#include "engine/documents/CEditLayerDoc.h"
#include "engine/documents/MapLayerSource.h"
#include "engine/errors.h"
#include "engine/geometry/geometry.h"
#include "engine/geometry/objectgeometry.h"
#include "engine/views/renderers.h"
#include "engine/stringutil.h"
#include "engine/geometry/units.h"

#include "platform/base/CException.h"
#include "platform/base/CFile.h"
#include "platform/base/SafeFileWriter.h"
#include "platform/base/winpath.h"
#include "platform/base/msgbox.h"
#include "platform/base/resources.h"
#include "platform/dao/CDaoDatabase.h"
#include "platform/dao/CDaoException.h"
#include "platform/dao/CDaoRecordset.h"
#include "platform/gdi/framework/CBrush.h"
#include "platform/gdi/framework/CClientDC.h"
#include "platform/gdi/framework/CDC.h"
#include "platform/gdi/framework/CPen.h"
#include "platform/ui/framework/CCmdUI.h"
#include "platform/ui/framework/CFileDialog.h"
#include "platform/ui/framework/CFrameWnd.h"
#include "platform/ui/framework/CWinApp.h"
#include "platform/ui/winapi/cursors.h"
#include "platform/ui/winapi/windowapi.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

IMPLEMENT_DYNCREATE(CTopoLayerProcessView, CTopoLayerView)

BEGIN_MESSAGE_MAP(CTopoLayerProcessView, CTopoLayerView)
    ON_WM_LBUTTONDOWN()
    ON_WM_RBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_NCHITTEST()
    ON_WM_SETCURSOR()
    ON_WM_CREATE()
    ON_WM_TIMER()
    ON_COMMAND(ID_CHANGE_DIRECTION, OnChangeDirection)
    ON_COMMAND(ID_TOPO_RELATION, OnTopoRelation)
    ON_COMMAND(ID_START_POSITION, OnStartPosition)
    ON_COMMAND(ID_END_POSITION, OnEndPosition)
    ON_COMMAND(ID_AGENT_POSITION, OnAgentPosition)
    ON_COMMAND(ID_OBJECT_INFORMATION, OnObjectInformation)
    ON_COMMAND(ID_GET_DIRECTION, OnGetDirection)
    ON_COMMAND(ID_SELECT_POINT_OR_TEXT, OnSelectPointOrTextTool)
    ON_COMMAND(ID_ZOOM_IN_RECT, OnZoomInRect)
    ON_COMMAND(ID_MOVE_MAP, OnMoveMap)
    ON_COMMAND(ID_TOGGLE_SHORTEST_PATH_METHOD, OnToggleShortestPathMethod)
    ON_COMMAND(ID_BEST_WAY, OnBestWay)
    ON_COMMAND(ID_ROUND_WAY, OnRoundWay)
    ON_COMMAND(ID_RETURN, OnReturn)
    ON_COMMAND(ID_REMOVE_ALL_NODES, OnRemoveAllNodes)
    ON_COMMAND(ID_FIT_WAY_TO_SCREEN, OnFitWayToScreen)
    ON_COMMAND(ID_TOPO_RELATION_PARAMETERS, OnTopoRelationParameters)
    ON_COMMAND(ID_SAVE_WAY, OnSaveWay)
    ON_COMMAND(ID_OPEN_WAY, OnOpenWay)
    ON_COMMAND(ID_CREATE_ROUTE_FILE, OnCreateRouteFile)
    ON_COMMAND(ID_CREATE_ROUTE_FILE_RESUMABLE, OnCreateRouteFileResumable)
    ON_COMMAND(ID_LOOK_UP_ROUTE_FILE, OnLookUpRouteFile)
    ON_COMMAND(ID_LOOK_UP_ROUTE_MATRIX_FILES, OnLookUpRouteMatrixFiles)
    ON_COMMAND(ID_ROUTE_FILE_PLACEHOLDER, OnRouteFilePlaceholder)
    ON_UPDATE_COMMAND_UI(ID_CHANGE_DIRECTION, OnUpdateChangeDirection)
    ON_UPDATE_COMMAND_UI(ID_TOPO_RELATION, OnUpdateTopoRelation)
    ON_UPDATE_COMMAND_UI(ID_START_POSITION, OnUpdateStartPosition)
    ON_UPDATE_COMMAND_UI(ID_END_POSITION, OnUpdateEndPosition)
    ON_UPDATE_COMMAND_UI(ID_AGENT_POSITION, OnUpdateAgentPosition)
    ON_UPDATE_COMMAND_UI(ID_OBJECT_INFORMATION, OnUpdateObjectInformation)
    ON_UPDATE_COMMAND_UI(ID_GET_DIRECTION, OnUpdateGetDirection)
    ON_UPDATE_COMMAND_UI(ID_TOGGLE_SHORTEST_PATH_METHOD, OnUpdateToggleShortestPathMethod)
    ON_UPDATE_COMMAND_UI(ID_BEST_WAY, OnUpdateBestWay)
    ON_UPDATE_COMMAND_UI(ID_ROUND_WAY, OnUpdateRoundWay)
    ON_UPDATE_COMMAND_UI(ID_RETURN, OnUpdateReturn)
    ON_UPDATE_COMMAND_UI(ID_REMOVE_ALL_NODES, OnUpdateRemoveAllNodes)
END_MESSAGE_MAP()

namespace {

// Texts for the command ids of this view. RegisterRouteViewResources adds one only where its id
// has no text yet, so a text registered earlier under the same id wins.
const StringResource Prompts[] = {
    {ID_CHANGE_DIRECTION, "Change Direction"},
    {ID_TOPO_RELATION, "Topo relation"},
    {ID_TOPO_RELATION_PARAMETERS, "Topo relation parameters"},
    {ID_REMOVE_ALL_NODES, "Remove all nodes"},
    {ID_BEST_WAY, "Best Way"},
    {ID_ROUND_WAY, "Round Way"},
    {ID_START_POSITION, "Start Position"},
    {ID_END_POSITION, "End Position"},
    {ID_AGENT_POSITION, "Agent Position"},
    {ID_FIT_WAY_TO_SCREEN, "Fit way to screen"},
    {ID_RETURN, "Return"},
    {ID_SAVE_WAY, "Save Way ..."},
    {ID_OBJECT_INFORMATION, "Object Information"},
    {ID_OPEN_WAY, "Open Way..."},
    {ID_GET_DIRECTION, "Get Direction"},
    {ID_LOOK_UP_ROUTE_MATRIX_FILES, "Create file Data for Map routing"},
};

// Pairs of a description and a pattern separated by bars, with a double bar closing the list, as
// the file dialog expects.
constexpr const char* WayFileFilter = "Way Files (*.way)|*.way||";
constexpr const char* RouteDataFilter = "Map Data Files (*.GLF)|*.GLF||";
constexpr const char* AppCaption = "Tovrin";

// Pixels around a recorded position within which a new one is a duplicate,
// a Shift+click removes it (on each axis) and the removal cursor shows.
constexpr double DuplicatePixels = 5.0;
// Half the side of a square in device pixels, wider than the circle of the removal cursor below: a
// Shift+click 30 pixels to the right of a position still removes it, although the cursor there has
// not changed.
constexpr int RemovalPixels = 35;
constexpr double RemovalCursorPixels = 17.0;
// The positions a shortest path takes before it refuses further agents.
constexpr int ShortestPathPositionLimit = 8;
// Half the size of a blinking marker square and of the Get Direction cross.
constexpr int MarkerHalfSize = 3;
constexpr int CrossHalfSize = 50;
constexpr int RoutePenWidth = 3;
// Margin of a zoom onto a route, in pixels.
constexpr double ZoomMarginPixels = 35.0;

// Pen styles of Change Direction: two library styles drawing one-way roads
// in their two senses, and the library style of closed roads.
constexpr SHORT PenForward = -76;
constexpr SHORT PenBackward = -77;
constexpr SHORT PenClosed = -11;

// The add bits hold a number, not separate flags, so they are masked out and tested as a range.
// This relies on the add modes being numbered without a gap from TOOL_ADD_POINT to TOOL_ADD_TEXT.
bool IsAddMode(DWORD mode)
{
    const DWORD add = mode & TOOL_ADD_MASK;
    return add >= TOOL_ADD_POINT && add <= TOOL_ADD_TEXT;
}

// The three methods that keep a RouteMethodState; the list must agree with GetMethodState(int).
// The relation method is left out because it has no start or end.
bool IsPositionMethod(int method)
{
    return method == static_cast<int>(ROUTE_METHOD_SHORTEST_PATH)
        || method == static_cast<int>(ROUTE_METHOD_NEAREST_ONE_TO_N)
        || method == static_cast<int>(ROUTE_METHOD_NEAREST_N_TO_ONE);
}

// The pick functions fill the object and the callers free it even when nothing was picked, so it
// has to start from known bytes and not from stack contents.
GRAPHIC_OBJECT ZeroObject()
{
    GRAPHIC_OBJECT object;
    std::memset(&object, 0, sizeof object);
    return object;
}

// The first position of a kind; -1 when there is none.
int FindKind(const RoutePositionArray& positions, BYTE kind)
{
    for (int i = 0; i < positions.GetSize(); ++i)
        if (positions[i].bKind == kind)
            return i;
    return -1;
}

// Moves one entry to the front and shifts those before it back by one, keeping their order: A E S
// with index 2 becomes S A E. An index of -1, which FindKind gives for a missing kind, and 0 leave
// the list as it is.
void MoveToFront(RoutePositionArray* positions, int index)
{
    if (index <= 0)
        return;
    const ROUTE_POSITION p = positions->GetAt(index);
    positions->RemoveAt(index);
    positions->InsertAt(0, p);
}

// Replaces the whole target, its size included, so it also drops an extra stop that was added to
// the target after the copy was taken.
void CopyPositions(RoutePositionArray* to, const RoutePositionArray& from)
{
    to->SetSize(from.GetSize());
    for (int i = 0; i < from.GetSize(); ++i)
        to->SetAt(i, from[i]);
}

// The empty fit rectangle: every point widens it.
CDoubleRect EmptyExtent() { return CDoubleRect(DBL_MAX, DBL_MAX, -DBL_MAX, -DBL_MAX); }

// Exact comparison is right here: the four values are assigned by EmptyExtent and not computed,
// and the first finite point widened into the rectangle changes them.
bool IsEmptyExtent(const CDoubleRect& r)
{
    return r.left == DBL_MAX && r.top == DBL_MAX && r.right == -DBL_MAX && r.bottom == -DBL_MAX;
}

// On an empty extent the first point becomes both corners: (3, 4) gives left 3, top 4, right 3,
// bottom 4. The result then has no width or height, which ZoomToRect makes up for with its margin.
void Widen(CDoubleRect* r, double x, double y)
{
    r->left = std::min(r->left, x);
    r->top = std::min(r->top, y);
    r->right = std::max(r->right, x);
    r->bottom = std::max(r->bottom, y);
}

// The rectangle added must not be an empty extent: its corners at DBL_MAX and -DBL_MAX would
// stretch the result over the whole number range. The callers check that there are points before
// they pass their extent.
void Widen(CDoubleRect* r, const CDoubleRect& by)
{
    Widen(r, by.left, by.top);
    Widen(r, by.right, by.bottom);
}

void WidenByPositions(CDoubleRect* r, const RoutePositionArray& positions)
{
    for (const ROUTE_POSITION& p : positions)
        Widen(r, p.x, p.y);
}

// A marker character of the route positions.
POINT_STYLE MarkerStyle(char ch, COLORREF colour)
{
    POINT_STYLE style;
    std::memset(&style, 0, sizeof style);
    SetFieldText(style.param.font.szFaceName, ROUTE_MARKER_FONT);
    style.param.font.bChar = static_cast<BYTE>(ch);
    style.crColor = colour;
    style.nSize = ROUTE_MARKER_SIZE;
    return style;
}

// Replaces the array's contents by a raw byte copy, so T must be a plain record without pointers
// it owns or a constructor that matters. The copy is skipped for an empty vector, whose data
// pointer may be null.
template <typename T, typename A>
void FillArray(CArray<T, A>* to, const std::vector<T>& from)
{
    to->SetSize(static_cast<int>(from.size()));
    if (!from.empty())
        std::memcpy(static_cast<void*>(to->GetData()), from.data(), from.size() * sizeof(T));
}

template <typename T, typename A>
std::vector<T> ToVector(const CArray<T, A>& from)
{
    return std::vector<T>(from.GetData(), from.GetData() + from.GetSize());
}

} // namespace

// May be called more than once as far as the prompts go: the lookup before each registration keeps
// an id from being entered twice. The edit view's resources come first, so their texts take
// precedence over the table above.
void RegisterRouteViewResources()
{
    RegisterEditViewResources();
    for (const StringResource& s : Prompts)
        if (!FindStringResource(s.id))
            RegisterStringResources({s});
    RegisterRouteCursors();
}

// ---- construction --------------------------------------------------------------------

CTopoLayerProcessView::CTopoLayerProcessView() = default;

CTopoLayerProcessView::~CTopoLayerProcessView() = default;

// ---- the layers and the map window ----------------------------------------------------

CTopoLayerProcessDoc* CTopoLayerProcessView::GetTopoLayerDoc() { return nullptr; }
// Null stands for a layer that the map does not have. The click and information handlers then
// leave that layer out, while a missing topology layer makes them return.
CEditLayerDoc* CTopoLayerProcessView::GetStreetLayerDoc() { return nullptr; }
CEditLayerDoc* CTopoLayerProcessView::GetSocietyLayerDoc() { return nullptr; }
CEditLayerDoc* CTopoLayerProcessView::GetLayerDocAt(BYTE) { return nullptr; }

// This is an index, not a unit code: it must go through UnitCodeFromIndex before a length is
// converted. The status texts accept 0 to 13 and treat other values as no unit.
int CTopoLayerProcessView::GetDisplayUnitIndex() { return UNIT_METRE - 2; }

// Without a map the answer is -1, which equals no layer number that fits a BYTE, so ShowObjectInfo
// then takes its other branch.
int CTopoLayerProcessView::GetStreetLayerIndex()
{
    MapLayerSource* map = GetMapLayerSource();
    return map ? map->GetStreetLayerIndex() : -1;
}

void CTopoLayerProcessView::GetLinkedLayers(CByteArray* layers) { layers->RemoveAll(); }
void CTopoLayerProcessView::SetRouteStatusPane(int, const CString&) {}

// SendMessage returns only after the main window has handled the command, so ReadWayFile can rely
// on the method's command being finished before it fits the route to the window.
void CTopoLayerProcessView::SendMethodCommand(UINT id)
{
    if (CWnd* main = AfxGetMainWnd())
        main->SendMessage(WM_COMMAND, id, 0);
}

CDaoDatabase* CTopoLayerProcessView::GetAttributeDatabase() { return nullptr; }
void CTopoLayerProcessView::ShowStreetInfo(CDaoRecordset*) {}
void CTopoLayerProcessView::ShowSocietyInfo(CDaoRecordset*) {}
void CTopoLayerProcessView::UpdateQuickViewFrame() {}

// The result depends on the present scale and on the top left corner of the world window. It holds
// until the next zoom or scroll, so drawing and hit tests compute it anew and do not keep it.
CPoint CTopoLayerProcessView::ClientOf(double x, double y)
{
    return CPoint(WorldToDevice(x, m_rcWorld.left, GetScale()), WorldToDevice(y, m_rcWorld.top, GetScale()));
}

// ---- the method's state ----------------------------------------------------------------

RouteMethodState* CTopoLayerProcessView::GetMethodState(int method)
{
    // The relation method ends in the null case, since its positions and result live in
    // m_relationPositions and m_relationResult. Callers therefore look for that method first and
    // take null to mean that no method is on.
    switch (method) {
    case ROUTE_METHOD_SHORTEST_PATH: return &m_shortestPath;
    case ROUTE_METHOD_NEAREST_ONE_TO_N: return &m_nearestOneToN;
    case ROUTE_METHOD_NEAREST_N_TO_ONE: return &m_nearestNToOne;
    default: return nullptr;
    }
}

RouteMethodState* CTopoLayerProcessView::GetMethodState() { return GetMethodState(m_nRouteMethod); }

// Null when no method is on: a click then neither records nor removes a position. The pointer
// leads to the view's own list, so changes through it are permanent.
RoutePositionArray* CTopoLayerProcessView::GetMethodPositions()
{
    if (m_nRouteMethod == static_cast<int>(ROUTE_METHOD_RELATION))
        return &m_relationPositions;
    RouteMethodState* state = GetMethodState();
    return state ? &state->positions : nullptr;
}

// ---- tools -------------------------------------------------------------------------------

void CTopoLayerProcessView::SetToolMode(DWORD mode)
{
    CTopoLayerView::SetToolMode(mode);
    // A tool of the edit view that takes the clicks leaves no route tool on
    // under it.
    if (IsAddMode(mode) || mode == TOOL_MOVE || mode == TOOL_ROTATE)
        m_nRouteTool = ROUTE_TOOL_NONE;
    if (m_nRouteTool != ROUTE_TOOL_NONE)
        HideCaret();
}

// Tells whether a tool that works on the topology layer is active. Zooming and moving the map are
// excluded because they leave the active layer alone, so there is nothing to restore when they
// end.
BOOL CTopoLayerProcessView::OtherToolTakesClicks()
{
    const bool layerTool =
        m_nRouteTool != ROUTE_TOOL_NONE && m_nRouteTool != ROUTE_TOOL_ZOOM_RECT && m_nRouteTool != ROUTE_TOOL_MOVE_MAP;
    return layerTool && RouteToolsTakeClicks();
}

// The tool number alone does not decide whether a button shows as pressed: the route tools must
// also be the ones that receive the clicks at the moment.
BOOL CTopoLayerProcessView::RouteToolInUse(int tool)
{
    return m_nRouteTool == tool && RouteToolsTakeClicks();
}

void CTopoLayerProcessView::OnSelectPointOrTextTool()
{
    m_nRouteTool = ROUTE_TOOL_NONE;
    OnSelectPointOrText();
}

void CTopoLayerProcessView::CommitMove(double dx, double dy, BOOL copy)
{
    // The markers on the listed points, with the points' ids to find them
    // again once the move is done (or refused).
    struct MarkedPoint {
        int marker;
        DWORD id;
    };
    // The match is by position, so it has to happen before the move: afterwards the records carry
    // new coordinates and the markers still the old ones. Marker indexes are kept, which stay
    // valid because m_markers is not resized in between.
    std::vector<MarkedPoint> marked;
    for (int i = 0; i < m_selectionList.GetSize(); ++i) {
        const OBJECT_RECORD record = m_selectionList[i].record;
        if ((record.wType & OBJ_CLASS_MASK) != OBJ_CLASS_POINT)
            continue;
        for (int m = 0; m < m_markers.GetSize(); ++m)
            if (PointsNearlyEqual(m_markers[m].x, m_markers[m].y, record.x1, record.y1))
                marked.push_back({m, record.dwId});
    }
    CTopoLayerView::CommitMove(dx, dy, copy);
    CEditLayerDoc* layer = GetCurrentLayerDoc();
    // A copy leaves the original points where they were, so their markers stay too.
    if (copy || !layer)
        return;
    for (const MarkedPoint& point : marked) {
        OBJECT_RECORD now{};
        if (layer->FindIndexRecordById(&now, point.id) >= 0)
            m_markers[point.marker] = CDoublePoint(now.x1, now.y1);
    }
}

// The user's active layer is saved when the first route tool goes on and restored when the last
// goes off. From none to Start saves it, Start to End only changes the tool, End to End restores
// it. Saving at the middle step would store the topology layer in place of the user's.
void CTopoLayerProcessView::ToggleRouteTool(int tool)
{
    if (m_nRouteTool == ROUTE_TOOL_NONE)
        SaveActiveLayer();
    ActivateTopologyLayer();
    // The Start tool needs a method that has a start; with the relation method or none, the
    // command leaves the current tool unchanged. The other tools have no such condition.
    if (tool != ROUTE_TOOL_START || IsPositionMethod(m_nRouteMethod)) {
        if (m_nRouteTool == tool) {
            m_nRouteTool = ROUTE_TOOL_NONE;
            RestoreActiveLayer();
        } else {
            m_nRouteTool = tool;
        }
    }
    // The route tools work in the edit view's select mode, whichever mode was on before:
    // OnLButtonDown returns before its tool branches in other modes.
    SetToolMode(TOOL_SELECT);
}

void CTopoLayerProcessView::OnChangeDirection() { ToggleRouteTool(ROUTE_TOOL_CHANGE_DIRECTION); }
void CTopoLayerProcessView::OnTopoRelation() { ToggleRouteTool(ROUTE_TOOL_RELATION); }
void CTopoLayerProcessView::OnStartPosition() { ToggleRouteTool(ROUTE_TOOL_START); }
void CTopoLayerProcessView::OnEndPosition() { ToggleRouteTool(ROUTE_TOOL_END); }
void CTopoLayerProcessView::OnAgentPosition() { ToggleRouteTool(ROUTE_TOOL_AGENT); }
void CTopoLayerProcessView::OnObjectInformation() { ToggleRouteTool(ROUTE_TOOL_OBJECT_INFO); }
void CTopoLayerProcessView::OnGetDirection() { ToggleRouteTool(ROUTE_TOOL_GET_DIRECTION); }

void CTopoLayerProcessView::ToggleMapTool(int tool, DWORD toolMode)
{
    // Must come before m_nRouteTool is overwritten, because afterwards nothing would show that a
    // layer tool had been on and that a saved layer was waiting to be restored.
    if (OtherToolTakesClicks())
        RestoreActiveLayer();
    if (m_nRouteTool == tool) {
        m_nRouteTool = ROUTE_TOOL_NONE;
        SetToolMode(TOOL_SELECT);
    } else {
        m_nRouteTool = tool;
        SetToolMode(toolMode);
    }
}

void CTopoLayerProcessView::OnZoomInRect() { ToggleMapTool(ROUTE_TOOL_ZOOM_RECT, TOOL_ZOOM_RECT); }
void CTopoLayerProcessView::OnMoveMap() { ToggleMapTool(ROUTE_TOOL_MOVE_MAP, TOOL_PAN); }

// Switching the method off keeps its positions and route in m_shortestPath, so switching it on
// again brings them back. A different method is replaced directly, without passing through none.
void CTopoLayerProcessView::OnToggleShortestPathMethod()
{
    if (m_nRouteMethod != static_cast<int>(ROUTE_METHOD_SHORTEST_PATH)) {
        m_nRouteMethod = static_cast<int>(ROUTE_METHOD_SHORTEST_PATH);
        GetDocument()->DeselectObject(ID_ALL_SELECTED);
        Invalidate(FALSE);
    } else {
        m_nRouteMethod = static_cast<int>(ROUTE_METHOD_NONE);
    }
}

// The three switches are independent and are read by FindMethodPath at the next search. Toggling
// one does not recompute the route on show, and the two nearest searches ignore them.
void CTopoLayerProcessView::OnBestWay() { m_nRouteFlags ^= static_cast<int>(ROUTE_FLAG_BEST_WAY); }
void CTopoLayerProcessView::OnRoundWay() { m_nRouteFlags ^= static_cast<int>(ROUTE_FLAG_ROUND_WAY); }
void CTopoLayerProcessView::OnReturn() { m_nRouteFlags ^= static_cast<int>(ROUTE_FLAG_RETURN); }

void CTopoLayerProcessView::OnUpdateChangeDirection(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(RouteToolInUse(ROUTE_TOOL_CHANGE_DIRECTION));
}

void CTopoLayerProcessView::OnUpdateTopoRelation(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(RouteToolInUse(ROUTE_TOOL_RELATION));
}

void CTopoLayerProcessView::OnUpdateStartPosition(CCmdUI* pCmdUI)
{
    // The same condition as in ToggleRouteTool: the tool may still be set from an earlier method,
    // but without a method that takes a start its button must not look pressed.
    pCmdUI->SetCheck(IsPositionMethod(m_nRouteMethod) && RouteToolInUse(ROUTE_TOOL_START));
}

void CTopoLayerProcessView::OnUpdateEndPosition(CCmdUI* pCmdUI) { pCmdUI->SetCheck(RouteToolInUse(ROUTE_TOOL_END)); }

void CTopoLayerProcessView::OnUpdateAgentPosition(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(RouteToolInUse(ROUTE_TOOL_AGENT));
}

void CTopoLayerProcessView::OnUpdateObjectInformation(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(RouteToolInUse(ROUTE_TOOL_OBJECT_INFO));
}

void CTopoLayerProcessView::OnUpdateGetDirection(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(RouteToolInUse(ROUTE_TOOL_GET_DIRECTION));
}

void CTopoLayerProcessView::OnUpdateToggleShortestPathMethod(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(m_nRouteMethod == static_cast<int>(ROUTE_METHOD_SHORTEST_PATH));
}

void CTopoLayerProcessView::OnUpdateBestWay(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck((m_nRouteFlags & static_cast<int>(ROUTE_FLAG_BEST_WAY)) != 0);
}

void CTopoLayerProcessView::OnUpdateRoundWay(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck((m_nRouteFlags & static_cast<int>(ROUTE_FLAG_ROUND_WAY)) != 0);
}

void CTopoLayerProcessView::OnUpdateReturn(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck((m_nRouteFlags & static_cast<int>(ROUTE_FLAG_RETURN)) != 0);
}

void CTopoLayerProcessView::OnUpdateRemoveAllNodes(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }

// ---- left clicks -------------------------------------------------------------------------

void CTopoLayerProcessView::OnLButtonDown(UINT nFlags, CPoint point)
{
    CTopoLayerProcessDoc* topo = GetTopoLayerDoc();
    CEditLayerDoc* street = GetStreetLayerDoc();
    GetSocietyLayerDoc();
    if (!topo)
        return;
    if (street)
        street->DeselectObject(ID_ALL_SELECTED);
    CByteArray linked;
    GetLinkedLayers(&linked);
    for (BYTE layer : linked)
        if (CEditLayerDoc* doc = GetLayerDocAt(layer))
            doc->DeselectObject(ID_ALL_SELECTED);

    // Set before the return for zooming and panning below, so the press point is recorded in those
    // modes as well.
    m_ptPress = m_ptCurrent = point;
    const double x = MapX(point.x);
    const double y = MapY(point.y);
    const DWORD navigation = m_dwToolMode & TOOL_NAVIGATION_MASK;
    // The edit view's move and release handlers zoom and pan.
    if (navigation >= TOOL_ZOOM_RECT && navigation <= TOOL_PAN)
        return;
    if ((m_dwToolMode & TOOL_SELECT_MASK) != TOOL_SELECT)
        return;
    ClearSelectionList();
    topo->DeselectObject(ID_ALL_SELECTED);
    if (street)
        street->DeselectObject(ID_ALL_SELECTED);

    // The order of these tests matters. Get Direction and Object Information come before Shift, so
    // a Shift+click with them does not remove a position. Shift comes before the recording tools,
    // so it removes instead of records, and it also works with no tool or with Change Direction.
    if (m_nRouteTool == ROUTE_TOOL_GET_DIRECTION) {
        // An anchor x other than -1 means that a drag is in progress; OnMouseMove draws and
        // OnLButtonUp ends the drag by that value.
        m_ptDirectionAnchor = m_ptDirectionEnd = point;
    } else if (m_nRouteTool == ROUTE_TOOL_OBJECT_INFO) {
        ObjectInformationAt(x, y);
    } else if (nFlags & MK_SHIFT) {
        if (RoutePositionArray* positions = GetMethodPositions())
            RemoveNearestRoutePosition(positions, x, y);
    } else if (m_nRouteTool != ROUTE_TOOL_NONE && m_nRouteTool != ROUTE_TOOL_CHANGE_DIRECTION) {
        SnapAndRecord(topo, x, y);
    } else if (m_nRouteTool == ROUTE_TOOL_CHANGE_DIRECTION) {
        ChangeDirectionAt(topo, x, y);
    }
    FreeGraphicObject(&m_workObject);
    Invalidate(FALSE);
}

// x and y are copies that SnapToNetwork moves onto the network, so what gets recorded is the place
// on the road and not the place clicked.
void CTopoLayerProcessView::SnapAndRecord(CTopoLayerProcessDoc* topo, double x, double y)
{
    int index = -1;
    const int snapped = topo->SnapToNetwork(&x, &y, GetScale(), &index);
    // A snap result of 0 means that no point or line was near enough, and the click is dropped
    // without a message.
    if (snapped != 1 && snapped != 2)
        return;
    ROUTE_POSITION position;
    std::memset(&position, 0, sizeof position);
    // One of the two indexes is set and the other is -1. A position on a line thus has no node of
    // its own until InsertRoutePositions provides a temporary one for a search.
    position.nNode = snapped == 1 ? index : -1;
    position.nLine = snapped == 2 ? index : -1;
    position.x = x;
    position.y = y;
    switch (m_nRouteTool) {
    case ROUTE_TOOL_START: position.bKind = ROUTE_START; break;
    case ROUTE_TOOL_END: position.bKind = ROUTE_END; break;
    case ROUTE_TOOL_AGENT: position.bKind = ROUTE_AGENT; break;
    case ROUTE_TOOL_RELATION: position.bKind = ROUTE_RELATION; break;
    default: return;
    }
    if (RoutePositionArray* positions = GetMethodPositions())
        AddRoutePosition(positions, position);
}

void CTopoLayerProcessView::AddRoutePosition(RoutePositionArray* positions, const ROUTE_POSITION& position)
{
    // The pixel limit expressed in map units: at a scale of 0.5 pixels per unit, 5 pixels are 10
    // units to each side. The test ignores the kind, so an end clicked on the place of the start
    // is dropped as well.
    const double t = DuplicatePixels / GetScale();
    const CDoubleRect box(position.x - t, position.y - t, position.x + t, position.y + t);
    for (const ROUTE_POSITION& p : *positions)
        if (IsPointInRect(box, CDoublePoint(p.x, p.y)))
            return;

    // A start or an end that the method holds only once replaces the first
    // one recorded; everything else is appended.
    auto replaceOrAppend = [&] {
        const int first = FindKind(*positions, position.bKind);
        if (first >= 0)
            positions->SetAt(first, position);
        else
            positions->Add(position);
    };
    // Which kind is unique depends on the method: start and end for the shortest path, the start
    // for one to many, the end for many to one. The relation method takes any number.
    switch (m_nRouteMethod) {
    case ROUTE_METHOD_RELATION:
        positions->Add(position);
        break;
    case ROUTE_METHOD_SHORTEST_PATH:
        if (position.bKind == ROUTE_AGENT) {
            // The count includes a start and an end already recorded, but the limit refuses agents
            // only. Eight agents followed by a start and an end therefore make ten positions.
            if (positions->GetSize() < ShortestPathPositionLimit)
                positions->Add(position);
            else
                ShowRouteMessage(ROUTE_FULL_TEXT);
        } else if (position.bKind != ROUTE_RELATION) {
            // Replacing keeps the entry's place in the list. The travel order is set later by
            // OrderRoutePositions, so the place matters only for the order of the agents.
            replaceOrAppend();
        }
        break;
    case ROUTE_METHOD_NEAREST_ONE_TO_N:
        // Whatever is not the start counts as a candidate here, agents included. Many to one below
        // works the same way with the end as the single position.
        if (position.bKind == ROUTE_START)
            replaceOrAppend();
        else
            positions->Add(position);
        break;
    case ROUTE_METHOD_NEAREST_N_TO_ONE:
        if (position.bKind == ROUTE_END)
            replaceOrAppend();
        else
            positions->Add(position);
        break;
    default:
        break;
    }
}

void CTopoLayerProcessView::ShowRouteMessage(const char* text)
{
    if (CFrameWnd* frame = GetParentFrame())
        frame->SetMessageText(text);
}

void CTopoLayerProcessView::RemoveNearestRoutePosition(RoutePositionArray* positions, double x, double y)
{
    // A range test that relies on the methods being numbered from relation to many to one without
    // another method between them.
    if (m_nRouteMethod < static_cast<int>(ROUTE_METHOD_RELATION)
        || m_nRouteMethod > static_cast<int>(ROUTE_METHOD_NEAREST_N_TO_ONE))
        return;
    // The click comes in map units and is turned back into pixels, so that the size of the removal
    // square stays the same on screen at each zoom level.
    const CPoint click = ClientOf(x, y);
    int best = -1;
    double bestDistance = DBL_MAX;
    for (int i = 0; i < positions->GetSize(); ++i) {
        const ROUTE_POSITION& p = positions->ElementAt(i);
        const CPoint c = ClientOf(p.x, p.y);
        const CRect box(c.x - RemovalPixels, c.y - RemovalPixels, c.x + RemovalPixels, c.y + RemovalPixels);
        if (!box.PtInRect(click))
            continue;
        // Measured in map units while the square was tested in pixels. That is enough to rank the
        // candidates, because one scale applies to both axes.
        const double distance = std::hypot(x - p.x, y - p.y);
        // Of equally near positions the later one is removed.
        if (distance <= bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    if (best < 0)
        return;
    positions->RemoveAt(best);
    RouteMethodState* state = GetMethodState();
    // For the relation method the state is null, and its list merely gets shorter. The pointer
    // comparison makes sure that the figures cleared belong to the list that has become empty.
    if (state && positions == &state->positions && positions->GetSize() == 0)
        ClearRouteResult(state);
}

void CTopoLayerProcessView::ClearRouteResult(RouteMethodState* state)
{
    // With no position left there is no route to measure: the status bar
    // shows no distance and no crossings instead of the last route's.
    state->distance = 0.0;
    // Unit 0 means that no search has set a unit, and DistanceInDisplayUnit then shows the number
    // without converting it.
    state->distanceUnit = 0;
    state->crossings = 0;
}

void CTopoLayerProcessView::ChangeDirectionAt(CTopoLayerProcessDoc* topo, double x, double y)
{
    // A click that picks nothing, or something other than a line, ends here without a change of
    // style or direction and without marking the document modified.
    GRAPHIC_OBJECT picked = ZeroObject();
    if (topo->PickObject(&picked, &x, &y, GetScale(), FALSE) < 0) {
        FreeGraphicObject(&picked);
        return;
    }
    if (GetObjectClass(picked.record.wType) != OBJ_CLASS_LINE) {
        topo->DeselectObject(picked.record.dwId);
        FreeGraphicObject(&picked);
        return;
    }
    // The values needed later are copied out first, because the picked object is freed before the
    // style and the direction are changed.
    const DWORD id = picked.record.dwId;
    const DWORD from = picked.record.dwFromNode;
    const DWORD to = picked.record.dwToNode;
    const SHORT current = picked.lineStyle.nPenStyle;
    FreeGraphicObject(&picked);

    // Loads the line's whole present style, of which overrideWith then changes four line fields.
    // The remaining fields are written back as they were.
    topo->GetObjectStyle(&m_newObjectStyle, id);
    LINE_STYLE styles[3];
    std::memset(styles, 0, sizeof styles);
    topo->GetRouteStyleSet(styles);
    // The set is stored in the order normal, closed, one-way. The normal style is not needed,
    // since a two-way line loses its override instead of getting one.
    const LINE_STYLE& closed = styles[1];
    const LINE_STYLE& oneWay = styles[2];
    // Inside this lambda the name from is the style to copy, hiding the node id of the same name
    // outside.
    auto overrideWith = [&](SHORT pen, const LINE_STYLE& from) {
        m_newObjectStyle.line.nPenStyle = pen;
        m_newObjectStyle.line.crColor = from.crColor;
        m_newObjectStyle.line.nWidth = from.nWidth;
        m_newObjectStyle.line.fScale = from.fScale;
        topo->SetObjectStyle(&m_newObjectStyle, id);
    };
    // Forward only, backward only, closed, both ways, and round again.
    switch (current) {
    // The pen style itself is the state of the cycle: 0 becomes -76 with travel bits 1 and 0, -76
    // becomes -77 with 0 and 1, -77 becomes -11 with 0 and 0. Any other style, -11 included, loses
    // its override and gets 1 and 1. Style and bits must be changed together, or the drawing
    // contradicts the graph.
    case 0:
        overrideWith(PenForward, oneWay);
        topo->SetLineDirection(from, to, id, 1, 0);
        break;
    case PenForward:
        overrideWith(PenBackward, oneWay);
        topo->SetLineDirection(from, to, id, 0, 1);
        break;
    case PenBackward:
        overrideWith(PenClosed, closed);
        topo->SetLineDirection(from, to, id, 0, 0);
        break;
    default:
        topo->RemoveObjectStyle(id);
        topo->SetLineDirection(from, to, id, 1, 1);
        break;
    }
    // The layer is reached directly, not through the map, which would
    // otherwise never learn that it has something to save.
    topo->SetModifiedFlag();
    GetDocument()->SetModifiedFlag();
    topo->DeselectObject(ID_ALL_SELECTED);
    RedrawBackBuffer();
}

void CTopoLayerProcessView::ObjectInformationAt(double x, double y)
{
    if (CEditLayerDoc* street = GetStreetLayerDoc()) {
        // PickObject gets pointers and may move the coordinates to what it hit. Copies keep the
        // click itself intact for the searches in the linked layers further down.
        double px = x;
        double py = y;
        GRAPHIC_OBJECT picked = ZeroObject();
        if (street->PickObject(&picked, &px, &py, GetScale(), FALSE) >= 0) {
            if (GetObjectClass(picked.record.wType) == OBJ_CLASS_TEXT) {
                street->DeselectObject(picked.record.dwId);
            } else {
                const int streetIndex = GetStreetLayerIndex();
                ShowObjectInfo(static_cast<BYTE>(streetIndex), picked.record.dwId);
            }
        }
        FreeGraphicObject(&picked);
    }
    // Markers from the previous click go first, so those that blink afterwards belong to this
    // click alone.
    m_markers.RemoveAll();
    CByteArray linked;
    GetLinkedLayers(&linked);
    for (BYTE layer : linked) {
        CEditLayerDoc* doc = GetLayerDocAt(layer);
        if (!doc)
            continue;
        double px = x;
        double py = y;
        GRAPHIC_OBJECT found = ZeroObject();
        if (doc->FindNearestPoint(&found, &px, &py, GetScale()) == 1
            && GetObjectClass(found.record.wType) != OBJ_CLASS_TEXT) {
            // A marker blinks on a point while its information shows; a
            // point with none (a crossing of the road graph) is not marked.
            m_markers.Add(CDoublePoint(found.record.x1, found.record.y1));
            // The marker was added just before, so when there is nothing to show, the last entry
            // is the one to take back.
            if (!ShowObjectInfo(layer, found.record.dwId))
                m_markers.RemoveAt(m_markers.GetSize() - 1);
        }
        FreeGraphicObject(&found);
        // Done for a miss as well as a hit, so that a lookup leaves no selection behind in the
        // linked layer.
        doc->DeselectObject(ID_ALL_SELECTED);
    }
}

// ---- the Get Direction rubber line, cursors and markers ----------------------------------

void CTopoLayerProcessView::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_nRouteTool == ROUTE_TOOL_GET_DIRECTION && m_ptDirectionAnchor.x != -1) {
        CClientDC dc(this);
        const CPoint a = m_ptDirectionAnchor;
        // The cross is drawn with the normal drawing mode, before the inverting mode is set.
        // Repeating it at each mouse move therefore does not erase it.
        dc.MoveTo(a.x - CrossHalfSize, a.y);
        dc.LineTo(a.x + CrossHalfSize, a.y);
        dc.MoveTo(a.x, a.y - CrossHalfSize);
        dc.LineTo(a.x, a.y + CrossHalfSize);
        // With this mode, drawing the same line twice restores the pixels beneath it. The first
        // line below erases the one from the last move and the second draws the new one, so
        // m_ptDirectionEnd must hold exactly the end that was drawn last.
        const int oldRop = dc.SetROP2(R2_NOTXORPEN);
        CPen pen(PS_SOLID, RoutePenWidth, ROUTE_RED);
        CPen* oldPen = dc.SelectObject(&pen);
        dc.MoveTo(a);
        dc.LineTo(m_ptDirectionEnd);
        m_ptDirectionEnd = point;
        dc.MoveTo(a);
        dc.LineTo(m_ptDirectionEnd);
        dc.SetROP2(oldRop);
        // The old pen goes back before this one is destroyed at the end of the block, since a GDI
        // object must not be deleted while a device context holds it.
        dc.SelectObject(oldPen);
    }
    CTopoLayerView::OnMouseMove(nFlags, point);
}

void CTopoLayerProcessView::OnLButtonUp(UINT nFlags, CPoint point)
{
    // Setting x to -1 ends the drag; y is not looked at. The last line stays on the window until
    // something repaints it.
    if (m_nRouteTool == ROUTE_TOOL_GET_DIRECTION && m_ptDirectionAnchor.x != -1)
        m_ptDirectionAnchor.x = -1;
    CTopoLayerView::OnLButtonUp(nFlags, point);
}

UINT CTopoLayerProcessView::OnNcHitTest(CPoint point)
{
    // Windows sends the hit test before it asks for the cursor, so the choice is made here and
    // OnSetCursor applies it. It starts at -1, no special cursor, so that a choice from an earlier
    // mouse position does not stick.
    m_nCursorChoice = -1;
    RoutePositionArray* positions = GetMethodPositions();
    if ((::GetAsyncKeyState(VK_SHIFT) & KEY_DOWN_BIT) && positions) {
        // The hit test delivers screen coordinates, while ClientOf gives client ones, so the point
        // is converted before distances are taken.
        POINT client = point;
        ::ScreenToClient(m_hWnd, &client);
        for (const ROUTE_POSITION& p : *positions) {
            const CPoint c = ClientOf(p.x, p.y);
            if (std::hypot(double(client.x - c.x), double(client.y - c.y)) <= RemovalCursorPixels)
                m_nCursorChoice = 0;
        }
    }
    // Comes last and so overrides the removal cursor, in step with OnLButtonDown, where this tool
    // ignores Shift.
    if (m_nRouteTool == ROUTE_TOOL_OBJECT_INFO)
        m_nCursorChoice = 1;
    return CTopoLayerView::OnNcHitTest(point);
}

BOOL CTopoLayerProcessView::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    // Returning TRUE tells Windows that the cursor has been set. Passing the message on would let
    // the default handling replace it at once.
    if (m_nCursorChoice == 0) {
        ::SetCursor(LoadRouteCursor(CURSOR_ROUTE_REMOVE));
        return TRUE;
    }
    if (m_nCursorChoice == 1) {
        ::SetCursor(LoadRouteCursor(CURSOR_ROUTE_INFO));
        return TRUE;
    }
    return CTopoLayerView::OnSetCursor(pWnd, nHitTest, message);
}

int CTopoLayerProcessView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    const int created = CTopoLayerView::OnCreate(lpCreateStruct);
    if (created == -1)
        return -1;
    // Started only once the window has been created; without a callback, the ticks arrive at
    // OnTimer.
    SetTimer(ROUTE_BLINK_TIMER, ROUTE_BLINK_PERIOD, nullptr);
    return created;
}

void CTopoLayerProcessView::OnTimer(UINT_PTR nIDEvent)
{
    m_bBlinkPhase = !m_bBlinkPhase;
    if (nIDEvent == ROUTE_BLINK_TIMER && m_markers.GetSize() > 0) {
        // Straight onto the window, not into the back buffer: the next
        // paint clears them.
        CClientDC dc(this);
        for (const CDoublePoint& marker : m_markers) {
            const CPoint c = ClientOf(marker.x, marker.y);
            // A new brush for each marker, deselected again before the end of the loop body
            // destroys it. The phase picks the colour, so all markers change together.
            CBrush brush(m_bBlinkPhase ? ROUTE_RED : MARKER_GREEN);
            CBrush* oldBrush = dc.SelectObject(&brush);
            dc.Rectangle(c.x - MarkerHalfSize, c.y - MarkerHalfSize, c.x + MarkerHalfSize, c.y + MarkerHalfSize);
            dc.SelectObject(oldBrush);
        }
    }
    CTopoLayerView::OnTimer(nIDEvent);
}

// ---- painting ----------------------------------------------------------------------------

void CTopoLayerProcessView::OnDraw(CDC* pDC)
{
    // While this is set, BlitBackBuffer leaves the route out. The route is then painted one time,
    // after the base class has finished the map.
    m_bPaintingMap = TRUE;
    CTopoLayerView::OnDraw(pDC);
    m_bPaintingMap = FALSE;
    {
        // A client device context covers the whole client area, whereas one for painting is
        // clipped to the part being updated. The inner block releases it before the status panes
        // are set.
        CClientDC dc(this);
        DrawRoute(&dc);
    }
    UpdateRouteStatus();
}

void CTopoLayerProcessView::BlitBackBuffer()
{
    CTopoLayerView::BlitBackBuffer();
    // Outside a paint, copying the buffer has just covered the route on the window, so it is drawn
    // again here. The buffer itself does not contain the route.
    if (m_bPaintingMap)
        return;
    CClientDC dc(this);
    DrawRoute(&dc);
}

void CTopoLayerProcessView::DrawRoute(CDC* pDC)
{
    // Markers are characters of a font: without a transparent background each would paint its cell
    // over the map and the route.
    const int oldBkMode = pDC->SetBkMode(TRANSPARENT);
    const double left = m_rcWorld.left;
    const double top = m_rcWorld.top;
    const double scale = GetScale();
    auto marker = [&](const ROUTE_POSITION& p, char ch, COLORREF colour) {
        DrawFontSymbol(pDC, left, top, scale, p.x, p.y, MarkerStyle(ch, colour));
    };
    if (m_nRouteMethod == static_cast<int>(ROUTE_METHOD_RELATION)) {
        // The lines are drawn before the markers, in both branches, so the markers end up on top.
        DrawRouteVertices(m_relationResult, ROUTE_RED, pDC);
        for (const ROUTE_POSITION& p : m_relationPositions)
            marker(p, 'G', ROUTE_BLUE);
    } else if (RouteMethodState* state = GetMethodState()) {
        DrawRoutePoints(state->route, ROUTE_RED, pDC);
        for (const ROUTE_POSITION& p : state->positions) {
            if (p.bKind == ROUTE_START)
                marker(p, 'G', ROUTE_BLUE);
            else if (p.bKind == ROUTE_END)
                marker(p, 'G', ROUTE_RED);
            else
                marker(p, 'K', ROUTE_GREEN);
        }
    }
    pDC->SetBkMode(oldBkMode);
}

void CTopoLayerProcessView::DrawRoutePoints(const DoublePointArray& points, COLORREF colour, CDC* pDC)
{
    if (points.GetSize() == 0)
        return;
    const int saved = pDC->SaveDC();
    CPen pen(PS_SOLID, RoutePenWidth, colour);
    CBrush brush(ROUTE_RED);
    CPen* oldPen = pDC->SelectObject(&pen);
    CBrush* oldBrush = pDC->SelectObject(&brush);
    // Combines the pen with what is on screen bit by bit with AND: over white the line has the
    // pen's colour, while black stays black. Names and outlines of the map thus remain readable
    // under the route.
    pDC->SetROP2(R2_MASKPEN);
    pDC->MoveTo(ClientOf(points[0].x, points[0].y));
    for (const CDoublePoint& p : points)
        pDC->LineTo(ClientOf(p.x, p.y));
    pDC->SelectObject(oldPen);
    pDC->SelectObject(oldBrush);
    pDC->RestoreDC(saved);
}

void CTopoLayerProcessView::DrawRouteVertices(const VertexArray& vertices, COLORREF colour, CDC* pDC)
{
    const int count = vertices.GetSize();
    if (count == 0)
        return;
    const int saved = pDC->SaveDC();
    CPen pen(PS_SOLID, RoutePenWidth, colour);
    CBrush brush(ROUTE_RED);
    CPen* oldPen = pDC->SelectObject(&pen);
    CBrush* oldBrush = pDC->SelectObject(&brush);
    pDC->SetROP2(R2_MASKPEN);
    // For the vertices A B C s D E s, where s is a separator, this moves to A and the loop draws
    // to B and C. At the first s it moves to D and continues with E. It stops before the last s,
    // so the look at i + 1 stays inside the array.
    pDC->MoveTo(ClientOf(vertices[0].x, vertices[0].y));
    // A vertex of flags 1 ends a part: the next part starts at the vertex
    // after it. The list's last vertex ends the last part.
    for (int i = 1; i < count - 1;) {
        if (vertices[i].wFlags == VERTEX_PART_START) {
            pDC->MoveTo(ClientOf(vertices[i + 1].x, vertices[i + 1].y));
            i += 2;
        } else {
            pDC->LineTo(ClientOf(vertices[i].x, vertices[i].y));
            ++i;
        }
    }
    pDC->SelectObject(oldPen);
    pDC->SelectObject(oldBrush);
    pDC->RestoreDC(saved);
}

// ---- status panes ------------------------------------------------------------------------

CString CTopoLayerProcessView::GetRouteStatusText(int pane)
{
    const RouteMethodState* state = GetMethodState();
    CString text;
    switch (pane) {
    case 1:
        if (state)
            text.Format("Distance %0.3lf", DistanceInDisplayUnit(*state));
        else
            text = "Distance";
        break;
    case 2: {
        const int unit = GetDisplayUnitIndex();
        // Both this and DistanceInDisplayUnit check the same range before converting the index to
        // a unit code; an index outside it gives an empty pane.
        text = unit >= 0 && unit <= 13 ? GetUnitName(UnitCodeFromIndex(unit)) : "";
        break;
    }
    case 3:
        if (state)
            text.Format("Crosses %ld", static_cast<long>(state->crossings));
        else
            text = "Crosses ";
        break;
    default:
        break;
    }
    return text;
}

double CTopoLayerProcessView::DistanceInDisplayUnit(const RouteMethodState& state)
{
    // Converts a copy, so the stored distance keeps the unit of its search. A change of the
    // display unit thus needs no new search: 1500 found in metres reads "Distance 1.500" once
    // kilometres are shown.
    double distance = state.distance;
    const int unit = GetDisplayUnitIndex();
    if (state.distanceUnit != 0 && unit >= 0 && unit <= 13)
        ConvertLength(&distance, state.distanceUnit, UnitCodeFromIndex(unit));
    return distance;
}

void CTopoLayerProcessView::UpdateRouteStatus()
{
    for (int pane = 1; pane <= 3; ++pane)
        SetRouteStatusPane(pane, GetRouteStatusText(pane));
}

// ---- searches ------------------------------------------------------------------------------

void CTopoLayerProcessView::OnRButtonDown(UINT nFlags, CPoint point)
{
    // In these modes the right button belongs to the edit view. Moving the map is not among them,
    // so a right click there still starts the search.
    if (IsAddMode(m_dwToolMode) || (m_dwToolMode & TOOL_NAVIGATION_MASK) == TOOL_ZOOM_RECT) {
        CTopoLayerView::OnRButtonDown(nFlags, point);
        return;
    }
    if (!GetTopoLayerDoc())
        return;
    switch (m_nRouteMethod) {
    case ROUTE_METHOD_RELATION: RunRelation(); break;
    case ROUTE_METHOD_SHORTEST_PATH: RunShortestPath(); break;
    case ROUTE_METHOD_NEAREST_ONE_TO_N: RunNearestOneToN(); break;
    case ROUTE_METHOD_NEAREST_N_TO_ONE: RunNearestNToOne(); break;
    default: break;
    }
}

CString CTopoLayerProcessView::MissingRoutePositions()
{
    RouteMethodState* state = GetMethodState();
    // Both kinds are required for the two nearest searches as well: one to many with a start and
    // nothing but agents is reported as lacking an end.
    const bool start = state && FindKind(state->positions, ROUTE_START) >= 0;
    const bool end = state && FindKind(state->positions, ROUTE_END) >= 0;
    if (start && end)
        return CString();
    // The text fits between "There is no" and "position" in the message of RunPositionSearch,
    // hence "start and no end" when both are missing. An empty string means that the search can
    // run.
    return !start && !end ? "start and no end" : !start ? "start" : "end";
}

void CTopoLayerProcessView::OrderRoutePositions(RoutePositionArray* positions)
{
    switch (m_nRouteMethod) {
    case ROUTE_METHOD_SHORTEST_PATH: {
        // Puts the start first and the end last, with agents between them in the order they were
        // recorded: end, agent, start becomes start, end, agent and then start, agent, end. This
        // reorders the user's own list, not a copy.
        const int start = FindKind(*positions, ROUTE_START);
        if (start >= 0)
            MoveToFront(positions, start);
        // Looked up after the start has moved, because that move can shift the end by one place.
        const int end = FindKind(*positions, ROUTE_END);
        if (end >= 0) {
            const ROUTE_POSITION p = positions->GetAt(end);
            positions->RemoveAt(end);
            positions->Add(p);
        }
        break;
    }
    case ROUTE_METHOD_NEAREST_ONE_TO_N: MoveToFront(positions, FindKind(*positions, ROUTE_START)); break;
    case ROUTE_METHOD_NEAREST_N_TO_ONE: MoveToFront(positions, FindKind(*positions, ROUTE_END)); break;
    default: break;
    }
    // Runs for the relation method too, whose order stays as it is. Each successful call needs a
    // later RemoveRoutePositions with the same list.
    if (CTopoLayerProcessDoc* topo = GetTopoLayerDoc())
        topo->InsertRoutePositions(positions);
}

void CTopoLayerProcessView::RunShortestPath()
{
    RunPositionSearch(m_shortestPath, static_cast<int>(ROUTE_METHOD_SHORTEST_PATH));
}

void CTopoLayerProcessView::RunNearestNToOne()
{
    RunPositionSearch(m_nearestNToOne, static_cast<int>(ROUTE_METHOD_NEAREST_N_TO_ONE));
}

void CTopoLayerProcessView::RunNearestOneToN()
{
    RunPositionSearch(m_nearestOneToN, static_cast<int>(ROUTE_METHOD_NEAREST_ONE_TO_N));
}

BOOL CTopoLayerProcessView::FindLegByLeg(CTopoLayerProcessDoc* topo, const RoutePositionArray& positions,
                                         CDWordArray* path, double* cost)
{
    *cost = 0.0;
    for (int i = 0; i + 1 < positions.GetSize(); ++i) {
        CDWordArray leg;
        double legCost = 0.0;
        // One leg without a route fails the whole trip. The path then still holds the earlier
        // legs, so the caller must not use it after FALSE.
        if (!topo->FindShortestPathEx(static_cast<DWORD>(positions[i].nNode),
                                      static_cast<DWORD>(positions[i + 1].nNode), &leg, &legCost))
            return FALSE;
        *cost += legCost;
        // Legs share their junction node once.
        if (path->GetSize() > 0)
            path->RemoveAt(path->GetSize() - 1);
        // With the legs 4 7 9 and 9 2, the 9 at the end of the path has just been dropped and the
        // second leg brings it back, giving 4 7 9 2. Keeping both would count that crossing twice.
        for (int k = 0; k < leg.GetSize(); ++k)
            path->Add(leg[k]);
    }
    return TRUE;
}

BOOL CTopoLayerProcessView::FindMethodPath(CTopoLayerProcessDoc* topo, RoutePositionArray& positions, int method,
                                           CDWordArray* path, double* cost)
{
    // Which candidate won is not kept: the path already leads to it or from it, and the view needs
    // no more than the path and its cost.
    DWORD chosen = 0;
    if (method == static_cast<int>(ROUTE_METHOD_NEAREST_N_TO_ONE))
        return topo->FindNearestNToOne(positions, &chosen, path, cost);
    if (method == static_cast<int>(ROUTE_METHOD_NEAREST_ONE_TO_N))
        return topo->FindNearestOneToN(positions, &chosen, path, cost);

    // The shortest path: the positions in travel order, the ends of a round
    // trip joined, then one search or one per leg.
    RoutePositionArray ordered;
    // Taken after the temporary nodes were inserted, so a restored list still names them when
    // RemoveRoutePositions gets it.
    CopyPositions(&ordered, positions);
    const bool back = (m_nRouteFlags & static_cast<int>(ROUTE_FLAG_RETURN)) != 0;
    bool joined = false;
    BOOL found = FALSE;
    try {
        if (back) {
            // Swaps from both ends towards the middle, turning start, agent, end into end, agent,
            // start. The middle one of an odd number stays where it is.
            for (int i = 0, j = positions.GetSize() - 1; i < j; ++i, --j) {
                const ROUTE_POSITION p = positions[i];
                positions[i] = positions[j];
                positions[j] = p;
            }
        }
        // Appends the first position again to make a round trip: start, agent, end gets a second
        // start. Ends of the same kind are not joined, and with a single position first and last
        // are the same. After a reversal above, the trip begins and finishes at the end position.
        if ((m_nRouteFlags & static_cast<int>(ROUTE_FLAG_ROUND_WAY)) && positions.GetSize() > 0
            && positions[0].bKind != positions[positions.GetSize() - 1].bKind) {
            const ROUTE_POSITION first = positions[0];
            positions.Add(first);
            joined = true;
        }
        // With two positions there is no order to choose, so the best-order switch has no effect.
        // A round trip between two positions has three entries by now and takes one of the
        // branches below.
        if (positions.GetSize() == 2)
            found = topo->FindShortestPathEx(static_cast<DWORD>(positions[0].nNode),
                                             static_cast<DWORD>(positions[1].nNode), path, cost);
        else if (m_nRouteFlags & static_cast<int>(ROUTE_FLAG_BEST_WAY))
            found = topo->FindMultiStopRoute(positions, path, cost);
        else
            found = FindLegByLeg(topo, positions, path, cost);
    } catch (CMemoryException&) {
        // A search that runs out of memory must not leave the user's
        // positions reversed or with the round trip's extra stop.
        CopyPositions(&positions, ordered);
        // Passed on after the list is restored, since RunPositionSearch shows the message and
        // removes the temporary nodes.
        throw;
    }
    // Without a reversal the added stop is the single change to the list, so removing it is
    // enough. After a reversal the copy below puts back the order as well.
    if (joined)
        positions.RemoveAt(positions.GetSize() - 1);
    if (back)
        CopyPositions(&positions, ordered);
    return found;
}

void CTopoLayerProcessView::RunPositionSearch(RouteMethodState& state, int method)
{
    CTopoLayerProcessDoc* topo = GetTopoLayerDoc();
    if (!topo)
        return;
    BeginWaitCursor();
    // Records whether the wait cursor is still on, because the failure paths end it early for
    // their message and it must be ended once per begin.
    bool waiting = true;
    // The old route goes before the search, so a failed search leaves no line that contradicts the
    // distance of 0.
    state.route.RemoveAll();
    BOOL found = FALSE;
    CDWordArray path;
    double cost = 0.0;
    bool inserted = false;
    // Ordering and inserting the positions changes no position's kind.
    const CString missing = MissingRoutePositions();
    try {
        if (missing.IsEmpty()) {
            OrderRoutePositions(&state.positions);
            // Set only after the insertion has returned, so the removal at the end runs for a list
            // that really received its temporary nodes.
            inserted = true;
            found = FindMethodPath(topo, state.positions, method, &path, &cost);
        }
        if (found) {
            // The cost arrives in the unit of the topology header and is stored in the display
            // unit of this moment, along with that unit, so that it can be converted again later.
            state.distanceUnit = UnitCodeFromIndex(GetDisplayUnitIndex());
            ConvertLength(&cost, topo->m_topoHeader.bUnit, state.distanceUnit);
            state.distance = cost;
            // Temporary nodes of positions on lines are no crossings.
            int crossings = 0;
            // Temporary nodes are numbered from the node count of the base graph upwards. With 100
            // nodes, the path 100 12 40 101 counts two crossings. A start or end that lies on a
            // graph node is counted too.
            for (int i = 0; i < path.GetSize(); ++i)
                if (path[i] < topo->GetNodeCount())
                    ++crossings;
            state.crossings = crossings;
            ClearSelectionList();
            topo->DeselectObject(ID_ALL_SELECTED);
            // The stored route is still empty at this point, so this copies the map over the old
            // line on the window and draws the markers alone.
            BlitBackBuffer();
            CDWordArray lines;
            // Must happen before the temporary nodes are removed: the path may name them, and the
            // points of its first and last pieces come from them.
            topo->PathToLineIndexes(path, &lines);
            topo->BuildPathPolyline(path, lines, &state.route);
        } else {
            state.crossings = 0;
            state.distance = 0.0;
            // Ended before the message box opens, which would otherwise wait for the user under an
            // hourglass.
            EndWaitCursor();
            waiting = false;
            const CString why = missing.IsEmpty() ? CString("No way along the streets joins these positions.")
                                                  : "There is no " + missing +
                                                        " position: choose it on the route toolbar and click the map.";
            MessageBox(CString(ROUTE_NOT_FOUND_TEXT) + "\n" + why, AppCaption, MB_OK | MB_ICONINFORMATION);
        }
    } catch (CMemoryException&) {
        // A route built in part would look like a complete one, so it is dropped and the figures
        // go back to zero.
        state.route.RemoveAll();
        state.crossings = 0;
        state.distance = 0.0;
        if (waiting) {
            EndWaitCursor();
            waiting = false;
        }
        ShowErrorMessage(-2, "", nullptr, MB_OK | MB_ICONSTOP);
    }
    // Reached after success, failure and lack of memory alike. Temporary nodes left in the graph
    // would be mixed into the next search.
    if (inserted)
        topo->RemoveRoutePositions(&state.positions);
    Invalidate(FALSE);
    if (waiting)
        EndWaitCursor();
}

void CTopoLayerProcessView::RunRelation()
{
    CTopoLayerProcessDoc* topo = GetTopoLayerDoc();
    if (!topo)
        return;
    ClearSelectionList();
    topo->DeselectObject(ID_ALL_SELECTED);
    // Zero means that a bound is off. With both off nothing is searched, and the result of the
    // last run stays on show.
    if (m_dMaxLength == 0.0 && m_nMaxLevel == 0)
        return;
    try {
        // In a block of its own, because a failure here must return before the old result is
        // cleared and before the removal at the end.
        OrderRoutePositions(&m_relationPositions);
    } catch (CMemoryException&) {
        ShowErrorMessage(-2, "", nullptr, MB_OK | MB_ICONSTOP);
        return;
    }
    BeginWaitCursor();
    m_relationResult.RemoveAll();
    const DWORD maxLevel = static_cast<DWORD>(m_nMaxLevel);
    try {
        for (const ROUTE_POSITION& q : m_relationPositions) {
            // A length bound selects the distance search, which gets the level as a second bound,
            // with 0 for none. Both calls append, so the runs of all positions gather in one
            // array.
            if (m_dMaxLength != 0.0)
                topo->ReachByDistance(q.nNode, m_bGoOut, m_bComeIn, maxLevel, m_dMaxLength, &m_relationResult,
                                      UnitCodeFromIndex(GetDisplayUnitIndex()));
            else
                topo->ReachBySteps(q.nNode, m_bGoOut, m_bComeIn, maxLevel, &m_relationResult);
        }
    } catch (CMemoryException&) {
        // The runs of the positions done so far are discarded too, since a partial area could be
        // taken for the full one.
        m_relationResult.RemoveAll();
    }
    Invalidate(FALSE);
    EndWaitCursor();
    // The result consists of vertices and not of node numbers, so it can still be drawn once the
    // temporary nodes are gone.
    topo->RemoveRoutePositions(&m_relationPositions);
}

// ---- fitting and zooming ---------------------------------------------------------------------

CDoubleRect CTopoLayerProcessView::GetRouteExtent(const RoutePositionArray& positions, const DoublePointArray& points)
{
    // With no positions and no points the empty extent is returned as it is, and the caller has to
    // test for it before zooming.
    CDoubleRect extent = EmptyExtent();
    WidenByPositions(&extent, positions);
    if (points.GetSize() > 0)
        Widen(&extent, GetPointArrayExtent(points));
    return extent;
}

void CTopoLayerProcessView::OnFitWayToScreen()
{
    ActivateTopologyLayer();
    m_rcFit = EmptyExtent();
    if (m_nRouteMethod == static_cast<int>(ROUTE_METHOD_RELATION)) {
        WidenByPositions(&m_rcFit, m_relationPositions);
        if (m_relationResult.GetSize() > 0)
            Widen(&m_rcFit, GetVertexArrayExtent(m_relationResult.GetData(), m_relationResult.GetSize()));
    } else if (RouteMethodState* state = GetMethodState()) {
        m_rcFit = GetRouteExtent(state->positions, state->route);
    }
    // With nothing recorded the view keeps its scale and place; zooming to the empty extent would
    // compute with DBL_MAX.
    if (!IsEmptyExtent(m_rcFit))
        ZoomToRect(m_rcFit.left, m_rcFit.top, m_rcFit.right, m_rcFit.bottom);
    RestoreActiveLayer();
}

void CTopoLayerProcessView::ZoomToRect(double x1, double y1, double x2, double y2)
{
    // The margin also gives a single point a size, so the divisions below do not divide by zero.
    // At scale 2 it is 17.5 units and the box measures 35 by 35. A window of 400 by 300 units then
    // gives min(11.43, 8.57), and the scale becomes about 17.1.
    const double margin = ZoomMarginPixels / GetScale();
    const double l = x1 - margin;
    const double t = y1 - margin;
    const double r = x2 + margin;
    const double b = y2 + margin;
    const double f = std::min(m_rcWorld.Width() / (r - l), m_rcWorld.Height() / (b - t));
    SetScale(GetScale() * f);
    // Computed from the scale now in force and not from the factor, so the window stays right even
    // if SetScale settles on a different value.
    const double w = m_rcClient.Width() / GetScale();
    const double h = m_rcClient.Height() / GetScale();
    // Centres the box: from 0 to 100 in a window 140 wide, left is -20. Should the window be
    // narrower than the box, say 80, the centre would give 10 and cut off the beginning, so the
    // box's own edge 0 is taken.
    const double left = std::min((l + r - w) / 2.0, l);
    const double top = std::min((t + b - h) / 2.0, t);
    m_rcWorld.SetRect(left, top, left + w, top + h);
    // The scroll bars take the new scale before their positions follow the
    // window, as after the view's other zooms.
    UpdateScrollBars();
    SyncScrollPositions();
    UpdateQuickViewFrame();
    MarkVisibleObjects(nullptr);
    RedrawBackBuffer();
    Invalidate(FALSE);
}

void CTopoLayerProcessView::OnRemoveAllNodes()
{
    ActivateTopologyLayer();
    // Clears the current method's positions and result; those of the other methods stay and
    // reappear when their method is chosen.
    if (m_nRouteMethod == static_cast<int>(ROUTE_METHOD_RELATION)) {
        m_relationPositions.RemoveAll();
        m_relationResult.RemoveAll();
    } else if (RouteMethodState* state = GetMethodState()) {
        state->positions.RemoveAll();
        state->route.RemoveAll();
        ClearRouteResult(state);
    }
    Invalidate(FALSE);
    RestoreActiveLayer();
}

// ---- object information ----------------------------------------------------------------------

BOOL CTopoLayerProcessView::ShowObjectInfo(BYTE layer, DWORD id)
{
    // FALSE tells ObjectInformationAt that nothing is on show, and it then takes the marker off
    // the point again.
    CDaoDatabase* database = GetAttributeDatabase();
    if (!database)
        return FALSE;
    CString table;
    if (MapLayerSource* map = GetMapLayerSource())
        table = map->GetAttributeTableName(layer);
    else if (auto* doc = dynamic_cast<CTopoLayerDoc*>(GetDocument()))
        table = doc->GetAttributeTableName(layer);
    // The table name comes from the map-list file and the id is a number;
    // the database layer resolves the bracketed name against the tables that
    // exist and binds the value, so no text of the statement reaches SQL.
    CString sql;
    // The id is printed as a signed number, as a DAO Long field holds it: an id of 4294967295
    // becomes -1 in the statement.
    sql.Format("SELECT * FROM [%s] WHERE [VemOra_GraphicID]=%ld", static_cast<const char*>(table),
               static_cast<long>(static_cast<LONG>(id)));
    CDaoRecordset recordset(database);
    try {
        recordset.Open(dbOpenDynaset, sql);
        // On a freshly opened dynaset the count covers the records visited so far and not the full
        // number. It serves here only to tell an empty result from one with rows.
        if (recordset.GetRecordCount() < 1) {
            recordset.Close();
            return FALSE;
        }
        if (static_cast<int>(layer) == GetStreetLayerIndex())
            ShowStreetInfo(&recordset);
        else
            ShowSocietyInfo(&recordset);
        // The functions above read from the open recordset, so they must have taken what they need
        // by the time they return.
        recordset.Close();
        return TRUE;
    } catch (CDaoException&) {
        // Nothing is shown for an object whose row cannot be read.
        return FALSE;
    }
}

// ---- relation parameters ---------------------------------------------------------------------

void CTopoLayerProcessView::OnTopoRelationParameters()
{
    // The same rule as in ToggleRouteTool: with a tool on, the user's layer is already saved, and
    // saving again would store the topology layer over it.
    if (m_nRouteTool == ROUTE_TOOL_NONE)
        SaveActiveLayer();
    ActivateTopologyLayer();
    CRelationDlg dialog(UnitCodeFromIndex(GetDisplayUnitIndex()), nullptr);
    dialog.m_nMaxLevel = m_nMaxLevel;
    dialog.m_dMaxLength = m_dMaxLength;
    dialog.m_bGoOut = m_bGoOut;
    dialog.m_bComeIn = m_bComeIn;
    // A walk that visits no node twice has fewer steps than there are nodes, so a higher level
    // adds nothing. The count is cut to INT_MAX because the dialog holds an int.
    if (CTopoLayerProcessDoc* topo = GetTopoLayerDoc())
        dialog.m_nMaxLevelUpper = static_cast<int>(std::min<DWORD>(topo->GetNodeCount(), INT_MAX));
    dialog.m_bMaxLengthOn = m_dMaxLength > 0.0;
    dialog.m_bMaxLevelOn = m_nMaxLevel > 0;
    if (dialog.DoModal() == IDOK) {
        // A box left unchecked stores 0, the value RunRelation reads as no bound, and the check
        // boxes above are set from the same value the next time. Cancel changes nothing.
        m_dMaxLength = dialog.m_bMaxLengthOn ? dialog.m_dMaxLength : 0.0;
        m_nMaxLevel = dialog.m_bMaxLevelOn ? dialog.m_nMaxLevel : 0;
        m_bGoOut = dialog.m_bGoOut;
        m_bComeIn = dialog.m_bComeIn;
    }
    RestoreActiveLayer();
}

// ---- way files ---------------------------------------------------------------------------------

void CTopoLayerProcessView::OnSaveWay()
{
    CFileDialog dialog(FALSE, "way", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, WayFileFilter, nullptr);
    if (dialog.DoModal() != IDOK)
        return;
    WriteWayFile(dialog.GetPathName());
}

void CTopoLayerProcessView::OnOpenWay()
{
    CFileDialog dialog(TRUE, "way", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, WayFileFilter, nullptr);
    if (dialog.DoModal() != IDOK)
        return;
    ReadWayFile(dialog.GetPathName());
}

BOOL CTopoLayerProcessView::WriteWayFile(const CString& path)
{
    WayFileContent content;
    // Tool and switches are saved along with the method, so opening the file brings back the
    // working state and not just the line. With no method on, this header is the whole content.
    content.header.nMethod = m_nRouteMethod;
    content.header.nTool = m_nRouteTool;
    content.header.nFlags = m_nRouteFlags;
    if (m_nRouteMethod == static_cast<int>(ROUTE_METHOD_RELATION)) {
        content.positions = ToVector(m_relationPositions);
        content.vertices = ToVector(m_relationResult);
    } else if (const RouteMethodState* state = GetMethodState()) {
        content.distance = state->distance;
        content.crossings = state->crossings;
        content.positions = ToVector(state->positions);
        content.points = ToVector(state->route);
    }
    // The bytes are complete in memory before the file is opened, so running out of memory here
    // touches no file.
    const std::vector<BYTE> bytes = FormatWayFile(content);

    // The old file is replaced only once every byte is written.
    SafeFileWriter file;
    CFileException error;
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive, &error)) {
        // A folder that takes no new file, a file marked read-only: the
        // cause, with the file's name.
        error.m_strFileName = DisplayPath(error.m_strFileName);
        AfxMessageBox(error.GetErrorText().c_str(), MB_OK | MB_ICONSTOP);
        return FALSE;
    }
    try {
        file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
        // Closing can fail as well as writing, for example on a full disk, so both stand in the
        // same block.
        file.Close();
    } catch (CFileException&) {
        file.Abort();
        ShowErrorMessage(-6, path, nullptr, MB_OK | MB_ICONSTOP);
        return FALSE;
    }
    return TRUE;
}

BOOL CTopoLayerProcessView::ReadWayFile(const CString& path)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareExclusive))
        return FALSE;
    std::vector<BYTE> bytes;
    CString why;
    bool whole = false;
    try {
        bytes.resize(file.GetLength());
        // A short read counts as a failure, since the parser would otherwise see zeros in place of
        // the missing bytes.
        whole = file.Read(bytes.data(), static_cast<UINT>(bytes.size())) == bytes.size();
        if (!whole)
            why = "it could not be read to its end";
    } catch (const std::bad_alloc&) {
        why = "it is larger than the memory at hand";
    } catch (CFileException&) {
        why = "it could not be read to its end";
    }
    WayFileContent content;
    CTopoLayerProcessDoc* topo = GetTopoLayerDoc();
    // Lets the parser check every position against the present graph, because node and line
    // indexes from another map could point beyond it. Without a topology layer the check stays
    // empty.
    WayPositionCheck onGraph;
    if (topo)
        onGraph = [topo](const ROUTE_POSITION& p, CString* reason) { return topo->HoldsRoutePosition(p, reason); };
    // A file that was not read whole is not parsed, so why keeps the reason from the reading. Up
    // to this point nothing in the view has changed, and a refused file leaves the current route
    // alone.
    if (!whole || !ParseWayFile(bytes.data(), bytes.size(), onGraph, &content, &why)) {
        file.Abort();
        ShowErrorMessage(-7, path + "\nThe file is no way file of this map: " + why + ".", nullptr,
                         MB_OK | MB_ICONSTOP);
        return FALSE;
    }

    // The method has to be set before the rest, because GetMethodState below uses it to choose the
    // state that is filled.
    m_nRouteMethod = content.header.nMethod;
    m_nRouteTool = content.header.nTool;
    m_nRouteFlags = content.header.nFlags;
    if (m_nRouteMethod == static_cast<int>(ROUTE_METHOD_RELATION)) {
        FillArray(&m_relationPositions, content.positions);
        FillArray(&m_relationResult, content.vertices);
        // Sent after the lists are filled, so that whoever handles the command finds the loaded
        // positions and not the old ones.
        SendMethodCommand(ID_METHOD_RELATION);
    } else if (RouteMethodState* state = GetMethodState()) {
        // The file keeps the distance in the unit of its search, which it
        // does not name: it is taken to be the display unit of now.
        state->distance = content.distance;
        state->distanceUnit = UnitCodeFromIndex(GetDisplayUnitIndex());
        state->crossings = content.crossings;
        FillArray(&state->positions, content.positions);
        FillArray(&state->route, content.points);
        const UINT command = m_nRouteMethod == static_cast<int>(ROUTE_METHOD_SHORTEST_PATH) ? ID_METHOD_SHORTEST_PATH
            : m_nRouteMethod == static_cast<int>(ROUTE_METHOD_NEAREST_ONE_TO_N)              ? ID_METHOD_NEAREST_ONE_TO_N
                                                                                              : ID_METHOD_NEAREST_N_TO_ONE;
        SendMethodCommand(command);
    }
    // Closes the file without reporting errors, which is enough because it was only read.
    file.Abort();
    OnFitWayToScreen();
    return TRUE;
}

// ---- route data files ------------------------------------------------------------------------

BOOL CTopoLayerProcessView::AskRouteDataPath(BOOL open, CString* path)
{
    // The question about overwriting is asked just when a file is to be created. On cancel the
    // path is left untouched.
    const DWORD flags = open ? OFN_HIDEREADONLY : OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    CFileDialog dialog(open, "GLF", nullptr, flags, RouteDataFilter, nullptr);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    *path = dialog.GetPathName();
    return TRUE;
}

void CTopoLayerProcessView::GetLookUpPointIds(CTopoLayerProcessDoc* topo, DWORD* fromId, DWORD* toId)
{
    // Gives 0 where there is no usable point: no position of that kind, a position on a line, or a
    // record that is not a point. Node i and record i belong together, so the node index reads the
    // record directly. The shortest path's positions are used whatever method is on.
    auto pointIdOf = [&](BYTE kind) -> DWORD {
        const int i = FindKind(m_shortestPath.positions, kind);
        if (i < 0 || m_shortestPath.positions[i].nNode < 0)
            return 0;
        OBJECT_RECORD record;
        std::memset(&record, 0, sizeof record);
        if (topo->GetRecordAt(&record, m_shortestPath.positions[i].nNode) != 1
            || GetObjectClass(record.wType) != OBJ_CLASS_POINT)
            return 0;
        return record.dwId;
    };
    *fromId = pointIdOf(ROUTE_START);
    *toId = pointIdOf(ROUTE_END);
}

void CTopoLayerProcessView::OnCreateRouteFile()
{
    CTopoLayerProcessDoc* topo = GetTopoLayerDoc();
    CString path;
    if (topo && AskRouteDataPath(FALSE, &path))
        CreateRouteFile(*topo, path);
}

void CTopoLayerProcessView::OnCreateRouteFileResumable()
{
    CTopoLayerProcessDoc* topo = GetTopoLayerDoc();
    CString path;
    if (topo && AskRouteDataPath(FALSE, &path))
        CreateRouteFileResumable(*topo, path);
}

// The path is asked for first, so a cancelled dialog reads no positions. The look-up function is
// passed in, which lets both commands share these steps, and it may receive 0 for either id.
void CTopoLayerProcessView::LookUpRoute(RouteLookUp lookUp)
{
    CTopoLayerProcessDoc* topo = GetTopoLayerDoc();
    CString path;
    if (!topo || !AskRouteDataPath(TRUE, &path))
        return;
    DWORD from = 0;
    DWORD to = 0;
    GetLookUpPointIds(topo, &from, &to);
    if (lookUp(*topo, path, from, to))
        Invalidate(FALSE);
}

void CTopoLayerProcessView::OnLookUpRouteFile() { LookUpRoute(&LookUpRouteFile); }
void CTopoLayerProcessView::OnLookUpRouteMatrixFiles() { LookUpRoute(&LookUpRouteMatrixFiles); }

void CTopoLayerProcessView::OnRouteFilePlaceholder() { AfxMessageBox("Khong can nua em oi"); }

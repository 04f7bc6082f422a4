/*
 * Lets the user navigate a map and select, add, move or rotate its points and texts with the
 * mouse. One tool mode word, with separate navigation, select, add and edit parts, decides what a
 * press, a drag and a release do; SetToolMode changes it and PrepareToolMode then clears
 * unfinished work for the new tool. A selection lives twice: as ids in the document and as owned
 * copies in m_selectionList, so the two are cleared together. The map itself is kept in a back
 * buffer, and highlights, drag rectangles and half-made objects are drawn over it on the window.
 */
#include "engine/views/CEditLayerView.h"

#include "engine/blocks/BlockLock.h"
#include "engine/BusyFlag.h"
#include "engine/documents/CEditLayerDoc.h"
#include "engine/views/CPointDataDlg.h"
#include "engine/documents/MapLayerSource.h"
#include "engine/views/editviewshared.h"
#include "engine/views/renderers.h"
#include "engine/stringutil.h"
#include "engine/views/toolcursors.h"

#include "kavel/kavel.h"

#include "platform/base/CException.h"
#include "platform/base/resources.h"
#include "platform/gdi/framework/CBitmap.h"
#include "platform/gdi/framework/CClientDC.h"
#include "platform/gdi/framework/CDC.h"
#include "platform/ui/framework/CCmdUI.h"
#include "platform/ui/framework/CWaitCursor.h"
#include "platform/ui/winapi/cursors.h"
#include "platform/ui/winapi/windowapi.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

IMPLEMENT_DYNCREATE(CEditLayerView, CMapPrintView)

BEGIN_MESSAGE_MAP(CEditLayerView, CMapPrintView)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_RBUTTONDOWN()
    ON_WM_SETCURSOR()
    ON_COMMAND(ID_ZOOM_IN_RECT, OnZoomInRect)
    ON_COMMAND(ID_MOVE_MAP, OnMoveMap)
    ON_COMMAND(ID_SELECT_POINT_OR_TEXT, OnSelectPointOrText)
    ON_COMMAND(ID_ADD_POINT, OnAddPoint)
    ON_COMMAND(ID_ADD_TEXT, OnAddText)
    ON_COMMAND(ID_MOVE_POINT_OR_TEXT, OnMovePointOrText)
    ON_COMMAND(ID_ROTATE_TEXT, OnRotateText)
    ON_COMMAND(ID_DELETE_POINT_OR_TEXT, OnDeletePointOrText)
    ON_UPDATE_COMMAND_UI(ID_ZOOM_IN_RECT, OnUpdateZoomInRect)
    ON_UPDATE_COMMAND_UI(ID_MOVE_MAP, OnUpdateMoveMap)
    ON_UPDATE_COMMAND_UI(ID_SELECT_POINT_OR_TEXT, OnUpdateSelectPointOrText)
    ON_UPDATE_COMMAND_UI(ID_ADD_POINT, OnUpdateAddPoint)
    ON_UPDATE_COMMAND_UI(ID_ADD_TEXT, OnUpdateAddText)
    ON_UPDATE_COMMAND_UI(ID_MOVE_POINT_OR_TEXT, OnUpdateMovePointOrText)
    ON_UPDATE_COMMAND_UI(ID_ROTATE_TEXT, OnUpdateRotateText)
    ON_UPDATE_COMMAND_UI(ID_DELETE_POINT_OR_TEXT, OnUpdateDeletePointOrText)
END_MESSAGE_MAP()

namespace {

// A release that covers no more than this share of the client width and
// height is a click.
constexpr double ClickRatio = 0.02;

const StringResource Prompts[] = {
    {ID_ZOOM_IN_RECT, "Zoom in rect"},
    {ID_MOVE_MAP, "Move map"},
    {ID_SELECT_POINT_OR_TEXT, "Select point or text"},
    {ID_ADD_POINT, "Add point"},
    {ID_ADD_TEXT, "Add text"},
    {ID_MOVE_POINT_OR_TEXT, "Move point or text"},
    {ID_ROTATE_TEXT, "Rotate text"},
    {ID_DELETE_POINT_OR_TEXT, "Delete point or text"},
};

// Busy flag of the pan preview, shared by all views.
bool s_previewingPan = false;

// A working object holding only a record, as the shape renderers need.
GRAPHIC_OBJECT ObjectOfRecord(const OBJECT_RECORD& record)
{
    // The object carries no vertex or text data, so it suits shapes drawn from the record alone;
    // vertex lists take their own path in the drawing methods below.
    GRAPHIC_OBJECT object = ZeroObject();
    object.record = record;
    return object;
}

// The highlight of selected objects: red, a dashed line, a pattern fill,
// a circle of 10 pixels.
OBJECT_STYLE MakeHighlightStyle()
{
    OBJECT_STYLE style;
    // Clearing the structure first gives a defined zero to the fields that are not set below.
    std::memset(&style, 0, sizeof style);
    style.line.crColor = RGB(255, 0, 0);
    style.line.nPenStyle = 1;
    style.line.nWidth = 3;
    style.line.fScale = 3.0f;
    style.region.nFillKind = FILL_PATTERN;
    SetFieldText(style.region.szPattern, "pat3");
    style.region.crFill = RGB(255, 0, 0);
    style.region.crBackground = RGB(255, 255, 255);
    style.region.nHatchStyle = 0;
    style.region.outline.crColor = RGB(255, 0, 0);
    style.region.outline.nPenStyle = -68;
    style.region.outline.nWidth = 1;
    style.region.outline.fScale = 1.0f;
    style.point.bKind = POINT_KIND_CIRCLE;
    style.point.crColor = RGB(255, 0, 0);
    style.point.nSize = 10;
    return style;
}

// The vertices of a vertex-list record in a locked vertex block, or nullptr
// when they would lie outside it.
const GRAPHIC_VERTEX* VerticesIn(const BlockLock& block, const OBJECT_RECORD& record)
{
    // The sum is made in 64 bits, because an offset near the 32-bit limit would wrap: 4294967280 +
    // 32 would become 16 and pass the size test.
    const unsigned long long end = static_cast<unsigned long long>(record.dwOffset)
        + static_cast<unsigned long long>(record.dwCount) * sizeof(GRAPHIC_VERTEX);
    if (!block.Ok() || record.dwCount == 0 || end > block.Size())
        return nullptr;
    // The result points into the block itself, so the caller keeps its BlockLock alive for as long
    // as the vertices are used.
    return reinterpret_cast<const GRAPHIC_VERTEX*>(block.Data() + record.dwOffset);
}

// The header and text of a text record in a locked text-data block, or
// nullptr when they would lie outside it.
const BYTE* TextDataIn(const BlockLock& block, const OBJECT_RECORD& record)
{
    const unsigned long long end
        = static_cast<unsigned long long>(record.dwOffset) + sizeof(TEXT_HEADER) + record.dwCount;
    // Unlike a vertex list, a count of 0 is accepted here: an empty text still has its header to
    // return.
    if (!block.Ok() || end > block.Size())
        return nullptr;
    return block.Data() + record.dwOffset;
}

} // namespace

void RegisterEditViewResources()
{
    // An id that already has a string keeps it, so a text registered earlier wins and repeated
    // calls add nothing.
    for (const StringResource& s : Prompts)
        if (!FindStringResource(s.id))
            RegisterStringResources({s});
    RegisterToolCursors();
    RegisterPointDataTemplate();
}

// ---- construction ----------------------------------------------------------------

CEditLayerView::CEditLayerView()
{
    // Both objects start out empty, so the destructor and PrepareToolMode can free them even if no
    // tool has filled them.
    m_newObject = ZeroObject();
    CMemBlock::Init(&m_newObject.data);
    m_workObject = ZeroObject();
    m_highlightStyle = MakeHighlightStyle();
    std::memset(&m_newObjectStyle, 0, sizeof m_newObjectStyle);
    m_newObjectStyle.point.nSize = 10;
    // White matters here: OnDraw uses this pen with R2_XORPEN, which inverts the pixels below, so
    // the line shows on a dark and a light map alike.
    m_hRubberBandPen = QLCreatePen(0, 1, RGB(255, 255, 255), 1.0f);
    m_hCurrentCursor = LoadArrowCursor();
    // Without a cursor shown yet (no window has set one) the default is the
    // arrow rather than no cursor at all.
    m_hRestoreCursor = ::GetCursor() ? ::GetCursor() : LoadArrowCursor();
    // m_hRestoreCursor follows the tool and comes back when navigation is switched off;
    // m_hDefaultCursor stays as the fallback for modes without a cursor of their own.
    m_hDefaultCursor = m_hRestoreCursor;
    std::memset(&m_typingHeader, 0, sizeof m_typingHeader);
    // A negative height asks GDI for a character height of 13 rather than a cell height. This is
    // the font of typed text until another is set.
    m_typingHeader.lf.lfHeight = -13;
    SetFieldText(m_typingHeader.lf.lfFaceName, "Times New Roman");
    m_feedbackRegion.CreateRectRgn(0, 0, 0, 0);
}

CEditLayerView::~CEditLayerView()
{
    // The view owns the data of these objects and of the copies in the list, so they are released
    // here and not by the document.
    FreeGraphicObject(&m_newObject);
    FreeGraphicObject(&m_workObject);
    FreeGraphicObjectArray(&m_selectionList);
    if (m_hRubberBandPen)
        QLDeleteObject(m_hRubberBandPen);
}

CEditLayerDoc* CEditLayerView::GetDocument() const { return static_cast<CEditLayerDoc*>(m_pDocument); }

// The cast yields nullptr when the document is not a map of several layers, which is how the
// methods below tell the two cases apart.
MapLayerSource* CEditLayerView::GetMapLayerSource() const { return dynamic_cast<MapLayerSource*>(m_pDocument); }

// Picks the layer whose selection counts: the current vector layer of a map, or else the document
// itself. A map may yield no such layer, so callers test the result for null.
CEditLayerDoc* CEditLayerView::GetCurrentLayerDoc() const
{
    if (MapLayerSource* map = GetMapLayerSource())
        return map->GetVectorLayer(map->GetCurrentLayer());
    return GetDocument();
}

void CEditLayerView::OnInitialUpdate() { CMapPrintView::OnInitialUpdate(); }

BOOL CEditLayerView::PreCreateWindow(CREATESTRUCT& cs) { return CMapPrintView::PreCreateWindow(cs); }

// ---- the tool mode word and its cursor --------------------------------------------------

HCURSOR CEditLayerView::CursorOfMode(DWORD mode)
{
    switch (mode) {
    case TOOL_ZOOM_RECT: return LoadToolCursor(CURSOR_ZOOM_IN);
    case TOOL_ZOOM_OUT_RECT: return LoadToolCursor(CURSOR_ZOOM_OUT);
    case TOOL_PAN: return LoadToolCursor(CURSOR_PAN);
    case TOOL_SELECT: return LoadArrowCursor();
    case TOOL_BOX_SELECT: return LoadToolCursor(CURSOR_BOX_SELECT);
    case TOOL_NONE: return LoadToolCursor(CURSOR_NO_TOOL);
    default: return m_hDefaultCursor;
    }
}

// Navigation tools replace just their own bits, so the tool underneath survives a zoom or pan. The
// other tools overwrite the whole word. Navigation, move and rotate leave m_hRestoreCursor
// untouched, since the cursor of the earlier tool is wanted again after them.
void CEditLayerView::SetToolMode(DWORD mode)
{
    // The edit tools are added to this select part, so that clicks can select again once the edit
    // part is taken off the word.
    const DWORD keptSelect = SelectOf(m_dwToolMode) == TOOL_SELECT ? TOOL_SELECT : 0;
    if (mode >= TOOL_ZOOM_RECT && mode <= TOOL_PAN) {
        if (NavigationOf(m_dwToolMode) == mode) {
            // The same navigation tool again switches it off.
            m_dwToolMode &= ~TOOL_NAVIGATION_MASK;
            m_hCurrentCursor = m_hRestoreCursor;
        } else {
            m_dwToolMode = (m_dwToolMode & ~TOOL_NAVIGATION_MASK) | mode;
            m_hCurrentCursor = CursorOfMode(mode);
        }
    } else if (mode == TOOL_SELECT || mode == TOOL_BOX_SELECT || mode == TOOL_NONE) {
        m_dwToolMode = mode;
        m_hCurrentCursor = m_hRestoreCursor = CursorOfMode(mode);
    } else if (InSteps(mode, TOOL_ADD_POINT, TOOL_ADD_TEXT)) {
        m_dwToolMode = mode;
        m_hCurrentCursor = m_hRestoreCursor = LoadToolCursor(CURSOR_ADD_POINT);
    } else if (InSteps(mode, TOOL_VERTEX_EDIT, TOOL_VERTEX_EDIT_LAST)) {
        m_dwToolMode = mode + keptSelect;
        m_hCurrentCursor = m_hRestoreCursor = LoadToolCursor(CURSOR_ADD_POINT);
    } else if (mode == TOOL_MOVE) {
        m_dwToolMode = mode + keptSelect;
        m_hCurrentCursor = LoadToolCursor(CURSOR_MOVE);
    } else if (mode == TOOL_ROTATE) {
        m_dwToolMode = mode + keptSelect;
        m_hCurrentCursor = LoadArrowCursor();
    } else {
        // An unknown mode changes the cursor but leaves the mode word as it was.
        m_hCurrentCursor = m_hRestoreCursor = m_hDefaultCursor;
    }
}

// A cursor passed in overrides the one of the mode and is also remembered for the return from
// navigation; nullptr means that the cursor is derived from the mode word.
void CEditLayerView::UpdateToolCursor(HCURSOR cursor)
{
    if (cursor) {
        m_hCurrentCursor = m_hRestoreCursor = cursor;
        return;
    }
    const DWORD mode = m_dwToolMode;
    if (mode >= TOOL_ZOOM_RECT && mode <= TOOL_PAN) {
        m_hCurrentCursor = CursorOfMode(mode);
    } else if (mode == TOOL_SELECT || mode == TOOL_BOX_SELECT) {
        m_hCurrentCursor = m_hRestoreCursor = CursorOfMode(mode);
    } else if (InSteps(mode, TOOL_ADD_POINT, TOOL_ADD_TEXT - 0x100) ||
               InSteps(mode, TOOL_VERTEX_EDIT, TOOL_VERTEX_EDIT_LAST)) {
        m_hCurrentCursor = m_hRestoreCursor = LoadToolCursor(CURSOR_ADD_POINT);
    } else if (mode == TOOL_ADD_TEXT) {
        // The range of add tools above ends 0x100 below TOOL_ADD_TEXT, so that typing text gets a
        // cursor of its own here.
        m_hCurrentCursor = m_hRestoreCursor = LoadToolCursor(CURSOR_TEXT);
    } else if (mode == TOOL_MOVE) {
        m_hCurrentCursor = LoadToolCursor(CURSOR_MOVE);
    } else if (mode == TOOL_ROTATE) {
        m_hCurrentCursor = LoadArrowCursor();
    } else {
        m_hCurrentCursor = m_hRestoreCursor = m_hDefaultCursor;
    }
}

// Runs after SetToolMode, because its branches read the new mode. Unfinished input is dropped
// whichever tool follows, except for panning, which leaves a half-drawn object alone so that the
// map can be moved while drawing.
void CEditLayerView::PrepareToolMode()
{
    HideCaret();
    if (NavigationOf(m_dwToolMode) == TOOL_PAN)
        return;
    BeginNewObject(m_newObject.record.wType);
    m_strTypedText.Empty();
    FreeGraphicObject(&m_workObject);
    m_bInProgress = FALSE;
    m_dStartAngle = m_dCurrentAngle = 0.0;
    if (IsMoveOrRotate(m_dwToolMode)) {
        // Move and rotate drag the work object and not the listed originals, so it is built afresh
        // after the old one was freed above.
        BuildWorkObject();
    } else if (IsVertexEdit(m_dwToolMode)) {
        // The listed objects are drawn straight onto the window with their handles (the last
        // argument), so that they show without waiting for a repaint.
        CClientDC dc(this);
        for (int i = 0; i < m_selectionList.GetSize(); ++i)
            DrawGraphicObjectStyled(&dc, m_rcWorld.left, m_rcWorld.top, GetScale(), &m_selectionList[i],
                                    &m_highlightStyle, TRUE);
    } else {
        // The remaining tools start without a selection. Document and list are emptied together,
        // or one would still show what the other has dropped.
        GetDocument()->DeselectObject(ID_ALL_SELECTED);
        ClearSelectionList();
    }
}

void CEditLayerView::CancelEdit()
{
    GetDocument()->DeselectObject(ID_ALL_SELECTED);
    ClearSelectionList();
    BeginNewObject(m_newObject.record.wType);
    m_bInProgress = FALSE;
    UpdateToolCursor(nullptr);
    HideCaret();
    const DWORD edit = EditOf(m_dwToolMode);
    // Subtracting the edit part leaves the rest of the word standing: TOOL_MOVE + TOOL_SELECT
    // becomes TOOL_SELECT.
    if (edit == TOOL_VERTEX_EDIT_LAST || edit == TOOL_MOVE || edit == TOOL_ROTATE)
        m_dwToolMode -= edit;
}

// ---- the selection list ------------------------------------------------------------------

void CEditLayerView::ClearSelectionList()
{
    // The work object goes along with the list, so no moved or rotated shape outlives the
    // selection.
    FreeGraphicObject(&m_workObject);
    FreeGraphicObjectArray(&m_selectionList);
}

// Adds a copy of the object to the list, or takes it out when its id is already there, so a second
// call undoes the first. When the list is full or memory runs out, the list simply stays as it
// was.
void CEditLayerView::ToggleSelection(GRAPHIC_OBJECT* object)
{
    for (int i = 0; i < m_selectionList.GetSize(); ++i) {
        if (m_selectionList[i].record.dwId == object->record.dwId) {
            // The entry's own data is freed before RemoveAt, after which nothing would refer to
            // it.
            FreeGraphicObject(&m_selectionList[i]);
            m_selectionList.RemoveAt(i);
            return;
        }
    }
    if (m_selectionList.GetSize() >= SELECTION_LIST_LIMIT)
        return;
    // The list holds its own copy, so the caller still has to free the object it passed in, as
    // SelectClick does.
    GRAPHIC_OBJECT copy = ZeroObject();
    if (!CopyGraphicObject(&copy, object))
        return;
    try {
        m_selectionList.Add(copy);
    } catch (CMemoryException&) {
        // After a successful Add the list owns the data; if Add throws, the copy is still ours and
        // would leak.
        FreeGraphicObject(&copy);
    }
}

BOOL CEditLayerView::IsInSelectionList(DWORD id) const
{
    for (int i = 0; i < m_selectionList.GetSize(); ++i)
        if (m_selectionList[i].record.dwId == id)
            return TRUE;
    return FALSE;
}

BOOL CEditLayerView::HasListedSelection()
{
    CEditLayerDoc* layer = GetCurrentLayerDoc();
    if (!layer || m_selectionList.GetSize() == 0 || layer->GetSelectedCount() <= 0)
        return FALSE;
    // The search form, for one, deselects the layer and selects a street
    // without telling the view: then the first listed object is no longer
    // selected, and a tool would move the street in its place.
    OBJECT_RECORD record{};
    if (layer->FindIndexRecordById(&record, m_selectionList[0].record.dwId) < 0)
        return FALSE;
    // The flag is read from the layer's current record, because the listed copy shows the state at
    // the time it was taken.
    return (record.wType & OBJ_SELECTED) != 0;
}

BOOL CEditLayerView::HasSelection() { return GetDocument()->GetSelectedCount() > 0; }

// Looks at the first selected object alone and writes id just when it returns TRUE, so the
// caller's value survives a FALSE. SelectClick uses it to tell a point from a text.
BOOL CEditLayerView::GetSelectedPointId(DWORD& id)
{
    CEditLayerDoc* layer = GetCurrentLayerDoc();
    if (!layer || layer->GetSelectedCount() <= 0)
        return FALSE;
    const DWORD first = layer->GetSelectedId(0);
    // 0xffffffff means that there is no such id, so it is ruled out before its table is read.
    if (first == 0xffffffff || GetIdTable(first) != TABLE_POINTS)
        return FALSE;
    id = first;
    return TRUE;
}

// ---- the remembered layer ----------------------------------------------------------------

void CEditLayerView::SaveActiveLayer()
{
    if (MapLayerSource* map = GetMapLayerSource())
        m_nRememberedLayer = map->GetCurrentLayer();
}

void CEditLayerView::RestoreActiveLayer()
{
    MapLayerSource* map = GetMapLayerSource();
    // A negative number means that no layer has been remembered, and the current one then stays.
    if (map && m_nRememberedLayer >= 0)
        map->SetCurrentLayer(m_nRememberedLayer);
}

void CEditLayerView::ActivateTopologyLayer()
{
    MapLayerSource* map = GetMapLayerSource();
    if (!map)
        return;
    const int topology = map->GetTopologyLayerIndex();
    if (topology > 0)
        map->SetCurrentLayer(static_cast<short>(topology));
}

// ---- mouse input ------------------------------------------------------------------------------

void CEditLayerView::OnLButtonDown(UINT nFlags, CPoint point)
{
    CMapPrintView::OnLButtonDown(nFlags, point);
    const double x = MapX(point.x);
    const double y = MapY(point.y);
    // Both corners start at the press, so the first drag rectangle that OnMouseMove erases is
    // empty.
    m_ptPress = m_ptCurrent = point;
    // Navigation does its work on the move and the release, so the tool underneath must not see
    // this press.
    if (IsNavigating(m_dwToolMode))
        return;
    if (IsEditTool(m_dwToolMode) && m_selectionList.GetSize() > 0) {
        if (EditOf(m_dwToolMode) == TOOL_MOVE)
            StoreGrabOffset(point);
        ShowMoveRegion();
    }
    if (IsAddTool(m_dwToolMode)) {
        if (AddOf(m_dwToolMode) == TOOL_ADD_TEXT) {
            // A click while text is being typed first finishes that text, then begins the next one
            // at the new place.
            FinishObject();
            CClientDC dc(this);
            dc.SetBkMode(TRANSPARENT);
            BeginTextAt(&dc, x, y);
        } else {
            // Shift wins when both keys are held: the modifier is 2 with Shift, 1 with Ctrl alone,
            // 0 with neither.
            const int modifier = (nFlags & MK_SHIFT) ? 2 : (nFlags & MK_CONTROL) ? 1 : 0;
            PlaceObjectPoint(x, y, modifier);
        }
    } else if ((!IsEditTool(m_dwToolMode) || !HasSelection()) && SelectOf(m_dwToolMode) == TOOL_SELECT) {
        // With Shift held the press changes nothing, so the present selection stays.
        if (!(nFlags & MK_SHIFT))
            SelectClick(x, y);
    } else if (EditOf(m_dwToolMode) == TOOL_VERTEX_EDIT) {
        // Marks the listed objects whose vertex or corner is under the
        // pointer; with Ctrl and Shift held the pointer snaps to each of them.
        const int selected = GetDocument()->GetSelectedCount();
        if (selected >= 1 && selected <= 9 && (GetDocument()->GetSelectionKinds() & ~KIND_TEXT)) {
            // The hit test gets copies, so that x and y still hold the pointer's position for the
            // snapping below.
            double hx = x;
            double hy = y;
            HitTestHandles(&m_selectionList, hx, hy, GetScale());
            if ((nFlags & MK_CONTROL) && (nFlags & MK_SHIFT)) {
                for (int i = 0; i < m_selectionList.GetSize(); ++i) {
                    if (!m_selectionList[i].bHandleHit)
                        continue;
                    double sx = x;
                    double sy = y;
                    SnapToGraphicObject(&m_selectionList[i], sx, sy);
                }
            }
        }
    }
}

void CEditLayerView::SelectClick(double x, double y)
{
    CEditLayerDoc* doc = GetDocument();
    ClearSelectionList();
    doc->DeselectObject(ID_ALL_SELECTED);
    // Highlights are not part of the back buffer, so copying it to the window wipes those of the
    // old selection.
    BlitBackBuffer();
    GRAPHIC_OBJECT picked = ZeroObject();
    if (doc->PickObject(&picked, &x, &y, GetScale(), FALSE) < 0) {
        FreeGraphicObject(&picked);
        return;
    }
    const int table = GetIdTable(picked.record.dwId);
    if (table == TABLE_POINTS || table == TABLE_TEXTS) {
        {
            // The inner block ends the life of the DC, and so releases it, before the selection
            // list is changed.
            CClientDC dc(this);
            DrawGraphicObjectStyled(&dc, m_rcWorld.left, m_rcWorld.top, GetScale(), &picked, &m_highlightStyle, TRUE);
        }
        ToggleSelection(&picked);
        DWORD id = 0;
        // The id itself is not needed; the call just tells whether the region to build is that of
        // a point or of a text.
        if (GetSelectedPointId(id))
            BuildPointMoveRegion();
        else
            BuildTextMoveRegion();
    } else {
        // Lines and regions are not edited here.
        doc->DeselectObject(picked.record.dwId);
    }
    // The list has taken its own copy by now, so the picked object is freed on this path as on the
    // early return.
    FreeGraphicObject(&picked);
}

void CEditLayerView::OnMouseMove(UINT nFlags, CPoint point)
{
    CMapPrintView::OnMouseMove(nFlags, point);
    if ((nFlags & MK_LBUTTON) && !m_bCaptured) {
        // Capture keeps the moves and the release coming when the pointer leaves the window; the
        // flag prevents a second capture during the same drag.
        SetCapture();
        m_bCaptured = TRUE;
    }
    const DWORD navigation = NavigationOf(m_dwToolMode);
    if ((navigation == TOOL_ZOOM_RECT || navigation == TOOL_ZOOM_OUT_RECT) && m_bCaptured) {
        // Drawing inverts pixels, so the first call erases the rectangle at the old corner and the
        // second shows it at the new one. m_ptCurrent has to change between the two.
        DrawDragRect();
        m_ptCurrent = point;
        DrawDragRect();
    } else if (navigation == TOOL_PAN && m_bCaptured) {
        // The distance goes from pixels to map units: a press at 300 and a pointer at 200 with a
        // scale of 2 give 50 units to the right.
        PreviewPan((m_ptPress.x - point.x) / GetScale(), (m_ptPress.y - point.y) / GetScale());
    } else if (SelectOf(m_dwToolMode) == TOOL_BOX_SELECT && m_bCaptured && !IsNavigating(m_dwToolMode)) {
        DrawDragRect();
        m_ptCurrent = point;
        DrawDragRect();
    } else if (!IsAddTool(m_dwToolMode) && IsEditTool(m_dwToolMode) && (nFlags & MK_LBUTTON)) {
        TrackEditDrag(nFlags, point);
    }
}

void CEditLayerView::OnLButtonUp(UINT nFlags, CPoint point)
{
    CMapPrintView::OnLButtonUp(nFlags, point);
    if (m_bCaptured) {
        // Capture ends whichever tool is active, before the release is handed to it.
        m_bCaptured = FALSE;
        ::ReleaseCapture();
    }
    const DWORD navigation = NavigationOf(m_dwToolMode);
    if (navigation == TOOL_ZOOM_RECT || navigation == TOOL_ZOOM_OUT_RECT) {
        // Erases the last rectangle, which still ends at m_ptCurrent and not at the release point;
        // the zoom uses the same corner.
        DrawDragRect();
        ZoomToRect(m_ptPress.x, m_ptPress.y, m_ptCurrent.x, m_ptCurrent.y, TRUE);
        m_ptPress = m_ptCurrent = point;
    } else if (navigation == TOOL_PAN) {
        // The preview moved nothing but pixels, so the whole distance from the press is applied
        // here once.
        PanBy((m_ptPress.x - point.x) / GetScale(), (m_ptPress.y - point.y) / GetScale());
        m_ptPress = m_ptCurrent = point;
    } else if (SelectOf(m_dwToolMode) == TOOL_BOX_SELECT) {
        FinishBoxSelect(nFlags, point);
    } else if (IsAddTool(m_dwToolMode)) {
        ReleaseAddTool();
    } else if (EditOf(m_dwToolMode) == TOOL_MOVE) {
        ReleaseMove(nFlags, point);
    } else if (EditOf(m_dwToolMode) == TOOL_ROTATE) {
        ReleaseRotate();
    }
}

void CEditLayerView::FinishBoxSelect(UINT nFlags, CPoint point)
{
    DrawDragRect();
    // The corners are converted before the next step sets both points to the release position,
    // which would lose the box.
    const double x1 = MapX(m_ptPress.x);
    const double y1 = MapY(m_ptPress.y);
    const double x2 = MapX(m_ptCurrent.x);
    const double y2 = MapY(m_ptCurrent.y);
    m_ptPress = m_ptCurrent = point;
    CEditLayerDoc* doc = GetDocument();
    // Without Shift the box replaces the selection; with Shift the earlier selection is kept.
    if (!(nFlags & MK_SHIFT)) {
        ClearSelectionList();
        doc->DeselectObject(ID_ALL_SELECTED);
    }
    // The corners are sorted, so the box may be dragged in any direction.
    if (doc->SelectInRect(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2), GetScale()) == 1) {
        doc->GetSelectedObjects(&m_selectionList, SELECTION_LIST_LIMIT);
        Invalidate(FALSE);
    }
}

void CEditLayerView::OnRButtonDown(UINT nFlags, CPoint point)
{
    CMapPrintView::OnRButtonDown(nFlags, point);
    const DWORD navigation = NavigationOf(m_dwToolMode);
    if (navigation == TOOL_ZOOM_RECT || navigation == TOOL_ZOOM_OUT_RECT) {
        DrawDragRect();
        // Two equal corners make the share 0, which ZoomToRect treats as a click: the scale is
        // halved around the pointer.
        ZoomToRect(point.x, point.y, point.x, point.y, FALSE);
        m_ptPress = m_ptCurrent = point;
    } else if (navigation != TOOL_PAN) {
        // Outside navigation the right button ends the object being made.
        FinishObject();
    }
}

BOOL CEditLayerView::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    POINT pointer{0, 0};
    ::GetCursorPos(&pointer);
    ScreenToClient(&pointer);
    CRect client;
    GetClientRect(&client);
    // Inside the client area the tool's cursor is set, and TRUE stops further handling; over
    // borders and scroll bars the base class decides.
    if (client.PtInRect(pointer)) {
        ::SetCursor(m_hCurrentCursor);
        return TRUE;
    }
    return CMapPrintView::OnSetCursor(pWnd, nHitTest, message);
}

// ---- navigation ------------------------------------------------------------------------------

void CEditLayerView::DrawDragRect()
{
    CClientDC dc(this);
    // R2_NOT inverts what is on the window, so the same call draws and erases. The null brush
    // keeps the inside untouched, and the old objects are put back before the DC goes.
    const int oldRop = dc.SetROP2(R2_NOT);
    CGdiObject* oldBrush = dc.SelectStockObject(NULL_BRUSH);
    CGdiObject* oldPen = dc.SelectStockObject(BLACK_PEN);
    dc.Rectangle(m_ptPress.x, m_ptPress.y, m_ptCurrent.x, m_ptCurrent.y);
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
    dc.SetROP2(oldRop);
}

void CEditLayerView::ZoomToRect(int x1, int y1, int x2, int y2, BOOL zoomIn)
{
    const double clientWidth = m_rcClient.Width();
    const double clientHeight = m_rcClient.Height();
    // The larger share decides, so that the whole rectangle stays visible. In a client area of 800
    // x 600, a rectangle of 200 x 300 has shares 0.25 and 0.5; the scale is divided by 0.5 and
    // doubles.
    const double ratio = std::max(std::abs(x2 - x1) / clientWidth, std::abs(y2 - y1) / clientHeight);
    // A rectangle dragged from right to left zooms out.
    if (zoomIn && x2 < x1 && ratio > ClickRatio)
        zoomIn = FALSE;
    // The centre is worked out with the old scale and origin, so this has to come before SetScale.
    const double centreX = ((x1 + x2) / 2) / GetScale() + m_rcWorld.left;
    const double centreY = ((y1 + y2) / 2) / GetScale() + m_rcWorld.top;
    if (ratio > ClickRatio) {
        SetScale(zoomIn ? GetScale() / ratio : GetScale() * ratio);
        // Half the window in the new map units is taken off the centre, which puts the rectangle's
        // middle in the middle of the window.
        m_rcWorld.left = centreX - (clientWidth / 2.0) / GetScale();
        m_rcWorld.top = centreY - (clientHeight / 2.0) / GetScale();
        ApplyClientSize();
        UpdateScrollBars();
        SyncScrollPositions();
        MarkVisibleObjects(nullptr);
        RedrawBackBuffer();
        Invalidate(FALSE);
        return;
    }
    // A click, or a rectangle of at most 2 percent, zooms by a fixed factor of 2, since dividing
    // by so small a share would make the scale jump.
    SetScale(zoomIn ? GetScale() * 2.0 : GetScale() / 2.0);
    m_rcWorld.left = centreX - (clientWidth / 2.0) / GetScale();
    m_rcWorld.top = centreY - (clientHeight / 2.0) / GetScale();
    if (!zoomIn) {
        // An axis on which the whole map fits starts at the extent minimum.
        CScrollMapDoc* doc = GetDocument();
        // At a scale of 0.5 a window of 800 pixels spans 1600 units; a map 1000 units wide fits
        // and is set to its left edge.
        if (doc->GetExtentWidth() <= clientWidth / GetScale())
            m_rcWorld.left = doc->GetMinX();
        if (doc->GetExtentHeight() <= clientHeight / GetScale())
            m_rcWorld.top = doc->GetMinY();
    }
    ApplyClientSize();
    UpdateScrollBars();
    SyncScrollPositions();
    Refresh();
}

void CEditLayerView::PanBy(double dx, double dy)
{
    // Both edges of an axis shift by the same amount, so the size and the scale stay. The back
    // buffer is redrawn after this, as it has to show the new rectangle.
    m_rcWorld.left += dx;
    m_rcWorld.right += dx;
    m_rcWorld.top += dy;
    m_rcWorld.bottom += dy;
    SyncScrollPositions();
    MarkVisibleObjects(nullptr);
    RedrawBackBuffer();
    Invalidate(FALSE);
}

void CEditLayerView::PreviewPan(double dx, double dy)
{
    // A call that arrives while a preview is running is dropped; busy holds the shared flag until
    // this method returns.
    if (s_previewingPan)
        return;
    BusyFlag busy(s_previewingPan);
    if (!m_pMemDC || !m_pBackBuffer || !m_pBackBuffer->m_hObject)
        return;
    const CRect client(static_cast<int>(m_rcClient.left), static_cast<int>(m_rcClient.top),
                       static_cast<int>(m_rcClient.right), static_cast<int>(m_rcClient.bottom));
    // The picture moves against the map distance: 50 units at a scale of 2 put its left edge at
    // -100.
    const int originX = static_cast<int>(client.left - dx * GetScale());
    const int originY = static_cast<int>(client.top - dy * GetScale());
    CClientDC dc(this);
    CBitmap* old = m_pMemDC->SelectObject(m_pBackBuffer);
    // The finished back buffer is copied at an offset and m_rcWorld stays as it is, so no map
    // objects are drawn during the drag.
    dc.BitBlt(originX, originY, client.Width(), client.Height(), m_pMemDC, client.left, client.top, SRCCOPY);
    m_pMemDC->SelectObject(old);

    // White where the map has left.
    CRect displaced(originX, originY, originX + client.Width(), originY + client.Height());
    CRect shown;
    // An origin of -100 in a window 800 wide leaves 0 to 700 covered, so the strip from 700 to 800
    // turns white. If the picture has left the window, the intersection is empty and the white
    // covers the whole client area.
    shown.IntersectRect(&client, &displaced);
    if (client.left < shown.left)
        dc.PatBlt(0, 0, shown.left, client.Height(), WHITENESS);
    else
        dc.PatBlt(shown.right, 0, client.right - shown.right, client.Height(), WHITENESS);
    if (client.top < shown.top)
        dc.PatBlt(0, 0, client.Width(), shown.top, WHITENESS);
    else
        dc.PatBlt(0, shown.bottom, client.Width(), client.bottom - shown.bottom, WHITENESS);
}

void CEditLayerView::OnZoomInRect() { SetToolMode(TOOL_ZOOM_RECT); }

void CEditLayerView::OnMoveMap() { SetToolMode(TOOL_PAN); }

void CEditLayerView::OnSelectPointOrText()
{
    // The remembered layer comes back first, so that the tool is prepared with that layer current.
    RestoreActiveLayer();
    SetToolMode(TOOL_SELECT);
    PrepareToolMode();
}

void CEditLayerView::OnSelectTool()
{
    // The same tool without the return to the remembered layer.
    SetToolMode(TOOL_SELECT);
    PrepareToolMode();
}

void CEditLayerView::OnUpdateSelectTool(CCmdUI* pCmdUI) { OnUpdateSelectPointOrText(pCmdUI); }

DWORD CEditLayerView::ToolInUse()
{
    // A navigation tool stands over the others, and the move and rotate
    // tools keep the select part under them.
    if (IsNavigating(m_dwToolMode))
        return NavigationOf(m_dwToolMode);
    // A result of 0 matches no tool, so the buttons that compare with it are left unchecked.
    if (OtherToolTakesClicks())
        return 0;
    if (IsAddTool(m_dwToolMode))
        return AddOf(m_dwToolMode);
    if (IsMoveOrRotate(m_dwToolMode))
        return EditOf(m_dwToolMode);
    // Vertex editing is not reported as such; the select part of the word stands for it here.
    return SelectOf(m_dwToolMode);
}

void CEditLayerView::OnUpdateZoomInRect(CCmdUI* pCmdUI) { pCmdUI->SetCheck(ToolInUse() == TOOL_ZOOM_RECT); }

void CEditLayerView::OnUpdateMoveMap(CCmdUI* pCmdUI) { pCmdUI->SetCheck(ToolInUse() == TOOL_PAN); }

void CEditLayerView::OnUpdateSelectPointOrText(CCmdUI* pCmdUI) { pCmdUI->SetCheck(ToolInUse() == TOOL_SELECT); }

// ---- painting ----------------------------------------------------------------------------------

void CEditLayerView::OnDraw(CDC*)
{
    // The map goes down first, as the rest is laid over it. The overlay uses its own client DC and
    // ignores the one passed in.
    BlitBackBuffer();
    CClientDC dc(this);
    const int oldBkMode = dc.SetBkMode(TRANSPARENT);
    const double left = m_rcWorld.left;
    const double top = m_rcWorld.top;
    const double scale = GetScale();
    const BOOL handles = IsVertexEdit(m_dwToolMode);
    for (int i = 0; i < m_selectionList.GetSize(); ++i)
        DrawGraphicObjectStyled(&dc, left, top, scale, &m_selectionList[i], &m_highlightStyle, handles);
    // Adds the selected objects that are missing from the list; the listed ones are skipped there,
    // having just been drawn.
    DrawSelectedObjects(&dc, GetDocument(), &m_highlightStyle);

    HGDIOBJ oldPen = QLSelectObject(dc.m_hDC, m_hRubberBandPen);
    CGdiObject* oldBrush = dc.SelectStockObject(NULL_BRUSH);
    const int oldRop = dc.SetROP2(R2_XORPEN);
    if (m_bInProgress)
        DrawGraphicObject(&dc, left, top, scale, &m_newObject, FALSE);
    // XOR is for the unfinished object alone; the moved or rotated work object is drawn in the
    // normal mode with the highlight style.
    dc.SetROP2(oldRop);
    if (IsMoveOrRotate(m_dwToolMode))
        DrawGraphicObjectStyled(&dc, left, top, scale, &m_workObject, &m_highlightStyle, FALSE);
    // The pen is a member that outlives this DC, so it is taken out before the DC is released.
    QLSelectObject(dc.m_hDC, oldPen);
    dc.SelectObject(oldBrush);
    if (AddOf(m_dwToolMode) == TOOL_ADD_TEXT)
        DrawTypedText(&dc);
    dc.SetBkMode(oldBkMode);
}

void CEditLayerView::DrawSelectedObjects(CDC* pDC, CEditLayerDoc* pDoc, OBJECT_STYLE* style)
{
    if (!pDoc)
        return;
    CWaitCursor wait;
    // Regions come first and points and texts last, so that small objects lie on top of areas.
    DrawSelectedRegions(pDC, pDoc, style);
    DrawSelectedLines(pDC, pDoc, style);
    DrawSelectedPoints(pDC, pDoc, style);
    DrawSelectedTexts(pDC, pDoc, style);
}

namespace {

// Calls draw(record) for each selected id of the table whose record is
// live, in view and not in the selection list.
template <class Draw>
void ForEachSelectedRecord(CEditLayerDoc* doc, int table, const CEditLayerView& view, Draw draw)
{
    CMemBlock* block = doc->GetTableBlock(table);
    const int count = doc->GetSelectedCount();
    for (int i = 0; i < count; ++i) {
        const DWORD id = doc->GetSelectedId(i);
        if (id == 0xffffffff || GetIdTable(id) != table)
            continue;
        OBJECT_RECORD record;
        // An id whose record can no longer be found is passed over.
        if (doc->FindIndexById(block, &record, id) < 0)
            continue;
        // Both flags are tested in one comparison: it holds when OBJ_IN_VIEW is set and
        // OBJ_DELETED is not.
        if ((record.wType & (OBJ_DELETED | OBJ_IN_VIEW)) != OBJ_IN_VIEW || view.IsInSelectionList(id))
            continue;
        draw(record);
    }
}

} // namespace

void CEditLayerView::DrawSelectedRegions(CDC* pDC, CEditLayerDoc* pDoc, OBJECT_STYLE* style)
{
    // Leaves before a brush is made or a block locked when the layer hides its regions or none is
    // selected.
    if (!(pDoc->m_header.wDisplayFlags & LAYER_SHOW_REGIONS) || pDoc->GetSelectedRegionCount() < 1)
        return;
    const int oldRop = pDC->SetROP2(R2_XORPEN);
    HBRUSH brush = CreateFillBrush(&style->region);
    HGDIOBJ oldBrush = pDC->SelectObject(brush);
    // The lock is held over the whole loop, because VerticesIn returns pointers into this block.
    BlockLock vertices(pDoc->GetDataBlock(TABLE_REGIONS));
    ForEachSelectedRecord(pDoc, TABLE_REGIONS, *this, [&](const OBJECT_RECORD& record) {
        if (IsVertexList(record.wType)) {
            if (const GRAPHIC_VERTEX* v = VerticesIn(vertices, record))
                FillPolygonWithBrush(pDC, m_rcWorld.left, m_rcWorld.top, GetScale(), static_cast<int>(record.dwCount),
                                     v, &style->region, FALSE);
        } else {
            // The other shapes have no vertex list and are drawn from the record alone.
            GRAPHIC_OBJECT object = ObjectOfRecord(record);
            DrawRegionObjectWithBrush(pDC, m_rcWorld.left, m_rcWorld.top, GetScale(), &object, &style->region, FALSE);
        }
    });
    // The brush has to leave the DC before it is deleted, as GDI does not delete an object that is
    // still selected.
    pDC->SelectObject(oldBrush);
    ::DeleteObject(brush);
    pDC->SetROP2(oldRop);
}

void CEditLayerView::DrawSelectedLines(CDC* pDC, CEditLayerDoc* pDoc, OBJECT_STYLE* style)
{
    if (!(pDoc->m_header.wDisplayFlags & LAYER_SHOW_LINES) || pDoc->GetSelectedLineCount() < 1)
        return;
    const LINE_STYLE& line = style->line;
    // One pen serves the whole loop; made by QLCreatePen, it goes through the QL functions for
    // selecting and deleting too.
    HPEN pen = QLCreatePen(line.nPenStyle, line.nWidth, line.crColor, line.fScale);
    HGDIOBJ oldPen = QLSelectObject(pDC->m_hDC, pen);
    BlockLock vertices(pDoc->GetDataBlock(TABLE_LINES));
    ForEachSelectedRecord(pDoc, TABLE_LINES, *this, [&](const OBJECT_RECORD& record) {
        if (GetObjectType(record.wType) == TYPE_POLYLINE) {
            if (const GRAPHIC_VERTEX* v = VerticesIn(vertices, record))
                DrawPolylineWithPen(pDC, m_rcWorld.left, m_rcWorld.top, GetScale(), static_cast<int>(record.dwCount), v,
                                    &line, FALSE);
        } else {
            GRAPHIC_OBJECT object = ObjectOfRecord(record);
            DrawLineObjectWithPen(pDC, m_rcWorld.left, m_rcWorld.top, GetScale(), &object, &line, FALSE);
        }
    });
    QLSelectObject(pDC->m_hDC, oldPen);
    QLDeleteObject(pen);
}

void CEditLayerView::DrawSelectedPoints(CDC* pDC, CEditLayerDoc* pDoc, OBJECT_STYLE* style)
{
    if (!(pDoc->m_header.wDisplayFlags & LAYER_SHOW_POINTS) || pDoc->GetSelectedPointCount() < 1)
        return;
    ForEachSelectedRecord(pDoc, TABLE_POINTS, *this, [&](const OBJECT_RECORD& record) {
        // The point table may hold records of another class, which have no symbol to draw.
        if (GetObjectClass(record.wType) != OBJ_CLASS_POINT)
            return;
        GRAPHIC_OBJECT object = ObjectOfRecord(record);
        DrawPointSymbol(pDC, m_rcWorld.left, m_rcWorld.top, GetScale(), &object, &style->point);
    });
}

// The style parameter goes unused: a text is drawn from its own header with XOR, which sets it off
// from the map below.
void CEditLayerView::DrawSelectedTexts(CDC* pDC, CEditLayerDoc* pDoc, OBJECT_STYLE*)
{
    if (!(pDoc->m_header.wDisplayFlags & LAYER_SHOW_TEXTS))
        return;
    const int oldRop = pDC->SetROP2(R2_XORPEN);
    BlockLock data(pDoc->GetDataBlock(TABLE_TEXTS));
    ForEachSelectedRecord(pDoc, TABLE_TEXTS, *this, [&](const OBJECT_RECORD& record) {
        // A record whose header or characters would reach past the block is skipped, and the loop
        // goes on with the next.
        if (const BYTE* text = TextDataIn(data, record))
            DrawTextRecord(pDC, m_rcWorld.left, m_rcWorld.top, GetScale(), &record, text, TRUE);
    });
    pDC->SetROP2(oldRop);
}


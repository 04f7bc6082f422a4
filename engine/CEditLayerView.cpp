/*
 * Lets the user navigate a map layer and add, select, move, rotate and delete its points and texts
 * with the mouse and keyboard. The word m_dwToolMode decides what a mouse message does: a command
 * handler calls SetToolMode, in most cases followed by PrepareToolMode, and the button and move
 * handlers then dispatch on its fields. The selection exists twice, as the document's selected ids
 * and as object copies in m_selectionList, and the two have to be cleared together. Drag feedback
 * is drawn straight on the window and erased by inverting the same pixels again. Results reach the
 * document through FinishObject, CommitMove, CommitRotate or RotateTextLive, after which the back
 * buffer is redrawn and the window invalidated.
 */
#include "engine/CEditLayerView.h"

#include "engine/BlockLock.h"
#include "engine/BusyFlag.h"
#include "engine/CBlockArchive.h"
#include "engine/CEditLayerDoc.h"
#include "engine/CPointDataDlg.h"
#include "engine/MapLayerSource.h"
#include "engine/errors.h"
#include "engine/geometry.h"
#include "engine/renderers.h"
#include "engine/stringutil.h"
#include "engine/toolcursors.h"

#include "kavel/kavel.h"

#include "platform/base/CException.h"
#include "platform/base/msgbox.h"
#include "platform/base/resources.h"
#include "platform/base/vnitext.h"
#include "platform/base/windows1252.h"
#include "platform/gdi/framework/CBitmap.h"
#include "platform/gdi/framework/CBrush.h"
#include "platform/gdi/framework/CClientDC.h"
#include "platform/gdi/framework/CDC.h"
#include "platform/gdi/framework/CFont.h"
#include "platform/ui/framework/CCmdUI.h"
#include "platform/ui/framework/CFrameWnd.h"
#include "platform/ui/framework/CWaitCursor.h"
#include "platform/ui/winapi/cursors.h"
#include "platform/ui/winapi/windowapi.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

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
// Half size of the feedback circle of a moved point, in pixels.
constexpr int PointFeedbackPixels = 10;
// A moved box without width or height is widened by this many pixels on
// each side.
constexpr double FlatBoxPixels = 5.0;
// Half size of the marker of a point being added, in pixels.
constexpr double NewPointMarkerPixels = 3.0;
// A COLORREF is laid out as 0x00BBGGRR, so this value has blue and green at 255 and red at 0.
constexpr COLORREF MoveFeedbackColour = 0xFFFF00; // cyan
constexpr const char* NoTextLayerText = "This map has no layer for texts besides its road graph.";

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

// Busy flags: the pan preview's is shared by all views, the copies' each
// by its own drawing.
bool s_previewingPan = false;
bool s_drawingMovedCopy = false;
bool s_drawingRotatedCopy = false;

// The mode word is split into four fields, each read through its own mask. That lets a navigation
// tool lie over another tool, and an edit tool keep the select tool beside it, without either
// losing its value.
DWORD NavigationOf(DWORD mode) { return mode & TOOL_NAVIGATION_MASK; }
DWORD SelectOf(DWORD mode) { return mode & TOOL_SELECT_MASK; }
DWORD AddOf(DWORD mode) { return mode & TOOL_ADD_MASK; }
DWORD EditOf(DWORD mode) { return mode & TOOL_EDIT_MASK; }

bool IsNavigating(DWORD mode)
{
    // The range tests here and below rely on the numeric order of the TOOL_ constants: a new
    // navigation tool has to lie between TOOL_ZOOM_RECT and TOOL_PAN to be recognised.
    const DWORD n = NavigationOf(mode);
    return n >= TOOL_ZOOM_RECT && n <= TOOL_PAN;
}
bool IsAddTool(DWORD mode)
{
    const DWORD a = AddOf(mode);
    return a >= TOOL_ADD_POINT && a <= TOOL_ADD_TEXT;
}
// Vertex edit, move or rotate.
bool IsEditTool(DWORD mode)
{
    const DWORD e = EditOf(mode);
    return e >= TOOL_VERTEX_EDIT && e <= TOOL_ROTATE;
}
bool IsVertexEdit(DWORD mode)
{
    const DWORD e = EditOf(mode);
    return e >= TOOL_VERTEX_EDIT && e <= TOOL_VERTEX_EDIT_LAST;
}
bool IsMoveOrRotate(DWORD mode)
{
    const DWORD e = EditOf(mode);
    return e == TOOL_MOVE || e == TOOL_ROTATE;
}
// A value of a mode range that steps by 0x100.
bool InSteps(DWORD mode, DWORD first, DWORD last)
{
    // The low byte has to be zero. With a range from 0x1000 to 0x1200, the value 0x1100 passes
    // while 0x1180 lies inside the range and is still refused.
    return mode >= first && mode <= last && (mode & 0xff) == 0;
}

GRAPHIC_OBJECT ZeroObject()
{
    GRAPHIC_OBJECT object;
    // Clears the bytes of the whole structure, its block descriptor included, so GRAPHIC_OBJECT
    // has to stay a plain structure that may be copied and cleared bytewise.
    std::memset(&object, 0, sizeof object);
    return object;
}

// A working object holding only a record, as the shape renderers need.
GRAPHIC_OBJECT ObjectOfRecord(const OBJECT_RECORD& record)
{
    // The data descriptor stays zero, so this suits only shapes whose geometry is in the record's
    // own coordinates. Vertex lists are drawn from the locked table block instead.
    GRAPHIC_OBJECT object = ZeroObject();
    object.record = record;
    return object;
}

// Edges of a box with no extent on one axis, by the relative tolerance.
bool IsFlat(double a, double b) { return std::fabs(a - b) <= DBL_EPSILON * std::max(std::fabs(a), std::fabs(b)); }

// The highlight of selected objects: red, a dashed line, a pattern fill,
// a circle of 10 pixels.
OBJECT_STYLE MakeHighlightStyle()
{
    OBJECT_STYLE style;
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

// The text header and NUL-terminated text that a text record's data holds.
std::vector<BYTE> TextData(const TEXT_HEADER& header, const CString& text)
{
    // The extra byte is the terminating NUL. It comes from the zero fill, since the second copy
    // below takes only the characters of the text.
    std::vector<BYTE> data(sizeof(TEXT_HEADER) + static_cast<std::size_t>(text.GetLength()) + 1, 0);
    std::memcpy(data.data(), &header, sizeof header);
    std::memcpy(
        data.data() + sizeof header, static_cast<const char*>(text), static_cast<std::size_t>(text.GetLength()));
    return data;
}

// The vertices of a vertex-list record in a locked vertex block, or nullptr
// when they would lie outside it.
const GRAPHIC_VERTEX* VerticesIn(const BlockLock& block, const OBJECT_RECORD& record)
{
    // The sum is formed in 64 bits because offset and count come from the record and could wrap in
    // 32: offset 0xFFFFFFF0 plus 0x20 bytes would become 0x10 and pass the size test.
    const unsigned long long end = static_cast<unsigned long long>(record.dwOffset)
        + static_cast<unsigned long long>(record.dwCount) * sizeof(GRAPHIC_VERTEX);
    if (!block.Ok() || record.dwCount == 0 || end > block.Size())
        return nullptr;
    // The pointer leads into the locked block, so it may be used only as long as the caller's
    // BlockLock lives.
    return reinterpret_cast<const GRAPHIC_VERTEX*>(block.Data() + record.dwOffset);
}

// The header and text of a text record in a locked text-data block, or
// nullptr when they would lie outside it.
const BYTE* TextDataIn(const BlockLock& block, const OBJECT_RECORD& record)
{
    // For a text, dwCount is the number of characters behind the header, so the header's size is
    // added separately. A count of zero is accepted here, unlike in VerticesIn.
    const unsigned long long end
        = static_cast<unsigned long long>(record.dwOffset) + sizeof(TEXT_HEADER) + record.dwCount;
    if (!block.Ok() || end > block.Size())
        return nullptr;
    return block.Data() + record.dwOffset;
}

} // namespace

void RegisterEditViewResources()
{
    // An id that already has a string keeps it; only the missing ones are registered.
    for (const StringResource& s : Prompts)
        if (!FindStringResource(s.id))
            RegisterStringResources({s});
    RegisterToolCursors();
    RegisterPointDataTemplate();
}

// ---- construction ----------------------------------------------------------------

CEditLayerView::CEditLayerView()
{
    m_newObject = ZeroObject();
    CMemBlock::Init(&m_newObject.data);
    m_workObject = ZeroObject();
    m_highlightStyle = MakeHighlightStyle();
    std::memset(&m_newObjectStyle, 0, sizeof m_newObjectStyle);
    m_newObjectStyle.point.nSize = 10;
    // Drawn with R2_XORPEN, a white pen inverts the pixels below it, so drawing the same shape a
    // second time restores them. The rubber-band code relies on this.
    m_hRubberBandPen = QLCreatePen(0, 1, RGB(255, 255, 255), 1.0f);
    m_hCurrentCursor = LoadArrowCursor();
    // Without a cursor shown yet (no window has set one) the default is the
    // arrow rather than no cursor at all.
    m_hRestoreCursor = ::GetCursor() ? ::GetCursor() : LoadArrowCursor();
    m_hDefaultCursor = m_hRestoreCursor;
    std::memset(&m_typingHeader, 0, sizeof m_typingHeader);
    // A negative lfHeight asks GDI for a character height rather than a cell height. Code that
    // scales this value has to keep its sign.
    m_typingHeader.lf.lfHeight = -13;
    SetFieldText(m_typingHeader.lf.lfFaceName, "Times New Roman");
    // CopyRgn and CombineRgn need a destination region that already exists, so an empty one is
    // created here before the first selection fills it.
    m_feedbackRegion.CreateRectRgn(0, 0, 0, 0);
}

CEditLayerView::~CEditLayerView()
{
    FreeGraphicObject(&m_newObject);
    FreeGraphicObject(&m_workObject);
    FreeGraphicObjectArray(&m_selectionList);
    if (m_hRubberBandPen)
        QLDeleteObject(m_hRubberBandPen);
}

CEditLayerDoc* CEditLayerView::GetDocument() const { return static_cast<CEditLayerDoc*>(m_pDocument); }

// The cast gives null when the document is a single layer rather than a map of layers. Callers
// take that as the case without layer switching and without attribute rows.
MapLayerSource* CEditLayerView::GetMapLayerSource() const { return dynamic_cast<MapLayerSource*>(m_pDocument); }

// With a map this is the vector layer that is current in it, while GetDocument returns the map
// itself. The result is null when the map's current layer is not a vector layer, so callers have
// to test it.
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

// Navigation tools replace only their own field, while the other tools overwrite the whole word.
// From select, choosing zoom gives select plus zoom with the zoom cursor; choosing zoom again
// leaves select and brings back its cursor from m_hRestoreCursor. A mode that matches no branch
// resets the cursors but leaves the mode word as it was.
void CEditLayerView::SetToolMode(DWORD mode)
{
    // Vertex edit, move and rotate carry the select tool along when it was active, so that
    // CancelEdit can subtract the edit tool and leave the user in select mode.
    const DWORD keptSelect = SelectOf(m_dwToolMode) == TOOL_SELECT ? TOOL_SELECT : 0;
    if (mode >= TOOL_ZOOM_RECT && mode <= TOOL_PAN) {
        if (NavigationOf(m_dwToolMode) == mode) {
            // The same navigation tool again switches it off.
            m_dwToolMode &= ~TOOL_NAVIGATION_MASK;
            m_hCurrentCursor = m_hRestoreCursor;
        } else {
            // Clearing the field first makes a change from zoom to pan a replacement and not a
            // mixture of both values. m_hRestoreCursor stays untouched, as it belongs to the tool
            // underneath.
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
        // Move and rotate leave m_hRestoreCursor alone, unlike the tools above, so it still holds
        // the cursor of the tool that was active before.
        m_dwToolMode = mode + keptSelect;
        m_hCurrentCursor = LoadToolCursor(CURSOR_MOVE);
    } else if (mode == TOOL_ROTATE) {
        m_dwToolMode = mode + keptSelect;
        m_hCurrentCursor = LoadArrowCursor();
    } else {
        m_hCurrentCursor = m_hRestoreCursor = m_hDefaultCursor;
    }
}

// A given cursor is taken as both the current and the restore cursor. With null the cursor is
// derived from the mode word, which is compared whole here and not field by field.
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
        m_hCurrentCursor = m_hRestoreCursor = LoadToolCursor(CURSOR_TEXT);
    } else if (mode == TOOL_MOVE) {
        m_hCurrentCursor = LoadToolCursor(CURSOR_MOVE);
    } else if (mode == TOOL_ROTATE) {
        m_hCurrentCursor = LoadArrowCursor();
    } else {
        m_hCurrentCursor = m_hRestoreCursor = m_hDefaultCursor;
    }
}

// Call this after SetToolMode, because it reads the new mode word. It discards the object being
// built and the typed text, then sets up what the tool needs: move and rotate build their outline
// from the present selection, vertex edit shows the handles, and the other tools start with
// nothing selected.
void CEditLayerView::PrepareToolMode()
{
    HideCaret();
    // Panning is laid over the current tool, so neither a half-built object nor the selection may
    // be dropped for it.
    if (NavigationOf(m_dwToolMode) == TOOL_PAN)
        return;
    // The type is passed by value, so it survives the freeing of m_newObject inside the call and
    // the next object is of the same kind.
    BeginNewObject(m_newObject.record.wType);
    m_strTypedText.Empty();
    FreeGraphicObject(&m_workObject);
    m_bInProgress = FALSE;
    m_dStartAngle = m_dCurrentAngle = 0.0;
    if (IsMoveOrRotate(m_dwToolMode)) {
        BuildWorkObject();
    } else if (IsVertexEdit(m_dwToolMode)) {
        CClientDC dc(this);
        for (int i = 0; i < m_selectionList.GetSize(); ++i)
            DrawGraphicObjectStyled(&dc, m_rcWorld.left, m_rcWorld.top, GetScale(), &m_selectionList[i],
                                    &m_highlightStyle, TRUE);
    } else {
        // The document's selection and the listed copies go together. A copy left behind would
        // still be highlighted by OnDraw and taken for the object to edit.
        GetDocument()->DeselectObject(ID_ALL_SELECTED);
        ClearSelectionList();
    }
}

// Ends an edit whether it was stored or abandoned. It empties both selections and the work object,
// so a caller that still needs them, such as CommitMove, has to use them first.
void CEditLayerView::CancelEdit()
{
    GetDocument()->DeselectObject(ID_ALL_SELECTED);
    ClearSelectionList();
    BeginNewObject(m_newObject.record.wType);
    m_bInProgress = FALSE;
    UpdateToolCursor(nullptr);
    HideCaret();
    // Move, rotate and the last vertex edit mode end here, while the earlier vertex edit modes
    // stay on. Subtracting the field turns move plus select into plain select, ready for the next
    // pick.
    const DWORD edit = EditOf(m_dwToolMode);
    if (edit == TOOL_VERTEX_EDIT_LAST || edit == TOOL_MOVE || edit == TOOL_ROTATE)
        m_dwToolMode -= edit;
}

// ---- the selection list ------------------------------------------------------------------

void CEditLayerView::ClearSelectionList()
{
    FreeGraphicObject(&m_workObject);
    FreeGraphicObjectArray(&m_selectionList);
}

// Removes the object whose id is already listed, otherwise appends a copy. The caller keeps
// ownership of its own object and still has to free it. At SELECTION_LIST_LIMIT entries a new
// object is dropped without a message.
void CEditLayerView::ToggleSelection(GRAPHIC_OBJECT* object)
{
    for (int i = 0; i < m_selectionList.GetSize(); ++i) {
        if (m_selectionList[i].record.dwId == object->record.dwId) {
            FreeGraphicObject(&m_selectionList[i]);
            m_selectionList.RemoveAt(i);
            return;
        }
    }
    if (m_selectionList.GetSize() >= SELECTION_LIST_LIMIT)
        return;
    GRAPHIC_OBJECT copy = ZeroObject();
    if (!CopyGraphicObject(&copy, object))
        return;
    try {
        // Once added, the entry in the list owns the copy's data, so the local copy is not freed.
        // Only when Add throws does it still belong to this function.
        m_selectionList.Add(copy);
    } catch (CMemoryException&) {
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

// Three things have to hold: an object is listed, the current layer has a selection, and the first
// listed object still carries the selected flag in the layer's own table. Only the first entry is
// checked.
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
    return (record.wType & OBJ_SELECTED) != 0;
}

BOOL CEditLayerView::HasSelection() { return GetDocument()->GetSelectedCount() > 0; }

// Looks at the first selected id alone and leaves id unchanged on FALSE. FALSE means that nothing
// is selected or that the first object is not a point, so callers that go on to treat it as a text
// need a selection to exist.
BOOL CEditLayerView::GetSelectedPointId(DWORD& id)
{
    CEditLayerDoc* layer = GetCurrentLayerDoc();
    if (!layer || layer->GetSelectedCount() <= 0)
        return FALSE;
    const DWORD first = layer->GetSelectedId(0);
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
    // A negative remembered index stands for no layer remembered, and the current layer then
    // stays.
    MapLayerSource* map = GetMapLayerSource();
    if (map && m_nRememberedLayer >= 0)
        map->SetCurrentLayer(m_nRememberedLayer);
}

// The layer that was current is not saved here, so SaveActiveLayer has to run first if an edit
// command is to return to it.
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
    // The press point is recorded before the navigation test, because zoom and pan measure their
    // drags from it. The return that follows keeps the tool underneath from reacting to the same
    // press.
    m_ptPress = m_ptCurrent = point;
    if (IsNavigating(m_dwToolMode))
        return;
    if (IsEditTool(m_dwToolMode) && m_selectionList.GetSize() > 0) {
        // The grab offset has to be taken at the press: tracking and release subtract it to keep
        // the object at the same distance from the pointer.
        if (EditOf(m_dwToolMode) == TOOL_MOVE)
            StoreGrabOffset(point);
        ShowMoveRegion();
    }
    if (IsAddTool(m_dwToolMode)) {
        if (AddOf(m_dwToolMode) == TOOL_ADD_TEXT) {
            // A click elsewhere first stores the text typed so far. FinishObject leaves the text
            // tool on, so the next text can begin at once at the new position.
            FinishObject();
            CClientDC dc(this);
            dc.SetBkMode(TRANSPARENT);
            BeginTextAt(&dc, x, y);
        } else {
            // Shift outranks Ctrl: with both held the modifier is 2. PlaceObjectPoint snaps only
            // for 1, which means Ctrl alone.
            const int modifier = (nFlags & MK_SHIFT) ? 2 : (nFlags & MK_CONTROL) ? 1 : 0;
            PlaceObjectPoint(x, y, modifier);
        }
    } else if ((!IsEditTool(m_dwToolMode) || !HasSelection()) && SelectOf(m_dwToolMode) == TOOL_SELECT) {
        // An edit tool whose selection has gone also arrives here when it kept the select field,
        // so the user can pick again. With Shift held the click picks nothing.
        if (!(nFlags & MK_SHIFT))
            SelectClick(x, y);
    } else if (EditOf(m_dwToolMode) == TOOL_VERTEX_EDIT) {
        // Marks the listed objects whose vertex or corner is under the
        // pointer; with Ctrl and Shift held the pointer snaps to each of them.
        const int selected = GetDocument()->GetSelectedCount();
        if (selected >= 1 && selected <= 9 && (GetDocument()->GetSelectionKinds() & ~KIND_TEXT)) {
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

// PickObject also selects the object it finds in the document, which is why a line or region is
// deselected again below. For a point or text the highlight goes straight to the window and the
// feedback region for a later move is prepared.
void CEditLayerView::SelectClick(double x, double y)
{
    CEditLayerDoc* doc = GetDocument();
    ClearSelectionList();
    doc->DeselectObject(ID_ALL_SELECTED);
    // Copying the back buffer wipes the highlight of the former selection from the window before a
    // new one is drawn.
    BlitBackBuffer();
    GRAPHIC_OBJECT picked = ZeroObject();
    if (doc->PickObject(&picked, &x, &y, GetScale(), FALSE) < 0) {
        FreeGraphicObject(&picked);
        return;
    }
    const int table = GetIdTable(picked.record.dwId);
    if (table == TABLE_POINTS || table == TABLE_TEXTS) {
        {
            CClientDC dc(this);
            DrawGraphicObjectStyled(&dc, m_rcWorld.left, m_rcWorld.top, GetScale(), &picked, &m_highlightStyle, TRUE);
        }
        // The list was emptied above, so the toggle can only add here. The list takes its own
        // copy, and picked is freed at the end in either case.
        ToggleSelection(&picked);
        DWORD id = 0;
        if (GetSelectedPointId(id))
            BuildPointMoveRegion();
        else
            BuildTextMoveRegion();
    } else {
        // Lines and regions are not edited here.
        doc->DeselectObject(picked.record.dwId);
    }
    FreeGraphicObject(&picked);
}

// The mouse is captured at the first move with the left button down, not at the press, so
// m_bCaptured means that a drag is under way. The navigation tools are tested first, ahead of any
// tool lying underneath.
void CEditLayerView::OnMouseMove(UINT nFlags, CPoint point)
{
    CMapPrintView::OnMouseMove(nFlags, point);
    if ((nFlags & MK_LBUTTON) && !m_bCaptured) {
        SetCapture();
        m_bCaptured = TRUE;
    }
    const DWORD navigation = NavigationOf(m_dwToolMode);
    if ((navigation == TOOL_ZOOM_RECT || navigation == TOOL_ZOOM_OUT_RECT) && m_bCaptured) {
        // The first call erases the old rectangle and the second draws the new one. The corner has
        // to change between them, or the erasing pass would miss the old outline and leave it on
        // the screen.
        DrawDragRect();
        m_ptCurrent = point;
        DrawDragRect();
    } else if (navigation == TOOL_PAN && m_bCaptured) {
        // The difference is press minus pointer, in map units. At scale 2 a drag of 100 pixels to
        // the right gives -50, so the visible part of the map shifts left and the picture follows
        // the hand.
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
        m_bCaptured = FALSE;
        ::ReleaseCapture();
    }
    const DWORD navigation = NavigationOf(m_dwToolMode);
    if (navigation == TOOL_ZOOM_RECT || navigation == TOOL_ZOOM_OUT_RECT) {
        // Erases the last rectangle drawn during the drag. It still stands at m_ptCurrent, so that
        // corner, and not the release point, is also what the zoom uses.
        DrawDragRect();
        ZoomToRect(m_ptPress.x, m_ptPress.y, m_ptCurrent.x, m_ptCurrent.y, TRUE);
        // With both points equal the drag rectangle is empty, so a later DrawDragRect has nothing
        // to invert until a new drag starts.
        m_ptPress = m_ptCurrent = point;
    } else if (navigation == TOOL_PAN) {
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

// Without Shift the box replaces the selection, with Shift it adds to it. The corners are sorted
// before the search, so the box may be dragged in any direction.
void CEditLayerView::FinishBoxSelect(UINT nFlags, CPoint point)
{
    DrawDragRect();
    // Both corners are converted to map coordinates before the press and current points are reset
    // below.
    const double x1 = MapX(m_ptPress.x);
    const double y1 = MapY(m_ptPress.y);
    const double x2 = MapX(m_ptCurrent.x);
    const double y2 = MapY(m_ptCurrent.y);
    m_ptPress = m_ptCurrent = point;
    CEditLayerDoc* doc = GetDocument();
    if (!(nFlags & MK_SHIFT)) {
        ClearSelectionList();
        doc->DeselectObject(ID_ALL_SELECTED);
    }
    if (doc->SelectInRect(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2), GetScale()) == 1) {
        // The list is filled again from the document's whole selection, up to its limit, so
        // objects kept from before a Shift drag are listed as well.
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
        // A rectangle without extent has ratio 0, which ZoomToRect treats as a click. With zoomIn
        // FALSE a right click therefore halves the scale around the pointer.
        ZoomToRect(point.x, point.y, point.x, point.y, FALSE);
        m_ptPress = m_ptCurrent = point;
    } else if (navigation != TOOL_PAN) {
        FinishObject();
    }
}

// Inside the client area the tool's cursor is set, and TRUE stops further handling, which would
// put the window's own cursor back. Outside it, as over a scroll bar, the base class decides.
BOOL CEditLayerView::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    POINT pointer{0, 0};
    ::GetCursorPos(&pointer);
    ScreenToClient(&pointer);
    CRect client;
    GetClientRect(&client);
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
    // R2_NOT inverts the screen whatever the pen colour, so a second call with the same corners
    // removes the rectangle. The null brush keeps the inside untouched.
    const int oldRop = dc.SetROP2(R2_NOT);
    CGdiObject* oldBrush = dc.SelectStockObject(NULL_BRUSH);
    CGdiObject* oldPen = dc.SelectStockObject(BLACK_PEN);
    dc.Rectangle(m_ptPress.x, m_ptPress.y, m_ptCurrent.x, m_ptCurrent.y);
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
    dc.SetROP2(oldRop);
}

// The larger share of client width or height sets the factor, so the whole rectangle stays
// visible. In a client of 800 by 600 a rectangle of 200 by 100 pixels has shares 0.25 and 0.17;
// the scale is divided by 0.25 and grows fourfold. A drag or click within ClickRatio doubles or
// halves the scale instead.
void CEditLayerView::ZoomToRect(int x1, int y1, int x2, int y2, BOOL zoomIn)
{
    const double clientWidth = m_rcClient.Width();
    const double clientHeight = m_rcClient.Height();
    const double ratio = std::max(std::abs(x2 - x1) / clientWidth, std::abs(y2 - y1) / clientHeight);
    // A rectangle dragged from right to left zooms out.
    if (zoomIn && x2 < x1 && ratio > ClickRatio)
        zoomIn = FALSE;
    // The centre has to be computed with the old scale, before SetScale. With x from 300 to 500,
    // scale 1 and left edge 0 the centre is 400; at scale 4 a client 800 wide then starts at 400 -
    // 400 / 4 = 300 and ends at 500.
    const double centreX = ((x1 + x2) / 2) / GetScale() + m_rcWorld.left;
    const double centreY = ((y1 + y2) / 2) / GetScale() + m_rcWorld.top;
    if (ratio > ClickRatio) {
        SetScale(zoomIn ? GetScale() / ratio : GetScale() * ratio);
        // The origin is computed from GetScale() after the change and not from the requested
        // factor, so it agrees with the scale the view really holds.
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
    SetScale(zoomIn ? GetScale() * 2.0 : GetScale() / 2.0);
    m_rcWorld.left = centreX - (clientWidth / 2.0) / GetScale();
    m_rcWorld.top = centreY - (clientHeight / 2.0) / GetScale();
    if (!zoomIn) {
        // An axis on which the whole map fits starts at the extent minimum.
        CScrollMapDoc* doc = GetDocument();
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

// Makes a pan final: all four edges move by the same amount, so the visible size and the scale
// stay as they are.
void CEditLayerView::PanBy(double dx, double dy)
{
    m_rcWorld.left += dx;
    m_rcWorld.right += dx;
    m_rcWorld.top += dy;
    m_rcWorld.bottom += dy;
    SyncScrollPositions();
    MarkVisibleObjects(nullptr);
    RedrawBackBuffer();
    Invalidate(FALSE);
}

// Shows a pan during the drag by copying the existing back buffer at a shifted place. The world
// rectangle does not change; only PanBy on release does that.
void CEditLayerView::PreviewPan(double dx, double dy)
{
    if (s_previewingPan)
        return;
    BusyFlag busy(s_previewingPan);
    if (!m_pMemDC || !m_pBackBuffer || !m_pBackBuffer->m_hObject)
        return;
    const CRect client(static_cast<int>(m_rcClient.left), static_cast<int>(m_rcClient.top),
                       static_cast<int>(m_rcClient.right), static_cast<int>(m_rcClient.bottom));
    const int originX = static_cast<int>(client.left - dx * GetScale());
    const int originY = static_cast<int>(client.top - dy * GetScale());
    CClientDC dc(this);
    // The bitmap is selected only for the copy and the former one put back, so the memory DC is
    // left as it was found.
    CBitmap* old = m_pMemDC->SelectObject(m_pBackBuffer);
    dc.BitBlt(originX, originY, client.Width(), client.Height(), m_pMemDC, client.left, client.top, SRCCOPY);
    m_pMemDC->SelectObject(old);

    // White where the map has left.
    CRect displaced(originX, originY, originX + client.Width(), originY + client.Height());
    CRect shown;
    shown.IntersectRect(&client, &displaced);
    // With a client 800 wide and origin 100 the picture covers 100 to 800 and the strip 0 to 100
    // turns white. With origin -100 it covers 0 to 700 and the strip 700 to 800 does. With origin
    // 0 the right strip has width 0, so nothing is painted.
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
    RestoreActiveLayer();
    SetToolMode(TOOL_SELECT);
    PrepareToolMode();
}

// Unlike OnSelectPointOrText this stays on the layer that is current and does not go back to the
// remembered one.
void CEditLayerView::OnSelectTool()
{
    SetToolMode(TOOL_SELECT);
    PrepareToolMode();
}

void CEditLayerView::OnUpdateSelectTool(CCmdUI* pCmdUI) { OnUpdateSelectPointOrText(pCmdUI); }

void CEditLayerView::OnUpdateZoomInRect(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(NavigationOf(m_dwToolMode) == TOOL_ZOOM_RECT);
}

void CEditLayerView::OnUpdateMoveMap(CCmdUI* pCmdUI) { pCmdUI->SetCheck(NavigationOf(m_dwToolMode) == TOOL_PAN); }

void CEditLayerView::OnUpdateSelectPointOrText(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(SelectOf(m_dwToolMode) == TOOL_SELECT);
}

// ---- painting ----------------------------------------------------------------------------------

void CEditLayerView::OnDraw(CDC*)
{
    BlitBackBuffer();
    CClientDC dc(this);
    const int oldBkMode = dc.SetBkMode(TRANSPARENT);
    const double left = m_rcWorld.left;
    const double top = m_rcWorld.top;
    const double scale = GetScale();
    const BOOL handles = IsVertexEdit(m_dwToolMode);
    for (int i = 0; i < m_selectionList.GetSize(); ++i)
        DrawGraphicObjectStyled(&dc, left, top, scale, &m_selectionList[i], &m_highlightStyle, handles);
    // This draws the selected objects that are not in the list; the listed ones were drawn above
    // from their copies. An object drawn in both passes could cancel itself out where XOR is used.
    DrawSelectedObjects(&dc, GetDocument(), &m_highlightStyle);

    HGDIOBJ oldPen = QLSelectObject(dc.m_hDC, m_hRubberBandPen);
    CGdiObject* oldBrush = dc.SelectStockObject(NULL_BRUSH);
    // The object being built is drawn in XOR with the rubber-band pen, in the same way as
    // AddVertexAt draws it, so that method can later erase it by drawing it again.
    const int oldRop = dc.SetROP2(R2_XORPEN);
    if (m_bInProgress)
        DrawGraphicObject(&dc, left, top, scale, &m_newObject, FALSE);
    dc.SetROP2(oldRop);
    if (IsMoveOrRotate(m_dwToolMode))
        DrawGraphicObjectStyled(&dc, left, top, scale, &m_workObject, &m_highlightStyle, FALSE);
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
    // Regions come first and texts last, so that fills do not cover the highlights of smaller
    // objects.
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
        // 0xffffffff marks an entry without an object and is sorted out before the id's table is
        // asked for.
        if (id == 0xffffffff || GetIdTable(id) != table)
            continue;
        OBJECT_RECORD record;
        if (doc->FindIndexById(block, &record, id) < 0)
            continue;
        // One comparison asks for two things, the in-view flag set and the deleted flag clear. A
        // record with both flags gives a masked value that differs from OBJ_IN_VIEW and is
        // skipped.
        if ((record.wType & (OBJ_DELETED | OBJ_IN_VIEW)) != OBJ_IN_VIEW || view.IsInSelectionList(id))
            continue;
        draw(record);
    }
}

} // namespace

void CEditLayerView::DrawSelectedRegions(CDC* pDC, CEditLayerDoc* pDoc, OBJECT_STYLE* style)
{
    if (!(pDoc->m_header.wDisplayFlags & LAYER_SHOW_REGIONS) || pDoc->GetSelectedRegionCount() < 1)
        return;
    const int oldRop = pDC->SetROP2(R2_XORPEN);
    HBRUSH brush = CreateFillBrush(&style->region);
    HGDIOBJ oldBrush = pDC->SelectObject(brush);
    // The block is locked once for the whole loop. The vertex pointers that VerticesIn returns are
    // valid only while this lock exists.
    BlockLock vertices(pDoc->GetDataBlock(TABLE_REGIONS));
    ForEachSelectedRecord(pDoc, TABLE_REGIONS, *this, [&](const OBJECT_RECORD& record) {
        if (IsVertexList(record.wType)) {
            if (const GRAPHIC_VERTEX* v = VerticesIn(vertices, record))
                FillPolygonWithBrush(pDC, m_rcWorld.left, m_rcWorld.top, GetScale(), static_cast<int>(record.dwCount),
                                     v, &style->region, FALSE);
        } else {
            // Other regions keep their corners in the record itself, so a bare working object
            // without a data block is enough to draw them.
            GRAPHIC_OBJECT object = ObjectOfRecord(record);
            DrawRegionObjectWithBrush(pDC, m_rcWorld.left, m_rcWorld.top, GetScale(), &object, &style->region, FALSE);
        }
    });
    // GDI does not delete a brush that is still selected into a DC, so the old one goes back
    // before DeleteObject.
    pDC->SelectObject(oldBrush);
    ::DeleteObject(brush);
    pDC->SetROP2(oldRop);
}

void CEditLayerView::DrawSelectedLines(CDC* pDC, CEditLayerDoc* pDoc, OBJECT_STYLE* style)
{
    if (!(pDoc->m_header.wDisplayFlags & LAYER_SHOW_LINES) || pDoc->GetSelectedLineCount() < 1)
        return;
    const LINE_STYLE& line = style->line;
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
    // The pen is taken out of the DC before it is deleted, with the QL function that matches the
    // one that selected it.
    QLSelectObject(pDC->m_hDC, oldPen);
    QLDeleteObject(pen);
}

void CEditLayerView::DrawSelectedPoints(CDC* pDC, CEditLayerDoc* pDoc, OBJECT_STYLE* style)
{
    if (!(pDoc->m_header.wDisplayFlags & LAYER_SHOW_POINTS) || pDoc->GetSelectedPointCount() < 1)
        return;
    ForEachSelectedRecord(pDoc, TABLE_POINTS, *this, [&](const OBJECT_RECORD& record) {
        if (GetObjectClass(record.wType) != OBJ_CLASS_POINT)
            return;
        GRAPHIC_OBJECT object = ObjectOfRecord(record);
        DrawPointSymbol(pDC, m_rcWorld.left, m_rcWorld.top, GetScale(), &object, &style->point);
    });
}

// The style is not used: a text is drawn from its own header and stands out only because XOR
// inverts it.
void CEditLayerView::DrawSelectedTexts(CDC* pDC, CEditLayerDoc* pDoc, OBJECT_STYLE*)
{
    if (!(pDoc->m_header.wDisplayFlags & LAYER_SHOW_TEXTS))
        return;
    const int oldRop = pDC->SetROP2(R2_XORPEN);
    BlockLock data(pDoc->GetDataBlock(TABLE_TEXTS));
    ForEachSelectedRecord(pDoc, TABLE_TEXTS, *this, [&](const OBJECT_RECORD& record) {
        if (const BYTE* text = TextDataIn(data, record))
            DrawTextRecord(pDC, m_rcWorld.left, m_rcWorld.top, GetScale(), &record, text, TRUE);
    });
    pDC->SetROP2(oldRop);
}

// ---- adding points and texts ----------------------------------------------------------------

int CEditLayerView::BeginNewObject(WORD type)
{
    // This flag lets the next press place a first point; PlaceObjectPoint ignores presses while it
    // is FALSE. m_bInProgress is not touched here, so callers that abandon an object clear it
    // themselves.
    m_bFirstPointPending = TRUE;
    FreeGraphicObject(&m_newObject);
    if (type != 0)
        m_newObject.record.wType = type;
    try {
        CMemBlock::Init(&m_newObject.data);
    } catch (CMemoryException&) {
        // The object goes on without a data block; points and texts need none.
    }
    return 1;
}

namespace {

// The marker of a point being added: a small circle in XOR with the
// rubber-band pen.
void DrawNewPointMarker(CDC* dc, HPEN pen, double px, double py)
{
    // In XOR the same call at the same place removes the marker again, which is how AddVertexAt
    // moves it.
    const int oldRop = dc->SetROP2(R2_XORPEN);
    HGDIOBJ oldPen = QLSelectObject(dc->m_hDC, pen);
    CGdiObject* oldBrush = dc->SelectStockObject(NULL_BRUSH);
    dc->Ellipse(static_cast<int>(px - NewPointMarkerPixels), static_cast<int>(py - NewPointMarkerPixels),
                static_cast<int>(px + NewPointMarkerPixels), static_cast<int>(py + NewPointMarkerPixels));
    dc->SelectObject(oldBrush);
    QLSelectObject(dc->m_hDC, oldPen);
    dc->SetROP2(oldRop);
}

} // namespace

// Points and texts need only their first coordinates. Shapes get both corners at the press point,
// to be pulled apart later, and a vertex list gets its first vertex together with a bounding box
// of zero size.
int CEditLayerView::StartObjectAt(double x, double y)
{
    m_bInProgress = TRUE;
    OBJECT_RECORD& record = m_newObject.record;
    const WORD cls = GetObjectClass(record.wType);
    if (cls == OBJ_CLASS_POINT || cls == OBJ_CLASS_TEXT || IsShapeObject(record.wType)) {
        record.x1 = x;
        record.y1 = y;
        if (IsShapeObject(record.wType)) {
            record.x2 = x;
            record.y2 = y;
        }
    } else if (IsVertexList(record.wType)) {
        const GRAPHIC_VERTEX first{VERTEX_PART_START, x, y};
        // Vertices left from before are dropped, so the block and dwCount both begin at one
        // vertex. If the append fails, count and box are left as they were.
        CMemBlock::SetUsedSize(&m_newObject.data, 0);
        if (CMemBlock::Append(&m_newObject.data, &first, sizeof first)) {
            record.dwCount = 1;
            record.x1 = record.x2 = x;
            record.y1 = record.y2 = y;
        }
    }
    if (cls == OBJ_CLASS_POINT) {
        CClientDC dc(this);
        DrawNewPointMarker(&dc, m_hRubberBandPen, (x - m_rcWorld.left) * GetScale(), (y - m_rcWorld.top) * GetScale());
    }
    return 1;
}

// For a point or a shape the latest position is moved, while a vertex list grows by one vertex.
// Points and shapes are erased at the old place, changed and drawn again, and this order matters
// because the XOR drawing can only be undone with the old coordinates.
int CEditLayerView::AddVertexAt(double x, double y)
{
    CClientDC dc(this);
    const double left = m_rcWorld.left;
    const double top = m_rcWorld.top;
    const double scale = GetScale();
    OBJECT_RECORD& record = m_newObject.record;
    const WORD cls = GetObjectClass(record.wType);
    if (cls == OBJ_CLASS_POINT) {
        DrawNewPointMarker(&dc, m_hRubberBandPen, (record.x1 - left) * scale, (record.y1 - top) * scale);
        record.x1 = x;
        record.y1 = y;
        DrawNewPointMarker(&dc, m_hRubberBandPen, (x - left) * scale, (y - top) * scale);
        return 1;
    }
    if (cls == OBJ_CLASS_TEXT) {
        record.x1 = x;
        record.y1 = y;
        return 1;
    }
    const int oldRop = dc.SetROP2(R2_XORPEN);
    HGDIOBJ oldPen = QLSelectObject(dc.m_hDC, m_hRubberBandPen);
    CGdiObject* oldBrush = dc.SelectStockObject(NULL_BRUSH);
    if (IsShapeObject(record.wType)) {
        DrawGraphicObject(&dc, left, top, scale, &m_newObject, FALSE);
        record.x2 = x;
        record.y2 = y;
        DrawGraphicObject(&dc, left, top, scale, &m_newObject, FALSE);
    } else if (IsVertexList(record.wType)) {
        // The flag value 0 continues the current part, in contrast to VERTEX_PART_START on the
        // first vertex.
        const GRAPHIC_VERTEX vertex{0, x, y};
        if (CMemBlock::Append(&m_newObject.data, &vertex, sizeof vertex)) {
            ++record.dwCount;
            // The record is packed: its box grows through locals.
            double minX = record.x1, minY = record.y1, maxX = record.x2, maxY = record.y2;
            ExtendBounds(minX, minY, maxX, maxY, x, y);
            record.x1 = minX;
            record.y1 = minY;
            record.x2 = maxX;
            record.y2 = maxY;
        }
        DrawGraphicObject(&dc, left, top, scale, &m_newObject, FALSE);
    }
    dc.SelectObject(oldBrush);
    QLSelectObject(dc.m_hDC, oldPen);
    dc.SetROP2(oldRop);
    return 1;
}

// Only the first press after BeginNewObject starts an object; further presses change nothing until
// the flag is set again. With modifier 1 FindNearestObject receives the coordinates by address and
// can move them onto an object before the start.
void CEditLayerView::PlaceObjectPoint(double x, double y, int modifier)
{
    if (modifier == 1)
        GetDocument()->FindNearestObject(&x, &y, GetScale());
    if (m_bFirstPointPending) {
        m_bFirstPointPending = FALSE;
        StartObjectAt(x, y);
    }
}

// Runs when the button is released over a new point or shape: the data dialog comes first, then
// the object is stored, and last its attribute row is written. A text is not finished here, since
// typing goes on after the release; the next click, Ctrl+Enter or the right button stores it.
void CEditLayerView::ReleaseAddTool()
{
    const OBJECT_RECORD& record = m_newObject.record;
    if (!m_bInProgress || !(GetObjectClass(record.wType) == OBJ_CLASS_POINT || IsShapeObject(record.wType)))
        return;
    MapLayerSource* map = GetMapLayerSource();
    // A place is not added without its row.
    if (map && !map->AttributeRowsRefusal().IsEmpty()) {
        // As when the place's dialog is cancelled.
        AfxMessageBox(map->AttributeRowsRefusal() + "\nThe place is not added.", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    CPointDataDlg dialog(this);
    dialog.m_strCaption = "Active Layer : ";
    if (map)
        dialog.m_strCaption += map->GetAttributeTableName(map->GetCurrentLayer());
    // The dialog holds its caption to 50 characters when it ends; a longer
    // table name would keep OK from ever closing it.
    dialog.m_strCaption = dialog.m_strCaption.Left(POINT_DATA_MAX_CHARS);
    if (dialog.DoModal() != IDOK)
        return;
    // The row names the new point, so it is only added for a point that was.
    const int added = FinishObject();
    // The tool returns to select after one object, so another point needs the command again. A
    // document without a map is done at this point, because attribute rows exist only in a map.
    SetToolMode(TOOL_SELECT);
    PrepareToolMode();
    CEditLayerDoc* layer = GetCurrentLayerDoc();
    if (added <= 0 || !map || !layer)
        return;
    const int points = static_cast<int>(layer->GetPointRecordCount());
    if (points < 1)
        return;
    OBJECT_RECORD last;
    {
        // The new point is taken to be the last record of the table: with 12 records it is at
        // index 11. The size test makes sure the block really holds that many, and the inner block
        // releases the lock before the map is called.
        BlockLock table(layer->GetTableBlock(TABLE_POINTS));
        if (!table.Ok() || table.Size() < static_cast<DWORD>(points) * sizeof(OBJECT_RECORD))
            return;
        last = table.As<OBJECT_RECORD>()[points - 1];
    }
    if (!map->AddAttributeRecord(last.dwId, dialog.m_strName, dialog.m_strAddress, dialog.m_strTelFax,
                                 dialog.m_strComment))
        AfxMessageBox("Data could not be inserted.", MB_OK);
    else
        map->RefreshAttributeSearch();
}

void CEditLayerView::BeginTextAt(CDC* pDC, double x, double y)
{
    m_bInProgress = TRUE;
    // The font height is meant in pixels at the present scale. Storing that scale lets
    // TypingFactor enlarge or shrink the text when the view is zoomed before the typing ends.
    m_typingHeader.dRefScale = GetScale();
    m_newObject.record.x1 = x;
    m_newObject.record.y1 = y;
    m_strTypedText.Empty();
    DrawTypedText(pDC);
}

void CEditLayerView::OnTextChar(UINT nChar, UINT, UINT)
{
    if (AddOf(m_dwToolMode) != TOOL_ADD_TEXT || !m_bInProgress)
        return;
    CClientDC dc(this);
    dc.SetBkMode(TRANSPARENT);
    switch (nChar) {
    case 8: // Backspace
        HideCaret();
        // Text already on the screen cannot be removed by drawing a shorter one, so the clean map
        // is copied back first and the remaining text drawn over it at the end.
        BlitBackBuffer();
        m_strTypedText = m_strTypedText.Left(m_strTypedText.GetLength() - LastLetterLength());
        break;
    case 9: // Tab
        break;
    case 10: // Ctrl+Enter
        // FinishObject empties the typed text and ends the object, so the method returns here and
        // does not run the count and drawing steps below.
        FinishObject();
        return;
    case 13: // Enter
        m_strTypedText += "\r\n";
        break;
    default:
        // With a VNI font a byte from 0x80 up is read as a Windows-1252 character and turned into
        // its VNI form, which may take several bytes. Other fonts get the byte as it came.
        if (TypingVni() && nChar >= 0x80)
            m_strTypedText += CharacterToVni(Windows1252Char(static_cast<unsigned char>(nChar))).c_str();
        else
            m_strTypedText += static_cast<char>(nChar);
        HideCaret();
        break;
    }
    // The record's count has to follow the typed bytes: together with the header and text from
    // TextData it describes the text that DrawTextRecord draws. The terminating NUL is not
    // counted.
    m_newObject.record.dwCount = static_cast<DWORD>(m_strTypedText.GetLength());
    DrawTypedText(&dc);
}

void CEditLayerView::OnTextUnicodeChar(char32_t c)
{
    // Characters that arrive as Unicode are taken only while a text is being typed in a VNI font;
    // with another font they are ignored.
    if (AddOf(m_dwToolMode) != TOOL_ADD_TEXT || !m_bInProgress || !TypingVni())
        return;
    CClientDC dc(this);
    dc.SetBkMode(TRANSPARENT);
    m_strTypedText += CharacterToVni(c).c_str();
    HideCaret();
    m_newObject.record.dwCount = static_cast<DWORD>(m_strTypedText.GetLength());
    DrawTypedText(&dc);
}

bool CEditLayerView::TypingVni() const
{
    return IsVniFace(m_typingHeader.lf.lfFaceName);
}

// Gives the number of bytes that Backspace removes. In a VNI font a letter may be followed by mark
// bytes, and these go together with it.
int CEditLayerView::LastLetterLength() const
{
    int length = m_strTypedText.GetLength();
    if (length == 0)
        return 0;
    if (!TypingVni())
        return 1;
    const char* text = m_strTypedText.GetString();
    // Walks back over the mark bytes and then counts the letter before them. For x, a and one
    // mark, start goes from 3 to 2 and stops at the a, giving 3 - 2 + 1 = 2. The limit start > 1
    // keeps the result from exceeding the length when the text holds nothing but marks.
    int start = length;
    while (start > 1 && IsVniMarkByte(static_cast<unsigned char>(text[start - 1])))
        --start;
    return length - start + 1;
}

namespace {

// The typing header's font size relative to the view: view scale over its
// reference scale (1 when it has none).
double TypingFactor(const TEXT_HEADER& header, double scale)
{
    return header.dRefScale > 0.0 ? scale / header.dRefScale : 1.0;
}

} // namespace

void CEditLayerView::DrawTypedText(CDC* pDC)
{
    if (!m_bInProgress)
        return;
    const double factor = TypingFactor(m_typingHeader, GetScale());
    // Creating a caret replaces the former one and leaves it hidden until PlaceTextCaret shows it.
    // For a text begun at scale 2 and viewed at scale 3 the factor is 1.5, so a height of -13
    // gives -19.5, cut to a caret of 19 pixels.
    CreateSolidCaret(1, std::abs(static_cast<int>(m_typingHeader.lf.lfHeight * factor)));
    PlaceTextCaret(pDC);
    // The caret is already placed at this point, so an empty text still shows where typing will
    // begin.
    if (m_strTypedText.IsEmpty())
        return;
    const std::vector<BYTE> data = TextData(m_typingHeader, m_strTypedText);
    const int oldBkMode = pDC->SetBkMode(TRANSPARENT);
    // Drawing uses the live record for the position and a temporary buffer for header and text;
    // nothing reaches the document before FinishObject.
    DrawTextRecord(pDC, m_rcWorld.left, m_rcWorld.top, GetScale(), &m_newObject.record, data.data(), FALSE);
    pDC->SetBkMode(oldBkMode);
}

void CEditLayerView::PlaceTextCaret(CDC* pDC)
{
    const double product = m_typingHeader.lf.lfHeight * TypingFactor(m_typingHeader, GetScale());
    const int sign = product > 0.0 ? 1 : -1;
    LOGFONT lf = m_typingHeader.lf;
    // The sign is kept apart so that a negative height stays a character height after scaling, and
    // the fraction is cut off. Escapement and orientation are cleared, so the text is measured as
    // if it ran level.
    lf.lfHeight = sign * static_cast<int>(std::fabs(product));
    lf.lfEscapement = 0;
    lf.lfOrientation = 0;
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* oldFont = pDC->SelectObject(&font);

    const char* text = m_strTypedText;
    int x = WorldToDevice(m_newObject.record.x1, m_rcWorld.left, GetScale());
    int y = WorldToDevice(m_newObject.record.y1, m_rcWorld.top, GetScale());
    SIZE extent{0, 0};
    GetMultiLineTextExtent(pDC, text, &extent);
    // The caret starts at the left edge below the whole text. If the last line has characters it
    // moves right by that line's width and up by one line height. For two lines, each 16 pixels
    // high, that is 32 - 16 = 16 pixels below the start. After a closing newline it stays at the
    // left edge.
    y += extent.cy;
    const int length = m_strTypedText.GetLength();
    if (length > 0 && text[length - 1] != '\n') {
        const char* lastLine = std::strrchr(text, '\n');
        lastLine = lastLine ? lastLine + 1 : text;
        const CSize size = pDC->GetTextExtent(lastLine, static_cast<int>(std::strlen(lastLine)));
        x += size.cx;
        y -= size.cy;
    }
    SetCaretPos(CPoint(x, y));
    ShowCaret();
    // The font is a local object, so it has to leave the DC before its destructor deletes it.
    pDC->SelectObject(oldFont);
}

// Stores what the active tool has built and ends the edit. A positive result means stored, a
// negative one is an error that has been shown, and 0 means there was nothing to store, as for an
// empty text or a tool that builds nothing.
int CEditLayerView::FinishObject()
{
    int result = 0;
    if (IsAddTool(m_dwToolMode) && m_bInProgress && !IsEditTool(m_dwToolMode)) {
        if (AddOf(m_dwToolMode) == TOOL_ADD_TEXT) {
            if (!m_strTypedText.IsEmpty()) {
                OBJECT_RECORD record = m_newObject.record;
                result = GetDocument()->AddTextObject(&record, &m_typingHeader, m_strTypedText, FALSE);
            }
            m_strTypedText.Empty();
            HideCaret();
        } else {
            result = GetDocument()->AddObject(&m_newObject, FALSE);
            // The object is restarted with its own type, so that its vertices and coordinates do
            // not leak into the next one.
            BeginNewObject(m_newObject.record.wType);
        }
        CancelEdit();
        if (result < 0) {
            ShowErrorMessage(result, nullptr, this, MB_ICONHAND);
        } else if (result > 0) {
            UpdateScrollState();
            RedrawBackBuffer();
            Invalidate(FALSE);
        }
    } else if (InSteps(EditOf(m_dwToolMode), TOOL_VERTEX_EDIT, TOOL_VERTEX_EDIT + 0x200)) {
        m_hCurrentCursor = m_hDefaultCursor;
        // The listed copies carry the edited geometry and CancelEdit frees them, so they have to
        // be written to the document first.
        result = StoreSelectionList(GetDocument());
        CancelEdit();
        if (result <= 0) {
            ShowErrorMessage(result, nullptr, this, MB_ICONHAND);
        } else {
            UpdateScrollState();
            RedrawBackBuffer();
        }
        Invalidate(FALSE);
    }
    return result;
}

// Stops at the first object the document refuses; those written before it stay changed. An empty
// list counts as success.
int CEditLayerView::StoreSelectionList(CEditLayerDoc* pDoc)
{
    for (int i = 0; i < m_selectionList.GetSize(); ++i)
        if (pDoc->ModifyObject(&m_selectionList[i]) < 0)
            return -1;
    return 1;
}

void CEditLayerView::UpdateScrollState()
{
    UpdateScrollBars();
    SyncScrollPositions();
}

void CEditLayerView::OnAddPoint()
{
    RestoreActiveLayer();
    SetToolMode(TOOL_ADD_POINT);
    PrepareToolMode();
    // PrepareToolMode restarts the object with the type used last, so the point type has to be set
    // after it.
    BeginNewObject(TYPE_POINT);
}

void CEditLayerView::OnAddText()
{
    RestoreActiveLayer();
    const short layer = TextLayerIndex();
    if (layer < 0)
        return;
    // A text typed over the road graph goes into the map's layer for texts,
    // which then stays the layer of the edit tools: the road graph keeps
    // nothing the select tool picks, and the text must be reachable to be
    // moved or deleted.
    MapLayerSource* map = GetMapLayerSource();
    if (map && map->GetCurrentLayer() != layer) {
        map->SetCurrentLayer(layer);
        m_nRememberedLayer = layer;
    }
    SetToolMode(TOOL_ADD_TEXT);
    PrepareToolMode();
    BeginNewObject(TYPE_TEXT);
}

void CEditLayerView::OnUpdateAddPoint(CCmdUI* pCmdUI)
{
    MapLayerSource* map = GetMapLayerSource();
    // A layer of other objects and no point is no layer of points; a layer
    // that holds nothing yet can take its first point.
    CEditLayerDoc* layer = GetCurrentLayerDoc();
    BOOL enable = layer != nullptr && (GetDocument()->GetPointCount() >= 1 || layer->GetObjectCount() == 0);
    if (map && map->GetCurrentLayer() == map->GetStreetLayerIndex())
        enable = FALSE;
    pCmdUI->Enable(enable);
    pCmdUI->SetCheck(AddOf(m_dwToolMode) == TOOL_ADD_POINT);
}

void CEditLayerView::OnUpdateAddText(CCmdUI* pCmdUI)
{
    const BOOL missing = TextLayerIndex() < 0;
    // The map window's status bar tells once why the command went off, not
    // on every update.
    if (missing && !m_bTextLayerMissing)
        if (CFrameWnd* frame = GetParentFrame())
            frame->SetMessageText(NoTextLayerText);
    m_bTextLayerMissing = missing;
    pCmdUI->Enable(!missing);
    pCmdUI->SetCheck(AddOf(m_dwToolMode) == TOOL_ADD_TEXT);
}

// Prefers the layer the edit commands would return to, if it is a vector layer and no road graph.
// From a road graph it looks for the first editable layer that already holds texts, else the first
// editable one. With the road graph at 0, points at 1 and texts at 2 the answer is 2; without any
// texts it is 1. A result of -1 means no layer can take a text.
short CEditLayerView::TextLayerIndex()
{
    MapLayerSource* map = GetMapLayerSource();
    if (!map)
        return GetDocument() ? 0 : -1;
    auto editable = [map](int i) { return map->GetVectorLayer(i) != nullptr && !map->IsRoadGraphLayer(i); };
    const short current = m_nRememberedLayer >= 0 ? m_nRememberedLayer : map->GetCurrentLayer();
    if (!map->GetVectorLayer(current))
        return -1;
    if (!map->IsRoadGraphLayer(current))
        return current;
    short first = -1;
    // The count is capped because the index is returned as a short; the highest index tried is
    // 0x7ffe.
    for (int i = 0, n = std::min(map->GetLayerCount(), 0x7fff); i < n; ++i) {
        if (!editable(i))
            continue;
        if (map->GetVectorLayer(i)->GetTextCount() > 0)
            return static_cast<short>(i);
        if (first < 0)
            first = static_cast<short>(i);
    }
    return first;
}

// ---- moving and rotating -----------------------------------------------------------------------

void CEditLayerView::OnMovePointOrText()
{
    // The layer has to be restored before the selection is tested, because HasListedSelection asks
    // the layer that is current.
    RestoreActiveLayer();
    // The tool works on the first listed object; a selection made elsewhere
    // in the program is not listed and leaves the tool off.
    if (!HasListedSelection())
        return;
    SetToolMode(TOOL_MOVE);
    PrepareToolMode();
}

void CEditLayerView::OnRotateText()
{
    RestoreActiveLayer();
    if (!HasListedSelection())
        return;
    SetToolMode(TOOL_ROTATE);
    PrepareToolMode();
}

void CEditLayerView::OnUpdateMovePointOrText(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(HasListedSelection());
    pCmdUI->SetCheck(EditOf(m_dwToolMode) == TOOL_MOVE);
}

void CEditLayerView::OnUpdateRotateText(CCmdUI* pCmdUI)
{
    DWORD id = 0;
    BOOL enable = FALSE;
    if (HasListedSelection() && !GetSelectedPointId(id)) {
        const int selected = GetDocument()->GetSelectedCount();
        // Rectangles and ellipses stay axis-parallel, so one alone does not turn.
        const DWORD shapes = KIND_RECT_LINE | KIND_ELLIPSE_LINE | KIND_RECT_REGION | KIND_ELLIPSE_REGION;
        // Two or more objects can turn around their common centre, whatever their kinds. A
        // selection whose first object is a point has already been excluded above.
        enable = selected >= 2 || (selected == 1 && !(GetDocument()->GetSelectionKinds() & shapes));
    }
    pCmdUI->Enable(enable);
    pCmdUI->SetCheck(EditOf(m_dwToolMode) == TOOL_ROTATE);
}

// Builds the outline shown while moving or rotating and the centre that the drag is measured from.
// There are three cases: a single text gives its label box, another single object gives a copy of
// itself, and several objects give the rectangle around them all. If the text's data cannot be
// read, the method leaves early without building an outline.
void CEditLayerView::BuildWorkObject()
{
    CEditLayerDoc* doc = GetDocument();
    const double scale = GetScale();
    const bool moving = EditOf(m_dwToolMode) == TOOL_MOVE;
    const int selected = doc->GetSelectedCount();
    FreeGraphicObject(&m_workObject);
    OBJECT_RECORD& box = m_workObject.record;
    bool shapeBox = true; // cases 2 and 3: a box that moving may widen

    if (selected == 1 && doc->GetSelectionKinds() == KIND_TEXT && m_selectionList.GetSize() > 0) {
        // One text: its label box, turned as the text is.
        GRAPHIC_OBJECT& text = m_selectionList[0];
        BlockLock data(&text.data);
        if (!data.Ok() || data.Size() < sizeof(TEXT_HEADER))
            return;
        const TEXT_HEADER* header = data.As<TEXT_HEADER>();
        // lfOrientation counts tenths of a degree counter-clockwise, while the angle kept here
        // runs the other way in whole degrees. An orientation of 450 gives 360 - 45 = 315, and a
        // level text gives 360.
        m_dStartAngle = 360 - header->lf.lfOrientation / 10;
        // The text's count may claim more bytes than its copy holds.
        OBJECT_RECORD record = text.record;
        record.dwCount = std::min<DWORD>(record.dwCount, data.Size() - sizeof(TEXT_HEADER));
        BuildTextLabelObject(&record, data.Data(), scale, &m_workObject);
        if (moving) {
            m_dCentreX = (box.x1 + box.x2) / 2.0;
            m_dCentreY = (box.y1 + box.y2) / 2.0;
        } else {
            // A text turns about its own anchor and not about the middle of its label, so the
            // anchor has to be the centre for rotating.
            m_dCentreX = text.record.x1;
            m_dCentreY = text.record.y1;
        }
        shapeBox = false;
    } else if (selected == 1 && m_selectionList.GetSize() > 0) {
        CopyGraphicObject(&m_workObject, &m_selectionList[0]);
        if (GetObjectClass(box.wType) == OBJ_CLASS_POINT) {
            // When moving, a point becomes a rectangle without extent, which the flat test below
            // then widens into something visible.
            box.x2 = box.x1;
            box.y2 = box.y1;
            if (moving)
                box.wType = TYPE_RECT_LINE;
        }
    } else {
        const CDoubleRect extent = doc->GetSelectionExtent(scale);
        box.wType = TYPE_RECT_LINE;
        box.x1 = extent.left;
        box.y1 = extent.top;
        box.x2 = extent.right;
        box.y2 = extent.bottom;
    }
    if (!shapeBox)
        return;
    if (moving) {
        // A single point or a flat box still shows an outline 10 pixels across.
        if (IsFlat(box.x1, box.x2)) {
            // The constant is in pixels and is divided by the scale to give map units. At scale 2
            // a point at 100 becomes 97.5 to 102.5, which is 5 units or 10 pixels. The old value
            // is kept in a local because both edges are derived from it.
            const double x = box.x1;
            box.x1 = x - FlatBoxPixels / scale;
            box.x2 = x + FlatBoxPixels / scale;
        }
        if (IsFlat(box.y1, box.y2)) {
            const double y = box.y1;
            box.y1 = y - FlatBoxPixels / scale;
            box.y2 = y + FlatBoxPixels / scale;
        }
        try {
            ShapeToVertexList(&m_workObject);
        } catch (CMemoryException&) {
            // The outline stays a rectangle shape; it draws the same.
        }
    }
    // The widening is symmetric, so the centre of a point's box is still the point itself.
    // ReleaseMove depends on that when it measures a point's move from m_dCentreX and m_dCentreY.
    m_dCentreX = (box.x1 + box.x2) / 2.0;
    m_dCentreY = (box.y1 + box.y2) / 2.0;
}

// Keeps the distance in pixels between the pointer and the first listed object. With the object at
// pixel 200 and the press at 204 the offset is 4, so a pointer at 304 puts the object at 300 and
// it does not jump to the pointer.
void CEditLayerView::StoreGrabOffset(CPoint point)
{
    m_ptGrabOffset = CPoint(0, 0);
    if (m_selectionList.GetSize() > 0) {
        const OBJECT_RECORD& first = m_selectionList[0].record;
        m_ptGrabOffset = CPoint(point.x - WorldToDevice(first.x1, m_rcWorld.left, GetScale()),
                                point.y - WorldToDevice(first.y1, m_rcWorld.top, GetScale()));
    }
    // Text feedback is shifted by the pointer's whole travel since the press, so the press point
    // is kept besides the offset.
    m_ptGrabPoint = point;
}

// Inverts the feedback region on the window when an edit drag begins. From then on
// InvertFeedbackChange inverts only differences, which works only if m_feedbackRegion is what
// stands inverted on the screen.
void CEditLayerView::ShowMoveRegion()
{
    RedrawBackBuffer();
    CClientDC dc(this);
    dc.SelectClipRgn(&m_feedbackRegion);
    RECT box{};
    dc.GetClipBox(&box);
    dc.PatBlt(box.left, box.top, box.right - box.left, box.bottom - box.top, PATINVERT);
    dc.SelectClipRgn(nullptr);
}

void CEditLayerView::BuildPointMoveRegion()
{
    if (m_selectionList.GetSize() == 0)
        return;
    const OBJECT_RECORD& point = m_selectionList[0].record;
    const int x = WorldToDevice(point.x1, m_rcWorld.left, GetScale());
    const int y = WorldToDevice(point.y1, m_rcWorld.top, GetScale());
    CRgn circle;
    circle.CreateEllipticRgn(x - PointFeedbackPixels, y - PointFeedbackPixels, x + PointFeedbackPixels,
                             y + PointFeedbackPixels);
    // CopyRgn copies the shape into the member's own region, so the local one may be destroyed on
    // return.
    m_feedbackRegion.CopyRgn(&circle);
}

void CEditLayerView::BuildTextMoveRegion()
{
    if (m_selectionList.GetSize() == 0)
        return;
    CRgn glyphs;
    if (TextGlyphRegion(m_selectionList[0].record.dwId, &glyphs))
        m_feedbackRegion.CopyRgn(&glyphs);
    else
        m_feedbackRegion.SetRectRgn(0, 0, 0, 0);
}

// Gets the outline of a text by drawing it between BeginPath and EndPath, which records the glyphs
// without putting them on the screen, and then turning the path into a region. It reads the stored
// record, so the result shows the text where the document has it now.
BOOL CEditLayerView::TextGlyphRegion(DWORD id, CRgn* region)
{
    CEditLayerDoc* layer = GetCurrentLayerDoc();
    if (!layer || GetIdTable(id) != TABLE_TEXTS)
        return FALSE;
    OBJECT_RECORD record;
    void* data = nullptr;
    if (layer->GetRecordAndDataById(&record, &data, id) < 0 || !data) {
        // GetRecordAndDataById hands over an allocated buffer that this function has to free on
        // both ways out; free accepts null.
        std::free(data);
        return FALSE;
    }
    CClientDC dc(this);
    // With an opaque background the path would also take in the box behind the text, and the
    // region would be a rectangle and not the letters.
    dc.SetBkMode(TRANSPARENT);
    dc.BeginPath();
    DrawTextRecord(&dc, m_rcWorld.left, m_rcWorld.top, GetScale(), &record, data, FALSE);
    dc.EndPath();
    std::free(data);
    // The caller's region may already own a handle, and it has to be released before a new one can
    // be attached.
    region->DeleteObject();
    if (!region->CreateFromPath(&dc))
        return FALSE;
    return TRUE;
}

void CEditLayerView::InvertFeedbackChange(CRgn* region, HBRUSH brush)
{
    CRgn change;
    change.CreateRectRgn(0, 0, 0, 0);
    // XOR leaves the parts covered by only one of the two regions. If the old one spans pixels 0
    // to 9 and the new one 5 to 14, then 0 to 4 are restored and 10 to 14 inverted, while 5 to 9
    // stay inverted without flicker.
    change.CombineRgn(&m_feedbackRegion, region, RGN_XOR);
    {
        CClientDC dc(this);
        dc.SelectClipRgn(&change);
        RECT box{};
        dc.GetClipBox(&box);
        HGDIOBJ oldBrush = brush ? dc.SelectObject(static_cast<HGDIOBJ>(brush)) : nullptr;
        // The rectangle filled is the box around the change, but the clip region limits the effect
        // to the change itself.
        dc.PatBlt(box.left, box.top, box.right - box.left, box.bottom - box.top, PATINVERT);
        if (oldBrush)
            dc.SelectObject(oldBrush);
        dc.SelectClipRgn(nullptr);
    }
    // This has to come last: the member must describe what is now on the screen, or the next
    // difference would leave traces.
    m_feedbackRegion.CopyRgn(region);
}

void CEditLayerView::TrackEditDrag(UINT nFlags, CPoint point)
{
    if (m_selectionList.GetSize() == 0)
        return;
    const DWORD edit = EditOf(m_dwToolMode);
    if (edit == TOOL_MOVE) {
        // The mouse is captured, so the cursor is set here rather than on
        // WM_SETCURSOR.
        m_hCurrentCursor = LoadToolCursor((nFlags & MK_CONTROL) ? CURSOR_MOVE_COPY : CURSOR_MOVE);
        ::SetCursor(m_hCurrentCursor);
        DWORD id = 0;
        if (GetSelectedPointId(id))
            TrackMoveDrag(point);
        else
            TrackTextMoveDrag(point);
    } else if (edit == TOOL_ROTATE) {
        GRAPHIC_OBJECT copy = ZeroObject();
        CopyGraphicObject(&copy, &m_workObject);
        // The pointer's direction from the centre is compared with the start angle, and only the
        // difference is turned. RotateTextLive then reads the start angle back from the text, so
        // the next mouse move adds just what is still missing.
        m_dCurrentAngle = PseudoAngle(m_dCentreX, m_dCentreY, MapX(point.x), MapY(point.y));
        RotateTextLive(&copy, m_dCurrentAngle - m_dStartAngle, m_dCentreX, m_dCentreY);
        FreeGraphicObject(&copy);
    }
}

void CEditLayerView::TrackMoveDrag(CPoint point)
{
    // Taking off the grab offset gives the place of the point itself, which becomes the centre of
    // the feedback circle.
    const int x = point.x - m_ptGrabOffset.x;
    const int y = point.y - m_ptGrabOffset.y;
    CRgn circle;
    circle.CreateEllipticRgn(x - PointFeedbackPixels, y - PointFeedbackPixels, x + PointFeedbackPixels,
                             y + PointFeedbackPixels);
    CBrush cyan;
    cyan.CreateSolidBrush(MoveFeedbackColour);
    InvertFeedbackChange(&circle, static_cast<HBRUSH>(cyan.m_hObject));
}

void CEditLayerView::TrackTextMoveDrag(CPoint point)
{
    CEditLayerDoc* layer = GetCurrentLayerDoc();
    if (!layer || layer->GetSelectedCount() <= 0)
        return;
    const DWORD id = layer->GetSelectedId(0);
    CRgn glyphs;
    if (id == 0xffffffff || !TextGlyphRegion(id, &glyphs))
        return;
    // The stored text does not move during the drag, so its region is shifted by the whole travel
    // since the press. A press at 100 and a pointer at 130 give 30, however many moves came
    // between.
    glyphs.OffsetRgn(point.x - m_ptGrabPoint.x, point.y - m_ptGrabPoint.y);
    InvertFeedbackChange(&glyphs, nullptr);
}

// Changes the stored text during the drag, unlike a move, which reaches the document only on
// release. The object passed in is not used. A selection whose first id is not a text is left
// alone.
void CEditLayerView::RotateTextLive(GRAPHIC_OBJECT*, double angle, double cx, double cy)
{
    CEditLayerDoc* layer = GetCurrentLayerDoc();
    if (!layer || layer->GetSelectedCount() <= 0)
        return;
    const DWORD id = layer->GetSelectedId(0);
    if (id == 0xffffffff || GetIdTable(id) != TABLE_TEXTS)
        return;
    // The layer itself, not the map: the text turns at each move. The map
    // is told of the change, which it would otherwise never see.
    if (layer->RotateSelection(angle, -angle, cx, cy, FALSE) > 0)
        GetDocument()->SetModifiedFlag(TRUE);
    CRgn glyphs;
    if (TextGlyphRegion(id, &glyphs))
        InvertFeedbackChange(&glyphs, nullptr);
    OBJECT_RECORD record;
    void* data = nullptr;
    // The start angle is read back from the stored orientation instead of being set to the
    // pointer's angle. Fractions of a degree dropped by the division therefore do not add up over
    // a long drag.
    if (layer->GetRecordAndDataById(&record, &data, id) >= 0 && data)
        m_dStartAngle = 360 - static_cast<const TEXT_HEADER*>(data)->lf.lfOrientation / 10;
    std::free(data);
}

// Works out the move in map units. At scale 2, with the left edge at 0, take a point at 100, shown
// at pixel 200: a press at 204 and release at 304 give 152 - 100 - 2 = 50, which matches the 100
// pixels dragged. Points are measured from the work object's centre, texts from their own anchor.
// Ctrl at release makes it a copy.
void CEditLayerView::ReleaseMove(UINT nFlags, CPoint point)
{
    if (m_selectionList.GetSize() == 0)
        return;
    const double x = MapX(point.x);
    const double y = MapY(point.y);
    const double offsetX = m_ptGrabOffset.x / GetScale();
    const double offsetY = m_ptGrabOffset.y / GetScale();
    double dx;
    double dy;
    DWORD id = 0;
    if (GetSelectedPointId(id)) {
        dx = (x - m_dCentreX) - offsetX;
        dy = (y - m_dCentreY) - offsetY;
    } else {
        const OBJECT_RECORD& first = m_selectionList[0].record;
        dx = (x - first.x1) - offsetX;
        dy = (y - first.y1) - offsetY;
    }
    CommitMove(dx, dy, (nFlags & MK_CONTROL) != 0);
}

// There is no result to store, as the text has already been turned in the document by
// RotateTextLive. Only the tool is ended and the map drawn afresh.
void CEditLayerView::ReleaseRotate()
{
    CancelEdit();
    UpdateScrollState();
    RedrawBackBuffer();
    Invalidate(FALSE);
}

// Writes the move to the document. The order matters: the remembered layer has to be current
// before the document is asked for its selection, and CancelEdit empties that selection, so it
// comes after MoveSelection.
void CEditLayerView::CommitMove(double dx, double dy, BOOL copy)
{
    RestoreActiveLayer();
    m_hCurrentCursor = m_hDefaultCursor;
    int result;
    {
        // The inner block ends the wait cursor before an error message can open.
        CWaitCursor wait;
        CEditLayerDoc* doc = GetDocument();
        // If objects other than texts are selected, the listed copies are written back first, so
        // the move starts from their edited state. A selection of texts alone skips this.
        if (doc->GetSelectionKinds() & (KIND_ALL & ~KIND_TEXT))
            StoreSelectionList(doc);
        result = doc->MoveSelection(dx, dy, copy);
        CancelEdit();
    }
    if (result < 1) {
        ShowErrorMessage(result, nullptr, this, MB_ICONHAND);
        return;
    }
    UpdateScrollState();
    RedrawBackBuffer();
    Invalidate(FALSE);
}

// Like CommitMove, with the copies always written back first. RotateSelection receives the angle
// twice with opposite signs, as in RotateTextLive, and the two calls have to agree on this.
void CEditLayerView::CommitRotate(double angle, double cx, double cy, int)
{
    RestoreActiveLayer();
    int result;
    {
        CWaitCursor wait;
        CEditLayerDoc* doc = GetDocument();
        StoreSelectionList(doc);
        result = doc->RotateSelection(angle, -angle, cx, cy, FALSE);
        CancelEdit();
    }
    if (result < 1) {
        ShowErrorMessage(result, nullptr, this, MB_ICONHAND);
        return;
    }
    UpdateScrollState();
    RedrawBackBuffer();
    Invalidate(FALSE);
}

// Moves the object passed in, not a copy made here, so the caller should hand over one it can
// spare. The flag stops a nested call while a drawing is still running.
void CEditLayerView::DrawMovedCopy(GRAPHIC_OBJECT* object, double dx, double dy)
{
    if (s_drawingMovedCopy)
        return;
    BusyFlag busy(s_drawingMovedCopy);
    BlitBackBuffer();
    MoveGraphicObject(object, dx, dy);
    OBJECT_STYLE style = m_highlightStyle;
    // The highlight replaces line and region styles, but a point keeps its own symbol so that it
    // stays recognisable.
    style.point = object->pointStyle;
    CClientDC dc(this);
    DrawGraphicObjectStyled(&dc, m_rcWorld.left, m_rcWorld.top, GetScale(), object, &style, FALSE);
}

void CEditLayerView::DrawRotatedCopy(GRAPHIC_OBJECT* object, double angle, double cx, double cy)
{
    if (s_drawingRotatedCopy)
        return;
    BusyFlag busy(s_drawingRotatedCopy);
    BlitBackBuffer();
    // Turns the given object itself about the centre, so here too the caller's object is changed.
    RotateGraphicObject(object, cx, cy, angle, angle);
    OBJECT_STYLE style = m_highlightStyle;
    style.point = object->pointStyle;
    CClientDC dc(this);
    DrawGraphicObjectStyled(&dc, m_rcWorld.left, m_rcWorld.top, GetScale(), object, &style, FALSE);
}

// ---- deleting ----------------------------------------------------------------------------------------

namespace {

// Why the selected points and texts of a layer may not be deleted, or
// nullptr when they may: a layer keeps at least one live point and one live
// text. The kind of the first of them is asked first; a selection made
// elsewhere in the program may also hold every point or every text.
const char* DeleteRefusal(CEditLayerDoc* layer, bool firstIsPoint)
{
    constexpr const char* lastPoint = "You can not delete the last point.";
    constexpr const char* lastText = "You can not delete the last text.";
    // This catches a layer with a single object of the first kind. The counts below catch the
    // rest: with 5 points and all 5 selected the first test passes, but 5 <= 5 refuses; with 4
    // selected one point remains and the delete may go on.
    if (firstIsPoint ? layer->GetPointCount() < 2 : layer->GetTextCount() < 2)
        return firstIsPoint ? lastPoint : lastText;
    const int points = layer->GetSelectedPointCount();
    if (points > 0 && layer->GetPointCount() <= points)
        return lastPoint;
    const int texts = layer->GetSelectedTextCount();
    if (texts > 0 && layer->GetTextCount() <= texts)
        return lastText;
    return nullptr;
}

} // namespace

// Returns the ids as a separate list, because deleting empties the selection and the ids are still
// needed afterwards to find the attribute rows.
std::vector<DWORD> CEditLayerView::SelectedPointAndTextIds()
{
    std::vector<DWORD> ids;
    CEditLayerDoc* layer = GetCurrentLayerDoc();
    if (!layer)
        return ids;
    for (int i = 0, n = layer->GetSelectedCount(); i < n; ++i) {
        const DWORD id = layer->GetSelectedId(i);
        const int table = GetIdTable(id);
        if (id != 0xffffffff && (table == TABLE_POINTS || table == TABLE_TEXTS))
            ids.push_back(id);
    }
    return ids;
}

void CEditLayerView::OnDeletePointOrText()
{
    RestoreActiveLayer();
    CWaitCursor wait;
    CEditLayerDoc* layer = GetCurrentLayerDoc();
    const std::vector<DWORD> doomed = SelectedPointAndTextIds();
    // A delete that would be refused is refused before the user is asked to
    // confirm it.
    if (layer && !doomed.empty()) {
        if (const char* refusal = DeleteRefusal(layer, GetIdTable(doomed.front()) == TABLE_POINTS)) {
            AfxMessageBox(refusal, MB_OK);
            return;
        }
    }
    if (layer && !doomed.empty()
        && AfxMessageBox("Are you sure you want to delete this point or text ?", MB_OKCANCEL) == IDOK) {
        // Lines and regions selected elsewhere (a street the search form
        // located) leave the selection first, so the delete reaches only the
        // points and texts.
        for (int i = layer->GetSelectedCount() - 1; i >= 0; --i) {
            // The loop runs from the end because deselecting shortens the selection: removing
            // entry 3 leaves entries 0 to 2 where they were, while a forward loop would skip the
            // entry that moves up.
            const DWORD id = layer->GetSelectedId(i);
            if (std::find(doomed.begin(), doomed.end(), id) == doomed.end())
                layer->DeselectObject(id);
        }
        // Attribute rows are deleted only after the objects have gone, so a failed delete leaves
        // each point with its row.
        if (GetDocument()->DeleteObject(ID_ALL_SELECTED, 0) > 0) {
            ClearSelectionList();
            DeleteAttributeRows(doomed);
            RedrawBackBuffer();
        }
    }
    Invalidate(TRUE);
}

void CEditLayerView::DeleteAttributeRows(const std::vector<DWORD>& ids)
{
    MapLayerSource* map = GetMapLayerSource();
    if (!map)
        return;
    // Only points have rows. A failure does not stop the loop; the outcome is gathered so that the
    // user sees at most one message and the search is refreshed once, however many points were
    // deleted.
    bool deleted = false;
    bool failed = false;
    for (DWORD id : ids) {
        if (GetIdTable(id) != TABLE_POINTS)
            continue;
        if (map->DeleteAttributeRecord(id))
            deleted = true;
        else
            failed = true;
    }
    if (failed)
        AfxMessageBox(map->AttributeRowsRefusal().IsEmpty() ? CString("Data could not be deleted.")
                                                            : map->AttributeRowsRefusal(),
                      MB_OK);
    if (deleted)
        map->RefreshAttributeSearch();
}

void CEditLayerView::OnUpdateDeletePointOrText(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!SelectedPointAndTextIds().empty());
}

// ---- archiving -------------------------------------------------------------------------------------------

void CEditLayerView::SerializeSelection(CBlockArchive& archive, BOOL bDelete)
{
    CEditLayerDoc* doc = GetDocument();
    doc->SerializeSelection(&archive);
    if (archive.IsStoring()) {
        if (!bDelete)
            return;
        doc->DeleteObject(ID_ALL_SELECTED, 0);
        CancelEdit();
    }
    RedrawBackBuffer();
    Invalidate(FALSE);
}

namespace {

// Stores a working object: its 236 bytes and, for a vertex list, its
// vertices (the record's count of them, as far as its block holds them).
void StoreObject(CArchive& ar, GRAPHIC_OBJECT& object)
{
    // This is a bytewise copy whose descriptor still refers to the object's block. It exists only
    // to be adjusted and written, and must not be freed.
    GRAPHIC_OBJECT stored = object;
    DWORD bytes = 0;
    BlockLock lock(&object.data);
    if (IsVertexList(object.record.wType)) {
        // The product is formed in 64 bits so that a large count cannot wrap. The size is limited
        // to what the block holds and then cut to whole vertices: a count of 5 in a block with
        // room for three and a half is stored as 3. The corrected count has to match the bytes,
        // since LoadObject refuses a mismatch.
        bytes = static_cast<DWORD>(std::min<unsigned long long>(
            static_cast<unsigned long long>(object.record.dwCount) * sizeof(GRAPHIC_VERTEX), lock.Size()));
        bytes -= bytes % sizeof(GRAPHIC_VERTEX);
        stored.record.dwCount = bytes / sizeof(GRAPHIC_VERTEX);
    }
    stored.data.m_dwUsedSize = bytes;
    ar.Write(&stored, sizeof stored);
    if (bytes > 0)
        ar.Write(lock.Data(), bytes);
}

// Reads exactly n bytes.
void ReadExactly(CArchive& ar, void* p, UINT n)
{
    // Read returns fewer bytes than asked for at the end of the archive without raising an error,
    // so a short read is turned into an exception here.
    if (ar.Read(p, n) != n)
        AfxThrowArchiveException(CArchiveException::endOfFile);
}

// Loads what StoreObject wrote into a zeroed object that the caller frees.
// The stored block descriptor is not trusted: only a vertex list whose size
// matches its count gets a data block, read from the archive. Raises the
// archive's exceptions, or the memory exception, with the object freed.
void LoadObject(CArchive& ar, GRAPHIC_OBJECT* object)
{
    ReadExactly(ar, object, sizeof *object);
    const DWORD bytes = object->data.m_dwUsedSize;
    // The descriptor just read belongs to the process that wrote it. It is cleared before anything
    // can fail, so that freeing the object never touches a handle or pointer from the archive;
    // only the size is kept, in a local.
    std::memset(&object->data, 0, sizeof object->data);
    if (!IsVertexList(object->record.wType))
        return;
    // Compared in 64 bits, so a huge count cannot wrap round to a small matching size.
    if (bytes != static_cast<unsigned long long>(object->record.dwCount) * sizeof(GRAPHIC_VERTEX))
        AfxThrowArchiveException(CArchiveException::badIndex);
    if (bytes == 0)
        return;
    object->data.m_dwUsedSize = bytes;
    CMemBlock::Alloc(&object->data);
    try {
        BlockLock lock(&object->data);
        if (!lock.Ok())
            AfxThrowMemoryException();
        ReadExactly(ar, lock.Data(), bytes);
    } catch (...) {
        // The allocated block is freed here because the caller leaves through the exception; the
        // bare throw passes the same exception on.
        FreeGraphicObject(object);
        throw;
    }
}

} // namespace

// The archive holds the object being built, the number of listed objects, those objects and last
// the layer state. Storing and loading have to keep this same order.
void CEditLayerView::SerializeEditState(CBlockArchive& archive, const CString& options)
{
    CArchive& ar = archive.m_archive;
    CEditLayerDoc* doc = GetDocument();
    if (archive.IsStoring()) {
        StoreObject(ar, m_newObject);
        ar << static_cast<DWORD>(m_selectionList.GetSize());
        for (int i = 0; i < m_selectionList.GetSize(); ++i)
            StoreObject(ar, m_selectionList[i]);
        doc->SerializeLayerState(&archive, options);
        return;
    }
    try {
        GRAPHIC_OBJECT loaded = ZeroObject();
        // Reading goes into a local object first, so a damaged archive leaves m_newObject as it
        // was.
        LoadObject(ar, &loaded);
        FreeGraphicObject(&m_newObject);
        // The plain assignment hands the data block over to the member, so loaded must not be
        // freed afterwards.
        m_newObject = loaded;
        DWORD count = 0;
        ar >> count;
        const bool replaceList = options.Find("OBJECT") >= 0;
        if (replaceList)
            FreeGraphicObjectArray(&m_selectionList);
        for (DWORD i = 0; i < count; ++i) {
            GRAPHIC_OBJECT object = ZeroObject();
            // The objects are read even when the list is not to be replaced, because the layer
            // state follows them in the archive. ToggleSelection takes its own copy, so the one
            // read here is freed in either case.
            LoadObject(ar, &object);
            if (replaceList)
                ToggleSelection(&object);
            FreeGraphicObject(&object);
        }
    } catch (CArchiveException&) {
        // After a failed read the position in the archive is no longer known, so the layer state
        // is not read and no redraw follows. List entries loaded up to then stay.
        return;
    } catch (CFileException&) {
        return;
    } catch (CMemoryException&) {
        return;
    }
    doc->SerializeLayerState(&archive, options);
    MarkVisibleObjects(doc);
    RedrawBackBuffer();
    Invalidate(FALSE);
}

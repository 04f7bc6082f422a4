// The edit view's move and rotate tools: the working object, its feedback
// while dragged, and the moved or rotated result, or copies of it.

#include "engine/views/CEditLayerView.h"

#include "engine/blocks/BlockLock.h"
#include "engine/BusyFlag.h"
#include "engine/documents/CEditLayerDoc.h"
#include "engine/views/CPointDataDlg.h"
#include "engine/views/editviewshared.h"
#include "engine/errors.h"
#include "engine/geometry/geometry.h"
#include "engine/views/renderers.h"
#include "engine/views/toolcursors.h"

#include "platform/gdi/framework/CBrush.h"
#include "platform/gdi/framework/CClientDC.h"
#include "platform/ui/framework/CCmdUI.h"
#include "platform/ui/framework/CWaitCursor.h"
#include "platform/ui/winapi/cursors.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>

namespace {

// Half size of the feedback circle of a moved point, in pixels.
constexpr int PointFeedbackPixels = 10;
// A moved box without width or height is widened by this many pixels on
// each side.
constexpr double FlatBoxPixels = 5.0;
// A COLORREF holds blue in its high colour byte, then green, then red, so this value is full blue
// and green without red.
constexpr COLORREF MoveFeedbackColour = 0xFFFF00; // cyan

// Busy flags of the moved and rotated copies, each by its own drawing.
bool s_drawingMovedCopy = false;
// These flags belong to the file and not to a view, so a drawing under way in one view also holds
// off the same drawing in another.
bool s_drawingRotatedCopy = false;

// Edges of a box with no extent on one axis, by the relative tolerance.
bool IsFlat(double a, double b) { return std::fabs(a - b) <= DBL_EPSILON * std::max(std::fabs(a), std::fabs(b)); }

} // namespace

void CEditLayerView::OnMovePointOrText()
{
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
    pCmdUI->SetCheck(ToolInUse() == TOOL_MOVE);
}

// Turning is off for a selected point, which has no direction to change. A rectangle alone leaves
// the command off, but a rectangle together with a text makes two objects and turns it on.
void CEditLayerView::OnUpdateRotateText(CCmdUI* pCmdUI)
{
    DWORD id = 0;
    BOOL enable = FALSE;
    if (HasListedSelection() && !GetSelectedPointId(id)) {
        const int selected = GetDocument()->GetSelectedCount();
        // Rectangles and ellipses stay axis-parallel, so one alone does not turn.
        const DWORD shapes = KIND_RECT_LINE | KIND_ELLIPSE_LINE | KIND_RECT_REGION | KIND_ELLIPSE_REGION;
        enable = selected >= 2 || (selected == 1 && !(GetDocument()->GetSelectionKinds() & shapes));
    }
    pCmdUI->Enable(enable);
    pCmdUI->SetCheck(ToolInUse() == TOOL_ROTATE);
}

// Builds the outline that stands for the selection during a drag, with the centre from which moves
// and turns are measured. One text gives its label box, another single object a copy of itself,
// and anything else a rectangle around the whole selection.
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
        // Without a full header there is no angle or font to read. The working object then stays
        // as the freeing above left it.
        if (!data.Ok() || data.Size() < sizeof(TEXT_HEADER))
            return;
        const TEXT_HEADER* header = data.As<TEXT_HEADER>();
        // lfOrientation counts tenths of a degree and the division drops the rest: both 300 and
        // 305 give 30, and so a start angle of 330.
        m_dStartAngle = 360 - header->lf.lfOrientation / 10;
        // The text's count may claim more bytes than its copy holds.
        OBJECT_RECORD record = text.record;
        record.dwCount = std::min<DWORD>(record.dwCount, data.Size() - sizeof(TEXT_HEADER));
        BuildTextLabelObject(&record, data.Data(), scale, &m_workObject);
        // A move is measured from the middle of the label box, while a turn goes around the text's
        // own position.
        if (moving) {
            m_dCentreX = (box.x1 + box.x2) / 2.0;
            m_dCentreY = (box.y1 + box.y2) / 2.0;
        } else {
            m_dCentreX = text.record.x1;
            m_dCentreY = text.record.y1;
        }
        // Keeps the centre just set: the steps after this choice would widen the box and replace
        // the turning point by the middle of the box.
        shapeBox = false;
    } else if (selected == 1 && m_selectionList.GetSize() > 0) {
        CopyGraphicObject(&m_workObject, &m_selectionList[0]);
        if (GetObjectClass(box.wType) == OBJ_CLASS_POINT) {
            // A point uses only its first corner, so the second is set equal to it. The code below
            // then sees a box without extent and, for a move, widens it into an outline that can
            // be seen.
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
            // The old value is kept in a local because x1 changes before x2 is worked out from it.
            // Pixels become world units by dividing by the scale: at a scale of 0.5, each side
            // moves out by 10 units, which is 5 pixels.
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
    // Widening moved both sides equally, so the centre of a point's box is still the point.
    // ReleaseMove relies on this when it measures a point's move from here.
    m_dCentreX = (box.x1 + box.x2) / 2.0;
    m_dCentreY = (box.y1 + box.y2) / 2.0;
}

// Remembers where in the object the mouse took hold, so that it does not jump to the mouse. For an
// object at pixel (200, 150) grabbed at (205, 148) the offset is (5, -2). With no listed object
// the offset is 0, but the grab point is still stored.
void CEditLayerView::StoreGrabOffset(CPoint point)
{
    m_ptGrabOffset = CPoint(0, 0);
    if (m_selectionList.GetSize() > 0) {
        const OBJECT_RECORD& first = m_selectionList[0].record;
        m_ptGrabOffset = CPoint(point.x - WorldToDevice(first.x1, m_rcWorld.left, GetScale()),
                                point.y - WorldToDevice(first.y1, m_rcWorld.top, GetScale()));
    }
    m_ptGrabPoint = point;
}

// Shows the feedback region by inverting the picture inside it. InvertFeedbackChange works from
// the same m_feedbackRegion, so the region must be built before this call.
void CEditLayerView::ShowMoveRegion()
{
    RedrawBackBuffer();
    CClientDC dc(this);
    dc.SelectClipRgn(&m_feedbackRegion);
    RECT box{};
    dc.GetClipBox(&box);
    // PatBlt fills rectangles only; the clip region cuts this one down to the region's form.
    dc.PatBlt(box.left, box.top, box.right - box.left, box.bottom - box.top, PATINVERT);
    dc.SelectClipRgn(nullptr);
}

// Makes the feedback region a circle 20 pixels across, centred on the first listed object.
// TrackMoveDrag uses the same size for the circle that follows the mouse.
void CEditLayerView::BuildPointMoveRegion()
{
    if (m_selectionList.GetSize() == 0)
        return;
    const OBJECT_RECORD& point = m_selectionList[0].record;
    const int x = WorldToDevice(point.x1, m_rcWorld.left, GetScale());
    const int y = WorldToDevice(point.y1, m_rcWorld.top, GetScale());
    CRgn circle;
    // CopyRgn copies the form and not the handle, so the local region can be destroyed on return.
    circle.CreateEllipticRgn(x - PointFeedbackPixels, y - PointFeedbackPixels, x + PointFeedbackPixels,
                             y + PointFeedbackPixels);
    m_feedbackRegion.CopyRgn(&circle);
}

void CEditLayerView::BuildTextMoveRegion()
{
    if (m_selectionList.GetSize() == 0)
        return;
    CRgn glyphs;
    // When no glyph outline can be had, the region is made empty rather than left with the form of
    // an earlier drag.
    if (TextGlyphRegion(m_selectionList[0].record.dwId, &glyphs))
        m_feedbackRegion.CopyRgn(&glyphs);
    else
        m_feedbackRegion.SetRectRgn(0, 0, 0, 0);
}

// Gives the region covered by a text's letters at its stored position, in pixels. The text is
// drawn into a GDI path, which records the outlines without painting, and the path becomes the
// region. On failure the result is FALSE.
BOOL CEditLayerView::TextGlyphRegion(DWORD id, CRgn* region)
{
    CEditLayerDoc* layer = GetCurrentLayerDoc();
    if (!layer || GetIdTable(id) != TABLE_TEXTS)
        return FALSE;
    OBJECT_RECORD record;
    void* data = nullptr;
    // The data comes in a buffer that the caller must free, also when the call fails; free accepts
    // a null pointer.
    if (layer->GetRecordAndDataById(&record, &data, id) < 0 || !data) {
        std::free(data);
        return FALSE;
    }
    CClientDC dc(this);
    // With an opaque background the path would also take in the box behind the letters.
    dc.SetBkMode(TRANSPARENT);
    dc.BeginPath();
    DrawTextRecord(&dc, m_rcWorld.left, m_rcWorld.top, GetScale(), &record, data, FALSE);
    dc.EndPath();
    std::free(data);
    // A region object can take a new handle only after its old one is gone, and callers may pass
    // one that is already in use.
    region->DeleteObject();
    if (!region->CreateFromPath(&dc))
        return FALSE;
    return TRUE;
}

// Moves the feedback from m_feedbackRegion to the given region by inverting only where the two
// differ. Pixels in both are left alone, which avoids flicker on small steps. A null brush leaves
// the DC's own, which is white by default.
void CEditLayerView::InvertFeedbackChange(CRgn* region, HBRUSH brush)
{
    CRgn change;
    // CombineRgn needs a region that already exists as its target, hence the empty one made first.
    change.CreateRectRgn(0, 0, 0, 0);
    change.CombineRgn(&m_feedbackRegion, region, RGN_XOR);
    {
        CClientDC dc(this);
        dc.SelectClipRgn(&change);
        RECT box{};
        dc.GetClipBox(&box);
        HGDIOBJ oldBrush = brush ? dc.SelectObject(static_cast<HGDIOBJ>(brush)) : nullptr;
        dc.PatBlt(box.left, box.top, box.right - box.left, box.bottom - box.top, PATINVERT);
        if (oldBrush)
            dc.SelectObject(oldBrush);
        dc.SelectClipRgn(nullptr);
    }
    // The new region becomes the old one for the next step. This must follow CombineRgn, which
    // still needs the former region.
    m_feedbackRegion.CopyRgn(region);
}

// Follows the mouse during a move or a turn. A move shows feedback only and leaves the document as
// it is until ReleaseMove, whereas a turn changes the text itself at every step.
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
        // The angle from the centre to the mouse, less the text's present angle, is what remains
        // to turn: with 345 and 330 the step is 15. RotateTextLive then reads the text's angle
        // afresh, so the next step does not add this one again.
        m_dCurrentAngle = PseudoAngle(m_dCentreX, m_dCentreY, MapX(point.x), MapY(point.y));
        RotateTextLive(&copy, m_dCurrentAngle - m_dStartAngle, m_dCentreX, m_dCentreY);
        FreeGraphicObject(&copy);
    }
}

void CEditLayerView::TrackMoveDrag(CPoint point)
{
    // Taking off the grab offset gives the object's own position: with an offset of (5, -2) and
    // the mouse at (305, 248), the circle is centred on (300, 250).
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
    // The text has not moved in the layer yet, so its glyphs come out at the old place each time.
    // They are shifted by the whole way since the grab, not by the last step, and no error adds
    // up.
    glyphs.OffsetRgn(point.x - m_ptGrabPoint.x, point.y - m_ptGrabPoint.y);
    InvertFeedbackChange(&glyphs, nullptr);
}

// Turns the selected text in the layer at once and moves the feedback to its new glyphs. The
// unnamed object is not used. It acts only if the first selected object is a text.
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
    // Takes the start angle from the text as it is now stored, so the next step begins from what
    // was really reached. If the text can't be read, the former angle stays.
    if (layer->GetRecordAndDataById(&record, &data, id) >= 0 && data)
        m_dStartAngle = 360 - static_cast<const TEXT_HEADER*>(data)->lf.lfOrientation / 10;
    std::free(data);
}

// Turns the mouse position at release into a shift in world units. At a scale of 0.5, a grab
// offset of 5 pixels is 10 units; with the object at x = 1000 and the mouse at 1210, dx is 210 -
// 10 = 200. Holding Ctrl makes a copy.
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
    // A point is measured from the centre that BuildWorkObject stored, other objects from the
    // first corner in their record.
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

// Nothing is stored here because RotateTextLive has already turned the text in the layer. What
// remains is to end the edit and repaint.
void CEditLayerView::ReleaseRotate()
{
    CancelEdit();
    UpdateScrollState();
    RedrawBackBuffer();
    Invalidate(FALSE);
}

void CEditLayerView::CommitMove(double dx, double dy, BOOL copy)
{
    RestoreActiveLayer();
    m_hCurrentCursor = m_hDefaultCursor;
    int result;
    {
        // The inner scope ends the wait cursor before an error message can open.
        CWaitCursor wait;
        CEditLayerDoc* doc = GetDocument();
        // The listed objects are written back before the move unless the selection holds texts
        // alone.
        if (doc->GetSelectionKinds() & (KIND_ALL & ~KIND_TEXT))
            StoreSelectionList(doc);
        result = doc->MoveSelection(dx, dy, copy);
        // The edit ends whether or not the move succeeded, and before the error is shown.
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

// Turns the selection by a given angle in one step, whereas RotateTextLive does so bit by bit.
// Unlike CommitMove, it writes the listed objects back whatever their kinds. The unnamed last
// parameter is not used.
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

// Shows the object shifted by dx and dy in the highlight style. The shift is made on the object
// passed in, so a caller that still needs the old position must pass a copy.
void CEditLayerView::DrawMovedCopy(GRAPHIC_OBJECT* object, double dx, double dy)
{
    // A call that comes while this drawing is still running is dropped, not queued.
    if (s_drawingMovedCopy)
        return;
    BusyFlag busy(s_drawingMovedCopy);
    // Puts the clean picture back first, which removes the copy drawn at the previous position.
    BlitBackBuffer();
    MoveGraphicObject(object, dx, dy);
    OBJECT_STYLE style = m_highlightStyle;
    // Line, fill and the rest come from the highlight style, but a point keeps its own symbol.
    style.point = object->pointStyle;
    CClientDC dc(this);
    DrawGraphicObjectStyled(&dc, m_rcWorld.left, m_rcWorld.top, GetScale(), object, &style, FALSE);
}

// The counterpart of DrawMovedCopy for turning around (cx, cy); it too changes the object it is
// given. Its own busy flag lets it run while a moved copy is being drawn.
void CEditLayerView::DrawRotatedCopy(GRAPHIC_OBJECT* object, double angle, double cx, double cy)
{
    if (s_drawingRotatedCopy)
        return;
    BusyFlag busy(s_drawingRotatedCopy);
    BlitBackBuffer();
    RotateGraphicObject(object, cx, cy, angle, angle);
    OBJECT_STYLE style = m_highlightStyle;
    style.point = object->pointStyle;
    CClientDC dc(this);
    DrawGraphicObjectStyled(&dc, m_rcWorld.left, m_rcWorld.top, GetScale(), object, &style, FALSE);
}

// The edit view's add tools: a point or a vertex-list object placed click by
// click, and a text typed in place.

#include "engine/views/CEditLayerView.h"

#include "engine/blocks/BlockLock.h"
#include "engine/documents/CEditLayerDoc.h"
#include "engine/views/CPointDataDlg.h"
#include "engine/documents/MapLayerSource.h"
#include "engine/views/editviewshared.h"
#include "engine/errors.h"
#include "engine/geometry/geometry.h"
#include "engine/views/renderers.h"
#include "engine/stringutil.h"

#include "kavel/kavel.h"

#include "platform/base/vnitext.h"
#include "platform/base/windows1252.h"
#include "platform/gdi/framework/CClientDC.h"
#include "platform/ui/framework/CCmdUI.h"
#include "platform/ui/framework/CFrameWnd.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Half size of the marker of a point being added, in pixels.
constexpr double NewPointMarkerPixels = 3.0;
constexpr const char* NoTextLayerText = "This map has no layer for texts besides its road graph.";

// The text header and NUL-terminated text that a text record's data holds.
std::vector<BYTE> TextData(const TEXT_HEADER& header, const CString& text)
{
    // The extra byte and the zero fill give the terminator: a text of 5 characters makes a block
    // of sizeof(TEXT_HEADER) + 6 bytes whose last byte stays 0. An empty text still yields the
    // header and one zero byte.
    std::vector<BYTE> data(sizeof(TEXT_HEADER) + static_cast<std::size_t>(text.GetLength()) + 1, 0);
    std::memcpy(data.data(), &header, sizeof header);
    std::memcpy(
        data.data() + sizeof header, static_cast<const char*>(text), static_cast<std::size_t>(text.GetLength()));
    return data;
}

} // namespace

// Drops what the working object held and arms the first click: PlaceObjectPoint starts an object
// while m_bFirstPointPending is set. A type of 0 leaves the record's type as the freeing left it.
int CEditLayerView::BeginNewObject(WORD type)
{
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
    // A second call with the same position takes the circle off again, since XOR with the same pen
    // restores the pixels. AddVertexAt moves the marker this way, so both calls must get the same
    // coordinates, scale and pen.
    const int oldRop = dc->SetROP2(R2_XORPEN);
    HGDIOBJ oldPen = QLSelectObject(dc->m_hDC, pen);
    // Without the hollow brush the circle's inside would be filled, and in XOR mode that would
    // change the picture under it.
    CGdiObject* oldBrush = dc->SelectStockObject(NULL_BRUSH);
    dc->Ellipse(static_cast<int>(px - NewPointMarkerPixels), static_cast<int>(py - NewPointMarkerPixels),
                static_cast<int>(px + NewPointMarkerPixels), static_cast<int>(py + NewPointMarkerPixels));
    dc->SelectObject(oldBrush);
    QLSelectObject(dc->m_hDC, oldPen);
    dc->SetROP2(oldRop);
}

} // namespace

// Puts the first click into m_newObject, where the record's type decides what is filled in. Points
// and texts take one position, shapes two equal corners, vertex lists a first vertex with a box of
// no size.
int CEditLayerView::StartObjectAt(double x, double y)
{
    m_bInProgress = TRUE;
    OBJECT_RECORD& record = m_newObject.record;
    const WORD cls = GetObjectClass(record.wType);
    if (cls == OBJ_CLASS_POINT || cls == OBJ_CLASS_TEXT || IsShapeObject(record.wType)) {
        record.x1 = x;
        record.y1 = y;
        // Both corners start at the click, so the shape has no extent until AddVertexAt moves the
        // second one.
        if (IsShapeObject(record.wType)) {
            record.x2 = x;
            record.y2 = y;
        }
    } else if (IsVertexList(record.wType)) {
        const GRAPHIC_VERTEX first{VERTEX_PART_START, x, y};
        // Append adds behind the used bytes, so these are set back to 0 to make this vertex the
        // first. When Append fails, the count and the box keep their old values.
        CMemBlock::SetUsedSize(&m_newObject.data, 0);
        if (CMemBlock::Append(&m_newObject.data, &first, sizeof first)) {
            record.dwCount = 1;
            record.x1 = record.x2 = x;
            record.y1 = record.y2 = y;
        }
    }
    if (cls == OBJ_CLASS_POINT) {
        CClientDC dc(this);
        // World to pixels: with the view's left edge at 1000 and a scale of 0.5, x = 1200 lands at
        // pixel 100.
        DrawNewPointMarker(&dc, m_hRubberBandPen, (x - m_rcWorld.left) * GetScale(), (y - m_rcWorld.top) * GetScale());
    }
    return 1;
}

// Takes a further position for the object begun by StartObjectAt. A point or text moves there, a
// shape gets its second corner there, and a vertex list grows by one vertex.
int CEditLayerView::AddVertexAt(double x, double y)
{
    CClientDC dc(this);
    const double left = m_rcWorld.left;
    const double top = m_rcWorld.top;
    const double scale = GetScale();
    OBJECT_RECORD& record = m_newObject.record;
    const WORD cls = GetObjectClass(record.wType);
    if (cls == OBJ_CLASS_POINT) {
        // Erases the marker at the old position, so it must run before the record takes the new
        // one.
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
        // The same XOR trick as for the marker: this call draws over the old outline while the
        // record still holds the old corner, and the one after the change shows the new outline.
        DrawGraphicObject(&dc, left, top, scale, &m_newObject, FALSE);
        record.x2 = x;
        record.y2 = y;
        DrawGraphicObject(&dc, left, top, scale, &m_newObject, FALSE);
    } else if (IsVertexList(record.wType)) {
        // StartObjectAt's first vertex carries VERTEX_PART_START; the 0 here keeps this vertex in
        // the same part.
        const GRAPHIC_VERTEX vertex{0, x, y};
        if (CMemBlock::Append(&m_newObject.data, &vertex, sizeof vertex)) {
            // The count rises only after a successful Append, so it matches the vertices in the
            // block. The box follows: with x from 10 to 20, a vertex at x = 25 moves the right
            // edge to 25.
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

// Starts the object at the first click after BeginNewObject; further calls change nothing until
// that is called again. With modifier 1 the position is first offered to FindNearestObject, which
// can alter these local copies but not the caller's values.
void CEditLayerView::PlaceObjectPoint(double x, double y, int modifier)
{
    if (modifier == 1)
        GetDocument()->FindNearestObject(&x, &y, GetScale());
    if (m_bFirstPointPending) {
        m_bFirstPointPending = FALSE;
        StartObjectAt(x, y);
    }
}

// Ends the placing of a point or shape when the button is released: ask for the place's data, add
// the object, then write its attribute row. If the row can't be written, the point is withdrawn
// again. Texts and vertex lists return at once and end through FinishObject.
void CEditLayerView::ReleaseAddTool()
{
    const OBJECT_RECORD& record = m_newObject.record;
    if (!m_bInProgress || !(GetObjectClass(record.wType) == OBJ_CLASS_POINT || IsShapeObject(record.wType)))
        return;
    MapLayerSource* map = GetMapLayerSource();
    // A place is not added without its row, and nothing of it stays in
    // progress for a right click to add.
    if (const CString refusal = map ? map->AttributeRowsRefusal() : CString(); !refusal.IsEmpty()) {
        CancelEdit();
        Invalidate(FALSE);
        AfxMessageBox(refusal + "\nThe place is not added.", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    CPointDataDlg dialog(this);
    // The prefix takes 15 of the 50 characters, which leaves 35 for the table name.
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
    // The tool changes only after FinishObject, which looks at m_dwToolMode and would add nothing
    // once the select tool is on.
    SetToolMode(TOOL_SELECT);
    PrepareToolMode();
    CEditLayerDoc* layer = GetCurrentLayerDoc();
    // FinishObject gives a negative value for an error it has already reported and 0 when it added
    // nothing; neither leaves a point to write a row for.
    if (added <= 0 || !map || !layer)
        return;
    // The new point is taken to be the last record of the point table: with 12 records it is the
    // one at index 11. Nothing may add another point between FinishObject and this read.
    const int points = static_cast<int>(layer->GetPointRecordCount());
    if (points < 1)
        return;
    OBJECT_RECORD last;
    {
        // The record is copied out under the lock, so the code after this scope works on its own
        // copy and holds no pointer into the block. The size test keeps the index within the
        // table.
        BlockLock table(layer->GetTableBlock(TABLE_POINTS));
        if (!table.Ok() || table.Size() < static_cast<DWORD>(points) * sizeof(OBJECT_RECORD))
            return;
        last = table.As<OBJECT_RECORD>()[points - 1];
    }
    // The id ties the row to the point; DeleteAttributeRecord later finds the row by the same kind
    // of id.
    if (map->AddAttributeRecord(last.dwId, dialog.m_strName, dialog.m_strAddress, dialog.m_strTelFax,
                                dialog.m_strComment)) {
        map->RefreshAttributeSearch();
        return;
    }
    // Undoes the add, so that no point remains without its row.
    WithdrawPoint(layer, last.dwId);
    AfxMessageBox("Data could not be inserted.\nThe place is not added.", MB_OK);
}

void CEditLayerView::WithdrawPoint(CEditLayerDoc* layer, DWORD id)
{
    // The layer's own delete: the map's would take along the label of a
    // place that stands near by.
    layer->DeleteObject(id, 0);
    GetDocument()->UpdateExtent(0.0, 0.0, 0.0, 0.0, 1);
    UpdateScrollState();
    RedrawBackBuffer();
    Invalidate(FALSE);
}

// Starts a text at a clicked position and shows the caret there. m_bInProgress must be set before
// DrawTypedText, which otherwise returns without drawing.
void CEditLayerView::BeginTextAt(CDC* pDC, double x, double y)
{
    m_bInProgress = TRUE;
    // Ties the font size to the present zoom: the factor is 1 now, and a text begun at scale 2 is
    // drawn twice as large at scale 4.
    m_typingHeader.dRefScale = GetScale();
    m_newObject.record.x1 = x;
    m_newObject.record.y1 = y;
    m_strTypedText.Empty();
    DrawTypedText(pDC);
}

// Edits the typed text by one character, then updates the record's length and draws the text
// again. It acts only while a text is being typed with the text tool.
void CEditLayerView::OnTextChar(UINT nChar, UINT, UINT)
{
    if (AddOf(m_dwToolMode) != TOOL_ADD_TEXT || !m_bInProgress)
        return;
    CClientDC dc(this);
    dc.SetBkMode(TRANSPARENT);
    switch (nChar) {
    case 8: // Backspace
        HideCaret();
        // The text is drawn without a background, so the shorter text would not cover the removed
        // letter. The back buffer's picture wipes it first.
        BlitBackBuffer();
        // A letter may take several bytes in a VNI font, and they go together. With no text the
        // length is 0 and Left returns an empty string.
        m_strTypedText = m_strTypedText.Left(m_strTypedText.GetLength() - LastLetterLength());
        break;
    case 9: // Tab
        break;
    case 10: // Ctrl+Enter
        // FinishObject empties the text and ends the edit, so the method returns here instead of
        // counting and drawing below.
        FinishObject();
        return;
    case 13: // Enter
        // PlaceTextCaret looks for the '\n' of this pair to find where the last line begins.
        m_strTypedText += "\r\n";
        break;
    default:
        // With a VNI font, a byte from 0x80 up is read as Windows-1252 and turned into the bytes
        // which that font uses for the character. Anything else goes in as it is.
        if (TypingVni() && nChar >= 0x80)
            m_strTypedText += CharacterToVni(Windows1252Char(static_cast<unsigned char>(nChar))).c_str();
        else
            m_strTypedText += static_cast<char>(nChar);
        HideCaret();
        break;
    }
    // The count is in bytes, not letters: a VNI letter of two bytes adds 2. It must be right
    // before drawing, because DrawTextRecord is given this record.
    m_newObject.record.dwCount = static_cast<DWORD>(m_strTypedText.GetLength());
    DrawTypedText(&dc);
}

// The counterpart of OnTextChar for characters that arrive as Unicode code points. It accepts them
// only with a VNI font, for which CharacterToVni makes the bytes.
void CEditLayerView::OnTextUnicodeChar(char32_t c)
{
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

// Counts back over the mark bytes to the letter that carries them. For 5 bytes ending in one mark,
// start goes from 5 to 4 and the result is 5 - 4 + 1 = 2. Stopping at 1 keeps the result within
// the text even if it holds nothing but marks.
int CEditLayerView::LastLetterLength() const
{
    int length = m_strTypedText.GetLength();
    if (length == 0)
        return 0;
    if (!TypingVni())
        return 1;
    const char* text = m_strTypedText.GetString();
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
    // The test also keeps a header without a reference scale from causing a division by zero.
    return header.dRefScale > 0.0 ? scale / header.dRefScale : 1.0;
}

} // namespace

void CEditLayerView::DrawTypedText(CDC* pDC)
{
    if (!m_bInProgress)
        return;
    const double factor = TypingFactor(m_typingHeader, GetScale());
    // lfHeight is negative when it gives the character height, and a caret needs a positive one:
    // -16 at a factor of 2 makes a caret 32 pixels high. Creating it replaces the caret from the
    // last call.
    CreateSolidCaret(1, std::abs(static_cast<int>(m_typingHeader.lf.lfHeight * factor)));
    // This comes before the test for an empty text, so the caret also shows before the first
    // letter is typed.
    PlaceTextCaret(pDC);
    if (m_strTypedText.IsEmpty())
        return;
    // DrawTextRecord expects a stored text's layout, so header and text are joined anew for each
    // drawing. The vector must live until that call returns.
    const std::vector<BYTE> data = TextData(m_typingHeader, m_strTypedText);
    const int oldBkMode = pDC->SetBkMode(TRANSPARENT);
    DrawTextRecord(pDC, m_rcWorld.left, m_rcWorld.top, GetScale(), &m_newObject.record, data.data(), FALSE);
    pDC->SetBkMode(oldBkMode);
}

// Measures the typed text in the font at its present size and puts the caret behind the last
// letter.
void CEditLayerView::PlaceTextCaret(CDC* pDC)
{
    // The size is cut to whole pixels while the sign is kept, since it selects between cell height
    // and character height: -12 at a factor of 1.5 gives -18.
    const double product = m_typingHeader.lf.lfHeight * TypingFactor(m_typingHeader, GetScale());
    const int sign = product > 0.0 ? 1 : -1;
    LOGFONT lf = m_typingHeader.lf;
    lf.lfHeight = sign * static_cast<int>(std::fabs(product));
    // The text is measured as if it ran level, so the widths and heights below can be added
    // straight to x and y.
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
    y += extent.cy;
    const int length = m_strTypedText.GetLength();
    // Moves the caret from below the text to the end of its last line. With a text 40 pixels high
    // and a last line of 35 by 20, it stands 35 to the right of the text's origin and 20 below it.
    // After a line break it stays at the left edge, below the measured height.
    if (length > 0 && text[length - 1] != '\n') {
        const char* lastLine = std::strrchr(text, '\n');
        lastLine = lastLine ? lastLine + 1 : text;
        const CSize size = pDC->GetTextExtent(lastLine, static_cast<int>(std::strlen(lastLine)));
        x += size.cx;
        y -= size.cy;
    }
    SetCaretPos(CPoint(x, y));
    ShowCaret();
    // The old font must be back in the DC before the local font is destroyed at the end of the
    // method.
    pDC->SelectObject(oldFont);
}

// Ends the present edit: an add tool stores its new object, the vertex tool writes the changed
// selection back. The result is positive on success, negative on an error and 0 when there was
// nothing to do.
int CEditLayerView::FinishObject()
{
    int result = 0;
    if (IsAddTool(m_dwToolMode) && m_bInProgress && !IsEditTool(m_dwToolMode)) {
        if (AddOf(m_dwToolMode) == TOOL_ADD_TEXT) {
            if (!m_strTypedText.IsEmpty()) {
                // An empty text is dropped without an error, and result stays 0. The document gets
                // a copy of the record, so m_newObject does not change with it.
                OBJECT_RECORD record = m_newObject.record;
                result = GetDocument()->AddTextObject(&record, &m_typingHeader, m_strTypedText, FALSE);
            }
            m_strTypedText.Empty();
            HideCaret();
        } else {
            result = GetDocument()->AddObject(&m_newObject, FALSE);
            // Makes ready for another object of the same kind. The type is passed by value and so
            // outlives the object that is freed inside the call.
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
        // Here 0 counts as a failure too, unlike in the add branch. The window is repainted in
        // either case, as the edit has ended.
        m_hCurrentCursor = m_hDefaultCursor;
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

// Writes the listed objects back to the document and stops at the first failure; objects before it
// stay written. An empty list counts as success.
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
    // Sets the type by which StartObjectAt handles the next click, and arms that click.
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
    // A layer with 40 streets and no point leaves the command off, while an empty layer turns it
    // on. The street layer is excluded below even if it passes this test.
    BOOL enable = layer != nullptr && (GetDocument()->GetPointCount() >= 1 || layer->GetObjectCount() == 0);
    if (map && map->GetCurrentLayer() == map->GetStreetLayerIndex())
        enable = FALSE;
    pCmdUI->Enable(enable);
    pCmdUI->SetCheck(ToolInUse() == TOOL_ADD_POINT);
}

void CEditLayerView::OnUpdateAddText(CCmdUI* pCmdUI)
{
    const BOOL missing = TextLayerIndex() < 0;
    // The map window's status bar tells once why the command went off, not
    // on every update.
    if (missing && !m_bTextLayerMissing)
        if (CFrameWnd* frame = GetParentFrame())
            frame->SetMessageText(NoTextLayerText);
    // Kept for the next update, so the message appears only when the layer goes missing. Once a
    // layer is found the flag clears, and a later loss is told again.
    m_bTextLayerMissing = missing;
    pCmdUI->Enable(!missing);
    pCmdUI->SetCheck(ToolInUse() == TOOL_ADD_TEXT);
}

// Picks the layer for new texts, or -1 for none. The remembered or current layer wins unless it is
// a road graph; then the first other vector layer with texts is taken, or failing that the first
// without.
short CEditLayerView::TextLayerIndex()
{
    MapLayerSource* map = GetMapLayerSource();
    // Without a map the view's document is the one layer there is, so its index is 0.
    if (!map)
        return GetDocument() ? 0 : -1;
    auto editable = [map](int i) { return map->GetVectorLayer(i) != nullptr && !map->IsRoadGraphLayer(i); };
    const short current = m_nRememberedLayer >= 0 ? m_nRememberedLayer : map->GetCurrentLayer();
    if (!map->GetVectorLayer(current))
        return -1;
    if (!map->IsRoadGraphLayer(current))
        return current;
    short first = -1;
    // The limit keeps each index within a short, the return type. If layer 0 is the road graph,
    // layer 1 has no texts and layer 2 has 8, the result is 2; with no texts in layer 2 either, it
    // is 1.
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

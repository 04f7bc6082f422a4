/*
 * Drives the edit view with messages and lets a small map stand in for the program's own. Mouse
 * input goes through LayerViewTest::Mouse to the view's window, and the view then calls its
 * document, either one layer or a MapDouble. The map passes object operations to whichever layer
 * is current at that moment and logs attribute rows in its public members for a test to inspect.
 * The free helpers read a layer's records directly, so a test can compare the stored result with
 * what was drawn. Open must run before any input or pixel helper, as it creates the view they use.
 */
#include "tests/engine/EditViewFixture.h"

#include "engine/blocks/BlockLock.h"

#include "platform/gdi/framework/CClientDC.h"
#include "platform/ui/winapi/windowapi.h"

#include <cfloat>
#include <cstdlib>
#include <cstring>

// ---- the map double ------------------------------------------------------------------

MapDouble::MapDouble(std::vector<CEditLayerDoc*> layers) : m_layers(std::move(layers))
{
    // One empty name per layer. The count comes from m_layers because the parameter has already
    // been moved from.
    m_tables.resize(m_layers.size());
}

CEditLayerDoc* MapDouble::GetVectorLayer(int index) const
{
    // An index outside the list, such as a current layer of -1, gives null, and the forwarding
    // methods below test Current() for that.
    if (index < 0 || index >= static_cast<int>(m_layers.size()))
        return nullptr;
    return m_layers[static_cast<std::size_t>(index)];
}

CString MapDouble::GetAttributeTableName(int layer)
{
    if (layer < 0 || layer >= static_cast<int>(m_tables.size()))
        return CString();
    return CString(m_tables[static_cast<std::size_t>(layer)].c_str());
}

BOOL MapDouble::AddAttributeRecord(DWORD id, CString text1, CString text2, CString text3, CString text4)
{
    // With m_rowsWork off the call fails and logs nothing, so m_added holds only rows that were
    // reported as added.
    if (!m_rowsWork)
        return FALSE;
    m_added.push_back({id, static_cast<const char*>(text1), static_cast<const char*>(text2),
                       static_cast<const char*>(text3), static_cast<const char*>(text4)});
    return TRUE;
}

BOOL MapDouble::DeleteAttributeRecord(DWORD id)
{
    if (!m_rowsWork)
        return FALSE;
    // The id is not compared with m_added, so deleting a row that was never added is logged and
    // succeeds too.
    m_deleted.push_back(id);
    return TRUE;
}


// Current() is looked up on each call, so SetCurrentLayer takes effect at once. Without a current
// layer the counts are 0 and the operations that return a result answer -1.
int MapDouble::GetPointCount() { return Current() ? Current()->GetPointCount() : 0; }
int MapDouble::GetTextCount() { return Current() ? Current()->GetTextCount() : 0; }
int MapDouble::AddTextObject(OBJECT_RECORD* record, const TEXT_HEADER* header, const char* text, BOOL keepId)
{
    return Current() ? Current()->AddTextObject(record, header, text, keepId) : -1;
}
int MapDouble::AddObject(GRAPHIC_OBJECT* object, BOOL keepId)
{
    return Current() ? Current()->AddObject(object, keepId) : -1;
}
int MapDouble::ModifyObject(GRAPHIC_OBJECT* object) { return Current() ? Current()->ModifyObject(object) : -1; }
int MapDouble::DeleteObject(DWORD id, WORD typeFilter)
{
    return Current() ? Current()->DeleteObject(id, typeFilter) : -1;
}
int MapDouble::MoveSelection(double dx, double dy, BOOL copy)
{
    return Current() ? Current()->MoveSelection(dx, dy, copy) : -1;
}
int MapDouble::RotateSelection(double angle, double textAngle, double cx, double cy, BOOL copy)
{
    return Current() ? Current()->RotateSelection(angle, textAngle, cx, cy, copy) : -1;
}
double MapDouble::FindNearestObject(double* x, double* y, double scale)
{
    // DBL_MAX stands for no object at any distance; x and y then keep the caller's values.
    return Current() ? Current()->FindNearestObject(x, y, scale) : DBL_MAX;
}
int MapDouble::PickObject(GRAPHIC_OBJECT* out, double* x, double* y, double scale, BOOL regionEdge)
{
    return Current() ? Current()->PickObject(out, x, y, scale, regionEdge) : -1;
}
int MapDouble::SelectInRect(double minX, double minY, double maxX, double maxY, double scale)
{
    return Current() ? Current()->SelectInRect(minX, minY, maxX, maxY, scale) : -1;
}
void MapDouble::DeselectObject(DWORD id)
{
    if (Current())
        Current()->DeselectObject(id);
}
int MapDouble::GetSelectedCount() { return Current() ? Current()->GetSelectedCount() : 0; }
int MapDouble::GetSelectedPointCount() { return Current() ? Current()->GetSelectedPointCount() : 0; }
int MapDouble::GetSelectedLineCount() { return Current() ? Current()->GetSelectedLineCount() : 0; }
int MapDouble::GetSelectedRegionCount() { return Current() ? Current()->GetSelectedRegionCount() : 0; }
int MapDouble::GetSelectedTextCount() { return Current() ? Current()->GetSelectedTextCount() : 0; }
DWORD MapDouble::GetSelectionKinds() { return Current() ? Current()->GetSelectionKinds() : DWORD(0); }
int MapDouble::GetSelectedObjects(GraphicObjectArray* out, int max)
{
    return Current() ? Current()->GetSelectedObjects(out, max) : -1;
}
DWORD MapDouble::GetSelectedId(int i) { return Current() ? Current()->GetSelectedId(i) : DWORD(0xffffffff); }
CDoubleRect MapDouble::GetSelectionExtent(double scale)
{
    return Current() ? Current()->GetSelectionExtent(scale) : CDoubleRect(0, 0, 0, 0);
}

// ---- the view ---------------------------------------------------------------------------

void TestEditView::DrawLayer(CDC* pDC, CLayerDoc* pDoc)
{
    // Counts documents, not layers: a map of three layers adds 1, because the base class reaches
    // each layer through a qualified View::DrawLayer call that does not dispatch back here.
    ++m_layerDraws;
    EveryLayerView::DrawLayer(pDC, pDoc);
}

// ---- the test fixture ---------------------------------------------------------------

void EditViewTest::Open(CEditLayerDoc* doc, int width, int height)
{
    // Set before Show, which hands the document to the view and runs its initial update. The
    // extent stays 400 x 300 whatever window size is asked for, so a 200 x 150 window starts on
    // the top left quarter of the map.
    doc->SetExtent(0, 0, 400, 300);
    // Not deleted by the fixture: the view goes with its window when TearDown resets m_host, and
    // m_view must not be used after that.
    m_view = new TestEditView;
    Show(m_view, doc, width, height);
}

// The button flag is part of a press but not of a release, when the button is already up. Move
// adds nothing itself, so pass 0 to it for a move with no button held.
void EditViewTest::Press(CPoint at, UINT flags) { Mouse(WM_LBUTTONDOWN, MK_LBUTTON | flags, at); }

void EditViewTest::Move(CPoint to, UINT flags) { Mouse(WM_MOUSEMOVE, flags, to); }

void EditViewTest::Release(CPoint at, UINT flags) { Mouse(WM_LBUTTONUP, flags, at); }

void EditViewTest::Drag(CPoint from, std::initializer_list<CPoint> through, UINT flags)
{
    Press(from, flags);
    // An empty list leaves the release at the starting point, which makes the drag a click. From
    // (10, 10) through (20, 10) and (30, 10), the button goes up at (30, 10).
    CPoint last = from;
    for (CPoint p : through) {
        Move(p, MK_LBUTTON | flags);
        last = p;
    }
    Release(last, flags);
}

void EditViewTest::Type(const char* text)
{
    // The cast keeps characters above 127 positive where char is signed: 0xE5 arrives as 229, not
    // as 0xFFFFFFE5.
    for (const char* c = text; *c; ++c)
        Char(static_cast<unsigned char>(*c));
}

void EditViewTest::Char(UINT ch) { m_view->OnTextChar(ch, 1, 0); }

// Pixel (x, y) is at index y * width + x. No paint is run here, so call Paint() first when a
// change is still pending.
std::vector<COLORREF> EditViewTest::WindowPixels() const
{
    CRect client;
    m_view->GetClientRect(&client);
    CClientDC dc(m_view);
    std::vector<COLORREF> pixels;
    pixels.reserve(static_cast<std::size_t>(client.Width() * client.Height()));
    for (int y = 0; y < client.Height(); ++y)
        for (int x = 0; x < client.Width(); ++x)
            pixels.push_back(dc.GetPixel(x, y));
    return pixels;
}

// ---- layer helpers ------------------------------------------------------------------------

GRAPHIC_OBJECT ZeroedObject()
{
    // Unlike Object in DrawingFixture.h, this does not free itself; whoever puts data into it must
    // call FreeGraphicObject.
    GRAPHIC_OBJECT object;
    std::memset(&object, 0, sizeof object);
    return object;
}

OBJECT_RECORD RecordOf(CEditLayerDoc& doc, DWORD id)
{
    OBJECT_RECORD record;
    std::memset(&record, 0, sizeof record);
    // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a value.
    // The test goes on after an unknown id.
    EXPECT_GE(doc.FindIndexRecordById(&record, id), 0) << "object " << id;
    return record;
}

std::string TextOf(CEditLayerDoc& doc, DWORD id, TEXT_HEADER* header)
{
    OBJECT_RECORD record;
    void* data = nullptr;
    if (doc.GetRecordAndDataById(&record, &data, id) < 0 || !data)
        return "(none)";
    if (header)
        std::memcpy(header, data, sizeof *header);
    const char* text = static_cast<const char*>(data) + sizeof(TEXT_HEADER);
    // The text follows the header, and dwCount bounds the scan in case no NUL is there. With a
    // count of 10 for "Vasagatan" and its NUL, strnlen stops at 9.
    std::string s(text, strnlen(text, record.dwCount));
    // The data block belongs to the caller and is released only after the string has copied the
    // text.
    std::free(data);
    return s;
}

std::vector<DWORD> LiveIds(CEditLayerDoc& doc, int table)
{
    std::vector<DWORD> ids;
    BlockLock lock(doc.GetTableBlock(table));
    const OBJECT_RECORD* records = lock.As<OBJECT_RECORD>();
    // Deleted objects keep their place in the table with OBJ_DELETED set, so the block's size
    // counts them and the flag has to be tested.
    for (DWORD i = 0; i < lock.Size() / sizeof(OBJECT_RECORD); ++i)
        if (!(records[i].wType & OBJ_DELETED))
            ids.push_back(records[i].dwId);
    return ids;
}

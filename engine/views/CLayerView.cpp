#include "engine/views/CLayerView.h"

#include "engine/blocks/BlockLock.h"
#include "engine/BusyFlag.h"
#include "engine/documents/CLayerDoc.h"
#include "engine/documents/LayerSpatialIndex.h"
#include "engine/bitmapfiles.h"
#include "engine/folders.h"
#include "engine/geometry/geometry.h"
#include "engine/records/idsearch.h"
#include "engine/geometry/objectgeometry.h"
#include "engine/views/renderers.h"

#include "kavel/kavel.h"

#include "platform/base/CFile.h"
#include "platform/gdi/framework/CDC.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

IMPLEMENT_DYNCREATE(CLayerView, CScrollMapView)

BEGIN_MESSAGE_MAP(CLayerView, CScrollMapView)
END_MESSAGE_MAP()

namespace {

constexpr double SmallObjectPixels = 4.0;
// A point whose y2 holds exactly this is drawn only by its own style.
constexpr double HiddenPointMark = -1.0;

// One busy flag per default point pass, shared by all views.
bool s_drawingCircles = false;
bool s_drawingBitmaps = false;
bool s_drawingLibrarySymbols = false;
bool s_drawingFontChars = false;

// The records a table block holds, at most `count`.
DWORD RecordsIn(const BlockLock& table, DWORD count, DWORD recordSize)
{
    return std::min<DWORD>(count, table.Size() / recordSize);
}

bool Drawable(const OBJECT_RECORD& record)
{
    return (record.wType & (OBJ_DELETED | OBJ_IN_VIEW | OBJ_DRAWN_STYLED)) == OBJ_IN_VIEW;
}

// Smaller than 4 pixels across: drawn as one pixel.
bool IsSmall(const OBJECT_RECORD& record, double scale)
{
    return (record.x2 - record.x1 + record.y2 - record.y1) * scale < SmallObjectPixels;
}

// The vertices of a vertex-list record in its data block, or nullptr when
// they would lie outside it.
const GRAPHIC_VERTEX* VerticesOf(const OBJECT_RECORD& record, const BlockLock& vertices)
{
    const unsigned long long end =
        static_cast<unsigned long long>(record.dwOffset) + static_cast<unsigned long long>(record.dwCount) * sizeof(GRAPHIC_VERTEX);
    if (record.dwCount == 0 || end > vertices.Size())
        return nullptr;
    return reinterpret_cast<const GRAPHIC_VERTEX*>(vertices.Data() + record.dwOffset);
}

// The text data (header and text) of a text record, or nullptr when it
// would lie outside its block.
const BYTE* TextDataOf(const OBJECT_RECORD& record, const BlockLock& data)
{
    const unsigned long long end =
        static_cast<unsigned long long>(record.dwOffset) + sizeof(TEXT_HEADER) + record.dwCount;
    if (end > data.Size())
        return nullptr;
    return data.Data() + record.dwOffset;
}

// A working object holding only the record, as the shape renderers need.
GRAPHIC_OBJECT ObjectOf(const OBJECT_RECORD& record)
{
    GRAPHIC_OBJECT object;
    std::memset(&object, 0, sizeof object);
    object.record = record;
    return object;
}

// The record of an override's object in a locked table: its index, or -1
// when it is not found, deleted or out of view. Overrides are kept in id
// order like the records, so the record after the one found last (`next`)
// is tried before the search by halving: a layer whose objects each carry
// a style of their own is then drawn without a search per object.
int OverriddenRecord(const BlockLock& table, DWORD count, DWORD id, DWORD& next)
{
    const OBJECT_RECORD* records = table.As<OBJECT_RECORD>();
    int index = -1;
    if (next < count && records[next].dwId == id)
        index = static_cast<int>(next);
    else
        index = FindIndexOfId(records, static_cast<int>(count), id, [](const OBJECT_RECORD& r) { return r.dwId; });
    if (index < 0)
        return -1;
    next = static_cast<DWORD>(index) + 1;
    const WORD type = records[index].wType;
    if ((type & OBJ_DELETED) || !(type & OBJ_IN_VIEW))
        return -1;
    return index;
}

// The records of a layer's table that its index says may be in view, in
// table order; nullptr when every record has to be looked at (no index, or
// one that does not describe the `count` records).
const std::vector<DWORD>* MarkedRecords(CLayerDoc* doc, int table, DWORD count)
{
    LayerSpatialIndex* index = doc ? doc->m_pSpatialIndex.get() : nullptr;
    return index && index->Serves(table, count) ? &index->Marked(table) : nullptr;
}

// The style record at i of a locked override block.
template <class Style>
Style OverrideAt(const BlockLock& overrides, DWORD i)
{
    Style style;
    std::memcpy(&style, overrides.Data() + i * sizeof(Style), sizeof style);
    return style;
}

// The records of a table through which its overrides are found (see
// ForEachOverride), or nullptr to go through the overrides: that way is
// taken when the records that may be in view are fewer than the overrides
// and both sides' ids ascend, so that each record and its override find
// each other and record order is override order.
template <class Style>
const std::vector<DWORD>* OverridesOf(CLayerDoc* doc, int table, int styleBlock, DWORD styleCount,
                                      const BlockLock& records, const BlockLock& overrides)
{
    const DWORD count = RecordsIn(records, *doc->GetRecordCountField(table), sizeof(OBJECT_RECORD));
    const DWORD styles = RecordsIn(overrides, styleCount, sizeof(Style));
    const std::vector<DWORD>* marked = MarkedRecords(doc, table, count);
    if (!marked || marked->size() >= styles || !doc->m_pSpatialIndex->IdsAscend(table))
        return nullptr;
    const bool ascend = doc->m_pSpatialIndex->OverrideIdsAscend(
        styleBlock - BLOCK_POINT_STYLES, styles,
        [&](DWORD i) { return static_cast<DWORD>(OverrideAt<Style>(overrides, i).dwId); });
    return ascend ? marked : nullptr;
}

// Runs `visit` with each record index below `count`: those of `marked`
// when it is given, else all of them.
template <class Visit>
void ForEachRecordIndex(DWORD count, const std::vector<DWORD>* marked, Visit visit)
{
    if (marked) {
        for (DWORD i : *marked)
            if (i < count)
                visit(i);
        return;
    }
    for (DWORD i = 0; i < count; ++i)
        visit(i);
}

// The index among `styles` overrides of the one for record `i` of `count`
// records, whose id is `id`; -1 when it has none. Overrides ascend by id as
// the records do, so record i's lies near i x styles / count (at i when every
// record has one); that place is tried before the search by halving, which
// on a large layer would cost a cache miss at each of its steps.
template <class Style>
int OverrideOf(const Style* all, DWORD styles, DWORD count, DWORD i, DWORD id)
{
    const DWORD guess = static_cast<DWORD>(static_cast<unsigned long long>(i) * styles / count);
    if (guess < styles && static_cast<DWORD>(all[guess].dwId) == id)
        return static_cast<int>(guess);
    return FindIndexOfId(all, static_cast<int>(styles), id, [](const Style& st) { return static_cast<DWORD>(st.dwId); });
}

// Runs `draw` with every style override of a locked table whose object is
// in view, in the order of the overrides, then marks the object as drawn by
// its override so that the default pass leaves it. With `marked` (see
// OverridesOf) only the records in view look up their overrides.
template <class Style, class Draw>
void ForEachOverride(const BlockLock& table, DWORD recordCount, const BlockLock& overrides, DWORD styleCount,
                     const std::vector<DWORD>* marked, Draw draw)
{
    const DWORD count = RecordsIn(table, recordCount, sizeof(OBJECT_RECORD));
    const DWORD styles = RecordsIn(overrides, styleCount, sizeof(Style));
    OBJECT_RECORD* records = table.As<OBJECT_RECORD>();
    auto drawOne = [&](int index, const Style& style) {
        draw(records[index], style);
        records[index].wType |= OBJ_DRAWN_STYLED;
    };
    if (marked) {
        const Style* all = reinterpret_cast<const Style*>(overrides.Data());
        for (DWORD i : *marked) {
            const WORD type = i < count ? records[i].wType : WORD(0);
            if ((type & OBJ_DELETED) || !(type & OBJ_IN_VIEW))
                continue;
            const int s = OverrideOf(all, styles, count, i, records[i].dwId);
            if (s >= 0)
                drawOne(static_cast<int>(i), OverrideAt<Style>(overrides, static_cast<DWORD>(s)));
        }
        return;
    }
    DWORD next = 0;
    for (DWORD i = 0; i < styles; ++i) {
        const Style style = OverrideAt<Style>(overrides, i);
        const int index = OverriddenRecord(table, count, style.dwId, next);
        if (index >= 0)
            drawOne(index, style);
    }
}

// Runs `draw` with every record of a locked table that the default pass
// draws; only those of `marked` when it is given.
template <class Draw>
void ForEachDrawable(const BlockLock& table, const std::vector<DWORD>* marked, Draw draw)
{
    const OBJECT_RECORD* all = table.As<OBJECT_RECORD>();
    ForEachRecordIndex(table.Size() / sizeof(OBJECT_RECORD), marked, [&](DWORD i) {
        if (Drawable(all[i]))
            draw(all[i]);
    });
}

// A line or region record, drawn one of three ways: as one pixel of
// `colour` when it is small, through `drawVertices` when it is a vertex list
// (not at all when its vertices lie outside their block), through
// `drawShape` otherwise.
template <class DrawVertices, class DrawShape>
void DrawRecord(CDC* pDC, const OBJECT_RECORD& record, const BlockLock& vertices, double minX, double minY,
                double scale, COLORREF colour, DrawVertices drawVertices, DrawShape drawShape)
{
    if (IsSmall(record, scale)) {
        pDC->SetPixel(WorldToDevice(record.x1, minX, scale), WorldToDevice(record.y1, minY, scale), colour);
    } else if (IsVertexList(record.wType)) {
        if (const GRAPHIC_VERTEX* v = VerticesOf(record, vertices))
            drawVertices(static_cast<int>(record.dwCount), v);
    } else {
        GRAPHIC_OBJECT object = ObjectOf(record);
        drawShape(&object);
    }
}

// Clears the in-view and override marks of every live record of a table and
// sets the in-view mark again where `inView` holds.
template <class InView>
void MarkLiveRecords(CMemBlock* block, DWORD count, InView inView)
{
    BlockLock table(block);
    if (!table.Ok())
        return;
    const DWORD n = RecordsIn(table, count, sizeof(OBJECT_RECORD));
    OBJECT_RECORD* records = table.As<OBJECT_RECORD>();
    for (DWORD i = 0; i < n; ++i) {
        OBJECT_RECORD& r = records[i];
        if (r.wType & OBJ_DELETED)
            continue;
        r.wType = static_cast<WORD>((r.wType | OBJ_IN_VIEW) & ~OBJ_DRAWN_STYLED);
        if (!inView(r))
            r.wType &= static_cast<WORD>(~OBJ_IN_VIEW);
    }
}

} // namespace

CLayerView::CLayerView() = default;

CLayerView::~CLayerView() = default;

CLayerDoc* CLayerView::GetDocument() const
{
    return static_cast<CLayerDoc*>(m_pDocument);
}

void CLayerView::OnInitialUpdate() { CScrollMapView::OnInitialUpdate(); }

void CLayerView::OnDraw(CDC* pDC) { CScrollMapView::OnDraw(pDC); }

void CLayerView::GetCoordSysAndUnit(BYTE* system, BYTE* unit)
{
    CLayerDoc* doc = GetDocument();
    *system = doc->m_header.bCoordSys;
    *unit = doc->m_header.bUnit;
}

void CLayerView::DrawLayer(CDC* pDC, CLayerDoc* pDoc)
{
    DrawRegions(pDC, pDoc);
    DrawLines(pDC, pDoc);
    DrawPoints(pDC, pDoc);
    DrawTexts(pDC, pDoc);
}

// --- regions ---------------------------------------------------------------------

void CLayerView::DrawRegions(CDC* pDC, CLayerDoc* pDoc)
{
    const WORD flags = pDoc->m_header.wDisplayFlags;
    const double minX = m_rcWorld.left;
    const double minY = m_rcWorld.top;
    const double scale = GetScale();
    int oldRop = 0;
    {
        BlockLock table(&pDoc->m_blocks[BLOCK_REGIONS]);
        BlockLock vertices(&pDoc->m_blocks[BLOCK_REGION_VERTICES]);
        BlockLock overrides(&pDoc->m_blocks[BLOCK_REGION_STYLES]);
        if (!table.Ok() || !vertices.Ok() || !overrides.Ok())
            return;
        if (flags & LAYER_FILL_ROP)
            oldRop = pDC->SetROP2(R2_MASKPEN);
        if ((flags & LAYER_SHOW_REGIONS) && (flags & LAYER_SHOW_OVERRIDES)) {
            ForEachOverride<REGION_STYLE>(
                table, pDoc->m_header.dwRegionCount, overrides, pDoc->m_header.dwRegionStyleCount,
                OverridesOf<REGION_STYLE>(pDoc, TABLE_REGIONS, BLOCK_REGION_STYLES, pDoc->m_header.dwRegionStyleCount, table,
                                          overrides), [&](const OBJECT_RECORD& record, const REGION_STYLE& style) {
                    if (IsSmall(record, scale)) {
                        pDC->SetPixel(WorldToDevice(record.x1, minX, scale), WorldToDevice(record.y1, minY, scale),
                                      style.outline.crColor);
                    } else {
                        const bool vertexList = IsVertexList(record.wType);
                        const GRAPHIC_VERTEX* v = vertexList ? VerticesOf(record, vertices) : nullptr;
                        GRAPHIC_OBJECT object = ObjectOf(record);
                        if (flags & LAYER_FILL_REGIONS) {
                            HGDIOBJ oldPen = QLSelectObject(pDC->m_hDC, ::GetStockObject(NULL_PEN));
                            if (v)
                                FillPolygonWithBrush(pDC, minX, minY, scale, static_cast<int>(record.dwCount), v, &style, FALSE);
                            else if (!vertexList)
                                DrawRegionObjectWithBrush(pDC, minX, minY, scale, &object, &style, FALSE);
                            QLSelectObject(pDC->m_hDC, oldPen);
                        }
                        if (flags & LAYER_SHOW_REGION_OUTLINES) {
                            if (v)
                                DrawPolylineWithPen(pDC, minX, minY, scale, static_cast<int>(record.dwCount), v, &style.outline,
                                                    FALSE);
                            else if (!vertexList)
                                DrawLineObjectWithPen(pDC, minX, minY, scale, &object, &style.outline, FALSE);
                        }
                    }
                });
        }
    }
    if (flags & LAYER_FILL_REGIONS)
        FillRegionRecords(pDC, &pDoc->m_blocks[BLOCK_REGIONS], &pDoc->m_blocks[BLOCK_REGION_VERTICES],
                          pDoc->m_header.regionStyle, pDoc);
    if (flags & LAYER_FILL_ROP)
        pDC->SetROP2(oldRop);
    // Default outlines come after the raster operation is put back; the
    // outlines of overrides were drawn under it.
    if (flags & LAYER_SHOW_REGION_OUTLINES)
        DrawLineRecords(pDC, &pDoc->m_blocks[BLOCK_REGIONS], &pDoc->m_blocks[BLOCK_REGION_VERTICES],
                        pDoc->m_header.regionStyle.outline, pDoc);
}

void CLayerView::FillRegionRecords(CDC* pDC, CMemBlock* table, CMemBlock* vertices, REGION_STYLE style)
{
    FillRegionRecords(pDC, table, vertices, style, nullptr);
}

void CLayerView::FillRegionRecords(CDC* pDC, CMemBlock* table, CMemBlock* vertices, REGION_STYLE style,
                                   CLayerDoc* pDoc)
{
    BlockLock records(table);
    BlockLock points(vertices);
    if (!records.Ok() || !points.Ok())
        return;
    const double minX = m_rcWorld.left;
    const double minY = m_rcWorld.top;
    const double scale = GetScale();
    HGDIOBJ oldPen = QLSelectObject(pDC->m_hDC, ::GetStockObject(NULL_PEN));
    HBRUSH brush = CreateFillBrush(&style);
    HGDIOBJ oldBrush = pDC->SelectObject(brush);
    ForEachDrawable(records, MarkedRecords(pDoc, TABLE_REGIONS, records.Size() / sizeof(OBJECT_RECORD)), [&](const OBJECT_RECORD& record) {
        DrawRecord(
            pDC, record, points, minX, minY, scale, style.outline.crColor,
            [&](int n, const GRAPHIC_VERTEX* v) { DrawPolygon(pDC, minX, minY, scale, n, v, FALSE); },
            [&](GRAPHIC_OBJECT* object) { DrawRegionObject(pDC, minX, minY, scale, object, FALSE); });
    });
    QLSelectObject(pDC->m_hDC, oldPen);
    pDC->SelectObject(oldBrush);
    ::DeleteObject(brush);
}

// --- lines -----------------------------------------------------------------------

void CLayerView::DrawLines(CDC* pDC, CLayerDoc* pDoc)
{
    const WORD flags = pDoc->m_header.wDisplayFlags;
    if (!(flags & LAYER_SHOW_LINES))
        return;
    const double minX = m_rcWorld.left;
    const double minY = m_rcWorld.top;
    const double scale = GetScale();
    {
        BlockLock table(&pDoc->m_blocks[BLOCK_LINES]);
        BlockLock vertices(&pDoc->m_blocks[BLOCK_LINE_VERTICES]);
        BlockLock overrides(&pDoc->m_blocks[BLOCK_LINE_STYLES]);
        if (!table.Ok() || !vertices.Ok() || !overrides.Ok())
            return;
        if (flags & LAYER_SHOW_OVERRIDES) {
            ForEachOverride<LINE_STYLE>(
                table, pDoc->m_header.dwLineCount, overrides, pDoc->m_header.dwLineStyleCount,
                OverridesOf<LINE_STYLE>(pDoc, TABLE_LINES, BLOCK_LINE_STYLES, pDoc->m_header.dwLineStyleCount, table,
                                        overrides), [&](const OBJECT_RECORD& record, const LINE_STYLE& style) {
                    DrawRecord(
                        pDC, record, vertices, minX, minY, scale, style.crColor,
                        [&](int n, const GRAPHIC_VERTEX* v) {
                            DrawPolylineWithPen(pDC, minX, minY, scale, n, v, &style, FALSE);
                        },
                        [&](GRAPHIC_OBJECT* object) {
                            DrawLineObjectWithPen(pDC, minX, minY, scale, object, &style, FALSE);
                        });
                });
        }
    }
    DrawLineRecords(pDC, &pDoc->m_blocks[BLOCK_LINES], &pDoc->m_blocks[BLOCK_LINE_VERTICES], pDoc->m_header.lineStyle,
                    pDoc);
}

void CLayerView::DrawLineRecords(CDC* pDC, CMemBlock* table, CMemBlock* vertices, LINE_STYLE style)
{
    DrawLineRecords(pDC, table, vertices, style, nullptr);
}

void CLayerView::DrawLineRecords(CDC* pDC, CMemBlock* table, CMemBlock* vertices, LINE_STYLE style,
                                 CLayerDoc* pDoc)
{
    BlockLock records(table);
    BlockLock points(vertices);
    if (!records.Ok() || !points.Ok())
        return;
    const double minX = m_rcWorld.left;
    const double minY = m_rcWorld.top;
    const double scale = GetScale();
    HPEN pen = QLCreatePen(style.nPenStyle, style.nWidth, style.crColor, style.fScale);
    HGDIOBJ oldPen = QLSelectObject(pDC->m_hDC, pen);
    const int t = pDoc && table == &pDoc->m_blocks[BLOCK_REGIONS] ? TABLE_REGIONS : TABLE_LINES;
    ForEachDrawable(records, MarkedRecords(pDoc, t, records.Size() / sizeof(OBJECT_RECORD)), [&](const OBJECT_RECORD& record) {
        DrawRecord(
            pDC, record, points, minX, minY, scale, style.crColor,
            [&](int n, const GRAPHIC_VERTEX* v) { DrawPolyline(pDC, minX, minY, scale, n, v, FALSE); },
            [&](GRAPHIC_OBJECT* object) { DrawLineObject(pDC, minX, minY, scale, object, FALSE); });
    });
    QLSelectObject(pDC->m_hDC, oldPen);
    QLDeleteObject(pen);
}

// --- points ----------------------------------------------------------------------

void CLayerView::DrawPoints(CDC* pDC, CLayerDoc* pDoc)
{
    const WORD flags = pDoc->m_header.wDisplayFlags;
    if (!(flags & LAYER_SHOW_POINTS))
        return;
    if (flags & LAYER_SHOW_OVERRIDES) {
        BlockLock table(&pDoc->m_blocks[BLOCK_POINTS]);
        BlockLock overrides(&pDoc->m_blocks[BLOCK_POINT_STYLES]);
        if (!table.Ok() || !overrides.Ok())
            return;
        ForEachOverride<POINT_STYLE>(table, pDoc->m_header.dwPointCount, overrides, pDoc->m_header.dwPointStyleCount,
                                     OverridesOf<POINT_STYLE>(pDoc, TABLE_POINTS, BLOCK_POINT_STYLES,
                                                              pDoc->m_header.dwPointStyleCount, table, overrides),
                                     [&](const OBJECT_RECORD& record, const POINT_STYLE& style) {
                                         GRAPHIC_OBJECT object = ObjectOf(record);
                                         DrawPointSymbol(pDC, m_rcWorld.left, m_rcWorld.top, GetScale(), &object,
                                                         &style);
                                     });
    }
    switch (pDoc->m_header.pointStyle.bKind & POINT_KIND_MASK) {
    case POINT_KIND_CIRCLE: DrawPointCircles(pDC, pDoc); break;
    case POINT_KIND_BITMAP: DrawPointBitmaps(pDC, pDoc); break;
    case POINT_KIND_SYMBOL: DrawPointLibrarySymbols(pDC, pDoc); break;
    case POINT_KIND_FONT: DrawPointFontChars(pDC, pDoc); break;
    default: break;
    }
}

namespace {

// Runs `draw` with the device position of every point that a default pass
// draws: not deleted, in view, not drawn by its override, and without the
// y2 mark that keeps it to its own style.
template <class Draw>
void ForEachDefaultPoint(CLayerDoc* doc, Draw draw)
{
    BlockLock table(&doc->m_blocks[BLOCK_POINTS]);
    if (!table.Ok())
        return;
    const DWORD count = RecordsIn(table, doc->m_header.dwPointCount, sizeof(OBJECT_RECORD));
    const OBJECT_RECORD* records = table.As<OBJECT_RECORD>();
    auto drawOne = [&](DWORD i) {
        if (Drawable(records[i]) && records[i].y2 != HiddenPointMark)
            draw(records[i]);
    };
    ForEachRecordIndex(count, MarkedRecords(doc, TABLE_POINTS, count), drawOne);
}

} // namespace

void CLayerView::DrawPointCircles(CDC* pDC, CLayerDoc* pDoc)
{
    if (s_drawingCircles)
        return;
    BusyFlag busy(s_drawingCircles);
    const POINT_STYLE& style = pDoc->m_header.pointStyle;
    const int size = PointSymbolSize(style, GetScale());
    HPEN pen = ::CreatePen(PS_SOLID, 1, style.crColor);
    HBRUSH brush = ::CreateSolidBrush(style.crColor);
    HGDIOBJ oldPen = pDC->SelectObject(pen);
    HGDIOBJ oldBrush = pDC->SelectObject(brush);
    ForEachDefaultPoint(pDoc, [&](const OBJECT_RECORD& record) {
        const LONG x = WorldToDevice(record.x1, m_rcWorld.left, GetScale());
        const LONG y = WorldToDevice(record.y1, m_rcWorld.top, GetScale());
        pDC->Ellipse(x - size, y - size, x + size, y + size);
    });
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
    ::DeleteObject(brush);
    ::DeleteObject(pen);
}

void CLayerView::DrawPointBitmaps(CDC* pDC, CLayerDoc* pDoc)
{
    if (s_drawingBitmaps)
        return;
    BusyFlag busy(s_drawingBitmaps);
    const POINT_STYLE& style = pDoc->m_header.pointStyle;
    const int size = PointSymbolSize(style, GetScale());
    CString path;
    CFile file;
    const bool open = BitmapPathInFolder(g_szSymbolDir, style.param.szBitmapName, sizeof style.param.szBitmapName,
                                         &path) &&
                      file.Open(path, CFile::modeRead | CFile::shareExclusive | CFile::typeBinary);
    HPEN pen = ::CreatePen(PS_SOLID, 1, style.crColor);
    HGDIOBJ oldPen = pDC->SelectObject(pen);
    ForEachDefaultPoint(pDoc, [&](const OBJECT_RECORD& record) {
        const LONG x = WorldToDevice(record.x1, m_rcWorld.left, GetScale());
        const LONG y = WorldToDevice(record.y1, m_rcWorld.top, GetScale());
        if (!open || !DrawDib(pDC, x, y, size, &file, DIB_MODE_CENTRE))
            pDC->Ellipse(x - size, y - size, x + size, y + size);
    });
    pDC->SelectObject(oldPen);
    ::DeleteObject(pen);
    if (open)
        file.Abort();
}

void CLayerView::DrawPointLibrarySymbols(CDC* pDC, CLayerDoc* pDoc)
{
    if (s_drawingLibrarySymbols)
        return;
    BusyFlag busy(s_drawingLibrarySymbols);
    const POINT_STYLE& style = pDoc->m_header.pointStyle;
    const int size = PointSymbolSize(style, GetScale());
    HPEN pen = QLCreatePen(0, 1, style.crColor, 1.0f);
    HGDIOBJ oldPen = QLSelectObject(pDC->m_hDC, pen);
    // The program keeps no symbol library: library symbols show as circles.
    ForEachDefaultPoint(pDoc, [&](const OBJECT_RECORD& record) {
        const LONG x = WorldToDevice(record.x1, m_rcWorld.left, GetScale());
        const LONG y = WorldToDevice(record.y1, m_rcWorld.top, GetScale());
        pDC->Ellipse(x - size, y - size, x + size, y + size);
    });
    QLSelectObject(pDC->m_hDC, oldPen);
    QLDeleteObject(pen);
}

void CLayerView::DrawPointFontChars(CDC* pDC, CLayerDoc* pDoc)
{
    if (s_drawingFontChars)
        return;
    BusyFlag busy(s_drawingFontChars);
    const POINT_STYLE& style = pDoc->m_header.pointStyle;
    const double scale = GetScale();
    const int height = std::max(RoundHalfAwayFromZero(style.nSize * PointSizeFactor(style, scale)), 1);
    const LOGFONT lf = SymbolFontOf(style, height);
    HFONT font = ::CreateFontIndirect(&lf);
    HGDIOBJ oldFont = pDC->SelectObject(font);
    const COLORREF oldColour = pDC->SetTextColor(style.crColor);
    const char ch = static_cast<char>(style.param.font.bChar);
    const CSize cell = pDC->GetTextExtent(&ch, 1);
    int ox = 0;
    int oy = 0;
    FontSymbolOffset(cell.cx, cell.cy / 2, lf.lfEscapement, &ox, &oy);
    ForEachDefaultPoint(pDoc, [&](const OBJECT_RECORD& record) {
        const LONG x = SaturateToDevice((record.x1 - m_rcWorld.left) * scale + ox);
        const LONG y = SaturateToDevice((record.y1 - m_rcWorld.top) * scale - oy);
        pDC->TextOut(x, y, &ch, 1);
    });
    pDC->SetTextColor(oldColour);
    pDC->SelectObject(oldFont);
    ::DeleteObject(font);
}

// --- texts -----------------------------------------------------------------------

void CLayerView::DrawTexts(CDC* pDC, CLayerDoc* pDoc)
{
    if (!(pDoc->m_header.wDisplayFlags & LAYER_SHOW_TEXTS))
        return;
    BlockLock table(&pDoc->m_blocks[BLOCK_TEXTS]);
    BlockLock data(&pDoc->m_blocks[BLOCK_TEXT_DATA]);
    if (!table.Ok() || !data.Ok())
        return;
    const DWORD count = RecordsIn(table, pDoc->m_header.dwTextCount, sizeof(OBJECT_RECORD));
    const OBJECT_RECORD* records = table.As<OBJECT_RECORD>();
    auto drawOne = [&](DWORD i) {
        const OBJECT_RECORD& record = records[i];
        if ((record.wType & (OBJ_DELETED | OBJ_IN_VIEW)) != OBJ_IN_VIEW)
            return;
        if (const BYTE* text = TextDataOf(record, data))
            DrawTextRecord(pDC, m_rcWorld.left, m_rcWorld.top, GetScale(), &record, text, FALSE);
    };
    ForEachRecordIndex(count, MarkedRecords(pDoc, TABLE_TEXTS, count), drawOne);
}

// --- visibility ------------------------------------------------------------------

namespace {

// The in-view tests of the three kinds of table.
bool PointInView(const CDoubleRect& w, const OBJECT_RECORD& r)
{
    return w.left <= r.x1 && r.x1 <= w.right && w.top <= r.y1 && r.y1 <= w.bottom;
}

bool BoxInView(const CDoubleRect& w, const OBJECT_RECORD& r)
{
    return r.x2 >= w.left && r.x1 <= w.right && r.y2 >= w.top && r.y1 <= w.bottom;
}

bool TextInView(const CDoubleRect& w, const OBJECT_RECORD& r)
{
    // A text's box is its width and height at its reference scale; twice
    // the larger one around the anchor covers it at any rotation.
    const double width = r.x2, height = r.y2;
    const double m = std::max(width, height);
    return r.x1 + 2 * m >= w.left && r.x1 - 2 * m <= w.right && r.y1 + 2 * m >= w.top && r.y1 - 2 * m <= w.bottom;
}

// The share of a layer's extent that the window holds, from 0 to 1; an
// extent without width or height counts by its other side.
double ExtentShareInView(CLayerDoc* doc, const CDoubleRect& w)
{
    auto share = [](double low, double high, double from, double to) {
        const double overlap = std::min(high, to) - std::max(low, from);
        if (!(high > low))
            return low >= from && low <= to ? 1.0 : 0.0;
        return overlap > 0.0 ? overlap / (high - low) : 0.0;
    };
    return share(doc->GetMinX(), doc->GetMaxX(), w.left, w.right)
           * share(doc->GetMinY(), doc->GetMaxY(), w.top, w.bottom);
}

// Whether a window holds so much of a table that walking all its records in
// table order costs less than visiting its candidates through the index: a
// quarter of the records, or before the table is indexed, a quarter of the
// layer's extent.
bool WalkCostsLess(const LayerSpatialIndex& index, CLayerDoc* doc, int table, DWORD count,
                   const CDoubleRect& window)
{
    constexpr std::size_t WalkShare = 4;
    if (index.IsPrepared(table, count))
        return index.CountCandidates(table, window) * WalkShare > count;
    return ExtentShareInView(doc, window) * WalkShare > 1.0;
}

// Marks a table of a layer that has an index as a walk over every record
// would: the records marked last lose their marks, and of the records the
// index offers, those in view get the in-view mark. Deleted records take
// part only with `deletedToo` (points). False when the table is to be
// walked: the layer has no index, or the window holds most of the table.
template <class InView>
bool MarkThroughIndex(CLayerDoc* doc, int table, const CDoubleRect& window, bool deletedToo, InView inView)
{
    LayerSpatialIndex* index = doc->m_pSpatialIndex.get();
    if (!index)
        return false;
    BlockLock lock(doc->GetTableBlock(table));
    if (!lock.Ok())
        return true;
    const DWORD count = RecordsIn(lock, *doc->GetRecordCountField(table), sizeof(OBJECT_RECORD));
    OBJECT_RECORD* records = lock.As<OBJECT_RECORD>();
    if (WalkCostsLess(*index, doc, table, count, window)) {
        index->SetMarkedEverywhere(table);
        return false;
    }
    const bool markedEverywhere = index->MarkedEverywhere(table);
    if (!index->Prepare(table, records, count))
        return false;
    auto takesPart = [&](const OBJECT_RECORD& r) { return deletedToo || !(r.wType & OBJ_DELETED); };
    auto clear = [&](DWORD i) {
        if (takesPart(records[i]))
            records[i].wType &= static_cast<WORD>(~(OBJ_IN_VIEW | OBJ_DRAWN_STYLED));
    };
    if (markedEverywhere) {
        for (DWORD i = 0; i < count; ++i)
            clear(i);
    } else {
        for (DWORD i : index->Marked(table))
            if (i < count)
                clear(i);
    }
    std::vector<DWORD> marked;
    index->ForEachCandidate(table, window, [&](DWORD i) {
        if (i >= count || !takesPart(records[i]) || !inView(window, records[i]))
            return;
        records[i].wType = static_cast<WORD>((records[i].wType | OBJ_IN_VIEW) & ~OBJ_DRAWN_STYLED);
        marked.push_back(i);
    });
    index->SetMarked(table, std::move(marked));
    return true;
}

} // namespace

void CLayerView::MarkVisibleObjects(CLayerDoc* pDoc)
{
    CLayerDoc* doc = pDoc ? pDoc : GetDocument();
    if (!doc)
        return;
    MarkPointsVisible(doc);
    if (!MarkThroughIndex(doc, TABLE_LINES, m_rcWorld, false, BoxInView))
        MarkLinesOrRegionsVisible(&doc->m_blocks[BLOCK_LINES], doc->m_header.dwLineCount);
    if (!MarkThroughIndex(doc, TABLE_REGIONS, m_rcWorld, false, BoxInView))
        MarkLinesOrRegionsVisible(&doc->m_blocks[BLOCK_REGIONS], doc->m_header.dwRegionCount);
    MarkTextsVisible(doc);
}

void CLayerView::MarkPointsVisible(CLayerDoc* pDoc)
{
    if (MarkThroughIndex(pDoc, TABLE_POINTS, m_rcWorld, true, PointInView))
        return;
    BlockLock table(&pDoc->m_blocks[BLOCK_POINTS]);
    if (!table.Ok())
        return;
    const DWORD count = RecordsIn(table, pDoc->m_header.dwPointCount, sizeof(OBJECT_RECORD));
    OBJECT_RECORD* records = table.As<OBJECT_RECORD>();
    for (DWORD i = 0; i < count; ++i) {
        OBJECT_RECORD& r = records[i];
        r.wType &= static_cast<WORD>(~(OBJ_IN_VIEW | OBJ_DRAWN_STYLED));
        if (PointInView(m_rcWorld, r))
            r.wType |= OBJ_IN_VIEW;
    }
}

void CLayerView::MarkLinesOrRegionsVisible(CMemBlock* table, DWORD count)
{
    MarkLiveRecords(table, count, [&](const OBJECT_RECORD& r) { return BoxInView(m_rcWorld, r); });
}

void CLayerView::MarkTextsVisible(CLayerDoc* pDoc)
{
    if (MarkThroughIndex(pDoc, TABLE_TEXTS, m_rcWorld, false, TextInView))
        return;
    MarkLiveRecords(&pDoc->m_blocks[BLOCK_TEXTS], pDoc->m_header.dwTextCount,
                    [&](const OBJECT_RECORD& r) { return TextInView(m_rcWorld, r); });
}

// The edit document's selection: snapping and picking, selecting by area
// and by id, and reading what is selected.

#include "engine/documents/CEditLayerDoc.h"

#include "engine/blocks/BlockLock.h"
#include "engine/records/editlayerrecords.h"
#include "engine/geometry/geometry.h"
#include "engine/geometry/hittest.h"

#include "platform/base/CException.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr double PickTolerancePixels = 5.0;  // a hit that stops the scan
constexpr double PickLimitPixels = 8.0;      // the farthest a point may be picked
// Ends the snapping scan early but doesn't limit it: FindNearestObject still gives back a farther
// candidate when nothing lies this close.
constexpr double SnapStopPixels = 5.0;
constexpr double TextPickReach = 1.4;   // texts farther than this x their size are not tried
constexpr double TextSelectReach = 2.0; // the same for rectangle selection
// Size of the box arrays handed to GetTextLabelBox, and the vertex count with which PointInPolygon
// and NearestManhattan then read them.
constexpr int LabelBoxVertices = 5;

// Distance to the closest vertex, not to the closest edge: a point halfway along a long edge can
// still be far off. With a count of 0 the result stays DBL_MAX.
double NearestManhattan(const GRAPHIC_VERTEX* v, int count, double x, double y)
{
    double best = DBL_MAX;
    for (int i = 0; i < count; ++i)
        best = std::min(best, Manhattan(v[i].x, v[i].y, x, y));
    return best;
}

// Null for a record that is no vertex list, which is how rectangles and ellipses drop out of the
// vertex loops; callers test the result before using it. The pointer leads into the locked data,
// so `data` must outlive its use.
const GRAPHIC_VERTEX* VerticesOf(const BlockLock& data, const OBJECT_RECORD& r)
{
    return IsVertexList(r.wType) ? reinterpret_cast<const GRAPHIC_VERTEX*>(DataOf(data, r)) : nullptr;
}

// A working object that stands for a record without data: rectangles and
// ellipses, whose outline the geometry generates from the box.
GRAPHIC_OBJECT ShapeObject(const OBJECT_RECORD& r)
{
    GRAPHIC_OBJECT object;
    // Zeroing leaves the data descriptor empty, so the callers here let the object go without
    // freeing it.
    std::memset(&object, 0, sizeof object);
    object.record = r;
    return object;
}

// Compares the record's stored box with a rectangle, edges included: a box from 0 to 10 meets a
// rectangle from 10 to 20. Both must have their smaller coordinates first. Not for texts, whose x2
// and y2 hold a width and a height.
bool BoxMeetsRect(const OBJECT_RECORD& r, double minX, double minY, double maxX, double maxY)
{
    return r.x1 <= maxX && r.x2 >= minX && r.y1 <= maxY && r.y2 >= minY;
}

} // namespace

// Turns a record type into its bit in the selection kinds. An unknown type gives 0, so or-ing the
// result in changes nothing.
DWORD SelectionKindOf(BYTE type)
{
    switch (type) {
    case TYPE_POINT:
        return KIND_POINT;
    case TYPE_RECT_LINE:
        return KIND_RECT_LINE;
    case TYPE_ELLIPSE_LINE:
        return KIND_ELLIPSE_LINE;
    case TYPE_POLYLINE:
        return KIND_POLYLINE;
    case TYPE_RECT_REGION:
        return KIND_RECT_REGION;
    case TYPE_ELLIPSE_REGION:
        return KIND_ELLIPSE_REGION;
    case TYPE_POLYGON:
        return KIND_POLYGON;
    case TYPE_TEXT:
        return KIND_TEXT;
    default:
        return 0;
    }
}

// ---- 15-17: snapping, picking, selecting by area --------------------------------------

double CEditLayerDoc::FindNearestObject(double* x, double* y, double scale)
{
    // Pixels divided by the scale give layer units: at scale 2 the scan stops at a candidate
    // nearer than 2.5 units.
    const double stop = SnapStopPixels / scale;
    const double px = *x;
    const double py = *y;
    // With no candidate at all, the position goes back as it came and the result is DBL_MAX, so a
    // caller can tell that nothing was found.
    double best = DBL_MAX;
    double bx = px, by = py;
    bool done = false;
    auto consider = [&](double cx, double cy) {
        const double d = Manhattan(cx, cy, px, py);
        // Strictly less, so of two candidates at the same distance the one met first is kept. That
        // makes the order of the tables matter: points, lines, regions, then texts.
        if (d < best) {
            best = d;
            bx = cx;
            by = cy;
        }
        // The first candidate within the stop distance ends all the loops below. At scale 2, a
        // point 2 units away wins even over a text anchor 1 unit away, because the texts are then
        // never scanned.
        if (d < stop)
            done = true;
    };
    {
        BlockLock points(GetTableBlock(TABLE_POINTS));
        const OBJECT_RECORD* r = points.As<OBJECT_RECORD>();
        for (DWORD i = 0, n = points.Size() / RecordSize; i < n && !done; ++i)
            if (IsPickable(r[i]))
                consider(r[i].x1, r[i].y1);
    }
    for (int t : {TABLE_LINES, TABLE_REGIONS}) {
        BlockLock table(GetTableBlock(t));
        BlockLock data(GetDataBlock(t));
        const OBJECT_RECORD* r = table.As<OBJECT_RECORD>();
        for (DWORD i = 0, n = table.Size() / RecordSize; i < n && !done; ++i) {
            if (!IsPickable(r[i]))
                continue;
            const GRAPHIC_VERTEX* v = VerticesOf(data, r[i]);
            // Rectangles and ellipses have no vertex list, so v is null and they offer nothing to
            // snap to.
            for (DWORD j = 0; v && j < r[i].dwCount && !done; ++j)
                consider(v[j].x, v[j].y);
        }
    }
    {
        // A text is snapped to by its anchor in x1, y1 alone; its label box plays no part here.
        BlockLock texts(GetTableBlock(TABLE_TEXTS));
        const OBJECT_RECORD* r = texts.As<OBJECT_RECORD>();
        for (DWORD i = 0, n = texts.Size() / RecordSize; i < n && !done; ++i)
            if (IsPickable(r[i]))
                consider(r[i].x1, r[i].y1);
    }
    *x = bx;
    *y = by;
    return best;
}

// A pick's end: the record found (none when `hit` is negative) is selected
// and its index given back.
int CEditLayerDoc::SelectPicked(CMemBlock* table, int hit, int* index)
{
    if (hit < 0)
        return -1;
    *index = hit;
    // Passes on SelectRecord's answer: 1 for a newly selected record, 2 for one that already was,
    // -1 on failure.
    return SelectRecord(table, hit);
}

// Selects one record by setting its state bit and appending its id to m_selectedIds; the two must
// stay in step. It doesn't touch m_dwSelectionKinds, so the caller has to add the kind. Callers
// such as PickLine already hold a lock on the same table, and this one nests inside it.
int CEditLayerDoc::SelectRecord(CMemBlock* table, int index)
{
    BlockLock lock(table);
    if (!lock.Ok() || index < 0 || static_cast<DWORD>(index) >= lock.Size() / RecordSize)
        return -1;
    OBJECT_RECORD& record = lock.As<OBJECT_RECORD>()[index];
    // The bit guards against listing an id twice: a record already selected is reported as 2 and
    // not appended again.
    if (record.wType & OBJ_SELECTED)
        return 2;
    // The id goes in before the bit is set, so running out of memory leaves the record neither
    // listed nor marked.
    try {
        m_selectedIds.Add(record.dwId);
    } catch (CMemoryException&) {
        return -1;
    }
    record.wType |= OBJ_SELECTED;
    return 1;
}

// Can only add bits. After a deselection the kinds have to be rebuilt with
// UpdateSelectionKinds(0), as another selected object may share the kind that went.
void CEditLayerDoc::AddSelectionKind(const OBJECT_RECORD* record)
{
    m_dwSelectionKinds |= SelectionKindOf(GetObjectType(record->wType));
}

// Works in two ways: nonzero flags are merged into the kinds, while 0 rebuilds the kinds from the
// ids still in m_selectedIds. For a rebuild, the id list must therefore be up to date before the
// call.
DWORD CEditLayerDoc::UpdateSelectionKinds(DWORD flags)
{
    if (flags) {
        m_dwSelectionKinds |= flags;
        return m_dwSelectionKinds;
    }
    m_dwSelectionKinds = 0;
    // Once every kind is present, further ids can't change the result, so a large mixed selection
    // is rarely walked to its end.
    for (int k = m_selectedIds.GetSize() - 1; k >= 0 && m_dwSelectionKinds != KIND_ALL; --k) {
        const DWORD id = m_selectedIds[k];
        OBJECT_RECORD record;
        // An id whose record isn't found stays in the list but contributes no kind.
        if (FindInTable(GetIdTable(id), id, &record) >= 0)
            AddSelectionKind(&record);
    }
    return m_dwSelectionKinds;
}

int CEditLayerDoc::PickPoint(double x, double y, double scale, int* index)
{
    CMemBlock* table = GetTableBlock(TABLE_POINTS);
    BlockLock lock(table);
    const OBJECT_RECORD* r = lock.As<OBJECT_RECORD>();
    const DWORD count = lock.Size() / RecordSize;
    if (count == 0)
        return -1;
    const double tol = PickTolerancePixels / scale;
    // Two distances steer the search: at scale 2 a point may be picked from up to 4 units away,
    // and one within 2.5 units ends the scan.
    const int hit = NearestRecord(r, count, PickLimitPixels / scale, tol,
                                  [&](const OBJECT_RECORD& rec) { return Manhattan(rec.x1, rec.y1, x, y); });
    return SelectPicked(table, hit, index);
}

int CEditLayerDoc::PickLine(double x, double y, double scale, int* index)
{
    CMemBlock* table = GetTableBlock(TABLE_LINES);
    BlockLock lock(table);
    BlockLock data(GetDataBlock(TABLE_LINES));
    const OBJECT_RECORD* r = lock.As<OBJECT_RECORD>();
    const DWORD count = lock.Size() / RecordSize;
    const double tol = PickTolerancePixels / scale;
    // A square of twice the tolerance around the position: at scale 2 and x = 100 it spans 97.5 to
    // 102.5. The top is the smaller y, as BoxMeetsRect expects.
    const CDoubleRect pick(x - tol, y - tol, x + tol, y + tol);
    // Takes the first line in table order that passes through the square, without comparing
    // distances. The box test comes first because it needs no vertex data.
    for (DWORD i = 0; i < count; ++i) {
        if (!IsPickable(r[i]) || !BoxMeetsRect(r[i], pick.left, pick.top, pick.right, pick.bottom))
            continue;
        bool hit = false;
        if (IsVertexList(r[i].wType)) {
            const GRAPHIC_VERTEX* v = VerticesOf(data, r[i]);
            hit = v && PolylineIntersectsRect(pick, v, static_cast<int>(r[i].dwCount), nullptr, nullptr);
        } else if (IsShapeObject(r[i].wType)) {
            GRAPHIC_OBJECT shape = ShapeObject(r[i]);
            // A negative distance means that the shape was missed; zero or more counts as a hit.
            hit = GraphicObjectDistance(&shape, x, y, scale) >= 0.0;
        }
        if (hit) {
            *index = static_cast<int>(i);
            return SelectRecord(table, static_cast<int>(i));
        }
    }
    return -1;
}

int CEditLayerDoc::PickRegion(double x, double y, double scale, BOOL regionEdge, int* index)
{
    CMemBlock* table = GetTableBlock(TABLE_REGIONS);
    BlockLock lock(table);
    BlockLock data(GetDataBlock(TABLE_REGIONS));
    const OBJECT_RECORD* r = lock.As<OBJECT_RECORD>();
    const DWORD count = lock.Size() / RecordSize;
    const double tol = PickTolerancePixels / scale;
    const CDoubleRect pick(x - tol, y - tol, x + tol, y + tol);
    // The lambda rates each region, with -1 for a miss. DBL_MAX as the limit means that a region
    // is never refused for its distance, since a position deep inside a large one may be far from
    // all its vertices.
    const int hit = NearestRecord(r, count, DBL_MAX, tol, [&](const OBJECT_RECORD& rec) {
        // The position itself must lie in the region's box, with no tolerance added, so a click
        // just outside the box misses even when picking by the edge.
        if (!(rec.x1 <= x && x <= rec.x2 && rec.y1 <= y && y <= rec.y2))
            return -1.0;
        double d = -1.0;
        if (IsVertexList(rec.wType)) {
            const GRAPHIC_VERTEX* v = VerticesOf(data, rec);
            const int n = static_cast<int>(rec.dwCount);
            if (!v)
                return -1.0;
            // Without regionEdge the position must be inside the polygon, and the distance to its
            // nearest vertex decides between overlapping regions. If it is 30 units from a vertex
            // of one and 12 from a vertex of the other, the second rates closer.
            if (!regionEdge) {
                if (PointInPolygon(x, y, v, n) == POLY_INSIDE)
                    d = NearestManhattan(v, n, x, y);
            } else if (PolylineIntersectsRect(pick, v, n, nullptr, nullptr)) {
                // An outline that meets the pick square gets the best possible rating, however far
                // off its vertices are.
                d = 0.0;
            }
        } else if (IsShapeObject(rec.wType)) {
            GRAPHIC_OBJECT shape = ShapeObject(rec);
            // Rectangles and ellipses are rated the same way whether or not regionEdge is set.
            d = GraphicObjectDistance(&shape, x, y, scale);
        }
        return d;
    });
    return SelectPicked(table, hit, index);
}

int CEditLayerDoc::PickText(double x, double y, double scale, int* index)
{
    CMemBlock* table = GetTableBlock(TABLE_TEXTS);
    BlockLock lock(table);
    BlockLock data(GetDataBlock(TABLE_TEXTS));
    const OBJECT_RECORD* r = lock.As<OBJECT_RECORD>();
    const DWORD count = lock.Size() / RecordSize;
    const double tol = PickTolerancePixels / scale;
    double bestCorner = DBL_MAX;
    int hit = -1;
    for (DWORD i = 0; i < count; ++i) {
        const OBJECT_RECORD& rec = r[i];
        if (!IsPickable(rec))
            continue;
        const double width = rec.x2, height = rec.y2;
        // A cheap test before the text data is read and its box worked out. A text 10 wide and 4
        // high is tried only if its anchor is within 14 units of the position on both axes.
        const double reach = TextPickReach * std::max(width, height);
        if (std::fabs(rec.x1 - x) > reach || std::fabs(rec.y1 - y) > reach)
            continue;
        const BYTE* text = DataOf(data, rec);
        if (!text)
            continue;
        GRAPHIC_VERTEX box[LabelBoxVertices];
        // The box depends on the scale, so it is worked out for each pick rather than read from
        // the record.
        GetTextLabelBox(&rec, text, scale, box, LabelBoxVertices, nullptr);
        if (PointInPolygon(x, y, box, LabelBoxVertices) != POLY_INSIDE)
            continue;
        hit = static_cast<int>(i);
        bestCorner = std::min(bestCorner, NearestManhattan(box, LabelBoxVertices, x, y));
        if (bestCorner < tol)
            break;
    }
    return SelectPicked(table, hit, index);
}

// Tries the shown tables in the order points, lines, texts, regions, and goes on only while
// nothing has been picked. Regions come last because they cover area and would otherwise take
// clicks meant for what lies on them. The picked record is selected, then loaded into `out`.
int CEditLayerDoc::PickObject(GRAPHIC_OBJECT* out, double* x, double* y, double scale, BOOL regionEdge)
{
    const WORD flags = m_header.wDisplayFlags;
    int table = -1;
    int index = -1;
    int result = -1;
    if (flags & LAYER_SHOW_POINTS) {
        table = TABLE_POINTS;
        result = PickPoint(*x, *y, scale, &index);
    }
    if (result < 0 && (flags & LAYER_SHOW_LINES)) {
        table = TABLE_LINES;
        result = PickLine(*x, *y, scale, &index);
    }
    if (result < 0 && (flags & LAYER_SHOW_TEXTS)) {
        table = TABLE_TEXTS;
        result = PickText(*x, *y, scale, &index);
    }
    // Compared with the whole mask, not just tested for nonzero: if the mask has several bits,
    // regions count as shown only when all of them are set. SelectInRect uses the same test.
    if (result < 0 && (flags & LAYER_SHOW_REGIONS) == LAYER_SHOW_REGIONS) {
        table = TABLE_REGIONS;
        result = PickRegion(*x, *y, scale, regionEdge, &index);
    }
    if (result < 0)
        return -1;

    // Copied under a short lock of its own, after the pick, so the copy already carries the
    // selected bit.
    OBJECT_RECORD record;
    {
        BlockLock lock(GetTableBlock(table));
        record = lock.As<OBJECT_RECORD>()[index];
    }
    // The pick methods select the record but leave the kinds alone; without this step, deselecting
    // everything could pass over the record's table.
    AddSelectionKind(&record);
    // A memory failure leaves the picked object without its data.
    LoadObject(table, record, out, true);
    SnapToGraphicObject(out, *x, *y);
    // 1 when the object was newly selected, 2 when it already was, so a caller can tell a second
    // click on it from the first.
    return result;
}

int CEditLayerDoc::SelectPointsInRect(double minX, double minY, double maxX, double maxY)
{
    CMemBlock* table = GetTableBlock(TABLE_POINTS);
    BlockLock lock(table);
    const OBJECT_RECORD* r = lock.As<OBJECT_RECORD>();
    int selected = 0;
    for (DWORD i = 0, n = lock.Size() / RecordSize; i < n; ++i) {
        // Points on the rectangle's border count as inside.
        if (!IsPickable(r[i]) || r[i].x1 < minX || r[i].x1 > maxX || r[i].y1 < minY || r[i].y1 > maxY)
            continue;
        // Only newly selected records are counted. One that was selected before gives 2 and had
        // its kind added at that time.
        if (SelectRecord(table, static_cast<int>(i)) == 1) {
            AddSelectionKind(&r[i]);
            ++selected;
        }
    }
    return selected;
}

namespace {
// Lines and regions that meet a rectangle: a vertex list whose outline meets
// it, a rectangle or ellipse that crosses it; boxes rule out the rest first.
template <class Select>
int SelectOutlinesInRect(CMemBlock* table, CMemBlock* dataBlock, const CDoubleRect& rect, Select select)
{
    BlockLock lock(table);
    BlockLock data(dataBlock);
    const OBJECT_RECORD* r = lock.As<OBJECT_RECORD>();
    int selected = 0;
    for (DWORD i = 0, n = lock.Size() / RecordSize; i < n; ++i) {
        const OBJECT_RECORD& rec = r[i];
        // The stored box is compared first, so vertices are read only for records that could meet
        // the rectangle.
        if (!IsPickable(rec) || !BoxMeetsRect(rec, rect.left, rect.top, rect.right, rect.bottom))
            continue;
        bool meets = false;
        if (IsVertexList(rec.wType)) {
            const GRAPHIC_VERTEX* v = VerticesOf(data, rec);
            // Regions go by their outline as well: no test is made for a rectangle lying wholly
            // within a polygon.
            meets = v && PolylineIntersectsRect(rect, v, static_cast<int>(rec.dwCount), nullptr, nullptr);
        } else if (IsShapeObject(rec.wType)) {
            GRAPHIC_OBJECT shape = ShapeObject(rec);
            meets = GraphicObjectCrossesRect(&shape, rect.left, rect.top, rect.right, rect.bottom);
        }
        // `select` runs only for records that meet the rectangle. It does the selecting itself and
        // answers true when the record is to be counted.
        if (meets && select(static_cast<int>(i), rec))
            ++selected;
    }
    return selected;
}
} // namespace

int CEditLayerDoc::SelectLinesInRect(double minX, double minY, double maxX, double maxY)
{
    CMemBlock* table = GetTableBlock(TABLE_LINES);
    return SelectOutlinesInRect(table, GetDataBlock(TABLE_LINES), CDoubleRect(minX, minY, maxX, maxY),
                                [&](int i, const OBJECT_RECORD& rec) {
                                    // Records that were already selected, or couldn't be added,
                                    // are left out of the count.
                                    if (SelectRecord(table, i) != 1)
                                        return false;
                                    AddSelectionKind(&rec);
                                    return true;
                                });
}

int CEditLayerDoc::SelectRegionsInRect(double minX, double minY, double maxX, double maxY)
{
    CMemBlock* table = GetTableBlock(TABLE_REGIONS);
    return SelectOutlinesInRect(table, GetDataBlock(TABLE_REGIONS), CDoubleRect(minX, minY, maxX, maxY),
                                [&](int i, const OBJECT_RECORD& rec) {
                                    // As for lines, a result other than 1 means that nothing new
                                    // was selected.
                                    if (SelectRecord(table, i) != 1)
                                        return false;
                                    AddSelectionKind(&rec);
                                    return true;
                                });
}

int CEditLayerDoc::SelectTextsInRect(double minX, double minY, double maxX, double maxY, double scale)
{
    CMemBlock* table = GetTableBlock(TABLE_TEXTS);
    BlockLock lock(table);
    BlockLock data(GetDataBlock(TABLE_TEXTS));
    const OBJECT_RECORD* r = lock.As<OBJECT_RECORD>();
    int selected = 0;
    for (DWORD i = 0, n = lock.Size() / RecordSize; i < n; ++i) {
        const OBJECT_RECORD& rec = r[i];
        if (!IsPickable(rec))
            continue;
        const double width = rec.x2, height = rec.y2;
        // The rectangle is widened by this reach before the anchor is tested, since a label may
        // extend into it from an anchor outside. For a text 10 wide and 4 high the reach is 20, so
        // a rectangle from 0 to 100 lets through anchors from -20 to 120; the exact label test
        // follows.
        const double reach = TextSelectReach * std::max(width, height);
        if (rec.x1 < minX - reach || rec.x1 > maxX + reach || rec.y1 < minY - reach || rec.y1 > maxY + reach)
            continue;
        const BYTE* text = DataOf(data, rec);
        if (!text || !TextLabelCrossesRect(&rec, text, minX, minY, maxX, maxY, scale))
            continue;
        if (SelectRecord(table, static_cast<int>(i)) == 1) {
            AddSelectionKind(&rec);
            ++selected;
        }
    }
    return selected;
}

// Adds to the selection without clearing it first. Unlike PickObject it goes through all the shown
// tables, not just the first that yields something.
int CEditLayerDoc::SelectInRect(double minX, double minY, double maxX, double maxY, double scale)
{
    const WORD flags = m_header.wDisplayFlags;
    int selected = 0;
    if (flags & LAYER_SHOW_POINTS)
        selected += SelectPointsInRect(minX, minY, maxX, maxY);
    if (flags & LAYER_SHOW_LINES)
        selected += SelectLinesInRect(minX, minY, maxX, maxY);
    if ((flags & LAYER_SHOW_REGIONS) == LAYER_SHOW_REGIONS)
        selected += SelectRegionsInRect(minX, minY, maxX, maxY);
    if (flags & LAYER_SHOW_TEXTS)
        selected += SelectTextsInRect(minX, minY, maxX, maxY, scale);
    // -1 means that nothing new was selected, which is also the answer when everything in the
    // rectangle was selected already.
    return selected > 0 ? 1 : -1;
}

// ---- 25-30: selecting and deselecting by id --------------------------------------------

int CEditLayerDoc::SelectObjects(CDWordArray* ids, BOOL add)
{
    // Clearing has to come first, or the ids added below would be lost again.
    if (!add)
        DeselectObject(ID_ALL_SELECTED);
    // Ids that aren't found are passed over without a sign; the result is 1 either way.
    for (int k = 0; k < ids->GetSize(); ++k)
        SelectObject(ids->GetAt(k), 0);
    return 1;
}

// The id alone tells which table to search. The second parameter is ignored, and a record that was
// already selected also gives 1.
int CEditLayerDoc::SelectObject(DWORD id, int)
{
    const int t = GetIdTable(id);
    OBJECT_RECORD record;
    const int index = FindInTable(t, id, &record);
    if (index < 0)
        return -1;
    SelectRecord(GetTableBlock(t), index);
    AddSelectionKind(&record);
    return 1;
}

// Selects every record that isn't deleted, whether or not its table is shown; the display flags
// aren't consulted here.
int CEditLayerDoc::SelectAll()
{
    // The list is filled anew from the tables, so ids left in it would appear twice.
    m_selectedIds.RemoveAll();
    int result = 1;
    for (int t = TABLE_POINTS; t <= TABLE_TEXTS && result == 1; ++t) {
        BlockLock lock(GetTableBlock(t));
        OBJECT_RECORD* r = lock.As<OBJECT_RECORD>();
        for (DWORD i = 0, n = lock.Size() / RecordSize; i < n; ++i) {
            if (IsDeleted(r[i]))
                continue;
            try {
                m_selectedIds.Add(r[i].dwId);
            } catch (CMemoryException&) {
                result = -2;
                break;
            }
            r[i].wType |= OBJ_SELECTED;
        }
    }
    // Rebuilt after a memory failure too, so that the kinds describe the ids that did get in.
    UpdateSelectionKinds(0);
    return result;
}

int CEditLayerDoc::InvertSelection()
{
    m_selectedIds.RemoveAll();
    int result = 1;
    for (int t = TABLE_POINTS; t <= TABLE_TEXTS; ++t) {
        BlockLock lock(GetTableBlock(t));
        OBJECT_RECORD* r = lock.As<OBJECT_RECORD>();
        for (DWORD i = 0, n = lock.Size() / RecordSize; i < n; ++i) {
            // Read before the bit is cleared on the next line; afterwards the old state would be
            // gone. Of a selected, an unselected and a deleted record, just the unselected one
            // ends up selected.
            const bool select = !(r[i].wType & (OBJ_SELECTED | OBJ_DELETED));
            r[i].wType &= static_cast<WORD>(~OBJ_SELECTED);
            // After a memory failure the loop still runs on to clear the remaining bits, so no
            // record stays marked without its id in the list.
            if (!select || result != 1)
                continue;
            try {
                m_selectedIds.Add(r[i].dwId);
                r[i].wType |= OBJ_SELECTED;
            } catch (CMemoryException&) {
                result = -2;
            }
        }
    }
    UpdateSelectionKinds(0);
    return result;
}

// Clears just the record's bit. The caller must also take the id out of m_selectedIds and rebuild
// the kinds.
int CEditLayerDoc::DeselectRecord(DWORD id)
{
    const int t = GetIdTable(id);
    const int index = FindInTable(t, id, nullptr);
    if (index >= 0)
        SetRecordState(GetTableBlock(t), index, static_cast<WORD>(~OBJ_SELECTED), 2);
    return index;
}

// Removing the first match is enough, because SelectRecord doesn't list a marked record again. The
// other ids keep their order, on which the methods that look for the last selected object rely.
int CEditLayerDoc::RemoveSelectedId(DWORD id)
{
    for (int k = 0; k < m_selectedIds.GetSize(); ++k) {
        if (m_selectedIds[k] == id) {
            m_selectedIds.RemoveAt(k);
            return k;
        }
    }
    return -1;
}

// The object goes both ways: it names what to deselect and comes back holding the last object
// still selected, or all zeros if none is left. When its record isn't found it is left as it was.
int CEditLayerDoc::DeselectGraphicObject(GRAPHIC_OBJECT* object)
{
    m_dwSelectionKinds = 0;
    // Taken out first, because the object is freed before its successor is looked up.
    const DWORD id = object->record.dwId;
    const int index = DeselectRecord(id);
    if (index < 0) {
        // The other selected objects keep their kinds.
        UpdateSelectionKinds(0);
        return -1;
    }
    // Must come before the two lookups below, or the object just deselected could be counted and
    // handed back again.
    RemoveSelectedId(id);
    FreeGraphicObject(object);
    UpdateSelectionKinds(0);
    GetLastSelectedObject(object);
    return index;
}

void CEditLayerDoc::DeselectObjects(CDWordArray* ids)
{
    // Each call rebuilds the kinds from the whole selection, so the cost grows with both the
    // number of ids given and the number selected.
    for (int k = 0; k < ids->GetSize(); ++k)
        DeselectObject(ids->GetAt(k));
}

void CEditLayerDoc::DeselectObject(DWORD id)
{
    // Kept because clearing everything needs the old kinds to know which tables have marked
    // records.
    const DWORD before = m_dwSelectionKinds;
    m_dwSelectionKinds = 0;
    if (id != ID_ALL_SELECTED) {
        if (DeselectRecord(id) >= 0)
            RemoveSelectedId(id);
        // Recomputed also when the id was not found: the other selected
        // objects keep their kinds.
        UpdateSelectionKinds(0);
        return;
    }
    // Indexed by table number, so the order must follow that of the TABLE_ constants.
    static constexpr DWORD TableKinds[4] = {KIND_POINTS, KIND_LINES, KIND_REGIONS, KIND_TEXTS};
    for (int t = TABLE_POINTS; t <= TABLE_TEXTS; ++t) {
        // A table without a kind in the old mask is skipped unseen. Code that marks a record must
        // therefore also add its kind, or the mark would survive this clearing.
        if (!(before & TableKinds[t]))
            continue;
        BlockLock lock(GetTableBlock(t));
        OBJECT_RECORD* r = lock.As<OBJECT_RECORD>();
        for (DWORD i = 0, n = lock.Size() / RecordSize; i < n; ++i)
            r[i].wType &= static_cast<WORD>(~OBJ_SELECTED);
    }
    m_selectedIds.RemoveAll();
}

// ---- 31-49: counts and reading the selection -----------------------------------------

int CEditLayerDoc::GetObjectCount()
{
    // The sum of the header's record counts; the numbers in m_deletedRecords aren't taken off.
    return static_cast<int>(m_header.dwPointCount + m_header.dwLineCount + m_header.dwRegionCount
                            + m_header.dwTextCount);
}
int CEditLayerDoc::GetPointRecordCount() { return static_cast<int>(m_header.dwPointCount); }
int CEditLayerDoc::GetLineRecordCount() { return static_cast<int>(m_header.dwLineCount); }
int CEditLayerDoc::GetRegionRecordCount() { return static_cast<int>(m_header.dwRegionCount); }
int CEditLayerDoc::GetTextRecordCount() { return static_cast<int>(m_header.dwTextCount); }

// Counts ids, including those of deleted objects, which keep their place in the selection. It can
// therefore exceed the number of objects that can be loaded.
int CEditLayerDoc::GetSelectedCount() { return m_selectedIds.GetSize(); }

namespace {
// Sorts ids by the table that the id itself names, without looking at any record, so ids of
// deleted objects count here too.
int CountIdsOfTable(const CDWordArray& ids, int table)
{
    int n = 0;
    for (int k = 0; k < ids.GetSize(); ++k)
        if (GetIdTable(ids[k]) == table)
            ++n;
    return n;
}
} // namespace

int CEditLayerDoc::GetSelectedPointCount() { return CountIdsOfTable(m_selectedIds, TABLE_POINTS); }
int CEditLayerDoc::GetSelectedLineCount() { return CountIdsOfTable(m_selectedIds, TABLE_LINES); }
int CEditLayerDoc::GetSelectedRegionCount() { return CountIdsOfTable(m_selectedIds, TABLE_REGIONS); }
int CEditLayerDoc::GetSelectedTextCount() { return CountIdsOfTable(m_selectedIds, TABLE_TEXTS); }
// The stored mask, not a fresh computation; it is as current as the last AddSelectionKind or
// UpdateSelectionKinds call.
DWORD CEditLayerDoc::GetSelectionKinds() { return m_dwSelectionKinds; }

int CEditLayerDoc::GetSelectedObjects(GraphicObjectArray* out, int max)
{
    // With nothing selected, `out` keeps its old contents; otherwise they are freed before the new
    // objects go in.
    if (m_selectedIds.GetSize() == 0)
        return -1;
    FreeGraphicObjectArray(out);
    int delivered = 0;
    // Runs from the newest selection to the oldest: with ids 5, 7, 9 selected in that order and a
    // max of 2, objects 9 and 7 are delivered.
    for (int k = m_selectedIds.GetSize() - 1; k >= 0 && delivered < max; --k) {
        GRAPHIC_OBJECT object;
        std::memset(&object, 0, sizeof object);
        if (GetObjectById(&object, m_selectedIds[k]) < 0)
            break;
        try {
            // Once added, the object's data belongs to the array and is released with it; only
            // when adding fails is it freed here.
            out->Add(object);
        } catch (CMemoryException&) {
            FreeGraphicObject(&object);
            break;
        }
        ++delivered;
    }
    return delivered > 0 ? 1 : -1;
}

int CEditLayerDoc::GetLastSelectedObject(GRAPHIC_OBJECT* out)
{
    // `out` is freed before it is filled, so it must come in either zeroed or holding a valid
    // object, never uninitialised.
    FreeGraphicObject(out);
    // Ids that can't be loaded are passed over, so this gives the newest selected object that
    // still can be.
    for (int k = m_selectedIds.GetSize() - 1; k >= 0; --k)
        if (GetObjectById(out, m_selectedIds[k]) >= 0)
            return 1;
    std::memset(out, 0, sizeof *out);
    return -1;
}

// Like GetLastSelectedObject, but it gives the bare record without data, so there is nothing for
// the caller to free and `out` may come in uninitialised.
int CEditLayerDoc::GetLastSelectedRecord(OBJECT_RECORD* out)
{
    std::memset(out, 0, sizeof *out);
    for (int k = m_selectedIds.GetSize() - 1; k >= 0; --k)
        if (FindIndexRecordById(out, m_selectedIds[k]) >= 0)
            return 1;
    std::memset(out, 0, sizeof *out);
    return -1;
}

int CEditLayerDoc::FindIndexById(CMemBlock* table, OBJECT_RECORD* out, DWORD id)
{
    BlockLock lock(table);
    // An empty table or a failed lock counts as not found.
    if (!lock.Ok() || lock.Size() == 0)
        return -1;
    return FindRecordById(lock.As<OBJECT_RECORD>(), static_cast<int>(lock.Size() / RecordSize), id, out);
}

int CEditLayerDoc::SetTextAttributes(LOGFONT font, double referenceScale, COLORREF colour, DWORD mask, DWORD id)
{
    std::vector<OBJECT_RECORD> targets;
    OBJECT_RECORD record;
    // A text found by its id is changed alone. With ID_ALL_SELECTED, or an id that isn't found
    // among the texts, the change goes to all the selected texts instead.
    if (id != ID_ALL_SELECTED && FindInTable(TABLE_TEXTS, id, &record) >= 0) {
        targets.push_back(record);
    } else {
        for (int k = 0; k < m_selectedIds.GetSize(); ++k)
            if (GetIdTable(m_selectedIds[k]) == TABLE_TEXTS && FindInTable(TABLE_TEXTS, m_selectedIds[k], &record) >= 0)
                targets.push_back(record);
    }
    BlockLock data(GetDataBlock(TABLE_TEXTS));
    int changed = 0;
    for (const OBJECT_RECORD& target : targets) {
        // The header is changed in place in the text data; the copied records serve only to locate
        // it.
        TEXT_HEADER* header = reinterpret_cast<TEXT_HEADER*>(DataOf(data, target));
        if (!header)
            continue;
        // The new font is written whole, and then each group the mask doesn't name is put back
        // from this copy. With a mask of just TEXT_SET_WEIGHT, weight and italic are new, while
        // height, underline, strikeout, face and colour stay.
        const TEXT_HEADER old = *header;
        header->lf = font;
        header->dRefScale = referenceScale;
        // Height and reference scale are put back together, since the height is meant for that
        // scale.
        if (!(mask & TEXT_SET_SIZE)) {
            header->dRefScale = old.dRefScale;
            header->lf.lfHeight = old.lf.lfHeight;
        }
        if (!(mask & TEXT_SET_WEIGHT)) {
            header->lf.lfWeight = old.lf.lfWeight;
            header->lf.lfItalic = old.lf.lfItalic;
        }
        if (!(mask & TEXT_SET_LINES)) {
            header->lf.lfUnderline = old.lf.lfUnderline;
            header->lf.lfStrikeOut = old.lf.lfStrikeOut;
        }
        if (!(mask & TEXT_SET_FACE))
            std::memcpy(header->lf.lfFaceName, old.lf.lfFaceName, sizeof header->lf.lfFaceName);
        if (mask & TEXT_SET_COLOR)
            header->crColor = colour;
        // Put back whatever the mask says, so a change of font doesn't alter the text's own
        // orientation.
        header->lf.lfOrientation = old.lf.lfOrientation;
        ++changed;
    }
    if (changed == 0)
        return -1;
    // Needed for the change to reach the file: OnSaveDocument writes nothing to the document's own
    // path while it is unmodified.
    SetModifiedFlag();
    return 1;
}

// Ids stand in the order in which they were selected; an index outside the list gives 0xffffffff.
DWORD CEditLayerDoc::GetSelectedId(int i)
{
    return i >= 0 && i < m_selectedIds.GetSize() ? m_selectedIds[i] : 0xffffffffu;
}

CDoubleRect CEditLayerDoc::GetSelectionExtent(double scale)
{
    // The bounds start inside out, so the first position sets all four. If nothing contributes,
    // the rectangle comes back that way, with left greater than right, and the caller has to check
    // for it.
    double minX = DBL_MAX, minY = DBL_MAX, maxX = -DBL_MAX, maxY = -DBL_MAX;
    for (int k = 0; k < m_selectedIds.GetSize(); ++k) {
        const DWORD id = m_selectedIds[k];
        const int t = GetIdTable(id);
        OBJECT_RECORD r;
        if (FindInTable(t, id, &r) < 0)
            continue;
        if (t == TABLE_POINTS) {
            ExtendBounds(minX, minY, maxX, maxY, r.x1, r.y1);
        } else if (t == TABLE_TEXTS) {
            // A text's x2 and y2 are a size and not a corner, so its extent comes from the label
            // box, which varies with the scale.
            BlockLock data(GetDataBlock(t));
            const BYTE* text = DataOf(data, r);
            if (!text)
                continue;
            GRAPHIC_VERTEX box[LabelBoxVertices];
            GetTextLabelBox(&r, text, scale, box, LabelBoxVertices, nullptr);
            for (const GRAPHIC_VERTEX& v : box)
                ExtendBounds(minX, minY, maxX, maxY, v.x, v.y);
        } else {
            // For lines and regions the two corners of the stored box are enough; no vertex data
            // has to be read.
            ExtendBounds(minX, minY, maxX, maxY, r.x1, r.y1);
            ExtendBounds(minX, minY, maxX, maxY, r.x2, r.y2);
        }
    }
    return CDoubleRect(minX, minY, maxX, maxY);
}

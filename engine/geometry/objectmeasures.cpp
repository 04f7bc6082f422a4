/*
 * Builds, joins, measures and reshapes map objects whose vertices or text bytes lie in a memory
 * block behind a record. Forms that take a GRAPHIC_OBJECT reach those bytes through BlockLock or
 * ObjectOutline; the label point, length and area ones then pass them to a record-and-data form
 * that does the arithmetic. Smoothing and line-to-region conversion build their result in a
 * separate block and swap it in at the end, while appending grows the block in place and restores
 * its size on failure. Measuring a region's area writes hole marks into its vertex flags, in the
 * same bit that noding uses.
 */
#include "engine/geometry/objectmeasures.h"

#include "engine/blocks/BlockLock.h"
#include "engine/blocks/CMemBlock.h"
#include "engine/geometry/ObjectOutline.h"
#include "engine/geometry/geometry.h"
#include "engine/geometry/hittest.h"
#include "engine/geometry/shapes.h"
#include "engine/geometry/units.h"

#include "platform/base/CException.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// With UnitDegree, coordinates are read as longitude and latitude: x differences shrink by the
// cosine of a latitude, and the result is converted to metres. Under other codes lengths and areas
// stay in map units.
constexpr BYTE UnitDegree = 15;
constexpr BYTE UnitMetre = 4;
constexpr WORD VertexNode = 0x0004; // flags bit 2: a crossing or shared end, or a hole's ring

// Frees the block on leaving scope, by exception too. A function that gives the memory away has to
// clear `block` first, as SmoothPolyline does.
struct TempBlock {
    CMemBlock block{};
    ~TempBlock() { CMemBlock::Free(&block); }
};

bool StartsPart(const GRAPHIC_VERTEX& v) { return (v.wFlags & VERTEX_PART_START) != 0; }

double DegreesToRadiansValue(double degrees) { return degrees * GeometryPi / 180.0; }

// Grows the destination's data by `bytes` and copies them behind its end;
// count and used size are put back when memory runs out.
int AppendData(GRAPHIC_OBJECT* destination, const void* bytes, DWORD n, DWORD addedCount)
{
    CMemBlock* block = &destination->data;
    const DWORD oldUsed = block->m_dwUsedSize;
    const DWORD oldCount = destination->record.dwCount;
    const bool hasMemory = block->m_hMemory != 0 && block->m_nState != CMemBlock::Empty;
    // The sum is made in 64 bits because in 32 bits it could wrap: 0xffffffe0 used bytes plus 36
    // would come out as 4 and pass the test.
    if (static_cast<unsigned long long>(oldUsed) + n > 0xffffffefull)
        return 0;
    try {
        // The new size has to be set first, because FitToSize and Alloc size the memory by it.
        CMemBlock::SetUsedSize(block, oldUsed + n);
        if (hasMemory)
            CMemBlock::FitToSize(block);
        else
            CMemBlock::Alloc(block);
        if (!CMemBlock::Write(block, oldUsed, bytes, n))
            AfxThrowMemoryException();
    } catch (CMemoryException&) {
        // Putting back the size is enough to undo the append, since the new bytes are written
        // behind oldUsed and the old ones stay untouched.
        CMemBlock::SetUsedSize(block, oldUsed);
        destination->record.dwCount = oldCount;
        return 0;
    }
    // Count and bytes grow by different amounts: three more vertices add 54 bytes but 3 to the
    // count.
    destination->record.dwCount = oldCount + addedCount;
    ComputeObjectExtent(destination);
    return 1;
}

// In degrees the x difference is scaled by the cosine of latitudeOf.y, so at latitude 60 a step of
// 2 degrees in x counts as 1. The result is still in degrees; callers convert the finished sum.
double SegmentLength(const GRAPHIC_VERTEX& a, const GRAPHIC_VERTEX& b, BYTE unit, const GRAPHIC_VERTEX& latitudeOf)
{
    if (unit != UnitDegree)
        return PointDistanceXY(a.x, a.y, b.x, b.y);
    const double c = std::cos(DegreesToRadiansValue(latitudeOf.y));
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    return std::sqrt(dx * dx * c * c + dy * dy);
}

double VertexListLength(const GRAPHIC_VERTEX* v, int count, bool closeRings, BYTE unit)
{
    double length = 0.0;
    int ringStart = 0;
    for (int i = 1; i <= count; ++i) {
        // The loop runs to i == count so that the last ring gets its closing segment too. The test
        // for the end comes first, which keeps v[count] from being read.
        const bool ringEnds = i == count || StartsPart(v[i]);
        if (!ringEnds) {
            length += SegmentLength(v[i - 1], v[i], unit, v[i]);
            continue;
        }
        // A ring that already repeats its first vertex adds 0 here. A square of side 10 gives 40
        // with four vertices (30 + 10) and with five (40 + 0).
        if (closeRings)
            length += SegmentLength(v[i - 1], v[ringStart], unit, v[ringStart]);
        ringStart = i;
    }
    return length;
}

// Sum of (x_i - x_i-1)(y_i + y_i-1) over the segments of one part.
double PartSum(const GRAPHIC_VERTEX* v, int start, int n)
{
    // For a closed ring this is twice its signed area, positive when it runs clockwise with y
    // pointing up: (0,0), (0,10), (10,10), (10,0), (0,0) gives 200. No closing segment is added
    // for an open ring.
    double sum = 0.0;
    for (int i = start + 1; i < start + n; ++i)
        sum += (v[i].x - v[i - 1].x) * (v[i].y + v[i - 1].y);
    return sum;
}

struct PartInfo {
    int start;
    int count;
    CDoubleRect box;
};

// The parts of a vertex list in a temporary block: start, vertex count and
// box. nullptr when memory cannot be had.
PartInfo* ListParts(TempBlock& temp, const GRAPHIC_VERTEX* v, int count, int& parts)
{
    // The first vertex counts as a start even without its flag. This count sizes the block, so it
    // must agree with the walk below, where GetPartVertexCount sets the steps.
    parts = 0;
    for (int i = 0; i < count; ++i)
        if (i == 0 || StartsPart(v[i]))
            ++parts;
    try {
        // At least one entry is requested, so an empty list does not ask for a block of size 0.
        temp.block.m_dwUsedSize = static_cast<DWORD>(std::max(parts, 1) * sizeof(PartInfo));
        CMemBlock::Alloc(&temp.block);
        CMemBlock::Lock(&temp.block);
    } catch (CMemoryException&) {
        return nullptr;
    }
    // The entries live in the caller's TempBlock, so the returned pointer is good only as long as
    // that block exists.
    PartInfo* info = CMemBlock::GetPointerAs<PartInfo>(&temp.block);
    int p = 0;
    for (int i = 0; i < count; i += info[p - 1].count) {
        const int n = GetPartVertexCount(v, i, count);
        info[p++] = PartInfo{i, n, GetVertexArrayExtent(v + i, n)};
    }
    return info;
}

// Writes the quadratic curve from the midpoint of AB to the midpoint of BC
// with B as control point.
void AppendCorner(CMemBlock* out, const GRAPHIC_VERTEX& a, const GRAPHIC_VERTEX& b, const GRAPHIC_VERTEX& c)
{
    const double ux = c.x - b.x, uy = c.y - b.y;
    const double wx = a.x - b.x, wy = a.y - b.y;
    const double lu = std::sqrt(ux * ux + uy * uy);
    const double lw = std::sqrt(wx * wx + wy * wy);
    // Adding 1.0 to both lengths keeps the divisor above zero when vertices coincide; the dot
    // product is then 0 and the angle counts as a right angle.
    const double angle = std::fabs(std::acos((ux * wx + uy * wy) / ((lu + 1.0) * (lw + 1.0))));
    const double steps = std::min(5.0 * 3.14 / angle, 25.0);
    // Sharper corners get more steps. A right angle gives 15.7 / 1.571 = 9.99, so m is 10 and 11
    // vertices are written; a hairpin reaches the cap of 25, so m is 26.
    const int m = static_cast<int>(std::trunc(1.0 + steps));
    const double abx = (a.x + b.x) / 2.0, aby = (a.y + b.y) / 2.0;
    const double bcx = (b.x + c.x) / 2.0, bcy = (b.y + c.y) / 2.0;
    // Both ends are included: k = 0 gives the midpoint of AB and k = m that of BC. Successive
    // corners therefore meet at a shared midpoint, which is written twice.
    for (int k = 0; k <= m; ++k) {
        const double t = static_cast<float>(k) / static_cast<float>(m);
        const double s = 1.0 - t;
        CMemBlock::AppendVertex(out, GRAPHIC_VERTEX{0, t * t * bcx + 2.0 * t * s * b.x + s * s * abx,
                                                    t * t * bcy + 2.0 * t * s * b.y + s * s * aby});
    }
}

// A run of vertices in the source array and the direction to read it in. Chaining reorders and
// turns these entries, and the vertices themselves stay in place until the order is final.
struct ChainPart {
    int start;
    int count;
    bool reversed;
};

// The ends of a part in chain order.
GRAPHIC_VERTEX FirstOf(const GRAPHIC_VERTEX* v, const ChainPart& p)
{
    return p.reversed ? v[p.start + p.count - 1] : v[p.start];
}
GRAPHIC_VERTEX LastOf(const GRAPHIC_VERTEX* v, const ChainPart& p)
{
    return p.reversed ? v[p.start] : v[p.start + p.count - 1];
}
double Distance(const GRAPHIC_VERTEX& a, const GRAPHIC_VERTEX& b) { return PointDistanceXY(a.x, a.y, b.x, b.y); }

void InsertVertex(VertexArray* vertices, int at, GRAPHIC_VERTEX v) { vertices->InsertAt(at, v); }

} // namespace

// Sets up an object from a record and its data. Points, rectangles and ellipses have no data and
// keep the record's box as given; vertex lists and texts get their own memory and a recomputed
// box. Returns 1, or 0 after a memory failure with the object zeroed.
int InitGraphicObject(GRAPHIC_OBJECT* object, const OBJECT_RECORD* record, const void* data)
{
    object->record = *record;
    const unsigned long long bytes = RecordDataBytes(*record);
    if (!IsVertexList(record->wType) && !IsText(record->wType))
        return 1;
    try {
        // Tested before the cast to 32 bits: a count of 0x10000000 vertices needs 0x120000000
        // bytes, which would be cut to 0x20000000, a block far smaller than the count claims.
        if (bytes > 0xffffffefull)
            AfxThrowMemoryException();
        object->data.m_dwUsedSize = static_cast<DWORD>(bytes);
        CMemBlock::Alloc(&object->data);
        if (data && !CMemBlock::Write(&object->data, 0, data, static_cast<DWORD>(bytes)))
            AfxThrowMemoryException();
    } catch (CMemoryException&) {
        // The memory has to be freed before the bytes are zeroed, or its handle would be lost.
        CMemBlock::Free(&object->data);
        std::memset(object, 0, sizeof *object);
        return 0;
    }
    ComputeObjectExtent(object);
    return 1;
}

// Appends the source's data to the destination; a destination of class 0 becomes a copy. Returns
// 1, 0 when memory runs out or the source cannot be read, and -1 when the types differ or the
// source's type has no data to append.
int AppendGraphicObject(GRAPHIC_OBJECT* destination, const GRAPHIC_OBJECT* source)
{
    if (GetObjectClass(destination->record.wType) == 0)
        return CopyGraphicObject(destination, source);
    if (GetObjectType(destination->record.wType) != GetObjectType(source->record.wType))
        return -1;
    if (!IsVertexList(source->record.wType) && !IsText(source->record.wType))
        return -1;
    // The source's bytes are taken first: the destination may be the source
    // itself, whose memory moves when it grows.
    std::vector<BYTE> bytes;
    {
        // A copy of the block's descriptor is locked, so the lock's bookkeeping does not touch the
        // const source. The inner scope ends the lock before AppendData resizes anything.
        CMemBlock view = source->data;
        BlockLock from(&view);
        // A source that cannot be locked because it holds no bytes has nothing to append, which
        // counts as success.
        if (!from.Ok())
            return source->data.m_dwUsedSize == 0 ? 1 : 0;
        bytes.assign(from.Data(), from.Data() + from.Size());
    }
    return AppendData(destination, bytes.data(), static_cast<DWORD>(bytes.size()), source->record.dwCount);
}

// The record-and-data form of AppendGraphicObject, with the same results. The number of bytes
// follows from the record's count, and `data` must not lie in the destination's own block, which
// may move as it grows.
int AppendVertexData(GRAPHIC_OBJECT* destination, const OBJECT_RECORD* record, const void* data)
{
    if (GetObjectClass(destination->record.wType) == 0)
        return InitGraphicObject(destination, record, data);
    if (GetObjectType(destination->record.wType) != GetObjectType(record->wType))
        return -1;
    if (!IsVertexList(record->wType) && !IsText(record->wType))
        return -1;
    const unsigned long long bytes = RecordDataBytes(*record);
    if (bytes > 0xffffffefull)
        return 0;
    return AppendData(destination, data, static_cast<DWORD>(bytes), record->dwCount);
}

// Points and texts count as hit wherever the pointer is. Other objects are tested through a
// one-element array whose element shares the object's data block, so that array must not be given
// to FreeGraphicObjectArray; just the two handle fields are copied back.
void HitTestHandle(GRAPHIC_OBJECT* object, double& x, double& y, double scale)
{
    const WORD cls = GetObjectClass(object->record.wType);
    if (cls == OBJ_CLASS_POINT || cls == OBJ_CLASS_TEXT) {
        object->bHandleHit = 1;
        return;
    }
    GraphicObjectArray one;
    one.Add(*object);
    HitTestHandles(&one, x, y, scale);
    object->bHandleHit = one[0].bHandleHit;
    object->dwHandleIndex = one[0].dwHandleIndex;
}

// Texts give FALSE here, because their box depends on the view scale; ObjectLabelCrossesRect takes
// that scale and tests them.
BOOL GraphicObjectInRect(GRAPHIC_OBJECT* object, double left, double top, double right, double bottom)
{
    switch (GetObjectClass(object->record.wType)) {
    case OBJ_CLASS_POINT:
        return IsPointInClosedRect(&object->record, left, top, right, bottom);
    case OBJ_CLASS_LINE:
    case OBJ_CLASS_REGION:
        return GraphicObjectCrossesRect(object, left, top, right, bottom);
    default:
        return FALSE;
    }
}

// A point on an edge counts as inside. The sides must be in ascending order: with left greater
// than right nothing can match.
BOOL IsPointInClosedRect(const OBJECT_RECORD* record, double left, double top, double right, double bottom)
{
    return left <= record->x1 && record->x1 <= right && top <= record->y1 && record->y1 <= bottom;
}

BOOL ObjectLabelCrossesRect(GRAPHIC_OBJECT* object, double left, double top, double right, double bottom,
                            double scale)
{
    if (!IsText(object->record.wType))
        return FALSE;
    BlockLock lock(&object->data);
    // At least one text byte is required behind the header. The test also keeps the unsigned
    // subtraction below from wrapping; a block of 80 bytes limits the count to 80 - 76 = 4.
    if (!lock.Ok() || lock.Size() < sizeof(TEXT_HEADER) + 1)
        return FALSE;
    // The text must end inside the block; a shorter count measures less.
    OBJECT_RECORD record = object->record;
    record.dwCount = std::min<DWORD>(record.dwCount, lock.Size() - sizeof(TEXT_HEADER));
    return TextLabelCrossesRect(&record, lock.Data(), left, top, right, bottom, scale);
}

namespace {

// The distance from (x, y) to an object's anchor (points and texts) or to
// the nearest vertex of its outline, made from `source`; -1 when the outline
// cannot get its memory or has no vertex to measure to (a vertex list whose
// data cannot be read is no hit, not one at distance 0).
template <class... OutlineSource>
double DistanceToObject(const OBJECT_RECORD& record, double x, double y, BYTE unitCode, OutlineSource... source)
{
    // The distance runs to a vertex, not to the nearest spot on a side: from (5,1) to the line
    // (0,0)-(10,0) it is about 5.1, not 1.
    double fx = x, fy = y;
    const WORD cls = GetObjectClass(record.wType);
    if (cls == OBJ_CLASS_POINT || cls == OBJ_CLASS_TEXT) {
        fx = record.x1;
        fy = record.y1;
    } else {
        // The pack is either a working object or a record with its data, so one body serves both
        // public overloads.
        ObjectOutline vertices(source...);
        if (vertices.Failed() || vertices.Count() <= 0)
            return -1.0;
        FindNearestVertex(vertices.Vertices(), vertices.Count(), fx, fy);
    }
    if (unitCode != UnitDegree)
        return PointDistanceXY(x, y, fx, fy);
    // The cosine is taken at the latitude of the point found, not at that of the point passed in.
    const double c = std::cos(DegreesToRadiansValue(fy));
    double d = std::sqrt((fy - y) * (fy - y) + (fx - x) * (fx - x) * c * c);
    return ConvertLength(&d, UnitDegree, UnitMetre);
}

} // namespace

double DistanceToGraphicObject(GRAPHIC_OBJECT* object, double x, double y, BYTE unitCode)
{
    return DistanceToObject(object->record, x, y, unitCode, object);
}

double DistanceToGraphicObject(const OBJECT_RECORD* record, const void* data, double x, double y, BYTE unitCode)
{
    return DistanceToObject(*record, x, y, unitCode, record, data);
}

// Maps the old box linearly onto the new one, so the record's box must be up to date. With x from
// 0 to 10 fitted to 100 to 120, sx is 2 and x = 5 becomes 110. Points and texts are left alone.
void FitGraphicObjectToRect(GRAPHIC_OBJECT* object, double left, double top, double right, double bottom)
{
    OBJECT_RECORD& r = object->record;
    const WORD cls = GetObjectClass(r.wType);
    if (cls == OBJ_CLASS_POINT || cls == OBJ_CLASS_TEXT)
        return;
    // A box without extent along an axis keeps scale 1.0 there, which avoids a division by zero.
    const double sx = DoublesEqual(r.x1, r.x2) ? 1.0 : (right - left) / (r.x2 - r.x1);
    const double sy = DoublesEqual(r.y1, r.y2) ? 1.0 : (bottom - top) / (r.y2 - r.y1);
    if (IsVertexList(r.wType)) {
        ObjectOutline vertices(object);
        GRAPHIC_VERTEX* v = vertices.Vertices();
        for (int i = 0; i < vertices.Count(); ++i) {
            v[i].x = (v[i].x - r.x1) * sx + left;
            v[i].y = (v[i].y - r.y1) * sy + top;
        }
    }
    // The box is replaced last, since `r` refers to the object's own record and the loop above
    // still needs the old corner.
    r.x1 = left;
    r.y1 = top;
    r.x2 = right;
    r.y2 = bottom;
}

void ScaleGraphicObject(GRAPHIC_OBJECT* object, double factor)
{
    OBJECT_RECORD& r = object->record;
    const WORD cls = GetObjectClass(r.wType);
    if (cls == OBJ_CLASS_POINT || cls == OBJ_CLASS_TEXT)
        return;
    if (IsVertexList(r.wType)) {
        ObjectOutline vertices(object);
        GRAPHIC_VERTEX* v = vertices.Vertices();
        for (int i = 0; i < vertices.Count(); ++i) {
            v[i].x = (v[i].x - r.x1) * factor;
            v[i].y = (v[i].y - r.y1) * factor;
        }
    }
    r.x1 *= factor;
    r.y1 *= factor;
    r.x2 *= factor;
    r.y2 *= factor;
}

// Switches an object between line and region by changing its class bits. Region to line keeps the
// vertices; line to region keeps those parts of a vertex list that can enclose an area. Returns 1,
// or -1 when the object cannot be converted.
int ConvertLineArea(GRAPHIC_OBJECT* object)
{
    OBJECT_RECORD& r = object->record;
    const WORD cls = GetObjectClass(r.wType);
    if (cls == OBJ_CLASS_REGION) {
        r.wType = static_cast<WORD>((r.wType & ~OBJ_CLASS_MASK) | OBJ_CLASS_LINE);
        // The outline style is carried over when the styles belong to the object itself.
        if (object->wStyleSource == STYLE_SOURCE_OBJECT)
            object->lineStyle = object->regionStyle.outline;
        return 1;
    }
    if (cls != OBJ_CLASS_LINE)
        return -1;
    r.wType = static_cast<WORD>((r.wType & ~OBJ_CLASS_MASK) | OBJ_CLASS_REGION);
    if (!IsVertexList(r.wType))
        return 1;

    // Collects the parts of three or more vertices: parts of 5, 2 and 4 give a list of 9. Being
    // zeroed, it has class 0, so the first AppendVertexData call sets it up and later ones add to
    // it.
    GRAPHIC_OBJECT rebuilt{};
    {
        ObjectOutline vertices(object);
        const GRAPHIC_VERTEX* v = vertices.Vertices();
        const int count = vertices.Count();
        if (count < 3)
            return -1;
        for (int i = 0; i < count;) {
            const int n = GetPartVertexCount(v, i, count);
            if (n >= 3) {
                // Copied after the class bits were changed, so the collected list has the region
                // type. The count must be this part's own, as the bytes to copy are worked out
                // from it.
                OBJECT_RECORD part = r;
                part.dwCount = static_cast<DWORD>(n);
                if (AppendVertexData(&rebuilt, &part, v + i) != 1) {
                    FreeGraphicObject(&rebuilt);
                    return -1;
                }
            }
            i += n;
        }
    }
    // Class 0 here means that no part was long enough.
    if (GetObjectClass(rebuilt.record.wType) == 0)
        return -1;
    CMemBlock::Free(&object->data);
    // The memory changes owner by this plain copy, so `rebuilt` must not be freed afterwards.
    object->data = rebuilt.data;
    r.dwCount = rebuilt.record.dwCount;
    ComputeObjectExtent(object);
    return 1;
}

// Points and texts give their anchor, a line the middle of its middle segment, a region the mean
// of its segment midpoints weighted by length. Shapes, and lists without usable vertices, give the
// centre of the record's box.
void GetLabelPoint(const OBJECT_RECORD* record, const GRAPHIC_VERTEX* vertices, double& x, double& y)
{
    const WORD cls = GetObjectClass(record->wType);
    if (cls == OBJ_CLASS_POINT || cls == OBJ_CLASS_TEXT) {
        x = record->x1;
        y = record->y1;
        return;
    }
    const int count = vertices ? static_cast<int>(record->dwCount) : 0;
    if (IsVertexList(record->wType) && count >= 1) {
        if (cls == OBJ_CLASS_LINE) {
            // The middle is counted in vertices, not in length. Five vertices give k = 1 and the
            // segment from vertex 1 to 2; a single vertex gives k = next = 0 and so itself.
            const int k = std::max(count / 2 - 1, 0);
            const int next = std::min(k + 1, count - 1);
            x = (vertices[k].x + vertices[next].x) / 2.0;
            y = (vertices[k].y + vertices[next].y) / 2.0;
            return;
        }
        // Weighting by length keeps a stretch with many short segments from pulling the point
        // towards it. When the total is 0, as with one vertex, the box centre below is used.
        double sx = 0.0, sy = 0.0, total = 0.0;
        for (int i = 1; i < count; ++i) {
            const double l = Distance(vertices[i - 1], vertices[i]);
            sx += l * (vertices[i - 1].x + vertices[i].x) / 2.0;
            sy += l * (vertices[i - 1].y + vertices[i].y) / 2.0;
            total += l;
        }
        if (total > 0.0) {
            x = sx / total;
            y = sy / total;
            return;
        }
    }
    x = (record->x1 + record->x2) / 2.0;
    y = (record->y1 + record->y2) / 2.0;
}

void GetLabelPoint(GRAPHIC_OBJECT* object, double& x, double& y)
{
    if (!IsVertexList(object->record.wType)) {
        GetLabelPoint(&object->record, nullptr, x, y);
        return;
    }
    ObjectOutline vertices(object);
    OBJECT_RECORD record = object->record;
    // The count is taken from the outline, since the record's own may claim more vertices than the
    // block holds.
    record.dwCount = static_cast<DWORD>(vertices.Count());
    GetLabelPoint(&record, vertices.Vertices(), x, y);
}

// Rounds the corners of a vertex list; the first and last vertices and the ends between parts stay
// in place. Returns 1, -1 for an unsuitable object or fewer than three vertices, and -2 when
// memory runs out, with the object unchanged. A right-angled line of three vertices becomes 1 + 11
// + 1 = 13.
int SmoothPolyline(GRAPHIC_OBJECT* object)
{
    if (!IsVertexList(object->record.wType))
        return -1;
    TempBlock smooth;
    {
        ObjectOutline vertices(object);
        const GRAPHIC_VERTEX* v = vertices.Vertices();
        const int count = vertices.Count();
        if (count < 3)
            return -1;
        try {
            smooth.block.m_dwUsedSize = (object->data.m_dwUsedSize + 36) * 25;
            CMemBlock::Alloc(&smooth.block);
            // Appending starts at the used size, so it goes back to 0 while the memory just
            // obtained stays.
            CMemBlock::SetUsedSize(&smooth.block, 0);
            CMemBlock::Lock(&smooth.block);
            // The curves grow the block as they need: a list of hairpin turns
            // makes more vertices than the first estimate holds.
            CMemBlock::AppendVertex(&smooth.block, v[0]);
            GRAPHIC_VERTEX lastC = v[2];
            for (int i = 0; i + 2 < count; ++i) {
                const GRAPHIC_VERTEX& a = v[i];
                const GRAPHIC_VERTEX& b = v[i + 1];
                const GRAPHIC_VERTEX& c = v[i + 2];
                lastC = c;
                if (StartsPart(b)) {
                    CMemBlock::AppendVertex(&smooth.block, b);
                } else if (StartsPart(c)) {
                    // B ends one part and C starts the next, so both are kept as they are. The
                    // extra step skips the triple with C in the middle, which would write C a
                    // second time.
                    CMemBlock::AppendVertex(&smooth.block, b);
                    CMemBlock::AppendVertex(&smooth.block, c);
                    ++i;
                } else {
                    AppendCorner(&smooth.block, a, b, c);
                }
            }
            CMemBlock::AppendVertex(&smooth.block, lastC);
            CMemBlock::Unlock(&smooth.block);
            CMemBlock::FitToSize(&smooth.block);
        } catch (CMemoryException&) {
            return -2;
        }
    }
    // The old vertices go only once the new list is complete. The curves stay within the hull of
    // the old vertices, so the record's box, left as it was, still encloses them.
    CMemBlock::Free(&object->data);
    object->data = smooth.block;
    // Without this reset TempBlock would free the memory that the object now owns.
    smooth.block = CMemBlock{};
    object->record.dwCount = object->data.m_dwUsedSize / sizeof(GRAPHIC_VERTEX);
    return 1;
}

// Concatenates the vertices of the array's elements of one class into a new object of the given
// type; elements that cannot be read are skipped. Returns 1, or -2 when memory runs out.
int MergeGraphicObjects(GraphicObjectArray* objects, WORD objectClass, WORD type, GRAPHIC_OBJECT* output)
{
    // The output is overwritten without being freed, so it must not own memory on entry.
    std::memset(output, 0, sizeof *output);
    try {
        CMemBlock::Init(&output->data);
    } catch (CMemoryException&) {
        std::memset(output, 0, sizeof *output);
        return -2;
    }
    output->record.wType = type;
    for (int k = 0; k < objects->GetSize(); ++k) {
        GRAPHIC_OBJECT* element = &objects->ElementAt(k);
        if (GetObjectClass(element->record.wType) != objectClass)
            continue;
        CMemBlock view = element->data;
        BlockLock from(&view);
        if (!from.Ok())
            continue;
        const DWORD held = element->record.dwCount;
        // Limited to the whole vertices the block holds, whatever the record's count says.
        const DWORD n = std::min<DWORD>(from.Size() / sizeof(GRAPHIC_VERTEX), held);
        if (!CMemBlock::AppendBytes(&output->data, from.Data(), n * sizeof(GRAPHIC_VERTEX))) {
            FreeGraphicObject(output);
            return -2;
        }
        output->record.dwCount += n;
    }
    if (type & 0x3) {
        // JoinLineParts returns at once for other types, so the output passes as a polyline until
        // the chain is made. Joining has to come before MakeSinglePart, which wipes the flags that
        // tell the parts apart.
        output->record.wType = static_cast<WORD>((type & ~OBJ_TYPE_MASK) | TYPE_POLYLINE);
        JoinLineParts(output);
        MakeSinglePart(output);
        output->record.wType = type;
    }
    ComputeObjectExtent(output);
    return 1;
}

// Reorders and turns the parts of a polyline so that each next part starts near the end of the one
// before. The choice is greedy, so the sum of the gaps need not be the smallest possible.
void JoinLineParts(GRAPHIC_OBJECT* object)
{
    if (GetObjectType(object->record.wType) != TYPE_POLYLINE)
        return;
    BlockLock lock(&object->data);
    if (!lock.Ok())
        return;
    GRAPHIC_VERTEX* v = lock.As<GRAPHIC_VERTEX>();
    const DWORD held = object->record.dwCount;
    const int count = static_cast<int>(std::min<DWORD>(held, lock.Size() / sizeof(GRAPHIC_VERTEX)));
    std::vector<ChainPart> parts;
    for (int i = 0; i < count;) {
        const int n = GetPartVertexCount(v, i, count);
        parts.push_back(ChainPart{i, n, false});
        i += n;
    }
    if (parts.size() < 2)
        return;

    auto nearestEnd = [&](const GRAPHIC_VERTEX& p, std::size_t from) {
        double best = DBL_MAX;
        for (std::size_t j = from; j < parts.size(); ++j)
            best = std::min({best, Distance(p, FirstOf(v, parts[j])), Distance(p, LastOf(v, parts[j]))});
        return best;
    };
    // The first part is turned when its start lies nearer to the others than its end. With
    // (0,0)-(10,0) and (0,1)-(0,9) the distances are 1 and about 10, so the chain starts at (10,0)
    // and passes (0,0) to (0,1).
    if (nearestEnd(FirstOf(v, parts[0]), 1) < nearestEnd(LastOf(v, parts[0]), 1))
        parts[0].reversed = true;

    // Parts 0 to k are final at the top of the loop; the closest of the rest is moved to k + 1. On
    // equal distances the earlier part wins.
    for (std::size_t k = 0; k + 1 < parts.size(); ++k) {
        const GRAPHIC_VERTEX e = LastOf(v, parts[k]);
        std::size_t best = k + 1;
        double bestDistance = DBL_MAX;
        for (std::size_t j = k + 1; j < parts.size(); ++j) {
            const double d = std::min(Distance(e, FirstOf(v, parts[j])), Distance(e, LastOf(v, parts[j])));
            if (d < bestDistance) {
                bestDistance = d;
                best = j;
            }
        }
        ChainPart chosen = parts[best];
        if (Distance(e, LastOf(v, chosen)) < Distance(e, FirstOf(v, chosen)))
            chosen.reversed = !chosen.reversed;
        parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(best));
        parts.insert(parts.begin() + static_cast<std::ptrdiff_t>(k + 1), chosen);
    }

    // The chain is built aside because writing straight into the block would overwrite vertices
    // still to be read. Flags travel with their vertices, so a turned part has its start flag at
    // the far end until MakeSinglePart rewrites the flags.
    std::vector<GRAPHIC_VERTEX> chain;
    chain.reserve(static_cast<std::size_t>(count));
    for (const ChainPart& p : parts) {
        for (int i = 0; i < p.count; ++i)
            chain.push_back(p.reversed ? v[p.start + p.count - 1 - i] : v[p.start + i]);
    }
    std::memcpy(v, chain.data(), chain.size() * sizeof(GRAPHIC_VERTEX));
}

void MakeSinglePart(GRAPHIC_OBJECT* object)
{
    if (!IsVertexList(object->record.wType))
        return;
    ObjectOutline vertices(object);
    GRAPHIC_VERTEX* v = vertices.Vertices();
    for (int i = 0; i < vertices.Count(); ++i)
        v[i].wFlags = i == 0 ? VERTEX_PART_START : 0;
}

// Gives a line's length or a region's perimeter, where open rings count as closed; other classes,
// and a vertex list passed without vertices, give 0.
double GraphicObjectLength(const OBJECT_RECORD* record, const GRAPHIC_VERTEX* vertices, BYTE unitCode)
{
    const WORD cls = GetObjectClass(record->wType);
    if (cls != OBJ_CLASS_LINE && cls != OBJ_CLASS_REGION)
        return 0.0;
    const double w = record->x2 - record->x1;
    const double h = record->y2 - record->y1;
    double length = 0.0;
    if (IsVertexList(record->wType)) {
        const int count = vertices ? static_cast<int>(record->dwCount) : 0;
        length = VertexListLength(vertices, count, cls == OBJ_CLASS_REGION, unitCode);
    } else if (GetObjectShape(record->wType) == OBJ_SHAPE_RECT) {
        if (unitCode != UnitDegree)
            return 2.0 * (w + h);
        // Only the width shrinks with latitude, and the cosine is taken at the middle of the box.
        const double c = std::cos(DegreesToRadiansValue((record->y1 + record->y2) / 2.0));
        length = 2.0 * (w * c + h);
    } else if (GetObjectShape(record->wType) == OBJ_SHAPE_ELLIPSE) {
        if (unitCode != UnitDegree)
            return (1.5 * (w + h) - std::sqrt(w * h)) * 3.1416 / 2.0;
        const double c = std::cos(DegreesToRadiansValue((record->y1 + record->y2) / 2.0));
        length = (1.5 * (w + h) - std::sqrt(w * h)) * GeometryPi / 2.0 * c;
    }
    if (unitCode == UnitDegree)
        ConvertLength(&length, UnitDegree, UnitMetre);
    return length;
}

namespace {

// A working object measured by its record form: a vertex list with the
// vertices of its outline, a shape by its record alone.
template <class Measure>
double MeasureObject(GRAPHIC_OBJECT* object, BYTE unitCode, Measure measure)
{
    // Shapes and other objects without vertices are measured from their record. For a vertex list
    // the outline stays alive during the call, and its count replaces the record's.
    if (!IsVertexList(object->record.wType))
        return measure(&object->record, nullptr, unitCode);
    ObjectOutline vertices(object);
    OBJECT_RECORD record = object->record;
    record.dwCount = static_cast<DWORD>(vertices.Count());
    return measure(&record, vertices.Vertices(), unitCode);
}

} // namespace

double GraphicObjectLength(GRAPHIC_OBJECT* object, BYTE unitCode)
{
    // The lambda picks the record overload, as an overloaded name cannot be passed to a template
    // by itself.
    return MeasureObject(object, unitCode, [](const OBJECT_RECORD* record, GRAPHIC_VERTEX* vertices, BYTE unit) {
        return GraphicObjectLength(record, vertices, unit);
    });
}

// The vertices are not const because PolygonArea writes hole marks into them. Lines, points and
// texts have area 0.
double GraphicObjectArea(const OBJECT_RECORD* record, GRAPHIC_VERTEX* vertices, BYTE unitCode)
{
    if (GetObjectClass(record->wType) != OBJ_CLASS_REGION)
        return 0.0;
    const double w = record->x2 - record->x1;
    const double h = record->y2 - record->y1;
    double area = 0.0;
    if (IsVertexList(record->wType))
        area = vertices ? PolygonArea(vertices, static_cast<int>(record->dwCount)) : 0.0;
    else if (GetObjectShape(record->wType) == OBJ_SHAPE_RECT)
        area = w * h;
    else if (GetObjectShape(record->wType) == OBJ_SHAPE_ELLIPSE)
        area = w * h * GeometryPi / 4.0;
    if (unitCode == UnitDegree) {
        // One cosine is enough for an area, because only the x direction shrinks with latitude.
        area = std::fabs(area * std::cos(DegreesToRadiansValue((record->y1 + record->y2) / 2.0)));
        ConvertArea(&area, UnitDegree, UnitMetre);
    }
    return area;
}

double GraphicObjectArea(GRAPHIC_OBJECT* object, BYTE unitCode)
{
    return MeasureObject(object, unitCode, [](const OBJECT_RECORD* record, GRAPHIC_VERTEX* vertices, BYTE unit) {
        return GraphicObjectArea(record, vertices, unit);
    });
}

// Marks a ring as a hole when it lies inside an odd number of other rings: inside one it is a
// hole, inside two an island again. Returns 0 when memory runs out, with the flags untouched.
int MarkPolygonHoles(GRAPHIC_VERTEX* vertices, int count)
{
    if (count <= 0)
        return 1;
    TempBlock temp;
    int parts = 0;
    PartInfo* info = ListParts(temp, vertices, count, parts);
    if (!info)
        return 0;
    // The marks are toggled below, so they must start cleared; a second run then gives the same
    // result. A node mark on a ring's first vertex is lost here.
    for (int p = 0; p < parts; ++p)
        vertices[info[p].start].wFlags &= static_cast<WORD>(~VertexNode);
    for (int j = 0; j < parts; ++j) {
        const GRAPHIC_VERTEX first = vertices[info[j].start];
        for (int k = 0; k < parts; ++k) {
            // The box comparison comes first and spares the costlier polygon test for rings that
            // cannot contain each other.
            if (k == j || !IsRectInRect(&info[k].box, &info[j].box))
                continue;
            if (PointInPolygon(first.x, first.y, vertices + info[k].start, info[k].count) == POLY_INSIDE)
                vertices[info[j].start].wFlags ^= VertexNode;
        }
    }
    return 1;
}

// Adds outer rings and subtracts holes, whichever way they run. A 10 x 10 square with a 4 x 4 hole
// gives (200 - 32) / 2 = 84. A memory failure in the marking also gives 0, and the hole marks stay
// in the vertices.
double PolygonArea(GRAPHIC_VERTEX* vertices, int count)
{
    if (count <= 0 || !MarkPolygonHoles(vertices, count))
        return 0.0;
    double area = 0.0;
    for (int i = 0; i < count;) {
        const int n = GetPartVertexCount(vertices, i, count);
        const double sum = std::fabs(PartSum(vertices, i, n));
        area += (vertices[i].wFlags & VertexNode) ? -sum : sum;
        i += n;
    }
    return area / 2.0;
}

// Unlike PolygonArea this keeps the signs and ignores hole marks, so the direction of the rings
// decides. Clockwise rings, with y pointing up, count as positive; an empty list gives TRUE.
BOOL IsAreaSumNonNegative(const GRAPHIC_VERTEX* vertices, int count)
{
    double sum = 0.0;
    for (int i = 0; i < count;) {
        const int n = GetPartVertexCount(vertices, i, count);
        sum += PartSum(vertices, i, n);
        i += n;
    }
    return sum / 2.0 >= 0.0;
}

// Compacts the array towards its front and sets `count` to what is left. `written` does not pass
// i, so no vertex is overwritten before it is read. A part's start vertex is kept even when the
// next one equals it.
int RemoveDuplicateVerticesInPlace(GRAPHIC_VERTEX* vertices, int& count)
{
    int written = 0;
    for (int i = 0; i + 1 < count; ++i) {
        const GRAPHIC_VERTEX a = vertices[i];
        const GRAPHIC_VERTEX& b = vertices[i + 1];
        if (StartsPart(a) && StartsPart(b))
            continue;
        if (!StartsPart(a) && !StartsPart(b) && VerticesEqual(a, b))
            continue;
        vertices[written++] = a;
    }
    // The last vertex has no successor to be compared with; it goes only if it starts a part,
    // which would then have one vertex.
    if (count > 0 && !StartsPart(vertices[count - 1]))
        vertices[written++] = vertices[count - 1];
    count = written;
    return written;
}

int ClosePolygonRingsArray(VertexArray* vertices)
{
    int ringFirst = 0;
    auto closeRing = [&](int at) {
        // A copy is needed, as inserting may move the array's storage.
        const GRAPHIC_VERTEX first = vertices->GetAt(ringFirst);
        if (at > 0 && !VerticesEqual(vertices->GetAt(at - 1), first)) {
            InsertVertex(vertices, at, GRAPHIC_VERTEX{0, first.x, first.y});
            return true;
        }
        return false;
    };
    for (int i = 1; i < vertices->GetSize(); ++i) {
        if (!StartsPart(vertices->GetAt(i)))
            continue;
        // The insertion pushed the next ring's start one place on. With starts at 0 and 3, the
        // closing vertex lands at 3 and the next ring begins at 4.
        if (closeRing(i))
            ++i;
        ringFirst = i;
    }
    // No start follows the last ring, so the loop leaves it to be closed here.
    if (vertices->GetSize() > 0)
        closeRing(vertices->GetSize());
    return static_cast<int>(vertices->GetSize());
}

// Compares each segment of one array with those of the other and marks where they meet: a crossing
// becomes a new vertex in both arrays, a shared end is flagged in place. Returns TRUE when
// something was found.
BOOL NodeVertexArrays(VertexArray* first, VertexArray* second)
{
    BOOL found = FALSE;
    for (int i = 0; i + 1 < first->GetSize(); ++i) {
        if (first->GetAt(i + 1).wFlags == VERTEX_PART_START)
            continue;
        for (int j = 0; j + 1 < second->GetSize(); ++j) {
            if (second->GetAt(j + 1).wFlags == VERTEX_PART_START)
                continue;
            double x = 0.0, y = 0.0;
            const int code =
                IntersectSegments(x, y, first->GetAt(i), first->GetAt(i + 1), second->GetAt(j), second->GetAt(j + 1));
            if (code == 1) {
                // Segment i now ends at the crossing and goes on being tested; the remainder
                // becomes segment i + 1 and gets its own turn. The sizes are read again at each
                // step, so both loops follow the growth.
                InsertVertex(first, i + 1, GRAPHIC_VERTEX{VertexNode, x, y});
                InsertVertex(second, j + 1, GRAPHIC_VERTEX{VertexNode, x, y});
                found = TRUE;
            } else if (code >= 11) {
                // The tens digit names the end in the first array and the units digit the end in
                // the second, 1 being the segment's start: 12 marks vertex i and vertex j + 1.
                first->ElementAt(code / 10 == 1 ? i : i + 1).wFlags |= VertexNode;
                second->ElementAt(code % 10 == 1 ? j : j + 1).wFlags |= VertexNode;
                found = TRUE;
            }
        }
    }
    return found;
}

// The order matters: the same values in another sequence differ. Comparing the sizes first also
// keeps the index valid for the second array.
BOOL DWordArraysDiffer(const CDWordArray* first, const CDWordArray* second)
{
    if (first->GetSize() != second->GetSize())
        return TRUE;
    for (int i = 0; i < first->GetSize(); ++i)
        if (first->GetAt(i) != second->GetAt(i))
            return TRUE;
    return FALSE;
}

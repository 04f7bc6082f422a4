/*
 * Measures, hit-tests, snaps, moves, rotates, copies and reshapes graphic objects: points, texts,
 * vertex lists, rectangles and ellipses. Functions that take an OBJECT_RECORD with a raw data
 * pointer rely on the record's dwCount, while those that take a GRAPHIC_OBJECT lock its block
 * first and go no further than the block reaches; both end in the same static helpers. Pixel sizes
 * become world units by dividing by the view scale, which must not be zero. Edits that change the
 * number of vertices build the new list in a temporary block and then copy it back.
 */
#include "engine/geometry/objectgeometry.h"

#include "engine/blocks/BlockLock.h"
#include "engine/blocks/CMemBlock.h"
#include "engine/geometry/ObjectOutline.h"
#include "engine/geometry/geometry.h"
#include "engine/geometry/hittest.h"
#include "engine/geometry/shapes.h"
#include "engine/views/textmeasure.h"

#include "platform/base/CException.h"

#include <algorithm>
#include <cassert>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <string>

namespace {

// Tolerances are in pixels and are divided by the view scale, so they stay the same size on
// screen: at scale 0.5, the 5 pixels become 10 world units.
constexpr double LineTolerancePixels = 5.0;
constexpr double HandleTolerancePixels = 8.0;
// Four corners plus the first one repeated, because PointInPolygon draws no edge from a ring's
// last vertex back to its first.
constexpr int LabelBoxVertices = 5;

// The text of a text object's data: at most `available` bytes after the
// header, up to the first NUL.
std::string TextOfData(const void* data, unsigned long long available)
{
    const char* text = static_cast<const char*>(data) + sizeof(TEXT_HEADER);
    const std::size_t limit = static_cast<std::size_t>(available);
    const void* nul = std::memchr(text, '\0', limit);
    // Without a NUL the whole limit is taken, so an unterminated text is not read past its end.
    return std::string(text, nul ? static_cast<const char*>(nul) - text : limit);
}

// The text data of a working object while it is locked: the header and the
// text bytes the block really holds.
class TextData {
public:
    explicit TextData(GRAPHIC_OBJECT* object) : m_lock(&object->data)
    {
        // The size is checked before the subtraction, which would otherwise wrap around in
        // unsigned arithmetic for a block shorter than the header. With dwCount 20 and 12 bytes
        // behind the header, 12 are available.
        if (m_lock.Ok() && m_lock.Size() >= sizeof(TEXT_HEADER))
            m_available = std::min<unsigned long long>(object->record.dwCount, m_lock.Size() - sizeof(TEXT_HEADER));
        else
            m_valid = false;
    }
    bool Valid() const { return m_valid; }
    BYTE* Data() const { return m_lock.Data(); }
    unsigned long long Available() const { return m_available; }

private:
    // Held for the lifetime of the TextData, so a pointer from Data() must not be kept beyond it.
    BlockLock m_lock;
    bool m_valid = true;
    unsigned long long m_available = 0;
};

// The sum of the horizontal and vertical distances: offsets of 3 and 4 give 7, not 5. A limit on
// it therefore describes a diamond around the point, not a circle.
double ManhattanDistance(double ax, double ay, double bx, double by) { return std::fabs(ax - bx) + std::fabs(ay - by); }

// The smallest Manhattan distance from (x, y) to any of the vertices.
double NearestManhattan(const GRAPHIC_VERTEX* vertices, int count, double x, double y)
{
    // Remains the result for an empty list.
    double best = DBL_MAX;
    for (int i = 0; i < count; ++i)
        best = std::min(best, ManhattanDistance(vertices[i].x, vertices[i].y, x, y));
    return best;
}

// Stores a text's unrotated width and height, in world units at its reference scale, in x2 and y2.
// For texts these two fields are a size and not a second corner, which is why moving or rotating a
// text leaves them alone. A text measuring 120 by 20 pixels with a reference scale of 2 gets 60
// and 10.
void TextBlockSize(OBJECT_RECORD* record, const void* data, unsigned long long available, CDC* dc)
{
    const TEXT_HEADER* header = static_cast<const TEXT_HEADER*>(data);
    // Only the fields copied here shape the measurement; orientation and the rest stay zero, so
    // the size does not depend on how the text is turned.
    LOGFONT font{};
    font.lfHeight = header->lf.lfHeight;
    font.lfWeight = header->lf.lfWeight;
    font.lfItalic = header->lf.lfItalic;
    font.lfUnderline = header->lf.lfUnderline;
    font.lfCharSet = header->lf.lfCharSet;
    font.lfPitchAndFamily = header->lf.lfPitchAndFamily;
    std::memcpy(font.lfFaceName, header->lf.lfFaceName, sizeof font.lfFaceName);
    const SIZE size = MeasureTextInFont(dc, font, TextOfData(data, available).c_str());
    // A reference scale that is zero or negative counts as 1, which also keeps the divisions below
    // defined.
    const double r = header->dRefScale > 0.0 ? header->dRefScale : 1.0;
    record->x2 = size.cx / r;
    record->y2 = size.cy / r;
}

// A height in pixels truncated toward zero, with its sign. One beyond any
// font (a tiny reference scale, a huge view scale) is held at the largest
// height a text is drawn in, and an undefined one is 0, so that no value
// overflows the font's height.
LONG SaturatedFontHeight(double h)
{
    // An undefined value fails both comparisons below and so keeps height 0. Comparing before the
    // cast matters, since converting a double outside the range of LONG is undefined. A height of
    // -12.7 gives -12.
    const double magnitude = std::fabs(h);
    LONG height = 0;
    if (magnitude < MAX_TEXT_HEIGHT)
        height = static_cast<LONG>(magnitude);
    else if (magnitude >= MAX_TEXT_HEIGHT)
        height = MAX_TEXT_HEIGHT;
    return h <= 0.0 ? -height : height;
}

// Fills five vertices with the closed outline of the text as drawn at the given scale. The text is
// measured in pixels in a font of the scaled height, and the sides are then turned and converted
// to world units around the anchor (x1, y1).
void LabelBox(const OBJECT_RECORD* record, const void* data, unsigned long long available, double scale,
              GRAPHIC_VERTEX* vertices, CDC* dc)
{
    const TEXT_HEADER* header = static_cast<const TEXT_HEADER*>(data);
    LOGFONT font = header->lf;
    // The stored font height belongs to the reference scale: height -20 at reference scale 2
    // becomes -40 when the view scale is 4.
    const double ratio = header->dRefScale > 0.0 ? scale / header->dRefScale : 1.0;
    const double h = font.lfHeight * ratio;
    font.lfHeight = SaturatedFontHeight(h);
    const SIZE size = MeasureTextInFont(dc, font, TextOfData(data, available).c_str());

    // lfOrientation is in tenths of a degree, so 900 gives a quarter turn.
    const double a = header->lf.lfOrientation / 10.0 * GeometryPi / 180.0;
    const double c = std::cos(a);
    const double d = std::sin(a);
    const double w = size.cx;
    const double hh = size.cy;
    const double ax = record->x1;
    const double ay = record->y1;
    // Each side is (cosine or sine x pixels) / scale, multiplied before it is
    // divided, so the box comes out the same to the last bit everywhere.
    vertices[0] = GRAPHIC_VERTEX{VERTEX_PART_START, ax, ay};
    // The width runs along (c, -d) and the height along (d, c). As y grows downwards, the minus
    // sign makes a positive angle turn the text counterclockwise: at 90 degrees the width runs
    // straight up from the anchor and the height to the right.
    vertices[1] = GRAPHIC_VERTEX{0, ax + c * w / scale, ay - d * w / scale};
    vertices[2] = GRAPHIC_VERTEX{0, vertices[1].x + d * hh / scale, vertices[1].y + c * hh / scale};
    vertices[3] = GRAPHIC_VERTEX{0, ax + d * hh / scale, ay + c * hh / scale};
    vertices[4] = GRAPHIC_VERTEX{0, ax, ay};
}

void MoveVertices(GRAPHIC_VERTEX* vertices, int count, double dx, double dy)
{
    for (int i = 0; i < count; ++i) {
        vertices[i].x += dx;
        vertices[i].y += dy;
    }
}

// Shifts a record and, for a vertex list, its vertices too, so that the stored bounds keep
// matching them. With null vertices only the record's coordinates move.
void MoveRecordN(OBJECT_RECORD* record, GRAPHIC_VERTEX* vertices, int count, double dx, double dy)
{
    const WORD cls = GetObjectClass(record->wType);
    record->x1 += dx;
    record->y1 += dy;
    // Points and texts have just the anchor to move; a text's x2 and y2 hold its size.
    if (cls == OBJ_CLASS_POINT || cls == OBJ_CLASS_TEXT)
        return;
    if (vertices && IsVertexList(record->wType))
        MoveVertices(vertices, count, dx, dy);
    record->x2 += dx;
    record->y2 += dy;
}

// p' = R(p) + (C - R(C)): the rotation of p about C.
void RotateAbout(double& x, double& y, double cx, double cy, double s, double c)
{
    // The centre goes through the same rotation as the point, and the shift it suffered is added
    // back, which leaves the centre itself where it was.
    double rcx = cx, rcy = cy;
    RotatePoint(rcx, rcy, s, c);
    RotatePoint(x, y, s, c);
    x += cx - rcx;
    y += cy - rcy;
}

// Records and vertices are packed: their coordinates are worked on in locals,
// never through references to the fields.
void RotateCornerAbout(OBJECT_RECORD* record, double cx, double cy, double s, double c)
{
    double x = record->x1, y = record->y1;
    RotateAbout(x, y, cx, cy, s, c);
    record->x1 = x;
    record->y1 = y;
}

void RotateVertexAbout(GRAPHIC_VERTEX& vertex, double cx, double cy, double s, double c)
{
    double x = vertex.x, y = vertex.y;
    RotateAbout(x, y, cx, cy, s, c);
    vertex.x = x;
    vertex.y = y;
}

void SetBoundsOfVertices(OBJECT_RECORD* record, const GRAPHIC_VERTEX* vertices, int count)
{
    double minX, minY, maxX, maxY;
    GetVertexBounds(minX, minY, maxX, maxY, vertices, count);
    record->x1 = minX;
    record->y1 = minY;
    record->x2 = maxX;
    record->y2 = maxY;
}

// Rotates by angle degrees about (cx, cy). textAngle is used for texts alone and is the new
// orientation itself, not an amount added to the old one. A vertex list without data is left
// unchanged.
void RotateRecordN(OBJECT_RECORD* record, void* data, int count, double cx, double cy, double angle,
                   double textAngle)
{
    const double a = angle * GeometryPi / 180.0;
    const double s = std::sin(a);
    const double c = std::cos(a);
    const WORD type = record->wType;
    const WORD cls = GetObjectClass(type);
    if (cls == OBJ_CLASS_POINT) {
        RotateCornerAbout(record, cx, cy, s, c);
    } else if (cls == OBJ_CLASS_TEXT) {
        RotateCornerAbout(record, cx, cy, s, c);
        // Tenths of a degree, cut toward zero: 45.67 becomes 456. Without data the anchor still
        // turns but the orientation stays.
        if (data)
            static_cast<TEXT_HEADER*>(data)->lf.lfOrientation = static_cast<LONG>(std::trunc(textAngle * 10.0));
    } else if (IsShapeObject(type)) {
        // Rectangles and ellipses stay parallel to the axes, so one turned about its own centre
        // does not change.
        if (DoublesEqual((record->x1 + record->x2) / 2.0, cx) && DoublesEqual((record->y1 + record->y2) / 2.0, cy))
            return;
        // The size is taken before the first corner moves. Only that corner is rotated, and the
        // second is placed at plus width and plus height from it, so the size survives and the
        // corners end up in ascending order.
        const double w = std::fabs(record->x2 - record->x1);
        const double h = std::fabs(record->y2 - record->y1);
        RotateCornerAbout(record, cx, cy, s, c);
        record->x2 = record->x1 + w;
        record->y2 = record->y1 + h;
    } else if (IsVertexList(type) && data) {
        GRAPHIC_VERTEX* vertices = static_cast<GRAPHIC_VERTEX*>(data);
        for (int i = 0; i < count; ++i)
            RotateVertexAbout(vertices[i], cx, cy, s, c);
        // The bounds are taken afresh from the turned vertices, since turning the old box's
        // corners would not give the box of the new outline.
        SetBoundsOfVertices(record, vertices, count);
    }
}

// A temporary block that is freed on every way out.
struct TempBlock {
    // Zeroed at the start, so the destructor never works on uninitialised fields when the
    // allocation throws.
    CMemBlock block{};
    ~TempBlock() { CMemBlock::Free(&block); }
};

// Replaces the block's vertices by the first `written` vertices of the
// temporary block. The block's memory is fitted first; when that fails the
// block keeps its used size and contents and the exception passes on.
int TakeVertices(CMemBlock* block, CMemBlock* temp, DWORD written)
{
    const DWORD oldUsed = block->m_dwUsedSize;
    CMemBlock::Unlock(block);
    CMemBlock::Unlock(temp);
    // FitToSize receives nothing but the block, so the wanted size has to be in the field before
    // the call.
    CMemBlock::SetUsedSize(block, written * sizeof(GRAPHIC_VERTEX));
    try {
        CMemBlock::FitToSize(block);
    } catch (CMemoryException&) {
        CMemBlock::SetUsedSize(block, oldUsed);
        throw;
    }
    CMemBlock::CopyFrom(block, 0, temp, 0, written * sizeof(GRAPHIC_VERTEX));
    return static_cast<int>(written);
}

// Rewrites a block's vertices by way of a temporary block of `tempBytes`:
// rewrite(v, out) reads the block's vertices v and returns how many it wrote
// to out; the block then takes those (see TakeVertices).
template <class Rewrite>
int RewriteVertices(CMemBlock* block, DWORD tempBytes, Rewrite rewrite)
{
    // tempBytes must cover the most vertices rewrite can produce, because nothing checks its
    // writes against the block's end. A failure up to the end of the rewriting leaves the original
    // vertices in place.
    TempBlock temp;
    temp.block.m_dwUsedSize = tempBytes;
    CMemBlock::Alloc(&temp.block);
    DWORD written = 0;
    {
        // The inner scope releases both locks before TakeVertices resizes the block.
        BlockLock from(block);
        BlockLock to(&temp.block);
        if (!from.Ok() || !to.Ok())
            AfxThrowMemoryException();
        written = rewrite(from.As<GRAPHIC_VERTEX>(), to.As<GRAPHIC_VERTEX>());
    }
    return TakeVertices(block, &temp.block, written);
}

bool StartsPart(const GRAPHIC_VERTEX& v) { return (v.wFlags & VERTEX_PART_START) != 0; }

} // namespace

void FreeGraphicObject(GRAPHIC_OBJECT* object)
{
    // The memory goes first, because clearing the object also wipes the handle needed to free it.
    CMemBlock::Free(&object->data);
    std::memset(object, 0, sizeof *object);
}

void FreeGraphicObjectArray(GraphicObjectArray* objects)
{
    // Each block is freed while the array still holds its handle.
    for (int i = 0; i < objects->GetSize(); ++i)
        FreeGraphicObject(&objects->ElementAt(i));
    objects->RemoveAll();
}

// Makes the destination an independent copy with its own memory. The destination must already be
// initialised, since its existing block is reused. Returns 1 on success; when memory runs out it
// returns 0 and leaves the destination all zero.
int CopyGraphicObject(GRAPHIC_OBJECT* destination, const GRAPHIC_OBJECT* source)
{
    // The destination's block is set aside across the copy of the whole structure. Otherwise both
    // objects would hold the source's handle, and the destination's own memory would be lost.
    const CMemBlock keep = destination->data;
    std::memcpy(destination, source, sizeof *destination);
    destination->data = keep;
    // Other types are fully described by the structure, so no block contents are copied.
    if (!IsVertexList(source->record.wType) && !IsText(source->record.wType))
        return 1;
    try {
        const bool hasMemory = destination->data.m_hMemory != 0 && destination->data.m_nState != CMemBlock::Empty;
        destination->data.m_dwUsedSize = source->data.m_dwUsedSize;
        if (hasMemory)
            CMemBlock::FitToSize(&destination->data);
        else
            CMemBlock::Alloc(&destination->data);
        // A view of the source's block: locking it leaves the source as it is.
        CMemBlock view = source->data;
        // A failed copy is raised as the same exception as a failed allocation, so both are
        // cleaned up by the handler below.
        if (!CMemBlock::CopyFrom(&destination->data, 0, &view, 0, view.m_dwUsedSize))
            AfxThrowMemoryException();
        return 1;
    } catch (CMemoryException&) {
        CMemBlock::Free(&destination->data);
        std::memset(destination, 0, sizeof *destination);
        return 0;
    }
}

// Brings a record's coordinates up to date: bounds for vertex lists, ordered corners for
// rectangles and ellipses, a size for texts. Points, and texts without data, are left alone.
void ComputeGraphicExtent(OBJECT_RECORD* record, const void* data)
{
    const WORD type = record->wType;
    if (IsVertexList(type)) {
        const int count = data ? static_cast<int>(record->dwCount) : 0;
        GetVertexBounds(record->x1, record->y1, record->x2, record->y2, static_cast<const GRAPHIC_VERTEX*>(data),
                        count);
    } else if (IsShapeObject(type)) {
        // All four values are read before any is written. With x1 = 9 and x2 = 3, storing the
        // minimum first and then reading x1 again would give 3 for both.
        const double x1 = record->x1, x2 = record->x2, y1 = record->y1, y2 = record->y2;
        record->x1 = std::min(x1, x2);
        record->x2 = std::max(x1, x2);
        record->y1 = std::min(y1, y2);
        record->y2 = std::max(y1, y2);
    } else if (IsText(type) && data) {
        GetTextBlockSize(record, data, nullptr);
    }
}

// Works like ComputeGraphicExtent, but takes the vertex count from the outline and the text length
// from the locked block instead of relying on dwCount. A text whose block cannot hold a header
// keeps its old size.
void ComputeObjectExtent(GRAPHIC_OBJECT* object)
{
    OBJECT_RECORD* record = &object->record;
    if (IsVertexList(record->wType)) {
        ObjectOutline outline(object);
        SetBoundsOfVertices(record, outline.Vertices(), outline.Count());
    } else if (IsText(record->wType)) {
        TextData text(object);
        if (text.Valid())
            TextBlockSize(record, text.Data(), text.Available(), nullptr);
    } else {
        ComputeGraphicExtent(record, nullptr);
    }
}

void GetTextBlockSize(OBJECT_RECORD* record, const void* data, CDC* dc)
{
    // The caller must guarantee that dwCount bytes follow the header, unless a NUL comes earlier.
    TextBlockSize(record, data, record->dwCount, dc);
}

void GetTextLabelBox(const OBJECT_RECORD* record, const void* data, double scale, GRAPHIC_VERTEX* vertices, int n,
                     CDC* dc)
{
    assert(n >= LabelBoxVertices && "a label box needs 5 vertices");
    if (n < LabelBoxVertices)
        return;
    // All n vertices are cleared although five are filled, so a longer array has no undefined
    // tail.
    std::memset(vertices, 0, sizeof(GRAPHIC_VERTEX) * static_cast<std::size_t>(n));
    LabelBox(record, data, record->dwCount, scale, vertices, dc);
}

void GetObjectLabelBox(GRAPHIC_OBJECT* object, double scale, GRAPHIC_VERTEX* vertices, int n, CDC* dc)
{
    assert(n >= LabelBoxVertices && "a label box needs 5 vertices");
    if (n < LabelBoxVertices)
        return;
    std::memset(vertices, 0, sizeof(GRAPHIC_VERTEX) * static_cast<std::size_t>(n));
    TextData text(object);
    // When the block cannot be locked or is too short for a header, the vertices stay zero.
    if (text.Valid())
        LabelBox(&object->record, text.Data(), text.Available(), scale, vertices, dc);
}

// Wraps a text's label box in a polyline object whose new block belongs to the caller.
void BuildTextLabelObject(const OBJECT_RECORD* record, const void* data, double scale, GRAPHIC_OBJECT* output)
{
    // The output is wiped, not freed, so it must not own a block on entry.
    std::memset(output, 0, sizeof *output);
    output->record.wType = TYPE_POLYLINE;
    output->record.dwCount = LabelBoxVertices;
    output->data.m_dwUsedSize = LabelBoxVertices * sizeof(GRAPHIC_VERTEX);
    try {
        CMemBlock::Alloc(&output->data);
    } catch (CMemoryException&) {
        std::memset(output, 0, sizeof *output);
        return;
    }
    BlockLock lock(&output->data);
    if (!lock.Ok())
        return;
    GRAPHIC_VERTEX* box = lock.As<GRAPHIC_VERTEX>();
    GetTextLabelBox(record, data, scale, box, LabelBoxVertices, nullptr);
    SetBoundsOfVertices(&output->record, box, LabelBoxVertices);
}

// Returns -1 for a miss. Otherwise a point gives its plain distance with no tolerance applied, a
// line gives 0, and a region or text gives the Manhattan distance to its nearest vertex.
double GraphicObjectDistance(GRAPHIC_OBJECT* object, double x, double y, double scale)
{
    const OBJECT_RECORD& record = object->record;
    switch (GetObjectClass(record.wType)) {
    case OBJ_CLASS_POINT:
        return PointDistanceXY(x, y, record.x1, record.y1);
    case OBJ_CLASS_LINE: {
        const double t = LineTolerancePixels / scale;
        ObjectOutline outline(object);
        // A line is hit when it touches a square of 5 pixels to each side of the point; at scale
        // 0.5 that square is 20 units wide.
        const CDoubleRect pick(x - t, y - t, x + t, y + t);
        return PolylineIntersectsRect(pick, outline.Vertices(), outline.Count(), nullptr, nullptr) ? 0.0 : -1.0;
    }
    case OBJ_CLASS_REGION: {
        ObjectOutline outline(object);
        // A point exactly on an edge or vertex counts as a miss. In a square with corners (0, 0)
        // and (10, 10), the point (2, 1) is inside and gives 3, its Manhattan distance to (0, 0).
        if (outline.Count() == 0 || PointInPolygon(x, y, outline.Vertices(), outline.Count()) != POLY_INSIDE)
            return -1.0;
        return NearestManhattan(outline.Vertices(), outline.Count(), x, y);
    }
    case OBJ_CLASS_TEXT: {
        GRAPHIC_VERTEX box[LabelBoxVertices];
        TextData text(object);
        if (!text.Valid())
            return -1.0;
        std::memset(box, 0, sizeof box);
        // LabelBox is called directly with the length the block really holds; GetTextLabelBox
        // would go by dwCount.
        LabelBox(&record, text.Data(), text.Available(), scale, box, nullptr);
        if (PointInPolygon(x, y, box, LabelBoxVertices) != POLY_INSIDE)
            return -1.0;
        return NearestManhattan(box, LabelBoxVertices, x, y);
    }
    default:
        return -1.0;
    }
}

BOOL GraphicObjectCrossesRect(GRAPHIC_OBJECT* object, double left, double top, double right, double bottom)
{
    const OBJECT_RECORD& record = object->record;
    const WORD cls = GetObjectClass(record.wType);
    if (cls != OBJ_CLASS_LINE && cls != OBJ_CLASS_REGION)
        return FALSE;
    // An object whose stored bounds lie wholly in the rectangle is accepted without reading its
    // vertices, which relies on those bounds being current.
    if (IsBoxInRect(left, top, right, bottom, record.x1, record.y1, record.x2, record.y2))
        return TRUE;
    ObjectOutline outline(object);
    // Only edges are tested, so a region that surrounds the rectangle without an edge touching it
    // gives FALSE.
    return PolylineIntersectsRect(CDoubleRect(left, top, right, bottom), outline.Vertices(), outline.Count(), nullptr,
                                  nullptr);
}

BOOL TextLabelCrossesRect(const OBJECT_RECORD* record, const void* data, double left, double top, double right,
                          double bottom, double scale)
{
    GRAPHIC_VERTEX box[LabelBoxVertices];
    GetTextLabelBox(record, data, scale, box, LabelBoxVertices, nullptr);
    // A label lying wholly inside the rectangle counts too, because its sides then have points in
    // it.
    return PolylineIntersectsRect(CDoubleRect(left, top, right, bottom), box, LabelBoxVertices, nullptr, nullptr);
}

// Moves (x, y) to the object's snap point and returns a distance measured from the position passed
// in. DBL_MAX means there is nothing to snap to, and the position is then unchanged.
double SnapToGraphicObject(GRAPHIC_OBJECT* object, double& x, double& y)
{
    const OBJECT_RECORD& record = object->record;
    // Kept because x and y are overwritten before the distance is computed.
    const double px = x;
    const double py = y;
    const WORD cls = GetObjectClass(record.wType);
    if (cls == OBJ_CLASS_POINT || cls == OBJ_CLASS_TEXT) {
        x = record.x1;
        y = record.y1;
        return PointDistanceXY(px, py, record.x1, record.y1);
    }
    if (IsVertexList(record.wType)) {
        ObjectOutline outline(object);
        if (outline.Count() == 0)
            return DBL_MAX;
        const int i = FindNearestVertex(outline.Vertices(), outline.Count(), x, y);
        return PointDistanceXY(px, py, outline.Vertices()[i].x, outline.Vertices()[i].y);
    }
    if (IsShapeObject(record.wType)) {
        // The distance is to the nearer of the two stored corners, while the position is searched
        // among the vertices of the outline.
        const double d = std::min(PointDistanceXY(px, py, record.x1, record.y1),
                                  PointDistanceXY(px, py, record.x2, record.y2));
        ObjectOutline outline(object);
        FindNearestVertex(outline.Vertices(), outline.Count(), x, y);
        return d;
    }
    return DBL_MAX;
}

// Marks in every object whether one of its handles was hit. The return value is the number of
// objects examined, not the number of hits.
int HitTestHandles(GraphicObjectArray* objects, double& x, double& y, double scale)
{
    // The loop overwrites x and y with the nearest vertex of each vertex list it meets, hit or
    // not, so every object is measured from this saved position.
    const double px = x;
    const double py = y;
    const double t = HandleTolerancePixels / scale;
    for (int k = 0; k < objects->GetSize(); ++k) {
        GRAPHIC_OBJECT* object = &objects->ElementAt(k);
        const OBJECT_RECORD& record = object->record;
        const WORD cls = GetObjectClass(record.wType);
        // Clears the mark of an earlier test. dwHandleIndex is not cleared, so it says something
        // new only for a vertex list or shape that is marked as hit.
        object->bHandleHit = 0;
        if (cls == OBJ_CLASS_POINT || cls == OBJ_CLASS_TEXT) {
            if (ManhattanDistance(record.x1, record.y1, px, py) <= t)
                object->bHandleHit = 1;
        } else if (IsVertexList(record.wType)) {
            ObjectOutline outline(object);
            if (outline.Count() == 0)
                continue;
            double qx = px, qy = py;
            const int i = FindNearestVertex(outline.Vertices(), outline.Count(), qx, qy);
            x = qx;
            y = qy;
            // Strictly less here, whereas points and texts also accept a distance of exactly the
            // tolerance.
            if (ManhattanDistance(qx, qy, px, py) < t) {
                object->bHandleHit = 1;
                object->dwHandleIndex = static_cast<DWORD>(i);
            }
        } else if (IsShapeObject(record.wType)) {
            // Rectangles and ellipses are marked at any distance; the index tells which stored
            // corner is nearer, 0 for the first and 1 for the second, with a tie going to 1.
            object->bHandleHit = 1;
            object->dwHandleIndex =
                ManhattanDistance(record.x2, record.y2, px, py) <= ManhattanDistance(record.x1, record.y1, px, py) ? 1
                                                                                                                   : 0;
        }
    }
    return static_cast<int>(objects->GetSize());
}

void MoveRecord(OBJECT_RECORD* record, GRAPHIC_VERTEX* vertices, double dx, double dy)
{
    // Non-null vertices of a vertex list must hold dwCount entries.
    MoveRecordN(record, vertices, static_cast<int>(record->dwCount), dx, dy);
}

void MoveGraphicObject(GRAPHIC_OBJECT* object, double dx, double dy)
{
    if (!IsVertexList(object->record.wType)) {
        MoveRecordN(&object->record, nullptr, 0, dx, dy);
        return;
    }
    BlockLock lock(&object->data);
    // If the lock fails nothing moves at all, so the bounds and the vertices stay in step.
    if (!lock.Ok())
        return;
    const DWORD held = object->record.dwCount;
    // The smaller of the recorded count and what fits in the memory: a count of 10 with room for 8
    // vertices moves 8.
    const int count = static_cast<int>(std::min<DWORD>(held, lock.Size() / sizeof(GRAPHIC_VERTEX)));
    MoveRecordN(&object->record, lock.As<GRAPHIC_VERTEX>(), count, dx, dy);
}

void RotateRecord(OBJECT_RECORD* record, void* data, double cx, double cy, double angle, double textAngle)
{
    RotateRecordN(record, data, static_cast<int>(record->dwCount), cx, cy, angle, textAngle);
}

void RotateGraphicObject(GRAPHIC_OBJECT* object, double cx, double cy, double angle, double textAngle)
{
    OBJECT_RECORD* record = &object->record;
    const WORD cls = GetObjectClass(record->wType);
    if (cls == OBJ_CLASS_POINT) {
        RotateRecordN(record, nullptr, 0, cx, cy, angle, textAngle);
        POINT_STYLE& style = object->pointStyle;
        // Both style values are set from the angle and do not build on the previous ones. A
        // symbol's rotation counts steps of 3 degrees, so 90 gives 30 and 359 gives 119; a font's
        // escapement is in tenths of a degree with the sign reversed, so 45 gives -450. The symbol
        // bit wins when both are set.
        if (style.bKind & POINT_KIND_SYMBOL)
            style.param.symbol.bRotation = static_cast<BYTE>(static_cast<int>(std::trunc(angle / 3.0)));
        else if (style.bKind & POINT_KIND_FONT)
            style.param.font.nEscapement = static_cast<SHORT>(-static_cast<int>(std::trunc(angle * 10.0)));
        return;
    }
    if (cls == OBJ_CLASS_TEXT) {
        TextData text(object);
        // The count is 0 because the text branch reads no vertices.
        if (text.Valid())
            RotateRecordN(record, text.Data(), 0, cx, cy, angle, textAngle);
        return;
    }
    if (IsVertexList(record->wType)) {
        BlockLock lock(&object->data);
        if (!lock.Ok())
            return;
        const DWORD held = record->dwCount;
        const int count = static_cast<int>(std::min<DWORD>(held, lock.Size() / sizeof(GRAPHIC_VERTEX)));
        RotateRecordN(record, lock.Data(), count, cx, cy, angle, textAngle);
        return;
    }
    RotateRecordN(record, nullptr, 0, cx, cy, angle, textAngle);
}

// Turns a rectangle or ellipse into a vertex list; other objects are left alone. The outline is
// completed before the object is touched, so an exception leaves the object as it was.
void ShapeToVertexList(GRAPHIC_OBJECT* object)
{
    OBJECT_RECORD* record = &object->record;
    if (!IsShapeObject(record->wType))
        return;
    CMemBlock outline{};
    CMemBlock::Init(&outline);
    CMemBlock::Lock(&outline);
    int n = 0;
    try {
        n = GetObjectShape(record->wType) == OBJ_SHAPE_RECT
                ? RectToPolyline(&outline, record->x1, record->y1, record->x2, record->y2)
                : EllipseToPolyline(&outline, record->x1, record->y1, record->x2, record->y2);
    } catch (CMemoryException&) {
        // This local block has no owner to free it, so each failing path does so by hand.
        CMemBlock::Free(&outline);
        throw;
    }
    CMemBlock::Unlock(&outline);
    if (n < 0) {
        CMemBlock::Free(&outline);
        AfxThrowMemoryException();
    }
    // The old memory is released before its handle is overwritten. The object then takes over the
    // outline's memory, which must not be freed here any more.
    CMemBlock::Free(&object->data);
    object->data = outline;
    record->dwCount = static_cast<DWORD>(n);
    // Only the shape bits change, so a line remains a line and a region remains a region.
    record->wType = static_cast<WORD>((record->wType & ~OBJ_SHAPE_MASK) | OBJ_SHAPE_VERTICES);
}

// Drops repeated vertices within a part and parts of a single vertex, and returns the new count.
// The result is never longer than the input, so a temporary block of the same size is enough.
int RemoveDuplicateVertices(CMemBlock* block)
{
    const DWORD n = block->m_dwUsedSize / sizeof(GRAPHIC_VERTEX);
    return RewriteVertices(block, block->m_dwUsedSize, [&](const GRAPHIC_VERTEX* v, GRAPHIC_VERTEX* out) {
        DWORD written = 0;
        // Written as i + 1 < n because n - 1 would wrap around for an empty block.
        for (DWORD i = 0; i + 1 < n; ++i) {
            const GRAPHIC_VERTEX& a = v[i];
            const GRAPHIC_VERTEX& b = v[i + 1];
            if (StartsPart(a) && StartsPart(b))
                continue; // a part of one vertex
            // The earlier of two equal vertices is dropped, so B, B, C inside a part becomes B, C.
            // A vertex that opens a part is kept even when the next one equals it, since its flag
            // marks the boundary; the last vertex of a part is kept even when the next part begins
            // at the same place.
            if (!StartsPart(a) && !StartsPart(b) && VerticesEqual(a, b))
                continue;
            out[written++] = a;
        }
        // The last vertex has no successor to be compared with. If it opens a part, that part has
        // one vertex and is dropped like the others.
        if (n > 0 && !StartsPart(v[n - 1]))
            out[written++] = v[n - 1];
        return written;
    });
}

// Ends every ring with a copy of its first vertex where that is not already so, and returns the
// new count. Two open triangles A B C and D E F become A B C A D E F D: 8 vertices, within the
// room for 6 + 2 + 1 = 9.
int ClosePolygonRings(CMemBlock* block)
{
    DWORD n = 0;
    DWORD parts = 0;
    {
        // The parts are counted under a lock of their own, because the temporary block's size must
        // be known before the rewriting starts.
        BlockLock from(block);
        if (!from.Ok())
            AfxThrowMemoryException();
        n = block->m_dwUsedSize / sizeof(GRAPHIC_VERTEX);
        parts = static_cast<DWORD>(CountParts(from.As<GRAPHIC_VERTEX>(), static_cast<int>(n)));
    }
    // One closing vertex per ring at most; vertex 0 opens a ring even when a
    // list from elsewhere lacks its part flag.
    const DWORD room = (n + parts + 1) * sizeof(GRAPHIC_VERTEX);
    return RewriteVertices(block, room, [&](const GRAPHIC_VERTEX* v, GRAPHIC_VERTEX* out) {
        DWORD written = 0;
        // The added vertex has no flags, so it does not open a part. A ring that is already closed
        // gains nothing, and neither does one of a single vertex.
        auto closeRing = [&](const GRAPHIC_VERTEX& first) {
            if (written > 0 && !VerticesEqual(out[written - 1], first))
                out[written++] = GRAPHIC_VERTEX{0, first.x, first.y};
        };
        GRAPHIC_VERTEX ringFirst{};
        for (DWORD i = 0; i < n; ++i) {
            if (i == 0) {
                ringFirst = v[0];
            } else if (StartsPart(v[i])) {
                // The finished ring is closed before ringFirst changes; afterwards it would be
                // joined to the first vertex of the next ring.
                closeRing(ringFirst);
                ringFirst = v[i];
            }
            out[written++] = v[i];
        }
        // No later part start follows the last ring, so it is closed here.
        if (n > 0)
            closeRing(ringFirst);
        return written;
    });
}

#pragma once

// Geometry on whole map objects: working copies (GRAPHIC_OBJECT) and records
// with their data. Copying and freeing working copies, bounding boxes (a
// text's size measured with its font), the rotated label box of a text, the
// distance from a point to an object and the test of an object against a
// rectangle (picking and rectangle selection), snapping, the hit test on an
// object's handles, moving and rotating, turning a rectangle or ellipse shape
// into a vertex list, and the clean-up of new vertex lists.
//
// Rules kept by every operation:
// - The data of a working object is locked while it is read and put back as
//   it was; when it cannot be locked the object counts as having no data (no
//   hit, nothing moved). A working object's vertices are never read past its
//   block's used size, whatever its record's count says.
// - Rectangles and ellipses have no vertices; their outline is generated on
//   demand from the box (RectToPolyline, EllipseToPolyline) and freed again.
// - Distances and tolerances are in map units; n pixels are n / view scale.
// - Texts are measured on the device context passed in, or on one made for
//   the display when none is passed.
//
// The record-and-data forms take the data as stored behind a record: count
// vertices for a vertex list, a TEXT_HEADER and count text bytes for a text.
// The caller guarantees that the data holds that many bytes.

#include "engine/records/records.h"

#include "platform/base/CArray.h"
#include "platform/base/wintypes.h"

class CDC;

// A growable array of working objects, as the selection and the edit view
// pass them.
using GraphicObjectArray = CArray<GRAPHIC_OBJECT, GRAPHIC_OBJECT&>;

// Pi as the system writes it in angle conversions.
inline constexpr double GeometryPi = 3.1415926536;

// --- data behind a record ----------------------------------------------------

// TRUE for a line or region stored as a vertex list.
constexpr bool IsVertexList(WORD type)
{
    const WORD cls = GetObjectClass(type);
    return (cls == OBJ_CLASS_LINE || cls == OBJ_CLASS_REGION) && GetObjectShape(type) == OBJ_SHAPE_VERTICES;
}
// TRUE for a line or region stored as a rectangle or ellipse shape.
constexpr bool IsShapeObject(WORD type)
{
    const WORD cls = GetObjectClass(type);
    const WORD shape = GetObjectShape(type);
    return (cls == OBJ_CLASS_LINE || cls == OBJ_CLASS_REGION) && (shape == OBJ_SHAPE_RECT || shape == OBJ_SHAPE_ELLIPSE);
}
constexpr bool IsText(WORD type) { return GetObjectClass(type) == OBJ_CLASS_TEXT; }
// Bytes of data behind a record: count x 18 for a vertex list, 76 + count for
// a text, 0 for anything else. 64 bits, as a count read from a file may be
// any value.
constexpr unsigned long long RecordDataBytes(const OBJECT_RECORD& record)
{
    if (IsVertexList(record.wType))
        return static_cast<unsigned long long>(record.dwCount) * sizeof(GRAPHIC_VERTEX);
    if (IsText(record.wType))
        return sizeof(TEXT_HEADER) + static_cast<unsigned long long>(record.dwCount);
    return 0;
}

// --- operations used by the system -------------------------------------------

// Frees the object's data block when it has memory, then zeroes every byte.
void FreeGraphicObject(GRAPHIC_OBJECT* object);
// FreeGraphicObject on every element in order, then empties the array.
void FreeGraphicObjectArray(GraphicObjectArray* objects);
// Deep copy: every field, and for a vertex list or a text new memory holding
// the source's data. 1, or 0 after a memory failure with the destination
// zeroed. A destination block that has memory is refitted, not leaked.
int CopyGraphicObject(GRAPHIC_OBJECT* destination, const GRAPHIC_OBJECT* source);

// Sets the record's box: a vertex list's vertex bounds (DBL_MAX/-DBL_MAX for
// no vertices), a rectangle or ellipse box normalised, a text's size from
// its font; points are left alone.
void ComputeGraphicExtent(OBJECT_RECORD* record, const void* data);
// ComputeGraphicExtent with the object's own data.
void ComputeObjectExtent(GRAPHIC_OBJECT* object);

// x2 and y2 of a text record := the text's width and height in map units at
// its reference scale (1.0 when that is 0 or less).
void GetTextBlockSize(OBJECT_RECORD* record, const void* data, CDC* dc);
// The text's rotated box at view scale s as 5 vertices (the anchor, along the
// baseline, down, back, and the anchor again with flags 0). n must be at
// least 5; the first n vertices are cleared.
void GetTextLabelBox(const OBJECT_RECORD* record, const void* data, double scale, GRAPHIC_VERTEX* vertices, int n,
                     CDC* dc);
// GetTextLabelBox with the object's data; an object whose text data cannot be
// read leaves the n vertices cleared.
void GetObjectLabelBox(GRAPHIC_OBJECT* object, double scale, GRAPHIC_VERTEX* vertices, int n, CDC* dc);
// The output becomes a vertex-list line (type 0x12) of the 5 label-box
// vertices, with no id and no styles; the caller frees it. A memory failure
// leaves it zeroed.
void BuildTextLabelObject(const OBJECT_RECORD* record, const void* data, double scale, GRAPHIC_OBJECT* output);

// Distance from (x, y) to the object at view scale s, or -1.0 for a miss: a
// point by its Euclidean distance (never missed); a line 0.0 within 5 pixels;
// a region or text the Manhattan distance to its nearest outline or box
// vertex when the point lies inside it. A point on a region's outline or a
// text box's edge is a miss.
double GraphicObjectDistance(GRAPHIC_OBJECT* object, double x, double y, double scale);
// TRUE when a line's or region's box lies in the rectangle or its outline
// meets the rectangle; FALSE for other classes.
BOOL GraphicObjectCrossesRect(GRAPHIC_OBJECT* object, double left, double top, double right, double bottom);
// TRUE when some side of the text's label box meets the rectangle.
BOOL TextLabelCrossesRect(const OBJECT_RECORD* record, const void* data, double left, double top, double right,
                          double bottom, double scale);
// Moves (x, y) onto the object: a point's or text's anchor, the nearest
// vertex of a vertex list or of a shape's outline. Returns the distance from
// the point passed in (DBL_MAX, nothing moved, when the object offers no
// point).
double SnapToGraphicObject(GRAPHIC_OBJECT* object, double& x, double& y);
// Sets each object's handle-hit flag and index for the pointer (x, y) at
// view scale s (8 pixels, |dx| + |dy|). On return (x, y) holds the vertex
// found for the last vertex-list object. Returns the number of objects.
int HitTestHandles(GraphicObjectArray* objects, double& x, double& y, double scale);

// Translates a record and its vertices (none for points, texts and shapes).
void MoveRecord(OBJECT_RECORD* record, GRAPHIC_VERTEX* vertices, double dx, double dy);
void MoveGraphicObject(GRAPHIC_OBJECT* object, double dx, double dy);
// Rotates about (cx, cy) by `angle` degrees; a text gets `textAngle` as its
// new absolute angle. Shapes stay axis-parallel and only move.
void RotateRecord(OBJECT_RECORD* record, void* data, double cx, double cy, double angle, double textAngle);
// RotateRecord with the object's data, and a point's symbol turned with it.
void RotateGraphicObject(GRAPHIC_OBJECT* object, double cx, double cy, double angle, double textAngle);
// A rectangle or ellipse line or region becomes a vertex list of its outline
// (5 or 65 vertices); other objects are left alone. Raises the memory
// exception when the outline's memory cannot be had (the object unchanged).
void ShapeToVertexList(GRAPHIC_OBJECT* object);

// Drops one-vertex parts and repeated vertices inside parts (the last of a
// run survives). Returns the new vertex count. Raises the memory exception
// when memory cannot be had, leaving the block as it was.
int RemoveDuplicateVertices(CMemBlock* block);
// Appends a closing vertex (a copy of the ring's first, flags 0) to every
// ring whose last vertex differs from its first. Returns the new vertex
// count. Raises the memory exception when memory cannot be had, leaving the
// block as it was.
int ClosePolygonRings(CMemBlock* block);

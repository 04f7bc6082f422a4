#pragma once

// The second group of operations on working objects and vertex lists:
// building a working object from a stored record, appending one object's
// data to another, length and area (also in degree units), a label point,
// smoothing corners, merging several objects into one chain, conversions
// between lines and regions, fitting or scaling into a box, marking the holes
// of a polygon, and array forms of the duplicate and ring clean-up. They keep
// the rules of objectgeometry.h: data locked while it is read, rectangles and
// ellipses measured through their generated outlines, coordinates compared
// with the relative tolerance.

#include "engine/geometry/objectgeometry.h"
#include "engine/records/records.h"

#include "platform/base/CArray.h"
#include "platform/base/CDWordArray.h"
#include "platform/base/wintypes.h"

// A growable array of vertices.
using VertexArray = CArray<GRAPHIC_VERTEX, GRAPHIC_VERTEX&>;

// Copies the record into the object and, for a vertex list or a text, its
// data into new memory (count x 18 or count + 76 bytes); the box is then
// recomputed. 1, or 0 after a memory failure with the object zeroed.
int InitGraphicObject(GRAPHIC_OBJECT* object, const OBJECT_RECORD* record, const void* data);
// A destination of class 0 becomes a copy of the source. Objects of the same
// type byte (vertex lists or texts) get the source's data behind their own,
// counts added, box recomputed: 1. Other pairs: -1. A memory failure gives 0
// with the destination as it was.
int AppendGraphicObject(GRAPHIC_OBJECT* destination, const GRAPHIC_OBJECT* source);
// AppendGraphicObject with a record and its raw data.
int AppendVertexData(GRAPHIC_OBJECT* destination, const OBJECT_RECORD* record, const void* data);

// The handle test of HitTestHandles for one object; points and texts are
// always hit.
void HitTestHandle(GRAPHIC_OBJECT* object, double& x, double& y, double scale);
// Points: the position in the closed rectangle; lines and regions:
// GraphicObjectCrossesRect; anything else FALSE.
BOOL GraphicObjectInRect(GRAPHIC_OBJECT* object, double left, double top, double right, double bottom);
// left <= x1 <= right and top <= y1 <= bottom.
BOOL IsPointInClosedRect(const OBJECT_RECORD* record, double left, double top, double right, double bottom);
// TextLabelCrossesRect with the object's own text.
BOOL ObjectLabelCrossesRect(GRAPHIC_OBJECT* object, double left, double top, double right, double bottom,
                            double scale);

// Distance from (x, y) to a point's or text's anchor, or to the nearest vertex
// of a line's or region's outline. For unit code 15 (degrees) east-west
// differences shrink with the cosine of the found point's latitude and the
// result is in metres. -1.0 (no hit) when memory for an outline cannot be had
// or a line or region has no readable vertex.
double DistanceToGraphicObject(GRAPHIC_OBJECT* object, double x, double y, BYTE unitCode);
double DistanceToGraphicObject(const OBJECT_RECORD* record, const void* data, double x, double y, BYTE unitCode);

// Points and texts unchanged; otherwise the object is stretched from its box
// onto the new one.
void FitGraphicObjectToRect(GRAPHIC_OBJECT* object, double left, double top, double right, double bottom);
// Points and texts unchanged; vertices measured from (x1, y1) and multiplied,
// the box multiplied.
void ScaleGraphicObject(GRAPHIC_OBJECT* object, double factor);
// A line becomes a region (a vertex list keeps its parts of 3 or more
// vertices) and a region a line (with its outline style when it carries its
// own style). 1, or -1 for other classes, for a line without a part of 3
// vertices (its class is changed even then), or when memory runs out.
int ConvertLineArea(GRAPHIC_OBJECT* object);

// A position to put a label at: the anchor of a point or text, the middle of
// the middle segment of a line, the length-weighted mean of the segment
// midpoints of a region, the box centre of a shape.
void GetLabelPoint(GRAPHIC_OBJECT* object, double& x, double& y);
void GetLabelPoint(const OBJECT_RECORD* record, const GRAPHIC_VERTEX* vertices, double& x, double& y);

// Replaces the corners of a vertex list by quadratic curves. 1, -1 for fewer
// than 3 vertices or no vertex list, -2 when memory runs out (the object
// unchanged).
int SmoothPolyline(GRAPHIC_OBJECT* object);
// The output gets the type word and the vertices of every element of the
// class; for line and region type words the parts are then joined into one
// chain of one part. 1, or -2 after a memory failure (output zeroed).
int MergeGraphicObjects(GraphicObjectArray* objects, WORD objectClass, WORD type, GRAPHIC_OBJECT* output);
// Orders and orients the parts of a vertex-list line (type byte 0x12) into
// one chain, each next part the one whose nearer end is closest. Other
// objects are left alone.
void JoinLineParts(GRAPHIC_OBJECT* object);
// Clears the flags of every vertex and sets flags 1 on the first.
void MakeSinglePart(GRAPHIC_OBJECT* object);

// Length of a line or of a region's outline; in metres for unit code 15.
double GraphicObjectLength(GRAPHIC_OBJECT* object, BYTE unitCode);
double GraphicObjectLength(const OBJECT_RECORD* record, const GRAPHIC_VERTEX* vertices, BYTE unitCode);
// Area of a region, holes subtracted; in square metres for unit code 15.
double GraphicObjectArea(GRAPHIC_OBJECT* object, BYTE unitCode);
double GraphicObjectArea(const OBJECT_RECORD* record, GRAPHIC_VERTEX* vertices, BYTE unitCode);
// Area of closed rings, those inside an odd number of other rings counted as
// holes (MarkPolygonHoles; the marks stay in the flags). 0.0 when memory runs
// out.
double PolygonArea(GRAPHIC_VERTEX* vertices, int count);
// Sets flags bit 2 on the first vertex of every ring that lies inside an odd
// number of other rings and clears it on the others. 1, or 0 when temporary
// memory cannot be had.
int MarkPolygonHoles(GRAPHIC_VERTEX* vertices, int count);
// TRUE when the halved signed sum of (x_i - x_i-1)(y_i + y_i-1) over the
// segments of each part is 0 or more.
BOOL IsAreaSumNonNegative(const GRAPHIC_VERTEX* vertices, int count);

// The rule of RemoveDuplicateVertices on a plain array; returns the new count.
int RemoveDuplicateVerticesInPlace(GRAPHIC_VERTEX* vertices, int& count);
// The rule of ClosePolygonRings on a growable array; returns the new size.
int ClosePolygonRingsArray(VertexArray* vertices);
// Inserts every crossing of a segment of one list with a segment of the
// other into both lists (flags 4) and marks shared end points with flags bit
// 2 in both. TRUE when anything was found.
BOOL NodeVertexArrays(VertexArray* first, VertexArray* second);
// TRUE when the sizes or any pair of elements differ.
BOOL DWordArraysDiffer(const CDWordArray* first, const CDWordArray* second);

#pragma once

// Tests on vertex lists in world coordinates behind picking, box selection,
// route snapping and point-in-region: does a segment or polyline meet a
// rectangle, does a point lie in a widened rectangle, and where does a point
// lie with respect to a polygon of several rings.
//
// Rectangles are four doubles in CDoubleRect order (left = minimum x, top =
// minimum y, right = maximum x, bottom = maximum y). Vertex lists carry flags
// bit 0 on the first vertex of each part. A polygon's parts are closed rings
// (the last vertex repeats the first); no edge runs from a ring's last vertex
// back to its first.

#include "engine/geometry/CDoubleRect.h"
#include "engine/records/records.h"

#include "platform/base/wintypes.h"

// Outcode bits of a point against a rectangle; comparisons are strict, so a
// point on an edge is inside there.
inline constexpr int OUT_LEFT = 1;   // x < left
inline constexpr int OUT_RIGHT = 2;  // x > right
inline constexpr int OUT_BOTTOM = 4; // y > bottom
inline constexpr int OUT_TOP = 8;    // y < top

// Where a point lies with respect to a polygon.
inline constexpr int POLY_ON_EDGE = 2;
inline constexpr int POLY_ON_VERTEX = 4;
inline constexpr int POLY_INSIDE = 7;
inline constexpr int POLY_OUTSIDE = 8;

int GetOutcode(double left, double top, double right, double bottom, double x, double y);
// TRUE when some point of the closed segment lies in the closed rectangle.
// End flags (cleared first): bit 0 when end 1 needed no clipping, bit 1 when
// end 2 needed none.
BOOL SegmentMeetsRect(double left, double top, double right, double bottom, double x1, double y1, double x2,
                      double y2, WORD* endFlags);
// TRUE when a segment of the list meets the rectangle; the index of the first
// such segment's first vertex is stored. Segments whose end vertex starts a
// part are skipped. The end flags of the last segment tested are left.
BOOL PolylineIntersectsRect(CDoubleRect rect, const GRAPHIC_VERTEX* vertices, int count, WORD* segmentIndex,
                            WORD* endFlags);
// The same with every pair of consecutive vertices taken as a segment.
BOOL VertexListIntersectsRect(CDoubleRect rect, const GRAPHIC_VERTEX* vertices, int count, WORD* segmentIndex,
                              WORD* endFlags);
BOOL PolylineIntersectsRectRef(const CDoubleRect* rect, const GRAPHIC_VERTEX* vertices, int count,
                               WORD* segmentIndex, WORD* endFlags);
BOOL VertexListIntersectsRectRef(const CDoubleRect* rect, const GRAPHIC_VERTEX* vertices, int count,
                                 WORD* segmentIndex, WORD* endFlags);
// left - tolerance <= x <= right + tolerance, and likewise for y.
BOOL IsPointInRectTol(double left, double top, double right, double bottom, double x, double y, double tolerance);
// Both corners of the box in the closed rectangle.
BOOL IsBoxInRect(double left, double top, double right, double bottom, double x1, double y1, double x2, double y2);
BOOL IsRectInRect(const CDoubleRect* outer, const CDoubleRect* inner);

// How the ray from P towards increasing x meets the edge from A to B:
// 4 P is an end, 2 P lies on the edge, 5 a proper crossing right of P,
// 6 the ray passes through the edge's end vertex, 3 the edge lies on the ray,
// 0 no meeting.
int ClassifyRayEdge(double ax, double ay, double bx, double by, double px, double py);
// POLY_ON_EDGE, POLY_ON_VERTEX, POLY_INSIDE or POLY_OUTSIDE (also for an empty
// list). Holes need nothing special: a point in a hole crosses its ring too.
int PointInPolygon(double x, double y, const GRAPHIC_VERTEX* vertices, int count);
int PointInPolygonInt(int x, int y, const GRAPHIC_VERTEX* vertices, int count);
// TRUE when the point lies exactly on the line through two consecutive
// vertices at least 0.1 apart (part boundaries not skipped).
BOOL IsPointOnPolyline(double x, double y, const GRAPHIC_VERTEX* vertices, int count);
// 1 on the polyline, 2 inside, 0 otherwise.
int PointInOrOnPolygon(double x, double y, const GRAPHIC_VERTEX* vertices, int count);

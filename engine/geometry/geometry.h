#pragma once

// The numeric toolkit of the map engine on single points and sets of points:
// the tolerance comparison, distances, extents, the part structure of vertex
// lists, the nearest vertex, the pseudo-angle, rotation, two linear equations
// and the perpendicular foot built on them, the point-on-segment test, the
// intersection of two segments and rounding. Nothing here keeps state.
//
// Coordinates are compared for equality with a relative tolerance: a and b
// are equal when |a - b| <= DBL_EPSILON x max(|a|, |b|). The test is
// symmetric and zero equals only zero. Two points or vertices are equal when
// both coordinates are.

#include "engine/geometry/CDoublePoint.h"
#include "engine/geometry/CDoubleRect.h"
#include "engine/records/records.h"

#include "platform/base/CArray.h"
#include "platform/base/wintypes.h"

#include <algorithm>

// --- used throughout the engine ---------------------------------------------

// a and b equal within the relative tolerance.
BOOL DoublesEqual(double a, double b);

double PointDistance(double x1, double y1, double x2, double y2);
double PointDistance(CDoublePoint a, CDoublePoint b);
// The same Euclidean distance, the form the vertex operations use.
double PointDistanceXY(double x1, double y1, double x2, double y2);
double VertexDistance(const GRAPHIC_VERTEX& a, const GRAPHIC_VERTEX& b);
// x and y equal within the relative tolerance; flags are not compared.
BOOL VerticesEqual(GRAPHIC_VERTEX a, GRAPHIC_VERTEX b);

// TRUE when P lies on the closed segment AB: |AP| + |PB| equals |AB| within
// the relative tolerance.
BOOL IsPointOnSegment(double px, double py, double ax, double ay, double bx, double by);

// Solves a1 x + b1 y = c1, a2 x + b2 y = c2. FALSE, and x and y untouched,
// when |determinant| < DBL_EPSILON (an absolute bound).
BOOL SolveLinearSystem2(double& x, double& y, double a1, double b1, double c1, double a2, double b2, double c2);
// Foot of the perpendicular from (px, py) to the infinite line through the
// two points; FALSE, outputs untouched, when the points (nearly) coincide.
BOOL PerpendicularFoot(double x1, double y1, double x2, double y2, double px, double py, double& fx, double& fy);

// Extent of at least one vertex: the first element starts the extremes, later
// ones replace them when strictly beyond.
CDoubleRect GetVertexArrayExtent(const GRAPHIC_VERTEX* vertices, int count);
CDoubleRect GetPointBufferExtent(const CDoublePoint* points, int count);
// The same over a growable array of at least one point.
template <class ARG_TYPE>
CDoubleRect GetPointArrayExtent(const CArray<CDoublePoint, ARG_TYPE>& points)
{
    return GetPointBufferExtent(points.GetData(), points.GetSize());
}
// The four extremes, starting from DBL_MAX and -DBL_MAX, so a count of 0 is
// allowed and leaves them there.
void GetVertexBounds(double& minX, double& minY, double& maxX, double& maxY, const GRAPHIC_VERTEX* vertices,
                     int count);

// Vertices from `start` up to, not including, the next vertex that starts a
// part, or up to the end; at least 1 (the start vertex is not examined).
int GetPartVertexCount(const GRAPHIC_VERTEX* vertices, int start, int count);
// Vertices whose flags have bit 0.
int CountParts(const GRAPHIC_VERTEX* vertices, int count);
// Index of the first vertex nearest to (x, y); x and y become its
// coordinates. A count of 0 returns 0 and leaves x and y as they are.
int FindNearestVertex(const GRAPHIC_VERTEX* vertices, int count, double& x, double& y);

// Direction of the vector from point 1 to point 2 as a number in [0, 360):
// 0 along +x, 90 along +y, 180 along -x, 270 along -y, growing with the true
// angle but not equal to it in between. Equal points give 0.
double PseudoAngle(double x1, double y1, double x2, double y2);
// In place: x' = x cos - y sin, y' = x sin + y cos.
void RotatePoint(double& x, double& y, double sine, double cosine);
// 2.5 gives 3, -2.5 gives -3, 2.4999 gives 2; values beyond the int range
// are held at its ends.
int RoundHalfAwayFromZero(double value);

// --- further operations of the toolkit --------------------------------------

// Exchanges the two cells; returns the old first value.
DWORD SwapDwords(DWORD& first, DWORD& second);
// Determinant of the 3 x 3 matrix with columns (a0, a1, a2), (a3, a4, a5), (a6, a7, a8).
double Determinant3(double a0, double a1, double a2, double a3, double a4, double a5, double a6, double a7,
                    double a8);
// Cramer's rule for a x + b y = p - r and c x + d y = q - s, with no test of
// the determinant.
void SolveOffsetSystem2(double& x, double& y, double p, double q, double a, double b, double r, double c, double d,
                        double s);
// Component-wise minimum and maximum by the extent rule.
void GetQuadMinMax(CDoublePoint a, CDoublePoint b, CDoublePoint c, CDoublePoint d, CDoublePoint& min,
                   CDoublePoint& max);
void GetTriangleMinMax(CDoublePoint a, CDoublePoint b, CDoublePoint c, CDoublePoint& min, CDoublePoint& max);
void GetPointBufferMinMax(const CDoublePoint* points, int count, CDoublePoint& min, CDoublePoint& max);
// The same over the first count elements of a growable array.
template <class ARG_TYPE>
void GetPointArrayMinMax(const CArray<CDoublePoint, ARG_TYPE>& points, int count, CDoublePoint& min,
                         CDoublePoint& max)
{
    GetPointBufferMinMax(points.GetData(), std::min(count, points.GetSize()), min, max);
}
// Moves each bound out to the point when the point lies beyond it.
void ExtendBounds(double& minX, double& minY, double& maxX, double& maxY, double x, double y);
double PseudoAngleOfPoints(CDoublePoint a, CDoublePoint b);
// Gift wrapping over pseudo-angles. `points` has n + 1 slots holding n
// points; the hull points are moved to the front and their number returned.
int ConvexHull(CDoublePoint* points, int n);
BOOL IsPointInTriangle(double x, double y, CDoublePoint a, CDoublePoint b, CDoublePoint c);
// TRUE when the segment makes 45 degrees or more with the x axis.
BOOL IsSteepSegment(CDoublePoint a, CDoublePoint b);
// Order 0 ascending, 1 descending; any other order returns 0 and sorts nothing.
int SortDoubles(double* values, int n, int order);
// Index of the first smallest and of the last largest element; returns max(n, 1).
int GetMinMaxIndex(const double* values, int n, int& minIndex, int& maxIndex);
// Sort comparator on the second 32-bit word of two records, unsigned: -1, 0 or 1.
int CompareSecondDword(const void* a, const void* b);
// Heron's formula.
double TriangleAreaFromSides(double a, double b, double c);
// Intersection of segment A (a1 a2) with segment B (b1 b2). A shared end point
// is reported first, as 10 x (end of A) + (end of B): 11, 12, 21 or 22 with
// that point. Otherwise the lines are intersected: 1 when the point lies in
// both segments' x and y ranges, else 0 (the point is written either way);
// parallel or degenerate lines give 0 and leave x and y untouched.
int IntersectSegments(double& x, double& y, GRAPHIC_VERTEX a1, GRAPHIC_VERTEX a2, GRAPHIC_VERTEX b1,
                      GRAPHIC_VERTEX b2);
BOOL IsPointOnVertexSegment(double x, double y, GRAPHIC_VERTEX a, GRAPHIC_VERTEX b);
// An absolute test: |x1 - x2| + |y1 - y2| < 0.000001.
BOOL PointsNearlyEqual(double x1, double y1, double x2, double y2);
// CountParts over a whole growable array.
template <class ARG_TYPE>
int CountPartStarts(const CArray<GRAPHIC_VERTEX, ARG_TYPE>& vertices)
{
    return CountParts(vertices.GetData(), vertices.GetSize());
}
// Completes a point on the line AB: y from the given x when the line is
// flatter than 45 degrees, else x from the given y; (x, y) := A when A and B
// are equal.
void CompletePointOnLine(CDoublePoint a, CDoublePoint b, double& x, double& y);

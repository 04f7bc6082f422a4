/*
 * Computes distances, extents, intersections and containment on points and vertex lists with free
 * functions that share no state. A few primitives carry the others: the relative comparison
 * decides whether points coincide or lie on a segment, the two-equation solver yields both the
 * perpendicular foot and the crossing of two segments, and the pseudo-angle orders the hull wrap.
 * Several functions hand results out through reference parameters, which a refused solution leaves
 * as they were.
 */
#include "engine/geometry/geometry.h"

#include <algorithm>
#include <cassert>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <utility>

namespace {

// The extent rule: the first point starts all four extremes; a later
// coordinate replaces one only when strictly beyond it.
template <class Point>
void MinMaxOf(const Point* points, int count, double& minX, double& minY, double& maxX, double& maxY)
{
    assert(count >= 1 && "an extent needs at least one point");
    minX = maxX = points[0].x;
    minY = maxY = points[0].y;
    for (int i = 1; i < count; ++i)
        ExtendBounds(minX, minY, maxX, maxY, points[i].x, points[i].y);
}

} // namespace

BOOL DoublesEqual(double a, double b)
{
    // The tolerance grows with the operands: near 1 it is about 2.2e-16, near 1000000 about
    // 2.2e-10. A NaN operand makes the comparison false.
    return std::fabs(a - b) <= DBL_EPSILON * std::max(std::fabs(a), std::fabs(b));
}

double PointDistance(double x1, double y1, double x2, double y2)
{
    const double dx = x1 - x2;
    const double dy = y1 - y2;
    return std::sqrt(dx * dx + dy * dy);
}

double PointDistance(CDoublePoint a, CDoublePoint b)
{
    return PointDistance(a.x, a.y, b.x, b.y);
}

double PointDistanceXY(double x1, double y1, double x2, double y2)
{
    return PointDistance(x1, y1, x2, y2);
}

double VertexDistance(const GRAPHIC_VERTEX& a, const GRAPHIC_VERTEX& b)
{
    return PointDistanceXY(a.x, a.y, b.x, b.y);
}

BOOL VerticesEqual(GRAPHIC_VERTEX a, GRAPHIC_VERTEX b)
{
    return DoublesEqual(a.x, b.x) && DoublesEqual(a.y, b.y);
}

// Compares the way from A to B through P with the direct way. For A (0,0) and B (10,0), P (4,0)
// gives 4 + 6 = 10 and lies on the segment, while (4,3) gives about 11.7. A small sideways offset
// lengthens the way only by its square, so a point some 1e-7 beside the middle of this segment
// still passes.
BOOL IsPointOnSegment(double px, double py, double ax, double ay, double bx, double by)
{
    const double d = PointDistance(ax, ay, bx, by);
    const double s = PointDistance(ax, ay, px, py) + PointDistance(px, py, bx, by);
    return DoublesEqual(s, d);
}

BOOL SolveLinearSystem2(double& x, double& y, double a1, double b1, double c1, double a2, double b2, double c2)
{
    // Cramer's rule. x + y = 3 and x - y = 1 give det -2, x = -4 / -2 = 2 and y = -2 / -2 = 1. The
    // bound on det is absolute, so scaling the coefficients changes which systems are refused.
    const double det = a1 * b2 - a2 * b1;
    if (std::fabs(det) < DBL_EPSILON)
        return FALSE;
    x = (c1 * b2 - c2 * b1) / det;
    y = (a1 * c2 - a2 * c1) / det;
    return TRUE;
}

BOOL PerpendicularFoot(double x1, double y1, double x2, double y2, double px, double py, double& fx, double& fy)
{
    // The first equation is the line itself, the second the line through P at right angles to it.
    // The determinant is minus the squared distance of the two points, so points closer than about
    // 1.5e-8 are refused. For (0,0), (10,0) and P (3,4) the equations are -10y = 0 and -10x = -30,
    // which gives the foot (3,0). The foot may lie beyond either point.
    return SolveLinearSystem2(fx, fy, y2 - y1, x1 - x2, (y2 - y1) * x1 - (x2 - x1) * y1, x1 - x2, y1 - y2,
                              (x1 - x2) * px + (y1 - y2) * py);
}

CDoubleRect GetVertexArrayExtent(const GRAPHIC_VERTEX* vertices, int count)
{
    double minX, minY, maxX, maxY;
    MinMaxOf(vertices, count, minX, minY, maxX, maxY);
    return CDoubleRect(minX, minY, maxX, maxY);
}

void GetVertexBounds(double& minX, double& minY, double& maxX, double& maxY, const GRAPHIC_VERTEX* vertices,
                     int count)
{
    minX = minY = DBL_MAX;
    // The start has to be -DBL_MAX: DBL_MIN is the smallest positive normal value and would hide
    // negative maxima.
    maxX = maxY = -DBL_MAX;
    for (int i = 0; i < count; ++i)
        ExtendBounds(minX, minY, maxX, maxY, vertices[i].x, vertices[i].y);
}

int GetPartVertexCount(const GRAPHIC_VERTEX* vertices, int start, int count)
{
    // With part starts at 0 and 4 in a list of 7, start 0 gives 4 and start 4 gives 3. The result
    // is never 0, so a walk that steps by it moves on.
    int i = start + 1;
    while (i < count && !(vertices[i].wFlags & VERTEX_PART_START))
        ++i;
    return std::max(i - start, 1);
}

int CountParts(const GRAPHIC_VERTEX* vertices, int count)
{
    int parts = 0;
    // Vertices ahead of the first flagged one belong to no counted part; a list without flags
    // gives 0.
    for (int i = 0; i < count; ++i)
        if (vertices[i].wFlags & VERTEX_PART_START)
            ++parts;
    return parts;
}

int FindNearestVertex(const GRAPHIC_VERTEX* vertices, int count, double& x, double& y)
{
    if (count <= 0)
        return 0;
    // x and y are both input and output, so the target is copied before they are overwritten.
    const GRAPHIC_VERTEX target{0, x, y};
    int best = 0;
    double bestDistance = VertexDistance(vertices[0], target);
    for (int i = 1; i < count; ++i) {
        const double d = VertexDistance(vertices[i], target);
        // Strictly nearer, so the lower index wins a tie: on a ring whose last vertex repeats its
        // first, the first is reported.
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    x = vertices[best].x;
    y = vertices[best].y;
    return best;
}

double PseudoAngle(double x1, double y1, double x2, double y2)
{
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    if (dx == 0.0 && dy == 0.0)
        return 0.0;
    // The share of dy in |dx| + |dy| runs from -1 to 1 and stands in for the sine, which saves the
    // trigonometry. The branches below unfold it over the four quadrants: (1,1) gives 0.5 and 45,
    // (-1,1) gives 1.5 and 135, (-1,-1) gives 2.5 and 225, (1,-1) gives 3.5 and 315. Between the
    // diagonals it departs from the true angle: (2,1) gives 30, not 26.6.
    double t = dy / (std::fabs(dx) + std::fabs(dy));
    if (dx < 0.0)
        t = 2.0 - t;
    else if (dy < 0.0)
        t = t + 4.0;
    return 90.0 * t;
}

void RotatePoint(double& x, double& y, double sine, double cosine)
{
    // Both results read the old x and y, so neither may be stored before the other is computed.
    const double rx = x * cosine - y * sine;
    const double ry = x * sine + y * cosine;
    x = rx;
    y = ry;
}

int RoundHalfAwayFromZero(double value)
{
    if (value == 0.0)
        return 0;
    const double magnitude = std::fabs(value);
    // Splitting off the fraction is exact. Adding 0.5 and truncating would not be:
    // 0.49999999999999994 + 0.5 rounds to 1.0 and would give 1 instead of 0.
    double whole = std::trunc(magnitude);
    if (magnitude - whole >= 0.5)
        whole += 1.0;
    const double rounded = value < 0.0 ? -whole : whole;
    // Values beyond the integer range are held at its ends, so a coordinate
    // far off to one side stays on that side; a value that is not a number
    // gives INT_MIN, as the clipper's truncation does.
    if (rounded > double(INT_MAX))
        return INT_MAX;
    // The negated form also catches NaN, for which each comparison is false; `rounded < INT_MIN`
    // would let it through to the cast.
    if (!(rounded >= double(INT_MIN)))
        return INT_MIN;
    return static_cast<int>(rounded);
}

DWORD SwapDwords(DWORD& first, DWORD& second)
{
    const DWORD old = first;
    first = second;
    second = old;
    return old;
}

double Determinant3(double a0, double a1, double a2, double a3, double a4, double a5, double a6, double a7,
                    double a8)
{
    return a0 * a4 * a8 - a3 * a1 * a8 + a6 * a1 * a5 - a0 * a7 * a5 + a3 * a7 * a2 - a6 * a4 * a2;
}

void SolveOffsetSystem2(double& x, double& y, double p, double q, double a, double b, double r, double c, double d,
                        double s)
{
    const double e = p - r;
    const double f = q - s;
    // Callers must make sure that this is not 0, since no status is returned.
    const double det = a * d - b * c;
    x = (e * d - b * f) / det;
    y = (a * f - c * e) / det;
}

void GetQuadMinMax(CDoublePoint a, CDoublePoint b, CDoublePoint c, CDoublePoint d, CDoublePoint& min,
                   CDoublePoint& max)
{
    const CDoublePoint points[4] = {a, b, c, d};
    GetPointBufferMinMax(points, 4, min, max);
}

void GetTriangleMinMax(CDoublePoint a, CDoublePoint b, CDoublePoint c, CDoublePoint& min, CDoublePoint& max)
{
    const CDoublePoint points[3] = {a, b, c};
    GetPointBufferMinMax(points, 3, min, max);
}

CDoubleRect GetPointBufferExtent(const CDoublePoint* points, int count)
{
    double minX, minY, maxX, maxY;
    MinMaxOf(points, count, minX, minY, maxX, maxY);
    return CDoubleRect(minX, minY, maxX, maxY);
}

void GetPointBufferMinMax(const CDoublePoint* points, int count, CDoublePoint& min, CDoublePoint& max)
{
    MinMaxOf(points, count, min.x, min.y, max.x, max.y);
}

void ExtendBounds(double& minX, double& minY, double& maxX, double& maxY, double x, double y)
{
    // The two tests per axis are independent on purpose. When the bounds start at DBL_MAX and
    // -DBL_MAX, the first point has to set both minimum and maximum; with an `else` a single point
    // would leave the maximum at -DBL_MAX.
    if (x < minX)
        minX = x;
    if (x > maxX)
        maxX = x;
    if (y < minY)
        minY = y;
    if (y > maxY)
        maxY = y;
}

double PseudoAngleOfPoints(CDoublePoint a, CDoublePoint b)
{
    return PseudoAngle(a.x, a.y, b.x, b.y);
}

// Slots 0 to m hold the hull found so far and the slots behind them the points still to try. Each
// round takes the point with the smallest pseudo-angle above the previous one, so the sides turn
// one way only. (2,0), (2,2), (0,2), (0,0) with (1,1) inside takes angles 90, 180 and 270 and
// returns 4.
int ConvexHull(CDoublePoint* points, int n)
{
    if (n <= 0)
        return 0;
    // Of the lowest points the rightmost starts the wrap: from any other, a
    // lowest point to its right has angle 0, which the strictly rising angles
    // below never take, and the hull would lose a corner.
    int min = 0;
    for (int i = 1; i < n; ++i)
        if (points[i].y < points[min].y || (points[i].y == points[min].y && points[i].x > points[min].x))
            min = i;
    // The lowest point waits in the spare slot, so the wrap ends when it is
    // reached again.
    points[n] = points[min];
    int m = 0;
    double previous = 0.0;
    for (;;) {
        std::swap(points[m], points[min]);
        // Slot n is the default as well as the copy of the start. If the last side runs along +x
        // its angle is 0, no candidate qualifies, and the wrap ends through this default.
        min = n;
        double best = 360.0;
        for (int i = m + 1; i <= n; ++i) {
            const double a = PseudoAngleOfPoints(points[m], points[i]);
            if (a > previous && a < best) {
                min = i;
                best = a;
            }
        }
        previous = best;
        if (min == n)
            break;
        ++m;
    }
    return m + 1;
}

BOOL IsPointInTriangle(double x, double y, CDoublePoint a, CDoublePoint b, CDoublePoint c)
{
    const CDoublePoint p(x, y);
    CDoublePoint min, max;
    GetTriangleMinMax(a, b, c, min, max);
    if (!IsPointInRect(CDoubleRect(min.x, min.y, max.x, max.y), p))
        return FALSE;
    if (p.IsEqual(a) || p.IsEqual(b) || p.IsEqual(c))
        return TRUE;

    CDoublePoint corners[3] = {a, b, c};
    std::stable_sort(corners, corners + 3, [](const CDoublePoint& u, const CDoublePoint& v) { return u.y < v.y; });
    const CDoublePoint& lowest = corners[0];
    const CDoublePoint& middle = corners[1];
    // The apex is the lowest or highest corner, chosen so that the point's height lies between it
    // and the middle corner. In that band the triangle is bounded by just the two sides that leave
    // the apex.
    const bool fromLowest = lowest.y <= y && y <= middle.y;
    const CDoublePoint apex = fromLowest ? lowest : corners[2];
    const CDoublePoint other = fromLowest ? corners[2] : lowest; // the corner across from the middle one

    // Sideways distance per unit of height, without its sign. When both sides lean the same way
    // the lost sign does no harm, because the box test has already turned away points on the other
    // side of the apex.
    auto inverseSlope = [&apex](const CDoublePoint& q) { return std::fabs((q.x - apex.x) / (q.y - apex.y)); };
    const double toPoint = inverseSlope(p);
    const double toMiddle = inverseSlope(middle);
    const double toOther = inverseSlope(other);

    const bool oneSide = (middle.x >= apex.x && other.x >= apex.x) || (middle.x <= apex.x && other.x <= apex.x);
    if (oneSide)
        return std::min(toMiddle, toOther) <= toPoint && toPoint <= std::max(toMiddle, toOther);
    if (x == apex.x)
        return TRUE;
    // The two sides leave the apex to opposite sides in x: the point is held
    // against the side on its own side of the apex.
    const bool middleSide = (x < apex.x) == (middle.x < apex.x);
    // For corners (0,0), (4,2), (2,6) and the point (1,5) the apex is (2,6). The point is left of
    // it, as is (0,0), so its 1 is held against 2/6 and it is outside.
    return toPoint <= (middleSide ? toMiddle : toOther);
}

BOOL IsSteepSegment(CDoublePoint a, CDoublePoint b)
{
    // Compares the cosine of the slope angle with that of 45 degrees: a step of (3,4) gives 0.6
    // and TRUE, (4,3) gives 0.8 and FALSE. Two equal points give 0 / 0, a NaN, and so FALSE.
    return std::fabs(b.x - a.x) / PointDistance(a, b) <= std::sqrt(2.0) / 2.0;
}

int SortDoubles(double* values, int n, int order)
{
    if (order != 0 && order != 1)
        return 0;
    // After round i, slot i holds its final value. The work grows with the square of n.
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            if (order == 0 ? values[j] < values[i] : values[j] > values[i])
                std::swap(values[i], values[j]);
    return 1;
}

int GetMinMaxIndex(const double* values, int n, int& minIndex, int& maxIndex)
{
    minIndex = maxIndex = 0;
    for (int i = 1; i < n; ++i) {
        if (values[i] < values[minIndex])
            minIndex = i;
        // `>=` here against `<` above makes the last maximum but the first minimum win: {3, 1, 1,
        // 3} gives minimum index 1 and maximum index 3.
        if (values[i] >= values[maxIndex])
            maxIndex = i;
    }
    return std::max(n, 1);
}

int CompareSecondDword(const void* a, const void* b)
{
    DWORD first, second;
    // Copying the bytes puts no alignment demand on the records.
    std::memcpy(&first, static_cast<const BYTE*>(a) + 4, 4);
    std::memcpy(&second, static_cast<const BYTE*>(b) + 4, 4);
    // Compared rather than subtracted, because an unsigned difference above INT_MAX would turn the
    // sign around.
    return first < second ? -1 : (first > second ? 1 : 0);
}

double TriangleAreaFromSides(double a, double b, double c)
{
    const double s = (a + b + c) / 2.0;
    // Sides 3, 4, 5 give s = 6 and the root of 36, which is 6. Lengths that cannot form a
    // triangle, such as 1, 1, 3, make the product negative and the result NaN.
    return std::sqrt((s - a) * s * (s - b) * (s - c));
}

int IntersectSegments(double& x, double& y, GRAPHIC_VERTEX a1, GRAPHIC_VERTEX a2, GRAPHIC_VERTEX b1,
                      GRAPHIC_VERTEX b2)
{
    const struct {
        const GRAPHIC_VERTEX& a;
        const GRAPHIC_VERTEX& b;
        int code;
    } shared[] = {{a1, b1, 11}, {a1, b2, 12}, {a2, b1, 21}, {a2, b2, 22}};
    // Shared ends come before the solver so that segments on one line that touch at an end are
    // still reported; their determinant would be 0.
    for (const auto& s : shared) {
        if (VerticesEqual(s.a, s.b)) {
            x = s.a.x;
            y = s.a.y;
            return s.code;
        }
    }
    // Each line is written as (dy)x - (dx)y = c. (0,0)-(4,4) and (0,4)-(4,0) give det -32 and the
    // point (2,2), which is in all four ranges.
    if (!SolveLinearSystem2(x, y, a2.y - a1.y, a1.x - a2.x, (a2.y - a1.y) * a1.x - (a2.x - a1.x) * a1.y,
                            b2.y - b1.y, b1.x - b2.x, (b2.y - b1.y) * b1.x - (b2.x - b1.x) * b1.y))
        return 0;
    auto within = [](double v, double e1, double e2) { return std::min(e1, e2) <= v && v <= std::max(e1, e2); };
    return within(x, a1.x, a2.x) && within(y, a1.y, a2.y) && within(x, b1.x, b2.x) && within(y, b1.y, b2.y) ? 1 : 0;
}

BOOL IsPointOnVertexSegment(double x, double y, GRAPHIC_VERTEX a, GRAPHIC_VERTEX b)
{
    return IsPointOnSegment(x, y, a.x, a.y, b.x, b.y);
}

BOOL PointsNearlyEqual(double x1, double y1, double x2, double y2)
{
    return std::fabs(x1 - x2) + std::fabs(y1 - y2) < 0.000001;
}

void CompletePointOnLine(CDoublePoint a, CDoublePoint b, double& x, double& y)
{
    if (a.IsEqual(b)) {
        x = a.x;
        y = a.y;
        return;
    }
    // Dividing by the larger difference keeps the divisor away from 0 and the slope at 1 or less.
    // For A (0,0), B (10,5) and x = 4 this gives y = 2. Coordinates beyond A or B are
    // extrapolated.
    if (std::fabs(a.x - b.x) > std::fabs(a.y - b.y))
        y = a.y - (a.y - b.y) * (a.x - x) / (a.x - b.x);
    else
        x = a.x - (a.x - b.x) * (a.y - y) / (a.y - b.y);
}

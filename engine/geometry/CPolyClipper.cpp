/*
 * Clips polygons, polylines and single segments to a rectangle in integer coordinates. Rings and
 * lines run point by point through four chained stages, one per edge: Receive tests a point
 * against its edge and PassOn hands what survives to the next stage, the last of which stores it
 * in m_points. Each stage remembers its first and last point, so BeginCall or BeginRing must run
 * before a new ring and CloseRing after the last point of a closed one. Single segments bypass the
 * stages and are cut by outcodes. The rectangle stays set between calls.
 */
#include "engine/geometry/CPolyClipper.h"

#include <climits>
#include <cmath>

// One shared instance. The point and count arrays it hands out are its own buffers, so a caller
// must use or copy them before the next ring or line is clipped through it.
CPolyClipper thePolyClipper;

namespace {

// Truncation toward zero, held to the integer range so that a point far
// outside cannot make the conversion undefined.
LONG TruncToLong(double v)
{
    // Written as a negated comparison so that a NaN, for which every comparison is false, also
    // ends here instead of reaching the cast.
    if (!(v > double(INT_MIN)))
        return INT_MIN;
    if (!(v < double(INT_MAX)))
        return INT_MAX;
    return static_cast<LONG>(v);
}

} // namespace

// The 30 entries are only a starting size. The buffers grow when a result needs more, and
// m_outCount, not the vector's size, tells how many points are valid.
CPolyClipper::CPolyClipper() : m_points(30, POINT{0, 0}), m_counts(30, 0) {}

CPolyClipper::~CPolyClipper() = default;

CPolyClipper& CPolyClipper::SetClipRect(int left, int top, int right, int bottom)
{
    m_left = left;
    m_top = top;
    m_right = right;
    m_bottom = bottom;
    return *this;
}

// Edges are numbered 0 left, 1 right, 2 top, 3 bottom. All four borders count as inside, unlike
// CDoubleRect::PtInRect, which leaves out the right and bottom ones.
bool CPolyClipper::Inside(int edge, POINT p) const
{
    switch (edge) {
    case 0: return p.x >= m_left;
    case 1: return p.x <= m_right;
    case 2: return p.y >= m_top;
    default: return p.y <= m_bottom;
    }
}

// Needs p and q on different sides of the edge. With m_left 0, p (10,10) and q (-10,0), the slope
// is 0.5 and the result is (0,5).
POINT CPolyClipper::Intersect(int edge, POINT p, POINT q) const
{
    // The slope is kept as a 32-bit float, as the region drawer has always
    // computed it; the rest is double precision, differences included, so
    // points far outside the window (up to the ends of the integer range)
    // cannot overflow. A vertical segment never crosses edges 0 and 1 and a
    // horizontal one never crosses 2 and 3.
    float m = 0.0f;
    if (p.x != q.x)
        m = static_cast<float>((double(q.y) - double(p.y)) / (double(q.x) - double(p.x)));
    const double slope = m;
    switch (edge) {
    case 0: return POINT{m_left, TruncToLong(q.y + (double(m_left) - q.x) * slope)};
    case 1: return POINT{m_right, TruncToLong(q.y + (double(m_right) - q.x) * slope)};
    // A vertical segment leaves the slope at 0, so equal x values are handled before the division.
    case 2: return POINT{p.x == q.x ? q.x : TruncToLong(q.x + (double(m_top) - q.y) / slope), m_top};
    default: return POINT{p.x == q.x ? q.x : TruncToLong(q.x + (double(m_bottom) - q.y) / slope), m_bottom};
    }
}

void CPolyClipper::PassOn(int edge, POINT p)
{
    if (edge < 3) {
        Receive(edge + 1, p);
        return;
    }
    const std::size_t at = static_cast<std::size_t>(m_outCount);
    // Slots left from earlier calls are written over first; the vector grows only beyond them.
    if (at < m_points.size())
        m_points[at] = p;
    else
        m_points.push_back(p);
    ++m_outCount;
}

void CPolyClipper::Receive(int edge, POINT p)
{
    // The first point of a ring has no predecessor to cross from; it is kept so that CloseRing can
    // test the edge back to it.
    if (m_first[edge]) {
        m_firstPoint[edge] = p;
        m_first[edge] = 0;
    } else if (Inside(edge, p) != Inside(edge, m_lastPoint[edge])) {
        // The crossing goes out before the point itself, which keeps the output in drawing order.
        // With m_left 0, (-5,5) followed by (5,5) passes on (0,5) and then (5,5).
        PassOn(edge, Intersect(edge, p, m_lastPoint[edge]));
    }
    m_lastPoint[edge] = p;
    if (Inside(edge, p))
        PassOn(edge, p);
}

void CPolyClipper::CloseRing()
{
    // The stages must close in this order: a crossing sent on by one becomes the last point of the
    // next, which has to have it before its own closing edge is tested.
    for (int edge = 0; edge < 4; ++edge) {
        const POINT last = m_lastPoint[edge];
        const POINT first = m_firstPoint[edge];
        if (Inside(edge, last) != Inside(edge, first))
            PassOn(edge, Intersect(edge, last, first));
    }
}

void CPolyClipper::BeginCall()
{
    m_outCount = 0;
    // Every call starts with fresh stages, whichever kind of call came
    // before: a stage still holding the previous call's last point would join
    // it to this call's first ring as a phantom edge.
    BeginRing();
}

void CPolyClipper::BeginRing()
{
    for (int& flag : m_first)
        flag = 1;
}

int CPolyClipper::ClipRings(const POINT* points, const int* counts, int ringCount, bool close, POINT*& outPoints,
                            int*& outCounts, int& outRingCount)
{
    BeginCall();
    int kept = 0;
    // The rings lie back to back in one array, and this pointer moves past each ring by its count.
    const POINT* ring = points;
    for (int r = 0; r < ringCount; ++r) {
        const int mark = m_outCount;
        for (int i = 0; i < counts[r]; ++i)
            Receive(0, ring[i]);
        if (close)
            CloseRing();
        BeginRing();
        ring += counts[r] > 0 ? counts[r] : 0;
        // A single point makes neither a line nor an area, so it is taken back by resetting the
        // count. Dropped rings get no entry in m_counts, so output rings need not match input
        // rings by index.
        if (m_outCount - mark == 1)
            m_outCount = mark;
        if (m_outCount != mark) {
            const std::size_t at = static_cast<std::size_t>(kept);
            if (at < m_counts.size())
                m_counts[at] = m_outCount - mark;
            else
                m_counts.push_back(m_outCount - mark);
            ++kept;
        }
    }
    outPoints = m_points.data();
    outCounts = m_counts.data();
    outRingCount = kept;
    // The result is 1 even when nothing is left, so callers must look at outRingCount.
    return 1;
}

// Unlike ClipRings, this keeps a result of one point, so the returned count can be 1.
int CPolyClipper::ClipOne(const POINT* points, int count, bool close)
{
    BeginCall();
    for (int i = 0; i < count; ++i)
        Receive(0, points[i]);
    if (close)
        CloseRing();
    return m_outCount;
}

int CPolyClipper::ClipPolyPolygon(const POINT* points, const int* counts, int ringCount, int left, int top,
                                  int right, int bottom, POINT*& outPoints, int*& outCounts, int& outRingCount)
{
    SetClipRect(left, top, right, bottom);
    return ClipRings(points, counts, ringCount, true, outPoints, outCounts, outRingCount);
}

// Differs from ClipPolyPolygon only in taking top before left.
int CPolyClipper::ClipPolyPolygonYX(const POINT* points, const int* counts, int ringCount, int top, int left,
                                    int right, int bottom, POINT*& outPoints, int*& outCounts, int& outRingCount)
{
    return ClipPolyPolygon(points, counts, ringCount, left, top, right, bottom, outPoints, outCounts, outRingCount);
}

int CPolyClipper::ClipPolyPolygonCurrent(const POINT* points, const int* counts, int ringCount, POINT*& outPoints,
                                         int*& outCounts, int& outRingCount)
{
    return ClipRings(points, counts, ringCount, true, outPoints, outCounts, outRingCount);
}

int CPolyClipper::ClipPolygon(const POINT* points, int count, POINT*& outPoints, int& outCount)
{
    outCount = ClipOne(points, count, true);
    outPoints = m_points.data();
    return 1;
}

// For callers that need only the number of points; the points themselves are still written to the
// shared buffer.
int CPolyClipper::ClipPolygonCount(const POINT* points, int count, int left, int top, int right, int bottom,
                                   int unused, int& outCount)
{
    SetClipRect(left, top, right, bottom);
    outCount = ClipOne(points, count, true);
    return 1;
}

int CPolyClipper::ClipPolygonCountYX(const POINT* points, int count, int top, int left, int right, int bottom,
                                     int unused, int& outCount)
{
    return ClipPolygonCount(points, count, left, top, right, bottom, unused, outCount);
}

// A line that leaves the rectangle and comes back stays one run of points. With m_right 10, (5,5),
// (15,5), (15,8), (5,8) gives (5,5), (10,5), (10,8), (5,8), joined along the border.
int CPolyClipper::ClipPolylineCurrent(const POINT* points, int count, POINT*& outPoints, int& outCount)
{
    outCount = ClipOne(points, count, false);
    outPoints = m_points.data();
    return 1;
}

int CPolyClipper::ClipPolyline(const POINT* points, int count, int left, int top, int right, int bottom,
                               POINT*& outPoints, int& outCount)
{
    SetClipRect(left, top, right, bottom);
    return ClipPolylineCurrent(points, count, outPoints, outCount);
}

int CPolyClipper::ClipPolylinesCurrent(const POINT* points, const int* counts, int lineCount, POINT*& outPoints,
                                       int*& outCounts, int& outLineCount)
{
    return ClipRings(points, counts, lineCount, false, outPoints, outCounts, outLineCount);
}

int CPolyClipper::ClipPolylines(const POINT* points, const int* counts, int lineCount, int left, int top, int right,
                                int bottom, POINT*& outPoints, int*& outCounts, int& outLineCount)
{
    SetClipRect(left, top, right, bottom);
    return ClipRings(points, counts, lineCount, false, outPoints, outCounts, outLineCount);
}

// One bit per edge: 1 left, 2 right, 4 top, 8 bottom. A point beyond a corner has two, so left of
// and above the rectangle gives 5.
int CPolyClipper::GetOutcode(int x, int y) const
{
    int code = 0;
    if (x < m_left)
        code |= 1;
    else if (x > m_right)
        code |= 2;
    if (y < m_top)
        code |= 4;
    else if (y > m_bottom)
        code |= 8;
    return code;
}

// With a rectangle from 0 to 10 on both axes, (-5,-10) to (15,10) first moves its start to (0,-5),
// then to (5,0), and then its end to (10,5). end1 and end2 are written only when the result is 1.
int CPolyClipper::ClipSegment(int x1, int y1, int x2, int y2, POINT& end1, POINT& end2) const
{
    // Every cut is computed from the original segment, so truncating the
    // moved ends never compounds; each end is moved at most twice.
    const double dx = double(x2) - x1;
    const double dy = double(y2) - y1;
    POINT ends[2] = {{x1, y1}, {x2, y2}};
    for (int moves = 0; moves < 8; ++moves) {
        const int c1 = GetOutcode(ends[0].x, ends[0].y);
        const int c2 = GetOutcode(ends[1].x, ends[1].y);
        // A shared bit means that both ends lie beyond the same edge, so no part can be visible.
        // This also keeps the divisions below from a zero dx or dy, since a vertical segment left
        // of the rectangle stops here.
        if ((c1 & c2) != 0)
            return 0;
        if (c1 == 0 && c2 == 0) {
            end1 = ends[0];
            end2 = ends[1];
            return 1;
        }
        const int which = c1 != 0 ? 0 : 1;
        const int code = which == 0 ? c1 : c2;
        POINT& e = ends[which];
        if (code & 1) {
            e = POINT{m_left, TruncToLong(y1 + (m_left - double(x1)) * dy / dx)};
        } else if (code & 2) {
            e = POINT{m_right, TruncToLong(y1 + (m_right - double(x1)) * dy / dx)};
        } else if (code & 4) {
            e = POINT{TruncToLong(x1 + (m_top - double(y1)) * dx / dy), m_top};
        } else {
            e = POINT{TruncToLong(x1 + (m_bottom - double(y1)) * dx / dy), m_bottom};
        }
    }
    return 0;
}

// Leaves the rectangle set for later calls, but does not touch the point and count buffers.
int CPolyClipper::ClipSegmentToRect(int x1, int y1, int x2, int y2, int left, int top, int right, int bottom,
                                    POINT& end1, POINT& end2)
{
    SetClipRect(left, top, right, bottom);
    return ClipSegment(x1, y1, x2, y2, end1, end2);
}

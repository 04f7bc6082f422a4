/*
 * Decides whether outlines meet a rectangle and where a point lies relative to a polygon. The
 * rectangle tests walk a vertex list pair by pair and cut each segment against the edges by
 * outcodes until it is inside or plainly outside. The polygon test sends a ray from the point
 * towards +x, classifies each edge against it and takes the parity of the crossings over all
 * rings. It needs closed rings, each last vertex repeating the first.
 */
#include "engine/geometry/hittest.h"

#include "engine/geometry/geometry.h"
#include "engine/geometry/shapes.h"

#include <algorithm>
#include <utility>

namespace {

bool StartsPart(const GRAPHIC_VERTEX& v)
{
    return (v.wFlags & VERTEX_PART_START) != 0;
}

BOOL ListIntersectsRect(const CDoubleRect& r, const GRAPHIC_VERTEX* vertices, int count, WORD* segmentIndex,
                        WORD* endFlags, bool skipPartStarts)
{
    WORD flags = 0;
    for (int i = 0; i + 1 < count; ++i) {
        // The pair across a part boundary is no drawn segment, so it is passed over unless the
        // caller wants the list taken as one chain.
        if (skipPartStarts && StartsPart(vertices[i + 1]))
            continue;
        const GRAPHIC_VERTEX& a = vertices[i];
        const GRAPHIC_VERTEX& b = vertices[i + 1];
        const BOOL meets = SegmentMeetsRect(r.left, r.top, r.right, r.bottom, a.x, a.y, b.x, b.y, &flags);
        // Written for each segment tested, so after a hit the flags belong to that segment. A list
        // of fewer than two vertices writes neither output.
        if (endFlags)
            *endFlags = flags;
        if (meets) {
            if (segmentIndex)
                *segmentIndex = static_cast<WORD>(i);
            return TRUE;
        }
    }
    return FALSE;
}

} // namespace

int GetOutcode(double left, double top, double right, double bottom, double x, double y)
{
    int code = 0;
    // Strict comparisons: a point exactly on an edge counts as inside. SegmentMeetsRect relies on
    // this, since it moves ends onto the edges.
    if (x < left)
        code |= OUT_LEFT;
    else if (x > right)
        code |= OUT_RIGHT;
    if (y > bottom)
        code |= OUT_BOTTOM;
    else if (y < top)
        code |= OUT_TOP;
    return code;
}

// Cuts the segment back to the rectangle and reports which ends stayed where they were: bit 0 for
// the first, bit 1 for the second. Against 0,0,10,10 the segment (-5,0)-(5,10) has its first end
// moved to (0,5), so the flags are 2.
BOOL SegmentMeetsRect(double left, double top, double right, double bottom, double x1, double y1, double x2,
                      double y2, WORD* endFlags)
{
    const double ox1 = x1, oy1 = y1, ox2 = x2, oy2 = y2;
    if (endFlags)
        *endFlags = 0;
    bool swapped = false;
    // Each move puts an end exactly on a boundary line, so a few moves per end
    // settle the segment; the bound only guards against a segment whose
    // coordinates are not numbers the arithmetic can settle.
    for (int moves = 0;; ++moves) {
        int c1 = GetOutcode(left, top, right, bottom, x1, y1);
        const int c2 = GetOutcode(left, top, right, bottom, x2, y2);
        if (c1 == 0 && c2 == 0)
            break;
        // A common bit means that both ends lie beyond the same edge, so nothing between them can
        // reach the rectangle.
        if ((c1 & c2) != 0 || moves > 64)
            return FALSE;
        // The cutting below works on end 1 alone, so an inside end 1 trades places with the
        // outside end 2.
        if (c1 == 0) {
            std::swap(x1, x2);
            std::swap(y1, y2);
            c1 = c2;
            swapped = !swapped;
        }
        // The divisor cannot be 0 here: end 1 is beyond this edge and end 2 is not, so their x
        // differ. The same holds for the other three cases. The computed coordinate has to come
        // first, as it reads the old value of the one set after it.
        if (c1 & OUT_LEFT) {
            y1 += (left - x1) * (y2 - y1) / (x2 - x1);
            x1 = left;
        } else if (c1 & OUT_RIGHT) {
            y1 += (right - x1) * (y2 - y1) / (x2 - x1);
            x1 = right;
        } else if (c1 & OUT_BOTTOM) {
            x1 += (bottom - y1) * (x2 - x1) / (y2 - y1);
            y1 = bottom;
        } else {
            x1 += (top - y1) * (x2 - x1) / (y2 - y1);
            y1 = top;
        }
    }
    // The ends go back to the caller's order before they are compared with the originals.
    if (swapped) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    if (endFlags) {
        if (DoublesEqual(x1, ox1) && DoublesEqual(y1, oy1))
            *endFlags |= 1;
        if (x2 == ox2 && y2 == oy2)
            *endFlags |= 2;
    }
    return TRUE;
}

BOOL PolylineIntersectsRect(CDoubleRect rect, const GRAPHIC_VERTEX* vertices, int count, WORD* segmentIndex,
                            WORD* endFlags)
{
    return ListIntersectsRect(rect, vertices, count, segmentIndex, endFlags, true);
}

BOOL VertexListIntersectsRect(CDoubleRect rect, const GRAPHIC_VERTEX* vertices, int count, WORD* segmentIndex,
                              WORD* endFlags)
{
    return ListIntersectsRect(rect, vertices, count, segmentIndex, endFlags, false);
}

BOOL PolylineIntersectsRectRef(const CDoubleRect* rect, const GRAPHIC_VERTEX* vertices, int count,
                               WORD* segmentIndex, WORD* endFlags)
{
    return PolylineIntersectsRect(*rect, vertices, count, segmentIndex, endFlags);
}

BOOL VertexListIntersectsRectRef(const CDoubleRect* rect, const GRAPHIC_VERTEX* vertices, int count,
                                 WORD* segmentIndex, WORD* endFlags)
{
    return VertexListIntersectsRect(*rect, vertices, count, segmentIndex, endFlags);
}

BOOL IsPointInRectTol(double left, double top, double right, double bottom, double x, double y, double tolerance)
{
    return left - tolerance <= x && x <= right + tolerance && top - tolerance <= y && y <= bottom + tolerance;
}

BOOL IsBoxInRect(double left, double top, double right, double bottom, double x1, double y1, double x2, double y2)
{
    auto inside = [&](double x, double y) { return left <= x && x <= right && top <= y && y <= bottom; };
    // Two opposite corners are enough, in either order, because a rectangle holds everything
    // between two points inside it.
    return inside(x1, y1) && inside(x2, y2);
}

BOOL IsRectInRect(const CDoubleRect* outer, const CDoubleRect* inner)
{
    return IsBoxInRect(outer->left, outer->top, outer->right, outer->bottom, inner->left, inner->top, inner->right,
                       inner->bottom);
}

// Codes: 4 on an end point, 2 on the edge, 3 edge lying on the ray ahead of the point, 5 crossed
// between its ends, 6 crossed at end b, 0 not met. For the edge (0,0)-(10,10) and the point (2,5),
// xi is 5, right of the point, so the code is 5.
int ClassifyRayEdge(double ax, double ay, double bx, double by, double px, double py)
{
    if ((DoublesEqual(px, ax) && DoublesEqual(py, ay)) || (DoublesEqual(px, bx) && DoublesEqual(py, by)))
        return 4;
    if (DoublesEqual(ay, by) && DoublesEqual(py, ay)) {
        if ((ax <= px && px <= bx) || (bx <= px && px <= ax))
            return 2;
        if (px < ax && px < bx)
            return 3;
        return 0;
    }
    // The horizontal test above also asks for the point's height; this one keeps other level edges
    // from dividing by 0.
    if (ay == by)
        return 0;
    const double xi = (ax - bx) * (py - ay) / (ay - by) + ax;
    if (py < std::min(ay, by) || py > std::max(ay, by))
        return 0;
    if (py != ay && py != by) {
        if (DoublesEqual(px, xi))
            return 2;
        return px < xi ? 5 : 0;
    }
    // The ray passes through an end vertex: the edge that ends there reports
    // it, so the vertex is looked at once.
    if (py == by)
        return px < xi ? 6 : 0;
    return 0;
}

// Counting over all rings together makes holes work: from inside a hole the ray crosses the hole's
// ring and the outer ring, an even number. A point on the boundary returns the edge code 2 or 4
// itself.
int PointInPolygon(double x, double y, const GRAPHIC_VERTEX* vertices, int count)
{
    if (!vertices || count <= 0)
        return POLY_OUTSIDE;
    int crossings = 0;
    int ringStart = 0;
    for (int i = 1; i < count; ++i) {
        if (StartsPart(vertices[i])) {
            ringStart = i;
            continue;
        }
        const GRAPHIC_VERTEX& a = vertices[i - 1];
        const GRAPHIC_VERTEX& b = vertices[i];
        const int code = ClassifyRayEdge(a.x, a.y, b.x, b.y, x, y);
        if (code == 2 || code == 4)
            return code;
        if (code == 5) {
            ++crossings;
            continue;
        }
        if (code != 3 && code != 6)
            continue;
        // The vertex after b along its ring; a ring's last vertex repeats its
        // first, so after the last comes the ring's second vertex.
        const GRAPHIC_VERTEX& next
            = (i + 1 < count && !StartsPart(vertices[i + 1])) ? vertices[i + 1] : vertices[ringStart + 1];
        // At a peak both neighbours lie on the same side, the product is positive and nothing is
        // counted. If the next vertex is level with the ray the product is 0, and the level edge
        // decides as code 3.
        if (code == 6) {
            // Counted when the ring passes through the ray's line at b rather
            // than touching it.
            if ((a.y - y) * (next.y - y) < 0)
                ++crossings;
            continue;
        }
        // The edge lies on the ray: compare the vertex before it with the one
        // after it. The ring start is taken from the walk, not from the flags
        // alone, so a first vertex without its flag is still a ring start.
        const int before = (i - 1 != ringStart) ? i - 2 : (i - 1) + GetPartVertexCount(vertices, i - 1, count) - 2;
        if ((vertices[before].y - y) * (next.y - y) < 0)
            ++crossings;
    }
    return (crossings % 2 == 1) ? POLY_INSIDE : POLY_OUTSIDE;
}

int PointInPolygonInt(int x, int y, const GRAPHIC_VERTEX* vertices, int count)
{
    return PointInPolygon(static_cast<double>(x), static_cast<double>(y), vertices, count);
}

BOOL IsPointOnPolyline(double x, double y, const GRAPHIC_VERTEX* vertices, int count)
{
    const GRAPHIC_VERTEX p{0, x, y};
    for (int i = 0; i + 1 < count; ++i)
        if (IsVertexRemovable(vertices[i], vertices[i + 1], p, 0.0))
            return TRUE;
    return FALSE;
}

int PointInOrOnPolygon(double x, double y, const GRAPHIC_VERTEX* vertices, int count)
{
    // Tested first, so a point on the outline gives 1 whatever the ray count would say.
    if (IsPointOnPolyline(x, y, vertices, count))
        return 1;
    return PointInPolygon(x, y, vertices, count) == POLY_INSIDE ? 2 : 0;
}

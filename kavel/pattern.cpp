/*
 * Scales a style record into integer elements, then cuts and rotates those elements for the
 * segment being drawn. Cuts compare x with an offset along the line, so they belong on the
 * unrotated pattern; the renderer cuts first and rotates the result. Both cuts share one walk and
 * differ in the segment clipper, the test for marks and the shift applied to kept marks. No state
 * is held here: the caller owns the buffers, and a rotation may work in place while a cut needs
 * two distinct ones.
 */
#include "kavel/pattern.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace kavel {

namespace {

// Point counts as drawing uses them: a segment always has its two points, a
// dot, circle or disc at least its centre, and a circle's radius slot stays
// inside the record. Records outside the file format are cut to this.
int PointCountFor(BYTE kind, int n)
{
    switch (kind) {
    case STYLE_SEGMENT:
        return 2;
    case STYLE_DOT:
        return std::clamp(n, 1, STYLE_MAX_POINTS);
    case STYLE_CIRCLE:
    case STYLE_DISC:
        // The radius sits in x[n], so n stops at 5 to keep that index within the six stored
        // values.
        return std::clamp(n, 1, STYLE_MAX_POINTS - 1);
    default:
        return std::min(n, STYLE_MAX_POINTS);
    }
}

bool HasRadius(BYTE kind)
{
    return kind == STYLE_CIRCLE || kind == STYLE_DISC;
}

// The y at x = a on the line through `from` and `to` (from.x != to.x), in
// floating point, truncated toward zero.
LONG CrossingY(const POINT& from, const POINT& to, int a)
{
    // The product is formed in double before the division, so fractions survive until the final
    // cast. From (0,0) to (10,5) with a = 3, y is 5 * 3 / 10 = 1.5 and the result is 1.
    double y = from.y + static_cast<double>(to.y - from.y) * (a - from.x) / (to.x - from.x);
    return static_cast<LONG>(y);
}

// Appends an empty element of `kind` to `target`; nullptr when the buffer is full.
EXPANDED_ELEMENT* AppendElement(EXPANDED_STYLE& target, BYTE kind, BYTE attribute)
{
    // A full buffer drops the element without an error. On success the points still hold old data,
    // so the caller must set them together with the count.
    if (target.nElementCount >= EXPANDED_MAX_ELEMENTS)
        return nullptr;
    EXPANDED_ELEMENT& e = target.elements[target.nElementCount++];
    e.bKind = kind;
    e.bAttribute = attribute;
    e.bCount = 0;
    return &e;
}

void AppendSegment(EXPANDED_STYLE& target, BYTE attribute, const POINT& p0, const POINT& p1)
{
    if (EXPANDED_ELEMENT* e = AppendElement(target, STYLE_SEGMENT, attribute)) {
        e->bCount = 2;
        e->points[0] = p0;
        e->points[1] = p1;
    }
}

void AppendMark(EXPANDED_STYLE& target, const EXPANDED_ELEMENT& source, LONG shift)
{
    if (target.nElementCount >= EXPANDED_MAX_ELEMENTS)
        return;
    // The whole element is copied so that a radius stored beyond the counted points comes along;
    // only the centre is shifted, since a radius is a length.
    EXPANDED_ELEMENT& e = target.elements[target.nElementCount++];
    e = source;
    e.points[0].x -= shift;
}

// Appends p to a ring being built unless it repeats the point appended last.
void AppendRingPoint(EXPANDED_ELEMENT& ring, const POINT& p)
{
    if (ring.bCount > 0) {
        const POINT& last = ring.points[ring.bCount - 1];
        if (last.x == p.x && last.y == p.y)
            return;
    }
    if (ring.bCount < EXPANDED_MAX_POINTS)
        ring.points[ring.bCount++] = p;
}

using SegmentClip = bool (*)(POINT&, POINT&, int);

// The walk shared by both cuts: segments and polyline pieces through `clip`,
// polygons edge by edge through `clip`, marks by `keepMark`.
template <typename KeepMark>
void SplitPattern(const EXPANDED_STYLE& source, int a, EXPANDED_STYLE& target, SegmentClip clip,
                  KeepMark keepMark, LONG markShift)
{
    assert(&source != &target && "a pattern cannot be cut into itself");
    // The count is reset before source is read, which would empty a shared buffer. The period is
    // not set here; the two callers do that afterwards.
    target.nElementCount = 0;
    target.nPenWidth = source.nPenWidth;
    target.bEndsOnly = source.bEndsOnly;
    for (int i = 0; i < source.nElementCount; ++i) {
        const EXPANDED_ELEMENT& e = source.elements[i];
        int n = std::min<int>(e.bCount, EXPANDED_MAX_POINTS);
        switch (e.bKind) {
        case STYLE_SEGMENT: {
            POINT p0 = e.points[0], p1 = e.points[1];
            if (clip(p0, p1, a))
                AppendSegment(target, e.bAttribute, p0, p1);
            break;
        }
        case STYLE_POLYLINE:
            // A cut can leave a polyline in separate pieces, so the kept pieces are stored as
            // segments of their own. Fourteen expanded polylines of six points give at most 14 * 5
            // = 70 segments, exactly the buffer's capacity.
            for (int j = 0; j + 1 < n; ++j) {
                POINT p0 = e.points[j], p1 = e.points[j + 1];
                if (clip(p0, p1, a))
                    AppendSegment(target, e.bAttribute, p0, p1);
            }
            break;
        case STYLE_POLYGON: {
            EXPANDED_ELEMENT ring;
            ring.bCount = 0;
            // Edges are clipped in order, and joining the kept ends closes the gap along the cut.
            // A square (0,0), (10,0), (10,10), (0,10) cut on the left at 4 gives (0,0), (4,0),
            // (4,10), (0,10), (0,0); the repeated first point stays and counts toward the three
            // needed below.
            for (int j = 0; j < n; ++j) {
                POINT p0 = e.points[j], p1 = e.points[(j + 1) % n];
                if (clip(p0, p1, a)) {
                    AppendRingPoint(ring, p0);
                    AppendRingPoint(ring, p1);
                }
            }
            if (ring.bCount >= 3) {
                if (EXPANDED_ELEMENT* kept = AppendElement(target, STYLE_POLYGON, e.bAttribute)) {
                    kept->bCount = ring.bCount;
                    std::copy(ring.points, ring.points + ring.bCount, kept->points);
                }
            }
            break;
        }
        case STYLE_DOT:
        case STYLE_CIRCLE:
        case STYLE_DISC:
            // Marks are kept or dropped whole by their centre, so a circle reaching across the
            // offset is not trimmed.
            if (keepMark(e.points[0].x))
                AppendMark(target, e, markShift);
            break;
        default:
            break;
        }
    }
}

} // namespace

int RoundHalfAway(float v)
{
    // The sum is formed in double, so the largest float below 0.5 gives 0 and not 1. 2.5 gives 3
    // and -2.5 gives -3.
    return v > 0 ? static_cast<int>(static_cast<double>(v) + 0.5) : static_cast<int>(static_cast<double>(v) - 0.5);
}

void ExpandStyle(int penWidth, const STYLE_RECORD& record, float scale, EXPANDED_STYLE& out)
{
    // Written as a negated comparison so that a NaN scale also becomes 1.
    if (!(scale > 0.0f))
        scale = 1.0f;
    else if (scale > 512.0f)
        scale = 512.0f;
    out.nPenWidth = static_cast<SHORT>(penWidth);
    // The mask wraps and does not saturate: period 200 at scale 400 is 80000, stored as 14464.
    // SelectPattern turns a result of 0 into 1 before the period is used as a divisor.
    out.nPeriod = RoundHalfAway(record.wPeriod * scale) & 0xffff;
    out.bEndsOnly = record.bEndsOnly;
    out.nElementCount = static_cast<SHORT>(std::clamp<int>(record.nElementCount, 0, STYLE_MAX_ELEMENTS));
    for (int i = 0; i < out.nElementCount; ++i) {
        const STYLE_ELEMENT& in = record.elements[i];
        EXPANDED_ELEMENT& e = out.elements[i];
        int n = PointCountFor(in.bKind, in.bCount);
        e.bKind = in.bKind;
        e.bAttribute = in.bAttribute;
        e.bCount = static_cast<BYTE>(n);
        // DrawPattern reads point 0 even of an element whose count is 0, so the points need
        // defined values.
        std::memset(e.points, 0, sizeof e.points);
        for (int j = 0; j < n; ++j)
            e.points[j] = {RoundHalfAway(in.x[j] * scale), RoundHalfAway(in.y[j] * scale)};
        // The radius lies just past the counted points, so the loop above misses it, and so does
        // the one in RotatePattern, which must leave it unchanged.
        if (HasRadius(in.bKind))
            e.points[n].x = RoundHalfAway(in.x[n] * scale);
    }
}

void CopyPattern(const EXPANDED_STYLE& source, EXPANDED_STYLE& target)
{
    // Rotation in place arrives here with one buffer as both arguments, and std::copy does not
    // allow its destination to start inside the source range.
    if (&source == &target)
        return;
    target.nElementCount = source.nElementCount;
    target.nPenWidth = source.nPenWidth;
    target.nPeriod = source.nPeriod;
    target.bEndsOnly = source.bEndsOnly;
    std::copy(source.elements, source.elements + source.nElementCount, target.elements);
}

Direction SegmentDirection(int x0, int y0, int x1, int y1)
{
    // Widened before subtracting, since the difference of two ints may not fit in an int.
    std::int64_t dx = static_cast<std::int64_t>(x1) - x0;
    std::int64_t dy = static_cast<std::int64_t>(y1) - y0;
    Direction d;
    d.len = static_cast<float>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
    // The ends must differ, or this divides zero by zero; the renderer handles coincident ends
    // before calling. From (0,0) to (3,4) the length is 5, c is 0.6 and s is 0.8.
    d.c = static_cast<float>(dx) / d.len;
    d.s = static_cast<float>(dy) / d.len;
    return d;
}

void RotatePattern(const EXPANDED_STYLE& source, EXPANDED_STYLE& target, float c, float s)
{
    CopyPattern(source, target);
    for (int i = 0; i < target.nElementCount; ++i) {
        EXPANDED_ELEMENT& e = target.elements[i];
        int n = std::min<int>(e.bCount, EXPANDED_MAX_POINTS);
        for (int j = 0; j < n; ++j) {
            // Both coordinates are read before the point is overwritten, because each result needs
            // both. With c = 0.6 and s = 0.8, (10,0) becomes (6,8).
            float x = static_cast<float>(e.points[j].x);
            float y = static_cast<float>(e.points[j].y);
            e.points[j] = {RoundHalfAway(c * x - s * y), RoundHalfAway(s * x + c * y)};
        }
    }
}

bool ClipSegmentLeft(POINT& p0, POINT& p1, int a)
{
    bool in0 = p0.x < a;
    bool in1 = p1.x < a;
    // A segment lying on the offset is kept here and rejected by ClipSegmentRight, so it is not
    // drawn in both parts. One that only touches the offset from the right is dropped.
    if ((in0 && in1) || (p0.x == a && p1.x == a))
        return true;
    if (in0 && !in1) {
        p1 = {a, CrossingY(p0, p1, a)};
        return true;
    }
    if (in1 && !in0) {
        p0 = {a, CrossingY(p1, p0, a)};
        return true;
    }
    return false;
}

bool ClipSegmentRight(POINT& p0, POINT& p1, int a)
{
    bool in0 = p0.x > a;
    bool in1 = p1.x > a;
    if (in0 && in1) {
        p0.x -= a;
        p1.x -= a;
        return true;
    }
    if (in0) {
        // The crossing is computed from unshifted coordinates, so p0 may move only afterwards. For
        // p0 = (10,5), p1 = (0,0) and a = 4, p1 becomes (0,2) and p0 becomes (6,5).
        p1 = {0, CrossingY(p0, p1, a)};
        p0.x -= a;
        return true;
    }
    if (in1) {
        p0 = {0, CrossingY(p1, p0, a)};
        p1.x -= a;
        return true;
    }
    return false;
}

void SplitPatternHead(const EXPANDED_STYLE& source, int a, EXPANDED_STYLE& target)
{
    // A mark centred exactly on the offset belongs to this part; the tail's strict test leaves it
    // out.
    SplitPattern(source, a, target, ClipSegmentLeft, [a](LONG x) { return x <= a; }, 0);
    target.nPeriod = a;
}

void SplitPatternTail(const EXPANDED_STYLE& source, int a, EXPANDED_STYLE& target)
{
    SplitPattern(source, a, target, ClipSegmentRight, [a](LONG x) { return x > a; }, a);
    // With a period of 20 cut at 7, a dot at x = 12 moves to 5 and 13 units remain, which
    // DrawCarriedSegment uses up before it starts a new repetition.
    target.nPeriod = source.nPeriod - a;
}

} // namespace kavel

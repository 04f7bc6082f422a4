#pragma once

// A style pattern expanded into device units, and the steps that turn it into
// what one segment draws: rotation into the segment's direction, and cuts at
// an offset along the line (the part before it, for the unfinished repetition
// at a segment's end; the part after it, carried into the next segment).
// Everything works on fixed buffers; nothing allocates.

#include "kavel/kavel.h"

namespace kavel {

inline constexpr int EXPANDED_MAX_POINTS = 20;
inline constexpr int EXPANDED_MAX_ELEMENTS = 70;

// One pattern element in device units. For circles and discs the radius is
// the x of point n.
struct EXPANDED_ELEMENT {
    BYTE bKind;
    BYTE bAttribute;
    BYTE bCount;
    // POINT is byte-packed; keep its coordinates on their natural boundary.
    alignas(4) POINT points[EXPANDED_MAX_POINTS];
};

// One pattern. The period is the length of a repetition in device units; a
// buffer cut by SplitPatternHead holds the offset it was cut at, one cut by
// SplitPatternTail the length that remains of the repetition.
struct EXPANDED_STYLE {
    SHORT nElementCount;
    SHORT nPenWidth;
    int nPeriod;
    EXPANDED_ELEMENT elements[EXPANDED_MAX_ELEMENTS];
    BYTE bEndsOnly;
};

// v > 0 gives trunc(v + 0.5), otherwise trunc(v - 0.5).
int RoundHalfAway(float v);

// The style record scaled into device units, unrotated. A scale not greater
// than 0 counts as 1, one above 512 as 512. The period is kept to 16 bits and
// may come out as 0. Element and point counts beyond the file format are cut
// to what the record can hold.
void ExpandStyle(int penWidth, const STYLE_RECORD& record, float scale, EXPANDED_STYLE& out);

// Copies a pattern's counts and used elements (the rest of a buffer is never
// read).
void CopyPattern(const EXPANDED_STYLE& source, EXPANDED_STYLE& target);

// The unit direction of a segment as single-precision cosine and sine, and
// the segment's length.
struct Direction {
    float len;
    float c;
    float s;
};
Direction SegmentDirection(int x0, int y0, int x1, int y1);

// Rotates every point of `target` (a copy of `source`) by (c, s); the radius
// of circles and discs stays. source and target may be the same buffer.
void RotatePattern(const EXPANDED_STYLE& source, EXPANDED_STYLE& target, float c, float s);

// Keeps the part of the segment p0-p1 with x <= a; false when nothing is kept.
bool ClipSegmentLeft(POINT& p0, POINT& p1, int a);
// Keeps the part with x > a, shifted left by a; false when nothing is kept.
bool ClipSegmentRight(POINT& p0, POINT& p1, int a);

// The part of `source` before offset a into `target`; target's period becomes a.
void SplitPatternHead(const EXPANDED_STYLE& source, int a, EXPANDED_STYLE& target);
// The part of `source` after offset a, shifted back by a, into `target`;
// target's period becomes source period - a.
void SplitPatternTail(const EXPANDED_STYLE& source, int a, EXPANDED_STYLE& target);

} // namespace kavel

#pragma once

// Cohen-Sutherland clipping of a segment to the clip box taken from a device
// context. A point on an edge of the box is inside.

#include "platform/base/wintypes.h"

namespace kavel {

inline constexpr int OUT_LEFT = 1;
inline constexpr int OUT_RIGHT = 2;
inline constexpr int OUT_BOTTOM = 4;
inline constexpr int OUT_TOP = 8;

// The sum of OUT_LEFT when x < left, OUT_RIGHT when x > right, OUT_BOTTOM
// when y > bottom and OUT_TOP when y < top.
int ComputeOutcode(const RECT& box, int x, int y);

// Clips the segment p0-p1 to the box in place; the ends keep their order.
// Returns false when nothing of it is inside (the ends are then of no use).
// Each moved end lands on the edge by a quotient computed in extended
// precision and truncated toward zero.
bool ClipSegmentToBox(const RECT& box, POINT& p0, POINT& p1);

} // namespace kavel

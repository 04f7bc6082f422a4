#pragma once

// Lines and polylines in a library style: the pattern is expanded once when
// its pen is selected, then for each segment rotated into the segment's
// direction and stamped repetition by repetition from the segment's start;
// the unfinished repetition at a segment's end is cut there, and a polyline
// carries the rest of it into its next segment. An ends-only style draws the
// line solid and stamps the first half of its pattern at the start and the
// second half at the end.
//
// All five pattern buffers are fixed and process-wide, so drawing allocates
// nothing; one solid brush of the pen's colour is created per call.

#include "kavel/pattern.h"
#include "kavel/pentable.h"

namespace kavel {

// The pattern buffers: the master pattern (expanded, unrotated); the full
// repetition rotated for the segment being drawn; the head (the part of the
// master before an offset, rotated); the tail (the part of the master after
// an offset, unrotated: what a polyline carries into its next segment); and
// the carry (the tail, or a cut of it, rotated).
struct StylePatterns {
    EXPANDED_STYLE master;
    EXPANDED_STYLE full;
    EXPANDED_STYLE head;
    EXPANDED_STYLE tail;
    EXPANDED_STYLE carry;
};

const StylePatterns& Patterns();

// Expands a style for a newly selected pen; the pattern phase starts afresh.
// A period that comes out as 0 becomes 1.
void SelectPattern(const STYLE_RECORD& record, int width, float scale);

// Draws one repetition buffer with its origin at (ox, oy), with the pen and
// brush the device context holds.
void DrawPattern(HDC hdc, const EXPANDED_STYLE& pattern, int ox, int oy);

// A patterned segment whose ends lie in the clip box; `pen` is the current
// pen, whose colour fills the pattern's polygons and discs. Returns 1.
int DrawStyledSegment(HDC hdc, const RECT& clip, PEN_ENTRY& pen, int x0, int y0, int x1, int y1);

// A patterned polyline of count >= 2 points, each segment clipped to `clip`.
// Returns 1.
int DrawStyledPolyline(HDC hdc, const RECT& clip, PEN_ENTRY& pen, const POINT* points, int count);

} // namespace kavel

#pragma once

// A rectangle in world coordinates: left = minimum x, top = minimum y,
// right = maximum x, bottom = maximum y, as doubles (32 bytes, no gap). World
// y grows as device y does, so the top edge has the smaller y. The type does
// not normalise itself; whoever fills it keeps left <= right and top <= bottom.

#include "engine/geometry/CDoublePoint.h"

#include "platform/base/wintypes.h"

class CDoubleRect {
public:
    // Leaves the four values unset.
    CDoubleRect() = default;
    CDoubleRect(double l, double t, double r, double b) : left(l), top(t), right(r), bottom(b) {}

    void SetRect(double l, double t, double r, double b)
    {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    void SetRectEmpty() { SetRect(0.0, 0.0, 0.0, 0.0); }
    double Width() const { return right - left; }
    double Height() const { return bottom - top; }
    // A device point inside: the left and top edges count, the right and
    // bottom edges do not.
    BOOL PtInRect(POINT point) const
    {
        const double x = point.x;
        const double y = point.y;
        return left <= x && x < right && top <= y && y < bottom;
    }

    double left;
    double top;
    double right;
    double bottom;
};

static_assert(sizeof(CDoubleRect) == 32);

// The same test as CDoubleRect::PtInRect for a world point: lower bounds
// included, upper bounds excluded.
inline BOOL IsPointInRect(const CDoubleRect& rect, const CDoublePoint& point)
{
    return rect.left <= point.x && point.x < rect.right && rect.top <= point.y && point.y < rect.bottom;
}

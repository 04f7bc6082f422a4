#pragma once

// A point in world coordinates: x then y as doubles, 16 bytes with no gap.

#include "platform/base/wintypes.h"

class CDoublePoint {
public:
    // Leaves both coordinates unset.
    CDoublePoint() = default;
    CDoublePoint(double px, double py) : x(px), y(py) {}

    // Both coordinates equal within the relative tolerance (DoublesEqual).
    BOOL IsEqual(const CDoublePoint& other) const;

    double x;
    double y;
};

static_assert(sizeof(CDoublePoint) == 16);

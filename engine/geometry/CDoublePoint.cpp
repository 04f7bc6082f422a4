/*
 * Compares points axis by axis; both axes must agree.
 */
#include "engine/geometry/CDoublePoint.h"

#include "engine/geometry/geometry.h"

BOOL CDoublePoint::IsEqual(const CDoublePoint& other) const
{
    return DoublesEqual(x, other.x) && DoublesEqual(y, other.y);
}

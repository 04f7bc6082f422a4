/*
 * Compares points one coordinate at a time, both through DoublesEqual.
 */
#include "engine/CDoublePoint.h"

#include "engine/geometry.h"

BOOL CDoublePoint::IsEqual(const CDoublePoint& other) const
{
    return DoublesEqual(x, other.x) && DoublesEqual(y, other.y);
}

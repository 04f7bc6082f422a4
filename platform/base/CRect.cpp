/*
 * Puts a rectangle's reversed edges in order, each axis independently.
 */
#include "platform/base/CRect.h"

#include <utility>

void CRect::NormalizeRect()
{
    // Left 5, right 2 become 2, 5; equal edges stay.
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
}

#include "kavel/clip.h"

#include <cstdint>
#include <utility>

namespace kavel {

int ComputeOutcode(const RECT& box, int x, int y)
{
    int code = 0;
    if (x < box.left)
        code |= OUT_LEFT;
    if (x > box.right)
        code |= OUT_RIGHT;
    if (y > box.bottom)
        code |= OUT_BOTTOM;
    if (y < box.top)
        code |= OUT_TOP;
    return code;
}

namespace {

// trunc(numerator x factor / denominator) in extended precision; the
// differences are taken in 64 bits so that no coordinate overflows.
std::int64_t TruncatedQuotient(std::int64_t numerator, std::int64_t factor, std::int64_t denominator)
{
    long double q = static_cast<long double>(numerator) * static_cast<long double>(factor) /
                    static_cast<long double>(denominator);
    return static_cast<std::int64_t>(q);
}

// Moves p onto the first edge of the box that its code names (left, right,
// bottom, top), along the line to `other`.
void MoveToEdge(const RECT& box, int code, POINT& p, const POINT& other)
{
    std::int64_t x = p.x, y = p.y, ox = other.x, oy = other.y;
    if (code & (OUT_LEFT | OUT_RIGHT)) {
        std::int64_t edge = (code & OUT_LEFT) ? box.left : box.right;
        y += TruncatedQuotient(oy - y, edge - x, ox - x);
        x = edge;
    } else {
        std::int64_t edge = (code & OUT_BOTTOM) ? box.bottom : box.top;
        x += TruncatedQuotient(ox - x, edge - y, oy - y);
        y = edge;
    }
    p = {static_cast<LONG>(x), static_cast<LONG>(y)};
}

} // namespace

bool ClipSegmentToBox(const RECT& box, POINT& p0, POINT& p1)
{
    bool exchanged = false;
    // Each pass puts one end on an edge, so four per end settle any segment;
    // the bound only guards against a box whose edges are crossed over.
    for (int pass = 0; pass < 16; ++pass) {
        int code0 = ComputeOutcode(box, p0.x, p0.y);
        int code1 = ComputeOutcode(box, p1.x, p1.y);
        if ((code0 | code1) == 0) {
            if (exchanged)
                std::swap(p0, p1);
            return true;
        }
        if (code0 & code1)
            return false;
        if (code0 == 0) {
            std::swap(p0, p1);
            std::swap(code0, code1);
            exchanged = !exchanged;
        }
        MoveToEdge(box, code0, p0, p1);
    }
    return false;
}

} // namespace kavel

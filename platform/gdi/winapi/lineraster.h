#pragma once

// Which pixels a one-pixel line lights, by GDI's rules: one pixel per step
// along the major axis, the pixel nearest the ideal line, a tie going to the
// pixel with the smaller coordinate, and the last pixel left out (so the
// segments of a polyline meet without lighting their shared point twice).
// The pixels of a line do not depend on the direction it is drawn in, apart
// from which end is left out.
//
// The line is clipped exactly: only the steps that fall inside the clip
// rectangle are visited, whatever the length of the line, and every visited
// pixel is the one the unclipped line would light.

#include <algorithm>
#include <cstdint>

namespace lineraster {

inline std::int64_t FloorDiv(std::int64_t a, std::int64_t b)
{
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

inline std::int64_t CeilDiv(std::int64_t a, std::int64_t b) { return -FloorDiv(-a, b); }

// Steps i of a line whose minor offset q(i) = floor((2 i d + D - c) / 2D)
// stays within [qa, qb]; narrows [lo, hi] to them. d is the minor extent, D
// the major one (d <= D, D > 0).
inline void NarrowByMinor(std::int64_t d, std::int64_t D, std::int64_t c, std::int64_t qa, std::int64_t qb,
                          std::int64_t* lo, std::int64_t* hi)
{
    if (d == 0) {
        if (0 < qa || 0 > qb)
            *hi = *lo - 1;
        return;
    }
    const std::int64_t first = CeilDiv(2 * D * qa - D + c, 2 * d);
    const std::int64_t last = CeilDiv(2 * D * (qb + 1) - D + c, 2 * d) - 1;
    *lo = std::max(*lo, first);
    *hi = std::min(*hi, last);
}

// Calls plot(x, y, i) for each pixel of the line from (x0, y0) towards
// (x1, y1) that lies in the clip rectangle [left, right) x [top, bottom),
// in drawing order; i is the pixel's step from the start. `steps` pixels
// are considered: max(|dx|, |dy|) leaves out the last one.
template <class Plot>
void Rasterize(int x0, int y0, int x1, int y1, std::int64_t steps, int left, int top, int right, int bottom,
               Plot&& plot)
{
    if (left >= right || top >= bottom || steps <= 0)
        return;
    const std::int64_t dx = std::int64_t(x1) - x0;
    const std::int64_t dy = std::int64_t(y1) - y0;
    const std::int64_t adx = dx < 0 ? -dx : dx;
    const std::int64_t ady = dy < 0 ? -dy : dy;
    const int sx = dx < 0 ? -1 : 1;
    const int sy = dy < 0 ? -1 : 1;
    if (adx >= ady) {
        // x-major: x = x0 + sx i; y = y0 + sy q(i).
        const std::int64_t c = sy > 0 ? 1 : 0;
        std::int64_t lo = 0, hi = steps - 1;
        if (sx > 0) {
            lo = std::max(lo, std::int64_t(left) - x0);
            hi = std::min(hi, std::int64_t(right) - 1 - x0);
        } else {
            lo = std::max(lo, std::int64_t(x0) - (right - 1));
            hi = std::min(hi, std::int64_t(x0) - left);
        }
        if (sy > 0)
            NarrowByMinor(ady, adx, c, std::int64_t(top) - y0, std::int64_t(bottom) - 1 - y0, &lo, &hi);
        else
            NarrowByMinor(ady, adx, c, std::int64_t(y0) - (bottom - 1), std::int64_t(y0) - top, &lo, &hi);
        if (lo > hi)
            return;
        const std::int64_t den = 2 * adx;
        std::int64_t num = 2 * lo * ady + adx - c;
        std::int64_t q = FloorDiv(num, den);
        std::int64_t r = num - q * den;
        int x = static_cast<int>(x0 + sx * lo);
        int y = static_cast<int>(y0 + sy * q);
        for (std::int64_t i = lo; i <= hi; ++i) {
            plot(x, y, i);
            x += sx;
            r += 2 * ady;
            if (r >= den) {
                r -= den;
                y += sy;
            }
        }
    } else {
        // y-major: y = y0 + sy i; x = x0 + sx q(i).
        const std::int64_t c = sx > 0 ? 1 : 0;
        std::int64_t lo = 0, hi = steps - 1;
        if (sy > 0) {
            lo = std::max(lo, std::int64_t(top) - y0);
            hi = std::min(hi, std::int64_t(bottom) - 1 - y0);
        } else {
            lo = std::max(lo, std::int64_t(y0) - (bottom - 1));
            hi = std::min(hi, std::int64_t(y0) - top);
        }
        if (sx > 0)
            NarrowByMinor(adx, ady, c, std::int64_t(left) - x0, std::int64_t(right) - 1 - x0, &lo, &hi);
        else
            NarrowByMinor(adx, ady, c, std::int64_t(x0) - (right - 1), std::int64_t(x0) - left, &lo, &hi);
        if (lo > hi)
            return;
        const std::int64_t den = 2 * ady;
        std::int64_t num = 2 * lo * adx + ady - c;
        std::int64_t q = FloorDiv(num, den);
        std::int64_t r = num - q * den;
        int y = static_cast<int>(y0 + sy * lo);
        int x = static_cast<int>(x0 + sx * q);
        for (std::int64_t i = lo; i <= hi; ++i) {
            plot(x, y, i);
            y += sy;
            r += 2 * adx;
            if (r >= den) {
                r -= den;
                x += sx;
            }
        }
    }
}

// Pixels of a line without its last pixel.
inline std::int64_t StepsOf(int x0, int y0, int x1, int y1)
{
    const std::int64_t dx = std::int64_t(x1) - x0;
    const std::int64_t dy = std::int64_t(y1) - y0;
    return std::max(dx < 0 ? -dx : dx, dy < 0 ? -dy : dy);
}

}  // namespace lineraster

/*
 * Turns closed rings of points into edges in 1/256 pixel units, each stored running downwards with
 * its original direction in dir. Both ring methods feed AddEdge, which drops edges that cross no
 * row centre, and RowRange spans the rows of those kept. StartEdge prepares one edge for a given
 * row as an exact quotient and remainder.
 */
#include "platform/gdi/winapi/ScanConverter.h"

#include "platform/gdi/winapi/lineraster.h"

#include <algorithm>
#include <cmath>

namespace {

using lineraster::CeilDiv;
using lineraster::FloorDiv;

// floor(a / b) for 128-bit a and positive b.
std::int64_t FloorDiv128(__int128 a, std::int64_t b)
{
    __int128 q = a / b;
    // Division truncates towards zero, so -7 / 2 gives -3 with remainder -1 and is lowered to -4.
    if (a % b != 0 && a < 0)
        --q;
    return static_cast<std::int64_t>(q);
}

}  // namespace

void ScanConverter::AddEdge(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1)
{
    if (y0 == y1)
        return;
    Edge e{};
    e.dir = 1;
    if (y0 > y1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
        e.dir = -1;
    }
    // Rows whose centre y * 256 lies in [y0, y1).
    e.yTop = CeilDiv(y0, kOne);
    // From y0 = 100 to y1 = 600 this gives rows 1 and 2, yEnd being 3. The half-open range lets
    // edges that meet on a row centre share it without counting it twice.
    e.yEnd = CeilDiv(y1, kOne);
    if (e.yTop >= e.yEnd)
        return;
    e.x0 = x0;
    e.y0 = y0;
    e.dx = x1 - x0;
    e.dy = y1 - y0;
    m_edges.push_back(e);
}

void ScanConverter::AddRing(const POINT* points, int count)
{
    if (count < 2)
        return;
    for (int i = 0; i < count; ++i) {
        const POINT& a = points[i];
        const POINT& b = points[(i + 1) % count];
        AddEdge(std::int64_t(a.x) * kOne, std::int64_t(a.y) * kOne, std::int64_t(b.x) * kOne,
                std::int64_t(b.y) * kOne);
    }
}

void ScanConverter::AddRingF(const double* xy, int count)
{
    if (count < 2)
        return;
    auto fix = [](double v) {
        // Clamps to 2^29 pixels either way, which keeps the rounded value within 64 bits.
        const double limit = double(std::int64_t(1) << 37);
        return static_cast<std::int64_t>(std::llround(std::clamp(v * kOne, -limit, limit)));
    };
    for (int i = 0; i < count; ++i) {
        const int j = (i + 1) % count;
        AddEdge(fix(xy[2 * i]), fix(xy[2 * i + 1]), fix(xy[2 * j]), fix(xy[2 * j + 1]));
    }
}

bool ScanConverter::RowRange(int* top, int* bottom) const
{
    if (m_edges.empty())
        return false;
    std::int64_t t = m_edges.front().yTop, b = m_edges.front().yEnd;
    for (const Edge& e : m_edges) {
        t = std::min(t, e.yTop);
        b = std::max(b, e.yEnd);
    }
    const std::int64_t limit = std::int64_t(1) << 30;
    *top = static_cast<int>(std::clamp(t, -limit, limit));
    *bottom = static_cast<int>(std::clamp(b, -limit, limit));
    return true;
}

void ScanConverter::StartEdge(Edge& e, std::int64_t row) const
{
    // The crossing of row y in pixels is (x0 + (y*256 - y0) dx / dy) / 256,
    // kept as num / den with den = 256 dy.
    e.den = e.dy * kOne;
    const __int128 num = __int128(e.x0) * e.dy + (__int128(row) * kOne - e.y0) * e.dx;
    e.q = FloorDiv128(num, e.den);
    e.r = static_cast<std::int64_t>(num - __int128(e.q) * e.den);
    const std::int64_t step = e.dx * kOne;
    // Flooring keeps stepR in [0, den) for leftward edges too. With dx = 256 and dy = 512 the step
    // is 65536 / 131072, half a pixel per row.
    e.stepQ = FloorDiv(step, e.den);
    e.stepR = step - e.stepQ * e.den;
}

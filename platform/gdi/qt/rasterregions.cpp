/*
 * Computes which pixels a filled ellipse or scan-converted shape covers and packs them into a
 * QRegion. Both region functions feed rows of half-open spans, top to bottom, to a RegionBuilder,
 * which joins equal neighbouring rows into taller rectangles. EllipseRows works in exact integers,
 * so its result does not depend on floating-point rounding.
 */
#include "platform/gdi/qt/rasterregions.h"

#include "platform/gdi/winapi/lineraster.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <utility>

namespace {

// Within 2^29 either way, the difference of two coordinates is at most 2^30 and still fits an int.
int Clamp(std::int64_t v)
{
    constexpr std::int64_t limit = std::int64_t(1) << 29;
    return static_cast<int>(std::clamp(v, -limit, limit));
}

// Builds a banded region from rows of sorted spans: rows with the same spans
// as the row above extend its rectangles.
class RegionBuilder {
public:
    // Takes the half-open span [x0, x1). Rows must arrive in ascending order and spans from left
    // to right within a row. Overlapping or touching spans merge: [2, 5) and [5, 8) become [2, 8).
    void Span(int y, int x0, int x1)
    {
        if (y != m_row) {
            Flush();
            m_row = y;
        }
        if (!m_cur.empty() && m_cur.back().second >= x0)
            m_cur.back().second = std::max(m_cur.back().second, x1);
        else
            m_cur.emplace_back(x0, x1);
    }

    QRegion Finish()
    {
        Flush();
        QRegion out;
        if (!m_rects.empty())
            out.setRects(m_rects.data(), static_cast<int>(m_rects.size()));
        return out;
    }

private:
    void Flush()
    {
        if (m_row == INT_MIN || m_cur.empty())
            return;
        // The row must also follow directly; equal spans below a gap start a new band. Rows 5 and
        // 6 with [2, 7) become one rectangle, while row 8 would open another.
        const bool continues = !m_rects.empty() && m_cur == m_prev && m_rects.back().bottom() == m_row - 1;
        if (continues) {
            for (std::size_t i = m_bandStart; i < m_rects.size(); ++i)
                m_rects[i].setBottom(m_row);
        } else {
            m_bandStart = m_rects.size();
            // QRect corners are inclusive, hence the - 1 on the half-open end.
            for (const auto& s : m_cur)
                m_rects.emplace_back(QPoint(s.first, m_row), QPoint(s.second - 1, m_row));
        }
        m_prev.swap(m_cur);
        m_cur.clear();
    }

    std::vector<QRect> m_rects;
    std::vector<std::pair<int, int>> m_prev, m_cur;
    std::size_t m_bandStart = 0;
    int m_row = INT_MIN;
};

}  // namespace

void EllipseRows(int l, int t, int r, int b, std::vector<int>& x0, std::vector<int>& x1)
{
    EllipseRows(l, t, r, b, t, b, x0, x1);
}

int EllipseRows(int l, int t, int r, int b, int from, int to, std::vector<int>& x0, std::vector<int>& x1)
{
    const std::int64_t W = std::int64_t(r) - l;
    const std::int64_t H = std::int64_t(b) - t;
    x0.clear();
    x1.clear();
    const int first = std::max(t, from);
    const int end = std::min(b, to);
    if (W <= 0 || H <= 0 || first >= end)
        return first;
    // Twice the centre, less one for the half-pixel offset of pixel centres, which keeps
    // everything in integers. A 4 x 4 box at 0 gives 3: its top row has v = -3 and u = 2, so
    // pixels 1 to 2 are filled.
    const std::int64_t cx2 = 2 * std::int64_t(l) + W - 1;
    const std::int64_t cy2 = 2 * std::int64_t(t) + H - 1;
    // 64 bits are too few: a box of 2^16 by 2^16 already makes WW * HH equal 2^64.
    const __int128 WW = __int128(W) * W;
    const __int128 HH = __int128(H) * H;
    x0.resize(std::size_t(end - first));
    x1.resize(std::size_t(end - first));
    for (int y = first; y < end; ++y) {
        const std::size_t k = std::size_t(y - first);
        // With u = 2x - cx2 and v = 2y - cy2 the centre is inside when
        // u^2 H^2 + v^2 W^2 <= W^2 H^2.
        const std::int64_t v = 2 * std::int64_t(y) - cy2;
        const __int128 rhs = WW * HH - __int128(v) * v * WW;
        if (rhs < 0) {
            x0[k] = 1;
            x1[k] = 0;
            continue;
        }
        // The double root is only an estimate; the two loops move it to the largest u that
        // satisfies the exact inequality.
        std::int64_t u = static_cast<std::int64_t>(std::sqrt(static_cast<double>(rhs) / static_cast<double>(HH)));
        while (__int128(u + 1) * (u + 1) * HH <= rhs)
            ++u;
        while (u > 0 && __int128(u) * u * HH > rhs)
            --u;
        x0[k] = Clamp(lineraster::CeilDiv(cx2 - u, 2));
        x1[k] = Clamp(lineraster::FloorDiv(cx2 + u, 2));
    }
    return first;
}

QRegion EllipseRegion(int l, int t, int r, int b)
{
    if (l > r)
        std::swap(l, r);
    if (t > b)
        std::swap(t, b);
    // Regions far from any device are not rasterised row by row.
    constexpr int kLimit = 1 << 16;
    if (b - t > 2 * kLimit)
        return QRegion();
    std::vector<int> a, e;
    EllipseRows(l, t, r, b, a, e);
    RegionBuilder builder;
    // A very narrow ellipse can pass between pixel centres and leave a row empty.
    for (std::size_t k = 0; k < a.size(); ++k)
        if (a[k] <= e[k])
            builder.Span(t + int(k), a[k], e[k] + 1);
    return builder.Finish();
}

QRegion RegionFromScan(ScanConverter& scan, bool winding)
{
    int top, bottom;
    if (!scan.RowRange(&top, &bottom))
        return QRegion();
    constexpr int kLimit = 1 << 16;
    top = std::max(top, -kLimit);
    bottom = std::min(bottom, kLimit);
    RegionBuilder builder;
    scan.Fill(top, bottom, winding,
              [&](int y, std::int64_t x0, std::int64_t x1) { builder.Span(y, Clamp(x0), Clamp(x1)); });
    return builder.Finish();
}

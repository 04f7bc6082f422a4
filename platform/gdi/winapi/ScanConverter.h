#pragma once

// Turns polygons into the horizontal pixel spans that fill them, by GDI's
// rule: a pixel is filled when its centre (the integer point) lies inside,
// a centre on a left or top edge counts as inside and one on a right or
// bottom edge as outside, so polygons that share an edge never share a
// pixel. Rings are combined under the alternate (even-odd) or the winding
// rule. Coordinates are kept in 1/256 pixel and crossings are computed
// exactly, so integer polygons give exact spans.
//
// One converter is reused for every fill of a device context: its buffers
// keep their capacity, so filling allocates nothing once warm.

#include "platform/base/wintypes.h"

#include <algorithm>
#include <cstdint>
#include <vector>

class ScanConverter {
public:
    static constexpr int kFracBits = 8;
    static constexpr std::int64_t kOne = 1 << kFracBits;

    void Clear() { m_edges.clear(); }
    bool IsEmpty() const { return m_edges.empty(); }

    // An edge in 1/256 pixel; horizontal edges add nothing.
    void AddEdge(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1);
    // A closed ring of integer points.
    void AddRing(const POINT* points, int count);
    // A closed ring of points in pixels.
    void AddRingF(const double* xy, int count);

    // Calls span(y, x0, x1) for the filled pixels x0 <= x < x1 of every row
    // top <= y < bottom, rows in ascending order, spans left to right.
    template <class Span>
    void Fill(int top, int bottom, bool winding, Span&& span);

    // The rows that hold any edge: [*top, *bottom); false when none.
    bool RowRange(int* top, int* bottom) const;

private:
    struct Edge {
        std::int64_t yTop;      // first row
        std::int64_t yEnd;      // one past the last row
        std::int64_t x0, y0;    // upper end, 1/256 pixel
        std::int64_t dx, dy;    // dy > 0
        int dir;                // +1 downward, -1 upward as given
        // Crossing of the current row: ceil(num / den) = q + (r != 0).
        std::int64_t q, r, den, stepQ, stepR;
    };
    struct Crossing {
        std::int64_t x;
        int dir;
    };

    void StartEdge(Edge& e, std::int64_t row) const;

    std::vector<Edge> m_edges;
    std::vector<Edge*> m_active;
    std::vector<Edge*> m_pending;
    std::vector<Crossing> m_crossings;
};

template <class Span>
void ScanConverter::Fill(int top, int bottom, bool winding, Span&& span)
{
    if (m_edges.empty() || top >= bottom)
        return;
    m_pending.clear();
    m_active.clear();
    for (Edge& e : m_edges) {
        if (e.yEnd <= top || e.yTop >= bottom)
            continue;
        m_pending.push_back(&e);
    }
    if (m_pending.empty())
        return;
    // Edges that start later come last, so rows take them from the back.
    std::sort(m_pending.begin(), m_pending.end(), [](const Edge* a, const Edge* b) { return a->yTop > b->yTop; });
    std::int64_t y = std::max<std::int64_t>(top, m_pending.back()->yTop);
    while (y < bottom && (!m_pending.empty() || !m_active.empty())) {
        while (!m_pending.empty() && m_pending.back()->yTop <= y) {
            Edge* e = m_pending.back();
            m_pending.pop_back();
            StartEdge(*e, y);
            m_active.push_back(e);
        }
        if (m_active.empty()) {
            y = m_pending.back()->yTop;
            continue;
        }
        m_crossings.clear();
        for (Edge* e : m_active)
            m_crossings.push_back({e->q + (e->r != 0 ? 1 : 0), e->dir});
        std::sort(m_crossings.begin(), m_crossings.end(),
                  [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
        const int row = static_cast<int>(y);
        if (winding) {
            int wind = 0;
            std::size_t i = 0;
            while (i < m_crossings.size()) {
                const std::int64_t x = m_crossings[i].x;
                const int before = wind;
                while (i < m_crossings.size() && m_crossings[i].x == x)
                    wind += m_crossings[i++].dir;
                if (before == 0 && wind != 0) {
                    std::int64_t start = x;
                    // Run to where the winding number comes back to zero.
                    while (i < m_crossings.size()) {
                        const std::int64_t x2 = m_crossings[i].x;
                        while (i < m_crossings.size() && m_crossings[i].x == x2)
                            wind += m_crossings[i++].dir;
                        if (wind == 0) {
                            if (x2 > start)
                                span(row, start, x2);
                            break;
                        }
                    }
                }
            }
        } else {
            for (std::size_t i = 0; i + 1 < m_crossings.size(); i += 2) {
                if (m_crossings[i + 1].x > m_crossings[i].x)
                    span(row, m_crossings[i].x, m_crossings[i + 1].x);
            }
        }
        // Next row: advance the crossings, drop edges that end.
        ++y;
        std::size_t keep = 0;
        for (Edge* e : m_active) {
            if (e->yEnd <= y)
                continue;
            e->q += e->stepQ;
            e->r += e->stepR;
            if (e->r >= e->den) {
                e->r -= e->den;
                ++e->q;
            }
            m_active[keep++] = e;
        }
        m_active.resize(keep);
    }
}

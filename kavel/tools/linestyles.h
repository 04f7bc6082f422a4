#pragma once

// The styles of the line-style library delivered with the program
// ("linestyles.lnz"): dashes, dash-dots, ticks, railways, double lines,
// strings of marks, ends-only markers and, as styles 75 and 76, the one-way
// streets that street drawing uses (pen styles -76 and -77): the line with
// arrows, 75 pointing along the line's stored direction, 76 against it.
//
// Pattern units are device pixels at scale 1; x runs along the line, y across
// it (positive to the right of the direction of travel on screen).

#include "kavel/kavel.h"

#include <cassert>
#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

namespace linestyles {

inline constexpr int ONE_WAY_FORWARD = 75;
inline constexpr int ONE_WAY_BACKWARD = 76;

class StyleBuilder {
public:
    explicit StyleBuilder(int period, bool endsOnly = false)
    {
        std::memset(&m_record, 0, sizeof m_record);
        m_record.wPeriod = static_cast<WORD>(period);
        m_record.bEndsOnly = endsOnly ? 1 : 0;
    }
    StyleBuilder& Segment(int x0, int y0, int x1, int y1) { return Add(STYLE_SEGMENT, {{x0, y0}, {x1, y1}}); }
    StyleBuilder& Polyline(std::initializer_list<std::pair<int, int>> points) { return Add(STYLE_POLYLINE, points); }
    StyleBuilder& Polygon(std::initializer_list<std::pair<int, int>> points) { return Add(STYLE_POLYGON, points); }
    StyleBuilder& Dot(int x, int y) { return Add(STYLE_DOT, {{x, y}}); }
    StyleBuilder& Circle(int x, int y, int r) { return Add(STYLE_CIRCLE, {{x, y}}, r); }
    StyleBuilder& Disc(int x, int y, int r) { return Add(STYLE_DISC, {{x, y}}, r); }
    // The line itself through the whole repetition.
    StyleBuilder& Line(int y = 0) { return Segment(0, y, m_record.wPeriod, y); }
    const STYLE_RECORD& Record() const { return m_record; }

private:
    StyleBuilder& Add(BYTE kind, std::initializer_list<std::pair<int, int>> points, int radius = 0)
    {
        assert(m_record.nElementCount < STYLE_MAX_ELEMENTS && points.size() <= STYLE_MAX_POINTS);
        STYLE_ELEMENT& e = m_record.elements[m_record.nElementCount++];
        e.bKind = kind;
        e.bCount = static_cast<BYTE>(points.size());
        int j = 0;
        for (auto [x, y] : points) {
            e.x[j] = static_cast<signed char>(x);
            e.y[j] = static_cast<signed char>(y);
            ++j;
        }
        if (kind == STYLE_CIRCLE || kind == STYLE_DISC)
            e.x[j] = static_cast<signed char>(radius);
        return *this;
    }

    STYLE_RECORD m_record;
};

// The delivered styles in library order (style i is pen style -(i+1)).
inline std::vector<STYLE_RECORD> DeliveredStyles()
{
    std::vector<STYLE_RECORD> styles;
    auto add = [&styles](const StyleBuilder& b) { styles.push_back(b.Record()); };

    // 0-11: dashes, short to long.
    for (auto [dash, gap] : {std::pair{2, 2}, {3, 3}, {4, 2}, {4, 4}, {6, 3}, {8, 3},
                             {8, 6}, {10, 4}, {12, 4}, {16, 4}, {20, 5}, {30, 8}})
        add(StyleBuilder(dash + gap).Segment(0, 0, dash, 0));
    // 12-15: dotted, sparse to dense.
    for (int spacing : {2, 3, 4, 6})
        add(StyleBuilder(spacing).Dot(0, 0));
    // 16-21: dash-dot and dash-dot-dot.
    for (int dash : {6, 10, 16}) {
        add(StyleBuilder(dash + 6).Segment(0, 0, dash, 0).Dot(dash + 3, 0));
        add(StyleBuilder(dash + 9).Segment(0, 0, dash, 0).Dot(dash + 3, 0).Dot(dash + 6, 0));
    }
    // 22-25: railways: the line with ties across it.
    for (auto [spacing, half] : {std::pair{8, 3}, {12, 3}, {10, 4}, {16, 5}})
        add(StyleBuilder(spacing).Line().Segment(spacing / 2, -half, spacing / 2, half));
    // 26-28: double-track railways: two rails and ties.
    for (auto [spacing, gauge] : {std::pair{8, 2}, {10, 3}, {14, 3}})
        add(StyleBuilder(spacing).Line(-gauge).Line(gauge).Segment(spacing / 2, -gauge - 1, spacing / 2, gauge + 1));
    // 29-31: double lines of growing width.
    for (int half : {1, 2, 3})
        add(StyleBuilder(10).Line(-half).Line(half));
    // 32-35: ticks on the right side (embankments), then on the left side (cuttings).
    for (int side : {1, -1})
        for (int spacing : {6, 10})
            add(StyleBuilder(spacing).Line().Segment(spacing / 2, 0, spacing / 2, 4 * side));
    // 36-37: ticks on both sides, staggered.
    for (int spacing : {8, 12})
        add(StyleBuilder(spacing).Line().Segment(spacing / 4, 0, spacing / 4, -4).Segment(3 * spacing / 4, 0,
                                                                                        3 * spacing / 4, 4));
    // 38-41: boundaries: dash and cross, dash and short bar.
    for (int dash : {10, 16}) {
        add(StyleBuilder(dash + 8).Segment(0, 0, dash, 0).Segment(dash + 2, -2, dash + 6, 2).Segment(dash + 2, 2,
                                                                                                  dash + 6, -2));
        add(StyleBuilder(dash + 6).Segment(0, 0, dash, 0).Segment(dash + 3, -3, dash + 3, 3));
    }
    // 42-45: circles along the line, with and without the line.
    for (int r : {2, 3}) {
        add(StyleBuilder(4 * r + 4).Circle(2 * r + 2, 0, r));
        add(StyleBuilder(4 * r + 4).Segment(0, 0, r + 2, 0).Circle(2 * r + 2, 0, r).Segment(3 * r + 2, 0, 4 * r + 4, 0));
    }
    // 46-49: discs along the line, with and without the line.
    for (int r : {1, 2}) {
        add(StyleBuilder(4 * r + 4).Disc(2 * r + 2, 0, r));
        add(StyleBuilder(4 * r + 6).Line().Disc(2 * r + 3, 0, r));
    }
    // 50-53: teeth (filled triangles) on one side and on alternate sides.
    for (int spacing : {8, 12}) {
        add(StyleBuilder(spacing).Line().Polygon({{0, 0}, {spacing / 2, 4}, {spacing / 2, 0}}));
        add(StyleBuilder(2 * spacing)
                .Line()
                .Polygon({{0, 0}, {spacing / 2, 4}, {spacing, 0}})
                .Polygon({{spacing, 0}, {3 * spacing / 2, -4}, {2 * spacing, 0}}));
    }
    // 54-56: zigzags and a wave.
    add(StyleBuilder(8).Polyline({{0, 0}, {2, -3}, {6, 3}, {8, 0}}));
    add(StyleBuilder(12).Polyline({{0, 0}, {3, -4}, {9, 4}, {12, 0}}));
    add(StyleBuilder(12).Polyline({{0, 0}, {2, -2}, {4, -3}, {6, 0}, {8, 3}, {10, 2}}).Segment(10, 2, 12, 0));
    // 57-59: crosses and plus signs along the line (walls, fences).
    add(StyleBuilder(10).Line().Segment(3, -3, 7, 3).Segment(3, 3, 7, -3));
    add(StyleBuilder(12).Segment(0, 0, 6, 0).Segment(9, -2, 9, 2).Segment(7, 0, 11, 0));
    add(StyleBuilder(14).Line().Segment(5, -3, 9, 3).Segment(5, 3, 9, -3).Circle(7, 0, 4));
    // 60-63: squares and diamonds along the line.
    add(StyleBuilder(10).Polygon({{3, -2}, {7, -2}, {7, 2}, {3, 2}}));
    add(StyleBuilder(12).Line().Polygon({{4, -2}, {8, -2}, {8, 2}, {4, 2}}));
    add(StyleBuilder(10).Polygon({{2, 0}, {5, -3}, {8, 0}, {5, 3}}));
    add(StyleBuilder(14).Line().Polygon({{4, 0}, {7, -3}, {10, 0}, {7, 3}}));
    // 64-67: dashed double lines and a dashed line between solid rails
    // (67 is also the outline of new regions).
    add(StyleBuilder(10).Segment(0, -2, 6, -2).Segment(0, 2, 6, 2));
    add(StyleBuilder(16).Segment(0, -3, 10, -3).Segment(0, 3, 10, 3));
    add(StyleBuilder(12).Line(-3).Line(3).Segment(0, 0, 6, 0));
    add(StyleBuilder(8).Segment(0, 0, 5, 0));
    // 68-71: ends-only markers: a bar at both ends, a dot at both ends, a
    // disc at the start with a bar at the end, an arrowhead at the end.
    add(StyleBuilder(20, true).Segment(0, -4, 0, 4).Segment(20, -4, 20, 4));
    add(StyleBuilder(20, true).Disc(0, 0, 2).Disc(20, 0, 2));
    add(StyleBuilder(20, true).Disc(0, 0, 3).Segment(20, -4, 20, 4));
    add(StyleBuilder(20, true).Polygon({{12, -4}, {20, 0}, {12, 4}}));
    // 72-74: arrows along the line, sparse to dense (direction of flow).
    for (int spacing : {20, 30, 40})
        add(StyleBuilder(spacing).Line().Polyline({{spacing / 2 - 4, -3}, {spacing / 2, 0}, {spacing / 2 - 4, 3}}));
    // 75 and 76: one-way streets, the street itself with a filled arrowhead
    // every 40 units, pointing along the stored direction (75) or against it
    // (76). The street is drawn by the style, so a street given one of them
    // (Change Direction gives them) stays drawn in its pen's colour and
    // width, and the arrowheads stand out from it on either side.
    add(StyleBuilder(40).Line().Polygon({{22, -4}, {28, 0}, {22, 4}}));
    add(StyleBuilder(40).Line().Polygon({{18, -4}, {12, 0}, {18, 4}}));
    // 77-79: spare patterns: long dash with two dots, a chain, a hedge.
    add(StyleBuilder(30).Segment(0, 0, 20, 0).Dot(23, 0).Dot(26, 0));
    add(StyleBuilder(12).Circle(3, 0, 3).Segment(6, 0, 12, 0));
    add(StyleBuilder(8).Line().Circle(4, -3, 2));
    return styles;
}

} // namespace linestyles

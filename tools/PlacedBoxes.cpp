/*
 * Tells whether a new box overlaps one already placed, without comparing it with every box. Add
 * sorts boxes by size into grids whose cells are powers of two wide, and by centre into the cells
 * of their grid; Free then searches the nearby cells of each grid. Boxes that fit no grid go into
 * a separate list that Free tests first. Grids and list hold indices into m_boxes, so its entries
 * must keep their positions.
 */
#include "tools/PlacedBoxes.h"

#include <algorithm>
#include <cmath>

namespace {

// The radius of the circle about a box's centre that holds the box.
double Radius(const LabelBox& box)
{
    // Half the diagonal, which turning the box does not change: 6 by 8 gives 5 at every angle.
    return std::hypot(box.size.width, box.size.height) / 2.0;
}

} // namespace

std::size_t PlacedBoxes::CellHash::operator()(const Cell& c) const
{
    // Unsigned arithmetic wraps, so negative cell numbers hash without overflow.
    const std::uint64_t h = static_cast<std::uint64_t>(c.x) * 0x9E3779B97F4A7C15ull ^
                            (static_cast<std::uint64_t>(c.y) + 0x632BE59BD9B4E019ull);
    return static_cast<std::size_t>(h ^ (h >> 29));
}

bool PlacedBoxes::GridOf(const LabelBox& box, int* exponent)
{
    const double width = 2.0 * Radius(box);
    if (!std::isfinite(width))
        return false;
    // Narrower boxes, even those of no size, share the finest grid.
    int e = kFinestExponent;
    if (width > std::ldexp(1.0, kFinestExponent)) {
        // width = m x 2^e with m in [0.5, 1): 2^e is the first power of two
        // at least as wide, unless the width is a power of two itself.
        const double m = std::frexp(width, &e);
        // Above the finest cell, a width of 5 is 0.625 x 2^3 and gets cells of 8, while a width of
        // 4 is 0.5 x 2^3 and steps down to cells of 4.
        if (m == 0.5)
            --e;
    }
    *exponent = e;
    return true;
}

bool PlacedBoxes::CellOf(const LabelBox& box, double cell, Cell* at)
{
    const double x = std::floor(box.centre.x / cell);
    const double y = std::floor(box.centre.y / cell);
    // The negated form also turns away NaN, and the bound must hold before the conversion to
    // integers.
    if (!(std::fabs(x) < kFarthestCell) || !(std::fabs(y) < kFarthestCell))
        return false;
    *at = {static_cast<std::int64_t>(x), static_cast<std::int64_t>(y)};
    return true;
}

bool PlacedBoxes::FreeOf(const std::vector<int>& boxes, const LabelBox& box) const
{
    return std::none_of(boxes.begin(), boxes.end(), [&](int i) { return LabelBoxesOverlap(m_boxes[i], box); });
}

bool PlacedBoxes::FreeIn(const Grid& grid, const LabelBox& box) const
{
    // Every box of this grid is at most a cell wide.
    const double reach = Radius(box) + grid.cell / 2.0;
    // Boxes can overlap only when their centres are no farther apart than their two radii
    // together. With a radius of 5 and cells of 8 the reach is 9, so a centre at 20 covers 11 to
    // 29, which is cells 1 to 3.
    const double x0 = std::floor((box.centre.x - reach) / grid.cell);
    const double x1 = std::floor((box.centre.x + reach) / grid.cell);
    const double y0 = std::floor((box.centre.y - reach) / grid.cell);
    const double y1 = std::floor((box.centre.y + reach) / grid.cell);
    const double cells = (x1 - x0 + 1.0) * (y1 - y0 + 1.0);
    const bool numbered = std::fabs(x0) < kFarthestCell && std::fabs(x1) < kFarthestCell &&
                          std::fabs(y0) < kFarthestCell && std::fabs(y1) < kFarthestCell;
    // When the range covers more cells than the grid has boxes, or its cells cannot be numbered,
    // testing the grid's boxes directly is the shorter or only way.
    if (!numbered || !(cells <= static_cast<double>(grid.boxes.size())))
        return FreeOf(grid.boxes, box);
    for (auto x = static_cast<std::int64_t>(x0); x <= static_cast<std::int64_t>(x1); ++x)
        for (auto y = static_cast<std::int64_t>(y0); y <= static_cast<std::int64_t>(y1); ++y) {
            const auto it = grid.cells.find({x, y});
            if (it != grid.cells.end() && !FreeOf(it->second, box))
                return false;
        }
    return true;
}

bool PlacedBoxes::Free(const LabelBox& box) const
{
    if (!FreeOf(m_apart, box))
        return false;
    int exponent = 0;
    Cell at{};
    // A box that has no cell of its own cannot be searched for by cells, so it is compared with
    // every placed box.
    if (!GridOf(box, &exponent) || !CellOf(box, std::ldexp(1.0, exponent), &at))
        return std::none_of(m_boxes.begin(), m_boxes.end(),
                            [&](const LabelBox& placed) { return LabelBoxesOverlap(placed, box); });
    // Every grid is searched, since a small box can overlap a large one from another grid.
    return std::all_of(m_grids.begin(), m_grids.end(), [&](const auto& grid) { return FreeIn(grid.second, box); });
}

// Overlap is not tested here; a caller that wants clear boxes asks Free first.
void PlacedBoxes::Add(const LabelBox& box)
{
    const int index = static_cast<int>(m_boxes.size());
    m_boxes.push_back(box);
    int exponent = 0;
    Cell at{};
    const double cell = GridOf(box, &exponent) ? std::ldexp(1.0, exponent) : 0.0;
    // A cell width of zero marks a box that GridOf refused.
    if (cell == 0.0 || !CellOf(box, cell, &at)) {
        m_apart.push_back(index);
        return;
    }
    Grid& grid = m_grids[exponent];
    grid.cell = cell;
    // The index goes both here and into its cell, because FreeIn uses either the whole list or the
    // cells.
    grid.boxes.push_back(index);
    grid.cells[at].push_back(index);
}

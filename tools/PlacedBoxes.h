#pragma once

// The label boxes placed on a map so far, and whether a new box keeps clear
// of them all. A test costs what the boxes near the new one cost, whatever
// their sizes and however closely they lie:
//
// Each box is filed in one of a set of grids, the grid whose cells are the
// smallest power of two in metres at least as wide as the box (no finer than
// kFinestExponent), under the cell of its centre. A box that overlaps
// another lies within its own radius plus half a cell of the other's
// centre, so in each grid only the cells within that reach are looked at,
// or the grid's boxes one by one when that reach covers more cells than the
// grid holds boxes. A box whose centre is not a finite number of cells from
// the origin is kept apart and tested against every new box.

#include "tools/StreetLabels.h"

#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

class PlacedBoxes {
public:
    // TRUE when the box overlaps none of the boxes added (LabelBoxesOverlap).
    bool Free(const LabelBox& box) const;
    void Add(const LabelBox& box);

private:
    struct Cell {
        std::int64_t x;
        std::int64_t y;
        bool operator==(const Cell& o) const { return x == o.x && y == o.y; }
    };
    struct CellHash {
        std::size_t operator()(const Cell& c) const;
    };
    struct Grid {
        double cell = 1.0;
        std::vector<int> boxes;
        std::unordered_map<Cell, std::vector<int>, CellHash> cells;
    };

    // Cells no finer than a thousandth of a metre or so, and cell numbers
    // well inside a 64-bit integer.
    static constexpr int kFinestExponent = -10;
    static constexpr double kFarthestCell = 1e15;

    // The exponent of the grid a box belongs in; false for a box kept apart.
    static bool GridOf(const LabelBox& box, int* exponent);
    static bool CellOf(const LabelBox& box, double cell, Cell* at);
    bool FreeIn(const Grid& grid, const LabelBox& box) const;
    bool FreeOf(const std::vector<int>& boxes, const LabelBox& box) const;

    std::vector<LabelBox> m_boxes;
    std::vector<int> m_apart;
    std::map<int, Grid> m_grids; // by exponent
};

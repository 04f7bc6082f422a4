#include "engine/documents/LayerSpatialIndex.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>

namespace {

constexpr WORD MarkBits = OBJ_IN_VIEW | OBJ_DRAWN_STYLED;
// The finest grid has at most this many cells per axis.
constexpr int FinestLevelLimit = 11;
// Records changed since the build that are looked at on every query before
// the table is indexed again.
constexpr DWORD ChangedBase = 4096;

bool Finite(const CDoubleRect& r)
{
    return std::isfinite(r.left) && std::isfinite(r.top) && std::isfinite(r.right) && std::isfinite(r.bottom)
           && std::isfinite(r.right - r.left) && std::isfinite(r.bottom - r.top);
}

CDoubleRect Spanning(double x1, double y1, double x2, double y2)
{
    return CDoubleRect(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
}

// Puts rows below `count` in ascending order, once each. A list that holds
// a good part of the table goes through one bit per row rather than a sort.
void InOrder(std::vector<DWORD>& rows, DWORD count)
{
    if (rows.size() * 64 < count) {
        std::sort(rows.begin(), rows.end());
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
        return;
    }
    std::vector<std::uint64_t> bits(count / 64 + 1, 0);
    for (DWORD row : rows)
        if (row < count)
            bits[row / 64] |= std::uint64_t(1) << (row % 64);
    rows.clear();
    for (std::size_t word = 0; word < bits.size(); ++word)
        for (std::uint64_t b = bits[word]; b; b &= b - 1)
            rows.push_back(static_cast<DWORD>(word * 64 + static_cast<std::size_t>(std::countr_zero(b))));
}

} // namespace

bool RecordReach(int table, const OBJECT_RECORD& record, CDoubleRect* box)
{
    const double x1 = record.x1, y1 = record.y1, x2 = record.x2, y2 = record.y2;
    if (table == TABLE_POINTS) {
        *box = CDoubleRect(x1, y1, x1, y1);
    } else if (table == TABLE_TEXTS) {
        // A text is in view when the window meets twice the larger of its
        // width and height around its anchor.
        const double m = 2 * std::max(x2, y2);
        *box = Spanning(x1 - m, y1 - m, x1 + m, y1 + m);
    } else {
        *box = Spanning(x1, y1, x2, y2);
    }
    return Finite(*box);
}

DWORD LayerSpatialIndex::CellOf(double value, double origin, double perCell, DWORD side)
{
    const double cell = (value - origin) * perCell;
    if (!(cell > 0.0)) // also for a value that is not a number
        return 0;
    return cell >= side - 1 ? side - 1 : static_cast<DWORD>(cell);
}

LayerSpatialIndex::Reach LayerSpatialIndex::ReachOf(const Table& t, const Level& level, const CDoubleRect& window)
{
    // A box of this level reaches at most one cell beyond the cell of its
    // lower corner; one cell more on each side absorbs rounding.
    const double s = level.cellSize;
    return Reach{CellOf(window.left - 2 * s, t.originX, level.perCell, level.side),
                 CellOf(window.right + s, t.originX, level.perCell, level.side),
                 CellOf(window.top - 2 * s, t.originY, level.perCell, level.side),
                 CellOf(window.bottom + s, t.originY, level.perCell, level.side)};
}

void LayerSpatialIndex::Invalidate(int table)
{
    m_tables[table] = Table{};
}

void LayerSpatialIndex::InvalidateAll()
{
    for (int table = 0; table < Tables; ++table)
        Invalidate(table);
    NoteOverridesChanged();
}

void LayerSpatialIndex::NoteOverridesChanged()
{
    for (bool& checked : m_overridesChecked)
        checked = false;
}

void LayerSpatialIndex::NoteRecordChanged(int table, DWORD index, const OBJECT_RECORD& record)
{
    Table& t = m_tables[table];
    if (!t.built)
        return;
    if (index > t.count || t.changed.size() > ChangedBase + t.count / 8) {
        Invalidate(table);
        return;
    }
    if (index == t.count) {
        t.idsAscend = t.idsAscend && (t.count == 0 || record.dwId > t.lastId);
        t.lastId = record.dwId;
        ++t.count;
    }
    t.changed.push_back(index);
    if (record.wType & MarkBits) {
        t.marked.push_back(index);
        t.markedInOrder = false;
    }
}

bool LayerSpatialIndex::Prepare(int table, const OBJECT_RECORD* records, DWORD count)
{
    if (table < 0 || table >= Tables || (!records && count > 0))
        return false;
    if (!m_tables[table].built || m_tables[table].count != count)
        Build(table, records, count);
    return true;
}

bool LayerSpatialIndex::IsPrepared(int table, DWORD count) const
{
    return table >= 0 && table < Tables && m_tables[table].built && m_tables[table].count == count;
}

bool LayerSpatialIndex::Serves(int table, DWORD count) const
{
    return IsPrepared(table, count) && !m_tables[table].markedEverywhere;
}

std::size_t LayerSpatialIndex::CountCandidates(int table, const CDoubleRect& window) const
{
    const Table& t = m_tables[table];
    std::size_t n = t.changed.size();
    for (const Level& level : t.levels) {
        const Reach r = ReachOf(t, level, window);
        for (DWORD y = r.y0; y <= r.y1; ++y) {
            const DWORD row = level.first + y * level.side;
            n += t.cellStarts[row + r.x1 + 1] - t.cellStarts[row + r.x0];
        }
    }
    return n;
}

const std::vector<DWORD>& LayerSpatialIndex::Marked(int table)
{
    Table& t = m_tables[table];
    if (!t.markedInOrder) {
        InOrder(t.marked, t.count);
        t.markedInOrder = true;
    }
    return t.marked;
}

void LayerSpatialIndex::SetMarked(int table, std::vector<DWORD> marked)
{
    Table& t = m_tables[table];
    t.marked = std::move(marked);
    t.markedInOrder = false;
    t.markedEverywhere = false;
}

void LayerSpatialIndex::SetMarkedEverywhere(int table)
{
    Table& t = m_tables[table];
    t.marked.clear();
    t.markedInOrder = true;
    t.markedEverywhere = t.built;
}

DWORD LayerSpatialIndex::CellOfRecord(const Table& t, int table, const OBJECT_RECORD& record)
{
    CDoubleRect b;
    // A box that is not finite is always a candidate: the one cell of the
    // coarsest level.
    if (!RecordReach(table, record, &b))
        return 0;
    const double size = std::max(b.right - b.left, b.bottom - b.top);
    std::size_t k = t.levels.size() - 1;
    while (k > 0 && t.levels[k].cellSize < size)
        --k;
    const Level& level = t.levels[k];
    return level.first + CellOf(b.top, t.originY, level.perCell, level.side) * level.side
           + CellOf(b.left, t.originX, level.perCell, level.side);
}

void LayerSpatialIndex::Build(int table, const OBJECT_RECORD* records, DWORD count)
{
    Table& t = m_tables[table];
    t = Table{};

    // The box the finite records span, and the marks the records carry.
    double minX = HUGE_VAL, minY = HUGE_VAL, maxX = -HUGE_VAL, maxY = -HUGE_VAL;
    for (DWORD i = 0; i < count; ++i) {
        CDoubleRect b;
        if (RecordReach(table, records[i], &b)) {
            minX = std::min(minX, b.left);
            minY = std::min(minY, b.top);
            maxX = std::max(maxX, b.right);
            maxY = std::max(maxY, b.bottom);
        }
        if (records[i].wType & MarkBits)
            t.marked.push_back(i);
        t.idsAscend = t.idsAscend && (i == 0 || records[i].dwId > records[i - 1].dwId);
    }
    t.lastId = count > 0 ? static_cast<DWORD>(records[count - 1].dwId) : 0;
    double extent = maxX >= minX ? std::max(maxX - minX, maxY - minY) : 0.0;
    if (!(extent > 0.0) || !std::isfinite(extent))
        extent = 1.0;
    t.originX = maxX >= minX ? minX : 0.0;
    t.originY = maxY >= minY ? minY : 0.0;

    // About as many cells on the finest level as there are records.
    int finest = 0;
    while (finest < FinestLevelLimit && (1ull << (2 * (finest + 1))) <= count)
        ++finest;
    DWORD cells = 0;
    for (int k = 0; k <= finest; ++k) {
        Level level;
        level.side = 1u << k;
        level.cellSize = extent / static_cast<double>(level.side);
        level.perCell = 1.0 / level.cellSize;
        level.first = cells;
        cells += level.side * level.side;
        t.levels.push_back(level);
    }

    // Each record's cell, counted per cell; then the records placed from
    // the last, each cell filled from its end, so that a cell's entries
    // ascend.
    std::vector<DWORD> cellOf(count);
    t.cellStarts.assign(static_cast<std::size_t>(cells) + 1, 0);
    for (DWORD i = 0; i < count; ++i) {
        cellOf[i] = CellOfRecord(t, table, records[i]);
        ++t.cellStarts[cellOf[i]];
    }
    for (DWORD c = 1; c <= cells; ++c)
        t.cellStarts[c] += t.cellStarts[c - 1];
    t.entries.resize(count);
    for (DWORD i = count; i-- > 0;)
        t.entries[--t.cellStarts[cellOf[i]]] = i;

    t.count = count;
    t.built = true;
}

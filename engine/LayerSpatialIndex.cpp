/*
 * Sorts the records of each table into square grids of increasing fineness, so that a search by
 * area need not look at every record. Prepare has Build make the grids when they are missing or
 * the record count differs. Build stores each row once, in the cell holding its box's least x and
 * y. Later edits must be reported to NoteRecordChanged, which lists the rows beside the grids
 * instead of moving them, and drops the index once that list is too long. Rows carrying a mark bit
 * have a list of their own, put in order on demand.
 */
#include "engine/LayerSpatialIndex.h"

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
    // The differences are tested too, because two finite edges far enough apart can have an
    // infinite distance, which would spoil the cell arithmetic.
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
    // With 6400 rows in the table, a list of 99 is sorted, while one of 100 or more uses the bits.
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

// Gives the box in which a record can be met. It returns false when the box is not finite, and
// Build then keeps the record out of the extent. A text with x2 = 10 and y2 = 4 reaches 20 to each
// side of its anchor.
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

// Values outside the grid go to the nearest edge cell. With origin 0, cell size 25 and side 4, the
// value 100 gives cell 4, which is held at 3, so the far edge of the extent still has a cell.
DWORD LayerSpatialIndex::CellOf(double value, double origin, double cellSize, DWORD side)
{
    const double cell = std::floor((value - origin) / cellSize);
    if (!(cell > 0.0)) // also for a value that is not a number
        return 0;
    return cell >= side - 1 ? side - 1 : static_cast<DWORD>(cell);
}

void LayerSpatialIndex::Invalidate(int table)
{
    Table& t = m_tables[table];
    t.built = false;
    t.levels.clear();
    t.changed.clear();
    t.marked.clear();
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
    // A row past the end means that appends were missed, so the index cannot be kept. The limit
    // grows with the table: at 80000 records it is 4096 + 10000 = 14096 listed changes.
    if (index > t.count || t.changed.size() > ChangedBase + t.count / 8) {
        Invalidate(table);
        return;
    }
    // An append raises the count along with the caller's table, so Prepare and Serves still accept
    // the index afterwards.
    if (index == t.count) {
        t.idsAscend = t.idsAscend && (t.count == 0 || record.dwId > t.lastId);
        t.lastId = record.dwId;
        ++t.count;
    }
    t.changed.push_back(index);
    // Rows are only added here, so the list can still name a row whose marks have since been
    // cleared, or name one twice until Marked orders it.
    if (record.wType & MarkBits) {
        t.marked.push_back(index);
        t.markedInOrder = false;
    }
}

bool LayerSpatialIndex::Prepare(int table, const OBJECT_RECORD* records, DWORD count)
{
    if (table < 0 || table >= Tables || (!records && count > 0))
        return false;
    // An equal count passes for an unchanged table; edits in place are not noticed here.
    if (!m_tables[table].built || m_tables[table].count != count)
        Build(table, records, count);
    return true;
}

bool LayerSpatialIndex::Serves(int table, DWORD count) const
{
    return table >= 0 && table < Tables && m_tables[table].built && m_tables[table].count == count;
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
}

void LayerSpatialIndex::Build(int table, const OBJECT_RECORD* records, DWORD count)
{
    Table& t = m_tables[table];
    t = Table{};

    // The box the finite records span, and the marks the records carry.
    std::vector<CDoubleRect> boxes(count);
    std::vector<bool> finite(count);
    double minX = HUGE_VAL, minY = HUGE_VAL, maxX = -HUGE_VAL, maxY = -HUGE_VAL;
    for (DWORD i = 0; i < count; ++i) {
        finite[i] = RecordReach(table, records[i], &boxes[i]);
        if (finite[i]) {
            minX = std::min(minX, boxes[i].left);
            minY = std::min(minY, boxes[i].top);
            maxX = std::max(maxX, boxes[i].right);
            maxY = std::max(maxY, boxes[i].bottom);
        }
        if (records[i].wType & MarkBits)
            t.marked.push_back(i);
        t.idsAscend = t.idsAscend && (i == 0 || records[i].dwId > records[i - 1].dwId);
    }
    t.lastId = count > 0 ? static_cast<DWORD>(records[count - 1].dwId) : 0;
    double extent = maxX >= minX ? std::max(maxX - minX, maxY - minY) : 0.0;
    // With no finite record, or all of them on one point, the extent would be 0 and CellOf would
    // divide by zero.
    if (!(extent > 0.0) || !std::isfinite(extent))
        extent = 1.0;
    t.originX = maxX >= minX ? minX : 0.0;
    t.originY = maxY >= minY ? minY : 0.0;

    // About as many cells on the finest level as there are records.
    int finest = 0;
    // Each level has four times the cells of the one before. For 1000 records this stops at level
    // 4, with 16 x 16 = 256 cells, since level 5 would need 1024 records.
    while (finest < FinestLevelLimit && (1ull << (2 * (finest + 1))) <= count)
        ++finest;
    t.levels.resize(static_cast<std::size_t>(finest) + 1);
    for (int k = 0; k <= finest; ++k) {
        t.levels[k].side = 1u << k;
        t.levels[k].cellSize = extent / static_cast<double>(t.levels[k].side);
        t.levels[k].cellStarts.assign(static_cast<std::size_t>(t.levels[k].side) * t.levels[k].side + 1, 0);
    }

    // Each record's level and cell, counted per cell, then placed.
    std::vector<BYTE> levelOf(count);
    std::vector<DWORD> cellOf(count);
    for (DWORD i = 0; i < count; ++i) {
        int k = 0;
        DWORD cell = 0;
        // Records without a finite box stay in the single cell of level 0.
        if (finite[i]) {
            const CDoubleRect& b = boxes[i];
            const double size = std::max(b.right - b.left, b.bottom - b.top);
            k = finest;
            // A box no larger than its cell reaches at most into the next cell on each axis. With
            // an extent of 1600 and finest level 4, cells measure 100, so a box of size 150 moves
            // up to level 3, where they measure 200.
            while (k > 0 && t.levels[k].cellSize < size)
                --k;
            const Level& level = t.levels[k];
            cell = CellOf(b.top, t.originY, level.cellSize, level.side) * level.side
                   + CellOf(b.left, t.originX, level.cellSize, level.side);
        }
        levelOf[i] = static_cast<BYTE>(k);
        cellOf[i] = cell;
        ++t.levels[k].cellStarts[cell + 1];
    }
    for (Level& level : t.levels) {
        // Counts were stored one place late, so the running sum turns them into start positions:
        // counts 2, 0, 3 become 0, 2, 2, 5. Cell c then owns the entries from cellStarts[c] up to
        // cellStarts[c + 1].
        for (std::size_t c = 1; c < level.cellStarts.size(); ++c)
            level.cellStarts[c] += level.cellStarts[c - 1];
        level.entries.resize(level.cellStarts.back());
    }
    // Working copies of the starts advance as rows are placed, leaving cellStarts intact.
    std::vector<std::vector<DWORD>> next(t.levels.size());
    for (std::size_t k = 0; k < t.levels.size(); ++k)
        next[k].assign(t.levels[k].cellStarts.begin(), t.levels[k].cellStarts.end() - 1);
    // Going through the rows upwards leaves each cell's entries in ascending order.
    for (DWORD i = 0; i < count; ++i)
        t.levels[levelOf[i]].entries[next[levelOf[i]][cellOf[i]]++] = i;

    t.count = count;
    t.built = true;
}

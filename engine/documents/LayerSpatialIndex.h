#pragma once

// Where the records of a layer's four tables lie, so that a view finds what
// falls in its window without walking every record, and draws only the
// records it marked.
//
// Each table is kept as a hierarchy of square grids over the box the table
// covered when it was indexed: level k has 2^k x 2^k cells, and a record
// goes to the finest level whose cells are at least as large as its box, in
// the cell that holds its box's lower corner. A window then looks at the
// cells of each level that a box of that level's size could reach it from.
// The boxes are the widest the views' in-view tests could accept (a text's
// reach around its anchor), so the index only ever leaves out records that
// a walk would find outside; every candidate is tested as a walk tests it.
//
// The store tells the index what it changes: a record appended or written
// over (moved, rotated, restyled, its state set) joins a short list that is
// always a candidate; a table changed as a whole (opened, packed, emptied,
// its states restored) is indexed again on its next use, as is one whose
// number of records differs from what the index knows.
//
// The index also keeps, per table, the records that may carry the in-view
// or drawn-by-override marks: every mark a view set, and every record the
// store appended or changed since. A view clears the marks of those alone
// and draws those alone, in table order. A view that holds most of a table
// walks it in table order instead; any record may then carry marks, and
// the next view that goes through the index clears them all first.

#include "engine/geometry/CDoubleRect.h"
#include "engine/records/records.h"

#include "platform/base/wintypes.h"

#include <cstddef>
#include <vector>

class LayerSpatialIndex {
public:
    // The tables of a layer, numbered as the store numbers them.
    static constexpr int Tables = 4;

    // ---- told by the store ----
    // The table changed as a whole; it is indexed again on its next use.
    void Invalidate(int table);
    void InvalidateAll();
    // A record was appended at `index`, or written over there (its box or
    // its state may have changed).
    void NoteRecordChanged(int table, DWORD index, const OBJECT_RECORD& record);
    // The override blocks changed: whether their ids ascend is found again.
    void NoteOverridesChanged();

    // ---- used by the views ----
    // Makes the index of a table current for its `count` records (locked,
    // in table order). False for a table the index cannot serve (no table).
    bool Prepare(int table, const OBJECT_RECORD* records, DWORD count);
    // Whether the table is indexed for its `count` records as they are.
    bool IsPrepared(int table, DWORD count) const;
    // Runs `visit` with the index of every record of a prepared table whose
    // box may meet the window; a record may be visited more than once.
    template <class Visit>
    void ForEachCandidate(int table, const CDoubleRect& window, Visit visit) const;
    // How many visits ForEachCandidate would make, found from the cells
    // alone.
    std::size_t CountCandidates(int table, const CDoubleRect& window) const;
    // The records of a table that may carry marks (see above), ascending and
    // once each; the view replaces them after marking with SetMarked.
    const std::vector<DWORD>& Marked(int table);
    void SetMarked(int table, std::vector<DWORD> marked);
    // The view marked the table by a walk over every record.
    void SetMarkedEverywhere(int table);
    // Whether a walk marked the table last, so that any record may carry
    // marks.
    bool MarkedEverywhere(int table) const { return m_tables[table].markedEverywhere; }
    // Whether the marked list of a table describes its `count` records, so
    // that drawing may go through it instead of every record.
    bool Serves(int table, DWORD count) const;

    // Whether a table's ids strictly ascend (as the store keeps them), so
    // that a record and its override find each other both ways.
    bool IdsAscend(int table) const { return m_tables[table].idsAscend; }
    // Whether the ids of an override block strictly ascend; `ids` reads the
    // i-th id of its `count` records. Found once after each change.
    template <class IdAt>
    bool OverrideIdsAscend(int block, DWORD count, IdAt ids);

private:
    struct Level {
        double cellSize = 0.0;
        double perCell = 0.0; // 1 / cellSize
        DWORD side = 1;       // cells per axis
        DWORD first = 0;      // where its side x side cells begin among all cells
    };
    // The cells of one level's rows y0..y1 and columns x0..x1 that a window
    // reaches (see ForEachCandidate).
    struct Reach {
        DWORD x0, x1, y0, y1;
    };
    struct Table {
        bool built = false;
        DWORD count = 0;   // records the index describes
        double originX = 0.0;
        double originY = 0.0;
        std::vector<Level> levels;
        // Cell c of every level, level after level, holds the entries from
        // cellStarts[c] to cellStarts[c + 1]: record indexes, ascending.
        std::vector<DWORD> cellStarts;
        std::vector<DWORD> entries;
        std::vector<DWORD> changed; // appended or written over since the build
        std::vector<DWORD> marked;
        bool markedInOrder = true;
        bool markedEverywhere = false;
        bool idsAscend = true;
        DWORD lastId = 0;
    };

    void Build(int table, const OBJECT_RECORD* records, DWORD count);
    // The cell of a record of a built table: its level's first cell plus its
    // place on that level.
    static DWORD CellOfRecord(const Table& t, int table, const OBJECT_RECORD& record);
    static Reach ReachOf(const Table& t, const Level& level, const CDoubleRect& window);
    static DWORD CellOf(double value, double origin, double perCell, DWORD side);

    Table m_tables[Tables];
    bool m_overridesChecked[3] = {};
    DWORD m_overridesCount[3] = {};
    bool m_overridesAscend[3] = {};
};

// The box a record may be found in by a view's in-view test of its table:
// false for a box that is not finite, which is then always a candidate.
bool RecordReach(int table, const OBJECT_RECORD& record, CDoubleRect* box);

template <class Visit>
void LayerSpatialIndex::ForEachCandidate(int table, const CDoubleRect& window, Visit visit) const
{
    const Table& t = m_tables[table];
    for (const Level& level : t.levels) {
        const Reach r = ReachOf(t, level, window);
        for (DWORD y = r.y0; y <= r.y1; ++y) {
            const DWORD row = level.first + y * level.side;
            for (DWORD e = t.cellStarts[row + r.x0]; e < t.cellStarts[row + r.x1 + 1]; ++e)
                visit(t.entries[e]);
        }
    }
    for (DWORD i : t.changed)
        visit(i);
}

template <class IdAt>
bool LayerSpatialIndex::OverrideIdsAscend(int block, DWORD count, IdAt ids)
{
    if (!m_overridesChecked[block] || m_overridesCount[block] != count) {
        bool ascend = true;
        for (DWORD i = 1; i < count && ascend; ++i)
            ascend = ids(i - 1) < ids(i);
        m_overridesAscend[block] = ascend;
        m_overridesCount[block] = count;
        m_overridesChecked[block] = true;
    }
    return m_overridesAscend[block];
}

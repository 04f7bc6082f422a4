#pragma once

// A set of rows of a list kept as ascending, separate runs [begin, end), so
// that a selection of a million rows made by one Shift-click or Select All
// is one run: looking a row up, finding the next or previous one and
// changing one row cost the logarithm of the number of runs, and the
// count of rows is kept. Rows put in or taken out of the list move the
// runs after them.

#include <algorithm>
#include <utility>
#include <vector>

class RowRanges {
public:
    using Run = std::pair<int, int>; // [first, second)

    // The set of the rows of runs in any order, overlapping or not.
    static RowRanges FromRuns(std::vector<Run> runs);

    bool Contains(int row) const;
    void Set(int row, bool in);
    void Clear();
    int Count() const { return m_count; }
    bool Empty() const { return m_count == 0; }
    const std::vector<Run>& Runs() const { return m_runs; }

    // The smallest row after `row`, the largest before it; -1 when none.
    int Next(int row) const;
    int Previous(int row) const;

    // `n` rows put in the list at `row`: the rows from there on move down,
    // the new ones are not in the set.
    void InsertRows(int row, int n);
    // The rows [row, row + n) taken out: they leave the set, the rows after
    // them move up.
    void RemoveRows(int row, int n);

    // Runs `visit` with every row of this set that `other` lacks, ascending.
    template <class Visit>
    void ForEachMissingFrom(const RowRanges& other, Visit visit) const;

private:
    // The first run that ends after `row`.
    std::vector<Run>::const_iterator FirstEndingAfter(int row) const;
    void Recount();

    std::vector<Run> m_runs;
    int m_count = 0;
};

template <class Visit>
void RowRanges::ForEachMissingFrom(const RowRanges& other, Visit visit) const
{
    auto theirs = other.m_runs.begin();
    for (const Run& run : m_runs) {
        int row = run.first;
        while (row < run.second) {
            while (theirs != other.m_runs.end() && theirs->second <= row)
                ++theirs;
            const int covered = theirs != other.m_runs.end() ? theirs->first : run.second;
            if (row < covered) {
                for (const int end = std::min(covered, run.second); row < end; ++row)
                    visit(row);
            } else {
                row = theirs->second;
            }
        }
    }
}

/*
 * Keeps a set of rows as sorted runs that neither overlap nor touch, so the run ends ascend, which
 * the binary search in FirstEndingAfter relies on. Lookups and edits of single rows start from
 * that search. A change has to join runs that come to touch and keep m_count in step, by one in
 * Set or through Recount after a rebuild.
 */
#include "platform/ui/qt/RowRanges.h"

#include <algorithm>

RowRanges RowRanges::FromRuns(std::vector<Run> runs)
{
    std::sort(runs.begin(), runs.end());
    RowRanges set;
    for (const Run& run : runs) {
        if (run.first >= run.second)
            continue;
        // Touching runs are joined as well as overlapping ones: {5,8}, {0,3} and {3,5} give the
        // single run [0,8).
        if (!set.m_runs.empty() && run.first <= set.m_runs.back().second)
            set.m_runs.back().second = std::max(set.m_runs.back().second, run.second);
        else
            set.m_runs.push_back(run);
    }
    set.Recount();
    return set;
}

std::vector<RowRanges::Run>::const_iterator RowRanges::FirstEndingAfter(int row) const
{
    return std::upper_bound(m_runs.begin(), m_runs.end(), row, [](int r, const Run& run) { return r < run.second; });
}

bool RowRanges::Contains(int row) const
{
    const auto run = FirstEndingAfter(row);
    return run != m_runs.end() && run->first <= row;
}

void RowRanges::Set(int row, bool in)
{
    if (row < 0 || Contains(row) == in)
        return;
    // For a row in the set this is the run holding it; for a missing row it is the next run, or
    // the end. The offset turns the const iterator into one that can edit.
    auto run = m_runs.begin() + (FirstEndingAfter(row) - m_runs.cbegin());
    if (in) {
        // Joins the run ending just before it, the one starting just after
        // it, both, or neither.
        const bool joinsBefore = run != m_runs.begin() && std::prev(run)->second == row;
        const bool joinsAfter = run != m_runs.end() && run->first == row + 1;
        if (joinsBefore && joinsAfter) {
            std::prev(run)->second = run->second;
            m_runs.erase(run);
        } else if (joinsBefore) {
            std::prev(run)->second = row + 1;
        } else if (joinsAfter) {
            run->first = row;
        } else {
            m_runs.insert(run, Run{row, row + 1});
        }
        ++m_count;
        return;
    }
    // The run holding the row loses it: shrinks, splits or goes.
    if (run->first == row && run->second == row + 1)
        m_runs.erase(run);
    else if (run->first == row)
        run->first = row + 1;
    else if (run->second == row + 1)
        run->second = row;
    else {
        // Built before run->second is cut because it needs the old end: taking 4 out of [2,6)
        // leaves [2,4) and [5,6).
        const Run after{row + 1, run->second};
        run->second = row;
        m_runs.insert(std::next(run), after);
    }
    --m_count;
}

void RowRanges::Clear()
{
    m_runs.clear();
    m_count = 0;
}

int RowRanges::Next(int row) const
{
    const int from = row < 0 ? 0 : row + 1;
    const auto run = FirstEndingAfter(from);
    return run == m_runs.end() ? -1 : std::max(run->first, from);
}

int RowRanges::Previous(int row) const
{
    const int before = row - 1;
    if (before < 0)
        return -1;
    auto run = FirstEndingAfter(before);
    if (run != m_runs.end() && run->first <= before)
        return before;
    // The run found starts after `before`, so the answer is the last row of the run preceding it:
    // with [2,5) and [8,9), Previous(8) gives 4.
    return run == m_runs.begin() ? -1 : std::prev(run)->second - 1;
}

void RowRanges::InsertRows(int row, int n)
{
    if (n <= 0)
        return;
    auto run = m_runs.begin() + (FirstEndingAfter(row) - m_runs.cbegin());
    if (run != m_runs.end() && run->first < row) {
        // The new rows fall inside a run and cut it in two.
        const Run after{row + n, run->second + n};
        run->second = row;
        // The second part is already shifted, so the loop starts past it: 3 rows put in at 4 turn
        // [2,6) into [2,4) and [7,9). m_count stays as it is, since rows only move.
        run = m_runs.insert(std::next(run), after) + 1;
    }
    for (; run != m_runs.end(); ++run) {
        run->first += n;
        run->second += n;
    }
}

void RowRanges::RemoveRows(int row, int n)
{
    if (n <= 0)
        return;
    const int end = row + n;
    std::vector<Run> kept;
    kept.reserve(m_runs.size());
    for (const Run& run : m_runs) {
        // A bound inside the removed rows collapses to `row`, so a run wholly inside becomes empty
        // and is dropped. Taking 5 rows out at 4 turns [2,5) and [8,10) into [2,4) and [4,5),
        // which are joined as [2,5).
        auto moved = [&](int r) { return r <= row ? r : (r >= end ? r - n : row); };
        const Run now{moved(run.first), moved(run.second)};
        if (now.first >= now.second)
            continue;
        if (!kept.empty() && kept.back().second == now.first)
            kept.back().second = now.second;
        else
            kept.push_back(now);
    }
    m_runs = std::move(kept);
    Recount();
}

void RowRanges::Recount()
{
    m_count = 0;
    for (const Run& run : m_runs)
        m_count += run.second - run.first;
}

/*
 * Checks a set of rows held as half-open runs against a plain vector with one flag per row. One
 * test makes 400 pseudo-random changes to both and compares their answers after each step, while
 * the other works through joining and differences by hand. The generator starts from a fixed
 * state, so a failure comes back at the same step.
 */
#include "platform/ui/qt/RowRanges.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The same set as one flag per row, changed and read the slow way.
struct Flags {
    std::vector<bool> in;
    int Next(int row) const
    {
        // The search starts strictly after row, and a negative row starts it at 0.
        for (int r = row < 0 ? 0 : row + 1; r < static_cast<int>(in.size()); ++r)
            if (in[r])
                return r;
        return -1;
    }
    int Previous(int row) const
    {
        // A row beyond the end is first cut to the size, so the search starts at the last row and
        // otherwise strictly before row.
        for (int r = std::min(row, static_cast<int>(in.size())) - 1; r >= 0; --r)
            if (in[r])
                return r;
        return -1;
    }
};

void ExpectSame(const RowRanges& set, const Flags& flags, const char* after)
{
    int count = 0;
    // The loop takes in -1 and the size itself, one row outside each end, where nothing may be
    // contained.
    for (int row = -1; row <= static_cast<int>(flags.in.size()); ++row) {
        const bool in = row >= 0 && row < static_cast<int>(flags.in.size()) && flags.in[row];
        count += in;
        ASSERT_EQ(set.Contains(row), in) << after << ", row " << row;
        ASSERT_EQ(set.Next(row), flags.Next(row)) << after << ", after row " << row;
        ASSERT_EQ(set.Previous(row), flags.Previous(row)) << after << ", before row " << row;
    }
    ASSERT_EQ(set.Count(), count) << after;
    // The comparison is strict, so touching runs such as {0, 3} and {3, 5} must already have been
    // joined into one.
    for (std::size_t k = 1; k < set.Runs().size(); ++k)
        ASSERT_LT(set.Runs()[k - 1].second, set.Runs()[k].first) << after << ": runs apart and in order";
}

TEST(RowRanges, AgreesWithAFlagPerRowThroughEveryChange)
{
    RowRanges set;
    Flags flags{std::vector<bool>(40, false)};
    unsigned state = 7;
    auto next = [&state](int n) {
        state = state * 1103515245u + 12345u;
        // The low bits of such a generator repeat after short periods, so they are shifted away
        // before the remainder is taken.
        return static_cast<int>((state >> 8) % static_cast<unsigned>(n));
    };
    for (int step = 0; step < 400; ++step) {
        const int size = static_cast<int>(flags.in.size());
        // row may equal size, which makes an insertion append and a removal take n = 0 rows.
        const int row = next(size + 1);
        switch (next(4)) {
        case 0:
        case 1: {
            const bool in = next(3) != 0;
            set.Set(row, in);
            if (row < size)
                flags.in[row] = in;
            else
                set.Set(row, false); // past the rows: only rows of the list are kept
            break;
        }
        case 2: {
            const int n = 1 + next(3);
            set.InsertRows(row, n);
            flags.in.insert(flags.in.begin() + row, n, false);
            break;
        }
        default: {
            const int n = std::min(1 + next(4), size - row);
            set.RemoveRows(row, n);
            flags.in.erase(flags.in.begin() + row, flags.in.begin() + row + n);
            break;
        }
        }
        ExpectSame(set, flags, ("step " + std::to_string(step)).c_str());
    }
}

TEST(RowRanges, RunsAreJoinedAndTheRowsMissingFromAnotherSetListed)
{
    // {0, 3} and {2, 5} overlap and become {0, 5}, {8, 10} and {10, 12} touch and become {8, 12},
    // and the empty {20, 20} disappears. That leaves 5 + 4 = 9 rows.
    const RowRanges a = RowRanges::FromRuns({{8, 10}, {0, 3}, {2, 5}, {10, 12}, {20, 20}});
    EXPECT_EQ(a.Runs(), (std::vector<RowRanges::Run>{{0, 5}, {8, 12}}));
    EXPECT_EQ(a.Count(), 9);
    const RowRanges b = RowRanges::FromRuns({{1, 2}, {4, 9}, {11, 30}});
    std::vector<int> missing;
    a.ForEachMissingFrom(b, [&](int row) { missing.push_back(row); });
    EXPECT_EQ(missing, (std::vector<int>{0, 2, 3, 9, 10}));
    missing.clear();
    b.ForEachMissingFrom(a, [&](int row) { missing.push_back(row); });
    // The rows of b that a lacks are 5 to 7 and 12 to 29, which is 3 + 18 = 21.
    EXPECT_EQ(missing.size(), 19u + 2u);
    EXPECT_EQ(missing.front(), 5);
}

} // namespace

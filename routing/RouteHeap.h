#pragma once

// The priority queue of the fast route searches: candidate links ordered by
// (value, labelling rank of the node that owns the link, link position).
// That is the order in which the literal searches meet their candidates
// (frontier in the order nodes were labelled, then each node's links in
// order, the first strictly better value winning), so the entry on top is
// the candidate a literal step would choose, provided the entries that no
// longer qualify are dropped when they come to the top.
//
// A 4-ary heap over one vector that keeps its memory between searches.

#include "platform/base/wintypes.h"

#include <cstdint>
#include <vector>

struct RouteHeapEntry {
    double value;   // the key; backward searches store the negated label
    uint64_t order; // rank << 32 | link position
    DWORD Rank() const { return static_cast<DWORD>(order >> 32); }
    DWORD Position() const { return static_cast<DWORD>(order); }
};

inline bool operator<(const RouteHeapEntry& a, const RouteHeapEntry& b)
{
    return a.value < b.value || (a.value == b.value && a.order < b.order);
}

class RouteHeap {
public:
    bool Empty() const { return m_entries.empty(); }
    std::size_t Size() const { return m_entries.size(); }
    void Clear() { m_entries.clear(); }
    const RouteHeapEntry& Top() const { return m_entries.front(); }
    // The entries in heap order, for scans over every queued candidate.
    const std::vector<RouteHeapEntry>& Entries() const { return m_entries; }

    void Push(double value, DWORD rank, DWORD position)
    {
        RouteHeapEntry entry{value, (static_cast<uint64_t>(rank) << 32) | position};
        std::size_t i = m_entries.size();
        m_entries.push_back(entry);
        while (i > 0) {
            const std::size_t parent = (i - 1) / Arity;
            if (!(entry < m_entries[parent]))
                break;
            m_entries[i] = m_entries[parent];
            i = parent;
        }
        m_entries[i] = entry;
    }

    void Pop()
    {
        const RouteHeapEntry last = m_entries.back();
        m_entries.pop_back();
        const std::size_t n = m_entries.size();
        if (n == 0)
            return;
        std::size_t i = 0;
        for (;;) {
            const std::size_t first = i * Arity + 1;
            if (first >= n)
                break;
            std::size_t best = first;
            const std::size_t end = first + Arity < n ? first + Arity : n;
            for (std::size_t c = first + 1; c < end; ++c)
                if (m_entries[c] < m_entries[best])
                    best = c;
            if (!(m_entries[best] < last))
                break;
            m_entries[i] = m_entries[best];
            i = best;
        }
        m_entries[i] = last;
    }

private:
    static constexpr std::size_t Arity = 4;
    std::vector<RouteHeapEntry> m_entries;
};

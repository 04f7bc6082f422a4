#pragma once

// The priority queue of the fast route searches: candidate links ordered by
// (value, labelling rank of the node that owns the link, link position).
// That is the order in which the literal searches meet their candidates
// (frontier in the order nodes were labelled, then each node's links in
// order, the first strictly better value winning), so the entry on top is
// the candidate a literal step would choose, provided the entries that no
// longer qualify are dropped when they come to the top.
//
// Values are positive and finite (the fast searches run only over positive
// costs, and backward searches queue their labels negated), so their bit
// patterns order as the values do and an entry compares as one 128-bit
// number. A 4-ary heap over one vector that keeps its memory between
// searches.

#include "platform/base/wintypes.h"

#include <bit>
#include <cstdint>
#include <vector>

struct RouteHeapEntry {
    unsigned __int128 key; // value bits << 64 | rank << 32 | link position
    DWORD target;          // the link's target, so that taking an entry need not read the link

    double Value() const { return std::bit_cast<double>(static_cast<uint64_t>(key >> 64)); }
    uint64_t Order() const { return static_cast<uint64_t>(key); }
    DWORD Rank() const { return static_cast<DWORD>(key >> 32); }
    DWORD Position() const { return static_cast<DWORD>(key); }
};

class RouteHeap {
public:
    bool Empty() const { return m_entries.empty(); }
    std::size_t Size() const { return m_entries.size(); }
    void Clear() { m_entries.clear(); }
    const RouteHeapEntry& Top() const { return m_entries.front(); }
    // The entries in heap order, for scans over every queued candidate.
    const std::vector<RouteHeapEntry>& Entries() const { return m_entries; }

    // value must be positive and finite.
    void Push(double value, DWORD rank, DWORD position, DWORD target = 0)
    {
        const unsigned __int128 key = (static_cast<unsigned __int128>(std::bit_cast<uint64_t>(value)) << 64)
                                      | (static_cast<uint64_t>(rank) << 32) | position;
        std::size_t i = m_entries.size();
        m_entries.push_back(RouteHeapEntry{key, target});
        while (i > 0) {
            const std::size_t parent = (i - 1) / Arity;
            if (!(key < m_entries[parent].key))
                break;
            m_entries[i] = m_entries[parent];
            i = parent;
        }
        m_entries[i] = RouteHeapEntry{key, target};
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
                best = m_entries[c].key < m_entries[best].key ? c : best;
            if (!(m_entries[best].key < last.key))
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

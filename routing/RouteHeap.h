#pragma once

// The priority queue of the fast route searches that keep every candidate:
// candidate links ordered by (value, labelling rank of the node that owns
// the link, link position). That is the order in which the literal searches
// meet their candidates (frontier in the order nodes were labelled, then
// each node's links in order, the first strictly better value winning), so
// the entry on top is the candidate a literal step would choose, provided
// the entries that no longer qualify are dropped when they come to the top.
//
// Values are positive and finite (the fast searches run only over positive
// costs, and backward searches queue their labels negated), so their bit
// patterns order as the values do. A 4-ary heap over a vector that keeps its
// memory between searches.

#include "platform/base/wintypes.h"

#include <bit>
#include <cstdint>
#include <vector>

struct RouteHeapEntry {
    uint64_t value; // value bits
    uint64_t order; // rank << 32 | link position
    DWORD target;
    DWORD owner;    // the node whose link it is

    double Value() const { return std::bit_cast<double>(value); }
    DWORD Rank() const { return static_cast<DWORD>(order >> 32); }
    DWORD Position() const { return static_cast<DWORD>(order); }
    bool operator<(const RouteHeapEntry& o) const { return value < o.value || (value == o.value && order < o.order); }
};
static_assert(sizeof(RouteHeapEntry) == 24);

class RouteHeap {
public:
    bool Empty() const { return m_entries.empty(); }
    void Clear() { m_entries.clear(); }
    const RouteHeapEntry& Top() const { return m_entries.front(); }
    // Calls f on every queued entry.
    template <class F>
    void ForEach(F f) const
    {
        for (const RouteHeapEntry& e : m_entries)
            f(e);
    }

    // A candidate from owner (labelled with the given rank) into target;
    // value positive and finite.
    void Push(double value, DWORD owner, DWORD rank, DWORD position, DWORD target)
    {
        const RouteHeapEntry e{std::bit_cast<uint64_t>(value), (static_cast<uint64_t>(rank) << 32) | position, target,
                               owner};
        std::size_t i = m_entries.size();
        m_entries.push_back(e);
        while (i > 0) {
            const std::size_t parent = (i - 1) / Arity;
            if (!(e < m_entries[parent]))
                break;
            m_entries[i] = m_entries[parent];
            i = parent;
        }
        m_entries[i] = e;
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
                best = m_entries[c] < m_entries[best] ? c : best;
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

#pragma once

// The priority queue of the fast route searches: candidate links ordered by
// (value, labelling rank of the node that owns the link, link position).
// That is the order in which the literal searches meet their candidates
// (frontier in the order nodes were labelled, then each node's links in
// order, the first strictly better value winning), so the entry on top is
// the candidate a literal step would choose.
//
// Over EveryCandidate the heap keeps every candidate, and the caller drops
// the entries that no longer qualify when they come to the top. Over a
// Slots accessor it serves a search whose candidates, for each target node,
// all stand or fall together: one entry per target, holding the best
// candidate into it. A later candidate into the same target replaces it
// only with a strictly smaller value (it was met later, so it loses ties),
// which keeps the entry on top the candidate a literal step would choose;
// since an entry leaves only when it is taken, the top never needs
// checking. Each node's place in the heap is kept where the accessor says
// (slots(node) gives a DWORD&): 0 when the node is not queued, else 1 + its
// index; the caller keeps every slot 0 between searches, and Finish puts
// back those of the nodes still queued.
//
// Values are positive and finite (the fast searches run only over positive
// costs, and backward searches queue their labels negated), so their bit
// patterns order as the values do. A 4-ary heap over a vector that the
// caller keeps for its memory.

#include "platform/base/wintypes.h"

#include <bit>
#include <cstdint>
#include <type_traits>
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

// The heap keeps every candidate: no node has a place in it.
struct EveryCandidate {};

template <class Slots = EveryCandidate>
class RouteHeap {
public:
    explicit RouteHeap(std::vector<RouteHeapEntry>& entries, Slots slots = {}) : m_entries(entries), m_slots(slots)
    {
        m_entries.clear();
    }
    RouteHeap(const RouteHeap&) = delete;
    RouteHeap& operator=(const RouteHeap&) = delete;

    // Empties the heap, zeroing the slots of the nodes still queued.
    void Finish()
    {
        if constexpr (Placed)
            for (const RouteHeapEntry& e : m_entries)
                m_slots(e.target) = 0;
        m_entries.clear();
    }
    bool Empty() const { return m_entries.empty(); }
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
    [[gnu::always_inline]] void Offer(double value, DWORD owner, DWORD rank, DWORD position, DWORD target)
    {
        const RouteHeapEntry e{std::bit_cast<uint64_t>(value), (static_cast<uint64_t>(rank) << 32) | position, target,
                               owner};
        std::size_t i = m_entries.size();
        if constexpr (Placed) {
            if (DWORD slot = m_slots(target); slot != 0) {
                i = slot - 1;
                if (!(e < m_entries[i]))
                    return;
                SiftUp(i, e);
                return;
            }
        }
        m_entries.push_back(e);
        SiftUp(i, e);
    }

    void Pop()
    {
        if constexpr (Placed)
            m_slots(m_entries.front().target) = 0;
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
            Place(i, m_entries[best]);
            i = best;
        }
        Place(i, last);
    }

private:
    static constexpr bool Placed = !std::is_same_v<Slots, EveryCandidate>;

    void Place(std::size_t i, const RouteHeapEntry& e)
    {
        m_entries[i] = e;
        if constexpr (Placed)
            m_slots(e.target) = static_cast<DWORD>(i + 1);
    }
    void SiftUp(std::size_t i, const RouteHeapEntry& e)
    {
        while (i > 0) {
            const std::size_t parent = (i - 1) / Arity;
            if (!(e < m_entries[parent]))
                break;
            Place(i, m_entries[parent]);
            i = parent;
        }
        Place(i, e);
    }

    static constexpr std::size_t Arity = 4;
    std::vector<RouteHeapEntry>& m_entries;
    [[no_unique_address]] Slots m_slots;
};

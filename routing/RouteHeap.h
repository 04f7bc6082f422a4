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
// caller keeps for its memory, of RouteHeapEntry or of NodeHeapEntry (any
// entry with value bits, a target and a full order); a pop picks the
// smallest child by the values alone unless two of them tie.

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

// The entry of a heap whose caller keeps what a candidate came from beside
// the nodes (the shortest path's): its value, the number of candidates its
// search had met before it, which orders candidates as (rank, position)
// does (a search meets them in that order), and its target. Two thirds of
// the size, for the moves that most of a heap's work is.
struct NodeHeapEntry {
    uint64_t value; // value bits
    DWORD met;
    DWORD target;

    double Value() const { return std::bit_cast<double>(value); }
    bool operator<(const NodeHeapEntry& o) const { return value < o.value || (value == o.value && met < o.met); }
};
static_assert(sizeof(NodeHeapEntry) == 16);

// The heap keeps every candidate: no node has a place in it.
struct EveryCandidate {};

template <class Slots = EveryCandidate, class Entry = RouteHeapEntry>
class RouteHeap {
public:
    explicit RouteHeap(std::vector<Entry>& entries, Slots slots = {}) : m_entries(entries), m_slots(slots)
    {
        m_entries.clear();
    }
    RouteHeap(const RouteHeap&) = delete;
    RouteHeap& operator=(const RouteHeap&) = delete;

    // Empties the heap, zeroing the slots of the nodes still queued.
    void Finish()
    {
        if constexpr (Placed)
            for (const Entry& e : m_entries)
                m_slots(e.target) = 0;
        m_entries.clear();
    }
    bool Empty() const { return m_entries.empty(); }
    const Entry& Top() const { return m_entries.front(); }
    // Calls f on every queued entry.
    template <class F>
    void ForEach(F f) const
    {
        for (const Entry& e : m_entries)
            f(e);
    }

    // A candidate from owner (labelled with the given rank) into target;
    // value positive and finite.
    [[gnu::always_inline]] void Offer(double value, DWORD owner, DWORD rank, DWORD position, DWORD target)
    {
        Offer(RouteHeapEntry{std::bit_cast<uint64_t>(value), (static_cast<uint64_t>(rank) << 32) | position, target,
                             owner});
    }

    // Queues an entry; over a Slots accessor, in place of the target's
    // entry when it is smaller than that. TRUE when it was queued.
    [[gnu::always_inline]] bool Offer(const Entry& e)
    {
        std::size_t i = m_entries.size();
        if constexpr (Placed) {
            if (DWORD slot = m_slots(e.target); slot != 0) {
                i = slot - 1;
                if (!(e < m_entries[i]))
                    return false;
                SiftUp(i, e);
                return true;
            }
        }
        m_entries.push_back(e);
        SiftUp(i, e);
        return true;
    }

    void Pop()
    {
        if constexpr (Placed)
            m_slots(m_entries.front().target) = 0;
        const Entry last = m_entries.back();
        m_entries.pop_back();
        const std::size_t n = m_entries.size();
        if (n == 0)
            return;
        const Entry* e = m_entries.data();
        std::size_t i = 0;
        for (;;) {
            const std::size_t first = i * Arity + 1;
            if (first >= n)
                break;
            std::size_t best = first + Arity <= n ? SmallestOfFour(e, first) : Smallest(e, first, n);
            if (!(e[best] < last))
                break;
            Place(i, e[best]);
            i = best;
        }
        Place(i, last);
    }

private:
    static constexpr bool Placed = !std::is_same_v<Slots, EveryCandidate>;

    // The smallest of entries first to end - 1.
    static std::size_t Smallest(const Entry* e, std::size_t first, std::size_t end)
    {
        std::size_t best = first;
        for (std::size_t c = first + 1; c < end; ++c)
            best = e[c] < e[best] ? c : best;
        return best;
    }
    // The smallest of four children, in two pairs and then their winners,
    // by their values alone, which the processor picks without a guess;
    // values that tie (rarely, but a tie needs the full order) are sorted
    // out by the full comparison.
    static std::size_t SmallestOfFour(const Entry* e, std::size_t first)
    {
        const uint64_t v0 = e[first].value, v1 = e[first + 1].value;
        const uint64_t v2 = e[first + 2].value, v3 = e[first + 3].value;
        const std::size_t left = v1 < v0 ? first + 1 : first;
        const std::size_t right = v3 < v2 ? first + 3 : first + 2;
        const uint64_t leftValue = v1 < v0 ? v1 : v0;
        const uint64_t rightValue = v3 < v2 ? v3 : v2;
        if ((v0 == v1) | (v2 == v3) | (leftValue == rightValue)) [[unlikely]]
            return Smallest(e, first, first + Arity);
        return rightValue < leftValue ? right : left;
    }

    void Place(std::size_t i, const Entry& e)
    {
        m_entries[i] = e;
        if constexpr (Placed)
            m_slots(e.target) = static_cast<DWORD>(i + 1);
    }
    void SiftUp(std::size_t i, const Entry& e)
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

    static constexpr std::size_t Arity = 4; // as SmallestOfFour takes them
    std::vector<Entry>& m_entries;
    [[no_unique_address]] Slots m_slots;
};

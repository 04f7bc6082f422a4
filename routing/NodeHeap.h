#pragma once

// The priority queue of a fast search whose candidates, for each target node,
// all stand or fall together: one entry per target, holding the best
// candidate into it by (value, labelling rank of the owner, link position).
// A later candidate into the same target replaces it only with a strictly
// smaller value (it was met later, so it loses ties), which keeps the entry
// on top the candidate a literal step would choose. Since an entry leaves
// only when it is taken, the top never needs checking.
//
// Values are positive and finite, so their bit patterns order as the values
// do. Each node's place in the heap is kept where the Slots accessor says
// (slots(node) gives a DWORD&): 0 when the node is not queued, else 1 + its
// index; the caller keeps every slot 0 between searches, and Finish puts
// back those of the nodes still queued. A 4-ary heap over a vector that the
// caller keeps for its memory.

#include "routing/RouteHeap.h"

#include "platform/base/wintypes.h"

#include <vector>

// The same candidate entry, ordered the same way, as the route heap's.
using NodeHeapEntry = RouteHeapEntry;

template <class Slots>
class NodeHeap {
public:
    NodeHeap(std::vector<NodeHeapEntry>& entries, Slots slots) : m_entries(entries), m_slots(slots)
    {
        m_entries.clear();
    }
    NodeHeap(const NodeHeap&) = delete;
    NodeHeap& operator=(const NodeHeap&) = delete;

    // Zeroes the slots of the nodes still queued.
    void Finish()
    {
        for (const NodeHeapEntry& e : m_entries)
            m_slots(e.target) = 0;
        m_entries.clear();
    }
    bool Empty() const { return m_entries.empty(); }
    const NodeHeapEntry& Top() const { return m_entries.front(); }
    // Calls f on every queued entry.
    template <class F>
    void ForEach(F f) const
    {
        for (const NodeHeapEntry& e : m_entries)
            f(e);
    }

    // A candidate from owner (labelled with the given rank) into target;
    // value positive and finite.
    [[gnu::always_inline]] void Offer(double value, DWORD owner, DWORD rank, DWORD position, DWORD target)
    {
        const NodeHeapEntry e{std::bit_cast<uint64_t>(value), (static_cast<uint64_t>(rank) << 32) | position, target,
                              owner};
        DWORD& slot = m_slots(target);
        std::size_t i;
        if (slot == 0) {
            i = m_entries.size();
            m_entries.push_back(e);
        } else {
            i = slot - 1;
            if (!(e < m_entries[i]))
                return;
        }
        SiftUp(i, e);
    }

    void Pop()
    {
        m_slots(m_entries.front().target) = 0;
        const NodeHeapEntry last = m_entries.back();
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
    void Place(std::size_t i, const NodeHeapEntry& e)
    {
        m_entries[i] = e;
        m_slots(e.target) = static_cast<DWORD>(i + 1);
    }
    void SiftUp(std::size_t i, const NodeHeapEntry& e)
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
    std::vector<NodeHeapEntry>& m_entries;
    Slots m_slots;
};

#pragma once

// The priority queue of a fast search whose candidates, for each target node,
// all stand or fall together: one entry per target, holding the best
// candidate into it by (value, labelling rank of the owner, link position).
// A later candidate into the same target replaces it only with a strictly
// smaller value (it was met later, so it loses ties), which keeps the entry
// on top the candidate a literal step would choose. Since an entry leaves
// only when it is taken, the top never needs checking.
//
// Values are positive and finite, so an entry compares as one 128-bit number
// (value bits, rank, position). Each node's place in the heap is kept in a
// slot array that the caller owns and keeps zero between searches: 0 when
// the node is not queued, else 1 + its index. A 4-ary heap; its vector keeps
// its memory between searches.

#include "platform/base/wintypes.h"

#include <bit>
#include <cstdint>
#include <vector>

class NodeHeap {
public:
    struct Entry {
        unsigned __int128 key; // value bits << 64 | rank << 32 | link position
        DWORD target;

        double Value() const { return std::bit_cast<double>(static_cast<uint64_t>(key >> 64)); }
        DWORD Rank() const { return static_cast<DWORD>(key >> 32); }
        DWORD Position() const { return static_cast<DWORD>(key); }
    };

    // Starts empty over the given slots.
    void Start(DWORD* slots)
    {
        m_slots = slots;
        m_entries.clear();
    }
    // Zeroes the slots of the nodes still queued.
    void Finish()
    {
        for (const Entry& e : m_entries)
            m_slots[e.target] = 0;
        m_entries.clear();
    }
    bool Empty() const { return m_entries.empty(); }
    const Entry& Top() const { return m_entries.front(); }

    // A candidate into target; value positive and finite.
    void Offer(double value, DWORD rank, DWORD position, DWORD target)
    {
        const unsigned __int128 key = (static_cast<unsigned __int128>(std::bit_cast<uint64_t>(value)) << 64)
                                      | (static_cast<uint64_t>(rank) << 32) | position;
        DWORD& slot = m_slots[target];
        std::size_t i;
        if (slot == 0) {
            i = m_entries.size();
            m_entries.push_back(Entry{key, target});
        } else {
            i = slot - 1;
            if (!(key < m_entries[i].key))
                return;
        }
        SiftUp(i, Entry{key, target});
    }

    void Pop()
    {
        m_slots[m_entries.front().target] = 0;
        const Entry last = m_entries.back();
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
            Place(i, m_entries[best]);
            i = best;
        }
        Place(i, last);
    }

private:
    void Place(std::size_t i, const Entry& e)
    {
        m_entries[i] = e;
        m_slots[e.target] = static_cast<DWORD>(i + 1);
    }
    void SiftUp(std::size_t i, const Entry& e)
    {
        while (i > 0) {
            const std::size_t parent = (i - 1) / Arity;
            if (!(e.key < m_entries[parent].key))
                break;
            Place(i, m_entries[parent]);
            i = parent;
        }
        Place(i, e);
    }

    static constexpr std::size_t Arity = 4;
    DWORD* m_slots = nullptr;
    std::vector<Entry> m_entries;
};

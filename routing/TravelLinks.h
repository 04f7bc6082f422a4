#pragma once

// The links of each node along which each side of a shortest path search
// may travel, in link order with their positions: the forward side (0)
// along the links with bit 0, from the node to the target, the backward
// side (1) along those with bit 1, from the target to the node. A search
// that reads these reads neither the direction bits nor the links its side
// may not take. Links whose line index is beyond what a search can flag
// (RouteLink::line saturated) are usable in no graph and are left out.

#include "routing/routelinks.h"

#include "platform/base/wintypes.h"

#include <utility>
#include <vector>

struct TravelLink {
    DWORD target;
    DWORD position;
    double cost;
};
static_assert(sizeof(TravelLink) == 16);

class TravelLinks {
public:
    struct Span {
        const TravelLink* begin;
        const TravelLink* end;
    };

    // From the links and the nodes' spans; link k is at position
    // firstPosition + k. Raises std::bad_alloc when memory runs out.
    void Build(const std::vector<RouteLink>& links, const std::vector<RouteSpan>& spans, DWORD firstPosition);

    // Node u's links for a side (u below the node count of the build).
    Span Of(int side, DWORD u) const
    {
        const TravelLink* all = m_links[side].data();
        return {all + m_first[side][u], all + m_first[side][u + 1]};
    }

    // Links of the build changed (each now links[k], `before` what it was);
    // their entries follow them, in place when each travels for the same
    // sides as before, otherwise by one new build. Raises std::bad_alloc
    // when that cannot be had.
    void Refresh(const std::vector<std::pair<DWORD, RouteLink>>& before, const std::vector<RouteLink>& links,
                 const std::vector<RouteSpan>& spans);

private:
    static constexpr DWORD None = ~DWORD(0);
    static bool Travels(int side, const RouteLink& link);

    DWORD m_firstPosition = 0;
    bool m_shared = false;         // a link in the spans of two nodes
    std::vector<TravelLink> m_links[2];
    std::vector<DWORD> m_first[2]; // per node and one more: its first entry
    std::vector<DWORD> m_entry[2]; // per link: its entry, or None
};

#pragma once

// The compact form in which the route searches read links and the link
// spans of nodes: 16 bytes a link instead of the 64 of a TOPO_LINK record,
// built from the records and kept beside them by the topology layer.

#include "routing/toporecords.h"

#include "platform/base/wintypes.h"

// What a search needs of a link.
struct RouteLink {
    DWORD target;
    DWORD line : 30; // line record index (any index at or above 2^30 - 1 is stored as that, unusable)
    DWORD bits : 2;  // direction bits 0 and 1 of the link
    double cost;
};
static_assert(sizeof(RouteLink) == 16);

inline constexpr DWORD ROUTE_LINE_LIMIT = (DWORD(1) << 30) - 1;

RouteLink MakeRouteLink(const TOPO_LINK& link);

// The links of a node: the first one's index and their number.
struct RouteSpan {
    DWORD first;
    DWORD count;
};

// The node's links cut to a link block of linkCount records.
RouteSpan ClampSpan(const TOPO_NODE& node, DWORD linkCount);

#include "routing/routelinks.h"

#include <algorithm>

RouteLink MakeRouteLink(const TOPO_LINK& link)
{
    RouteLink compact{};
    compact.target = link.dwTarget;
    compact.line = std::min(link.dwLineIndex, ROUTE_LINE_LIMIT);
    compact.bits = link.wDirection & (DIR_FORWARD | DIR_BACKWARD);
    compact.cost = link.dCost;
    return compact;
}

RouteSpan ClampSpan(const TOPO_NODE& node, DWORD linkCount)
{
    if (node.dwFirstLink >= linkCount)
        return {0, 0};
    return {node.dwFirstLink, std::min(node.dwLinkCount, linkCount - node.dwFirstLink)};
}

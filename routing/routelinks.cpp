/*
 * Packs link records into the searches' compact form and limits node spans to the link block.
 */
#include "routing/routelinks.h"

#include <algorithm>

RouteLink MakeRouteLink(const TOPO_LINK& link)
{
    RouteLink compact{};
    compact.target = link.dwTarget;
    const DWORD line = link.dwLineIndex;
    // A larger index would lose its top bits in the 30-bit field and name another line.
    compact.line = std::min(line, ROUTE_LINE_LIMIT);
    compact.bits = link.wDirection & (DIR_FORWARD | DIR_BACKWARD);
    compact.cost = link.dCost;
    return compact;
}

RouteSpan ClampSpan(const TOPO_NODE& node, DWORD linkCount)
{
    const DWORD first = node.dwFirstLink;
    const DWORD count = node.dwLinkCount;
    // Tested first, as linkCount - first would otherwise wrap.
    if (first >= linkCount)
        return {0, 0};
    return {first, std::min(count, linkCount - first)};
}

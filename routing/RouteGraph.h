#pragma once

// The road graph as one search sees it: the base node and link blocks of a
// topology layer, and with withTemporary also the temporary nodes and links
// of the route positions spliced into it. The blocks stay locked for the
// life of the object.
//
// Node u below the base node count reads the base blocks, any other the
// temporary ones. Links are addressed by a position: base links by their
// index in the link block, temporary links by the base link count plus
// their index, so the links of one node have consecutive positions.
//
// The searches read links in a compact form (RouteLink, 16 bytes instead of
// the 64 of a record) that the topology layer keeps beside its link block;
// the records themselves stay available for what needs their other fields.
//
// A link is usable only when its target is a node of this graph and its line
// index lies below the line slot count. On a graph that opened, every base
// link is; the test keeps a base-only search away from the temporary nodes
// that a spliced base link leads to.

#include "routing/TravelLinks.h"
#include "routing/routelinks.h"
#include "routing/toporecords.h"

#include "engine/blocks/BlockLock.h"

#include "platform/base/wintypes.h"

#include <vector>

class CTopoLayerDoc;

class RouteGraph {
public:
    RouteGraph(CTopoLayerDoc& doc, bool withTemporary);
    RouteGraph(const RouteGraph&) = delete;
    RouteGraph& operator=(const RouteGraph&) = delete;

    // Nodes of this graph (base plus temporary with withTemporary).
    DWORD NodeCount() const { return m_nodeCount; }
    DWORD BaseNodeCount() const { return m_baseNodeCount; }
    // Line flags a search needs: one per line slot.
    DWORD LineSlotCount() const { return m_lineSlots; }
    // Every link cost of this graph is positive and not a NaN.
    bool CostsPositive() const { return m_costsPositive; }
    // Every line's links join one pair of nodes and every link has a link
    // back, as the two links of a street have (CTopoLayerDoc::LinksPaired).
    bool LinksPaired() const { return m_linksPaired; }
    // Besides paired links: every link back carries the exchanged direction
    // bits, and no route over distinct nodes, nor two such routes and a link
    // joined, can add up to infinity. A node can then be reached from
    // another exactly when a route leads there, whichever way it is
    // searched, and routes chain: a reaches c when a reaches b and b c.
    bool ReachPlain() const { return m_reachPlain; }

    const TOPO_NODE& Node(DWORD u) const
    {
        return u < m_baseNodeCount ? m_baseNodes[u] : m_tempNodes[u - m_baseNodeCount];
    }

    struct LinkSpan {
        const RouteLink* links; // nullptr when count is 0
        DWORD count;
        DWORD position; // position of the first link
    };
    // The links of node u (u < NodeCount()), cut to its link block.
    LinkSpan Links(DWORD u) const
    {
        const bool base = u < m_baseNodeCount;
        const RouteSpan& span = base ? m_baseSpans[u] : m_tempSpans[u - m_baseNodeCount];
        if (span.count == 0)
            return {nullptr, 0, 0};
        if (base)
            return {m_baseLinks + span.first, span.count, span.first};
        return {m_tempLinks.data() + span.first, span.count, m_baseLinkCount + span.first};
    }
    // The links of node u (u < NodeCount()) along which a side travels
    // (TravelLinks.h), in link order. Their targets still need the test
    // against NodeCount(): a spliced base link of a graph without the
    // temporary nodes leads out of it.
    TravelLinks::Span Travel(int side, DWORD u) const
    {
        return u < m_baseNodeCount ? m_baseTravel->Of(side, u) : m_tempTravel.Of(side, u - m_baseNodeCount);
    }
    const RouteLink& LinkAt(DWORD position) const
    {
        return position < m_baseLinkCount ? m_baseLinks[position] : m_tempLinks[position - m_baseLinkCount];
    }
    bool Usable(const RouteLink& link) const { return Usable(link, m_nodeCount, m_lineSlots); }
    // The same test with the two bounds held by the caller (kept in
    // registers through a loop that writes memory).
    static bool Usable(const RouteLink& link, DWORD nodeCount, DWORD lineSlots)
    {
        return link.target < nodeCount && link.line < lineSlots;
    }

    struct RecordSpan {
        const TOPO_LINK* links; // nullptr when count is 0
        DWORD count;
    };
    // The link records of node u, cut to its link block.
    RecordSpan RecordLinks(DWORD u) const;
    // The cheapest forward link record from a to b (the first of equally
    // cheap ones); nullptr when a is no node or there is none.
    const TOPO_LINK* CheapestForwardLink(DWORD a, DWORD b) const;

private:
    BlockLock m_baseNodeLock;
    BlockLock m_baseLinkLock;
    BlockLock m_tempNodeLock;
    BlockLock m_tempLinkLock;
    const TOPO_NODE* m_baseNodes = nullptr;
    const TOPO_LINK* m_baseRecords = nullptr;
    const TOPO_NODE* m_tempNodes = nullptr;
    const TOPO_LINK* m_tempRecords = nullptr;
    const RouteLink* m_baseLinks = nullptr;
    const RouteSpan* m_baseSpans = nullptr;
    std::vector<RouteLink> m_tempLinks;
    std::vector<RouteSpan> m_tempSpans;
    const TravelLinks* m_baseTravel = nullptr;
    TravelLinks m_tempTravel;
    DWORD m_baseNodeCount = 0;
    DWORD m_baseLinkCount = 0;
    DWORD m_tempNodeCount = 0;
    DWORD m_tempLinkCount = 0;
    DWORD m_nodeCount = 0;
    DWORD m_lineSlots = 0;
    bool m_costsPositive = true;
    bool m_linksPaired = true;
    bool m_reachPlain = false;
};

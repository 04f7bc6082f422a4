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
// A link is usable only when its target is a node of this graph and its line
// index lies below the line slot count. On a graph that opened, every base
// link is; the test keeps a base-only search away from the temporary nodes
// that a spliced base link leads to.

#include "routing/toporecords.h"

#include "engine/BlockLock.h"

#include "platform/base/wintypes.h"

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

    const TOPO_NODE& Node(DWORD u) const
    {
        return u < m_baseNodeCount ? m_baseNodes[u] : m_tempNodes[u - m_baseNodeCount];
    }

    struct LinkSpan {
        const TOPO_LINK* links; // nullptr when count is 0
        DWORD count;
        DWORD position; // position of the first link
    };
    // The links of node u (u < NodeCount()), cut to its link block.
    LinkSpan Links(DWORD u) const;
    const TOPO_LINK& LinkAt(DWORD position) const
    {
        return position < m_baseLinkCount ? m_baseLinks[position] : m_tempLinks[position - m_baseLinkCount];
    }
    bool Usable(const TOPO_LINK& link) const
    {
        return link.dwTarget < m_nodeCount && link.dwLineIndex < m_lineSlots;
    }

private:
    BlockLock m_baseNodeLock;
    BlockLock m_baseLinkLock;
    BlockLock m_tempNodeLock;
    BlockLock m_tempLinkLock;
    const TOPO_NODE* m_baseNodes = nullptr;
    const TOPO_LINK* m_baseLinks = nullptr;
    const TOPO_NODE* m_tempNodes = nullptr;
    const TOPO_LINK* m_tempLinks = nullptr;
    DWORD m_baseNodeCount = 0;
    DWORD m_baseLinkCount = 0;
    DWORD m_tempNodeCount = 0;
    DWORD m_tempLinkCount = 0;
    DWORD m_nodeCount = 0;
    DWORD m_lineSlots = 0;
    bool m_costsPositive = true;
};

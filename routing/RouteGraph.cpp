#include "routing/RouteGraph.h"

#include "routing/CTopoLayerDoc.h"

#include <algorithm>

RouteGraph::RouteGraph(CTopoLayerDoc& doc, bool withTemporary)
    : m_baseNodeLock(&doc.m_nodeBlock), m_baseLinkLock(&doc.m_linkBlock),
      m_tempNodeLock(withTemporary ? &doc.m_tempNodeBlock : nullptr),
      m_tempLinkLock(withTemporary ? &doc.m_tempLinkBlock : nullptr)
{
    // The header's counts describe the blocks; the used sizes bound them all
    // the same, so a block that could not be pinned counts as empty.
    m_baseNodeCount = std::min(doc.GetNodeCount(), m_baseNodeLock.Size() / TOPO_RECORD_SIZE);
    m_baseLinkCount = std::min(doc.GetLinkCount(), m_baseLinkLock.Size() / TOPO_RECORD_SIZE);
    m_baseNodes = m_baseNodeLock.As<TOPO_NODE>();
    m_baseLinks = m_baseLinkLock.As<TOPO_LINK>();
    if (withTemporary) {
        m_tempNodeCount = m_tempNodeLock.Size() / TOPO_RECORD_SIZE;
        m_tempLinkCount = m_tempLinkLock.Size() / TOPO_RECORD_SIZE;
        m_tempNodes = m_tempNodeLock.As<TOPO_NODE>();
        m_tempLinks = m_tempLinkLock.As<TOPO_LINK>();
    }
    m_nodeCount = m_baseNodeCount + m_tempNodeCount;
    m_lineSlots = doc.GetLineSlotCount();
    m_costsPositive = doc.LinkCostsPositive(withTemporary);
}

RouteGraph::LinkSpan RouteGraph::Links(DWORD u) const
{
    const TOPO_NODE& node = Node(u);
    const bool base = u < m_baseNodeCount;
    const DWORD total = base ? m_baseLinkCount : m_tempLinkCount;
    const DWORD first = node.dwFirstLink;
    if (first >= total)
        return {nullptr, 0, 0};
    const DWORD count = std::min(node.dwLinkCount, total - first);
    if (base)
        return {m_baseLinks + first, count, first};
    return {m_tempLinks + first, count, m_baseLinkCount + first};
}

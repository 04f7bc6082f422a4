/*
 * Joins the base blocks and, if asked, the temporary ones into one graph numbered base first. The
 * constructor does most of the work: it locks the blocks, bounds the counts, borrows the base's
 * compact links from the document and builds the temporary ones itself. The borrowed pointers stay
 * owned by the document, which must outlive this object and keep that compact graph unchanged
 * meanwhile.
 */
#include "routing/RouteGraph.h"

#include "routing/CTopoLayerDoc.h"

#include <algorithm>
#include <cfloat>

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
    m_baseRecords = m_baseLinkLock.As<TOPO_LINK>();
    const CTopoLayerDoc::CompactGraph& compact = doc.Compact();
    m_baseLinks = compact.links.data();
    m_baseSpans = compact.spans.data();
    m_baseTravel = &compact.travel;
    if (withTemporary) {
        m_tempNodeCount = m_tempNodeLock.Size() / TOPO_RECORD_SIZE;
        m_tempLinkCount = m_tempLinkLock.Size() / TOPO_RECORD_SIZE;
        m_tempNodes = m_tempNodeLock.As<TOPO_NODE>();
        m_tempRecords = m_tempLinkLock.As<TOPO_LINK>();
        m_tempLinks.reserve(m_tempLinkCount);
        for (DWORD k = 0; k < m_tempLinkCount; ++k)
            m_tempLinks.push_back(MakeRouteLink(m_tempRecords[k]));
        m_tempSpans.reserve(m_tempNodeCount);
        for (DWORD i = 0; i < m_tempNodeCount; ++i)
            m_tempSpans.push_back(ClampSpan(m_tempNodes[i], m_tempLinkCount));
        // Passing the base link count fits the numbering LinkAt uses: with 100 base links,
        // temporary link 3 has position 103.
        if (m_tempNodeCount != 0)
            m_tempTravel.Build(m_tempLinks, m_tempSpans, m_baseLinkCount);
    }
    m_nodeCount = m_baseNodeCount + m_tempNodeCount;
    m_lineSlots = std::min(doc.GetLineSlotCount(), ROUTE_LINE_LIMIT);
    m_costsPositive = doc.LinkCostsPositive(withTemporary);
    m_linksPaired = doc.LinksPaired(withTemporary);
    // Pieces of lines take their bits from their line's links, so the
    // spliced graph mirrors directions when the base graph does.
    double largest = compact.largestCost;
    for (const RouteLink& link : m_tempLinks)
        largest = std::max(largest, link.cost);
    // A route over distinct nodes has at most n - 1 links, so two routes and a joining link have
    // at most 2n - 1. With each cost below DBL_MAX / 4 / (n + 1), their sum stays under DBL_MAX /
    // 2. Dividing the limit avoids a product that could itself overflow.
    m_reachPlain = m_linksPaired && m_costsPositive && compact.directionsMirrored
                   && largest < DBL_MAX / 4.0 / (static_cast<double>(m_nodeCount) + 1.0);
}

RouteGraph::RecordSpan RouteGraph::RecordLinks(DWORD u) const
{
    const bool base = u < m_baseNodeCount;
    // span.first counts within the node's own block, so the link count used for clamping and the
    // record array below must come from the same side.
    const RouteSpan span = ClampSpan(Node(u), base ? m_baseLinkCount : m_tempLinkCount);
    if (span.count == 0)
        return {nullptr, 0};
    return {(base ? m_baseRecords : m_tempRecords) + span.first, span.count};
}

const TOPO_LINK* RouteGraph::CheapestForwardLink(DWORD a, DWORD b) const
{
    if (a >= NodeCount())
        return nullptr;
    const RecordSpan span = RecordLinks(a);
    const TOPO_LINK* best = nullptr;
    double bestCost = DBL_MAX;
    for (DWORD k = 0; k < span.count; ++k) {
        const TOPO_LINK& link = span.links[k];
        // The strict comparison keeps the first of equal costs. Starting from DBL_MAX also means a
        // link whose cost is DBL_MAX, infinite or a NaN is never chosen.
        if ((link.wDirection & DIR_FORWARD) && link.dwTarget == b && link.dCost < bestCost) {
            bestCost = link.dCost;
            best = &link;
        }
    }
    return best;
}

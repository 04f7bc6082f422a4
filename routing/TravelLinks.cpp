/*
 * Splits the links into one compact list per search side and keeps both lists current when links
 * change. Build records where each node's entries start and where each link's entry landed;
 * Refresh uses the second record to overwrite entries, or falls back on Build.
 */
#include "routing/TravelLinks.h"

bool TravelLinks::Travels(int side, const RouteLink& link)
{
    return (link.bits & (side == 0 ? DIR_FORWARD : DIR_BACKWARD)) && link.line < ROUTE_LINE_LIMIT;
}

void TravelLinks::Build(const std::vector<RouteLink>& links, const std::vector<RouteSpan>& spans,
                        DWORD firstPosition)
{
    m_firstPosition = firstPosition;
    m_shared = false;
    for (int side = 0; side < 2; ++side) {
        m_links[side].clear();
        m_first[side].assign(spans.size() + 1, 0);
        m_entry[side].assign(links.size(), None);
        for (std::size_t u = 0; u < spans.size(); ++u) {
            m_first[side][u] = static_cast<DWORD>(m_links[side].size());
            const RouteSpan& span = spans[u];
            for (DWORD k = span.first; k < span.first + span.count; ++k) {
                if (!Travels(side, links[k]))
                    continue;
                // m_entry has room for one entry per link and side. A link met again on the same
                // side overwrites it, so Refresh could no longer find the earlier copy and has to
                // rebuild.
                m_shared = m_shared || m_entry[side][k] != None;
                m_entry[side][k] = static_cast<DWORD>(m_links[side].size());
                m_links[side].push_back({links[k].target, firstPosition + k, links[k].cost});
            }
        }
        // The closing mark lets Of read u + 1 for the last node too: nodes with 2, 0 and 3 entries
        // give 0, 2, 2, 5.
        m_first[side][spans.size()] = static_cast<DWORD>(m_links[side].size());
    }
}

void TravelLinks::Refresh(const std::vector<std::pair<DWORD, RouteLink>>& before, const std::vector<RouteLink>& links,
                          const std::vector<RouteSpan>& spans)
{
    bool same = !m_shared;
    for (const auto& [k, was] : before)
        for (int side = 0; side < 2; ++side)
            same = same && Travels(side, links[k]) == Travels(side, was);
    if (!same) {
        Build(links, spans, m_firstPosition);
        return;
    }
    for (const auto& [k, was] : before)
        for (int side = 0; side < 2; ++side)
            if (const DWORD entry = m_entry[side][k]; entry != None)
                m_links[side][entry] = {links[k].target, m_firstPosition + k, links[k].cost};
}

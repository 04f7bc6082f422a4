/*
 * Answers route queries from disk: Open loads the header, the point ids and the link index into
 * memory, while distances, next nodes and link entries are fetched by a seek and a read at query
 * time. Every read goes through ReadAt, which turns file exceptions into -7. A query needs an Open
 * that returned 0, because it relies on the node count and offsets checked there.
 */
#include "routing/RouteFileReader.h"

#include "routing/routefileio.h"

#include "platform/base/CException.h"

#include <algorithm>
#include <cstring>

int RouteFileReader::Open(const char* path)
{
    Close();
    m_pointIds.clear();
    m_linkIndex.clear();
    if (!m_file.Open(path, CFile::modeRead | CFile::shareDenyWrite))
        return -1;
    unsigned long long length = 0;
    try {
        length = m_file.GetLength();
    } catch (CFileException&) {
        return -7;
    }
    if (length < sizeof m_header || ReadAt(0, &m_header, sizeof m_header) < 0)
        return -7;
    if (m_header.bKind != ROUTE_FILE_KIND || std::memcmp(m_header.szVersion, ROUTE_FILE_VERSION, 4) != 0)
        return -7;

    const DWORD n = m_header.dwNodeCount;
    const DWORD m = m_header.dwLineCount;
    // The link total is passed as 0, so this layout fixes the sections only up to the start of the
    // link lists; the line table behind them is checked on its own below.
    const RouteFileLayout layout = MakeRouteFileLayout(n, 0, m);
    if (!layout.Fits() || m_header.dwPointIdOffset != layout.pointIds
        || m_header.dwDistanceOffset != layout.distances || m_header.dwNextNodeOffset != layout.nextNodes
        || m_header.dwLinkIndexOffset != layout.linkIndex || m_header.dwLinkListOffset != layout.linkLists)
        return -7;
    // The first comparison also keeps the unsigned subtraction after it from wrapping. The gap
    // between list start and line table must hold whole link entries.
    const unsigned long long lineTable = m_header.dwLineTableOffset;
    if (lineTable < layout.linkLists || (lineTable - layout.linkLists) % sizeof(ROUTE_LINK_ENTRY) != 0
        || lineTable + sizeof(ROUTE_LINE_ENTRY) * static_cast<unsigned long long>(m) > length)
        return -7;

    m_pointIds.resize(n);
    m_linkIndex.resize(n);
    if (ReadAt(layout.pointIds, m_pointIds.data(), static_cast<UINT>(n * sizeof(DWORD))) < 0
        || ReadAt(layout.linkIndex, m_linkIndex.data(), static_cast<UINT>(n * sizeof(ROUTE_LINK_INDEX))) < 0)
        return -7;
    for (const ROUTE_LINK_INDEX& list : m_linkIndex) {
        // Computed in 64 bits, since a large dwCount times the entry size could wrap in 32 bits
        // and pass as an end below lineTable.
        const unsigned long long end = list.dwOffset + sizeof(ROUTE_LINK_ENTRY) * static_cast<unsigned long long>(list.dwCount);
        if (list.dwOffset < layout.linkLists || end > lineTable
            || (list.dwOffset - layout.linkLists) % sizeof(ROUTE_LINK_ENTRY) != 0)
            return -7;
    }
    return 0;
}

int RouteFileReader::ReadAt(unsigned long long position, void* buffer, UINT count)
{
    try {
        SeekFromStart(m_file, position);
        ReadExact(m_file, buffer, count);
        return 0;
    } catch (CFileException&) {
        return -7;
    }
}

int RouteFileReader::FindNode(DWORD pointId) const
{
    // The index in m_pointIds is the node number. The scan is linear, so its cost grows with the
    // node count.
    const auto at = std::find(m_pointIds.begin(), m_pointIds.end(), pointId);
    return at == m_pointIds.end() ? -1 : static_cast<int>(at - m_pointIds.begin());
}

int RouteFileReader::ReadDistance(DWORD a, DWORD b, double* distance)
{
    const unsigned long long n = NodeCount();
    if (a >= n || b >= n)
        return -7;
    // Rows are stored one after another: with n = 5, a = 2 and b = 3 the cell is 13, 104 bytes
    // into the matrix. The 64-bit n widens the whole product.
    return ReadAt(m_header.dwDistanceOffset + sizeof(double) * (a * n + b), distance, sizeof *distance);
}

int RouteFileReader::ReadNodePath(DWORD a, DWORD b, CDWordArray* path)
{
    const DWORD n = NodeCount();
    if (a >= n || b >= n)
        return -7;
    // A failed read returns n, which the walk takes for a step outside the nodes and answers with
    // -7; path then keeps the nodes reached so far. When a equals b nothing is read and path holds
    // a alone.
    return WalkNextNodes(
        a, b, n,
        [&](DWORD u) {
            DWORD next = n;
            const unsigned long long cell = static_cast<unsigned long long>(u) * n + b;
            if (ReadAt(m_header.dwNextNodeOffset + sizeof(DWORD) * cell, &next, sizeof next) < 0)
                return n;
            return next;
        },
        path);
}

int RouteFileReader::FindLineTo(DWORD node, DWORD target, DWORD* lineId)
{
    if (node >= NodeCount())
        return -7;
    const ROUTE_LINK_INDEX& list = m_linkIndex[node];
    // Reading in pieces bounds the stack buffer whatever the list's length: 1200 entries take
    // reads of 512, 512 and 176. lineId is written only on a match.
    constexpr DWORD Chunk = 512;
    ROUTE_LINK_ENTRY entries[Chunk];
    for (DWORD done = 0; done < list.dwCount;) {
        const DWORD take = std::min(Chunk, list.dwCount - done);
        const unsigned long long at = list.dwOffset + sizeof(ROUTE_LINK_ENTRY) * static_cast<unsigned long long>(done);
        if (ReadAt(at, entries, take * static_cast<UINT>(sizeof(ROUTE_LINK_ENTRY))) < 0)
            return -7;
        for (DWORD e = 0; e < take; ++e)
            if (entries[e].dwTarget == target) {
                *lineId = entries[e].dwLineId;
                return 0;
            }
        done += take;
    }
    return -7;
}

/*
 * Collects nodes and streets while adding the matching points and lines to a LayerFixture, then
 * derives the graph from them. Save writes the layer first, copies its header and point records
 * into the graph's records, groups the links by node and hands the result to WriteTopology. The
 * indexes tie both files together, so nodes and streets must enter the layer in the same order as
 * they enter the vectors here.
 */
#include "tests/support/TopologyFixture.h"

#include "engine/blocks/BlockLock.h"
#include "engine/geometry/geometry.h"
#include "engine/stringutil.h"

#include <cstdio>
#include <cstring>

TopologyFixture::TopologyFixture(const char* name) : m_layer(name) {}

// Save reads point record i for node i, so a point added through Layer() ahead of a node would
// shift the match.
int TopologyFixture::AddNode(double x, double y)
{
    m_nodes.emplace_back(x, y);
    m_pointIds.push_back(m_layer.AddPoint(x, y));
    return static_cast<int>(m_nodes.size()) - 1;
}

// Both a and b must be indexes that AddNode returned; they are not range-checked.
int TopologyFixture::AddStreet(int a, int b, WORD direction, std::optional<double> cost,
                               const std::vector<CDoublePoint>& via)
{
    std::vector<CDoublePoint> points{m_nodes[a]};
    points.insert(points.end(), via.begin(), via.end());
    points.push_back(m_nodes[b]);
    // The length follows the bends: from (0, 0) via (30, 0) to (30, 40) it is 30 + 40 = 70, not
    // the straight 50.
    double length = 0.0;
    for (std::size_t i = 1; i < points.size(); ++i)
        length += PointDistance(points[i - 1], points[i]);
    const DWORD id = m_layer.AddLine(points, [&](OBJECT_RECORD& r) {
        r.wDirection = direction;
        r.dwFromPointId = m_pointIds[a];
        r.dwToPointId = m_pointIds[b];
        r.dwFromNode = static_cast<DWORD>(a);
        r.dwToNode = static_cast<DWORD>(b);
    });
    if (id == 0)
        return -1; // the layer refused the line (it needs two distinct vertices)
    // A refused line is not stored as a street, so street k stays line record k.
    m_streets.push_back(Street{a, b, direction, cost.value_or(length), id, points});
    return static_cast<int>(m_streets.size()) - 1;
}

BOOL TopologyFixture::Save(const std::string& topologyPath)
{
    if (!m_layer.Save(LayerPath(topologyPath)))
        return FALSE;
    CEditLayerDoc& doc = m_layer.Doc();
    // The graph starts with the leading bytes of the layer's header, so the fields they share
    // agree; the three texts below then mark it as a topology file.
    std::memcpy(&header, &doc.m_header, sizeof header);
    SetFieldText(header.szSignature, "GLT");
    SetFieldText(header.szVersion, "5.5");
    SetFieldText(header.szFamily, "VEMORA TOPO");

    // Each node's links, in the order its streets came.
    std::vector<std::vector<TOPO_LINK>> own(m_nodes.size());
    for (std::size_t k = 0; k < m_streets.size(); ++k) {
        const Street& s = m_streets[k];
        TOPO_LINK link{};
        link.dwLineId = s.lineId;
        link.dwLineIndex = static_cast<DWORD>(k);
        link.dCost = s.cost;
        link.dwTarget = static_cast<DWORD>(s.b);
        link.wDirection = s.direction;
        own[static_cast<std::size_t>(s.a)].push_back(link);
        link.dwTarget = static_cast<DWORD>(s.a);
        // Seen from the second node the street runs the other way: 1 becomes 2, 2 becomes 1 and 3
        // stays 3. Other bits are dropped here, while the first node's link keeps them.
        link.wDirection = static_cast<WORD>(((s.direction & DIR_FORWARD) << 1) | ((s.direction & DIR_BACKWARD) >> 1));
        own[static_cast<std::size_t>(s.b)].push_back(link);
    }
    nodes.clear();
    links.clear();
    BlockLock points(&doc.m_blocks[BLOCK_POINTS]);
    for (std::size_t i = 0; i < m_nodes.size(); ++i) {
        TOPO_NODE node{};
        std::memcpy(&node, points.As<OBJECT_RECORD>() + i, sizeof node);
        // The coordinates come from the values given to AddNode, whatever the copied record bytes
        // hold.
        node.x = m_nodes[i].x;
        node.y = m_nodes[i].y;
        // Links lie node by node in one array. For streets A-B and B-C the counts are 1, 2, 1 and
        // the first links 0, 1, 3.
        node.dwFirstLink = static_cast<DWORD>(links.size());
        node.dwLinkCount = static_cast<DWORD>(own[i].size());
        nodes.push_back(node);
        links.insert(links.end(), own[i].begin(), own[i].end());
    }
    // Nodes are counted in records but links in bytes.
    header.dwNodeCount = static_cast<DWORD>(nodes.size());
    header.dwLinkBytes = static_cast<DWORD>(links.size() * sizeof(TOPO_LINK));
    return WriteTopology(topologyPath);
}

std::unique_ptr<CTopoLayerProcessDoc> TopologyFixture::SaveAndOpen(const std::string& topologyPath)
{
    if (!Save(topologyPath))
        return nullptr;
    auto doc = std::make_unique<CTopoLayerProcessDoc>();
    if (!doc->OnOpenDocument(topologyPath.c_str()))
        return nullptr;
    return doc;
}

BOOL TopologyFixture::WriteTopology(const std::string& topologyPath) const
{
    std::FILE* f = std::fopen(topologyPath.c_str(), "wb");
    if (!f)
        return FALSE;
    bool ok = std::fwrite(&header, sizeof header, 1, f) == 1;
    if (ok && !nodes.empty())
        ok = std::fwrite(nodes.data(), sizeof(TOPO_NODE), nodes.size(), f) == nodes.size();
    if (ok && !links.empty())
        ok = std::fwrite(links.data(), sizeof(TOPO_LINK), links.size(), f) == links.size();
    // fclose stands first so the file is closed even after a failed write, and a failed flush
    // counts as failure too.
    return std::fclose(f) == 0 && ok;
}

std::string TopologyFixture::LayerPath(const std::string& topologyPath)
{
    const std::size_t dot = topologyPath.rfind('.');
    return (dot == std::string::npos ? topologyPath : topologyPath.substr(0, dot)) + ".glb";
}

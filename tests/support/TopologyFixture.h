#pragma once

// Small topology layers for tests: a vector layer with a point per node and a
// line per street, and the matching road graph, written as a ".glb" and a
// ".glt" (the program reads topology files but has no builder):
//
//     TopologyFixture roads;
//     int a = roads.AddNode(0, 0), b = roads.AddNode(100, 0);
//     roads.AddStreet(a, b);                          // two-way, cost = length
//     roads.AddStreet(b, a, DIR_FORWARD, 7.0);        // one-way b to a, cost 7
//     ASSERT_TRUE(roads.Save(dir.File("roads.glt")));
//
// Node i is point record i; street k is line record k, running from its first
// node to its second along the given points in between, with the street's
// direction bits, from/to point ids and from/to node indexes. Each street
// gives one link in each of its nodes: in the first node with the street's
// bits, in the second with bits 0 and 1 exchanged. A node's links follow the
// order in which its streets were added.
//
// After Save, header, nodes and links hold the records as written; a test
// may spoil them and write them again with WriteTopology.

#include "tests/support/LayerFixture.h"

#include "routing/CTopoLayerProcessDoc.h"
#include "routing/toporecords.h"

#include "engine/geometry/CDoublePoint.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class TopologyFixture {
public:
    // Metres (unit code 4) for the layer and the graph.
    explicit TopologyFixture(const char* name = "roads");

    // A node at (x, y); its index.
    int AddNode(double x, double y);
    // A street from node a to node b; its line record index, or -1 when the
    // layer refuses its line (fewer than two distinct vertices). The cost of
    // its links is its length unless given.
    int AddStreet(int a, int b, WORD direction = DIR_FORWARD | DIR_BACKWARD, std::optional<double> cost = {},
                  const std::vector<CDoublePoint>& via = {});

    // Writes the layer beside the path (its stem with ".glb") and the graph
    // to the path. TRUE on success.
    BOOL Save(const std::string& topologyPath);
    // Save, then a topology layer document opened from the path (nullptr
    // when either fails).
    std::unique_ptr<CTopoLayerProcessDoc> SaveAndOpen(const std::string& topologyPath);
    // Writes header, nodes and links as they stand.
    BOOL WriteTopology(const std::string& topologyPath) const;
    // The path with its extension replaced by ".glb".
    static std::string LayerPath(const std::string& topologyPath);

    LayerFixture& Layer() { return m_layer; }
    int NodeCount() const { return static_cast<int>(m_nodes.size()); }
    int StreetCount() const { return static_cast<int>(m_streets.size()); }
    const CDoublePoint& NodePoint(int node) const { return m_nodes[static_cast<std::size_t>(node)]; }
    // The vertices of a street's line, first node to second.
    const std::vector<CDoublePoint>& StreetPoints(int street) const
    {
        return m_streets[static_cast<std::size_t>(street)].points;
    }

    TOPO_HEADER header{};
    std::vector<TOPO_NODE> nodes;
    std::vector<TOPO_LINK> links;

private:
    struct Street {
        int a;
        int b;
        WORD direction;
        double cost;
        DWORD lineId;
        std::vector<CDoublePoint> points;
    };

    LayerFixture m_layer;
    std::vector<CDoublePoint> m_nodes;
    std::vector<DWORD> m_pointIds;
    std::vector<Street> m_streets;
};

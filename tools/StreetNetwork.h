#pragma once

// The street network of a map, as the layer and the road graph store it:
// positions projected to metres, ways split into segments between junctions,
// and the links of the graph in the order the topology file keeps them.
//
// Map coordinates: a transverse Mercator projection about the centre of the
// data's bounding box (TransverseMercator.h), x growing eastward and y
// southward so that north is up on screen, rounded to whole millimetres and
// moved so that the data's north-west corner is (0, 0). Rounding makes the
// coordinates, and so the built files, independent of the last bits of the
// platform's trigonometry; OpenStreetMap positions (1e-7 degrees, about a
// centimetre) stay distinct.
//
// A junction is a position that occurs more than once among all ways
// (shared by two ways, or visited twice by one), or the first or last
// position of a way. Each way is cut at its junctions into segments; every
// junction is a node, numbered in the order the ways first reach it.

#include "platform/base/wintypes.h"

#include <functional>
#include <string>
#include <vector>

struct SourceData;
struct SourceMessage;
struct SourceWay;

struct MapPoint {
    double x = 0.0;
    double y = 0.0;
};

inline bool operator==(const MapPoint& a, const MapPoint& b)
{
    return a.x == b.x && a.y == b.y;
}

struct StreetSegment {
    int from = 0;                     // node at the first vertex
    int to = 0;                       // node at the last vertex
    std::vector<MapPoint> vertices;   // at least two, no two consecutive equal
    double length = 0.0;              // in metres, summed vertex to vertex
    WORD directions = 3;              // bit 0 from -> to allowed, bit 1 to -> from
    int way = 0;                      // index into SourceData::ways
};

// One directed link of the graph, held by its owning node.
struct StreetLink {
    int target = 0;
    int segment = 0;
    WORD directions = 3;   // bit 0 owner -> target allowed, bit 1 target -> owner
    double cost = 0.0;
};

// The ways of the data a network is made of (all of them when empty).
using WaySelection = std::function<bool(const SourceWay& way)>;

class StreetNetwork {
public:
    // Projects and splits the ways and places of `data`: of the ways only
    // those selected, so that networks of several selections of one data
    // lie in the same coordinates (the projection and the extent are those
    // of all the data). Selected ways that shrink to a single position at
    // millimetre precision are skipped with a message. Returns false with
    // `error` when there is nothing to build a map from.
    bool Build(const SourceData& data, std::vector<SourceMessage>& messages, std::string& error,
               const WaySelection& selected = {});

    const std::vector<MapPoint>& Nodes() const { return m_nodes; }
    const std::vector<StreetSegment>& Segments() const { return m_segments; }
    // Positions of SourceData::places, in the same order.
    const std::vector<MapPoint>& Places() const { return m_places; }

    // The links of node n are Links()[FirstLink(n)] to
    // Links()[FirstLink(n) + LinkCount(n) - 1]: one per segment end at the
    // node, in segment order (a segment that starts and ends at the node
    // gives two, its stored sense first).
    const std::vector<StreetLink>& Links() const { return m_links; }
    int FirstLink(int node) const { return m_firstLink[node]; }
    int LinkCount(int node) const { return m_firstLink[node + 1] - m_firstLink[node]; }

    // The projection's centre in degrees, and the extent of the map in metres
    // (from (0, 0) to (Width(), Height())).
    double CentreLon() const { return m_centreLon; }
    double CentreLat() const { return m_centreLat; }
    double Width() const { return m_width; }
    double Height() const { return m_height; }

private:
    void MakeLinks();

    std::vector<MapPoint> m_nodes;
    std::vector<StreetSegment> m_segments;
    std::vector<MapPoint> m_places;
    std::vector<StreetLink> m_links;
    std::vector<int> m_firstLink;
    double m_centreLon = 0.0;
    double m_centreLat = 0.0;
    double m_width = 0.0;
    double m_height = 0.0;
};

/*
 * Turns longitude/latitude ways and places into a planar street graph. Build projects the
 * positions about the centre of their bounding box and snaps them to integer millimetres, so that
 * equality and hashing are exact when junctions are looked for. It then counts how often each grid
 * position occurs, cuts the selected ways where a position repeats, and numbers nodes as the cuts
 * reach them. MakeLinks runs last, because it lays out the per-node link table from the finished
 * nodes and segments.
 */
#include "tools/StreetNetwork.h"

#include "tools/TransverseMercator.h"
#include "tools/geojson.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>

namespace {

// A position on the millimetre grid: x east, y south, before the origin moves.
struct GridPoint {
    std::int64_t x = 0;
    std::int64_t y = 0;
    bool operator==(const GridPoint& o) const { return x == o.x && y == o.y; }
};

struct GridHash {
    std::size_t operator()(const GridPoint& p) const
    {
        // The arithmetic is unsigned because this product overflows routinely: unsigned values
        // wrap, while signed overflow would be undefined. Different positions may share a hash,
        // since operator== settles equality.
        const std::uint64_t h = static_cast<std::uint64_t>(p.x) * 0x9E3779B97F4A7C15ull ^
                                (static_cast<std::uint64_t>(p.y) + 0x632BE59BD9B4E019ull);
        return static_cast<std::size_t>(h ^ (h >> 29));
    }
};

GridPoint ToGrid(const TransverseMercator& projection, const GeoPosition& p)
{
    double easting = 0.0;
    double northing = 0.0;
    projection.Project(p.lon, p.lat, easting, northing);
    // Northing is negated to make y grow southward: a northing of 12.3456 m becomes y = -12346.
    return {std::llround(easting * 1000.0), std::llround(-northing * 1000.0)};
}

// The same formula as the engine's PointDistance, so route lengths that the
// routing code measures along split lines add up to these costs.
double Distance(const MapPoint& a, const MapPoint& b)
{
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

} // namespace

bool StreetNetwork::Build(const SourceData& data, std::vector<SourceMessage>& messages, std::string& error,
                          const WaySelection& selected)
{
    *this = StreetNetwork();

    // The limits start inverted, so the first position sets all four. With ways that hold no
    // positions and no places they stay inverted, the centre comes out as 0, 0, and the grid
    // extent check further down returns false.
    double minLon = std::numeric_limits<double>::max(), maxLon = -minLon;
    double minLat = minLon, maxLat = -minLon;
    auto widen = [&](const GeoPosition& p) {
        minLon = std::min(minLon, p.lon);
        maxLon = std::max(maxLon, p.lon);
        minLat = std::min(minLat, p.lat);
        maxLat = std::max(maxLat, p.lat);
    };
    for (const SourceWay& way : data.ways)
        std::for_each(way.positions.begin(), way.positions.end(), widen);
    for (const SourcePlace& place : data.places)
        widen(place.position);
    if (data.ways.empty() && data.places.empty()) {
        error = "the file holds no lines or named points to build a map from";
        return false;
    }
    m_centreLon = (minLon + maxLon) / 2.0;
    m_centreLat = (minLat + maxLat) / 2.0;
    const TransverseMercator projection(m_centreLon, m_centreLat);

    // Project, and drop repeated positions that the grid makes consecutive.
    std::vector<std::vector<GridPoint>> ways(data.ways.size());
    std::vector<GridPoint> places;
    std::int64_t minX = std::numeric_limits<std::int64_t>::max(), maxX = std::numeric_limits<std::int64_t>::min();
    std::int64_t minY = minX, maxY = maxX;
    auto widenGrid = [&](const GridPoint& g) {
        minX = std::min(minX, g.x);
        maxX = std::max(maxX, g.x);
        minY = std::min(minY, g.y);
        maxY = std::max(maxY, g.y);
    };
    for (std::size_t w = 0; w < data.ways.size(); ++w) {
        for (const GeoPosition& p : data.ways[w].positions) {
            const GridPoint g = ToGrid(projection, p);
            // Compares with the last position kept, not the last one read, so a run of equal grid
            // points collapses to one and no zero-length piece arises.
            if (ways[w].empty() || !(ways[w].back() == g))
                ways[w].push_back(g);
        }
        if (ways[w].size() < 2) {
            if (!selected || selected(data.ways[w]))
                messages.push_back(
                    {data.ways[w].feature, "a line shrinks to one position at millimetre precision; skipped"});
            ways[w].clear();
            continue;
        }
        std::for_each(ways[w].begin(), ways[w].end(), widenGrid);
    }
    // The other ways widened the map; only the selected ones are split.
    for (std::size_t w = 0; w < data.ways.size(); ++w)
        if (selected && !selected(data.ways[w]))
            ways[w].clear();
    for (const SourcePlace& place : data.places) {
        places.push_back(ToGrid(projection, place.position));
        widenGrid(places.back());
    }
    // Still inverted only if no way kept two positions and there are no places.
    if (minX > maxX) {
        error = "the file holds no lines or named points to build a map from";
        return false;
    }
    auto toMap = [&](const GridPoint& g) {
        // The subtraction is done in integers, before the division: with minX = -2500, x = 1250
        // gives 3750 and so 3.75 m.
        return MapPoint{static_cast<double>(g.x - minX) / 1000.0, static_cast<double>(g.y - minY) / 1000.0};
    };
    m_width = static_cast<double>(maxX - minX) / 1000.0;
    m_height = static_cast<double>(maxY - minY) / 1000.0;
    for (const GridPoint& g : places)
        m_places.push_back(toMap(g));

    std::unordered_map<GridPoint, int, GridHash> uses;
    for (const auto& way : ways)
        for (const GridPoint& g : way)
            ++uses[g];

    std::unordered_map<GridPoint, int, GridHash> nodeOf;
    auto nodeAt = [&](const GridPoint& g) {
        // The size is read before the push, so a new node's number is its index in m_nodes.
        auto [it, added] = nodeOf.try_emplace(g, static_cast<int>(m_nodes.size()));
        if (added)
            m_nodes.push_back(toMap(g));
        return it->second;
    };
    for (std::size_t w = 0; w < ways.size(); ++w) {
        const std::vector<GridPoint>& way = ways[w];
        if (way.empty())
            continue;
        const WORD directions = DirectionBitsFromTags(data.tags[data.ways[w].tags]);
        StreetSegment segment;
        segment.from = nodeAt(way[0]);
        segment.directions = directions;
        segment.way = static_cast<int>(w);
        segment.vertices.push_back(toMap(way[0]));
        for (std::size_t i = 1; i < way.size(); ++i) {
            const MapPoint p = toMap(way[i]);
            segment.length += Distance(segment.vertices.back(), p);
            segment.vertices.push_back(p);
            // Inner vertices used once stay inside the segment; the last vertex always closes it.
            // For A B C D with B shared, this yields A-B and B-C-D. The one-vertex segment begun
            // after D is dropped.
            if (i + 1 < way.size() && uses[way[i]] < 2)
                continue;
            segment.to = nodeAt(way[i]);
            const int next = segment.to;
            m_segments.push_back(std::move(segment));
            segment = StreetSegment();
            segment.from = next;
            segment.directions = directions;
            segment.way = static_cast<int>(w);
            segment.vertices.push_back(p);
        }
    }
    MakeLinks();
    return true;
}

void StreetNetwork::MakeLinks()
{
    const int nodeCount = static_cast<int>(m_nodes.size());
    std::vector<int> counts(nodeCount, 0);
    for (const StreetSegment& s : m_segments) {
        ++counts[s.from];
        ++counts[s.to];
    }
    // One extra entry holds the total, so LinkCount also works for the last node. Link counts 1,
    // 2, 1 give offsets 0, 1, 3, 4.
    m_firstLink.assign(nodeCount + 1, 0);
    for (int n = 0; n < nodeCount; ++n)
        m_firstLink[n + 1] = m_firstLink[n] + counts[n];
    m_links.assign(m_firstLink[nodeCount], StreetLink());
    // A copy serves as write cursors, leaving m_firstLink intact as the start offsets.
    std::vector<int> next(m_firstLink.begin(), m_firstLink.end() - 1);
    // Seen from the far end the two senses trade places: 1 becomes 2, 2 becomes 1, 3 stays 3.
    auto swapped = [](WORD bits) { return static_cast<WORD>(((bits & 1) << 1) | ((bits & 2) >> 1)); };
    for (int s = 0; s < static_cast<int>(m_segments.size()); ++s) {
        const StreetSegment& segment = m_segments[s];
        m_links[next[segment.from]++] = {segment.to, s, segment.directions, segment.length};
        m_links[next[segment.to]++] = {segment.from, s, swapped(segment.directions), segment.length};
    }
}

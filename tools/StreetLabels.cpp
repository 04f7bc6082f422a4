#include "tools/StreetLabels.h"

#include <cassert>
#include <cmath>
#include <algorithm>
#include <map>
#include <numeric>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Streets of one name that do not meet (the two carriageways of an avenue, a
// street cut by a square) get one label within this many metres.
constexpr double kSameNameSpacing = 150.0;

// Groups of segments joined through nodes, one forest per name.
class Streets {
public:
    explicit Streets(std::size_t count) : m_parent(count) { std::iota(m_parent.begin(), m_parent.end(), 0); }

    int Find(int s)
    {
        while (m_parent[s] != s) {
            m_parent[s] = m_parent[m_parent[s]];
            s = m_parent[s];
        }
        return s;
    }

    void Join(int a, int b)
    {
        a = Find(a);
        b = Find(b);
        if (a != b)
            m_parent[std::max(a, b)] = std::min(a, b);
    }

private:
    std::vector<int> m_parent;
};

// The point halfway along a segment and the direction of its piece there.
void Midpoint(const StreetSegment& s, MapPoint& centre, double& dx, double& dy)
{
    const double half = s.length / 2.0;
    double walked = 0.0;
    for (std::size_t i = 1; i < s.vertices.size(); ++i) {
        const MapPoint& a = s.vertices[i - 1];
        const MapPoint& b = s.vertices[i];
        const double step = std::hypot(b.x - a.x, b.y - a.y);
        if (walked + step >= half || i + 1 == s.vertices.size()) {
            const double t = step > 0.0 ? std::min(1.0, (half - walked) / step) : 0.0;
            centre = {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
            dx = b.x - a.x;
            dy = b.y - a.y;
            return;
        }
        walked += step;
    }
}

// Screen angle of a direction in map coordinates (y southward), turned into
// (-90, 90] so the text reads left to right.
double UprightAngle(double dx, double dy)
{
    double angle = std::atan2(-dy, dx) * 180.0 / kPi;
    if (angle > 90.0)
        angle -= 180.0;
    else if (angle <= -90.0)
        angle += 180.0;
    return angle;
}

} // namespace

std::vector<LabelPlacement> PlaceStreetLabels(const StreetNetwork& network, const std::vector<std::string>& names)
{
    const std::vector<StreetSegment>& segments = network.Segments();
    assert(names.size() == segments.size() && "one name per segment");
    Streets streets(segments.size());
    // The named segments at each node, joined when their names agree.
    std::vector<std::vector<int>> atNode(network.Nodes().size());
    for (int s = 0; s < static_cast<int>(segments.size()); ++s) {
        if (names[s].empty())
            continue;
        for (int node : {segments[s].from, segments[s].to}) {
            for (int other : atNode[node])
                if (names[other] == names[s])
                    streets.Join(other, s);
            atNode[node].push_back(s);
        }
    }
    // The longest segment of each street; the first of equals.
    std::map<int, int> longest;
    for (int s = 0; s < static_cast<int>(segments.size()); ++s) {
        if (names[s].empty())
            continue;
        auto [it, added] = longest.try_emplace(streets.Find(s), s);
        if (!added && segments[s].length > segments[it->second].length)
            it->second = s;
    }
    std::vector<LabelPlacement> candidates;
    for (const auto& [street, s] : longest) {
        LabelPlacement label;
        label.text = names[s];
        label.segment = s;
        double dx = 0.0, dy = 0.0;
        Midpoint(segments[s], label.centre, dx, dy);
        label.angle = UprightAngle(dx, dy);
        candidates.push_back(label);
    }
    // Longest first, each kept unless a kept label of the same name is near.
    std::sort(candidates.begin(), candidates.end(), [&](const LabelPlacement& a, const LabelPlacement& b) {
        const double la = segments[a.segment].length, lb = segments[b.segment].length;
        return la != lb ? la > lb : a.segment < b.segment;
    });
    std::map<std::string, std::vector<MapPoint>> kept;
    std::vector<LabelPlacement> labels;
    for (const LabelPlacement& label : candidates) {
        std::vector<MapPoint>& others = kept[label.text];
        const bool near = std::any_of(others.begin(), others.end(), [&](const MapPoint& p) {
            return std::hypot(p.x - label.centre.x, p.y - label.centre.y) < kSameNameSpacing;
        });
        if (near)
            continue;
        others.push_back(label.centre);
        labels.push_back(label);
    }
    std::sort(labels.begin(), labels.end(),
              [](const LabelPlacement& a, const LabelPlacement& b) { return a.segment < b.segment; });
    return labels;
}

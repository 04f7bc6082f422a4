#include "tools/StreetLabels.h"

#include "tools/PlacedBoxes.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <map>
#include <numeric>
#include <unordered_map>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Streets of one name that do not meet (the two carriageways of an avenue, a
// street cut by a square) get one label within this many metres.
constexpr double kSameNameSpacing = 150.0;

// A stretch stays straight while each of its pieces turns less than this
// from its first piece.
constexpr double kStraightDegrees = 12.0;

// Room kept around each label, as a share of its height: fonts drawn at
// other sizes than the one measured come out a little wider or taller.
constexpr double kMargin = 0.25;

// The stretches of a chain tried for its label, longest first.
constexpr std::size_t kStretchesTried = 4;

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

// A straight run of a street's vertices.
struct Stretch {
    int segment = 0;   // the segment at its middle
    double length = 0.0;
    MapPoint centre;
    double angle = 0.0;
};

// A street walked end to end through the segments of its chain: its
// vertices and, for each piece between two of them, its segment.
struct StreetPath {
    std::vector<MapPoint> vertices;
    std::vector<int> pieces;
};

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

double Turn(double a, double b)
{
    double d = std::fabs(a - b);
    return d > kPi ? 2.0 * kPi - d : d;
}

double Heading(const MapPoint& a, const MapPoint& b)
{
    return std::atan2(b.y - a.y, b.x - a.x);
}

// A segment's vertices leaving `node`.
std::vector<MapPoint> From(const StreetSegment& s, int node)
{
    std::vector<MapPoint> v = s.vertices;
    if (s.from != node)
        std::reverse(v.begin(), v.end());
    return v;
}

// The chain's segments joined into paths: each path starts at an end of the
// street where it can (a node where only one of its segments meets) and goes
// on at every node by the segment that turns least.
std::vector<StreetPath> WalkChain(const std::vector<StreetSegment>& segments, const std::vector<int>& chain)
{
    std::unordered_map<int, std::vector<int>> atNode;
    for (int s : chain) {
        atNode[segments[s].from].push_back(s);
        if (segments[s].to != segments[s].from)
            atNode[segments[s].to].push_back(s);
    }
    std::unordered_map<int, bool> used;
    std::vector<StreetPath> paths;
    auto walk = [&](int first, int node) {
        StreetPath path;
        int s = first;
        while (true) {
            used[s] = true;
            std::vector<MapPoint> v = From(segments[s], node);
            for (std::size_t i = path.vertices.empty() ? 0 : 1; i < v.size(); ++i)
                path.vertices.push_back(v[i]);
            path.pieces.insert(path.pieces.end(), v.size() - 1, s);
            node = segments[s].from == node ? segments[s].to : segments[s].from;
            const double heading = Heading(v[v.size() - 2], v.back());
            int next = -1;
            double least = 0.0;
            for (int candidate : atNode[node]) {
                if (used[candidate])
                    continue;
                const std::vector<MapPoint> w = From(segments[candidate], node);
                const double turn = Turn(Heading(w[0], w[1]), heading);
                if (next < 0 || turn < least) {
                    next = candidate;
                    least = turn;
                }
            }
            if (next < 0)
                break;
            s = next;
        }
        paths.push_back(std::move(path));
    };
    for (int s : chain)
        for (int node : {segments[s].from, segments[s].to})
            if (!used[s] && atNode[node].size() == 1)
                walk(s, node);
    for (int s : chain)
        if (!used[s])
            walk(s, segments[s].from);
    return paths;
}

// The point `at` metres along vertices first..last, and the index of its piece.
MapPoint PointAlong(const std::vector<MapPoint>& v, std::size_t first, std::size_t last, double at, std::size_t& piece)
{
    for (std::size_t i = first + 1; i <= last; ++i) {
        const double step = std::hypot(v[i].x - v[i - 1].x, v[i].y - v[i - 1].y);
        if (at <= step || i == last) {
            piece = i - 1;
            const double t = step > 0.0 ? std::min(1.0, at / step) : 0.0;
            return {v[i - 1].x + (v[i].x - v[i - 1].x) * t, v[i - 1].y + (v[i].y - v[i - 1].y) * t};
        }
        at -= step;
    }
    piece = first;
    return v[first];
}

void AddStretches(const StreetPath& path, std::vector<Stretch>& out)
{
    const std::vector<MapPoint>& v = path.vertices;
    std::size_t first = 0;
    while (first + 1 < v.size()) {
        const double heading = Heading(v[first], v[first + 1]);
        double length = 0.0;
        std::size_t last = first;
        while (last + 1 < v.size()) {
            if (last > first && Turn(Heading(v[last], v[last + 1]), heading) > kStraightDegrees * kPi / 180.0)
                break;
            length += std::hypot(v[last + 1].x - v[last].x, v[last + 1].y - v[last].y);
            ++last;
        }
        Stretch stretch;
        std::size_t piece = first;
        stretch.length = length;
        stretch.centre = PointAlong(v, first, last, length / 2.0, piece);
        stretch.segment = path.pieces[piece];
        stretch.angle = UprightAngle(v[last].x - v[first].x, v[last].y - v[first].y);
        out.push_back(stretch);
        first = last;
    }
}

// The corners' projections of a box on an axis.
void Project(const LabelBox& b, double ax, double ay, double& low, double& high)
{
    const double a = b.angle * kPi / 180.0;
    const double ux = std::cos(a), uy = -std::sin(a);   // along the text, y southward
    const double vx = -uy, vy = ux;                    // across it
    const double c = b.centre.x * ax + b.centre.y * ay;
    const double r = std::fabs(ux * ax + uy * ay) * b.size.width / 2.0 + std::fabs(vx * ax + vy * ay) * b.size.height / 2.0;
    low = c - r;
    high = c + r;
}

LabelBox WithMargin(LabelBox box)
{
    box.size.width += 2.0 * kMargin * box.size.height;
    box.size.height += 2.0 * kMargin * box.size.height;
    return box;
}

} // namespace

bool LabelBoxesOverlap(const LabelBox& a, const LabelBox& b)
{
    for (const LabelBox* box : {&a, &b}) {
        const double angle = box->angle * kPi / 180.0;
        const double axes[2][2] = {{std::cos(angle), -std::sin(angle)}, {std::sin(angle), std::cos(angle)}};
        for (const auto& axis : axes) {
            double aLow, aHigh, bLow, bHigh;
            Project(a, axis[0], axis[1], aLow, aHigh);
            Project(b, axis[0], axis[1], bLow, bHigh);
            if (aHigh <= bLow || bHigh <= aLow)
                return false;
        }
    }
    return true;
}

std::vector<LabelPlacement> PlaceStreetLabels(const StreetNetwork& network, const std::vector<std::string>& names,
                                              const LabelRules& rules)
{
    const std::vector<StreetSegment>& segments = network.Segments();
    assert(names.size() == segments.size() && "one name per segment");
    assert((rules.ranks.empty() || rules.ranks.size() == segments.size()) && "one rank per segment");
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
    // The stretches of each chain, longest first, and its best rank.
    struct Chain {
        int rank = 0;
        std::vector<int> segments;
        std::vector<Stretch> stretches;
    };
    std::map<int, Chain> chains;
    for (int s = 0; s < static_cast<int>(segments.size()); ++s) {
        if (names[s].empty())
            continue;
        const int rank = rules.ranks.empty() ? 0 : rules.ranks[s];
        auto [it, added] = chains.try_emplace(streets.Find(s));
        if (added || rank < it->second.rank)
            it->second.rank = rank;
        it->second.segments.push_back(s);
    }
    std::vector<Chain*> order;
    for (auto& [street, chain] : chains) {
        for (const StreetPath& path : WalkChain(segments, chain.segments))
            AddStretches(path, chain.stretches);
        std::stable_sort(chain.stretches.begin(), chain.stretches.end(),
                         [](const Stretch& a, const Stretch& b) { return a.length > b.length; });
        order.push_back(&chain);
    }
    std::stable_sort(order.begin(), order.end(), [](const Chain* a, const Chain* b) {
        if (a->rank != b->rank)
            return a->rank < b->rank;
        return a->stretches.front().length > b->stretches.front().length;
    });

    PlacedBoxes placed;
    for (const LabelBox& box : rules.taken)
        placed.Add(WithMargin(box));
    std::map<std::string, std::vector<MapPoint>> kept;
    std::vector<LabelPlacement> labels;
    for (const Chain* chain : order) {
        const std::string& text = names[chain->stretches.front().segment];
        std::vector<MapPoint>& others = kept[text];
        for (std::size_t k = 0; k < chain->stretches.size() && k < kStretchesTried; ++k) {
            const Stretch& stretch = chain->stretches[k];
            const bool near = std::any_of(others.begin(), others.end(), [&](const MapPoint& p) {
                return std::hypot(p.x - stretch.centre.x, p.y - stretch.centre.y) < kSameNameSpacing;
            });
            if (near)
                break;
            const LabelSize size = rules.size ? rules.size(text, stretch.segment) : LabelSize();
            if (size.width > stretch.length)
                continue;
            const LabelBox box = WithMargin({stretch.centre, stretch.angle, size});
            if (!placed.Free(box))
                continue;
            placed.Add(box);
            others.push_back(stretch.centre);
            labels.push_back({text, stretch.centre, stretch.angle, stretch.segment, size});
            break;
        }
    }
    std::sort(labels.begin(), labels.end(),
              [](const LabelPlacement& a, const LabelPlacement& b) { return a.segment < b.segment; });
    return labels;
}

std::vector<LabelPlacement> PlacePointLabels(const std::vector<PointLabelRequest>& points,
                                             const std::vector<LabelBox>& taken)
{
    PlacedBoxes placed;
    for (const LabelBox& box : taken)
        placed.Add(WithMargin(box));
    std::vector<LabelPlacement> labels;
    for (const PointLabelRequest& point : points) {
        // Just clear of the symbol's box, both with their margins.
        const double h = point.size.height;
        const double clear = (1.0 + 2.0 * kMargin) * point.symbolHalf + 1e-6 * (h + point.size.width);
        const double across = clear + (0.5 + kMargin) * h;
        const double along = clear + point.size.width / 2.0 + kMargin * h;
        const MapPoint& p = point.at;
        for (const MapPoint centre : {MapPoint{p.x, p.y - across}, MapPoint{p.x, p.y + across},
                                      MapPoint{p.x + along, p.y}, MapPoint{p.x - along, p.y}}) {
            const LabelBox box = WithMargin({centre, 0.0, point.size});
            if (!placed.Free(box))
                continue;
            placed.Add(box);
            labels.push_back({point.text, centre, 0.0, -1});
            break;
        }
    }
    return labels;
}

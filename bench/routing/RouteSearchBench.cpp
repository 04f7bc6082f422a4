// The route searches on a city-like road graph: a grid of 320 x 320 = 102,400
// crossings 100 m apart with jittered positions, street costs of their length
// times 1.0 to 1.6, every fourth row and column one-way (alternating
// directions) and 4% of the streets missing.
//
//   ShortestPathVsBoost  median time of one shortest path (the fast form of
//                        FindShortestPathEx) over 400 random node pairs,
//                        against the Boost Graph Library's Dijkstra on a
//                        compressed sparse row graph of the same links,
//                        stopped when the target is taken from its queue; each
//                        pair is run by both in turn. Goal: ratio <= 0.9. The
//                        counter "longer_routes" counts the pairs whose route
//                        the system found longer than Dijkstra's (for
//                        information: its searches stop at the first meeting).
//   LiteralVsFast        the literal form against the fast form on the
//                        100 x 100 corner of the city (10,000 nodes), median
//                        over a few pairs (for information: the literal form
//                        is quadratic in the nodes it labels).
//   BestOrderVsShortest  median time of a best-order route through 6 random
//                        stops (30 stop pairs, 24 orders), over 40 stop sets,
//                        each followed by five single fast shortest paths
//                        between random nodes, against the median of those.
//                        Goal: ratio <= 12.
//
// The counter "ratio" is the first time over the second. Boost's Dijkstra
// sets up its distance, predecessor and colour maps over all nodes on each
// call, as its interface does; the route searches keep their arrays between
// calls.

#include "routing/CTopoLayerProcessDoc.h"

#include "engine/blocks/CMemBlock.h"

#include "bench/support/median.h"

#include <benchmark/benchmark.h>

#include <boost/graph/compressed_sparse_row_graph.hpp>
#include <boost/graph/dijkstra_shortest_paths.hpp>
#include <boost/property_map/property_map.hpp>

#include <algorithm>
#include <chrono>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int CitySide = 320;
constexpr int CutSide = 100;

struct Network {
    std::vector<TOPO_NODE> nodes;
    std::vector<TOPO_LINK> links;
    DWORD lines = 0;
};

// The grid city of side x side crossings, or its corner of cut x cut.
Network BuildNetwork(int side)
{
    std::mt19937 rng(20240601u);
    std::uniform_real_distribution<double> jitter(-20.0, 20.0);
    std::uniform_real_distribution<double> slowness(1.0, 1.6);
    std::vector<std::pair<double, double>> at;
    // The same jitter as the whole city for the crossings of the corner.
    for (int r = 0; r < CitySide; ++r)
        for (int c = 0; c < CitySide; ++c) {
            const double x = 100.0 * c + jitter(rng), y = 100.0 * r + jitter(rng);
            if (r < side && c < side)
                at.emplace_back(x, y);
        }
    struct Street {
        int a, b;
        WORD direction;
        double cost;
    };
    std::vector<Street> streets;
    auto oneWay = [](int index) -> WORD {
        if (index % 4 != 0)
            return DIR_FORWARD | DIR_BACKWARD;
        return (index / 4) % 2 ? DIR_FORWARD : DIR_BACKWARD;
    };
    std::uniform_int_distribution<int> missing(0, 24);
    for (int r = 0; r < side; ++r)
        for (int c = 0; c < side; ++c) {
            const int here = r * side + c;
            for (int dir = 0; dir < 2; ++dir) {
                const bool east = dir == 0;
                if ((east && c + 1 == side) || (!east && r + 1 == side))
                    continue;
                const int there = east ? here + 1 : here + side;
                if (missing(rng) == 0)
                    continue;
                const double dx = at[there].first - at[here].first, dy = at[there].second - at[here].second;
                streets.push_back({here, there, oneWay(east ? r : c), std::sqrt(dx * dx + dy * dy) * slowness(rng)});
            }
        }
    Network net;
    std::vector<std::vector<TOPO_LINK>> own(at.size());
    for (std::size_t k = 0; k < streets.size(); ++k) {
        const Street& s = streets[k];
        TOPO_LINK link{};
        link.dwLineId = static_cast<DWORD>(4 * k + 5);
        link.dwLineIndex = static_cast<DWORD>(k);
        link.dCost = s.cost;
        link.dwTarget = static_cast<DWORD>(s.b);
        link.wDirection = s.direction;
        own[static_cast<std::size_t>(s.a)].push_back(link);
        link.dwTarget = static_cast<DWORD>(s.a);
        link.wDirection = static_cast<WORD>(((s.direction & DIR_FORWARD) << 1) | ((s.direction & DIR_BACKWARD) >> 1));
        own[static_cast<std::size_t>(s.b)].push_back(link);
    }
    for (std::size_t i = 0; i < at.size(); ++i) {
        TOPO_NODE node{};
        node.x = at[i].first;
        node.y = at[i].second;
        node.dwFirstLink = static_cast<DWORD>(net.links.size());
        node.dwLinkCount = static_cast<DWORD>(own[i].size());
        net.nodes.push_back(node);
        net.links.insert(net.links.end(), own[i].begin(), own[i].end());
    }
    net.lines = static_cast<DWORD>(streets.size());
    return net;
}

template <class T>
void Fill(CMemBlock* block, const std::vector<T>& items)
{
    CMemBlock::Free(block);
    CMemBlock::SetUsedSize(block, static_cast<DWORD>(items.size() * sizeof(T)));
    CMemBlock::Alloc(block);
    CMemBlock::Lock(block);
    std::memcpy(CMemBlock::GetPointer(block), items.data(), items.size() * sizeof(T));
    CMemBlock::Unlock(block);
}

// The graph as a topology layer: the searches read only the node and link
// blocks and the layer's line count.
std::unique_ptr<CTopoLayerProcessDoc> LoadNetwork(const Network& net)
{
    auto doc = std::make_unique<CTopoLayerProcessDoc>();
    Fill(&doc->m_nodeBlock, net.nodes);
    Fill(&doc->m_linkBlock, net.links);
    doc->m_topoHeader.dwNodeCount = static_cast<DWORD>(net.nodes.size());
    doc->m_topoHeader.dwLinkBytes = static_cast<DWORD>(net.links.size() * sizeof(TOPO_LINK));
    doc->m_header.dwLineCount = net.lines;
    doc->LinksChanged();
    return doc;
}

struct EdgeWeight {
    double weight;
};
using BoostGraph = boost::compressed_sparse_row_graph<boost::directedS, boost::no_property, EdgeWeight>;

// Every link with bit 0 is an edge from its node to its target.
std::unique_ptr<BoostGraph> BuildBoostGraph(const Network& net)
{
    std::vector<std::pair<std::size_t, std::size_t>> edges;
    std::vector<EdgeWeight> weights;
    for (std::size_t u = 0; u < net.nodes.size(); ++u) {
        const TOPO_NODE& node = net.nodes[u];
        for (DWORD k = 0; k < node.dwLinkCount; ++k) {
            const TOPO_LINK& link = net.links[node.dwFirstLink + k];
            if (link.wDirection & DIR_FORWARD) {
                edges.emplace_back(u, link.dwTarget);
                weights.push_back({link.dCost});
            }
        }
    }
    return std::make_unique<BoostGraph>(boost::edges_are_sorted, edges.begin(), edges.end(), weights.begin(),
                                        net.nodes.size());
}

struct StopAtTarget : boost::default_dijkstra_visitor {
    std::size_t target;
    explicit StopAtTarget(std::size_t t) : target(t) {}
    template <class Vertex, class Graph>
    void examine_vertex(Vertex v, const Graph&)
    {
        if (v == target)
            throw Found{};
    }
    struct Found {};
};

class BoostDijkstra {
public:
    explicit BoostDijkstra(const BoostGraph& graph)
        : m_graph(graph), m_distance(num_vertices(graph)), m_pred(num_vertices(graph))
    {
    }
    double Run(std::size_t a, std::size_t b)
    {
        try {
            boost::dijkstra_shortest_paths(
                m_graph, a,
                boost::predecessor_map(boost::make_iterator_property_map(m_pred.begin(), boost::get(boost::vertex_index, m_graph)))
                    .distance_map(boost::make_iterator_property_map(m_distance.begin(), boost::get(boost::vertex_index, m_graph)))
                    .weight_map(boost::get(&EdgeWeight::weight, m_graph))
                    .visitor(StopAtTarget(b)));
        } catch (StopAtTarget::Found&) {
        }
        return m_distance[b];
    }

private:
    const BoostGraph& m_graph;
    std::vector<double> m_distance;
    std::vector<std::size_t> m_pred;
};

// A road graph to search, as the program holds it and as Boost does.
struct City {
    Network net;
    std::unique_ptr<CTopoLayerProcessDoc> doc;
    std::unique_ptr<BoostGraph> boost;
};

City& TheGrid()
{
    static City city = [] {
        City c;
        c.net = BuildNetwork(CitySide);
        c.doc = LoadNetwork(c.net);
        c.boost = BuildBoostGraph(c.net);
        return c;
    }();
    return city;
}

// The delivered map of Gothenburg, opened as the program opens it.
City& TheMap()
{
    static City city = [] {
        City c;
        c.doc = std::make_unique<CTopoLayerProcessDoc>();
        const std::string path = std::string(TOVRIN_SOURCE_DIR) + "/maps/gothenburg/streets.glt";
        if (!c.doc->OnOpenDocument(path.c_str()) || c.doc->GetNodeCount() == 0)
            std::abort();
        CMemBlock::Lock(&c.doc->m_nodeBlock);
        CMemBlock::Lock(&c.doc->m_linkBlock);
        const auto* nodes = CMemBlock::GetPointerAs<TOPO_NODE>(&c.doc->m_nodeBlock);
        const auto* links = CMemBlock::GetPointerAs<TOPO_LINK>(&c.doc->m_linkBlock);
        c.net.nodes.assign(nodes, nodes + c.doc->GetNodeCount());
        c.net.links.assign(links, links + c.doc->GetLinkCount());
        CMemBlock::Unlock(&c.doc->m_nodeBlock);
        CMemBlock::Unlock(&c.doc->m_linkBlock);
        c.boost = BuildBoostGraph(c.net);
        return c;
    }();
    return city;
}

City& CityOf(const benchmark::State& state) { return state.range(0) == 0 ? TheGrid() : TheMap(); }

std::vector<std::pair<DWORD, DWORD>> RandomPairs(DWORD nodes, int count, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<DWORD> pick(0, nodes - 1);
    std::vector<std::pair<DWORD, DWORD>> pairs;
    while (static_cast<int>(pairs.size()) < count) {
        const DWORD a = pick(rng), b = pick(rng);
        if (a != b)
            pairs.emplace_back(a, b);
    }
    return pairs;
}

template <class F>
double Time(F f)
{
    const auto start = Clock::now();
    f();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double ShortestPathEx(CTopoLayerProcessDoc& doc, DWORD a, DWORD b)
{
    CDWordArray path;
    double cost = 0.0;
    doc.FindShortestPathEx(a, b, &path, &cost);
    benchmark::DoNotOptimize(path.GetData());
    return cost;
}

void Report(benchmark::State& state, const char* first, double a, const char* second, double b)
{
    state.counters[first] = a * 1e6;
    state.counters[second] = b * 1e6;
    state.counters["ratio"] = a / b;
}

// Random pairs with a route between them (the map has one-way ends and
// pieces of its own).
std::vector<std::pair<DWORD, DWORD>> RoutedPairs(City& city, int count, unsigned seed)
{
    BoostDijkstra boost(*city.boost);
    std::vector<std::pair<DWORD, DWORD>> pairs;
    for (unsigned round = 0; static_cast<int>(pairs.size()) < count; ++round)
        for (const auto& pair : RandomPairs(static_cast<DWORD>(city.net.nodes.size()), count, seed + round))
            if (static_cast<int>(pairs.size()) < count && boost.Run(pair.first, pair.second) < DBL_MAX)
                pairs.push_back(pair);
    return pairs;
}

void BM_ShortestPathVsBoost(benchmark::State& state)
{
    City& city = CityOf(state);
    const auto pairs = RoutedPairs(city, 400, 17);
    BoostDijkstra boost(*city.boost);
    ShortestPathEx(*city.doc, pairs[0].first, pairs[0].second); // arrays grown once
    for (auto _ : state) {
        std::vector<double> ours, theirs;
        int longer = 0;
        for (const auto& [a, b] : pairs) {
            double found = 0.0, best = 0.0;
            ours.push_back(Time([&] { found = ShortestPathEx(*city.doc, a, b); }));
            theirs.push_back(Time([&] { best = boost.Run(a, b); }));
            // Sums in another order differ in their last bits; only a longer
            // route counts.
            longer += found > best * (1.0 + 1e-9) ? 1 : 0;
        }
        Report(state, "fast_median_us", Median(ours), "boost_median_us", Median(theirs));
        state.counters["longer_routes"] = longer;
        state.counters["fast_form"] = city.doc->GetLastSearchForm() == RouteSearchForm::Automatic;
        state.SetIterationTime(std::accumulate(ours.begin(), ours.end(), 0.0));
    }
}

void BM_LiteralVsFast(benchmark::State& state)
{
    const Network net = BuildNetwork(CutSide);
    auto doc = LoadNetwork(net);
    const auto pairs = RandomPairs(static_cast<DWORD>(net.nodes.size()), 7, 5);
    ShortestPathEx(*doc, pairs[0].first, pairs[0].second);
    for (auto _ : state) {
        std::vector<double> literal, fast;
        for (const auto& [a, b] : pairs) {
            doc->SetSearchForm(RouteSearchForm::Literal);
            literal.push_back(Time([&] { ShortestPathEx(*doc, a, b); }));
            doc->SetSearchForm(RouteSearchForm::Automatic);
            fast.push_back(Time([&] { ShortestPathEx(*doc, a, b); }));
        }
        Report(state, "literal_median_us", Median(literal), "fast_median_us", Median(fast));
        state.SetIterationTime(std::accumulate(literal.begin(), literal.end(), 0.0));
    }
}

void BM_BestOrderVsShortest(benchmark::State& state)
{
    City& city = CityOf(state);
    const DWORD nodes = static_cast<DWORD>(city.net.nodes.size());
    const auto pairs = RoutedPairs(city, 200, 23);
    // Sets of 6 distinct stops, every one reachable from every other.
    BoostDijkstra boost(*city.boost);
    std::mt19937 rng(31);
    std::uniform_int_distribution<DWORD> pick(0, nodes - 1);
    std::vector<std::vector<DWORD>> stopSets;
    while (stopSets.size() < 40) {
        std::vector<DWORD> stops;
        while (stops.size() < 6) {
            const DWORD s = pick(rng);
            if (std::find(stops.begin(), stops.end(), s) == stops.end())
                stops.push_back(s);
        }
        bool routed = true;
        for (DWORD from : stops)
            for (DWORD to : stops)
                routed = routed && (from == to || boost.Run(from, to) < DBL_MAX);
        if (routed)
            stopSets.push_back(stops);
    }
    for (auto _ : state) {
        // Each best order is followed by five single shortest paths, so
        // that both see the machine alike.
        std::vector<double> best, single;
        for (std::size_t i = 0; i < stopSets.size(); ++i) {
            RoutePositionArray positions;
            for (DWORD s : stopSets[i])
                positions.Add(ROUTE_POSITION{ROUTE_AGENT, static_cast<LONG>(s), -1, 0.0, 0.0});
            best.push_back(Time([&] {
                CDWordArray path;
                double cost = 0.0;
                city.doc->FindMultiStopRoute(positions, &path, &cost);
                benchmark::DoNotOptimize(path.GetData());
            }));
            for (std::size_t k = 0; k < 5; ++k) {
                const auto& [a, b] = pairs[5 * i + k];
                single.push_back(Time([&] { ShortestPathEx(*city.doc, a, b); }));
            }
        }
        Report(state, "best_order_median_us", Median(best), "shortest_median_us", Median(single));
        state.counters["fast_form"] = city.doc->GetLastSearchForm() == RouteSearchForm::Automatic;
        state.SetIterationTime(std::accumulate(best.begin(), best.end(), 0.0));
    }
}

} // namespace

// Argument 0: the generated grid city; 1: the delivered map of Gothenburg.
BENCHMARK(BM_ShortestPathVsBoost)->Arg(0)->Arg(1)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LiteralVsFast)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BestOrderVsShortest)->Arg(0)->Arg(1)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

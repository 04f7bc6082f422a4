// The fast form of every route search against its literal form on many
// random graphs: small integer costs and grids of equal street lengths (so
// that ties are frequent), one-way, closed and parallel streets, loops,
// temporary positions on lines, streets whose direction changed after a
// search, starts equal to ends. Paths, the bits of
// costs, chosen targets and reached lines must be the same.

#include "routing/CTopoLayerProcessDoc.h"
#include "routing/RouteGraph.h"

#include "engine/blocks/BlockLock.h"
#include "engine/geometry/units.h"

#include "tests/support/TempDir.h"
#include "tests/support/TopologyFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <random>
#include <vector>

namespace {

struct Outcome {
    BOOL found = FALSE;
    std::vector<DWORD> path;
    uint64_t costBits = 0;
    DWORD chosen = 0;
    std::vector<uint8_t> vertices;

    bool operator==(const Outcome& o) const
    {
        return found == o.found && path == o.path && costBits == o.costBits && chosen == o.chosen
               && vertices == o.vertices;
    }
};

std::ostream& operator<<(std::ostream& out, const Outcome& o)
{
    double cost;
    std::memcpy(&cost, &o.costBits, sizeof cost);
    out << (o.found ? "found" : "none") << ", cost " << cost << ", chosen " << o.chosen << ", path";
    for (DWORD node : o.path)
        out << ' ' << node;
    return out << ", " << o.vertices.size() << " vertex bytes";
}

Outcome Of(BOOL found, const CDWordArray& path, double cost, DWORD chosen = 0)
{
    Outcome o;
    o.found = found;
    o.path.assign(path.begin(), path.end());
    std::memcpy(&o.costBits, &cost, sizeof cost);
    o.chosen = chosen;
    return o;
}

enum class Kind {
    IntegerCosts, // random streets with costs 1 to 3
    Grid,         // streets between grid neighbours, cost = length 10
    OddCosts,     // some costs of 0 and -1: the literal form alone, except the relation
};

class Differential : public ::testing::Test {
protected:
    // Runs a search once literally and once in the automatic form; the
    // results must agree.
    void Compare(const char* what, const std::function<Outcome()>& search, bool fastExpected)
    {
        doc->SetSearchForm(RouteSearchForm::Literal);
        const Outcome literal = search();
        ASSERT_EQ(doc->GetLastSearchForm(), RouteSearchForm::Literal);
        doc->SetSearchForm(RouteSearchForm::Automatic);
        const Outcome fast = search();
        const bool ranFast = doc->GetLastSearchForm() == RouteSearchForm::Automatic;
        if (fastExpected) {
            EXPECT_TRUE(ranFast) << what << " on graph " << graph;
        }
        fastRuns += ranFast ? 1 : 0;
        foundRuns += literal.found && !literal.path.empty() ? 1 : 0;
        ++comparisons;
        ASSERT_EQ(fast, literal) << what << " on graph " << graph;
    }

    int Pick(int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); }

    void AddStreet(int a, int b, const std::vector<CDoublePoint>& via, std::optional<double> cost = {})
    {
        static const WORD directions[] = {3, 3, 3, 3, 1, 2, 1, 2, 0};
        roads.AddStreet(a, b, directions[Pick(9)], cost, via);
    }

    void Build(Kind kind)
    {
        roads = TopologyFixture();
        if (kind == Kind::Grid) {
            const int side = 3 + Pick(5);
            for (int r = 0; r < side; ++r)
                for (int c = 0; c < side; ++c)
                    roads.AddNode(10.0 * c, 10.0 * r);
            for (int r = 0; r < side; ++r)
                for (int c = 0; c < side; ++c) {
                    const int here = r * side + c;
                    if (c + 1 < side && Pick(6) != 0)
                        AddStreet(here, here + 1, {});
                    if (r + 1 < side && Pick(6) != 0)
                        AddStreet(here, here + side, {});
                }
            return;
        }
        const int nodes = 6 + Pick(30);
        std::vector<int> cells(100);
        for (int i = 0; i < 100; ++i)
            cells[static_cast<std::size_t>(i)] = i;
        std::shuffle(cells.begin(), cells.end(), rng);
        for (int i = 0; i < nodes; ++i)
            roads.AddNode(10.0 * (cells[static_cast<std::size_t>(i)] % 10), 10.0 * (cells[static_cast<std::size_t>(i)] / 10));
        const int streets = nodes + Pick(2 * nodes);
        for (int k = 0; k < streets; ++k) {
            const int a = Pick(nodes);
            const int b = Pick(nodes);
            const CDoublePoint p = roads.NodePoint(a), q = roads.NodePoint(b);
            std::vector<CDoublePoint> via;
            if (a == b)
                via = {{p.x + 3, p.y + 4}, {p.x - 3, p.y + 4}}; // a loop
            else if (Pick(3) == 0)
                via = {{(p.x + q.x) / 2 + 2, (p.y + q.y) / 2 + 1}};
            double cost = 1 + Pick(3);
            if (kind == Kind::OddCosts && Pick(5) == 0)
                cost = -1.0 + Pick(2);
            AddStreet(a, b, via, cost);
        }
    }

    // Positions on lines: the middle of a segment mostly, now and then an
    // inner vertex or a line's end (whose piece has length 0).
    void AddLinePositions(int count)
    {
        for (int i = 0; i < count && roads.StreetCount() > 0; ++i) {
            const int line = Pick(roads.StreetCount());
            const std::vector<CDoublePoint>& p = roads.StreetPoints(line);
            const int segment = Pick(static_cast<int>(p.size()) - 1);
            CDoublePoint at{(p[segment].x + p[segment + 1].x) / 2, (p[segment].y + p[segment + 1].y) / 2};
            const int place = Pick(12);
            if (place == 0 && p.size() > 2)
                at = p[1];
            else if (place == 1)
                at = p.back();
            positions.Add(ROUTE_POSITION{ROUTE_AGENT, -1, line, at.x, at.y});
        }
    }

    // A few streets given new directions, as Change Direction gives them,
    // after the searches have read the graph.
    void TurnSomeStreets()
    {
        std::vector<OBJECT_RECORD> lines;
        {
            BlockLock block(&doc->m_blocks[BLOCK_LINES]);
            lines.assign(block.As<OBJECT_RECORD>(), block.As<OBJECT_RECORD>() + doc->GetLineCount());
        }
        for (int i = 0; i < 3 && !lines.empty(); ++i) {
            const OBJECT_RECORD& line = lines[static_cast<std::size_t>(Pick(static_cast<int>(lines.size())))];
            const int bits = Pick(4);
            doc->SetLineDirection(line.dwFromNode, line.dwToNode, line.dwId, bits & 1, bits >> 1);
        }
    }

    // Any node of the graph the searches see, temporary ones included.
    DWORD AnyNode()
    {
        const DWORD temporary = doc->m_tempNodeBlock.m_dwUsedSize / sizeof(TOPO_NODE);
        return static_cast<DWORD>(Pick(static_cast<int>(doc->GetNodeCount() + temporary)));
    }

    // With distinct, the stops lie on distinct nodes as far as the graph
    // has them.
    void Stops(RoutePositionArray& stops, int count, bool roundTrip, bool distinct = false)
    {
        stops.RemoveAll();
        std::vector<LONG> taken;
        for (int i = 0; i < count; ++i) {
            LONG node = static_cast<LONG>(AnyNode());
            for (int tries = 0; distinct && tries < 20 && std::count(taken.begin(), taken.end(), node); ++tries)
                node = static_cast<LONG>(AnyNode());
            taken.push_back(node);
            stops.Add(ROUTE_POSITION{ROUTE_AGENT, node, -1, 0, 0});
        }
        if (roundTrip)
            stops.Add(stops[0]);
    }

    void RunSearches()
    {
        const bool positive = doc->LinkCostsPositive(true);
        CDWordArray path;
        double cost = 0;
        for (int q = 0; q < 12; ++q) {
            const DWORD a = AnyNode();
            const DWORD b = q % 4 == 0 ? a : AnyNode();
            Compare("shortest path", [&] {
                path.RemoveAll();
                const BOOL ok = doc->FindShortestPathEx(a, b, &path, &cost);
                return Of(ok, path, cost);
            }, positive && a != b);
        }
        for (int q = 0; q < 3; ++q) {
            const DWORD a = static_cast<DWORD>(Pick(static_cast<int>(doc->GetNodeCount())));
            const DWORD b = static_cast<DWORD>(Pick(static_cast<int>(doc->GetNodeCount())));
            Compare("base shortest path", [&] {
                path.RemoveAll();
                cost = 0;
                const BOOL ok = doc->FindShortestPath(a, b, &path, &cost);
                return Of(ok, path, cost);
            }, false);
        }
        RoutePositionArray stops;
        // Distinct stops let the fast form run; without a round trip it
        // leaves out the routes no order reads (and must still fail where
        // one of them is missing: one-way streets make that common).
        for (int q = 0; q < 8; ++q) {
            Stops(stops, 3 + Pick(4), q % 4 >= 2, q % 2 == 0);
            BOOL last = FALSE;
            Compare("best order", [&] {
                path.RemoveAll();
                last = doc->FindMultiStopRoute(stops, &path, &cost);
                return Of(last, path, cost);
            }, false);
            if (doc->GetLastSearchForm() == RouteSearchForm::Automatic)
                ++(stops[0].nNode == stops[stops.GetSize() - 1].nNode ? roundRuns : last ? openFound : openFailed);
        }
        for (int q = 0; q < 6; ++q) {
            Stops(stops, 2 + Pick(4), false);
            const bool toOne = q % 2 == 1;
            Compare(toOne ? "nearest N to 1" : "nearest 1 to N", [&] {
                path.RemoveAll();
                DWORD chosen = 0xdead;
                const BOOL ok = toOne ? doc->FindNearestNToOne(stops, &chosen, &path, &cost)
                                      : doc->FindNearestOneToN(stops, &chosen, &path, &cost);
                return Of(ok, path, cost, chosen);
            }, positive);
        }
        for (int q = 0; q < 4; ++q) {
            const int node = static_cast<int>(AnyNode());
            const BOOL out = Pick(4) != 0, in = Pick(2) != 0;
            const DWORD level = static_cast<DWORD>(Pick(4));
            const double length = 5.0 * Pick(12);
            const bool hasLinks = RouteGraph(*doc, true).Node(static_cast<DWORD>(node)).dwLinkCount != 0;
            Compare("relation by distance", [&] {
                VertexArray reached;
                Outcome o;
                o.found = doc->ReachByDistance(node, out, in, level, length, &reached, UNIT_METRE);
                const uint8_t* bytes = reinterpret_cast<const uint8_t*>(reached.GetData());
                o.vertices.assign(bytes, bytes + reached.GetSize() * sizeof(GRAPHIC_VERTEX));
                return o;
            }, hasLinks);
        }
    }

    std::mt19937 rng;
    TempDir dir;
    TopologyFixture roads;
    std::unique_ptr<CTopoLayerProcessDoc> doc;
    RoutePositionArray positions;
    int graph = 0;
    int comparisons = 0;
    int fastRuns = 0;
    int foundRuns = 0;
    int openFound = 0; // fast best orders without a round trip, found and not
    int openFailed = 0;
    int roundRuns = 0; // fast round trips
};

} // namespace

TEST_F(Differential, FastFormsGiveTheLiteralResults)
{
    for (graph = 0; graph < 300; ++graph) {
        rng.seed(7000u + static_cast<unsigned>(graph));
        const Kind kind = graph % 6 == 5 ? Kind::OddCosts : graph % 2 ? Kind::Grid : Kind::IntegerCosts;
        Build(kind);
        doc = roads.SaveAndOpen(dir.File("roads.glt"));
        ASSERT_TRUE(doc) << graph;
        if (doc->GetNodeCount() == 0)
            continue;
        // The base graph alone, then with positions spliced in.
        positions.RemoveAll();
        RunSearches();
        AddLinePositions(1 + Pick(4));
        doc->InsertRoutePositions(&positions);
        RunSearches();
        doc->RemoveRoutePositions(&positions);
        TurnSomeStreets();
        RunSearches();
        if (HasFatalFailure())
            return;
    }
    // The comparisons must have exercised the fast forms on real routes.
    EXPECT_GT(fastRuns, comparisons / 2);
    EXPECT_GT(foundRuns, comparisons / 4);
    EXPECT_GT(openFound, 100);
    EXPECT_GT(openFailed, 50);
    EXPECT_GT(roundRuns, 100);
}

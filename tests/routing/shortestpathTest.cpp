#include "routing/shortestpath.h"

#include "tests/routing/RouteSearchTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class ShortestPath : public RouteSearchTest {
protected:
    BOOL Find(DWORD a, DWORD b)
    {
        path.RemoveAll();
        cost = -1.0;
        return doc->FindShortestPath(a, b, &path, &cost);
    }
    BOOL FindEx(DWORD a, DWORD b)
    {
        path.RemoveAll();
        cost = -1.0;
        return doc->FindShortestPathEx(a, b, &path, &cost);
    }
    CDWordArray path;
    double cost = 0.0;
};

using Path = std::vector<DWORD>;

} // namespace

TEST_P(ShortestPath, ASingleLineJoinsAtOnce)
{
    const int a = roads.AddNode(0, 0), b = roads.AddNode(5, 0);
    roads.AddStreet(a, b);
    Open();
    ASSERT_TRUE(Find(a, b));
    EXPECT_EQ(Nodes(path), (Path{0, 1}));
    EXPECT_EQ(cost, 5.0);
    EXPECT_EQ(doc->GetLastSearchForm(), GetParam());
}

TEST_P(ShortestPath, TheCheaperOfTwoParallelLinesIsTaken)
{
    const int a = roads.AddNode(0, 0), b = roads.AddNode(3, 0);
    roads.AddStreet(a, b, DIR_FORWARD | DIR_BACKWARD, 4.0, {{1.5, 1}});
    roads.AddStreet(a, b, DIR_FORWARD | DIR_BACKWARD, 3.0);
    Open();
    ASSERT_TRUE(Find(a, b));
    EXPECT_EQ(cost, 3.0);
    ASSERT_TRUE(Find(b, a));
    EXPECT_EQ(cost, 3.0);
}

TEST_P(ShortestPath, AOneWayLineIsTravelledOnlyWithIt)
{
    const int a = roads.AddNode(0, 0), b = roads.AddNode(5, 0);
    roads.AddStreet(b, a, DIR_FORWARD); // bit 0 at b's side: travel b to a
    Open();
    EXPECT_FALSE(Find(a, b));
    EXPECT_EQ(cost, 0.0);
    EXPECT_TRUE(path.GetSize() == 0);
    ASSERT_TRUE(Find(b, a));
    EXPECT_EQ(Nodes(path), (Path{1, 0}));
}

TEST_P(ShortestPath, OfEqualAlternativesTheOneMetFirstWins)
{
    // Two routes of cost 2 from a to b, through x and through y; the links
    // of a and b come in the order of their streets.
    for (bool xFirst : {true, false}) {
        SCOPED_TRACE(xFirst);
        roads = TopologyFixture();
        const int a = roads.AddNode(0, 0), x = roads.AddNode(1, 1), y = roads.AddNode(1, -1), b = roads.AddNode(2, 0);
        const std::vector<int> order = xFirst ? std::vector<int>{x, y} : std::vector<int>{y, x};
        for (int via : order)
            roads.AddStreet(a, via, DIR_FORWARD | DIR_BACKWARD, 1.0);
        for (int via : order)
            roads.AddStreet(via, b, DIR_FORWARD | DIR_BACKWARD, 1.0);
        Open();
        ASSERT_TRUE(Find(a, b));
        EXPECT_EQ(Nodes(path), (Path{DWORD(a), DWORD(xFirst ? x : y), DWORD(b)}));
        EXPECT_EQ(cost, 2.0);
    }
}

TEST_P(ShortestPath, ALineServesOneSearchOnly)
{
    // From a round back to a: over the one line there is no way back.
    const int a = roads.AddNode(0, 0), b = roads.AddNode(5, 0);
    roads.AddStreet(a, b);
    Open();
    EXPECT_FALSE(FindEx(a, a));
    EXPECT_EQ(cost, 0.0);
    // The plain search refuses a equal to b at once.
    EXPECT_FALSE(Find(a, a));
    EXPECT_EQ(cost, -1.0);
}

TEST_P(ShortestPath, FromANodeBackToItselfOverOtherLines)
{
    const int a = roads.AddNode(0, 0), b = roads.AddNode(3, 0), c = roads.AddNode(3, 4);
    roads.AddStreet(a, b);
    roads.AddStreet(b, c);
    roads.AddStreet(c, a);
    Open();
    ASSERT_TRUE(FindEx(a, a));
    ASSERT_EQ(path.GetSize(), 4);
    EXPECT_EQ(path[0], DWORD(a));
    EXPECT_EQ(path[3], DWORD(a));
    EXPECT_EQ(cost, 12.0);
}

TEST_P(ShortestPath, ALinkOfCostZeroLeavesItsTargetUnlabelled)
{
    // a-x costs 0, so x keeps label 0 and the backward search from b takes
    // it for its own; the forward search then has only the direct line.
    const int a = roads.AddNode(0, 0), x = roads.AddNode(1, 1), b = roads.AddNode(2, 0);
    roads.AddStreet(a, x, DIR_FORWARD | DIR_BACKWARD, 0.0);
    roads.AddStreet(x, b, DIR_FORWARD | DIR_BACKWARD, 2.0);
    roads.AddStreet(a, b, DIR_FORWARD | DIR_BACKWARD, 5.0);
    Open();
    ASSERT_TRUE(Find(a, b));
    EXPECT_EQ(Nodes(path), (Path{0, 2}));
    EXPECT_EQ(cost, 5.0);
    // Costs of 0 keep every call on the literal form.
    EXPECT_EQ(doc->GetLastSearchForm(), RouteSearchForm::Literal);
}

TEST_P(ShortestPath, NodesThatAreNoneOrBeyondTheGraphAreRefused)
{
    const int a = roads.AddNode(0, 0), b = roads.AddNode(5, 0);
    roads.AddStreet(a, b);
    Open();
    EXPECT_FALSE(Find(0xffffffff, b));
    EXPECT_FALSE(Find(a, 0xffffffff));
    EXPECT_FALSE(Find(a, 2));
    EXPECT_EQ(cost, -1.0);
    EXPECT_FALSE(FindEx(a, 7));
    EXPECT_EQ(cost, 0.0);
    CTopoLayerProcessDoc empty;
    EXPECT_FALSE(empty.FindShortestPath(0, 1, &path, &cost));
}

TEST_P(ShortestPath, APredecessorChainThatCirclesGivesNoRoute)
{
    // Over links of cost 0 the forward search labels x from a, y from x and
    // x again from y, so x and y name each other as predecessors; the
    // backward search from b is held up on the dead end z1 ... z4 meanwhile.
    const int a = roads.AddNode(0, 0), x = roads.AddNode(1, 0), y = roads.AddNode(2, 0), b = roads.AddNode(3, 0);
    roads.AddStreet(a, x, DIR_FORWARD, 0.0);
    roads.AddStreet(x, y, DIR_FORWARD, 0.0);
    roads.AddStreet(y, x, DIR_FORWARD, 0.0, {{1.5, 1}});
    roads.AddStreet(y, b, DIR_FORWARD, 1.0);
    int previous = b;
    for (int i = 1; i <= 4; ++i) {
        const int z = roads.AddNode(3, i);
        roads.AddStreet(z, previous, DIR_FORWARD, 0.0);
        previous = z;
    }
    Open();
    EXPECT_FALSE(Find(a, b));
    EXPECT_EQ(cost, 0.0);
    EXPECT_EQ(path.GetSize(), 0);
}

TEST(ShortestPathForm, TheFastFormStandsAsideWhereLinksAreNotPaired)
{
    // A square of two-way streets; spoilt in two ways, the searches keep to
    // the literal form (and still find the route).
    const struct {
        const char* what;
        std::function<void(TopologyFixture&)> spoil;
        RouteSearchForm expected;
    } rows[] = {
        {"paired", [](TopologyFixture&) {}, RouteSearchForm::Automatic},
        {"a line shared by two streets", [](TopologyFixture& f) { f.links[3].dwLineIndex = 0; },
         RouteSearchForm::Literal},
        {"a link without its link back",
         [](TopologyFixture& f) { --f.nodes[3].dwLinkCount; /* node 3 drops its link to 0 */ },
         RouteSearchForm::Literal},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        TempDir dir;
        TopologyFixture roads;
        for (int i = 0; i < 4; ++i)
            roads.AddNode(i == 1 || i == 2 ? 10 : 0, i >= 2 ? 10 : 0);
        for (int i = 0; i < 4; ++i)
            roads.AddStreet(i, (i + 1) % 4);
        const std::string path = dir.File("roads.glt");
        ASSERT_TRUE(roads.Save(path));
        row.spoil(roads);
        ASSERT_TRUE(roads.WriteTopology(path));
        CTopoLayerProcessDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
        ASSERT_EQ(doc.GetNodeCount(), 4u);
        CDWordArray route;
        double cost = 0;
        EXPECT_TRUE(doc.FindShortestPathEx(0, 2, &route, &cost));
        EXPECT_EQ(cost, 20.0);
        EXPECT_EQ(doc.GetLastSearchForm(), row.expected);
    }
}

INSTANTIATE_TEST_SUITE_P(BothForms, ShortestPath, ::testing::Values(RouteSearchForm::Literal, RouteSearchForm::Automatic),
                         FormName);

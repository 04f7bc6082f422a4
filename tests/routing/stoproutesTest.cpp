// Best order and round trips (CTopoLayerProcessDoc::FindMultiStopRoute),
// with the pairwise stop routes under them.

#include "routing/stoproutes.h"

#include "routing/RouteGraph.h"

#include "engine/blocks/CMemBlock.h"

#include "tests/routing/RouteSearchTest.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <vector>

namespace {

using Path = std::vector<DWORD>;

class BestOrder : public RouteSearchTest {
protected:
    BOOL Find(const std::vector<int>& stops)
    {
        SetPositions(positions, stops);
        path.RemoveAll();
        cost = -1.0;
        return doc->FindMultiStopRoute(positions, &path, &cost);
    }
    // Nodes 0 to count - 1 along the x axis, 10 apart, joined two-way.
    void Street(int count)
    {
        for (int i = 0; i < count; ++i)
            roads.AddNode(10.0 * i, 0);
        for (int i = 0; i + 1 < count; ++i)
            roads.AddStreet(i, i + 1);
    }
    RoutePositionArray positions;
    CDWordArray path;
    double cost = 0.0;
};

} // namespace

TEST_P(BestOrder, OneAgentGivesTheOnlyOrder)
{
    Street(4);
    Open();
    ASSERT_TRUE(Find({0, 2, 3}));
    EXPECT_EQ(Nodes(path), (Path{0, 1, 2, 3}));
    EXPECT_EQ(cost, 30.0);
}

TEST_P(BestOrder, TheCheaperOrderIsTakenWhateverThePickingOrder)
{
    Street(4); // S = 0, B = 1, A = 2, E = 3
    Open();
    ASSERT_TRUE(Find({0, 2, 1, 3}));
    EXPECT_EQ(Nodes(path), (Path{0, 1, 2, 3}));
    EXPECT_EQ(cost, 30.0);
}

TEST_P(BestOrder, ARoundTripReturnsToTheStartThroughEveryAgent)
{
    // A one-way ring 0 -> 1 -> 2 -> 3 -> 0 with a two-way shortcut 0 - 2.
    for (int i = 0; i < 4; ++i)
        roads.AddNode(i == 1 || i == 2 ? 10 : 0, i >= 2 ? 10 : 0);
    for (int i = 0; i < 4; ++i)
        roads.AddStreet(i, (i + 1) % 4, DIR_FORWARD);
    roads.AddStreet(0, 2, DIR_FORWARD | DIR_BACKWARD, 25.0);
    Open();
    // Without an end: start, agents 3 and 1, then the start again.
    ASSERT_TRUE(Find({0, 3, 1, 0}));
    EXPECT_EQ(Nodes(path), (Path{0, 1, 2, 3, 0}));
    EXPECT_EQ(cost, 40.0);
    // With an end, which is permuted like an agent and is followed by the start.
    ASSERT_TRUE(Find({0, 3, 2, 0}));
    EXPECT_EQ(Nodes(path), (Path{0, 1, 2, 3, 0}));
    EXPECT_EQ(cost, 40.0);
}

TEST_P(BestOrder, AnAgentThatCannotBeReachedFailsTheRoute)
{
    Street(3);
    roads.AddNode(50, 50); // 3, without streets
    roads.AddNode(60, 50); // 4
    roads.AddStreet(3, 4, DIR_FORWARD);
    Open();
    EXPECT_FALSE(Find({0, 3, 2}));
    EXPECT_EQ(cost, 0.0);
    EXPECT_EQ(path.GetSize(), 0);
    EXPECT_FALSE(Find({0, 4, 2}));
}

TEST_P(BestOrder, AnEndThatCannotReachTheStartFailsTheRoute)
{
    // Start 0, agents 1 and 2, end 3 on one-way streets: every leg an order
    // takes exists, but no way leads from the end back to the others.
    for (int i = 0; i < 4; ++i)
        roads.AddNode(10.0 * i, 0);
    roads.AddStreet(0, 1, DIR_FORWARD);
    roads.AddStreet(1, 2);
    roads.AddStreet(2, 3, DIR_FORWARD);
    Open();
    EXPECT_FALSE(Find({0, 1, 2, 3}));
    EXPECT_EQ(cost, 0.0);
    roads.AddStreet(3, 0, DIR_FORWARD, 100.0, {{15, 30}});
    Open();
    ASSERT_TRUE(Find({0, 1, 2, 3}));
    EXPECT_EQ(Nodes(path), (Path{0, 1, 2, 3}));
}

TEST_P(BestOrder, OfEquallyCheapOrdersTheFirstInExchangeOrderWins)
{
    // A square S(0) A(1) E(2) B(3): S A B E and S B A E both cost 40.
    roads.AddNode(0, 0);
    roads.AddNode(10, 0);
    roads.AddNode(10, 10);
    roads.AddNode(0, 10);
    for (int i = 0; i < 4; ++i)
        roads.AddStreet(i, (i + 1) % 4);
    Open();
    for (const std::vector<int>& stops : {std::vector<int>{0, 1, 3, 2}, std::vector<int>{0, 3, 1, 2}}) {
        ASSERT_TRUE(Find(stops));
        EXPECT_EQ(cost, 40.0);
        ASSERT_GE(path.GetSize(), 2);
        EXPECT_EQ(path[1], DWORD(stops[1])) << "the agent picked first comes first";
    }
}

TEST_P(BestOrder, MoreStopsThanTheRouteViewPlacesAreRefused)
{
    Street(12);
    Open();
    ASSERT_TRUE(Find({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0}));   // 10 positions and the return
    EXPECT_EQ(cost, 180.0);
    EXPECT_FALSE(Find({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11})); // no input runs for hours
    EXPECT_EQ(cost, 0.0);
    EXPECT_FALSE(Find({0, -1, 3}));
    EXPECT_FALSE(Find({0, 12, 3}));
}

TEST_P(BestOrder, ALinkOfCostZeroOutOfAStopDoesNotHoldItsSearch)
{
    // The link to the spur 4 keeps label 0.0 (none) at its end; it is not
    // taken again and again.
    Street(4);
    roads.AddNode(0, 10);
    roads.AddStreet(0, 4, DIR_FORWARD | DIR_BACKWARD, 0.0);
    Open();
    ASSERT_TRUE(Find({0, 2, 3}));
    EXPECT_EQ(Nodes(path), (Path{0, 1, 2, 3}));
    EXPECT_EQ(cost, 30.0);
    EXPECT_EQ(doc->GetLastSearchForm(), RouteSearchForm::Literal);
}

TEST_P(BestOrder, StopRoutesJoinEveryOrderedPair)
{
    // The pairwise routes themselves, on a street with a one-way part.
    Street(3);
    roads.AddStreet(2, 0, DIR_FORWARD, 5.0, {{10, 10}});
    Open();
    RouteGraph graph(*doc, true);
    StopRoutes routes;
    const std::vector<DWORD> stops{0, 1, 2};
    const BOOL found = GetParam() == RouteSearchForm::Literal
                           ? FindStopRoutesLiteral(graph, doc->Workspace(), stops, &routes)
                           : FindStopRoutesFast(graph, doc->Workspace(), stops, &routes);
    ASSERT_TRUE(found);
    const double expected[3][3] = {{0, 10, 20}, {10, 0, 10}, {5, 10, 0}};
    for (int s = 0; s < 3; ++s)
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(routes.Distance(s, j), expected[s][j]) << s << " to " << j;
    EXPECT_EQ(routes.Path(2, 0), (Path{2, 0}));
    EXPECT_EQ(routes.Path(0, 2), (Path{0, 1, 2}));
}

// Whether the searches may treat reaching as plain reachability: paired
// links with exchanged direction bits and costs that cannot add up to
// infinity.
TEST(RouteGraphReach, NeedsMirroredDirectionsAndBoundedCosts)
{
    TempDir dir;
    TopologyFixture roads;
    roads.AddNode(0, 0);
    roads.AddNode(10, 0);
    roads.AddNode(20, 0);
    roads.AddStreet(0, 1, DIR_FORWARD);
    roads.AddStreet(1, 2);
    auto doc = roads.SaveAndOpen(dir.File("roads.glt"));
    ASSERT_TRUE(doc);
    EXPECT_TRUE(RouteGraph(*doc, true).ReachPlain());
    auto changeFirstLink = [&](auto change) {
        CMemBlock::Lock(&doc->m_linkBlock);
        change(CMemBlock::GetPointerAs<TOPO_LINK>(&doc->m_linkBlock)[0]);
        CMemBlock::Unlock(&doc->m_linkBlock);
        doc->LinksChanged();
    };
    const TOPO_LINK kept = [&] {
        TOPO_LINK copy{};
        changeFirstLink([&](TOPO_LINK& link) { copy = link; });
        return copy;
    }();
    changeFirstLink([](TOPO_LINK& link) { link.wDirection = DIR_FORWARD | DIR_BACKWARD; });
    EXPECT_FALSE(RouteGraph(*doc, true).ReachPlain());
    changeFirstLink([&](TOPO_LINK& link) { link = kept; });
    EXPECT_TRUE(RouteGraph(*doc, true).ReachPlain());
    changeFirstLink([](TOPO_LINK& link) { link.dCost = DBL_MAX / 4; });
    EXPECT_FALSE(RouteGraph(*doc, true).ReachPlain());
}

// A direction set on a line is seen by the test at once, whichever way it
// turns out.
TEST(RouteGraphReach, FollowsDirectionsSetOnALine)
{
    TempDir dir;
    TopologyFixture roads;
    roads.AddNode(0, 0);
    roads.AddNode(10, 0);
    roads.AddNode(20, 0);
    roads.AddStreet(0, 1);
    roads.AddStreet(1, 2);
    auto doc = roads.SaveAndOpen(dir.File("roads.glt"));
    ASSERT_TRUE(doc);
    CMemBlock::Lock(&doc->m_linkBlock);
    const DWORD street = CMemBlock::GetPointerAs<TOPO_LINK>(&doc->m_linkBlock)[0].dwLineId;
    CMemBlock::Unlock(&doc->m_linkBlock);
    ASSERT_TRUE(RouteGraph(*doc, true).ReachPlain());

    // Both ends named: the links stay each other's mirror.
    doc->SetLineDirection(0, 1, street, 1, 0);
    EXPECT_TRUE(RouteGraph(*doc, true).ReachPlain());
    // An end that has no link over the line (as a line record naming the
    // wrong node gives): only the first link changes.
    doc->SetLineDirection(0, 2, street, 1, 1);
    EXPECT_FALSE(RouteGraph(*doc, true).ReachPlain());
    // Setting both ends again mirrors them again.
    doc->SetLineDirection(0, 1, street, 0, 1);
    EXPECT_TRUE(RouteGraph(*doc, true).ReachPlain());
}

INSTANTIATE_TEST_SUITE_P(BothForms, BestOrder, ::testing::Values(RouteSearchForm::Literal, RouteSearchForm::Automatic),
                         FormName);

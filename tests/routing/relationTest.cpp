// What is reachable from a node within a number of steps or a distance.

#include "routing/relation.h"

#include "engine/geometry/units.h"

#include "tests/routing/RouteSearchTest.h"
#include "tests/support/ByValue.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The line indexes of a result: the line whose first vertex opens each run.
// A road here is a straight street, so every run is two vertices and a
// separator.
class Relation : public RouteSearchTest {
protected:
    // O in the middle; O -> E one-way east (10), N - O two-way north (20),
    // W -> O one-way from the west (30); E -> F further east (40).
    void SetUp() override
    {
        roads.AddNode(0, 0);   // O
        roads.AddNode(10, 0);  // E
        roads.AddNode(0, 20);  // N
        roads.AddNode(-30, 0); // W
        roads.AddNode(50, 0);  // F
        roads.AddStreet(O, E, DIR_FORWARD);
        roads.AddStreet(N, O);
        roads.AddStreet(W, O, DIR_FORWARD);
        roads.AddStreet(E, F, DIR_FORWARD);
    }
    std::vector<int> Listed() const
    {
        std::vector<int> lines;
        for (int i = 0; i + 2 < result.GetSize(); i += 3) {
            const GRAPHIC_VERTEX& first = result[i];
            for (int k = 0; k < 4; ++k)
                if (first.x == start[k][0] && first.y == start[k][1])
                    lines.push_back(k);
        }
        return lines;
    }
    static constexpr int O = 0, E = 1, N = 2, W = 3, F = 4;
    static constexpr double start[4][2] = {{0, 0}, {0, 20}, {-30, 0}, {10, 0}};
    VertexArray result;
};

using Lines = std::vector<int>;

} // namespace

TEST_P(Relation, OneStepOutTakesTheLinesLeavingTheNode)
{
    CTopoLayerProcessDoc& d = Open();
    ASSERT_TRUE(d.ReachBySteps(O, TRUE, FALSE, 1, &result));
    EXPECT_EQ(Listed(), (Lines{0, 1}));
    // Each run ends in a separator of flags 1 at the run's first point.
    ASSERT_EQ(result.GetSize(), 6);
    EXPECT_EQ(result[2].wFlags, 1);
    EXPECT_EQ(ByValue(result[2].x), 0.0);
    EXPECT_EQ(ByValue(result[5].x), 0.0);
    EXPECT_EQ(ByValue(result[5].y), 20.0);
    // Appended to; two steps go on to F.
    ASSERT_TRUE(d.ReachBySteps(O, TRUE, FALSE, 2, &result));
    EXPECT_EQ(Listed(), (Lines{0, 1, 0, 1, 3}));
}

TEST_P(Relation, ComingInFollowsTheLinksTowardsTheNode)
{
    CTopoLayerProcessDoc& d = Open();
    ASSERT_TRUE(d.ReachBySteps(O, FALSE, TRUE, 5, &result));
    EXPECT_EQ(Listed(), (Lines{1, 2}));
    result.RemoveAll();
    ASSERT_TRUE(d.ReachBySteps(O, FALSE, FALSE, 5, &result));
    EXPECT_EQ(result.GetSize(), 0);
    ASSERT_TRUE(d.ReachBySteps(O, TRUE, TRUE, 0, &result));
    EXPECT_EQ(result.GetSize(), 0);
}

TEST_P(Relation, ALineBeyondTheLengthIsNotListed)
{
    CTopoLayerProcessDoc& d = Open();
    ASSERT_TRUE(d.ReachByDistance(O, TRUE, TRUE, 0, 35.0, &result, UNIT_METRE));
    EXPECT_EQ(Listed(), (Lines{0, 1, 2})); // E to F reaches 50
    result.RemoveAll();
    ASSERT_TRUE(d.ReachByDistance(O, TRUE, TRUE, 0, 50.0, &result, UNIT_METRE));
    EXPECT_EQ(Listed(), (Lines{0, 1, 2, 3}));
    result.RemoveAll();
    // One round: only the lines of the origin itself.
    ASSERT_TRUE(d.ReachByDistance(O, TRUE, TRUE, 1, 50.0, &result, UNIT_METRE));
    EXPECT_EQ(Listed(), (Lines{0, 1, 2}));
}

TEST_P(Relation, TheLengthIsConvertedToTheTopologyUnit)
{
    CTopoLayerProcessDoc& d = Open();
    d.m_topoHeader.bUnit = UNIT_KILOMETRE; // costs 10 ... 40 are now kilometres
    ASSERT_TRUE(d.ReachByDistance(O, TRUE, TRUE, 0, 25000.0, &result, UNIT_METRE));
    EXPECT_EQ(Listed(), (Lines{0, 1}));
    result.RemoveAll();
    ASSERT_TRUE(d.ReachByDistance(O, TRUE, TRUE, 0, 100.0, &result, UNIT_METRE)); // 0.1 km
    EXPECT_EQ(result.GetSize(), 0);
}

TEST_P(Relation, APickOnALineReachesItsTwoPiecesFirst)
{
    CTopoLayerProcessDoc& d = Open();
    RoutePositionArray picks;
    picks.Add(ROUTE_POSITION{ROUTE_RELATION, -1, 1, 0, 5}); // on N - O
    d.InsertRoutePositions(&picks);
    ASSERT_EQ(ByValue(picks[0].nNode), 5);
    ASSERT_TRUE(d.ReachBySteps(picks[0].nNode, TRUE, TRUE, 1, &result));
    ASSERT_EQ(result.GetSize(), 6);
    // The piece towards O (from N's end) first, then the piece towards N.
    EXPECT_EQ(ByValue(result[0].y), 20.0);
    EXPECT_EQ(ByValue(result[1].y), 5.0);
    EXPECT_EQ(result[3].y, 5.0);
    EXPECT_EQ(ByValue(result[4].y), 0.0);
    d.RemoveRoutePositions(&picks);
}

TEST_P(Relation, NodesWithoutLinksAndNoNodeGiveFalse)
{
    roads.AddNode(99, 99);
    CTopoLayerProcessDoc& d = Open();
    EXPECT_FALSE(d.ReachBySteps(-1, TRUE, TRUE, 3, &result));
    EXPECT_FALSE(d.ReachBySteps(5, TRUE, TRUE, 3, &result));
    EXPECT_FALSE(d.ReachByDistance(5, TRUE, TRUE, 3, 10.0, &result, UNIT_METRE));
    EXPECT_FALSE(d.ReachByDistance(6, TRUE, TRUE, 3, 10.0, &result, UNIT_METRE));
    EXPECT_EQ(result.GetSize(), 0);
}

TEST_P(Relation, LinksOfNegativeCostDoNotKeepTheDistanceSearchRunning)
{
    // A two-way street of cost -1 away from the origin shortens the
    // distances of its ends round after round; without a bound by rounds
    // that would not end.
    roads = TopologyFixture();
    roads.AddNode(0, 0);
    roads.AddNode(10, 0);
    roads.AddNode(20, 0);
    roads.AddStreet(0, 1, DIR_FORWARD | DIR_BACKWARD, 1.0);
    roads.AddStreet(1, 2, DIR_FORWARD | DIR_BACKWARD, -1.0);
    CTopoLayerProcessDoc& d = Open();
    ASSERT_TRUE(d.ReachByDistance(0, TRUE, TRUE, 0, 5.0, &result, UNIT_METRE));
    EXPECT_EQ(result.GetSize(), 6);
}

INSTANTIATE_TEST_SUITE_P(BothForms, Relation, ::testing::Values(RouteSearchForm::Literal, RouteSearchForm::Automatic),
                         FormName);

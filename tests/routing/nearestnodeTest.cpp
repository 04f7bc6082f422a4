// Nearest node from one to many and from many to one.

#include "routing/nearestnode.h"

#include "tests/routing/RouteSearchTest.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Path = std::vector<DWORD>;

// S in the middle, A 30 to the left, B 20 to the right along one-way
// streets leading away from S, and C 10 below S reached only towards S.
class NearestNode : public RouteSearchTest {
protected:
    void SetUp() override
    {
        roads.AddNode(0, 0);   // S
        roads.AddNode(-30, 0); // A
        roads.AddNode(20, 0);  // B
        roads.AddNode(0, -10); // C
        roads.AddStreet(S, A, DIR_FORWARD);
        roads.AddStreet(S, B, DIR_FORWARD);
        roads.AddStreet(C, S, DIR_FORWARD);
        Open();
    }
    BOOL OneToN(const std::vector<int>& nodes)
    {
        SetPositions(positions, nodes);
        Reset();
        return doc->FindNearestOneToN(positions, &chosen, &path, &cost);
    }
    BOOL NToOne(const std::vector<int>& nodes)
    {
        SetPositions(positions, nodes);
        Reset();
        return doc->FindNearestNToOne(positions, &chosen, &path, &cost);
    }
    void Reset()
    {
        path.RemoveAll();
        chosen = 99;
        cost = -1.0;
    }
    static constexpr int S = 0, A = 1, B = 2, C = 3;
    RoutePositionArray positions;
    CDWordArray path;
    DWORD chosen = 0;
    double cost = 0.0;
};

} // namespace

TEST_P(NearestNode, TheNearerPositionIsChosen)
{
    ASSERT_TRUE(OneToN({S, A, B}));
    EXPECT_EQ(chosen, 1u);
    EXPECT_EQ(Nodes(path), (Path{S, B}));
    EXPECT_EQ(cost, 20.0);
}

TEST_P(NearestNode, OfTwoPositionsOnOneNodeTheFirstIsReported)
{
    ASSERT_TRUE(OneToN({S, B, B}));
    EXPECT_EQ(chosen, 0u);
    // The origin's own node is never reached.
    ASSERT_TRUE(OneToN({S, S, A}));
    EXPECT_EQ(chosen, 1u);
}

TEST_P(NearestNode, ManyToOneTravelsTowardsTheOrigin)
{
    // From the end S: only C can arrive; A and B lie on streets leading away.
    EXPECT_FALSE(NToOne({S, A, B}));
    EXPECT_EQ(cost, 0.0);
    EXPECT_EQ(chosen, 99u);
    EXPECT_EQ(path.GetSize(), 0);
    ASSERT_TRUE(NToOne({S, A, C}));
    EXPECT_EQ(chosen, 1u);
    EXPECT_EQ(Nodes(path), (Path{C, S}));
    EXPECT_EQ(cost, 10.0);
}

TEST_P(NearestNode, WithoutATargetNothingIsFound)
{
    EXPECT_FALSE(OneToN({S}));
    EXPECT_EQ(cost, 0.0);
    positions.RemoveAll();
    EXPECT_FALSE(doc->FindNearestOneToN(positions, &chosen, &path, &cost));
    SetPositions(positions, {-1, A});
    EXPECT_FALSE(doc->FindNearestOneToN(positions, &chosen, &path, &cost));
}

INSTANTIATE_TEST_SUITE_P(BothForms, NearestNode, ::testing::Values(RouteSearchForm::Literal, RouteSearchForm::Automatic),
                         FormName);

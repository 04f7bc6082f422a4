// Graph queries, link directions, route display styles and snapping.

#include "routing/CTopoLayerProcessDoc.h"

#include "engine/blocks/BlockLock.h"

#include "tests/support/TempDir.h"
#include "tests/support/TopologyFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The reference points into the line block, so the caller keeps BLOCK_LINES locked for as long as
// it reads from it.
const OBJECT_RECORD& LineRecord(CTopoLayerProcessDoc& doc, int index)
{
    return CMemBlock::GetPointerAs<OBJECT_RECORD>(&doc.m_blocks[BLOCK_LINES])[index];
}

// Three nodes with two parallel two-way streets of equal cost between a and b, and a one-way
// street from node 2 to a. The parallel pair shows whether a call picks a street by its line id or
// merely by its end nodes.
class GraphQueries : public ::testing::Test {
protected:
    void SetUp() override
    {
        roads.AddNode(0, 0);  // a
        roads.AddNode(10, 0); // b
        roads.AddNode(10, 10);
        // AddStreet returns the index of the line in the layer's line table, which LineRecord
        // takes.
        first = roads.AddStreet(a, b, DIR_FORWARD | DIR_BACKWARD, 4.0);
        roads.AddStreet(a, b, DIR_FORWARD | DIR_BACKWARD, 4.0, {{5, 3}});
        roads.AddStreet(2, a, DIR_FORWARD, 1.0);
        doc = roads.SaveAndOpen(dir.File("roads.glt"));
        // A fatal failure in SetUp keeps the test body from running, so the tests may use doc
        // unchecked.
        ASSERT_TRUE(doc);
    }
    // Returns a copy, since the pointer is good only while the block is locked.
    TOPO_LINK Link(int k)
    {
        BlockLock lock(&doc->m_linkBlock);
        return lock.As<TOPO_LINK>()[k];
    }

    // Indices in the order in which SetUp adds the nodes.
    static constexpr DWORD a = 0, b = 1;
    TempDir dir;
    TopologyFixture roads;
    std::unique_ptr<CTopoLayerProcessDoc> doc;
    int first = 0;
};

} // namespace

TEST_F(GraphQueries, TheCheapestLinkIsTheFirstOfEqualsAndNeedsBitZero)
{
    double cost = -1;
    DWORD id = 0;
    ASSERT_TRUE(doc->FindCheapestLink(a, b, &cost, &id));
    EXPECT_EQ(cost, 4.0);
    // Both streets cost 4.0; a later link has to be cheaper, not equal, to replace the first.
    EXPECT_EQ(id, roads.links[0].dwLineId);
    // a's link to node 2 allows travel from 2 only.
    EXPECT_FALSE(doc->FindCheapestLink(a, 2, &cost, &id));
    // The refused direction sets the cost to 0, while asking for a link from a node to itself,
    // below, leaves the caller's -1 alone.
    EXPECT_EQ(cost, 0.0);
    cost = -1;
    EXPECT_FALSE(doc->FindCheapestLink(a, a, &cost, &id));
    EXPECT_EQ(cost, -1.0);
    EXPECT_FALSE(doc->FindCheapestLink(9, a, &cost, &id));

    CDWordArray path, ids;
    path.Add(2);
    path.Add(a);
    path.Add(b);
    path.Add(2); // no link from b to 2
    // Four nodes make three legs, 2 to a, a to b and b to 2. The last has no link and adds no id,
    // so two ids come back.
    doc->PathToLineIds(path, &ids);
    ASSERT_EQ(ids.GetSize(), 2);
    EXPECT_EQ(ids[1], roads.links[0].dwLineId);
}

TEST_F(GraphQueries, SettingADirectionChangesBothLinksAndTheLine)
{
    const DWORD id = roads.links[0].dwLineId;
    CMemBlock::Lock(&doc->m_blocks[BLOCK_LINES]);
    // A copy, not a reference: the call below changes the record in place.
    const OBJECT_RECORD before = LineRecord(*doc, first);
    // The last two arguments are travel from a to b and travel from b to a, so 0, 1 leaves only
    // the way back.
    doc->SetLineDirection(a, b, id, 0, 1);
    const OBJECT_RECORD after = LineRecord(*doc, first);
    CMemBlock::Unlock(&doc->m_blocks[BLOCK_LINES]);
    EXPECT_EQ(after.wDirection, DIR_BACKWARD);
    // Besides the direction, the line's two end point ids change places.
    EXPECT_EQ(after.dwFromPointId, before.dwToPointId);
    EXPECT_EQ(after.dwToPointId, before.dwFromPointId);
    EXPECT_EQ(Link(0).wDirection, DIR_BACKWARD); // a to b: travel b to a only
    const DWORD bFirst = roads.nodes[b].dwFirstLink;
    // The same street seen from b: what is backward in a's link is forward in b's, so both links
    // have to change together.
    EXPECT_EQ(Link(static_cast<int>(bFirst)).wDirection, DIR_FORWARD);
    // It joins the same nodes but has another line id, so it must stay open both ways.
    EXPECT_EQ(Link(1).wDirection, DIR_FORWARD | DIR_BACKWARD); // the parallel street
    // Changing a direction does not mark the document as modified.
    EXPECT_FALSE(doc->IsModified());

    // A line that a has no link over changes nothing.
    doc->SetLineDirection(2, b, id, 1, 1);
    // Node 2 has no link over this line. Had the id alone been enough, the street would be open
    // both ways again.
    EXPECT_EQ(Link(0).wDirection, DIR_BACKWARD);
}

TEST_F(GraphQueries, RouteStylesGoToBothHeadersAndTheRoadsByDirection)
{
    const DWORD twoWay = roads.links[1].dwLineId;
    LINE_STYLE earlier{0, RGB(1, 2, 3), 0, 5, 1.0f};
    // A style the two-way street already has; applying the route styles must leave it in place.
    doc->SetLineStyleOverride(&earlier, twoWay);
    const DWORD closed = roads.links[0].dwLineId;
    // Closed in both directions, which is the case the second style is for.
    doc->SetLineDirection(a, b, closed, 0, 0);
    LINE_STYLE normal{0, RGB(0, 0, 0), 0, 1, 1.0f}, shut{0, RGB(255, 0, 0), 2, 1, 1.0f},
        oneWay{0, RGB(0, 0, 255), 0, 3, 2.0f};
    // Cleared here so that the flag checked below can only come from SetRouteStyles.
    doc->SetModifiedFlag(FALSE);
    doc->SetRouteStyles(normal, shut, oneWay);
    EXPECT_TRUE(doc->IsModified());
    LINE_STYLE set[3];
    doc->GetRouteStyleSet(set);
    EXPECT_EQ(set[1].crColor, shut.crColor);
    EXPECT_EQ(doc->m_topoHeader.oneWayStyle.nWidth, 3);

    LINE_STYLE style{};
    ASSERT_GE(doc->FindLineStyle(twoWay, &style), 0);
    EXPECT_EQ(style.crColor, earlier.crColor);
    ASSERT_GE(doc->FindLineStyle(closed, &style), 0);
    EXPECT_EQ(style.crColor, shut.crColor);
    // Node 2 has a single link, the one over the one-way street to a.
    const DWORD forward = roads.links[roads.nodes[2].dwFirstLink].dwLineId;
    ASSERT_GE(doc->FindLineStyle(forward, &style), 0);
    // The style passed in has pen style 0. A one-way street gets -76 in its place, or -77 once it
    // is turned round below, while the width of 3 is kept.
    EXPECT_EQ(style.nPenStyle, -76);
    EXPECT_EQ(style.nWidth, 3);
    doc->SetLineDirection(2, a, forward, 0, 1);
    doc->SetRouteStyleSet(set);
    ASSERT_GE(doc->FindLineStyle(forward, &style), 0);
    EXPECT_EQ(style.nPenStyle, -77);
}

TEST_F(GraphQueries, NodesByIndexIdAndPosition)
{
    CDoublePoint p(-1, -1);
    EXPECT_TRUE(doc->GetNodePoint(2, &p));
    EXPECT_EQ(p.y, 10.0);
    EXPECT_FALSE(doc->GetNodePoint(3, &p));
    EXPECT_FALSE(doc->GetNodePoint(-1, &p));
    // The two failed calls, one index past the end and one below zero, left the point as it was.
    EXPECT_EQ(p.y, 10.0);
    EXPECT_EQ(doc->FindNodeAt(10, 10), 2);
    // Positions have to match exactly; half a unit away finds nothing.
    EXPECT_EQ(doc->FindNodeAt(10, 10.5), -1);
    OBJECT_RECORD point{};
    ASSERT_EQ(doc->GetRecordAt(&point, 1), 1);
    EXPECT_EQ(doc->FindNodeById(point.dwId), 1);
    // Node 2 exists, yet it does not have the next id, so an id cannot be worked out from an
    // index.
    EXPECT_EQ(doc->FindNodeById(point.dwId + 1), -1);
}

namespace {

// One snapping case. The result is 0 for nothing, 1 for a point and 2 for a line, and index counts
// within that table. When nothing is near, the position and the index stay as passed in.
struct SnapCase {
    const char* what;
    std::vector<CDoublePoint> nodes; // streets join nodes 0 and 1
    std::vector<bool> inView;        // per node; missing ones are in view
    double x, y, scale;
    int result, index;
    double snappedX, snappedY;
};

class Snapping : public ::testing::TestWithParam<SnapCase> {};

} // namespace

TEST_P(Snapping, SnapsToPointsThenLines)
{
    const SnapCase& c = GetParam();
    TempDir dir;
    TopologyFixture roads;
    for (const CDoublePoint& p : c.nodes)
        roads.AddNode(p.x, p.y);
    // The only line, index 0. Nodes from 2 on stand alone and serve as extra points to snap to.
    roads.AddStreet(0, 1);
    auto doc = roads.SaveAndOpen(dir.File("roads.glt"));
    ASSERT_TRUE(doc);
    // Only records flagged as in view are considered. No view draws here, so the flags are set by
    // hand.
    for (int i = 0; i < static_cast<int>(c.nodes.size()); ++i)
        if (i >= static_cast<int>(c.inView.size()) || c.inView[i])
            doc->SetRecordState(doc->GetTableBlock(TABLE_POINTS), i, OBJ_IN_VIEW, 1);
    doc->SetRecordState(doc->GetTableBlock(TABLE_LINES), 0, OBJ_IN_VIEW, 1);
    double x = c.x, y = c.y;
    // An index no record can have, so it shows when the call leaves the variable untouched.
    int index = -7;
    EXPECT_EQ(doc->SnapToNetwork(&x, &y, c.scale, &index), c.result);
    EXPECT_EQ(index, c.index);
    EXPECT_EQ(x, c.snappedX);
    EXPECT_EQ(y, c.snappedY);
}

// Distances are world units times scale. From (100,0), the point at 103 is 3 pixels away and ends
// the scan although 101 is nearer; 109 and 107 are 9 and 7 pixels away, so both are compared and
// 107 wins. At scale 2, 10 units from the line are 20 pixels and still snap, while 10.5 units are
// 21 and do not. In the last case node 0 is 1 pixel away but out of view, so the line is taken.
INSTANTIATE_TEST_SUITE_P(
    Cases, Snapping,
    ::testing::Values(
        SnapCase{"APointWithinFivePixelsBeatsANearerLine", {{0, 0}, {200, 0}}, {}, 2, 2, 1.0, 1, 0, 0, 0},
        SnapCase{"TheFirstPointBelowFivePixelsEndsTheScan", {{0, 0}, {200, 0}, {103, 0}, {101, 0}}, {}, 100, 0, 1.0,
                 1, 2, 103, 0},
        SnapCase{"BelowTenPixelsTheNearestPointWins", {{0, 0}, {200, 0}, {109, 0}, {107, 0}}, {}, 100, 0, 1.0, 1, 3,
                 107, 0},
        SnapCase{"PointsOutOfViewAreSkipped", {{0, 0}, {200, 0}, {101, 0}}, {true, true, false}, 100, 0, 1.0, 2, 0,
                 100, 0},
        SnapCase{"TwentyPixelsFromALineSnapsToIt", {{0, 0}, {200, 0}}, {}, 100, 10, 2.0, 2, 0, 100, 0},
        SnapCase{"TwentyOnePixelsDoesNot", {{0, 0}, {200, 0}}, {}, 100, 10.5, 2.0, 0, -7, 100, 10.5},
        SnapCase{"OnlyTheLineInView", {{0, 0}, {200, 0}}, {false, false}, 1, 0, 1.0, 2, 0, 1, 0}),
    [](const ::testing::TestParamInfo<SnapCase>& info) { return std::string(info.param.what); });

// The delivered map of Gothenburg, opened as the program opens it.
#include "DeliveredMap.h"

#include "engine/blocks/BlockLock.h"
#include "engine/geometry/geometry.h"
#include "engine/stringutil.h"

#include "platform/base/profile.h"
#include "tests/support/ByValue.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class GothenburgMap : public DeliveredMap {
protected:
    static void SetUpTestSuite() { CopyMap("gothenburg"); }
    static void TearDownTestSuite() { RemoveCopy(); }
    void SetUp() override { OpenMap("gothenburg"); }
};

TEST_F(GothenburgMap, OpensWithItsLayersInMetres)
{
    EXPECT_EQ(m_map.GetLayerName(), "Gothenburg");
    EXPECT_EQ(m_map.GetUnitCode(), 4);
    // The user's drawings, the walkways, the streets, the places and the
    // names.
    ASSERT_EQ(m_map.GetLayerArray()->GetSize(), 5);
    ASSERT_NE(m_map.GetVectorLayer(4), nullptr);
    EXPECT_EQ(m_map.GetTopologyLayer(4), nullptr);
    EXPECT_GT(m_map.GetVectorLayer(4)->GetTextCount(), 500);
    EXPECT_EQ(m_map.GetAttributeTableName(1), "Walkways");
    EXPECT_EQ(m_map.GetAttributeTableName(2), "Streets");
    EXPECT_EQ(m_map.GetAttributeTableName(3), "Places");
    EXPECT_EQ(m_streets->m_topoHeader.bUnit, 4);
    // About 14 by 13 km of the city, from the origin.
    EXPECT_NEAR(m_map.GetMaxX() - m_map.GetMinX(), 13943, 100);
    EXPECT_NEAR(m_map.GetMaxY() - m_map.GetMinY(), 12673, 100);
    const std::string ini = s_folder + "/gothenburg.ini";
    char topo[128] = {};
    GetPrivateProfileString("TopoView", "Topo", "", topo, sizeof topo, ini.c_str());
    EXPECT_EQ(GetFieldText(m_streets->m_topoHeader.szFamily).CompareNoCase(topo), 0);
}

// The roads of the source, split where they meet: 13,947 junctions and
// 17,241 segments. Every node is its point, every link runs along its line
// between the line's end nodes with the line's direction bits, and costs
// the line's length.
TEST_F(GothenburgMap, ItsGraphOfRoadsHoldsTogether)
{
    ExpectOnlyRoadsInTheGraph();
    const DWORD nodeCount = m_streets->GetNodeCount();
    ASSERT_EQ(nodeCount, static_cast<DWORD>(m_streets->GetPointCount()));
    ASSERT_EQ(nodeCount, 13947u);
    ASSERT_EQ(m_streets->GetLineCount(), 17241);
    BlockLock nodes(&m_streets->m_nodeBlock);
    BlockLock links(&m_streets->m_linkBlock);
    BlockLock points(&m_streets->m_blocks[BLOCK_POINTS]);
    BlockLock lines(&m_streets->m_blocks[BLOCK_LINES]);
    BlockLock vertices(&m_streets->m_blocks[BLOCK_LINE_VERTICES]);
    DWORD next = 0;
    int oneWay = 0;
    for (DWORD n = 0; n < nodeCount; ++n) {
        const TOPO_NODE& node = nodes.As<TOPO_NODE>()[n];
        ASSERT_EQ(node.x, points.As<OBJECT_RECORD>()[n].x1) << n;
        ASSERT_EQ(node.y, points.As<OBJECT_RECORD>()[n].y1) << n;
        ASSERT_EQ(node.dwFirstLink, next) << n;
        ASSERT_GT(node.dwLinkCount, 0u) << n;
        for (DWORD k = 0; k < node.dwLinkCount; ++k, ++next) {
            const TOPO_LINK& link = links.As<TOPO_LINK>()[next];
            const OBJECT_RECORD& line = lines.As<OBJECT_RECORD>()[link.dwLineIndex];
            ASSERT_EQ(link.dwLineId, line.dwId);
            const bool forward = line.dwFromNode == n && line.dwToNode == link.dwTarget;
            const bool backward = line.dwToNode == n && line.dwFromNode == link.dwTarget;
            ASSERT_TRUE(forward || backward) << "link " << next;
            const WORD swapped = static_cast<WORD>(((line.wDirection & 1) << 1) | ((line.wDirection & 2) >> 1));
            // A loop's two links at its node: the line's own sense, then the other.
            const bool loop = forward && backward;
            const bool second = loop && k > 0 && links.As<TOPO_LINK>()[next - 1].dwLineIndex == link.dwLineIndex;
            ASSERT_EQ(link.wDirection, forward && !second ? line.wDirection : swapped) << "link " << next;
            oneWay += link.wDirection == DIR_FORWARD;
            const auto* v = reinterpret_cast<const GRAPHIC_VERTEX*>(vertices.Data() + line.dwOffset);
            const GRAPHIC_VERTEX& start = forward ? v[0] : v[line.dwCount - 1];
            ASSERT_EQ(ByValue(start.x), ByValue(node.x));
            ASSERT_EQ(ByValue(start.y), ByValue(node.y));
            ASSERT_GT(ByValue(link.dCost), 0.0);
        }
    }
    EXPECT_EQ(next, m_streets->GetLinkCount());
    EXPECT_EQ(next, 2 * static_cast<DWORD>(m_streets->GetLineCount()));
    EXPECT_GT(oneWay, 1000);
}

// From Engelbrektsgatan to Linnégatan: a route longer than the straight line
// and not absurdly so, each step along a link open in its direction.
TEST_F(GothenburgMap, FindsAShortestPathBetweenTwoNamedStreets)
{
    const DWORD a = StreetNode("Engelbrektsgatan");
    const DWORD b = StreetNode("Linne\xf9gatan");
    CDWordArray path;
    double cost = 0.0;
    ASSERT_TRUE(m_streets->FindShortestPath(a, b, &path, &cost));
    ASSERT_GE(path.GetSize(), 2);
    EXPECT_EQ(path[0], a);
    EXPECT_EQ(path[path.GetSize() - 1], b);
    CDoublePoint pa, pb;
    ASSERT_TRUE(m_streets->GetNodePoint(static_cast<int>(a), &pa) && m_streets->GetNodePoint(static_cast<int>(b), &pb));
    const double straight = PointDistance(pa, pb);
    EXPECT_GT(cost, straight);
    EXPECT_LT(cost, 2.0 * straight + 500.0);
    EXPECT_NEAR(LinkedLength(path), cost, 1e-6 * cost);
}

// What the street layer draws as one-way agrees with the road graph, so a
// street that Change Direction changes later is drawn by the same rule.
TEST_F(GothenburgMap, OneWayStreetsAreDrawnWithTheArrowsOfTheirDirection)
{
    ExpectArrowsFollowTheGraph();
}

TEST_F(GothenburgMap, ARouteStandsOutFromEveryStreetAndWalkway)
{
    ExpectTheRouteToStandOutFromEveryLine();
}

} // namespace

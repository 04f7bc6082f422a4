// The delivered map of central Hanoi, opened as the program opens it: its
// OpenStreetMap roads split into a road graph that holds together as the
// data does, and routes along it as long as the data says.
#include "DeliveredMap.h"

#include "tools/places.h"

#include "app/search/searchtext.h"

#include "engine/blocks/BlockLock.h"
#include "engine/geometry/geometry.h"

#include "platform/dao/CDaoDatabase.h"
#include "platform/dao/CDaoRecordset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <string>
#include <vector>

namespace {

class HanoiMap : public DeliveredMap {
protected:
    static void SetUpTestSuite() { CopyMap("hanoi"); }
    static void TearDownTestSuite() { RemoveCopy(); }
    void SetUp() override { OpenMap("hanoi"); }

    CDoublePoint Node(DWORD n)
    {
        CDoublePoint p;
        EXPECT_TRUE(m_streets->GetNodePoint(static_cast<int>(n), &p));
        return p;
    }

    struct Route {
        DWORD from, to;
        double metres;
    };
    // Each route is found, as long as the data says within half a percent,
    // along links that add up to its cost.
    void ExpectRoutes(const std::vector<Route>& routes)
    {
        for (const Route& r : routes) {
            CDWordArray path;
            double cost = 0.0;
            ASSERT_TRUE(m_streets->FindShortestPath(r.from, r.to, &path, &cost));
            EXPECT_NEAR(cost, r.metres, 0.005 * r.metres) << r.from << " to " << r.to;
            EXPECT_NEAR(LinkedLength(path), cost, 1e-6 * cost);
        }
    }
};

TEST_F(HanoiMap, OpensWithItsLayersInMetres)
{
    EXPECT_EQ(m_map.GetLayerName(), "Hanoi");
    EXPECT_EQ(m_map.GetUnitCode(), 4);
    ASSERT_EQ(m_map.GetLayerArray()->GetSize(), 5);
    ASSERT_NE(m_map.GetVectorLayer(4), nullptr);
    EXPECT_GT(m_map.GetVectorLayer(4)->GetTextCount(), 300);
    EXPECT_EQ(m_map.GetAttributeTableName(1), "Walkways");
    EXPECT_EQ(m_map.GetAttributeTableName(2), "Streets");
    EXPECT_EQ(m_map.GetAttributeTableName(3), "Places");
    // About 5.6 by 3.8 km of the city.
    EXPECT_NEAR(m_map.GetMaxX() - m_map.GetMinX(), 5555, 50);
    EXPECT_NEAR(m_map.GetMaxY() - m_map.GetMinY(), 3758, 50);
}

// The source's 5,074 ways cross at positions inside ways; its roads, split
// where they meet, give a graph of 4,794 junctions and 5,768 segments that
// joins 99% of its junctions in one piece, as the data's own roads do (the
// rest lie in pieces that share no position with it).
TEST_F(HanoiMap, ItsRoadsAreSplitWhereTheyMeetIntoOneConnectedGraph)
{
    ExpectOnlyRoadsInTheGraph();
    const DWORD nodeCount = m_streets->GetNodeCount();
    EXPECT_EQ(nodeCount, 4794u);
    EXPECT_EQ(m_streets->GetLineCount(), 5768);
    EXPECT_EQ(m_streets->GetLinkCount(), 2 * static_cast<DWORD>(m_streets->GetLineCount()));
    std::vector<DWORD> piece(nodeCount);
    std::iota(piece.begin(), piece.end(), 0u);
    auto find = [&](DWORD n) {
        while (piece[n] != n)
            n = piece[n] = piece[piece[n]];
        return n;
    };
    BlockLock nodes(&m_streets->m_nodeBlock);
    BlockLock links(&m_streets->m_linkBlock);
    for (DWORD n = 0; n < nodeCount; ++n) {
        const TOPO_NODE& node = nodes.As<TOPO_NODE>()[n];
        for (DWORD k = 0; k < node.dwLinkCount; ++k) {
            const DWORD target = links.As<TOPO_LINK>()[node.dwFirstLink + k].dwTarget;
            piece[find(n)] = find(target);
        }
    }
    std::vector<DWORD> size(nodeCount, 0);
    for (DWORD n = 0; n < nodeCount; ++n)
        ++size[find(n)];
    const DWORD largest = *std::max_element(size.begin(), size.end());
    EXPECT_EQ(largest, 4734u);
}

// From the west end of Phố Hàng Gai to the north end of Phố Đinh Tiên Hoàng
// by the lake, and back: the one-way streets of the Old Quarter make the way
// there more than twice the way back. The lengths are those of the shortest
// paths over the source's ways split at shared positions, measured on the
// sphere.
TEST_F(HanoiMap, RoutesBetweenTwoNamedStreetsAreAsLongAsTheDataSays)
{
    const std::vector<DWORD> hangGai = StreetNodes("Ha\xf8ng Gai");
    const std::vector<DWORD> dinhTienHoang = StreetNodes("\xd1inh Tie\xe2n Hoa\xf8ng");
    ASSERT_FALSE(hangGai.empty());
    ASSERT_FALSE(dinhTienHoang.empty());
    const DWORD west = *std::min_element(hangGai.begin(), hangGai.end(),
                                         [&](DWORD a, DWORD b) { return Node(a).x < Node(b).x; });
    const DWORD north = *std::min_element(dinhTienHoang.begin(), dinhTienHoang.end(),
                                          [&](DWORD a, DWORD b) { return Node(a).y < Node(b).y; });
    ExpectRoutes({{west, north, 632.66}, {north, west, 261.65}});
}

// Phố Lê Thái Tổ runs one way southward along the lake: northward a car
// goes round by the streets, 1,095 m, where the lakeside footways would
// make it 853 m. The lengths are those of the shortest paths over the
// source's roads split at shared positions, measured on the sphere.
TEST_F(HanoiMap, AOneWayStreetIsNotBypassedOverAFootway)
{
    const std::vector<DWORD> leThaiTo = StreetNodes("Le\xe2 Tha\xf9i To\xe5");
    ASSERT_FALSE(leThaiTo.empty());
    auto byY = [&](DWORD a, DWORD b) { return Node(a).y < Node(b).y; };
    const DWORD north = *std::min_element(leThaiTo.begin(), leThaiTo.end(), byY);
    const DWORD south = *std::max_element(leThaiTo.begin(), leThaiTo.end(), byY);
    ExpectRoutes({{south, north, 1095.08}, {north, south, 734.85}});
}

// What the street layer draws as one-way agrees with the road graph, so a
// street that Change Direction changes later is drawn by the same rule.
TEST_F(HanoiMap, OneWayStreetsAreDrawnWithTheArrowsOfTheirDirection)
{
    ExpectArrowsFollowTheGraph();
}

TEST_F(HanoiMap, ARouteStandsOutFromEveryStreetAndWalkway)
{
    ExpectTheRouteToStandOutFromEveryLine();
}

// The 558 named points of the places file, each a row of the places table
// in the fields of the point dialog and a symbol of its kind: 302 places to
// eat, 249 to drink, 7 hospitals.
TEST_F(HanoiMap, ItsPlacesHaveTheirRowsAndTheSymbolsOfTheirKinds)
{
    CEditLayerDoc* places = m_map.GetVectorLayer(3);
    ASSERT_NE(places, nullptr);
    ASSERT_EQ(places->GetPointCount(), 558);
    std::map<COLORREF, int> kinds;
    for (int i = 0; i < places->GetPointCount(); ++i) {
        OBJECT_RECORD record;
        void* data = nullptr;
        ASSERT_GE(places->GetIndexRecord(&record, &data, i), 0);
        OBJECT_STYLE style;
        ASSERT_GE(places->GetObjectStyle(&style, record.dwId), 0);
        ++kinds[style.point.crColor];
    }
    EXPECT_EQ(kinds, (std::map<COLORREF, int>{{SymbolOfPlace(PlaceKind::Food).colour, 302},
                                              {SymbolOfPlace(PlaceKind::Drink).colour, 249},
                                              {SymbolOfPlace(PlaceKind::Health).colour, 7}}));

    CDaoDatabase db;
    db.Open(m_map.GetAttributeDatabasePath(), FALSE, TRUE);
    CDaoRecordset rs(&db);
    rs.Open(dbOpenDynaset, "SELECT [Address], [Telephone], [Picture], [Media] FROM [Places]");
    int rows = 0, addresses = 0, telephones = 0, media = 0;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        ++rows;
        addresses += VariantToString(rs.GetFieldValue(0)) != "NULL";
        telephones += VariantToString(rs.GetFieldValue(1)) != "NULL";
        media += VariantToString(rs.GetFieldValue(2)) != "NULL" || VariantToString(rs.GetFieldValue(3)) != "NULL";
    }
    rs.Close();
    EXPECT_EQ(rows, 558);
    EXPECT_EQ(addresses, 266);
    EXPECT_EQ(telephones, 80);
    EXPECT_EQ(media, 0);
}

} // namespace

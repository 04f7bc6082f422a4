#include "tools/StreetNetwork.h"

#include "tools/geojson.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Builds source data by hand: each way a list of positions and a oneway tag.
class StreetNetworkTest : public ::testing::Test {
protected:
    void AddWay(std::vector<GeoPosition> positions, const char* oneway = "")
    {
        FeatureTags tags;
        tags.oneway = oneway;
        m_data.tags.push_back(tags);
        m_data.ways.push_back({static_cast<int>(m_data.ways.size()), std::move(positions),
                               static_cast<int>(m_data.tags.size()) - 1});
    }

    void Build()
    {
        std::string error;
        ASSERT_TRUE(m_network.Build(m_data, m_messages, error)) << error;
    }

    SourceData m_data;
    StreetNetwork m_network;
    std::vector<SourceMessage> m_messages;
};

// Positions on a small grid about Gothenburg: P(i, j) is i steps east and j
// steps north of the south-west corner.
GeoPosition P(int i, int j)
{
    return {11.95 + 0.001 * i, 57.70 + 0.001 * j};
}

TEST_F(StreetNetworkTest, WaysSplitAtSharedPositionsOnly)
{
    AddWay({P(0, 1), P(1, 1), P(2, 1), P(3, 1)});   // west-east
    AddWay({P(2, 0), P(2, 1), P(2, 2)});            // south-north, crossing at P(2, 1)
    AddWay({P(3, 1), P(4, 1)});                     // continues the first at its end
    Build();

    // Nodes in the order the ways reach them: P(0,1), P(2,1), P(3,1), P(2,0), P(2,2), P(4,1).
    ASSERT_EQ(m_network.Nodes().size(), 6u);
    const std::vector<StreetSegment>& s = m_network.Segments();
    ASSERT_EQ(s.size(), 5u);
    const int ends[5][2] = {{0, 1}, {1, 2}, {3, 1}, {1, 4}, {2, 5}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(s[i].from, ends[i][0]) << i;
        EXPECT_EQ(s[i].to, ends[i][1]) << i;
        EXPECT_EQ(s[i].vertices.front(), m_network.Nodes()[s[i].from]);
        EXPECT_EQ(s[i].vertices.back(), m_network.Nodes()[s[i].to]);
    }
    EXPECT_EQ(s[0].vertices.size(), 3u);   // P(1, 1) is shared by nothing
    EXPECT_EQ(s[0].way, 0);
    EXPECT_EQ(s[4].way, 2);
}

TEST_F(StreetNetworkTest, NorthIsUpAndTheOriginIsTheNorthWestCorner)
{
    AddWay({P(0, 0), P(0, 2), P(3, 2)});
    Build();
    const std::vector<MapPoint>& n = m_network.Nodes();
    ASSERT_EQ(n.size(), 2u);
    // P(0, 0) is the south-west corner: x 0, y the whole height.
    EXPECT_EQ(n[0].x, 0.0);
    EXPECT_EQ(n[0].y, m_network.Height());
    // P(3, 2) is the north-east corner; its y is near 0 (the meridians converge
    // a little toward the north, so the north-west corner is P(0, 2)).
    EXPECT_EQ(n[1].x, m_network.Width());
    EXPECT_NEAR(n[1].y, 0.0, 0.1);
    // On the WGS84 ellipsoid 0.002 degrees of latitude at 57.7 degrees north
    // are 222.745 m, 0.003 degrees of longitude 178.88 m.
    EXPECT_NEAR(m_network.Height(), 222.745, 0.002);
    EXPECT_NEAR(m_network.Width(), 178.88, 0.01);
    // Coordinates are whole millimetres.
    const MapPoint corner = m_network.Segments()[0].vertices[1];
    EXPECT_EQ(corner.x * 1000.0, std::round(corner.x * 1000.0));
    EXPECT_EQ(corner.y * 1000.0, std::round(corner.y * 1000.0));
}

TEST_F(StreetNetworkTest, LengthIsTheSumOfTheStepsInMetres)
{
    AddWay({P(0, 0), P(0, 1), P(1, 1)});
    Build();
    const StreetSegment& s = m_network.Segments()[0];
    const double expected = std::hypot(s.vertices[1].x - s.vertices[0].x, s.vertices[1].y - s.vertices[0].y) +
                            std::hypot(s.vertices[2].x - s.vertices[1].x, s.vertices[2].y - s.vertices[1].y);
    EXPECT_DOUBLE_EQ(s.length, expected);
    EXPECT_NEAR(s.length, 111.372 + 59.626, 0.002);
}

TEST_F(StreetNetworkTest, LinksOfEachNodeAreConsecutiveWithTheirDirections)
{
    AddWay({P(0, 0), P(1, 0)}, "yes");
    AddWay({P(1, 0), P(2, 0)}, "-1");
    AddWay({P(1, 0), P(1, 1)});
    Build();
    // Node 1 = P(1, 0) holds a link over each of the three segments, in segment order.
    ASSERT_EQ(m_network.LinkCount(1), 3);
    const StreetLink* links = &m_network.Links()[m_network.FirstLink(1)];
    EXPECT_EQ(links[0].target, 0);
    EXPECT_EQ(links[0].directions, 2);   // the one-way street leads into node 1
    EXPECT_EQ(links[1].target, 2);
    EXPECT_EQ(links[1].directions, 2);   // against its stored sense: from node 2 into node 1
    EXPECT_EQ(links[2].target, 3);
    EXPECT_EQ(links[2].directions, 3);
    ASSERT_EQ(m_network.LinkCount(0), 1);
    EXPECT_EQ(m_network.Links()[m_network.FirstLink(0)].directions, 1);
    EXPECT_EQ(m_network.Links()[m_network.FirstLink(0)].cost, m_network.Segments()[0].length);
    EXPECT_EQ(m_network.Links().size(), 6u);
}

TEST_F(StreetNetworkTest, ClosedWayAloneIsOneLoop)
{
    AddWay({P(0, 0), P(1, 0), P(1, 1), P(0, 0)}, "yes");
    Build();
    ASSERT_EQ(m_network.Nodes().size(), 1u);
    ASSERT_EQ(m_network.Segments().size(), 1u);
    EXPECT_EQ(m_network.Segments()[0].vertices.size(), 4u);
    ASSERT_EQ(m_network.LinkCount(0), 2);
    EXPECT_EQ(m_network.Links()[0].target, 0);
    EXPECT_EQ(m_network.Links()[0].directions, 1);
    EXPECT_EQ(m_network.Links()[1].directions, 2);
}

TEST_F(StreetNetworkTest, WayVisitingItsOwnPositionTwiceIsSplitThere)
{
    AddWay({P(0, 0), P(1, 0), P(1, 1), P(0, 1), P(1, 0), P(2, 0)});
    Build();
    EXPECT_EQ(m_network.Nodes().size(), 3u);
    ASSERT_EQ(m_network.Segments().size(), 3u);
    EXPECT_EQ(m_network.Segments()[1].from, m_network.Segments()[1].to);
}

TEST_F(StreetNetworkTest, LinesThatShrinkToAPointAreSkipped)
{
    AddWay({P(0, 0), {P(0, 0).lon + 1e-12, P(0, 0).lat}});
    AddWay({P(0, 0), P(0, 0), P(1, 0)});
    Build();
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].feature, 0);
    ASSERT_EQ(m_network.Segments().size(), 1u);
    EXPECT_EQ(m_network.Segments()[0].vertices.size(), 2u);
    EXPECT_EQ(m_network.Segments()[0].way, 1);
}

// Two networks of one data, one of the even ways and one of the odd: each
// splits its own ways only where they meet each other, both in the
// coordinates of all the data, and each names its own shrunken lines.
TEST_F(StreetNetworkTest, ASelectionOfTheWaysLiesWhereTheWholeDataLies)
{
    AddWay({P(0, 1), P(1, 1), P(2, 1)});            // 0
    AddWay({P(1, 0), P(1, 1), P(1, 2)});            // 1, crossing 0 at P(1, 1)
    AddWay({P(0, 0), P(2, 0)});                     // 2
    AddWay({P(3, 3), {P(3, 3).lon + 1e-12, P(3, 3).lat}}); // 3, one position at millimetres
    AddWay({P(5, 5), P(6, 5)});                     // 4, widens the map
    Build();
    const StreetNetwork all = m_network;
    m_messages.clear();
    std::string error;
    StreetNetwork even, odd;
    ASSERT_TRUE(even.Build(m_data, m_messages, error, [](const SourceWay& w) { return w.feature % 2 == 0; }));
    ASSERT_EQ(m_messages.size(), 0u);
    ASSERT_TRUE(odd.Build(m_data, m_messages, error, [](const SourceWay& w) { return w.feature % 2 == 1; }));
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].feature, 3);

    for (const StreetNetwork* part : {&even, &odd}) {
        EXPECT_EQ(part->Width(), all.Width());
        EXPECT_EQ(part->Height(), all.Height());
    }
    ASSERT_EQ(even.Segments().size(), 3u);   // 0, 2 and 4 whole: nothing of theirs meets
    ASSERT_EQ(odd.Segments().size(), 1u);
    EXPECT_EQ(even.Segments()[0].vertices, (std::vector<MapPoint>{all.Nodes()[0], all.Segments()[0].vertices.back(),
                                                                  all.Segments()[1].vertices.back()}));
    EXPECT_EQ(odd.Segments()[0].way, 1);
    EXPECT_EQ(odd.Segments()[0].vertices.front(), all.Segments()[2].vertices.front());
}

TEST_F(StreetNetworkTest, NothingToBuildIsRefused)
{
    AddWay({P(0, 0), {P(0, 0).lon + 1e-12, P(0, 0).lat}});
    std::string error;
    EXPECT_FALSE(m_network.Build(m_data, m_messages, error));
    EXPECT_FALSE(error.empty());
    SourceData empty;
    EXPECT_FALSE(m_network.Build(empty, m_messages, error));
}

} // namespace

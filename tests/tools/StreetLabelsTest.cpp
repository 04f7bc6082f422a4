#include "tools/StreetLabels.h"

#include "tools/geojson.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

GeoPosition P(int i, int j)
{
    return {11.95 + 0.001 * i, 57.70 + 0.001 * j};
}

class StreetLabelsTest : public ::testing::Test {
protected:
    void AddWay(std::vector<GeoPosition> positions, std::string name)
    {
        m_data.tags.push_back(FeatureTags());
        m_data.ways.push_back({0, std::move(positions), static_cast<int>(m_data.tags.size()) - 1});
        m_wayNames.push_back(std::move(name));
    }

    std::vector<LabelPlacement> Place()
    {
        std::vector<SourceMessage> messages;
        std::string error;
        EXPECT_TRUE(m_network.Build(m_data, messages, error)) << error;
        std::vector<std::string> names;
        for (const StreetSegment& s : m_network.Segments())
            names.push_back(m_wayNames[s.way]);
        return PlaceStreetLabels(m_network, names);
    }

    // Builds the network; the name of every segment, the street named
    // `first` ranking before the others.
    std::vector<std::string> BuildRankingFirst(const std::string& first, LabelRules& rules)
    {
        std::vector<SourceMessage> messages;
        std::string error;
        EXPECT_TRUE(m_network.Build(m_data, messages, error)) << error;
        std::vector<std::string> names;
        for (const StreetSegment& s : m_network.Segments()) {
            names.push_back(m_wayNames[s.way]);
            rules.ranks.push_back(m_wayNames[s.way] == first ? 0 : 1);
        }
        return names;
    }

    SourceData m_data;
    std::vector<std::string> m_wayNames;
    StreetNetwork m_network;
};

TEST_F(StreetLabelsTest, OneLabelPerConnectedStreetOnItsLongestStraightStretch)
{
    AddWay({P(0, 0), P(1, 0)}, "Avenyn");
    AddWay({P(1, 0), P(3, 0)}, "Avenyn");            // straight on: one stretch with the first
    AddWay({P(1, -1), P(1, 0), P(1, 1)}, "Vallgatan");  // crosses at P(1, 0)
    AddWay({P(0, 5), P(1, 5)}, "Avenyn");            // the same name elsewhere
    AddWay({P(3, 0), P(3, 1)}, "");                  // no name, no label
    AddWay({P(10, 0), P(11, 0), P(11, 3), P(12, 3)}, "Kroken");  // its longest straight piece runs north
    const std::vector<LabelPlacement> labels = Place();
    ASSERT_EQ(labels.size(), 4u);
    EXPECT_EQ(labels[0].text, "Avenyn");
    // Halfway from P(0, 0) to P(3, 0), on the second segment.
    EXPECT_EQ(m_network.Segments()[labels[0].segment].way, 1);
    const MapPoint& a = m_network.Segments()[0].vertices.front();
    const MapPoint& b = m_network.Segments()[labels[0].segment].vertices.back();
    EXPECT_NEAR(labels[0].centre.x, (a.x + b.x) / 2.0, 0.01);
    EXPECT_NEAR(labels[0].centre.y, (a.y + b.y) / 2.0, 0.01);
    EXPECT_NEAR(labels[0].angle, 0.0, 0.2);
    EXPECT_EQ(labels[1].text, "Vallgatan");           // its two segments meet at the crossing
    EXPECT_EQ(labels[2].text, "Avenyn");
    EXPECT_EQ(labels[3].text, "Kroken");
    EXPECT_NEAR(std::fabs(labels[3].angle), 90.0, 0.2);
}

// At the start scale no two labels' boxes overlap: a label that finds no
// free stretch long enough for it is left out, the more important class
// first taking the room.
TEST_F(StreetLabelsTest, LabelsFitTheirStretchAndKeepClearOfEachOther)
{
    AddWay({P(0, 0), P(4, 0)}, "Main");     // 239 m east
    AddWay({P(0, 0), P(0, 1)}, "Side");     // 111 m north from Main's west end
    AddWay({P(2, -1), P(2, 1)}, "Cross");   // 223 m, its middle on Main's middle
    AddWay({P(6, 0), P(7, 0)}, "Alley");    // 60 m: too short for its name
    // Names 12 m a letter, 10 m high.
    LabelRules rules;
    rules.size = [](const std::string& text, int) { return LabelSize{12.0 * text.size(), 10.0}; };
    const std::vector<std::string> names = BuildRankingFirst("Cross", rules);
    const std::vector<LabelPlacement> labels = PlaceStreetLabels(m_network, names, rules);
    std::vector<std::string> texts;
    for (const LabelPlacement& l : labels)
        texts.push_back(l.text);
    // Cross ranks first and takes the middle of Main, which has no other
    // stretch; Alley's 60 m hold no 60 m name.
    EXPECT_EQ(texts, (std::vector<std::string>{"Side", "Cross"}));
    for (std::size_t i = 0; i < labels.size(); ++i)
        for (std::size_t j = i + 1; j < labels.size(); ++j) {
            const LabelBox a{labels[i].centre, labels[i].angle, rules.size(labels[i].text, 0)};
            const LabelBox b{labels[j].centre, labels[j].angle, rules.size(labels[j].text, 0)};
            EXPECT_FALSE(LabelBoxesOverlap(a, b)) << labels[i].text << " " << labels[j].text;
        }
}

// Boxes many times the size of the placement's grid cells (a long name, a
// map of a huge extent) keep clear of every other box all the same, whether
// the large box came first or the small one.
TEST_F(StreetLabelsTest, BoxesLargerThanTheGridKeepClearAsSmallOnesDo)
{
    AddWay({P(0, 0), P(4, 0)}, "Main");       // 239 m east; its label a narrow bar 5 km high
    AddWay({P(2, 10), P(2, 12)}, "Cross");    // 1.1 km north of Main's middle: under the bar
    AddWay({P(100, 0), P(100, 2)}, "Far");    // 6 km east: clear of the bar, under the taken box
    AddWay({P(40, 0), P(40, 2)}, "Free");     // between the two
    LabelRules rules;
    rules.size = [](const std::string& text, int) {
        return text == "Main" ? LabelSize{100.0, 5000.0} : LabelSize{100.0, 10.0};
    };
    const std::vector<std::string> names = BuildRankingFirst("Main", rules);
    // A place's label of 3 km square around Far.
    const MapPoint far = m_network.Segments()[2].vertices.front();
    rules.taken.push_back({{far.x, far.y - 111.0}, 0.0, {3000.0, 3000.0}});
    std::vector<std::string> texts;
    for (const LabelPlacement& l : PlaceStreetLabels(m_network, names, rules))
        texts.push_back(l.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"Main", "Free"}));
}

// A place's name goes above its symbol, or below, right or left of it where
// that is taken, clear of the taken boxes and of the names placed before;
// with every side taken it has none.
TEST(PlacePointLabels, TheFirstFreeSideOfTheSymbolWins)
{
    const LabelSize name{40.0, 10.0};
    auto request = [&](const char* text, double x) { return PointLabelRequest{text, {x, 100.0}, name, 4.0}; };
    // A street name over the second point, one under the third and one
    // right of it, and boxes on all four sides of the fourth.
    const std::vector<LabelBox> taken = {
        {{200.0, 85.0}, 0.0, {60.0, 10.0}},
        {{300.0, 85.0}, 0.0, {60.0, 10.0}},  {{300.0, 115.0}, 0.0, {60.0, 10.0}},
        {{340.0, 100.0}, 0.0, {10.0, 10.0}},
        {{400.0, 85.0}, 0.0, {60.0, 10.0}},  {{400.0, 115.0}, 0.0, {60.0, 10.0}},
        {{440.0, 100.0}, 0.0, {10.0, 10.0}}, {{360.0, 100.0}, 0.0, {10.0, 10.0}},
    };
    const std::vector<LabelPlacement> labels =
        PlacePointLabels({request("above", 100.0), request("below", 200.0), request("left", 300.0),
                          request("none", 400.0), request("below the first's", 110.0)},
                         taken);
    ASSERT_EQ(labels.size(), 4u);
    EXPECT_EQ(labels[0].text, "above");
    EXPECT_LT(labels[0].centre.y, 100.0 - 4.0 - 5.0);
    EXPECT_EQ(labels[1].text, "below");
    EXPECT_GT(labels[1].centre.y, 100.0 + 4.0 + 5.0);
    EXPECT_EQ(labels[2].text, "left");
    EXPECT_LT(labels[2].centre.x, 300.0 - 4.0 - 20.0);
    EXPECT_NEAR(labels[2].centre.y, 100.0, 1e-9);
    // Above the fifth point lies the first point's name, placed before.
    EXPECT_EQ(labels[3].text, "below the first's");
    EXPECT_GT(labels[3].centre.y, 100.0 + 4.0 + 5.0);
    for (const LabelPlacement& l : labels) {
        EXPECT_EQ(l.segment, -1);
        for (const LabelBox& t : taken)
            EXPECT_FALSE(LabelBoxesOverlap({l.centre, 0.0, name}, t)) << l.text;
    }
}

TEST(LabelBoxesOverlap, TurnedBoxes)
{
    const LabelSize size{100.0, 10.0};
    const struct {
        LabelBox other;
        bool overlap;
    } cases[] = {
        {{{0.0, 0.0}, 0.0, size}, true},      // the same place
        {{{0.0, 10.0}, 0.0, size}, false},    // touching below
        {{{0.0, 9.0}, 0.0, size}, true},
        {{{0.0, 30.0}, 90.0, size}, true},    // upright, crossing its middle
        {{{60.0, 60.0}, 90.0, size}, false},  // upright beside its end
        {{{0.0, 40.0}, 45.0, size}, true},    // turned into it
        {{{80.0, 40.0}, 45.0, size}, false},
    };
    const LabelBox box{{0.0, 0.0}, 0.0, size};
    for (const auto& c : cases) {
        EXPECT_EQ(LabelBoxesOverlap(box, c.other), c.overlap) << c.other.centre.x << ", " << c.other.centre.y;
        EXPECT_EQ(LabelBoxesOverlap(c.other, box), c.overlap);
    }
}

TEST_F(StreetLabelsTest, ParallelStreetsOfOneNameShareALabel)
{
    AddWay({P(0, 0), P(2, 0)}, "Avenyn");
    AddWay({P(0, 1), P(3, 1)}, "Avenyn");   // the other carriageway, 115 m away: longer, labelled
    AddWay({P(0, 3), P(2, 3)}, "Avenyn");   // 224 m from the longest: a label of its own
    AddWay({P(0, 2), P(2, 2)}, "Kungsgatan");
    const std::vector<LabelPlacement> labels = Place();
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(m_network.Segments()[labels[0].segment].way, 1);
    EXPECT_EQ(m_network.Segments()[labels[1].segment].way, 2);
    EXPECT_EQ(labels[2].text, "Kungsgatan");
}

TEST_F(StreetLabelsTest, LabelsNeverReadUpsideDown)
{
    AddWay({P(0, 0), P(4, 0)}, "east");
    AddWay({P(4, 10), P(0, 10)}, "west");
    AddWay({P(10, 0), P(10, 4)}, "north");
    AddWay({P(20, 4), P(20, 0)}, "south");
    AddWay({P(30, 0), P(32, 1)}, "northeast");
    AddWay({P(42, 0), P(40, 1)}, "northwest");
    const std::vector<LabelPlacement> labels = Place();
    ASSERT_EQ(labels.size(), 6u);
    // 0.002 degrees of longitude are 119.25 m here, 0.001 of latitude 111.37 m.
    const double diagonal = std::atan2(111.37, 119.25) * 180.0 / 3.14159265358979323846;
    const double expected[] = {0.0, 0.0, 90.0, 90.0, diagonal, -diagonal};
    for (std::size_t i = 0; i < labels.size(); ++i) {
        // Grid north differs from true north by a fraction of a degree off the central meridian.
        EXPECT_NEAR(labels[i].angle, expected[i], 0.2) << labels[i].text;
        EXPECT_GT(labels[i].angle, -90.0);
        EXPECT_LE(labels[i].angle, 90.0);
    }
}

} // namespace

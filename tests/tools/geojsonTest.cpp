/*
 * Feeds GeoJSON text to ReadGeoJson and checks what lands in SourceData, then checks how
 * DirectionBitsFromTags turns one-way tags into bits. Two kinds of trouble are kept apart: text
 * that cannot be used as a collection makes the read fail with a reason in error, while an
 * unusable feature adds a message with its index and the reading goes on. The helpers nest as
 * Collection(Feature(Line(...))) to build the text. Ways and places name their feature by index,
 * and a way reaches its tags through an index into data.tags.
 */
#include "tools/geojson.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The features are pasted between the brackets as they are, so the caller supplies the commas
// between them.
std::string Collection(const std::string& features)
{
    return R"({"type": "FeatureCollection", "copyright": "OSM contributors, ODbL", "features": [)" + features + "]}";
}

// Both arguments are JSON text: "null" gives a feature whose geometry is null, and the default
// gives one without tags.
std::string Feature(const std::string& geometry, const std::string& properties = "{}")
{
    return R"({"type": "Feature", "properties": )" + properties + R"(, "geometry": )" + geometry + "}";
}

std::string Line(const std::string& coordinates)
{
    return R"({"type": "LineString", "coordinates": )" + coordinates + "}";
}

struct RefusedCase {
    const char* name;
    const char* text;
    const char* reason;
};

class RefusedFile : public ::testing::TestWithParam<RefusedCase> {};

// Looks for the reason anywhere in error, so a case can give just the telling part of a longer
// message.
TEST_P(RefusedFile, IsRefusedWithAReason)
{
    SourceData data;
    std::string error;
    EXPECT_FALSE(ReadGeoJson(GetParam().text, data, error));
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

// A number too large for a double, 1e400 against a limit near 1.8e308, refuses the whole file and
// not just its feature. Features count from 0, so the second one is named feature 1.
const RefusedCase kRefused[] = {
    {"NotJson", "{\"type\": \"FeatureCollection\", ", "not a JSON document"},
    {"Empty", "", "not a JSON document"},
    {"ArrayAtTop", "[1, 2]", "not a GeoJSON feature collection"},
    {"SingleFeature", R"({"type": "Feature", "geometry": null})", "not a GeoJSON feature collection"},
    {"FeaturesNotAnArray", R"({"type": "FeatureCollection", "features": {}})", "no \"features\" array"},
    {"NumberBeyondADouble",
     R"({"type": "FeatureCollection", "features": [{"type": "Feature"}, {"type": "Feature", "geometry": )"
     R"({"type": "Point", "coordinates": [1e400, 2]}}]})",
     "feature 1: number overflow parsing '1e400' at byte"},
};

INSTANTIATE_TEST_SUITE_P(Files, RefusedFile, ::testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReadGeoJson, SkipsBadFeaturesNamingTheirIndex)
{
    // Thirteen features, numbered 0 to 12 in this order. Features 0, 6 and 9 are taken whole, 7
    // gives one way and one message, and the other nine give a message each: three ways, one place
    // and ten messages.
    const std::string text = Collection(
        Feature(Line("[[11.9, 57.7], [11.91, 57.7]]"), R"({"name": "Kungsgatan", "highway": "residential"})") + "," +
        Feature(R"({"type": "Circle", "coordinates": [1, 2]})") + "," +
        Feature(Line(R"([["11.9", 57.7], [11.91, 57.7]])")) + "," +
        Feature(Line("[[11.9, 57.7], [11.9, 57.7]]")) + "," +
        Feature("null") + "," +
        R"({"type": "Thing"})" + "," +
        Feature(R"({"type": "Polygon", "coordinates": [[[11.9, 57.7], [11.91, 57.7], [11.91, 57.71], [11.9, 57.7]]]})") + "," +
        Feature(R"({"type": "MultiLineString", "coordinates": [[[11.9, 57.7], [11.92, 57.7]], [[11.95, 57.7]]]})") + "," +
        Feature(R"({"type": "Point", "coordinates": [11.9, 57.7]})") + "," +
        Feature(R"({"type": "Point", "coordinates": [11.9, 57.7]})", R"({"name": "Brunnsparken"})") + "," +
        Feature(Line("[[200.0, 57.7], [11.91, 57.7]]")) + "," +
        Feature(Line("[[11.9], [11.91, 57.7]]")) + "," +
        Feature(R"({"type": "LineString"})"));
    SourceData data;
    std::string error;
    ASSERT_TRUE(ReadGeoJson(text, data, error)) << error;

    ASSERT_EQ(data.ways.size(), 3u);
    EXPECT_EQ(data.ways[0].feature, 0);
    EXPECT_EQ(data.tags[data.ways[0].tags].name, "Kungsgatan");
    EXPECT_EQ(data.tags[data.ways[0].tags].kind, "residential");
    EXPECT_EQ(data.ways[1].feature, 6);   // the polygon's ring, as a closed way
    // The ring keeps its repeated last position, which is what closes the way.
    EXPECT_EQ(data.ways[1].positions.size(), 4u);
    EXPECT_EQ(data.ways[2].feature, 7);   // the first line of the multi-line
    ASSERT_EQ(data.places.size(), 1u);
    EXPECT_EQ(data.places[0].feature, 9);
    EXPECT_EQ(data.copyright, "OSM contributors, ODbL");

    const std::pair<int, const char*> expected[] = {
        {1, "geometry type \"Circle\" is not supported; skipped"},
        {2, "coordinates are not numbers; skipped"},
        {3, "its line has fewer than two distinct positions; skipped"},
        {4, "has no geometry; skipped"},
        {5, "is not a feature; skipped"},
        {7, "line 2 of 2 has fewer than two distinct positions; skipped"},
        {8, "a point without a name; skipped"},
        {10, "coordinates are not longitude and latitude in degrees; skipped"},
        {11, "a position is not an array of two numbers; skipped"},
        {12, "its geometry has no coordinates; skipped"},
    };
    // Has to stop the test on a difference, because the loop indexes messages by the length of
    // expected.
    ASSERT_EQ(data.messages.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(data.messages[i].feature, expected[i].first);
        EXPECT_EQ(data.messages[i].text, expected[i].second);
    }
}

// Tag values need not be strings: the number 17 becomes "17", true becomes "yes" and the number -1
// becomes "-1". The id comes from the feature's own id or from the property @id, and a third
// number in a position, here 12.5, is accepted.
TEST(ReadGeoJson, TagsOfEveryKindOfValue)
{
    const std::string text = Collection(
        R"({"type": "Feature", "id": "way/42", "properties": {"name": 17, "oneway": true, "ref": "E 45"},)"
        R"( "geometry": {"type": "LineString", "coordinates": [[11.9, 57.7, 12.5], [11.91, 57.7]]}},)"
        R"({"type": "Feature", "properties": {"@id": "way/43", "oneway": -1, "junction": "roundabout"},)"
        R"( "geometry": {"type": "LineString", "coordinates": [[11.9, 57.7], [11.91, 57.7]]}})");
    SourceData data;
    std::string error;
    ASSERT_TRUE(ReadGeoJson(text, data, error)) << error;
    ASSERT_EQ(data.ways.size(), 2u);
    const FeatureTags& first = data.tags[data.ways[0].tags];
    EXPECT_EQ(first.id, "way/42");
    EXPECT_EQ(first.name, "17");
    EXPECT_EQ(first.oneway, "yes");
    EXPECT_EQ(first.ref, "E 45");
    const FeatureTags& second = data.tags[data.ways[1].tags];
    EXPECT_EQ(second.id, "way/43");
    EXPECT_EQ(second.oneway, "-1");
    // The roundabout alone would give 1; the explicit -1 outweighs it.
    EXPECT_EQ(DirectionBitsFromTags(second), 2);
}

// Bit 1 allows travel in the order of the way's positions and bit 2 against it, so 3 means both.
// An explicit oneway outweighs the junction: on a roundabout "no" gives 3 and "-1" gives 2. With
// oneway empty, roundabout and circular give 1, while jughandle leaves 3. The value reversible
// settles on neither direction and gives 3.
TEST(DirectionBitsFromTags, OnewayAndRoundabouts)
{
    const struct {
        const char* oneway;
        const char* junction;
        WORD bits;
    } cases[] = {
        {"", "", 3},         {"yes", "", 1},          {"YES", "", 1},     {"1", "", 1},
        {"true", "", 1},     {"-1", "", 2},           {"reverse", "", 2}, {"no", "", 3},
        {"0", "", 3},        {"false", "", 3},        {"", "roundabout", 1}, {"", "circular", 1},
        {"no", "roundabout", 3}, {"-1", "roundabout", 2}, {"reversible", "", 3}, {"", "jughandle", 3},
    };
    for (const auto& c : cases) {
        FeatureTags tags;
        tags.oneway = c.oneway;
        tags.junction = c.junction;
        EXPECT_EQ(DirectionBitsFromTags(tags), c.bits) << "oneway=" << c.oneway << " junction=" << c.junction;
    }
}

} // namespace

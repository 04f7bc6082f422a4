// The map builder program on input made to break it: numbers beyond a
// double, lines across the globe, names of a hundred thousand letters, places
// crowded a metre apart, and more data than its memory holds. Each run ends
// within 20 s of processor time (the crowded places took minutes when each
// label was tried against every other) and 500 MB, with a map or with exit
// status 1 and a message, never with an abort. Under the address sanitizer,
// which makes the builder some four times slower, it has four times as long.
#include "tests/support/LimitedChild.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kSecondsAllowed = 20;

int SecondsAllowed()
{
    return UnderAddressSanitizer() ? 4 * kSecondsAllowed : kSecondsAllowed;
}
constexpr rlim_t kMemoryAllowed = rlim_t(500) << 20;

struct BuilderRun {
    LimitedRun run;
    std::string messages; // what it wrote to its error output
};

// Runs the builder on `input` into `folder`, its address space limited to
// `memory` bytes.
BuilderRun RunBuilder(const TempDir& dir, const std::string& input, rlim_t memory)
{
    const std::string messages = dir.File("messages.txt");
    const std::string list = dir.File("map/map.QLM");
    BuilderRun result;
    result.run = RunLimited(
        [&] {
            const int out = open(messages.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(out, STDERR_FILENO);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, STDOUT_FILENO);
            execl(TOVRIN_MAPBUILDER, TOVRIN_MAPBUILDER, input.c_str(), list.c_str(), static_cast<char*>(nullptr));
            return 127;
        },
        SecondsAllowed(), memory);
    result.messages = TempDir::Read(messages);
    return result;
}

std::string Position(double lon, double lat)
{
    return "[" + std::to_string(lon) + ", " + std::to_string(lat) + "]";
}

std::string Feature(const std::string& type, const std::string& coordinates, const std::string& properties)
{
    return R"({"type": "Feature", "properties": )" + properties + R"(, "geometry": {"type": ")" + type +
           R"(", "coordinates": )" + coordinates + "}}";
}

// Two streets of a town and one place, then the features of the case.
std::string Town(const std::vector<std::string>& more)
{
    std::string features =
        Feature("LineString", "[" + Position(11.95, 57.70) + ", " + Position(11.96, 57.70) + "]",
                R"({"name": "Storgatan", "highway": "residential"})") +
        ", " +
        Feature("LineString", "[" + Position(11.955, 57.70) + ", " + Position(11.955, 57.705) + "]",
                R"({"name": "Kyrkogatan", "highway": "residential", "oneway": "yes"})") +
        ", " + Feature("Point", Position(11.957, 57.702), R"({"name": "Domkyrkan", "amenity": "cafe"})");
    for (const std::string& f : more)
        features += ", " + f;
    return R"({"type": "FeatureCollection", "features": [)" + features + "]}";
}

// One line of a million and a half positions: some 40 MB of text that the
// reader makes into more than 200 MB.
std::string HugeLine()
{
    std::string coordinates = "[";
    for (int i = 0; i < 1500000; ++i)
        coordinates += (i ? ", " : "") + Position(11.95 + 1e-7 * (i % 100000), 57.70 + 1e-7 * (i / 100000));
    return Town({Feature("LineString", coordinates + "]", R"({"name": "Long"})")});
}

// Named places in rows a metre apart from the town's south-west corner,
// as the features of a collection. Written in whole units of 1e-7 degrees,
// the precision of OpenStreetMap, as there may be millions of them.
std::string PlacesAMetreApart(int count)
{
    const int side = static_cast<int>(std::ceil(std::sqrt(count)));
    const int metreNorth = 90;  // 1e-7 degrees
    const int metreEast = 168;  // at 57.7 degrees north
    std::string features;
    features.reserve(static_cast<std::size_t>(count) * 140);
    char feature[200];
    for (int i = 0; i < count; ++i) {
        const int length = std::snprintf(
            feature, sizeof feature,
            R"(%s{"type": "Feature", "properties": {"name": "Place %d", "amenity": "cafe"}, )"
            R"("geometry": {"type": "Point", "coordinates": [11.%07d, 57.%07d]}})",
            i ? ", " : "", i, 9500000 + metreEast * (i % side), 7000000 + metreNorth * (i / side));
        features.append(feature, static_cast<std::size_t>(length));
    }
    return features;
}

struct BadInput {
    const char* name;
    std::function<std::string()> text;
    rlim_t memory;
    int status;                            // the exit status expected
    std::vector<const char*> messages;     // each found in the error output
};

void PrintTo(const BadInput& c, std::ostream* os)
{
    *os << c.name;
}

class MapBuilderBadInput : public ::testing::TestWithParam<BadInput> {};

TEST_P(MapBuilderBadInput, EndsInTimeWithAMapOrAMessage)
{
    const BadInput& c = GetParam();
    if (c.memory < kMemoryAllowed && UnderAddressSanitizer())
        GTEST_SKIP() << "the address sanitizer cannot run in a small address space";
    TempDir dir;
    const BuilderRun run = RunBuilder(dir, dir.Write("input.geojson", c.text()), c.memory);
    ASSERT_TRUE(run.run.finished) << "still running after " << SecondsAllowed() << " s";
    EXPECT_EQ(run.run.signal, 0) << run.messages;
    EXPECT_EQ(run.run.status, c.status) << run.messages;
    for (const char* m : c.messages)
        EXPECT_NE(run.messages.find(m), std::string::npos) << m << " in:\n" << run.messages;
    if (c.status != 0) {
        EXPECT_NE(run.messages.find("no map was written"), std::string::npos) << run.messages;
    }
}

const std::string kGlobe = "[" + Position(-179.9, -80.0) + ", " + Position(179.9, 80.0) + "]";
const std::string kLongName(100000, 'n');

const BadInput kBadInputs[] = {
    {"CoordinateBeyondADouble",
     [] { return Town({Feature("LineString", "[[1e400, 57.7], [11.96, 57.71]]", "{}")}); }, kMemoryAllowed, 1,
     {"feature 3: number overflow", "1e400"}},
    {"PropertyBeyondADouble", [] { return Town({Feature("Point", Position(11.95, 57.7), R"({"name": "x", "ele": -2e999})")}); },
     kMemoryAllowed, 1, {"feature 3: number overflow", "-2e999"}},
    {"LineAcrossTheGlobe",
     [] { return Town({Feature("LineString", kGlobe, R"({"name": "Everywhere", "highway": "primary"})")}); },
     kMemoryAllowed, 0, {"feature 3: outside the map's projection zone"}},
    {"PlaceNearThePole", [] { return Town({Feature("Point", Position(11.95, 89.0), R"({"name": "Pole"})")}); },
     kMemoryAllowed, 0, {"feature 3: outside the map's projection zone"}},
    {"NothingInsideOneZone",
     [] {
         return R"({"type": "FeatureCollection", "features": [)" +
                Feature("LineString", kGlobe, R"({"name": "Everywhere"})") + "]}";
     },
     kMemoryAllowed, 1, {"feature 0: outside the map's projection zone", "no lines or named points"}},
    {"VeryLongNames",
     [] {
         return Town({Feature("LineString", "[" + Position(11.95, 57.701) + ", " + Position(11.96, 57.701) + "]",
                              R"({"name": ")" + kLongName + R"("})"),
                      Feature("Point", Position(11.951, 57.703), R"({"name": ")" + kLongName + R"("})")});
     },
     kMemoryAllowed, 0, {}},
    {"MoreThanMemoryHolds", HugeLine, rlim_t(200) << 20, 1, {"out of memory"}},
    // Each place's name is tried against the names and symbols near it only.
    {"FortyThousandPlacesAMetreApart", [] { return Town({PlacesAMetreApart(40000)}); }, kMemoryAllowed, 0, {}},
    {"MillionsOfPlaces", [] { return Town({PlacesAMetreApart(2300000)}); }, rlim_t(400) << 20, 1, {"out of memory"}},
};

INSTANTIATE_TEST_SUITE_P(Inputs, MapBuilderBadInput, ::testing::ValuesIn(kBadInputs),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

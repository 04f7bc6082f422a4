// Which ways the road graph holds: roads by their class, unless the most
// particular access tag for cars shuts cars out.
#include "tools/caraccess.h"

#include "tools/geojson.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The name becomes part of the test's name, and properties is a JSON object pasted into the
// feature as it stands.
struct AccessCase {
    const char* name;
    const char* properties;
    bool car;
};

// GoogleTest finds this by argument-dependent lookup; without it a failing case would be shown as
// raw bytes.
void PrintTo(const AccessCase& c, std::ostream* os)
{
    *os << c.name;
}

class CarAccess : public ::testing::TestWithParam<AccessCase> {};

// Sends the tags through ReadGeoJson instead of filling FeatureTags by hand, so the reading of the
// access properties is tested together with CarMayUse.
TEST_P(CarAccess, FollowsTheClassAndTheAccessTags)
{
    const std::string text = std::string(R"({"type": "FeatureCollection", "features": [{"type": "Feature", )") +
                             R"("geometry": {"type": "LineString", "coordinates": [[11.95, 57.7], [11.96, 57.7]]}, )" +
                             R"("properties": )" + GetParam().properties + "}]}";
    SourceData data;
    std::string error;
    ASSERT_TRUE(ReadGeoJson(text, data, error)) << error;
    ASSERT_EQ(data.ways.size(), 1u);
    EXPECT_EQ(CarMayUse(data.tags[data.ways[0].tags]), GetParam().car);
}

// The more particular tag wins: in NoCars, motorcar "no" beats motor_vehicle "yes", and in
// CarsThoughNoneElse, motor_vehicle "yes" beats access "no". In BusesOnly the bus tag does not
// open the way to cars. The values destination and customers let cars in, private and delivery do
// not.
const AccessCase kCases[] = {
    {"Residential", R"({"highway": "residential"})", true},
    {"MotorwayLink", R"({"highway": "motorway_link"})", true},
    {"Service", R"({"highway": "service"})", true},
    {"Footway", R"({"highway": "footway"})", false},
    {"Steps", R"({"highway": "steps"})", false},
    {"Cycleway", R"({"highway": "cycleway"})", false},
    {"PedestrianStreet", R"({"highway": "pedestrian"})", false},
    {"Track", R"({"highway": "track"})", false},
    {"UnderConstruction", R"({"highway": "construction"})", false},
    {"NoClass", R"({"name": "Storgatan"})", false},
    {"ClosedToAll", R"({"highway": "service", "access": "no"})", false},
    {"Private", R"({"highway": "residential", "access": "private"})", false},
    {"BusesOnly", R"({"highway": "unclassified", "access": "no", "bus": "yes"})", false},
    {"ForDeliveries", R"({"highway": "residential", "vehicle": "delivery"})", false},
    {"NoMotorVehicles", R"({"highway": "tertiary", "motor_vehicle": "no"})", false},
    {"NoCars", R"({"highway": "primary", "motorcar": "no", "motor_vehicle": "yes"})", false},
    {"CarsThoughNoneElse", R"({"highway": "residential", "access": "no", "motor_vehicle": "yes"})", true},
    {"ToItsHousesOnly", R"({"highway": "residential", "motor_vehicle": "destination"})", true},
    {"CustomersOnly", R"({"highway": "service", "access": "customers"})", true},
};

// GoogleTest wants names of letters, digits and underscores, unique within the suite, so a new row
// in kCases has to keep to that.
INSTANTIATE_TEST_SUITE_P(Ways, CarAccess, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

#include "tools/caraccess.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr std::string_view kCarClasses[] = {
    "motorway",      "trunk",          "primary",        "secondary",    "tertiary",
    "motorway_link", "trunk_link",     "primary_link",   "secondary_link", "tertiary_link",
    "unclassified",  "residential",    "living_street",  "service",      "road",
};

// Access values that keep an ordinary driver out; any other value
// ("destination", "customers", "permissive" ...) lets a car in.
constexpr std::string_view kClosedToCars[] = {
    "no", "private", "agricultural", "forestry", "delivery", "psv", "bus", "emergency", "military",
};

template <std::size_t N>
bool Among(const std::string& value, const std::string_view (&values)[N])
{
    return std::find(std::begin(values), std::end(values), value) != std::end(values);
}

} // namespace

bool CarMayUse(const FeatureTags& tags)
{
    return Among(tags.kind, kCarClasses) && !Among(tags.carAccess, kClosedToCars);
}

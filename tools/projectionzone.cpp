/*
 * Drops features that stray too far from the bulk of the data. The coordinates of ways and places
 * are gathered first, and their medians fix the centre. Features with a position outside are then
 * collected, and only afterwards are their items removed and messages added. Without positions or
 * strays, nothing changes.
 */
#include "tools/projectionzone.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

namespace {

// Needs at least one value, as the result is dereferenced. An even count gives the upper middle
// value: 1, 2, 3, 4 yields 3.
double Median(std::vector<double> values)
{
    auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

struct Zone {
    double lon = 0.0;
    double lat = 0.0;

    // Limits are inclusive: around longitude 106, 109 is held and 109.1 is not. The polar test
    // looks at the point, not the centre.
    bool Holds(const GeoPosition& p) const
    {
        return std::fabs(p.lon - lon) <= ZONE_HALF_DEGREES && std::fabs(p.lat - lat) <= ZONE_HALF_DEGREES &&
               std::fabs(p.lat) <= ZONE_POLAR_LIMIT;
    }

    std::string Text() const
    {
        char text[160];
        std::snprintf(text, sizeof text,
                      "outside the map's projection zone (within %.0f degrees of longitude %.4f and latitude %.4f, "
                      "no farther than %.0f degrees from the equator); skipped",
                      ZONE_HALF_DEGREES, lon, lat, ZONE_POLAR_LIMIT);
        return text;
    }
};

} // namespace

void KeepToProjectionZone(SourceData& data, std::vector<SourceMessage>& messages)
{
    std::vector<double> lons;
    std::vector<double> lats;
    for (const SourceWay& way : data.ways) {
        for (const GeoPosition& p : way.positions) {
            lons.push_back(p.lon);
            lats.push_back(p.lat);
        }
    }
    for (const SourcePlace& place : data.places) {
        lons.push_back(place.position.lon);
        lats.push_back(place.position.lat);
    }
    if (lons.empty())
        return;
    const Zone zone{Median(std::move(lons)), Median(std::move(lats))};

    // The set reports a feature once however many of its items stray, and orders messages by file,
    // then feature.
    std::set<std::pair<int, int>> outside;   // file and feature
    for (const SourceWay& way : data.ways)
        if (!std::all_of(way.positions.begin(), way.positions.end(), [&](const GeoPosition& p) { return zone.Holds(p); }))
            outside.insert({way.file, way.feature});
    for (const SourcePlace& place : data.places)
        if (!zone.Holds(place.position))
            outside.insert({place.file, place.feature});
    if (outside.empty())
        return;

    // Matches by feature, so a way inside the zone goes too when another item of its feature
    // strays.
    auto isOutside = [&](const auto& item) { return outside.count({item.file, item.feature}) != 0; };
    data.ways.erase(std::remove_if(data.ways.begin(), data.ways.end(), isOutside), data.ways.end());
    data.places.erase(std::remove_if(data.places.begin(), data.places.end(), isOutside), data.places.end());
    const std::string text = zone.Text();
    for (const auto& [file, feature] : outside)
        messages.push_back({feature, text, file});
}

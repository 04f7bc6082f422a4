#pragma once

// The zone a map is projected in. A map's transverse Mercator projection
// (TransverseMercator.h) keeps lengths true only near its central meridian,
// and a map reaching much farther (a mistyped coordinate, a line across the
// globe) is no street map: its extent would dwarf every street and label.
// The zone is centred on the median longitude and latitude of all the
// data's positions, so a few stray features cannot move it, and reaches
// ZONE_HALF_DEGREES either way, as wide as a UTM zone; beyond latitude
// ZONE_POLAR_LIMIT the projection is not used at all, as UTM does not.

#include "tools/geojson.h"

#include <vector>

inline constexpr double ZONE_HALF_DEGREES = 3.0;
inline constexpr double ZONE_POLAR_LIMIT = 84.0;

// Removes every way and place of a feature with a position outside the zone
// of the data, with one message per feature removed.
void KeepToProjectionZone(SourceData& data, std::vector<SourceMessage>& messages);

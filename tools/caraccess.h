#pragma once

// Which ways of the data a car may use, and so which ways the road graph
// holds: the OpenStreetMap classes of roads (motorways down to service
// roads), unless the way's access tag for cars (FeatureTags::carAccess)
// shuts them out. Footways, paths, steps, cycleways, pedestrian streets,
// tracks, platforms, ways under construction and classes of no known kind
// are for others; the map draws them but routes over none of them.

#include "tools/geojson.h"

bool CarMayUse(const FeatureTags& tags);

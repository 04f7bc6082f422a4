#pragma once

// Where the names of streets are written on the map. The segments of one
// street (the same name, joined end to end or crossing at junctions) get one
// label, on the longest of them: its centre is the point halfway along that
// segment and it runs along the segment there, turned so that it never reads
// upside down. Of streets of the same name that do not meet, such as the two
// carriageways of an avenue, only the longest is labelled where their labels
// would lie closer than 150 m.

#include "tools/StreetNetwork.h"

#include <string>
#include <vector>

struct LabelPlacement {
    std::string text;      // the name as the map stores it
    MapPoint centre;
    double angle = 0.0;    // degrees counter-clockwise on screen, in (-90, 90]
    int segment = 0;       // the segment the label names; -1 for a place's label
};

// `names` holds the stored name of every segment of `network` (empty for a
// segment without one). Labels come in the order of their segments.
std::vector<LabelPlacement> PlaceStreetLabels(const StreetNetwork& network, const std::vector<std::string>& names);

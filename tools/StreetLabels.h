#pragma once

// Where the names of streets are written on the map. The segments of one
// street (the same name, joined end to end or crossing at junctions) form a
// chain that gets one label, on its longest straight stretch (walked through
// the chain's segments, going on at each junction by the segment of the
// chain that turns least; a stretch ends where the street turns): the label's
// centre is the point halfway along the stretch and it runs along it, turned
// so that it never reads upside down. A label must fit its stretch and keep
// clear of every label already placed (boxes as they stand at the map's start
// scale, with a margin); a chain whose stretches all lack room has no label.
// Chains are placed by the rank of their class, then the longest stretch
// first. Of streets of the same name that do not meet, such as the two
// carriageways of an avenue, only the first placed is labelled where their
// labels would lie closer than 150 m.
//
// The names of places (points) come after the streets' names: each is tried
// above its point's symbol, then below, right and left of it, and stands at
// the first of these where it keeps clear of every street name, every
// symbol and every place name placed before it; otherwise it has no label.

#include "tools/StreetNetwork.h"

#include <functional>
#include <string>
#include <vector>

// A label's box at the start scale, in map units.
struct LabelSize {
    double width = 0.0;
    double height = 0.0;
};

struct LabelPlacement {
    std::string text;      // the name as the map stores it
    MapPoint centre;
    double angle = 0.0;    // degrees counter-clockwise on screen, in (-90, 90]
    int segment = 0;       // the segment at the label's centre; -1 for a place's label
    LabelSize size;        // as the rules measured it, margin left out
};

// A label already on the map that street names keep clear of.
struct LabelBox {
    MapPoint centre;
    double angle = 0.0;
    LabelSize size;
};

struct LabelRules {
    // Rank of each segment's class (lower goes first); none: all equal.
    std::vector<int> ranks;
    // The box of a label for a segment; none: labels take no room.
    std::function<LabelSize(const std::string& text, int segment)> size;
    std::vector<LabelBox> taken;
};

// `names` holds the stored name of every segment of `network` (empty for a
// segment without one). Labels come in the order of their segments.
std::vector<LabelPlacement> PlaceStreetLabels(const StreetNetwork& network, const std::vector<std::string>& names,
                                              const LabelRules& rules = {});

// The name of a point to place, its box and the half-width of the point's
// symbol in map units at the start scale.
struct PointLabelRequest {
    std::string text;
    MapPoint at;
    LabelSize size;
    double symbolHalf = 0.0;
};

// The labels of those points that have room, in the order of `points`;
// `taken` holds the boxes already on the map. Their segment is -1.
std::vector<LabelPlacement> PlacePointLabels(const std::vector<PointLabelRequest>& points,
                                             const std::vector<LabelBox>& taken);

// Whether two label boxes overlap (touching edges do not).
bool LabelBoxesOverlap(const LabelBox& a, const LabelBox& b);

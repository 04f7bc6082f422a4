#pragma once

// How the map builder draws and labels each class of street: the one table
// to change for a different look. Classes are OpenStreetMap "highway" values.
//
// Each street segment is drawn with a line-style override of its class
// (a platform pen style or a style of the delivered line-style library,
// with its width in pixels and its colour; a one-way street in the colour
// and width of its class with the library's arrows); its name is written in letters
// of the class's height in pixels at the map's start scale. Where labels
// compete for room, the class with the lower rank wins.
//
// The start scale is the scale the program opens a map at: eight times the
// scale at which the whole map fits the map window, taken here for the map
// window the program opens on a desktop of 1280 x 1024 (a client area of
// about 700 x 555 pixels). Label heights are fixed against that scale, so
// they read at the planned size when the map first opens and grow with the
// zoom as every text of the system does.

#include "engine/records/records.h"
#include "platform/base/wintypes.h"

#include <string>

struct RoadStyle {
    int rank;            // 0 the most important class
    SHORT penStyle;      // 0 solid, or -(library style + 1)
    SHORT width;         // pixels
    COLORREF colour;
    int labelPixels;     // letter height at the start scale
    float scale = 1.0f;  // of the library pattern
};

// The style of a "highway" value; classes the table does not name are drawn
// as service ways.
const RoadStyle& RoadStyleFor(const std::string& highway);

// A minor street's style: the layer's own line style, which a street shows
// once Change Direction has made it two-way again (and its override gone).
const RoadStyle& MinorStreetStyle();

// One-way streets are drawn by the delivered line-style library's one-way
// styles (ONE_WAY_FORWARD_PEN, ONE_WAY_BACKWARD_PEN): the pen styles Change
// Direction gives a street, so what is drawn agrees with the road graph
// before and after a change.

// The style of a segment of a class with the given direction bits (bit 0
// travel along its vertices, bit 1 against them): a one-way segment keeps
// its class's colour and width and takes the one-way pen, its arrowheads
// grown on the wide classes so they stand out from the street.
RoadStyle SegmentStyle(const RoadStyle& classStyle, WORD directions);

// The road graph's display styles, which Change Direction draws with: a
// street made one-way looks like a minor one-way street, a closed one is a
// dashed red line (Change Direction gives it pen style -11).
RoadStyle OneWayRouteStyle();
RoadStyle ClosedRouteStyle();

// The program's start scale (pixels per metre) for a map of this extent in
// metres.
double StartScale(double width, double height);

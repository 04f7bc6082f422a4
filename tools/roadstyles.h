#pragma once

// How the map builder draws and labels each class of street: the one table
// to change for a different look. Classes are OpenStreetMap "highway" values.
//
// Each street segment is drawn with a line-style override of its class
// (a platform pen style or a style of the delivered line-style library,
// with its width in pixels and its colour); its name is written in letters
// of the class's height in pixels at the map's start scale. Where labels
// compete for room, the class with the lower rank wins.
//
// The start scale is the scale the program opens a map at: eight times the
// scale at which the whole map fits the map window, taken here for the map
// window the program opens on a desktop of 1280 x 1024 (a client area of
// about 700 x 555 pixels). Label heights are fixed against that scale, so
// they read at the planned size when the map first opens and grow with the
// zoom as every text of the system does.

#include "platform/base/wintypes.h"

#include <string>

struct RoadStyle {
    int rank;            // 0 the most important class
    SHORT penStyle;      // 0 solid, or -(library style + 1)
    SHORT width;         // pixels
    COLORREF colour;
    int labelPixels;     // letter height at the start scale
};

// The style of a "highway" value; classes the table does not name are drawn
// as minor streets.
const RoadStyle& RoadStyleFor(const std::string& highway);

// The one-way arrows drawn over one-way streets: a style of the delivered
// line-style library that points along the line's vertices.
inline constexpr SHORT ONE_WAY_ARROW_PEN = -76;
inline constexpr COLORREF ONE_WAY_ARROW_COLOUR = RGB(40, 40, 120);

// The program's start scale (pixels per metre) for a map of this extent in
// metres.
double StartScale(double width, double height);

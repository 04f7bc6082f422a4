#include "tools/roadstyles.h"

#include <algorithm>

namespace {

// Pen styles of the delivered line-style library (kavel/tools/linestyles.h).
constexpr SHORT kSolid = 0;
constexpr SHORT kDotted = -14;      // a dot every 3 pixels
constexpr SHORT kShortDashes = -2;  // dashes of 3 pixels, gaps of 3

struct ClassStyle {
    const char* highway;
    RoadStyle style;
};

// Main roads wide and coloured, streets medium grey, service ways thin,
// ways for walking dotted. A route is drawn over the streets in red, masked
// into their colours (the street's red stays, its green and blue go), so no
// class is red: the route shows on every one of them by the green and blue
// it takes away.
constexpr ClassStyle kClasses[] = {
    {"motorway", {0, kSolid, 6, RGB(60, 110, 200), 12}},
    {"trunk", {0, kSolid, 6, RGB(40, 150, 110), 12}},
    {"primary", {0, kSolid, 5, RGB(230, 160, 40), 12}},
    {"secondary", {1, kSolid, 4, RGB(245, 200, 60), 12}},
    {"motorway_link", {2, kSolid, 3, RGB(60, 110, 200), 11}},
    {"trunk_link", {2, kSolid, 3, RGB(40, 150, 110), 11}},
    {"primary_link", {2, kSolid, 3, RGB(230, 160, 40), 11}},
    {"secondary_link", {2, kSolid, 3, RGB(245, 200, 60), 11}},
    {"tertiary", {2, kSolid, 3, RGB(180, 170, 70), 11}},
    {"tertiary_link", {3, kSolid, 2, RGB(180, 170, 70), 11}},
    {"residential", {3, kSolid, 2, RGB(110, 110, 110), 11}},
    {"unclassified", {3, kSolid, 2, RGB(110, 110, 110), 11}},
    {"living_street", {3, kSolid, 2, RGB(110, 110, 110), 11}},
    {"road", {3, kSolid, 2, RGB(110, 110, 110), 11}},
    {"pedestrian", {4, kSolid, 2, RGB(170, 140, 170), 10}},
    {"service", {5, kSolid, 1, RGB(140, 140, 140), 10}},
    {"track", {6, kShortDashes, 1, RGB(140, 120, 90), 10}},
    {"steps", {6, kShortDashes, 1, RGB(150, 120, 110), 10}},
    {"footway", {6, kDotted, 1, RGB(150, 120, 110), 10}},
    {"path", {6, kDotted, 1, RGB(150, 120, 110), 10}},
    {"cycleway", {6, kDotted, 1, RGB(60, 90, 170), 10}},
    {"bridleway", {6, kDotted, 1, RGB(150, 120, 110), 10}},
};

constexpr RoadStyle kOther = {5, kSolid, 1, RGB(140, 140, 140), 10};

// The library's arrowheads reach 4 pixels either side of the line at scale
// 1: on streets this wide they are drawn half as large again.
constexpr SHORT kWideClass = 4;
constexpr float kWideArrowScale = 1.5f;

// Closed streets: long dashes, as Change Direction draws them.
constexpr SHORT kClosedPen = -11;
constexpr COLORREF kClosedColour = RGB(200, 40, 40);

// The map window as the program first opens it (see the header).
constexpr double kClientWidth = 700.0;
constexpr double kClientHeight = 555.0;
constexpr double kStartZoom = 8.0;

} // namespace

const RoadStyle& RoadStyleFor(const std::string& highway)
{
    for (const ClassStyle& c : kClasses)
        if (highway == c.highway)
            return c.style;
    return kOther;
}

const RoadStyle& MinorStreetStyle()
{
    return RoadStyleFor("residential");
}

RoadStyle SegmentStyle(const RoadStyle& classStyle, WORD directions)
{
    RoadStyle style = classStyle;
    if (directions == DIR_FORWARD || directions == DIR_BACKWARD) {
        style.penStyle = directions == DIR_FORWARD ? ONE_WAY_FORWARD_PEN : ONE_WAY_BACKWARD_PEN;
        style.scale = classStyle.width >= kWideClass ? kWideArrowScale : 1.0f;
    }
    return style;
}

RoadStyle OneWayRouteStyle()
{
    return SegmentStyle(MinorStreetStyle(), DIR_FORWARD);
}

RoadStyle ClosedRouteStyle()
{
    RoadStyle style = MinorStreetStyle();
    style.penStyle = kClosedPen;
    style.colour = kClosedColour;
    return style;
}

double StartScale(double width, double height)
{
    const double fitX = width > 0.0 ? kClientWidth / width : kClientWidth;
    const double fitY = height > 0.0 ? kClientHeight / height : kClientHeight;
    return kStartZoom * std::min(fitX, fitY);
}

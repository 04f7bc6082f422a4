#include "platform/fonts/sorvadfont.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

namespace {

// Font units: a 1000-unit em that is also the cell, 800 above the baseline
// and 200 below, so a 35-pixel cell has 28.6 units to the pixel and its
// centre lies at (500, 300).
constexpr int kEm = 1000;
constexpr int kAscender = 800;
constexpr int kDescender = -200;
constexpr double kCentreX = kEm / 2.0;
constexpr double kCentreY = (kAscender + kDescender) / 2.0;

struct DesignPoint {
    double x;
    double y;
    bool onCurve;
};
using DesignContour = std::vector<DesignPoint>;

// Points of an arc around (cx, cy) from angle `from` to `to` (degrees,
// anticlockwise when `to` > `from`), as quadratic pieces of at most 45
// degrees; the start point is left to the caller.
void AppendArc(DesignContour* c, double cx, double cy, double r, double from, double to)
{
    const double pi = std::acos(-1.0);
    const int pieces = std::max(1, static_cast<int>(std::ceil(std::abs(to - from) / 45.0)));
    const double step = (to - from) / pieces * pi / 180.0;
    const double control = r / std::cos(step / 2);
    double a = from * pi / 180.0;
    for (int i = 0; i < pieces; ++i) {
        c->push_back({cx + control * std::cos(a + step / 2), cy + control * std::sin(a + step / 2), false});
        a += step;
        c->push_back({cx + r * std::cos(a), cy + r * std::sin(a), true});
    }
}

DesignContour Circle(double cx, double cy, double r, bool hole)
{
    DesignContour c{{cx + r, cy, true}};
    AppendArc(&c, cx, cy, r, 0, hole ? 360 : -360);
    c.pop_back();   // back at the start
    return c;
}

DesignContour Square(double cx, double cy, double half, bool hole)
{
    const double l = cx - half, r = cx + half, b = cy - half, t = cy + half;
    if (hole)
        return {{l, b, true}, {r, b, true}, {r, t, true}, {l, t, true}};
    return {{l, b, true}, {l, t, true}, {r, t, true}, {r, b, true}};
}

// Extent of the ink: the points on the curve and the extremes of each
// quadratic piece (an off-curve point only pulls the curve halfway).
void InkExtent(const std::vector<DesignContour>& contours, double* xMin, double* yMin, double* xMax, double* yMax)
{
    *xMin = *yMin = std::numeric_limits<double>::max();
    *xMax = *yMax = std::numeric_limits<double>::lowest();
    auto take = [&](double x, double y) {
        *xMin = std::min(*xMin, x);
        *xMax = std::max(*xMax, x);
        *yMin = std::min(*yMin, y);
        *yMax = std::max(*yMax, y);
    };
    auto extreme = [](double p0, double p1, double p2) {
        const double d = p0 - 2 * p1 + p2;
        const double t = d != 0 ? (p0 - p1) / d : -1;
        const double u = std::clamp(t, 0.0, 1.0);
        return (1 - u) * (1 - u) * p0 + 2 * u * (1 - u) * p1 + u * u * p2;
    };
    for (const DesignContour& c : contours) {
        const std::size_t n = c.size();
        for (std::size_t i = 0; i < n; ++i) {
            const DesignPoint& p = c[i];
            if (p.onCurve) {
                take(p.x, p.y);
                continue;
            }
            const DesignPoint& a = c[(i + n - 1) % n];
            const DesignPoint& b = c[(i + 1) % n];
            assert(a.onCurve && b.onCurve && "off-curve points stand between points on the curve");
            take(extreme(a.x, p.x, b.x), extreme(a.y, p.y, b.y));
        }
    }
}

// The glyph of an outline, moved so its ink is centred on the cell's centre.
Glyph Centred(const std::vector<DesignContour>& contours)
{
    double xMin, yMin, xMax, yMax;
    InkExtent(contours, &xMin, &yMin, &xMax, &yMax);
    const double dx = kCentreX - (xMin + xMax) / 2;
    const double dy = kCentreY - (yMin + yMax) / 2;
    Glyph g;
    g.advance = kEm;
    for (const DesignContour& c : contours) {
        Contour out;
        for (const DesignPoint& p : c)
            out.push_back({static_cast<int>(std::lround(p.x + dx)), static_cast<int>(std::lround(p.y + dy)), p.onCurve});
        g.contours.push_back(std::move(out));
    }
    return g;
}

// A flag waving from the top of a pole that stands on a foot, in one
// clockwise outline. The cloth is 16 by 14 pixels at 35 pixels and the pole
// 3 pixels wide, so both stay solid when drawn without smoothing; the pole's
// top stands above the cloth.
Glyph FlagGlyph()
{
    const double footL = -330, footR = -40, footTop = 70;
    const double poleL = -230, poleR = -140, poleTop = 920;
    const double clothTop = 860, clothBottom = 470, clothR = 330;
    const double wave = 100;   // the edges swing by half of this
    const double mid = (poleR + clothR) / 2;
    const double q1 = (poleR + mid) / 2, q3 = (mid + clothR) / 2;
    DesignContour c{
        {footL, 0, true},
        {footL, footTop, true},
        {poleL, footTop, true},
        {poleL, poleTop, true},
        {poleR, poleTop, true},
        {poleR, clothTop, true},
        {q1, clothTop - wave, false},
        {mid, clothTop, true},
        {q3, clothTop + wave, false},
        {clothR, clothTop, true},
        {clothR, clothBottom, true},
        {q3, clothBottom + wave, false},
        {mid, clothBottom, true},
        {q1, clothBottom - wave, false},
        {poleR, clothBottom, true},
        {poleR, footTop, true},
        {footR, footTop, true},
        {footR, 0, true},
    };
    return Centred({c});
}

// A map pin: a round head with a hole, narrowing to a point below.
Glyph PinGlyph()
{
    const double r = 330, tip = 570, hole = 125;   // head radius, tip below the head's centre, hole radius
    const double pi = std::acos(-1.0);
    // Where the sides leave the head: tangent from the tip.
    const double side = std::acos(r / tip) * 180 / pi;
    DesignContour outer{{0, -tip, true}};
    const double left = 270 - side, right = -90 + side;
    outer.push_back({r * std::cos(left * pi / 180), r * std::sin(left * pi / 180), true});
    AppendArc(&outer, 0, 0, r, left, right);
    return Centred({outer, Circle(0, 0, hole, true)});
}

// The empty box of the characters that have no symbol: 20 pixels square
// with sides of 2.5 pixels at 35 pixels.
Glyph BoxGlyph()
{
    return Centred({Square(0, 0, 280, false), Square(0, 0, 210, true)});
}

}  // namespace

TrueTypeFont MakeSorvadFont()
{
    TrueTypeFont font(kSorvadFamily, kEm, kAscender, kDescender);
    font.AddGlyph(BoxGlyph());   // glyph 0, for characters not mapped
    const int space = font.AddGlyph(Glyph{{}, kEm});
    const int box = font.AddGlyph(BoxGlyph());
    const int flag = font.AddGlyph(FlagGlyph());
    const int pin = font.AddGlyph(PinGlyph());
    font.MapCharacter(u' ', space);
    for (char16_t c = 0x21; c <= 0xFF; ++c)
        font.MapCharacter(c, box);
    font.MapCharacter(u'G', flag);
    font.MapCharacter(u'K', pin);
    return font;
}

/*
 * Converts lengths, areas and angles, projects between latitude/longitude and transverse Mercator
 * coordinates, and derives map-scale denominators. One constant table, indexed by unit code,
 * supplies both factors and names; length, area and scale calculations all take their factors from
 * it through GetUnitFactor. Nothing here keeps state between calls, so the functions can be called
 * in any order. Conversions write through the caller's pointers without testing them for null.
 */
#include "engine/geometry/units.h"

#include "platform/gdi/framework/CDC.h"
#include "platform/gdi/winapi/wingdi.h"

#include <algorithm>
#include <cmath>

namespace {

struct UnitRow {
    double centimetres;
    const char* name;
};

// Indexed by code - 2. The factors are these doubles exactly: inches, feet
// and nautical miles are not their rounded values, and stored maps were
// measured with them.
constexpr UnitRow Units[] = {
    {0.1, "Millimetres"},
    {1.0, "Centimetres"},
    {100.0, "Metres"},
    {100000.0, "Kilometres"},
    {2.5400308867755834, "Inches"},
    {20.117044623262988, "Links"},
    {30.48006096012195, "US survey feet"},
    {30.480370641306997, "Feet"},
    {91.441111923921, "Yards"},
    {502.9261155814735, "Rods"},
    {2011.7044623262987, "Chains"},
    {160936.35698600675, "Miles"},
    {185199.99999990515, "Nautical miles"},
    {11130446.75, "Degree"},
};

const UnitRow* FindUnit(BYTE code)
{
    // The index is code - 2, so this test must match the table's first and last rows: code 4 reads
    // entry 2, while 0, 1 and 16 yield null.
    if (code < UNIT_MILLIMETRE || code > UNIT_DEGREE)
        return nullptr;
    return &Units[code - UNIT_MILLIMETRE];
}

// Seconds of arc per radian, and pi, as these conversions write them.
constexpr double ArcSecondsPerRadian = 206264.80625;
// The degree conversions use this rounded pi while the degree-minute-second pair uses the constant
// above, so mixing the two families leaves a tiny difference.
constexpr double Pi = 3.1415926536;

// A plain range comparison does not depend on the locale and accepts negative char values, which
// the library's isdigit does not.
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

double GetUnitFactor(BYTE code)
{
    const UnitRow* unit = FindUnit(code);
    return unit ? unit->centimetres : 1.0;
}

const char* GetUnitName(BYTE code)
{
    const UnitRow* unit = FindUnit(code);
    return unit ? unit->name : "";
}

// Converts in place by way of centimetres: 2 kilometres to metres is 100000 x 2 / 100 = 2000. An
// unknown code has factor 1.0 and so behaves like centimetres.
double ConvertLength(double* value, BYTE from, BYTE to)
{
    *value = (GetUnitFactor(from) * *value) / GetUnitFactor(to);
    return *value;
}

double ConvertArea(double* value, BYTE from, BYTE to)
{
    // Each factor applies twice because area scales with the square of length: 3 square metres
    // become 100 x 3 x 100 / 1 = 30000 square centimetres.
    const double f = GetUnitFactor(from);
    const double t = GetUnitFactor(to);
    *value = (f * *value * f) / (t * t);
    return *value;
}

void RadiansToDms(double radians, int* degrees, int* minutes, float* seconds)
{
    // The fractions left by each floor are carried down: 10.2625 degrees leaves 15.75 minutes,
    // hence 10, 15 and about 45 seconds.
    const double d = radians * ArcSecondsPerRadian / 3600.0;
    const double wholeDegrees = std::floor(d);
    const double m = (d - wholeDegrees) * 60.0;
    const double wholeMinutes = std::floor(m);
    *degrees = static_cast<int>(wholeDegrees);
    *minutes = static_cast<int>(wholeMinutes);
    *seconds = static_cast<float>((m - wholeMinutes) * 60.0);
}

// The three parts are simply added, so the sign belongs to the degrees alone: -1, 30, 0 gives
// -3600 + 1800 = -1800 seconds, or -0.5 degree, matching what RadiansToDms produces.
void DmsToRadians(double* out, int degrees, int minutes, float seconds)
{
    *out = (seconds + (degrees * 3600.0 + minutes * 60.0)) / ArcSecondsPerRadian;
}

void DegreesToRadians(double value, double* out)
{
    *out = value * Pi / 180.0;
}

void RadiansToDegrees(double value, double* out)
{
    *out = 180.0 * value / Pi;
}

namespace {

// Meridian distance from the equator to the latitude, by the series in the
// eccentricity squared.
double MeridianDistance(double a, double e2, double phi)
{
    const double e4 = e2 * e2;
    const double e6 = e4 * e2;
    return a
           * ((1 - e2 / 4 - 3 * e4 / 64 - 5 * e6 / 256) * phi - (3 * e2 / 8 + 3 * e4 / 32 + 45 * e6 / 1024) * std::sin(2 * phi)
              + (15 * e4 / 256 + 45 * e6 / 1024) * std::sin(4 * phi) - (35 * e6 / 3072) * std::sin(6 * phi));
}

} // namespace

void ForwardTransverseMercator(double a, double f, double centralMeridian, double k0, double latitude,
                               double longitude, double* northing, double* easting)
{
    const double e2 = 1 - (1 - f) * (1 - f);
    const double ep2 = e2 / (1 - e2);
    const double sinPhi = std::sin(latitude);
    const double cosPhi = std::cos(latitude);
    const double tanPhi = std::tan(latitude);
    const double n = a / std::sqrt(1 - e2 * sinPhi * sinPhi);
    const double t = tanPhi * tanPhi;
    const double c = ep2 * cosPhi * cosPhi;
    // The series runs in powers of this scaled longitude difference, which is not wrapped at 180
    // degrees. On the central meridian it is 0, leaving easting 500000 and northing k0 times the
    // meridian distance.
    const double A = (longitude - centralMeridian) * cosPhi;
    const double A2 = A * A, A3 = A2 * A, A4 = A3 * A, A5 = A4 * A, A6 = A5 * A;
    const double m = MeridianDistance(a, e2, latitude);

    *northing = k0
                * (m
                   + n * tanPhi
                         * (A2 / 2 + (5 - t + 9 * c + 4 * c * c) * A4 / 24
                            + (61 - 58 * t + t * t + 600 * c - 330 * ep2) * A6 / 720));
    *easting = k0 * n * (A + (1 - t + c) * A3 / 6 + (5 - 18 * t + t * t + 72 * c - 58 * ep2) * A5 / 120) + 500000.0;
}

void InverseTransverseMercator(double a, double f, double centralMeridian, double k0, double northing,
                               double easting, double* latitude, double* longitude)
{
    const double e2 = 1 - (1 - f) * (1 - f);
    const double e4 = e2 * e2;
    const double e6 = e4 * e2;
    const double ep2 = e2 / (1 - e2);
    // No false northing is removed here, so a caller whose coordinates include one must subtract
    // it first.
    const double m = northing / k0;
    const double mu = m / (a * (1 - e2 / 4 - 3 * e4 / 64 - 5 * e6 / 256));
    const double root = std::sqrt(1 - e2);
    const double e1 = (1 - root) / (1 + root);
    const double e1_2 = e1 * e1, e1_3 = e1_2 * e1, e1_4 = e1_3 * e1;
    // Footpoint latitude: the latitude whose meridian distance is northing / k0.
    const double phi1 = mu + (3 * e1 / 2 - 27 * e1_3 / 32) * std::sin(2 * mu)
                        + (21 * e1_2 / 16 - 55 * e1_4 / 32) * std::sin(4 * mu) + (151 * e1_3 / 96) * std::sin(6 * mu)
                        + (1097 * e1_4 / 512) * std::sin(8 * mu);

    const double sinPhi = std::sin(phi1);
    const double cosPhi = std::cos(phi1);
    const double tanPhi = std::tan(phi1);
    const double c1 = ep2 * cosPhi * cosPhi;
    const double t1 = tanPhi * tanPhi;
    const double w = 1 - e2 * sinPhi * sinPhi;
    // These are the radii of curvature across and along the meridian at the footpoint latitude;
    // both scale the corrections below.
    const double n1 = a / std::sqrt(w);
    const double r1 = a * (1 - e2) / (w * std::sqrt(w));
    // Undoes the false easting and scale. At easting 500000 this is 0, so the result is the
    // footpoint latitude on the central meridian. The longitude term divides by cosPhi and
    // therefore breaks down at the poles.
    const double d = (easting - 500000.0) / k0 / n1;
    const double d2 = d * d, d3 = d2 * d, d4 = d3 * d, d5 = d4 * d, d6 = d5 * d;

    *latitude = phi1
                - (n1 * tanPhi / r1)
                      * (d2 / 2 - (5 + 3 * t1 + 10 * c1 - 4 * c1 * c1 - 9 * ep2) * d4 / 24
                         + (61 + 90 * t1 + 298 * c1 + 45 * t1 * t1 - 252 * ep2 - 3 * c1 * c1) * d6 / 720);
    *longitude = centralMeridian
                 + (d - (1 + 2 * t1 + c1) * d3 / 6 + (5 - 2 * c1 + 28 * t1 - 3 * c1 * c1 + 8 * ep2 + 24 * t1 * t1) * d5 / 120)
                       / cosPhi;
}

// Yields increments in radians, not shifted coordinates. The offsets and da must share the length
// unit of a, and the longitude increment divides by the cosine of the latitude, which excludes the
// poles.
void ShiftDatum(double a, double e, double da, double df, double dx, double dy, double dz, double latitude,
                double longitude, double* dlat, double* dlon)
{
    const double sinLat = std::sin(latitude);
    const double cosLat = std::cos(latitude);
    const double sinLon = std::sin(longitude);
    const double cosLon = std::cos(longitude);
    *dlat = ((e * da + (e * cosLat * cosLat + 1) * a * df) * std::sin(2 * latitude)
             + (dz * cosLat - (dx * cosLon + dy * sinLon) * sinLat) * (1 - e + 3 * e * cosLat * cosLat))
            / a;
    *dlon = (dy * cosLon - dx * sinLon) * (1 - e * sinLon * sinLon) / (a * cosLat);
}

namespace {

// The lower of the two resolutions counts when they differ. At 96 pixels per inch, one pixel per
// metre gives 100 x 37.795 / 1, about 3779.5. The scale must not be zero.
double ScaleDenominator(int pixelsPerInchX, int pixelsPerInchY, BYTE unit, double scale)
{
    // Pixels per centimetre, with the inch as the program has always written it.
    const double pixelsPerCentimetre = std::min(pixelsPerInchX, pixelsPerInchY) / 2.540030887;
    // Without this branch the fallback factor 1.0 would treat these units as centimetres.
    if (unit == 0 || unit == 1)
        return 1.0 / scale;
    double centimetres = 1.0;
    ConvertLength(&centimetres, unit, UNIT_CENTIMETRE);
    return centimetres * pixelsPerCentimetre / scale;
}

} // namespace

double GetMapScaleDenominator(CDC* dc, BYTE unit, double scale)
{
    return ScaleDenominator(dc->GetDeviceCaps(LOGPIXELSX), dc->GetDeviceCaps(LOGPIXELSY), unit, scale);
}

double GetMapScaleDenominator(HDC hdc, BYTE unit, double scale)
{
    return ScaleDenominator(::GetDeviceCaps(hdc, LOGPIXELSX), ::GetDeviceCaps(hdc, LOGPIXELSY), unit, scale);
}

BOOL IsIntegerText(const char* text)
{
    if (!text || !(IsDigit(text[0]) || text[0] == '-'))
        return FALSE;
    // Starting at the second character stays inside the string because the first test has already
    // rejected an empty one. Length is not limited, so accepted text may still exceed the range of
    // an int.
    for (const char* p = text + 1; *p; ++p)
        if (!IsDigit(*p))
            return FALSE;
    return TRUE;
}

BOOL IsNumberText(const char* text)
{
    if (!text || !(IsDigit(text[0]) || text[0] == '-' || text[0] == '.'))
        return FALSE;
    // The loop skips the first character, so a leading point is counted here: ".5" has one and
    // passes, ".5." has two and fails. A digit is not required, so "-" and "." pass too.
    int points = text[0] == '.' ? 1 : 0;
    for (const char* p = text + 1; *p; ++p) {
        if (*p == '.')
            ++points;
        else if (!IsDigit(*p))
            return FALSE;
    }
    return points <= 1;
}

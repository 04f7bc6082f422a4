#pragma once

// Units of map coordinates and their conversion. Every layer header records
// the unit of its coordinates as a one-byte code; the display unit of a map
// is an index 0-13 into the same list (code = index + 2). Each code has an
// exact factor in centimetres per unit; a code outside 2-15 (a layer header
// may hold 0 or 1) converts with the factor 1.0.
//
// The module also offers angle conversions, transverse Mercator formulas, a
// datum shift, a map-scale denominator and two tests of numeric text.

#include "platform/base/wintypes.h"

class CDC;

enum : BYTE {
    UNIT_MILLIMETRE = 2,
    UNIT_CENTIMETRE = 3,
    UNIT_METRE = 4,
    UNIT_KILOMETRE = 5,
    UNIT_INCH = 6,
    UNIT_LINK = 7,
    UNIT_US_SURVEY_FOOT = 8,
    UNIT_FOOT = 9,
    UNIT_YARD = 10,
    UNIT_ROD = 11,
    UNIT_CHAIN = 12,
    UNIT_MILE = 13,
    UNIT_NAUTICAL_MILE = 14,
    UNIT_DEGREE = 15,
};

// The display unit index 0-13 and the unit code it stands for.
constexpr BYTE UnitCodeFromIndex(int index) { return static_cast<BYTE>(index + 2); }

// Centimetres per unit; 1.0 for a code outside the table.
double GetUnitFactor(BYTE code);
// The display name of a unit ("Metres"); the empty text for a code outside
// the table.
const char* GetUnitName(BYTE code);
// value := (factor(from) x value) / factor(to); also returned.
double ConvertLength(double* value, BYTE from, BYTE to);
// value := (factor(from) x value x factor(from)) / (factor(to) x factor(to)); also returned.
double ConvertArea(double* value, BYTE from, BYTE to);

// --- further operations ------------------------------------------------------

// Degrees, minutes and seconds of an angle; a negative angle gives a negative
// degree value with positive minutes and seconds (-0.5 degree: -1, 30, 0).
void RadiansToDms(double radians, int* degrees, int* minutes, float* seconds);
void DmsToRadians(double* out, int degrees, int minutes, float seconds);
void DegreesToRadians(double value, double* out);
void RadiansToDegrees(double value, double* out);
// Transverse Mercator on an ellipsoid with semi-major axis a and flattening f;
// angles in radians; false easting 500000, no false northing.
void ForwardTransverseMercator(double a, double f, double centralMeridian, double k0, double latitude,
                               double longitude, double* northing, double* easting);
void InverseTransverseMercator(double a, double f, double centralMeridian, double k0, double northing,
                               double easting, double* latitude, double* longitude);
// The shift in latitude and longitude between two datums.
void ShiftDatum(double a, double e, double da, double df, double dx, double dy, double dz, double latitude,
                double longitude, double* dlat, double* dlon);
// The N of a printed scale 1:N for a view scale (pixels per map unit) on a
// device: centimetres per map unit x device pixels per centimetre / scale;
// 1 / scale for units 0 and 1, which have no size on the ground.
double GetMapScaleDenominator(CDC* dc, BYTE unit, double scale);
double GetMapScaleDenominator(HDC hdc, BYTE unit, double scale);
// TRUE when the first character is a digit or a minus sign and every further
// one a digit (a lone minus sign passes, the empty text fails).
BOOL IsIntegerText(const char* text);
// TRUE when the first character is a digit, a minus sign or a decimal point,
// every further one a digit or a decimal point, with at most one decimal point.
BOOL IsNumberText(const char* text);

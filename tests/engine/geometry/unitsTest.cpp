/*
 * Checks unit conversion, unit names, angle and map projection formulas, numeric text tests and
 * the map scale of a device against fixed figures. Length results are compared to the last bit, so
 * reordering the arithmetic in the conversion can break them even when the value looks the same.
 * Projection results are held to a tolerance, except for the easting on the central meridian.
 */
#include "engine/geometry/units.h"

#include "platform/gdi/framework/CDC.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

TEST(Units, LengthConversionsAreBitExact)
{
    // Factors count in centimetres. Codes 0, 1 and 16 serve here as units of factor 1, so one
    // metre to code 0 gives 100 and code 1 to metres gives 0.01.
    struct Row {
        double value;
        BYTE from, to;
        double result;
    } rows[] = {
        {1500, UNIT_METRE, UNIT_KILOMETRE, 1.5},
        {1, UNIT_MILE, UNIT_METRE, 1609.3635698600675},
        {1, UNIT_METRE, 0, 100},
        {1, 1, UNIT_METRE, 0.01},
        {1, 16, 16, 1},
        {1, UNIT_DEGREE, UNIT_METRE, 111304.4675},
        {1, UNIT_INCH, UNIT_CENTIMETRE, 2.5400308867755834},
        {1, UNIT_FOOT, UNIT_CENTIMETRE, 30.480370641306997},
        {1, UNIT_NAUTICAL_MILE, UNIT_CENTIMETRE, 185199.99999990515},
        {12.5, UNIT_MILLIMETRE, UNIT_MILLIMETRE, 12.5},
    };
    for (const Row& row : rows) {
        double value = row.value;
        // The result comes back twice, as the return value and in place of the input, and both
        // must agree.
        EXPECT_EQ(ConvertLength(&value, row.from, row.to), row.result) << int(row.from) << "->" << int(row.to);
        EXPECT_EQ(value, row.result);
    }
    // Areas use the square of the length factor: 1000 * 1000 for kilometres to metres.
    double area = 1;
    EXPECT_EQ(ConvertArea(&area, UNIT_KILOMETRE, UNIT_METRE), 1000000.0);
    EXPECT_EQ(area, 1000000.0);
}

TEST(Units, NamesFollowTheDisplayIndex)
{
    // The index is a position in this display order, not a unit code: index 1 is centimetres,
    // while code 1 has no name.
    const char* names[] = {"Millimetres", "Centimetres", "Metres", "Kilometres", "Inches", "Links", "US survey feet",
                           "Feet", "Yards", "Rods", "Chains", "Miles", "Nautical miles", "Degree"};
    for (int index = 0; index < 14; ++index)
        EXPECT_STREQ(GetUnitName(UnitCodeFromIndex(index)), names[index]);
    EXPECT_STREQ(GetUnitName(1), "");
    EXPECT_EQ(GetUnitFactor(0), 1.0);
    EXPECT_EQ(GetUnitFactor(255), 1.0);
}

TEST(Units, AnglesAndProjections)
{
    int degrees = 0, minutes = 0;
    float seconds = 0;
    // One radian is 206264.8 seconds: 57 * 3600 leaves 1064.8, and 17 * 60 of that leaves 44.8.
    RadiansToDms(1.0, &degrees, &minutes, &seconds);
    EXPECT_EQ(degrees, 57);
    EXPECT_EQ(minutes, 17);
    EXPECT_NEAR(seconds, 44.8, 0.01);
    // Half a degree below zero (nudged so that the product stays above -0.5).
    RadiansToDms((-0.5 + 1e-6) * 3600 / 206264.80625, &degrees, &minutes, &seconds);
    // Degrees round down and the minutes count upwards from there: -1 degree + 30 minutes is -0.5.
    EXPECT_EQ(degrees, -1);
    EXPECT_EQ(minutes, 30);
    EXPECT_NEAR(seconds, 0.0, 0.01);
    double radians = 0;
    DmsToRadians(&radians, 57, 17, 44.806f);
    EXPECT_NEAR(radians, 1.0, 1e-7);
    double r = 0, d = 0;
    DegreesToRadians(180, &r);
    // Pi is taken to ten decimals here; M_PI would miss this comparison.
    EXPECT_DOUBLE_EQ(r, 3.1415926536);
    RadiansToDegrees(r, &d);
    EXPECT_DOUBLE_EQ(d, 180.0);

    // WGS 84, a point in Gothenburg against zone 33's meridian, compared with
    // the higher-order Krueger series; the inverse gives the point back.
    const double a = 6378137.0, f = 1 / 298.257223563, k0 = 0.9996, cm = 15 * M_PI / 180;
    const double lat = 57.7 * M_PI / 180, lon = 11.97 * M_PI / 180;
    double northing = 0, easting = 0;
    ForwardTransverseMercator(a, f, cm, k0, lat, lon, &northing, &easting);
    EXPECT_NEAR(northing, 6399348.061, 0.01);
    EXPECT_NEAR(easting, 319439.772, 0.01);
    double lat2 = 0, lon2 = 0;
    InverseTransverseMercator(a, f, cm, k0, northing, easting, &lat2, &lon2);
    EXPECT_NEAR(lat2, lat, 1e-9);
    EXPECT_NEAR(lon2, lon, 1e-9);
    ForwardTransverseMercator(a, f, cm, k0, 45 * M_PI / 180, cm, &northing, &easting);
    EXPECT_NEAR(northing, 4982950.400, 0.001) << "0.9996 x the meridian arc to 45 degrees";
    // On the central meridian nothing is added to the false easting, hence the exact comparison.
    EXPECT_EQ(easting, 500000.0);
}

TEST(Units, NumericText)
{
    // A minus sign counts just in front, and alone it passes both tests, while empty text passes
    // neither. One point makes a number but no integer; exponents are refused.
    struct Row {
        const char* text;
        BOOL integer, number;
    } rows[] = {
        {"12.5", FALSE, TRUE}, {".5", FALSE, TRUE},  {"1.2.3", FALSE, FALSE}, {"1e5", FALSE, FALSE},
        {"", FALSE, FALSE},    {"-12", TRUE, TRUE},  {"12a", FALSE, FALSE},   {"1.5", FALSE, TRUE},
        {"-", TRUE, TRUE},     {"0", TRUE, TRUE},    {"1-2", FALSE, FALSE},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(IsIntegerText(row.text), row.integer) << '"' << row.text << '"';
        EXPECT_EQ(IsNumberText(row.text), row.number) << '"' << row.text << '"';
    }
}

TEST(Units, MapScaleDenominatorOfADevice)
{
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    const int dpi = std::min(dc.GetDeviceCaps(LOGPIXELSX), dc.GetDeviceCaps(LOGPIXELSY));
    // Two pixels per metre: one pixel is half a metre, 50 centimetres.
    EXPECT_DOUBLE_EQ(GetMapScaleDenominator(&dc, UNIT_METRE, 2.0), 100.0 * (dpi / 2.540030887) / 2.0);
    // At 96 dpi a centimetre holds about 37.8 pixels; times 50 that is a scale of roughly 1 to
    // 1890. The overload taking a raw handle must agree.
    EXPECT_EQ(GetMapScaleDenominator(dc.GetSafeHdc(), UNIT_METRE, 2.0), GetMapScaleDenominator(&dc, UNIT_METRE, 2.0));
    // Codes 0 and 1 skip the device resolution and give the plain reciprocal, 1 / 4.
    EXPECT_EQ(GetMapScaleDenominator(&dc, 0, 4.0), 0.25);
    EXPECT_EQ(GetMapScaleDenominator(&dc, 1, 4.0), 0.25);
}

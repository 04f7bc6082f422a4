#include "tools/TransverseMercator.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kA = 6378137.0;
constexpr double kE2 = (1.0 / 298.257223563) * (2.0 - 1.0 / 298.257223563);

// Radii of curvature of the ellipsoid along the meridian and the parallel.
double MeridianRadius(double lat)
{
    const double s = std::sin(lat * kPi / 180.0);
    return kA * (1.0 - kE2) / std::pow(1.0 - kE2 * s * s, 1.5);
}

double ParallelRadius(double lat)
{
    const double s = std::sin(lat * kPi / 180.0);
    return kA / std::sqrt(1.0 - kE2 * s * s) * std::cos(lat * kPi / 180.0);
}

TEST(TransverseMercator, OriginAndMeridianArc)
{
    TransverseMercator tm(0.0, 0.0);
    double e = 1.0, n = 1.0;
    tm.Project(0.0, 0.0, e, n);
    EXPECT_EQ(e, 0.0);
    EXPECT_EQ(n, 0.0);
    // The WGS84 meridian arc from the equator to 45 degrees.
    tm.Project(0.0, 45.0, e, n);
    EXPECT_NEAR(e, 0.0, 1e-9);
    EXPECT_NEAR(n, 4984944.378, 1e-3);

    TransverseMercator centred(11.97, 57.7);
    centred.Project(11.97, 57.7, e, n);
    EXPECT_NEAR(e, 0.0, 1e-9);
    EXPECT_NEAR(n, 0.0, 1e-9);
}

TEST(TransverseMercator, SymmetricAboutTheCentralMeridian)
{
    TransverseMercator tm(11.97, 57.7);
    double e1, n1, e2, n2;
    tm.Project(11.97 + 0.08, 57.75, e1, n1);
    tm.Project(11.97 - 0.08, 57.75, e2, n2);
    EXPECT_DOUBLE_EQ(e1, -e2);
    EXPECT_DOUBLE_EQ(n1, n2);
    EXPECT_GT(e1, 0.0);
    EXPECT_GT(n1, 0.0);
}

// Small steps north and east, 10 km off the central meridian, come out with
// the ellipsoid's lengths times the same scale, 1 + x^2 / (2 M N): the
// projection is conformal and true to scale on its meridian.
TEST(TransverseMercator, ConformalWithTheExpectedScale)
{
    const double lon0 = 11.97, lat = 57.7;
    TransverseMercator tm(lon0, lat);
    const double lon = lon0 + 10000.0 / ParallelRadius(lat) * 180.0 / kPi;
    const double d = 1e-4;   // degrees
    double e0, n0, eN, nN, eE, nE;
    tm.Project(lon, lat, e0, n0);
    tm.Project(lon, lat + d, eN, nN);
    tm.Project(lon + d, lat, eE, nE);
    const double north = std::hypot(eN - e0, nN - n0) / (MeridianRadius(lat + d / 2) * d * kPi / 180.0);
    const double east = std::hypot(eE - e0, nE - n0) / (ParallelRadius(lat) * d * kPi / 180.0);
    const double expected = 1.0 + e0 * e0 / (2.0 * MeridianRadius(lat) * ParallelRadius(lat) / std::cos(lat * kPi / 180.0));
    EXPECT_NEAR(north, expected, 2e-8);
    EXPECT_NEAR(east, expected, 2e-8);
}

} // namespace

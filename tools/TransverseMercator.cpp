/*
 * Projects degrees to metres in two steps: the ellipsoidal position becomes spherical transverse
 * Mercator coordinates by way of the conformal latitude, then a four-term series corrects these to
 * the ellipsoid. The constructor runs the same projection once for the origin, and Project
 * subtracts that northing from each later result.
 */
#include "tools/TransverseMercator.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kSemiMajorAxis = 6378137.0;            // WGS84
constexpr double kFlattening = 1.0 / 298.257223563;     // WGS84

struct Series {
    double e;          // first eccentricity
    double a;          // rectifying radius
    double alpha[4];
};

Series MakeSeries()
{
    const double n = kFlattening / (2.0 - kFlattening);
    const double n2 = n * n;
    const double n3 = n2 * n;
    const double n4 = n3 * n;
    Series s;
    s.e = std::sqrt(kFlattening * (2.0 - kFlattening));
    s.a = kSemiMajorAxis / (1.0 + n) * (1.0 + n2 / 4.0 + n4 / 64.0);
    s.alpha[0] = n / 2.0 - 2.0 * n2 / 3.0 + 5.0 * n3 / 16.0 + 41.0 * n4 / 180.0;
    s.alpha[1] = 13.0 * n2 / 48.0 - 3.0 * n3 / 5.0 + 557.0 * n4 / 1440.0;
    s.alpha[2] = 61.0 * n3 / 240.0 - 103.0 * n4 / 140.0;
    s.alpha[3] = 49561.0 * n4 / 161280.0;
    return s;
}

const Series& TheSeries()
{
    // Built on the first call and shared by every projection, since the coefficients depend on the
    // ellipsoid alone.
    static const Series s = MakeSeries();
    return s;
}

double Radians(double degrees)
{
    return degrees * (kPi / 180.0);
}

} // namespace

TransverseMercator::TransverseMercator(double centralLon, double originLat)
    : m_centralLon(centralLon)
{
    // Needed only as an output argument; the origin lies on the central meridian, where the
    // easting is 0.
    double easting = 0.0;
    ProjectFromEquator(centralLon, originLat, easting, m_originNorthing);
}

void TransverseMercator::Project(double lon, double lat, double& easting, double& northing) const
{
    ProjectFromEquator(lon, lat, easting, northing);
    northing -= m_originNorthing;
}

void TransverseMercator::ProjectFromEquator(double lon, double lat, double& easting, double& northing) const
{
    const Series& s = TheSeries();
    const double phi = Radians(lat);
    // The difference needs no wrapping at 180 degrees, as it is used only through sin and cos:
    // -179 about 179 gives -358, which acts as 2.
    const double dLambda = Radians(lon - m_centralLon);
    const double sinPhi = std::sin(phi);
    // Conformal latitude, as its tangent.
    const double t = std::sinh(std::atanh(sinPhi) - s.e * std::atanh(s.e * sinPhi));
    const double xi = std::atan2(t, std::cos(dLambda));
    const double eta = std::atanh(std::sin(dLambda) / std::sqrt(1.0 + t * t));
    // The sums run in e and n because every term needs the uncorrected xi and eta.
    double e = eta;
    double n = xi;
    for (int j = 1; j <= 4; ++j) {
        const double k = 2.0 * j;
        e += s.alpha[j - 1] * std::cos(k * xi) * std::sinh(k * eta);
        n += s.alpha[j - 1] * std::sin(k * xi) * std::cosh(k * eta);
    }
    easting = s.a * e;
    northing = s.a * n;
}

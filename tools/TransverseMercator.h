#pragma once

// Transverse Mercator projection of WGS84 positions to metres, about a
// central meridian and an origin latitude (the centre of a map's data), with
// scale factor 1 on the central meridian. The ellipsoidal series of Krüger
// to the fourth order of the third flattening, as used for UTM: within a few
// hundred kilometres of the central meridian positions are exact to well
// below a millimetre and lengths to a few parts in ten million.

class TransverseMercator {
public:
    TransverseMercator(double centralLon, double originLat);

    // Easting (metres east of the central meridian) and northing (metres
    // north of the origin latitude) of a position given in degrees.
    void Project(double lon, double lat, double& easting, double& northing) const;

private:
    // Easting and northing from the equator, before the origin is taken off.
    void ProjectFromEquator(double lon, double lat, double& easting, double& northing) const;

    double m_centralLon;
    double m_originNorthing = 0.0;
};

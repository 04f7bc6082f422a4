#pragma once

// Reading street networks from GeoJSON (RFC 7946) feature collections.
//
// What is taken from each feature:
// - LineString and MultiLineString: each line is a way of the street network.
// - Polygon and MultiPolygon (pedestrian squares and other street areas):
//   each ring is taken as a closed way, so the outline joins the streets that
//   end on it and can be walked and routed along; areas are not filled.
// - Point and MultiPoint: places, kept when they have a name.
// - Properties: "name", "highway" (the street's kind), "ref", "oneway" and
//   "junction" (for the direction bits), the first of "motorcar",
//   "motor_vehicle", "vehicle" and "access" that it has (whether a car may
//   use the way), and the feature's "id"; of places
//   also "amenity" (or "healthcare" where it has none), "cuisine",
//   "addr:housenumber", "addr:street", "phone" (or "contact:phone") and
//   "opening_hours".
//
// A file that is not JSON or not a feature collection is refused, and so is
// one holding a number that no double can hold (such as 1e400): the reason
// names the feature it stands in and its byte in the file. A feature
// that cannot be used (no geometry, a geometry type not listed above,
// coordinates that are not numbers or not degrees, lines with fewer than two
// distinct positions) is skipped with a message naming its index in the
// "features" array; the rest of the file is still read.

#include "platform/base/wintypes.h"

#include <string>
#include <vector>

// A WGS84 position in degrees.
struct GeoPosition {
    double lon = 0.0;
    double lat = 0.0;
};

inline bool operator==(const GeoPosition& a, const GeoPosition& b)
{
    return a.lon == b.lon && a.lat == b.lat;
}

// The properties of a feature that a map keeps (UTF-8, as in the file).
struct FeatureTags {
    std::string id;
    std::string name;
    std::string kind;
    std::string ref;
    std::string oneway;
    std::string junction;
    std::string carAccess;
    std::string amenity;
    std::string cuisine;
    std::string houseNumber;
    std::string street;
    std::string phone;
    std::string openingHours;
};

// Features are named by their file (0 the first file read, 1 the second)
// and their index in its "features" array.
struct SourceWay {
    int feature = 0;
    std::vector<GeoPosition> positions;
    int tags = 0;   // index into SourceData::tags
    int file = 0;
};

struct SourcePlace {
    int feature = 0;
    GeoPosition position;
    int tags = 0;
    int file = 0;
};

// A remark on one feature; feature -1 is about the file as a whole.
struct SourceMessage {
    int feature = -1;
    std::string text;
    int file = 0;
};

struct SourceData {
    std::vector<SourceWay> ways;
    std::vector<SourcePlace> places;
    std::vector<SourceMessage> messages;
    // The collection's own "copyright" or "license" text, when it has one.
    std::string copyright;
    // The tags of every accepted feature, shared by its ways or places.
    std::vector<FeatureTags> tags;
};

// Direction bits of a way from its tags: bit 0 travel allowed in the sense
// of its positions, bit 1 against it. "oneway" yes, 1 or true allow only the
// stored sense, -1 or reverse only the opposite one, no, 0 or false both;
// without a oneway tag a roundabout (or circular junction) is one-way in its
// stored sense and every other way two-way.
WORD DirectionBitsFromTags(const FeatureTags& tags);

// Reads a GeoJSON text. Returns false, with the reason in `error`, when the
// text is refused as a whole; skipped features are listed in data.messages.
bool ReadGeoJson(const std::string& text, SourceData& data, std::string& error);

// Reads a GeoJSON file; false with `error` when it cannot be read or is refused.
bool ReadGeoJsonFile(const std::string& path, SourceData& data, std::string& error);

// Adds what a second file holds to `data`, its features and messages
// marked as those of file 1; the first file's notice stays first.
void AppendSecondFile(SourceData& data, SourceData second);

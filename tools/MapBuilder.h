#pragma once

// The map builder: a GeoJSON street network turned into a complete map in
// one folder, every file written through the program's own documents:
//
//   <stem>.QLM     the map list: one map of the layers below, drawn in
//                  this order
//   drawings.GLB   layer 0: the user's drawings, empty, below the streets
//   walkways.GLB   layer 1: the ways a car may not use (footways, paths,
//                  steps, cycleways ..., caraccess.h), a line per segment
//                  drawn in the style of its class, outside the road graph
//   streets.glt    layer 2: the road graph of the street layer, which is
//   streets.GLB      beside it: the ways a car may use, a point per
//                    junction, a line per segment drawn in the style of its
//                    class, one-way streets with their arrows (roadstyles.h)
//   places.GLB     layer 3: the places, over the streets: the named points
//                  of the data (of both files when there are two), each
//                  drawn with the symbol of its kind (places.h); Edit Point
//                  adds to it (it is the current layer)
//   labels.GLB     layer 4: street, walkway and place names as texts
//   <stem>.db      the attribute database: tables "Streets" and "Walkways",
//                  a row per named segment of their layers, and "Places"
//                  with a row per place in the fields of the point dialog:
//                  name, address, telephone and a comment of its kind and
//                  opening hours, no picture or media; every text in VNI
//   <stem>.ini     names the topology layer and the street layer
//   <stem>.cfg     empty: the program's default settings
//
// The road graph is never the map's first layer (layer index 0 stands for
// "none" where the map names its road graph), and every layer over the
// streets hides part of them, so the first layer is one that holds nothing
// until the user draws in it. Coordinates are metres (StreetNetwork.h).
//
// The files are staged in the folder and moved into place only when all of
// them are complete (MapFolder.h): a build that fails leaves the map that was
// there as it was. The same input gives the same bytes, as long as the fonts
// that label sizes are measured with are the same.

#include "tools/geojson.h"

#include <string>
#include <vector>

struct MapBuildOptions {
    std::string input;     // the GeoJSON file
    std::string mapList;   // the map-list file to build, ending in ".QLM"; its folder receives the map
    std::string name;      // the map's name; the map-list file's stem when empty
    std::string places;    // a second GeoJSON file, of places; none when empty
};

struct MapBuildSummary {
    std::size_t ways = 0;
    std::size_t places = 0;
    std::size_t nodes = 0;
    std::size_t segments = 0;          // of the street layer
    std::size_t walkwaySegments = 0;
    std::size_t links = 0;
    std::size_t labels = 0;
    std::size_t rows = 0;
    double width = 0.0;    // extent of the map in metres
    double height = 0.0;
    double centreLon = 0.0;
    double centreLat = 0.0;
    std::string copyright; // the input's own notice, when it has one
    std::vector<std::string> files;  // the files of the map, in the order written
};

class MapBuilder {
public:
    // Builds the map. False with `error` when it cannot be built (memory
    // running out included); nothing of the folder's earlier files is then
    // changed. Features that were skipped (features outside the map's
    // projection zone among them, projectionzone.h) are listed in Messages()
    // either way.
    bool Build(const MapBuildOptions& options, std::string& error);

    const std::vector<SourceMessage>& Messages() const { return m_messages; }
    const MapBuildSummary& Summary() const { return m_summary; }

private:
    bool BuildMap(const MapBuildOptions& options, std::string& error);

    std::vector<SourceMessage> m_messages;
    MapBuildSummary m_summary;
};

// The family word of the street layer, in its layer header and its graph's
// header alike, by which the map's ".ini" names it as both the road graph
// and the street layer.
inline constexpr const char* STREET_LAYER_KEY = "VemORA STREETS";
inline constexpr const char* LABEL_LAYER_KEY = "VemORA LABELS";
inline constexpr const char* WALKWAY_LAYER_KEY = "VemORA WALKWAYS";
inline constexpr const char* PLACE_LAYER_KEY = "VemORA PLACES";
inline constexpr const char* DRAWING_LAYER_KEY = "VemORA DRAWINGS";

#pragma once

// Writing the map-list file (".QLM") of a built map through the program's
// map-list document, so its records and entries are laid out as the program
// lays them out when it saves a map.
//
// A built map list holds one map. Its stored paths name the map's files in
// the form "<folder>\<file>", the folder being the one the map is delivered
// in (as the program's table of delivered maps names them, relative to the
// map folder); wherever the map is put, opening it points every path that does
// not lead to its file into the map-list file's own folder.

#include "platform/base/wintypes.h"

#include <string>
#include <vector>

class CEditLayerDoc;

// One layer of the map, in entry order.
struct MapListLayer {
    std::string fileName;      // the layer file in the map's folder ("streets.glt")
    std::string table;         // its attribute table; empty for none
    CEditLayerDoc* document;   // the layer as written, for the map's extent
};

struct MapListContent {
    std::string name;          // the map's name: at most 82 characters
    std::string folderName;    // the folder the stored paths name
    std::string databaseFile;  // the attribute database in the map's folder
    std::vector<MapListLayer> layers;
    short currentLayer = -1;
};

// Writes a new map-list file at `path` (which must not exist yet): one map,
// its record and its layer entries, every layer visible, the extent the union
// of the layers' extents. False with `error` when a name does not fit its
// field or the file cannot be written.
bool WriteMapListFile(const std::string& path, const MapListContent& map, std::string& error);

#pragma once

// Where the data of a map come from, said wherever the map is seen. The
// delivered maps are OpenStreetMap data under the Open Database Licence,
// which asks that everyone who sees the map can learn their source; each
// such map's folder carries the notice "ATTRIBUTION.txt" beside its map
// list. The About box and the help page say the same line.

#include "platform/base/CString.h"

// In the program's 8-bit texts (Windows-1252: 0xA9 is the copyright sign).
inline constexpr const char* OSM_ATTRIBUTION = "Map data \xA9 OpenStreetMap contributors, ODbL 1.0";
inline constexpr const char* ATTRIBUTION_FILE_NAME = "ATTRIBUTION.txt";

// Whether the folder of the map list holds an attribution notice that names
// OpenStreetMap. A missing or unreadable notice is FALSE; only its first
// 64 KiB are read.
bool MapHasOsmAttribution(const CString& mapListPath);

#pragma once

// The companion files of a map, named after its map-list file: the ".ini"
// that names the map's road graph and street layer, the ".cfg" with its
// configuration and the ".fvr" with its favourites.

#include "platform/base/CString.h"

// The map-list path with its extension (from the last point of the file
// name on) replaced by `extension`, or with `extension` appended when the
// file name has no point: "C:\Maps\hanoi.QLM" and ".ini" give
// "C:\Maps\hanoi.ini". A point in a folder name is not an extension.
CString MapCompanionPath(const CString& mapListPath, const char* extension);

#pragma once

// The per-map files that sit beside a map list: the ".ini" that names the
// map's topology layer and street layer by the family words of their headers
// (written with the platform's private-profile functions, as the program
// reads it), and the configuration file ".cfg", which a new map ships empty
// so that every setting takes the program's default.

#include <string>

// Writes [TopoView] Topo and [RoadView] Road into a new ".ini" file.
// False with `error` when the file cannot be written.
bool WriteMapSettings(const std::string& path, const std::string& topologyKey, const std::string& streetKey,
                      std::string& error);

// Creates an empty file. False with `error` when it cannot be created.
bool WriteEmptyFile(const std::string& path, std::string& error);

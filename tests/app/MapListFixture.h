#pragma once

// Map-list files for the tests, written byte by byte so that a test can give
// a file exactly the counts, offsets and stray bytes it needs:
//
//     FixtureMap map = NewFixtureMap("Ha Noi", dir.File("hanoi.db").c_str());
//     map.entries.push_back(NewLayerEntry(dir.File("streets.glb"), "Streets"));
//     dir.Write("hanoi.qlm", MapListBytes({map}));
//
// Every byte the program does not interpret is filled with a pattern, so a
// round trip shows that such bytes are kept.

#include "app/map/maplist.h"

#include <string>
#include <vector>

struct FixtureMap {
    MAP_RECORD record;
    std::vector<MAP_LAYER_ENTRY> entries;
};

// A map record with the name and database path, current and alternate layer
// -1, metres as unit, and patterned bytes elsewhere.
FixtureMap NewFixtureMap(const char* name, const char* database = "");
// A visible layer entry (patterned bytes around the fields).
MAP_LAYER_ENTRY NewLayerEntry(const std::string& path, const char* table = "", bool visible = true);

// The file: a header with patterned reserved bytes, the records, and the runs
// of the maps in map order (each record's layer count and entry offset are
// set to match).
std::string MapListBytes(const std::vector<FixtureMap>& maps);

// Fields of a file's bytes.
MAP_LIST_HEADER HeaderOf(const std::string& bytes);
MAP_RECORD RecordOf(const std::string& bytes, int map);
std::vector<MAP_LAYER_ENTRY> EntriesOf(const std::string& bytes, int map);

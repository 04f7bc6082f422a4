/*
 * Maps each entry's name to its function, so that a fuzz target or a replay can choose one by
 * text.
 */
#include "tests/fuzz/FuzzEntries.h"

#include <cstring>

namespace {

constexpr FuzzEntry Entries[] = {
    {"layer", FuzzLayerFile},
    {"layerstructure", FuzzLayerStructure},
    {"topology", FuzzTopologyFile},
    {"maplist", FuzzMapListFile},
    {"way", FuzzWayFile},
    {"stylelib", FuzzStyleLibrary},
    {"favorites", FuzzFavoritesAndConfiguration},
    {"routedata", FuzzRouteDataFile},
    {"pattern", FuzzPatternBitmap},
    {"search", FuzzSearchKeyword},
    {"journal", FuzzSaveJournal},
    {"lock", FuzzLockFile},
};

} // namespace

const FuzzEntry* FindFuzzEntry(const char* name)
{
    // Names must match exactly, case included; the result points into the static table and stays
    // valid.
    for (const FuzzEntry& entry : Entries)
        if (std::strcmp(entry.name, name) == 0)
            return &entry;
    return nullptr;
}

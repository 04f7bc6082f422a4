#pragma once

// The save journals (SaveJournal.h) in the folders of a map, as opening and
// saving a map look at them. A folder may hold several maps, and a Save As
// into the same folder leaves the journal beside the new map list while it
// replaces the old map's layers: a map's open looks at every journal there.

#include "app/mapfiles/MapFileSet.h"

#include <set>
#include <string>
#include <vector>

// A path as the file it leads to, for comparing paths.
std::string SameFileKey(const std::string& path);
// The map list whose save a journal records.
std::string MapListOfJournal(const std::string& journal);
// The journals in `folder`: files whose names end in "-journal" and that
// begin as a save journal does.
std::vector<std::string> SaveJournalsIn(const std::string& folder);
// The files of the map whose save the journal records: those of its map list
// and of the new map list it is to put in place.
MapFileSet FilesOfJournalsMap(const std::string& journal);
// Whether the journal replaces a file of `files`.
bool JournalReplacesAnyOf(const std::string& journal, const MapFileSet& files);
// Adds the new files that the journals in `folder` name to `files` (by
// SameFileKey); false when one of those journals cannot be read, and so
// could name any.
bool AddNewFilesOfJournalsIn(const std::string& folder, std::set<std::string>& files);

#pragma once

// Whether a map's attribute database can hold the rows its layers need,
// asked when the map opens, so that a database that cannot is named then and
// no place is ever saved without its row.

#include "platform/base/CString.h"

#include <string>
#include <vector>

// What is wrong with the database at `path` (a path of this machine) for the
// attribute tables `tables`: it is not a database, is damaged, or a table,
// the graphic-id field in first place or the index on it is missing. Empty
// when nothing is; also for a missing file (a map may have no database, and
// its rows then fail one by one as before) and for a Jet file, which the map
// window offers to convert. The text names the file.
CString AttributeDatabaseProblem(const std::string& path, const std::vector<std::string>& tables);

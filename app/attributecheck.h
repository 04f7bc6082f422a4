#pragma once

// Whether a map's attribute database can hold the rows its layers need,
// asked when the map opens, so that a database that cannot is named then and
// no place is ever saved without its row.

#include "platform/base/CString.h"

#include <memory>
#include <string>
#include <vector>

class SqliteConnection;

struct DatabaseProblem {
    // The file's name and what is wrong with it; empty when nothing is.
    CString text;
    // Another program holds the file locked: the problem may pass.
    bool inUse = false;
    // When nothing is wrong: the file's name and the first table with
    // triggers or CHECK constraints of its own, which the program does not
    // run for its rows (so another program that counts on them should know);
    // empty when none has.
    CString notice;
    // When nothing is wrong: the connection the file was read through, for
    // the map to keep, so that the database its window opens next is not
    // opened from the file again.
    std::shared_ptr<SqliteConnection> connection;
};

// What is wrong with the database at `path` (a path of this machine) for the
// attribute tables `tables`: it is missing, is not a database, is damaged
// where new rows go, a table, the graphic-id field in first place or the
// index on it is missing, a table has no row ids (the recordsets address
// rows by them), another program holds it locked, or, when rows are to be
// written (`writing`), the file or its folder cannot be written. Nothing for
// a Jet file, which the map window offers to convert.
DatabaseProblem AttributeDatabaseProblem(const std::string& path, const std::vector<std::string>& tables,
                                         bool writing = true);

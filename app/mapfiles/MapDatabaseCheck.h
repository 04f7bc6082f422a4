#pragma once

// The check of a map's attribute database when the map opens
// (attributecheck.h), and what it found: a database that cannot hold the
// rows of the map's tables is named once, and the map then keeps no rows
// until another program that held the database lets go of it.

#include "platform/base/CString.h"

#include <memory>
#include <string>
#include <vector>

class SqliteConnection;

class MapDatabaseCheck {
public:
    // Looks at the database at `path` (a path of this machine) for the
    // tables `tables`, to be written unless `writing` is false; its notice
    // of rules of its own that the program does not run (empty for none).
    // No tables: nothing is wrong.
    CString Look(const std::string& path, const std::vector<std::string>& tables, bool writing);
    // Look, telling the user its notice and what is wrong.
    void LookAndTell(const std::string& path, const std::vector<std::string>& tables, bool writing);
    // What is wrong with the database (its name first); empty when nothing is.
    const CString& Problem() const { return m_problem; }
    // Another program held the database: looking again may find it free.
    bool InUse() const { return m_inUse; }

    // The measuring seam of the open's check: false opens every map without
    // looking at its attribute database. Only the benchmark that prices the
    // check turns it off; the connection the check keeps is the one the map
    // window's database then opens on, so the open without the check cannot
    // be priced by taking the check's own time away.
    static void Use(bool use);
    static bool Used();

private:
    CString m_problem;
    bool m_inUse = false;
    // The connection the check read a usable database through; the map
    // window's database opens on it.
    std::shared_ptr<SqliteConnection> m_connection;
};

#pragma once

// The attribute rows that a map's save commits together with its files
// (MapSave.h): the map that holds them answers for them.

#include <cstdint>
#include <string>

class SaveRows {
public:
    virtual ~SaveRows() = default;
    // Whether the map holds rows it has not saved.
    virtual bool HoldsUnsavedRows() const = 0;
    // The database file the rows go into (a path of this machine).
    virtual std::string RowsDatabase() const = 0;
    // A number for the save, other than the one the database file holds
    // (into `current`). Throws CDaoException when the file cannot be read.
    virtual std::uint32_t NextSaveNumber(std::uint32_t& current) = 0;
    // Records the save's number with the rows and commits them; false
    // (reported) when they were not committed. `before` is the number the
    // file holds.
    virtual bool CommitRows(std::uint32_t number, std::uint32_t before) = 0;
};

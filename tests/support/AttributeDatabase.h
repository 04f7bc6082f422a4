#pragma once

// Attribute database files for tests: tables with declared field types, rows,
// indexes and table attributes, written straight through the database engine
// in the stored form the DAO classes read (each byte of a text as the
// character of the same value), so a test of the search, the map lists or the
// information dialogs builds its fixture in a few lines:
//
//   CreateAttributeDatabase(dir.File("map.db"), {
//       AttributeTable("Streets", {{"Picture", "TEXT(255)"}, {"Media", "TEXT(255)"}})
//           .Row({1, "tran hung dao", "Tran Hung Dao", "Quan 1", nullptr, nullptr}),
//   });

#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

// One stored value: NULL, a whole or real number, 8-bit text, or bytes.
struct FixtureValue {
    enum class Kind { Null, Integer, Real, Text, Bytes };

    FixtureValue() = default;
    FixtureValue(std::nullptr_t) {}
    FixtureValue(int v) : kind(Kind::Integer), integer(v) {}
    FixtureValue(long long v) : kind(Kind::Integer), integer(v) {}
    FixtureValue(double v) : kind(Kind::Real), real(v) {}
    FixtureValue(const char* v) : kind(Kind::Text), bytes(v) {}
    FixtureValue(std::string v) : kind(Kind::Text), bytes(std::move(v)) {}
    static FixtureValue Bytes(std::string v)
    {
        FixtureValue b(std::move(v));
        b.kind = Kind::Bytes;
        return b;
    }

    Kind kind = Kind::Null;
    long long integer = 0;
    double real = 0.0;
    std::string bytes;
};

// A field: its name and declared type ("LONG", "TEXT(50)", "DOUBLE", "LONGTEXT"...).
struct FixtureField {
    std::string name;
    std::string type;
};

struct FixtureIndex {
    std::string name;
    std::vector<std::string> fields;
};

struct FixtureTable {
    std::string name;
    std::vector<FixtureField> fields;
    std::vector<std::vector<FixtureValue>> rows;
    std::vector<FixtureIndex> indexes;
    // Recorded table attributes (dbHiddenObject 0x1, dbSystemObject 0x80000002).
    long attributes = 0;

    FixtureTable& Row(std::vector<FixtureValue> values)
    {
        rows.push_back(std::move(values));
        return *this;
    }
};

// A table as the program's attribute tables are: "VemOra_GraphicID" LONG,
// "Key", "Name", "District" TEXT(255), then `extraFields`, with the graphic-id
// index "VemORA_GraphicID_" + name (index names are database-wide, so each
// table's carries the table name).
FixtureTable AttributeTable(const std::string& name, std::vector<FixtureField> extraFields = {});

// Writes a new database file at `path`, replacing any file there. Throws
// std::runtime_error when the engine refuses something.
void CreateAttributeDatabase(const std::string& path, const std::vector<FixtureTable>& tables);

// Runs statements on the file through a connection of its own (to add a
// trigger, damage a table, ...). Throws std::runtime_error on failure.
void ExecuteOnFile(const std::string& path, const std::string& sql);

// The rows a query gives on the file through a connection of its own, as
// another program reading the file sees them: each value as the engine's raw
// text (UTF-8), "NULL" for null. Shows what is committed and how it is stored.
std::vector<std::vector<std::string>> ReadStoredRows(const std::string& path, const std::string& sql);

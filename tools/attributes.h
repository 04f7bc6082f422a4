#pragma once

// Writing a map's attribute database: one table per layer that has
// attributes, one row per map object, in the program's table conventions:
// field 0 "VemOra_GraphicID" (the object's id, with the index
// "VemORA_GraphicID_" + the table name, which the DAO layer finds under the
// name "VemORA_GraphicID"), 1 "Key" (the search key), 2 "Name" (with the
// index "Name_" + the table name, in the order the search lists names),
// 3 "District", then the layer's own fields, and for every layer but the
// street layer "Picture" and "Media" at the end.
//
// The database engine's file is created and its tables declared here, as the
// DAO layer cannot create them; the rows are then added through the DAO
// classes, in one transaction of a private workspace, so that every value is
// stored exactly as the program itself stores and reads it back.

#include "platform/base/wintypes.h"

#include <optional>
#include <string>
#include <vector>

// One field value; text is the program's 8-bit text.
struct AttributeValue {
    enum class Kind { Null, Text, Long, Double };

    AttributeValue() = default;
    AttributeValue(std::string text) : kind(Kind::Text), text(std::move(text)) {}
    AttributeValue(const char* text) : kind(Kind::Text), text(text) {}
    static AttributeValue Long(LONG v)
    {
        AttributeValue a;
        a.kind = Kind::Long;
        a.integer = v;
        return a;
    }
    static AttributeValue Double(double v)
    {
        AttributeValue a;
        a.kind = Kind::Double;
        a.real = v;
        return a;
    }

    Kind kind = Kind::Null;
    std::string text;
    LONG integer = 0;
    double real = 0.0;
};

struct AttributeRow {
    DWORD graphicId = 0;
    AttributeValue key;
    AttributeValue name;
    AttributeValue district;
    std::vector<AttributeValue> own;   // one per own field, then Picture and Media when the table has them
};

struct AttributeField {
    std::string name;   // ASCII
    std::string type;   // declared type: "LONG", "DOUBLE", "TEXT(50)"...
};

struct AttributeTable {
    std::string name;                // ASCII
    std::vector<AttributeField> own;
    bool media = true;               // ends with "Picture" and "Media"
    std::vector<AttributeRow> rows;
    std::string third = "District";  // the name of field 3 (ASCII)
};

// Creates the database file at `path` (which must not exist yet) with the
// tables and their rows. Returns false with `error` when anything fails; a
// file that was begun is then removed.
bool WriteAttributeDatabase(const std::string& path, const std::vector<AttributeTable>& tables, std::string& error);

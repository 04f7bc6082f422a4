#pragma once

// What the DAO classes know of one table of a database file: its fields in
// declared order with the field types the declared column types name, the
// column that addresses its rows, and its indexes.
//
// Field types come from the first word of the declared column type:
//   BIT (Yes/No), BYTE, SHORT (16-bit), LONG (32-bit), SINGLE, DOUBLE,
//   CURRENCY, DATETIME, TEXT or TEXT(n), MEMO or LONGTEXT, LONGBINARY;
//   the engine's own INTEGER reads as LONG, REAL as DOUBLE, BLOB as
//   LONGBINARY. Any other declared type is dynamic: each value keeps the
//   type it was stored with.
// Write MEMO fields as LONGTEXT: the engine gives a column declared MEMO
// numeric affinity and would turn a text such as "0012" into a number, so
// text bound to such a column is stored as a blob of its bytes instead.
//
// Table attributes: the engine's own tables (names starting "sqlite_") and
// the attribute table itself are system objects; other tables take the
// attributes recorded for them in the table "MSysTableAttributes"
// (Name TEXT, Attributes LONG), as a converted Jet file records its hidden
// and system tables; a table not listed there has none.

#include "platform/base/wintypes.h"

#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

inline constexpr const char* kTableAttributesName = "MSysTableAttributes";

enum class FieldType { Boolean, Byte, Integer, Long, Currency, Single, Double, Date, Text, Memo, LongBinary, Dynamic };

struct ColumnInfo {
    std::string name; // 8-bit
    std::string declaredType;
    FieldType type = FieldType::Dynamic;
    SHORT daoType = 0;
    LONG size = 0;
    bool required = false;
    // The engine keeps bound text as text in this column (TEXT or no affinity).
    bool keepsText = true;
};

struct TableEntry {
    std::string name; // 8-bit
    LONG attributes = 0;
};

class TableSchema {
public:
    // Every table of the database, in case-insensitive name order (ASCII
    // letters folded, then the exact bytes), with its attributes.
    static std::vector<TableEntry> ListTables(sqlite3* db);

    // Loads the table with this name (the exact name first, then without
    // regard to ASCII case). false when there is none.
    bool Load(sqlite3* db, std::string_view name);

    const std::string& Name() const { return m_name; }
    const std::vector<ColumnInfo>& Columns() const { return m_columns; }
    // The quoted table name for statements.
    std::string QuotedName() const;
    // The expression for a row's address; empty when the table has none
    // (a table without row ids), which recordsets refuse.
    const std::string& RowId() const { return m_rowId; }

    // Index of the field with this name (exact, then without regard to ASCII
    // case), -1 when there is none.
    int FindColumn(std::string_view name) const;

    // The fields of the table's index named `indexName` or `indexName` + "_"
    // + table name (index names are database-wide in the engine, so an index
    // the system names per table carries its table's name). Throws
    // CDaoException when the table has no such index.
    std::vector<int> IndexColumns(sqlite3* db, std::string_view indexName) const;

    // Whether the table has triggers or CHECK constraints of its own: rules
    // of the file that the connections do not run for the program's rows
    // (SqliteConnection.h).
    bool HasRulesOfItsOwn() const { return m_hasRules; }

private:
    std::string m_name;
    bool m_hasRules = false;
    std::vector<ColumnInfo> m_columns;
    std::string m_rowId;
};

// Same name, as the engine compares names (ASCII case ignored).
bool SameName(std::string_view a, std::string_view b);

/*
 * Reads table definitions from the engine's catalog and turns them into fields with DAO types, a
 * row address and index columns. Load fills one TableSchema: it picks the table, notes its
 * triggers and CHECK constraints, parses each declared type, then looks for a row address.
 * QuotedName, FindColumn and IndexColumns answer from what Load stored, so they mean nothing
 * before a Load that returned true. ListTables stands apart and keeps no state. Names are compared
 * throughout with ASCII-only folding, and failures to find an index or to use it for seeking are
 * thrown as DAO errors.
 */
#include "platform/dao/TableSchema.h"

#include "platform/dao/SqlStatement.h"
#include "platform/dao/daodefs.h"
#include "platform/dao/daoerror.h"
#include "platform/dao/sqltext.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace {

// Folds only A to Z and does not depend on the locale; bytes from 0x80 up pass unchanged, so
// accented letters that differ in case stay different.
unsigned char AsciiLower(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 0x20) : c;
}

// Gives -1, 0 or 1. Bytes compare as unsigned after folding to lower case, so "a_b" sorts before
// "aBc" ('_' is 0x5F, 'b' is 0x62). When one name is the start of the other, the shorter comes
// first.
int CompareNoCaseAscii(std::string_view a, std::string_view b)
{
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        unsigned char ca = AsciiLower(static_cast<unsigned char>(a[i]));
        unsigned char cb = AsciiLower(static_cast<unsigned char>(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

std::string Upper(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 0x20);
    return out;
}

struct TypeName {
    const char* word;
    FieldType type;
    SHORT daoType;
    LONG size;
};

// Words are matched whole against the upper-cased declaration, so an entry must be in capitals and
// hold no space or parenthesis. The last number becomes the field size: 255 is the limit for TEXT
// without a usable length, 0 marks types with no fixed size.
constexpr TypeName kTypes[] = {
    {"BIT", FieldType::Boolean, dbBoolean, 1},       {"BYTE", FieldType::Byte, dbByte, 1},
    {"SHORT", FieldType::Integer, dbInteger, 2},     {"LONG", FieldType::Long, dbLong, 4},
    {"INTEGER", FieldType::Long, dbLong, 4},         {"SINGLE", FieldType::Single, dbSingle, 4},
    {"DOUBLE", FieldType::Double, dbDouble, 8},      {"REAL", FieldType::Double, dbDouble, 8},
    {"CURRENCY", FieldType::Currency, dbCurrency, 8}, {"DATETIME", FieldType::Date, dbDate, 8},
    {"TEXT", FieldType::Text, dbText, 255},          {"MEMO", FieldType::Memo, dbMemo, 0},
    {"LONGTEXT", FieldType::Memo, dbMemo, 0},        {"LONGBINARY", FieldType::LongBinary, dbLongBinary, 0},
    {"BLOB", FieldType::LongBinary, dbLongBinary, 0},
};

// Fills type, DAO type, size and text keeping from the declared type.
void ParseDeclaredType(ColumnInfo& column)
{
    std::string upper = Upper(column.declaredType);
    // The word ends at the first space or parenthesis: "Text(50)" gives "TEXT". Without either,
    // the whole declaration is the word.
    std::size_t wordEnd = upper.find_first_of(" (");
    std::string word = upper.substr(0, wordEnd);

    // The engine's affinity rules decide whether bound text stays text.
    bool textAffinity = upper.find("CHAR") != std::string::npos || upper.find("CLOB") != std::string::npos ||
                        upper.find("TEXT") != std::string::npos;
    bool noAffinity = upper.empty() || upper.find("BLOB") != std::string::npos;
    bool intAffinity = upper.find("INT") != std::string::npos;
    // INT is tested first because it outranks the text rule in the engine: a type holding both
    // "INT" and "CHAR" gets integer affinity and would turn numeric text into numbers. MEMO
    // matches none of the patterns, so it does not keep text.
    column.keepsText = !intAffinity && (textAffinity || noAffinity);

    column.type = FieldType::Dynamic;
    // Defaults for a word that the table below lacks. "VARCHAR(20)" stays Dynamic and reports
    // dbMemo with size 0; "DECIMAL(10,2)" stays Dynamic and reports dbDouble.
    column.daoType = intAffinity ? dbLong : (textAffinity || noAffinity) ? dbMemo : dbDouble;
    column.size = 0;
    for (const TypeName& t : kTypes) {
        if (word == t.word) {
            column.type = t.type;
            column.daoType = t.daoType;
            column.size = t.size;
            break;
        }
    }
    if (column.type == FieldType::Text) {
        std::size_t open = upper.find('(');
        if (open != std::string::npos) {
            // "TEXT(50)" gives 50. strtol yields 0 when no digits follow the parenthesis, so that
            // case, like "TEXT(300)", fails the range test and keeps 255.
            long n = std::strtol(upper.c_str() + open + 1, nullptr, 10);
            if (n > 0 && n <= 255)
                column.size = static_cast<LONG>(n);
        }
    }
}

// Attributes recorded in the attribute table; none when it is missing or
// does not have the expected columns.
std::vector<TableEntry> RecordedAttributes(sqlite3* db)
{
    std::vector<TableEntry> recorded;
    try {
        SqlStatement query(db, std::string("SELECT \"Name\", \"Attributes\" FROM ") + QuoteIdentifier(kTableAttributesName));
        while (query.Step())
            recorded.push_back({query.ColumnText(0), static_cast<LONG>(query.ColumnInteger(1))});
    } catch (const CDaoException&) {
        // Rows read before the failure are dropped too, so the caller gets the whole list or none
        // of it.
        recorded.clear();
    }
    return recorded;
}

// The length of the quoted name, string or comment that starts at `at` of a
// statement's text; 0 when none starts there.
std::size_t QuotedLength(std::string_view sql, std::size_t at)
{
    // The caller must pass a position inside the text. An unclosed name, string or comment runs to
    // the end of the text.
    const char c = sql[at];
    if (c == '-' && sql.substr(at, 2) == "--") {
        const std::size_t end = sql.find('\n', at);
        return (end == std::string_view::npos ? sql.size() : end) - at;
    }
    if (c == '/' && sql.substr(at, 2) == "/*") {
        const std::size_t end = sql.find("*/", at + 2);
        return (end == std::string_view::npos ? sql.size() : end + 2) - at;
    }
    // A bracketed name ends at its first ']', with no doubling. The other quotes close with
    // themselves: for 'it''s' the search steps over the doubled pair and gives 7.
    const char close = c == '[' ? ']' : (c == '\'' || c == '"' || c == '`') ? c : '\0';
    if (close == '\0')
        return 0;
    std::size_t end = at + 1;
    // A quote inside is doubled.
    while ((end = sql.find(close, end)) != std::string_view::npos && close != ']' && end + 1 < sql.size() &&
           sql[end + 1] == close)
        end += 2;
    return (end == std::string_view::npos ? sql.size() : end + 1) - at;
}

bool IsWordCharacter(char c)
{
    // The cast matters, as isalnum is undefined for negative values. Bytes from 0x80 up count as
    // part of a word, so a keyword next to a non-ASCII letter is not split off as a word of its
    // own.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}

// Whether a CREATE TABLE statement holds a CHECK constraint: the keyword,
// outside names, strings and comments, before an opening parenthesis.
bool HasCheckConstraint(std::string_view sql)
{
    // For a column list such as ("check" TEXT CHECK (n > 0)), the quoted name is skipped as one
    // piece, TEXT is not followed by a parenthesis, and CHECK is, so the answer is true. Each turn
    // moves forward by at least one character, so the scan ends.
    for (std::size_t i = 0; i < sql.size();) {
        if (const std::size_t quoted = QuotedLength(sql, i)) {
            i += quoted;
            continue;
        }
        if (!IsWordCharacter(sql[i])) {
            ++i;
            continue;
        }
        // Takes the word whole, so that names such as CHECKED or PRECHECK do not match.
        std::size_t end = i;
        while (end < sql.size() && IsWordCharacter(sql[end]))
            ++end;
        std::size_t next = end;
        while (next < sql.size() && std::isspace(static_cast<unsigned char>(sql[next])))
            ++next;
        if (CompareNoCaseAscii(sql.substr(i, end - i), "CHECK") == 0 && next < sql.size() && sql[next] == '(')
            return true;
        i = end;
    }
    return false;
}

} // namespace

bool SameName(std::string_view a, std::string_view b)
{
    return CompareNoCaseAscii(a, b) == 0;
}

std::vector<TableEntry> TableSchema::ListTables(sqlite3* db)
{
    std::vector<TableEntry> tables;
    bool hasAttributeTable = false;
    SqlStatement query(db, "SELECT name FROM sqlite_master WHERE type = 'table'");
    while (query.Step()) {
        TableEntry entry{query.ColumnText(0), 0};
        // substr shortens itself for names under seven characters, so those simply fail the
        // comparison.
        if (SameName(entry.name.substr(0, 7), "sqlite_") || SameName(entry.name, kTableAttributesName)) {
            entry.attributes = dbSystemObject;
            hasAttributeTable = hasAttributeTable || SameName(entry.name, kTableAttributesName);
        }
        tables.push_back(std::move(entry));
    }
    if (hasAttributeTable) {
        for (const TableEntry& r : RecordedAttributes(db))
            for (TableEntry& t : tables)
                if (t.attributes == 0 && SameName(t.name, r.name))
                    t.attributes = r.attributes;
    }
    std::sort(tables.begin(), tables.end(), [](const TableEntry& a, const TableEntry& b) {
        int c = CompareNoCaseAscii(a.name, b.name);
        return c != 0 ? c < 0 : a.name < b.name;
    });
    return tables;
}

bool TableSchema::Load(sqlite3* db, std::string_view name)
{
    std::string found, statement;
    bool exact = false;
    // Gathered for all tables, since a trigger's row may come before its table's and the stored
    // spelling of the name is known only after the scan.
    std::vector<std::string> triggered; // the tables that triggers act on
    SqlStatement objects(db,
                         "SELECT type, name, tbl_name, sql FROM sqlite_master WHERE type IN ('table', 'trigger')");
    while (objects.Step()) {
        if (objects.ColumnText(0) == "trigger") {
            triggered.push_back(objects.ColumnText(2));
            continue;
        }
        std::string candidate = objects.ColumnText(1);
        // The first match that ignores case is held until an exact one replaces it; after an exact
        // match nothing does.
        if (!exact && (candidate == name || (found.empty() && SameName(candidate, name)))) {
            // Must come before the move, which leaves candidate without its text.
            exact = candidate == name;
            found = std::move(candidate);
            statement = objects.ColumnText(3);
        }
    }
    // No member has been touched yet, so a failed lookup leaves the previously loaded table in
    // place.
    if (found.empty())
        return false;

    // Set before the column query, because QuotedName builds from it.
    m_name = found;
    const auto triggers = [&](const std::string& table) { return SameName(table, found); };
    m_hasRules = HasCheckConstraint(statement) || std::any_of(triggered.begin(), triggered.end(), triggers);
    m_columns.clear();
    // The pragma statements, not their table-valued functions: the functions
    // cost a virtual table on every connection. The name is the table's own,
    // quoted. Rows: cid, name, type, notnull, dflt_value, pk, in cid order.
    SqlStatement info(db, "PRAGMA table_info(" + QuotedName() + ")");
    while (info.Step()) {
        ColumnInfo column;
        column.name = info.ColumnText(1);
        column.declaredType = info.ColumnText(2);
        column.required = info.ColumnInteger(3) != 0;
        ParseDeclaredType(column);
        m_columns.push_back(std::move(column));
    }

    // A field may be named like the row address; take an alias it leaves
    // free, and check the table has row ids at all.
    m_rowId.clear();
    // Needs the columns loaded above. With a field named "RowID", FindColumn matches the first
    // alias regardless of case and "_rowid_" is tried instead. When fields take all three, the
    // address stays empty.
    for (const char* alias : {"rowid", "_rowid_", "oid"}) {
        if (FindColumn(alias) >= 0)
            continue;
        // The engine answers from the schema it holds, without a statement.
        if (sqlite3_table_column_metadata(db, "main", ToSqlText(m_name).c_str(), alias, nullptr, nullptr, nullptr,
                                          nullptr, nullptr) == SQLITE_OK)
            m_rowId = alias;
        // Leaves after the first free alias even if the engine refused it: a table without row ids
        // would refuse the others as well.
        break;
    }
    return true;
}

std::string TableSchema::QuotedName() const
{
    return QuoteIdentifier(m_name);
}

int TableSchema::FindColumn(std::string_view name) const
{
    // A full exact pass comes first, so a later exact match beats an earlier one that differs in
    // case. The result is a position in Columns().
    for (std::size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].name == name)
            return static_cast<int>(i);
    for (std::size_t i = 0; i < m_columns.size(); ++i)
        if (SameName(m_columns[i].name, name))
            return static_cast<int>(i);
    return -1;
}

std::vector<int> TableSchema::IndexColumns(sqlite3* db, std::string_view indexName) const
{
    std::string wanted(indexName);
    // For index "PrimaryKey" of table "Orders" this is "PrimaryKey_Orders". It is only remembered
    // while the loop goes on, because the plain name, if listed later, takes precedence.
    std::string perTable = wanted + "_" + m_name;
    std::string chosen;
    // Rows: seq, name, unique, origin, partial.
    SqlStatement list(db, "PRAGMA index_list(" + QuotedName() + ")");
    while (list.Step()) {
        std::string name = list.ColumnText(1);
        if (SameName(name, wanted)) {
            chosen = name;
            break;
        }
        if (chosen.empty() && SameName(name, perTable))
            chosen = name;
    }
    if (chosen.empty())
        ThrowDaoError(daoerr::kNotAnIndex,
                      CString("'") + wanted.c_str() + "' is not an index in table '" + m_name.c_str() + "'.");

    std::vector<int> columns;
    // Rows: seqno, cid, name, in seqno order.
    SqlStatement info(db, "PRAGMA index_info(" + QuoteIdentifier(chosen) + ")");
    while (info.Step()) {
        // The engine gives a negative cid for the row id or an expression, which have no field.
        // Others are looked up by name, so the result is a position in m_columns and does not rely
        // on the engine's own numbering.
        int column = info.ColumnInteger(1) >= 0 ? FindColumn(info.ColumnText(2)) : -1;
        // One such part refuses the whole index; a shortened list would pass for a different key.
        if (column < 0)
            ThrowDaoError(daoerr::kNotSupported,
                          CString("The index '") + chosen.c_str() + "' is not made of fields and cannot be used to seek.");
        columns.push_back(column);
    }
    return columns;
}

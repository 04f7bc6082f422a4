/*
 * Builds and inspects SQLite files for tests through the small connection class Db, which turns
 * engine errors into exceptions. CreateAttributeDatabase writes tables, indexes and rows in one
 * transaction, sending texts and names through Stored so that they land in the form the DAO
 * classes read. ExecuteOnFile and ReadStoredRows each open their own connection to an existing
 * file and close it on return. Rows read back are not converted from the stored form.
 */
#include "tests/support/AttributeDatabase.h"

#include <sqlite3.h>

#include <cstdio>
#include <stdexcept>

namespace {

// Each byte as the character of the same value, as the DAO classes store text.
std::string Stored(const std::string& bytes)
{
    std::string out;
    for (unsigned char b : bytes) {
        if (b < 0x80) {
            out += static_cast<char>(b);
        } else {
            // Values from 0x80 up become two UTF-8 bytes: 0xE9 gives 0xC0 | 3 = 0xC3 and 0x80 |
            // 0x29 = 0xA9.
            out += static_cast<char>(0xC0 | (b >> 6));
            out += static_cast<char>(0x80 | (b & 0x3F));
        }
    }
    return out;
}

// Makes an SQL identifier of a name by doubling the quotes inside it: a"b becomes "a""b". Spaces
// and keywords are then allowed in names.
std::string Quoted(const std::string& name)
{
    std::string out = "\"";
    for (char c : Stored(name)) {
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + "\"";
}

// Owns one connection and closes it in the destructor. Statements from Prepare must be finalized
// before that, since sqlite3_close refuses to close while one is open.
class Db {
public:
    Db(const std::string& path, int flags)
    {
        if (sqlite3_open_v2(path.c_str(), &m_db, flags, nullptr) != SQLITE_OK)
            Fail("open " + path);
    }
    ~Db() { sqlite3_close(m_db); }
    // Reads the connection's latest error, so it must be called before another call on the
    // connection replaces it.
    [[noreturn]] void Fail(const std::string& what) const
    {
        throw std::runtime_error(what + ": " + sqlite3_errmsg(m_db));
    }
    void Exec(const std::string& sql)
    {
        if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
            Fail(sql);
    }
    // The caller owns the statement and must finalize it.
    sqlite3_stmt* Prepare(const std::string& sql)
    {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
            Fail(sql);
        return stmt;
    }
    void Insert(const std::string& sql, const std::vector<FixtureValue>& values)
    {
        sqlite3_stmt* stmt = Prepare(sql);
        for (std::size_t i = 0; i < values.size(); ++i) {
            // SQLite numbers parameters from 1.
            int at = static_cast<int>(i) + 1;
            const FixtureValue& v = values[i];
            switch (v.kind) {
            case FixtureValue::Kind::Null: sqlite3_bind_null(stmt, at); break;
            case FixtureValue::Kind::Integer: sqlite3_bind_int64(stmt, at, v.integer); break;
            case FixtureValue::Kind::Real: sqlite3_bind_double(stmt, at, v.real); break;
            case FixtureValue::Kind::Text: {
                std::string s = Stored(v.bytes);
                // The converted text dies at the end of this case, before the step, so SQLite must
                // take its own copy.
                sqlite3_bind_text(stmt, at, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
                break;
            }
            case FixtureValue::Kind::Bytes:
                // Bytes are bound as they are, without the conversion that text gets.
                sqlite3_bind_blob(stmt, at, v.bytes.data(), static_cast<int>(v.bytes.size()), SQLITE_TRANSIENT);
                break;
            }
        }
        int rc = sqlite3_step(stmt);
        // Finalized before the result is checked, so that a throw leaves no open statement behind.
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE)
            Fail(sql);
    }
    sqlite3* Handle() const { return m_db; }

private:
    sqlite3* m_db = nullptr;
};

} // namespace

FixtureTable AttributeTable(const std::string& name, std::vector<FixtureField> extraFields)
{
    FixtureTable table;
    table.name = name;
    table.fields = {{"VemOra_GraphicID", "LONG"}, {"Key", "TEXT(255)"}, {"Name", "TEXT(255)"}, {"District", "TEXT(255)"}};
    // Rows must give their values in this order, the four fixed fields first, because the INSERT
    // names no columns.
    table.fields.insert(table.fields.end(), extraFields.begin(), extraFields.end());
    table.indexes.push_back({"VemORA_GraphicID_" + name, {"VemOra_GraphicID"}});
    return table;
}

void CreateAttributeDatabase(const std::string& path, const std::vector<FixtureTable>& tables)
{
    // The result is ignored, as there may be no file to remove.
    std::remove(path.c_str());
    Db db(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    // If a later step throws, the connection closes without a commit and nothing of the tables
    // stays in the file.
    db.Exec("BEGIN");
    bool anyAttributes = false;
    for (const FixtureTable& t : tables) {
        std::string columns;
        for (const FixtureField& f : t.fields)
            columns += (columns.empty() ? "" : ", ") + Quoted(f.name) + " " + f.type;
        db.Exec("CREATE TABLE " + Quoted(t.name) + " (" + columns + ")");
        for (const FixtureIndex& index : t.indexes) {
            std::string names;
            for (const std::string& f : index.fields)
                names += (names.empty() ? "" : ", ") + Quoted(f);
            db.Exec("CREATE INDEX " + Quoted(index.name) + " ON " + Quoted(t.name) + " (" + names + ")");
        }
        for (const auto& row : t.rows) {
            std::string marks;
            // One mark per value in the row, not per field. A row of the wrong length is refused
            // by the engine and ends in an exception.
            for (std::size_t i = 0; i < row.size(); ++i)
                marks += i ? ", ?" : "?";
            db.Insert("INSERT INTO " + Quoted(t.name) + " VALUES (" + marks + ")", row);
        }
        anyAttributes = anyAttributes || t.attributes != 0;
    }
    // The table exists only when some table has attributes, so a plain fixture does not contain
    // it.
    if (anyAttributes) {
        db.Exec("CREATE TABLE \"MSysTableAttributes\" (\"Name\" TEXT(255), \"Attributes\" LONG)");
        for (const FixtureTable& t : tables)
            if (t.attributes != 0)
                db.Insert("INSERT INTO \"MSysTableAttributes\" VALUES (?, ?)", {t.name, static_cast<long long>(t.attributes)});
    }
    db.Exec("COMMIT");
}

void ExecuteOnFile(const std::string& path, const std::string& sql)
{
    // Without the create flag, a missing file is an error and not a new empty database.
    Db db(path, SQLITE_OPEN_READWRITE);
    db.Exec(sql);
}

std::vector<std::vector<std::string>> ReadStoredRows(const std::string& path, const std::string& sql)
{
    Db db(path, SQLITE_OPEN_READONLY);
    sqlite3_stmt* stmt = db.Prepare(sql);
    std::vector<std::vector<std::string>> rows;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        std::vector<std::string> row;
        for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
            const unsigned char* text = sqlite3_column_text(stmt, i);
            // The length comes from the engine, so text with a zero byte inside is kept whole. A
            // stored text "NULL" looks the same as a null.
            row.push_back(text ? std::string(reinterpret_cast<const char*>(text),
                                             static_cast<std::size_t>(sqlite3_column_bytes(stmt, i)))
                               : "NULL");
        }
        rows.push_back(std::move(row));
    }
    sqlite3_finalize(stmt);
    // The loop also ends on an error; only SQLITE_DONE means that all rows were read.
    if (rc != SQLITE_DONE)
        db.Fail(sql);
    return rows;
}

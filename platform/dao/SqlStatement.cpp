/*
 * Wraps a prepared SQLite statement: it binds values, steps through rows and reads columns,
 * converting text between the system's 8-bit form and the stored form. Values are bound before the
 * first Step, and columns are read only after a Step that returned true. To run again with new
 * values, BindAll resets the statement first, while Bind alone needs a Reset before it. One object
 * owns the statement handle and a move passes it on.
 */
#include "platform/dao/SqlStatement.h"

#include "platform/dao/daoerror.h"
#include "platform/dao/sqltext.h"

#include <sqlite3.h>

SqlStatement::SqlStatement(sqlite3* db, const std::string& sql)
    : m_db(db)
{
    // On failure the engine hands out no statement, so nothing leaks although the destructor
    // doesn't run when a constructor throws.
    if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &m_stmt, nullptr) != SQLITE_OK) {
        m_stmt = nullptr;
        Fail();
    }
}

SqlStatement::~SqlStatement()
{
    // Finalizing a null handle does nothing, so default-made and moved-from objects need no check.
    sqlite3_finalize(m_stmt);
}

SqlStatement::SqlStatement(SqlStatement&& other) noexcept
    : m_db(other.m_db), m_stmt(other.m_stmt)
{
    // Without this both objects would finalize the same handle.
    other.m_stmt = nullptr;
}

SqlStatement& SqlStatement::operator=(SqlStatement&& other) noexcept
{
    // Assigning an object to itself would otherwise finalize the handle it is about to keep.
    if (this != &other) {
        sqlite3_finalize(m_stmt);
        m_db = other.m_db;
        m_stmt = other.m_stmt;
        other.m_stmt = nullptr;
    }
    return *this;
}

void SqlStatement::Fail() const
{
    // The connection remembers only its latest error, so this must run right after the failed
    // call, with no other engine call between.
    ThrowDaoError(EngineErrorCode(sqlite3_errcode(m_db)), CString(sqlite3_errmsg(m_db)));
}

void SqlStatement::BindAll(const std::vector<SqlValue>& values)
{
    // The engine refuses to bind to a statement that has been stepped and not reset.
    Reset();
    // Parameters beyond the given values become NULL instead of keeping what an earlier run bound.
    sqlite3_clear_bindings(m_stmt);
    for (std::size_t i = 0; i < values.size(); ++i)
        Bind(static_cast<int>(i) + 1, values[i]);
}

void SqlStatement::Bind(int index, const SqlValue& value)
{
    int rc = SQLITE_OK;
    switch (value.type) {
    case SqlValue::Type::Null: rc = sqlite3_bind_null(m_stmt, index); break;
    case SqlValue::Type::Integer: rc = sqlite3_bind_int64(m_stmt, index, value.integer); break;
    case SqlValue::Type::Real: rc = sqlite3_bind_double(m_stmt, index, value.real); break;
    case SqlValue::Type::Text: {
        std::string stored = ToSqlText(value.bytes);
        // SQLITE_TRANSIENT makes the engine copy the bytes at once; `stored` is gone when this
        // block ends.
        rc = sqlite3_bind_text64(m_stmt, index, stored.data(), stored.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        break;
    }
    case SqlValue::Type::Blob:
        // An empty string still has a non-null data pointer, so an empty blob is bound as a blob
        // and not as NULL.
        rc = sqlite3_bind_blob64(m_stmt, index, value.bytes.data(), value.bytes.size(), SQLITE_TRANSIENT);
        break;
    }
    if (rc != SQLITE_OK)
        Fail();
}

bool SqlStatement::Step()
{
    // Anything but a row or the end throws, a busy database included.
    int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // The engine's message first, then a reset so the statement is reusable.
    CString message(sqlite3_errmsg(m_db));
    sqlite3_reset(m_stmt);
    ThrowDaoError(EngineErrorCode(rc), message);
}

void SqlStatement::Reset()
{
    // The result is ignored because it only repeats the error of the last step, which Step has
    // already thrown.
    sqlite3_reset(m_stmt);
}

int SqlStatement::ColumnCount() const
{
    return sqlite3_column_count(m_stmt);
}

SqlValue SqlStatement::Column(int index) const
{
    SqlValue value;
    Column(index, value);
    return value;
}

void SqlStatement::Column(int index, SqlValue& value) const
{
    // The engine takes the connection's lock once, to hand out the column's
    // value; its type, number or text are then read from it without taking
    // the lock again for each. That is safe because a connection is used by
    // one thread only (SqliteConnection.h) and the value is read before the
    // statement moves on.
    sqlite3_value* column = sqlite3_column_value(m_stmt, index);
    // The caller's value may still hold the previous row, so the members that this column's type
    // doesn't use are cleared.
    value.integer = 0;
    value.real = 0.0;
    value.bytes.clear();
    switch (sqlite3_value_type(column)) {
    case SQLITE_INTEGER:
        value.type = SqlValue::Type::Integer;
        value.integer = sqlite3_value_int64(column);
        break;
    case SQLITE_FLOAT:
        value.type = SqlValue::Type::Real;
        value.real = sqlite3_value_double(column);
        break;
    case SQLITE_TEXT: {
        value.type = SqlValue::Type::Text;
        const unsigned char* text = sqlite3_value_text(column);
        // The text is fetched before its length, since fetching may convert the value and so
        // change the number of bytes.
        AssignFromSqlText(value.bytes, text, sqlite3_value_bytes(column));
        break;
    }
    case SQLITE_BLOB: {
        value.type = SqlValue::Type::Blob;
        const void* data = sqlite3_value_blob(column);
        // The engine returns null for a blob of length zero; the value then stays a Blob with no
        // bytes.
        if (data)
            value.bytes.assign(static_cast<const char*>(data), static_cast<std::size_t>(sqlite3_value_bytes(column)));
        break;
    }
    default: value.type = SqlValue::Type::Null; break;
    }
}

bool SqlStatement::ColumnStoredText(int index, std::string& out) const
{
    // Read as Column reads it: the value taken once, then its text.
    sqlite3_value* column = sqlite3_column_value(m_stmt, index);
    // The type is tested before the text is fetched, because fetching would turn a number into
    // text.
    if (sqlite3_value_type(column) != SQLITE_TEXT)
        return false;
    const unsigned char* text = sqlite3_value_text(column);
    AssignFromSqlText(out, text, sqlite3_value_bytes(column));
    return true;
}

std::int64_t SqlStatement::ColumnInteger(int index) const
{
    // The engine converts other types: NULL reads as 0.
    return sqlite3_column_int64(m_stmt, index);
}

std::string SqlStatement::ColumnText(int index) const
{
    // A blob is taken byte for byte, without decoding. Numbers go the other way, where the engine
    // writes them as text, so 42 reads as "42".
    if (sqlite3_column_type(m_stmt, index) == SQLITE_BLOB) {
        const void* data = sqlite3_column_blob(m_stmt, index);
        int n = sqlite3_column_bytes(m_stmt, index);
        return data ? std::string(static_cast<const char*>(data), static_cast<std::size_t>(n)) : std::string();
    }
    const unsigned char* text = sqlite3_column_text(m_stmt, index);
    return FromSqlText(text, sqlite3_column_bytes(m_stmt, index));
}

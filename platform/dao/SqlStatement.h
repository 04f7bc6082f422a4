#pragma once

// A prepared statement of one connection, finalized when it goes away. Every
// failure throws CDaoException with the engine's message.

#include "platform/dao/SqlValue.h"

#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

class SqlStatement {
public:
    SqlStatement() = default;
    SqlStatement(sqlite3* db, const std::string& sql);
    ~SqlStatement();
    SqlStatement(SqlStatement&& other) noexcept;
    SqlStatement& operator=(SqlStatement&& other) noexcept;
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;

    bool IsPrepared() const { return m_stmt != nullptr; }

    // Binds values to the parameters 1..n in order, after a reset.
    void BindAll(const std::vector<SqlValue>& values);
    void Bind(int index, const SqlValue& value);
    // true while a row is there; false at the end.
    bool Step();
    // Ready to run again, bindings kept.
    void Reset();

    int ColumnCount() const;
    SqlValue Column(int index) const;
    // The same into `value`, whose text storage is used again: reading row
    // after row allocates no text of its own.
    void Column(int index, SqlValue& value) const;
    // The 8-bit text of a column whose value is stored as text, into `out`
    // (its storage used again); false, with `out` unchanged, for a value
    // stored otherwise.
    bool ColumnStoredText(int index, std::string& out) const;
    std::int64_t ColumnInteger(int index) const;
    // The 8-bit text of a column (stored text decoded, a blob as its bytes).
    std::string ColumnText(int index) const;

private:
    [[noreturn]] void Fail() const;

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
};

#pragma once

// The one engine connection of the process to one database file. Every
// CDaoDatabase that opens the file shares it, so a row that one of them adds
// or deletes inside an open transaction is seen at once by the others. The
// connection lives while a database, recordset or table definition uses it,
// or while a workspace transaction holds changes on it.
//
// Transactions are kept as a stack of named savepoints: the outermost one is
// the engine's transaction, releasing it commits, rolling back to it undoes
// everything since it began.
//
// The connections, and the database classes on them, belong to one thread:
// neither the registry of connections nor what reads a connection's rows
// takes a lock of its own.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;

class SqliteConnection {
public:
    // The connection to the database file at `path`, opened when nothing in
    // the process holds it yet (or what holds it is a file that was removed
    // or replaced since). Throws CDaoException naming the file when it is
    // missing, is a Jet file, or is not a database.
    static std::shared_ptr<SqliteConnection> Acquire(const std::string& path);
    // The connection that holds the file at `path`, or nullptr; opens nothing.
    static std::shared_ptr<SqliteConnection> Find(const std::string& path);

    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    sqlite3* Handle() const { return m_db; }
    // The path the file was first opened with.
    const std::string& Path() const { return m_path; }
    bool IsReadOnly() const { return m_readOnly; }

    // Runs statements that take no parameters and return no rows.
    void Execute(const std::string& sql);

    // The statements run while it lives read the file as one read: the
    // engine takes its lock and looks at the file once for all of them, not
    // once for each. Nests in a transaction that is open.
    class OneRead {
    public:
        explicit OneRead(SqliteConnection& connection);
        ~OneRead();
        OneRead(const OneRead&) = delete;
        OneRead& operator=(const OneRead&) = delete;

    private:
        sqlite3* m_db;
        bool m_began;
    };

    // Savepoints, innermost last.
    void BeginSavepoint(const std::string& name);
    bool HasSavepoint(const std::string& name) const;
    // Keeps the changes since the savepoint began (commits them when it is the
    // outermost). When the engine cannot, the changes since the savepoint are
    // undone and CDaoException says so; but when another program holds the
    // file (the engine is busy) nothing is undone: the savepoint stays, and
    // its release may be tried again.
    void ReleaseSavepoint(const std::string& name);
    // Undoes the changes since the savepoint began and ends it.
    void RollbackSavepoint(const std::string& name);
    bool InTransaction() const { return !m_savepoints.empty(); }

    // The number in the file's header that the program keeps for itself
    // (the engine's user version); setting it inside a transaction makes it
    // part of that transaction. Both throw CDaoException naming the file.
    std::uint32_t UserVersion();
    void SetUserVersion(std::uint32_t version);

private:
    // The registered connection of `key` when `path` still names its file.
    static std::shared_ptr<SqliteConnection> Registered(const std::string& key, const std::string& path);
    SqliteConnection(sqlite3* db, std::string path, bool readOnly);
    void Configure();
    // Forgets savepoints that the engine ended on its own (it rolls a whole
    // transaction back after some errors) and remembers that changes were
    // lost, so the commit of those levels fails; true when that happened.
    bool SavepointsLost();
    void Forget(const std::string& name);

    sqlite3* m_db;
    std::string m_path;
    // The file it reads.
    unsigned long long m_device = 0, m_inode = 0;
    bool m_readOnly;
    std::vector<std::string> m_savepoints;
    bool m_changesLost = false;
};

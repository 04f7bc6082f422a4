#pragma once

// The state behind a CDaoWorkspace: its transaction depth and the database
// connections it spans. The default workspace is one process-wide session
// that every map, the search bar and the attribute-row writer share; a
// workspace made with CDaoWorkspace::Create has a session of its own.
//
// A transaction applies to every connection the session holds: BeginTrans
// starts a savepoint on each, CommitTrans releases the innermost on each (the
// outermost commits), Rollback undoes the innermost on each. A database opened
// while transactions are open joins them at their depth, and its connection
// stays in the session until the transactions that hold changes on it end,
// even when the database object is closed first (a row written by a short-
// lived database object belongs to the workspace's transaction).
//
// Two sessions with open transactions on one file nest their savepoints on
// that file's single connection: ending the outer one ends the inner one too.

#include <memory>
#include <string>
#include <vector>

class SqliteConnection;

class WorkspaceSession {
public:
    static std::shared_ptr<WorkspaceSession> Default();
    static std::shared_ptr<WorkspaceSession> CreatePrivate(const std::string& name);

    explicit WorkspaceSession(std::string name);
    WorkspaceSession(const WorkspaceSession&) = delete;
    WorkspaceSession& operator=(const WorkspaceSession&) = delete;

    const std::string& Name() const { return m_name; }
    int Depth() const { return m_depth; }

    // A database object of this workspace opened or closed on a connection.
    void Join(const std::shared_ptr<SqliteConnection>& connection);
    void Leave(SqliteConnection* connection);

    void BeginTrans();
    void CommitTrans();
    void Rollback();
    // Rolls back every open level (a private workspace that is closed).
    void RollbackAll();

private:
    struct Member {
        std::shared_ptr<SqliteConnection> connection;
        int databases = 0;
    };

    std::string SavepointName(int level) const;
    // Drops connections that no database of the workspace uses and no open
    // transaction holds.
    void Prune();
    [[noreturn]] void ThrowNoTransaction() const;

    std::string m_name;
    int m_id;
    int m_depth = 0;
    std::vector<Member> m_members;
};

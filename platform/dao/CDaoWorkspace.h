#pragma once

// The framework's DAO workspace: the scope of database transactions.
//
// Kept: Open on the default workspace, which is process-wide (every
// CDaoWorkspace object opened on it shares its transactions); Create for a
// private workspace with transactions of its own; BeginTrans, CommitTrans and
// Rollback with nesting; IsOpen, GetName, Close. A transaction spans every
// database connection of the workspace (see WorkspaceSession.h): rows added or
// deleted inside it by any database object of the workspace are seen by all
// database objects of that file at once, and are kept or undone together with
// the other files of the workspace when it ends. Commits of several files are
// made one file after the other, not as one atomic step.
// Left out: the workspace collection (Append, Open by name of a private
// workspace), users, passwords and engine options. Closing an object on the
// default workspace ends none of its transactions; closing a private workspace
// rolls back what it has not committed.

#include "platform/base/CObject.h"
#include "platform/base/CString.h"

#include <memory>

class WorkspaceSession;

class CDaoWorkspace : public CObject {
    DECLARE_DYNAMIC(CDaoWorkspace)
public:
    CDaoWorkspace();
    ~CDaoWorkspace() override;
    CDaoWorkspace(const CDaoWorkspace&) = delete;
    CDaoWorkspace& operator=(const CDaoWorkspace&) = delete;

    // Opens the default workspace (no name, an empty name or
    // "#Default Workspace#"); any other name throws CDaoException.
    void Open(LPCTSTR lpszName = nullptr);
    // A new private workspace, open at once.
    void Create(LPCTSTR lpszName, LPCTSTR lpszUserName = nullptr, LPCTSTR lpszPassword = nullptr);
    void Close();
    BOOL IsOpen() const { return m_session != nullptr; }
    CString GetName() const;

    // Throw CDaoException when the workspace is not open; CommitTrans and
    // Rollback also when no transaction is open.
    void BeginTrans();
    void CommitTrans();
    void Rollback();

    // The session of an open workspace (for the database classes).
    const std::shared_ptr<WorkspaceSession>& GetSession() const;

private:
    std::shared_ptr<WorkspaceSession> m_session;
    bool m_private = false;
};

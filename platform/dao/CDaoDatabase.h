#pragma once

// The framework's DAO database: one open database file.
//
// Kept: Open on a database file in a workspace (the default workspace when
// none is given), Close, IsOpen, GetName, CanUpdate, and the table
// definitions by index and by name with name, attributes and updatability.
// Every CDaoDatabase of the process that opens one file shares that file's
// connection (SqliteConnection.h), and takes part in its workspace's open
// transactions (CDaoWorkspace.h). Tables are listed in case-insensitive name
// order (ASCII letters folded, as CString::CompareNoCase does, ties by the
// exact bytes); system and hidden tables carry dbSystemObject and
// dbHiddenObject (see TableSchema.h for how a file records them).
// Files: the engine's database files, named by a path of this machine or a
// stored Windows path (platform/base/winpath.h). A missing file, a file of another
// kind, and a Jet (.mdb) file throw CDaoException naming the file; a Jet file
// is converted first (JetConversion.h). No file is ever created.
// Left out: exclusive opening (the flag is accepted; other processes are kept
// out of what a transaction changes by the engine's locks), connect strings,
// query definitions, relations, Execute and creating databases or tables.

#include "platform/base/CObject.h"
#include "platform/base/CString.h"
#include "platform/dao/daodefs.h"

#include <memory>
#include <vector>

class CDaoWorkspace;
class CDaoRecordset;
class CDaoTableDef;
class SqliteConnection;
class WorkspaceSession;

struct CDaoTableDefInfo {
    CString m_strName;
    BOOL m_bUpdatable = FALSE;
    LONG m_lAttributes = 0;
};

class CDaoDatabase : public CObject {
    DECLARE_DYNAMIC(CDaoDatabase)
public:
    // With no workspace the database opens in the default workspace.
    explicit CDaoDatabase(CDaoWorkspace* pWorkspace = nullptr);
    ~CDaoDatabase() override;
    CDaoDatabase(const CDaoDatabase&) = delete;
    CDaoDatabase& operator=(const CDaoDatabase&) = delete;

    // Throws CDaoException when the file cannot be opened (the object then
    // stays closed). An open database is closed first.
    virtual void Open(LPCTSTR lpszName, BOOL bExclusive = FALSE, BOOL bReadOnly = FALSE, LPCTSTR lpszConnect = "");
    // Closes the recordsets and table definitions still open on it first.
    virtual void Close();
    BOOL IsOpen() const { return m_connection != nullptr; }
    CString GetName() const;
    BOOL CanUpdate() const;

    short GetTableDefCount();
    // Throws CDaoException for an index outside 0..count-1 or an unknown name.
    void GetTableDefInfo(int nIndex, CDaoTableDefInfo& tabledefinfo, DWORD dwInfoOptions = AFX_DAO_PRIMARY_INFO);
    void GetTableDefInfo(LPCTSTR lpszName, CDaoTableDefInfo& tabledefinfo, DWORD dwInfoOptions = AFX_DAO_PRIMARY_INFO);

    CDaoWorkspace* m_pWorkspace;

    // For the recordsets and table definitions of this database.
    const std::shared_ptr<SqliteConnection>& GetConnection() const;
    void Attach(CDaoRecordset* recordset);
    void Detach(CDaoRecordset* recordset);
    void Attach(CDaoTableDef* tableDef);
    void Detach(CDaoTableDef* tableDef);

private:
    std::unique_ptr<CDaoWorkspace> m_ownWorkspace;
    std::shared_ptr<WorkspaceSession> m_session;
    std::shared_ptr<SqliteConnection> m_connection;
    CString m_strName;
    BOOL m_bReadOnly = FALSE;
    std::vector<CDaoRecordset*> m_recordsets;
    std::vector<CDaoTableDef*> m_tableDefs;
};

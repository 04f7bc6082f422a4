/*
 * Opens a database file as a shared connection inside a workspace's session, and tracks the
 * recordsets and table definitions that use it. Open fills the members only after the connection
 * has joined the session, so a throw on the way leaves the object closed. Close goes the other
 * way: dependents first, then the session, then the connection. Calls that ask for the name, the
 * updatability or the tables go through GetConnection, which throws while nothing is open.
 */
#include "platform/dao/CDaoDatabase.h"

#include "platform/dao/CDaoRecordset.h"
#include "platform/dao/CDaoTableDef.h"
#include "platform/dao/CDaoWorkspace.h"
#include "platform/dao/SqliteConnection.h"
#include "platform/dao/TableSchema.h"
#include "platform/dao/WorkspaceSession.h"
#include "platform/dao/daoerror.h"

#include "platform/base/winpath.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CDaoDatabase, CObject)

CDaoDatabase::CDaoDatabase(CDaoWorkspace* pWorkspace)
    : m_pWorkspace(pWorkspace)
{
    if (!m_pWorkspace) {
        m_ownWorkspace = std::make_unique<CDaoWorkspace>();
        m_ownWorkspace->Open();
        m_pWorkspace = m_ownWorkspace.get();
    }
}

CDaoDatabase::~CDaoDatabase()
{
    Close();
}

void CDaoDatabase::Open(LPCTSTR lpszName, BOOL, BOOL bReadOnly, LPCTSTR)
{
    Close();
    std::shared_ptr<WorkspaceSession> session = m_pWorkspace->GetSession();
    // The name is often a stored Windows path (a map's database path, which
    // relocation sets to a folder, a backslash and the file name): open the
    // file of this machine that it names.
    std::string path = ResolvePath(lpszName);
    std::shared_ptr<SqliteConnection> connection = SqliteConnection::Acquire(path);
    // Joining comes before the members are set: if it throws, the local pointer gives up its hold
    // on the connection and IsOpen stays false.
    session->Join(connection);
    m_session = std::move(session);
    m_connection = std::move(connection);
    m_strName = path.c_str();
    m_bReadOnly = bReadOnly || m_connection->IsReadOnly();
}

void CDaoDatabase::Close()
{
    // A recordset's Close calls Detach, which erases it from this list, so the loop runs until the
    // list is empty. An iterator over the list would be invalidated by that erase.
    while (!m_recordsets.empty())
        m_recordsets.back()->Close();
    while (!m_tableDefs.empty())
        m_tableDefs.back()->Close();
    // The session identifies the connection by its address, so it has to be told before the
    // pointers are reset.
    if (m_session && m_connection)
        m_session->Leave(m_connection.get());
    m_session.reset();
    m_connection.reset();
    m_strName.Empty();
    m_bReadOnly = FALSE;
}

CString CDaoDatabase::GetName() const
{
    GetConnection();
    return m_strName;
}

BOOL CDaoDatabase::CanUpdate() const
{
    GetConnection();
    return !m_bReadOnly;
}

const std::shared_ptr<SqliteConnection>& CDaoDatabase::GetConnection() const
{
    if (!m_connection)
        ThrowDaoNotOpen("The database");
    return m_connection;
}

short CDaoDatabase::GetTableDefCount()
{
    std::size_t n = TableSchema::ListTables(GetConnection()->Handle()).size();
    // The count is held to what a short can carry: 40000 tables are reported as 32767.
    return static_cast<short>(std::min<std::size_t>(n, 32767));
}

namespace {

void FillTableDefInfo(const TableEntry& entry, CDaoTableDefInfo& info)
{
    info.m_strName = CString(entry.name);
    info.m_lAttributes = entry.attributes;
    info.m_bUpdatable = (entry.attributes & dbSystemObject) != dbSystemObject;
}

} // namespace

void CDaoDatabase::GetTableDefInfo(int nIndex, CDaoTableDefInfo& tabledefinfo, DWORD)
{
    // The list is read afresh for each call, so an index is good only while no table is added or
    // removed.
    std::vector<TableEntry> tables = TableSchema::ListTables(GetConnection()->Handle());
    if (nIndex < 0 || static_cast<std::size_t>(nIndex) >= tables.size())
        ThrowDaoError(daoerr::kItemNotFound, "Item not found in this collection.");
    FillTableDefInfo(tables[static_cast<std::size_t>(nIndex)], tabledefinfo);
}

void CDaoDatabase::GetTableDefInfo(LPCTSTR lpszName, CDaoTableDefInfo& tabledefinfo, DWORD)
{
    std::string name = lpszName ? lpszName : "";
    for (const TableEntry& entry : TableSchema::ListTables(GetConnection()->Handle())) {
        if (SameName(entry.name, name)) {
            FillTableDefInfo(entry, tabledefinfo);
            return;
        }
    }
    ThrowDaoError(daoerr::kItemNotFound, CString("The table '") + name.c_str() + "' does not exist.");
}

void CDaoDatabase::Attach(CDaoRecordset* recordset)
{
    m_recordsets.push_back(recordset);
}

void CDaoDatabase::Detach(CDaoRecordset* recordset)
{
    std::erase(m_recordsets, recordset);
}

void CDaoDatabase::Attach(CDaoTableDef* tableDef)
{
    m_tableDefs.push_back(tableDef);
}

void CDaoDatabase::Detach(CDaoTableDef* tableDef)
{
    std::erase(m_tableDefs, tableDef);
}

/*
 * Loads the schema of one table through the database's connection and answers questions about its
 * fields from what was loaded. Open builds the schema and attaches the object to the database, and
 * Close undoes both. The getters reach the schema through GetSchema, which throws while no table
 * is open.
 */
#include "platform/dao/CDaoTableDef.h"

#include "platform/dao/CDaoDatabase.h"
#include "platform/dao/SqliteConnection.h"
#include "platform/dao/TableSchema.h"
#include "platform/dao/daoerror.h"

IMPLEMENT_DYNAMIC(CDaoTableDef, CObject)

void FillDaoFieldInfo(const ColumnInfo& column, int position, CDaoFieldInfo& info)
{
    info.m_strName = CString(column.name);
    info.m_nType = column.daoType;
    info.m_lSize = column.size;
    info.m_nOrdinalPosition = static_cast<SHORT>(position);
    info.m_bRequired = column.required;
}

CDaoTableDef::CDaoTableDef(CDaoDatabase* pDatabase)
    : m_pDatabase(pDatabase)
{
}

CDaoTableDef::~CDaoTableDef()
{
    Close();
}

void CDaoTableDef::Open(LPCTSTR lpszName)
{
    Close();
    if (!m_pDatabase)
        ThrowDaoNotOpen("The database");
    // Loaded into a local first: a table that is not found throws with m_schema still empty and
    // nothing attached. A table opened earlier has already been closed by then.
    auto schema = std::make_unique<TableSchema>();
    std::string name = lpszName ? lpszName : "";
    if (!schema->Load(m_pDatabase->GetConnection()->Handle(), name))
        ThrowDaoError(daoerr::kTableNotFound, CString("The table '") + name.c_str() + "' does not exist.");
    m_schema = std::move(schema);
    m_pDatabase->Attach(this);
}

void CDaoTableDef::Close()
{
    // Without a schema there is nothing to detach, so a second Close, or the destructor after
    // Close, does no harm.
    if (m_schema && m_pDatabase)
        m_pDatabase->Detach(this);
    m_schema.reset();
}

const TableSchema& CDaoTableDef::GetSchema() const
{
    if (!m_schema)
        ThrowDaoNotOpen("The table definition");
    return *m_schema;
}

CString CDaoTableDef::GetName() const
{
    return CString(GetSchema().Name());
}

short CDaoTableDef::GetFieldCount() const
{
    return static_cast<short>(GetSchema().Columns().size());
}

void CDaoTableDef::GetFieldInfo(int nIndex, CDaoFieldInfo& fieldinfo, DWORD) const
{
    const auto& columns = GetSchema().Columns();
    // With three fields, positions 0 to 2 pass and 3 throws.
    if (nIndex < 0 || static_cast<std::size_t>(nIndex) >= columns.size())
        ThrowDaoError(daoerr::kItemNotFound, "Item not found in this collection.");
    FillDaoFieldInfo(columns[static_cast<std::size_t>(nIndex)], nIndex, fieldinfo);
}

void CDaoTableDef::GetFieldInfo(LPCTSTR lpszName, CDaoFieldInfo& fieldinfo, DWORD) const
{
    std::string name = lpszName ? lpszName : "";
    int index = GetSchema().FindColumn(name);
    if (index < 0)
        ThrowDaoError(daoerr::kItemNotFound, CString("The field '") + name.c_str() + "' is not in table '" +
                                                 GetSchema().Name().c_str() + "'.");
    // Handing the position on makes both forms fill the same description.
    GetFieldInfo(index, fieldinfo);
}

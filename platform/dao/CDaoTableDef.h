#pragma once

// The framework's DAO table definition: the fields of one table.
//
// Kept: Open by table name (exact, then without regard to ASCII case), Close,
// IsOpen, GetName, GetFieldCount and GetFieldInfo by position (declared order)
// and by name, with name, type, size, ordinal position and whether a value is
// required. Field types follow the declared column types (TableSchema.h).
// Left out: creating tables, fields and indexes, index information, validation
// rules, connect strings and dates.

#include "platform/base/CObject.h"
#include "platform/base/CString.h"
#include "platform/dao/daodefs.h"

#include <memory>

class CDaoDatabase;
class TableSchema;
struct ColumnInfo;

struct CDaoFieldInfo {
    CString m_strName;
    SHORT m_nType = 0;
    LONG m_lSize = 0;
    SHORT m_nOrdinalPosition = 0;
    BOOL m_bRequired = FALSE;
};

// Fills a field description from what the table says of the column.
void FillDaoFieldInfo(const ColumnInfo& column, int position, CDaoFieldInfo& info);

class CDaoTableDef : public CObject {
    DECLARE_DYNAMIC(CDaoTableDef)
public:
    explicit CDaoTableDef(CDaoDatabase* pDatabase);
    ~CDaoTableDef() override;
    CDaoTableDef(const CDaoTableDef&) = delete;
    CDaoTableDef& operator=(const CDaoTableDef&) = delete;

    // Throws CDaoException when the database is not open or has no such table.
    virtual void Open(LPCTSTR lpszName);
    virtual void Close();
    BOOL IsOpen() const { return m_schema != nullptr; }
    CString GetName() const;

    short GetFieldCount() const;
    // Throws CDaoException for a position outside the fields or an unknown name.
    void GetFieldInfo(int nIndex, CDaoFieldInfo& fieldinfo, DWORD dwInfoOptions = AFX_DAO_PRIMARY_INFO) const;
    void GetFieldInfo(LPCTSTR lpszName, CDaoFieldInfo& fieldinfo, DWORD dwInfoOptions = AFX_DAO_PRIMARY_INFO) const;

    CDaoDatabase* m_pDatabase;

    // The table as opened (for recordsets opened on this definition).
    const TableSchema& GetSchema() const;

private:
    std::unique_ptr<TableSchema> m_schema;
};

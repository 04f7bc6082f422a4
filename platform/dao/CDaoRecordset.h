#pragma once

// The framework's DAO recordset: the rows of one table, or of one of the
// system's statements on one table, with a current record.
//
// Kept:
// - Dynasets (also the default type) on the system's statements (JetQuery.h)
//   or a table name: the rows that match when the recordset opens, in the
//   statement's order (row order without ORDER BY). A row deleted since then
//   reads as deleted (3167); rows added since are not in it. Snapshots open as
//   read-only dynasets. dbAppendOnly opens a dynaset without rows for adding;
//   dbReadOnly refuses changes. A statement may compare with ? in place of a
//   literal, the values given beside it (the program's own addition, for
//   values typed by the user).
// - Forward-only recordsets on the same statements: read-only, each record
//   read as MoveNext reaches it, straight from the one statement that finds
//   and orders the rows, so that a long listing costs what the engine's
//   statement costs and its first records come before the last are read.
//   GetRecordCount is the count of records read so far.
// - Table-type recordsets on a table name or a table definition: all rows, in
//   the order of the current index (row order before SetCurrentIndex), and
//   Seek through the current index's fields ("=", ">=", ">" find the first
//   matching row in index order, "<=" and "<" the last).
// - IsEOF, IsBOF, MoveNext (past rows this recordset deleted), GetRecordCount
//   (the rows of the recordset, known from the start), fields by position and
//   by name (names compared without regard to ASCII case), AddNew, SetFieldValue
//   and Update to append a row, Delete of the current row.
// Values are converted by field type as fieldvalue.h says.
// Left out: Edit of existing rows, bookmarks, MovePrev/MoveFirst/MoveLast,
// Find, Requery, filters and sorts set on the object, field exchange.

#include "platform/base/CObject.h"
#include "platform/base/CString.h"
#include "platform/dao/COleVariant.h"
#include "platform/dao/daodefs.h"

#include <cstdint>
#include <memory>
#include <vector>

class CDaoDatabase;
class CDaoTableDef;
struct CDaoFieldInfo;
struct JetQuery;
struct SqlValue;

class CDaoRecordset : public CObject {
    DECLARE_DYNAMIC(CDaoRecordset)
public:
    explicit CDaoRecordset(CDaoDatabase* pDatabase = nullptr);
    ~CDaoRecordset() override;
    CDaoRecordset(const CDaoRecordset&) = delete;
    CDaoRecordset& operator=(const CDaoRecordset&) = delete;

    // For dbOpenTable lpszSQL is a table name. Throws CDaoException when the
    // database is not open, the statement is refused or names what does not
    // exist; the recordset then stays closed.
    virtual void Open(int nOpenType = AFX_DAO_USE_DEFAULT_TYPE, LPCTSTR lpszSQL = nullptr, int nOptions = 0);
    // A dynaset on a statement whose conditions compare with ? (JetQuery.h),
    // each ? taking the next of the values: a value typed by the user is
    // matched as it stands and never becomes part of the statement. Throws
    // as Open does, and also when the ? and the values do not pair up or the
    // type is dbOpenTable.
    void Open(int nOpenType, LPCTSTR lpszSQL, const std::vector<COleVariant>& values, int nOptions = 0);
    virtual void Open(CDaoTableDef* pTableDef, int nOpenType = dbOpenTable, int nOptions = 0);
    virtual void Close();
    BOOL IsOpen() const;

    BOOL IsEOF() const;
    BOOL IsBOF() const;
    // Throws CDaoException (3021) at the end.
    void MoveNext();
    LONG GetRecordCount() const;

    short GetFieldCount() const;
    void GetFieldInfo(int nIndex, CDaoFieldInfo& fieldinfo, DWORD dwInfoOptions = AFX_DAO_PRIMARY_INFO) const;
    void GetFieldInfo(LPCTSTR lpszName, CDaoFieldInfo& fieldinfo, DWORD dwInfoOptions = AFX_DAO_PRIMARY_INFO) const;

    // Values of the current record (of the new record while adding). Throw
    // CDaoException without a current record (3021), for a deleted record
    // (3167) and for an unknown field (3265).
    COleVariant GetFieldValue(LPCTSTR lpszName);
    COleVariant GetFieldValue(int nIndex);
    void GetFieldValue(LPCTSTR lpszName, COleVariant& varValue);
    void GetFieldValue(int nIndex, COleVariant& varValue);
    // The value of a field as text when GetFieldValue would give text
    // (VT_BSTR): TRUE with `text` set, without a variant for each value of a
    // long listing; FALSE with `text` unchanged for a value of another type.
    // The program's own addition. Throws as GetFieldValue does.
    BOOL GetFieldText(int nIndex, CString& text);
    // The same for a whole number (VT_UI1, VT_I2 or VT_I4).
    BOOL GetFieldLong(int nIndex, LONG& number);
    // The value of a field as GetFieldValue gives it, but a text or bytes
    // longer than `maxLength` characters (0: no limit) are cut to them: TRUE
    // when they were. For showing a row whose values may be longer than
    // their fields allow: a record not yet read is read one field at a time,
    // and of a value that is cut only its start is read from the file. The
    // program's own addition. Throws as GetFieldValue does.
    BOOL GetFieldValueUpTo(int nIndex, LONG maxLength, COleVariant& value);

    // Only between AddNew and Update; the value is converted to the field's
    // type at once (3421 when it cannot be).
    void SetFieldValue(LPCTSTR lpszName, const COleVariant& varValue);
    void SetFieldValue(int nIndex, const COleVariant& varValue);
    void SetFieldValue(LPCTSTR lpszName, LPCTSTR lpszValue);
    void SetFieldValue(int nIndex, LPCTSTR lpszValue);

    // Starts a new record; fields not set take the table's defaults.
    void AddNew();
    // Appends the new record; the current record stays what it was.
    void Update();
    void CancelUpdate();
    int GetEditMode() const;

    // Table-type recordsets only.
    void SetCurrentIndex(LPCTSTR lpszIndex);
    // TRUE with the found record current; FALSE with no current record.
    BOOL Seek(LPCTSTR lpszComparison, COleVariant* pKey1, COleVariant* pKey2 = nullptr, COleVariant* pKey3 = nullptr);

    // Deletes the current record; it stays current and reads as deleted.
    void Delete();

    CDaoDatabase* m_pDatabase;

private:
    struct State;

    State& Opened() const;
    void OpenOn(int type, int options, const JetQuery& query);
    int FieldIndex(LPCTSTR lpszName) const;
    // The stored value of a field of the new record or of a forward-only
    // record; null for the other recordsets, whose records are variants.
    const SqlValue* StoredValue(int nIndex);
    // Of an open recordset.
    void CheckField(int nIndex) const;
    void LoadKeys();
    void LoadCurrent();
    // The row address of the current record; throws without one.
    std::int64_t CurrentKey() const;
    // One field of the current record read alone, a text or bytes cut to
    // `maxLength` (when above 0); true when cut.
    bool ReadField(int nIndex, LONG maxLength, SqlValue& stored);
    void ReadForward();

    std::unique_ptr<State> m_state;
};

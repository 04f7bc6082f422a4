/*
 * Presents a table or query as a list of row addresses and reads a record by its address when a
 * field is asked for. The Open overloads prepare a JetQuery for OpenOn, which builds the State and
 * has LoadKeys collect the addresses. A forward-only recordset holds no addresses: ReadForward
 * steps one statement through the rows. Field reads ask StoredValue first, which answers for a
 * record being added or a forward-only row, and otherwise use LoadCurrent or ReadField. Adding a
 * record takes AddNew, then SetFieldValue, then Update.
 */
#include "platform/dao/CDaoRecordset.h"

#include "platform/dao/CDaoDatabase.h"
#include "platform/dao/CDaoTableDef.h"
#include "platform/dao/JetQuery.h"
#include "platform/dao/SqlStatement.h"
#include "platform/dao/SqliteConnection.h"
#include "platform/dao/TableSchema.h"
#include "platform/dao/daoerror.h"
#include "platform/dao/fieldvalue.h"
#include "platform/dao/sqltext.h"

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <optional>

IMPLEMENT_DYNAMIC(CDaoRecordset, CObject)

namespace {

// A keyset entry of a row this recordset deleted.
constexpr std::int64_t kDeletedRow = INT64_MIN;

} // namespace

// Everything an open recordset holds; IsOpen tests for its presence. Field numbers and column
// numbers differ: `query.fields` maps the first to the second, so with fields {2, 0} field 0 is
// the table's third column.
struct CDaoRecordset::State {
    std::shared_ptr<SqliteConnection> connection;
    int type = dbOpenDynaset;
    bool readOnly = false;
    bool appendOnly = false;
    JetQuery query;
    std::vector<int> indexColumns; // table type: the current index
    std::vector<std::int64_t> keys;
    std::size_t position = 0; // keys.size() at the end
    bool forwardOnly = false;  // read through `fetch`, without keys
    bool atEnd = false;        // forward-only: no record left
    std::size_t read = 0;      // forward-only: records read
    bool bof = true;
    SqlStatement fetch;
    SqlValue field; // forward-only: the field read last, its storage used again
    // The values of the record at `position`, empty until LoadCurrent fills it. A step that moves
    // the position or deletes the row must reset it, or the former record's values would be
    // returned.
    std::optional<std::vector<COleVariant>> current;
    int editMode = dbEditNone;
    // One entry for each field while a record is being added. An empty entry was not set and stays
    // out of the INSERT, so the column gets its default; a null that was set is written as null.
    std::vector<std::optional<SqlValue>> newValues;

    sqlite3* Db() const { return connection->Handle(); }
    const ColumnInfo& Column(int field) const
    {
        return query.table.Columns()[static_cast<std::size_t>(query.fields[static_cast<std::size_t>(field)])];
    }
    // Takes a table column number, unlike Column, which takes a field number.
    std::string ColumnName(int column) const
    {
        return QuoteIdentifier(query.table.Columns()[static_cast<std::size_t>(column)].name);
    }
    // The statement's condition and order, the row address deciding between
    // equals: " [WHERE ...] ORDER BY ...".
    std::string RowsInOrder() const
    {
        return (query.where.empty() ? "" : " WHERE " + query.where) + " ORDER BY " +
               (query.orderBy.empty() ? "" : query.orderBy + ", ") + query.table.RowId();
    }
    // The ORDER BY terms of the current index, then the row address.
    std::string IndexOrder(bool descending) const
    {
        // Descending turns the row address round as well, making the order the exact reverse of
        // the ascending one. Index columns A and B give "A DESC, B DESC, " and the row address
        // with DESC.
        std::string order;
        for (int c : indexColumns)
            order += ColumnName(c) + (descending ? " DESC, " : ", ");
        return order + query.table.RowId() + (descending ? " DESC" : "");
    }
};

CDaoRecordset::CDaoRecordset(CDaoDatabase* pDatabase)
    : m_pDatabase(pDatabase)
{
}

CDaoRecordset::~CDaoRecordset()
{
    Close();
}

void CDaoRecordset::Open(int nOpenType, LPCTSTR lpszSQL, int nOptions)
{
    Close();
    if (!m_pDatabase)
        ThrowDaoNotOpen("The database");
    sqlite3* db = m_pDatabase->GetConnection()->Handle();
    std::string text = lpszSQL ? lpszSQL : "";
    // For the table type the text is a bare table name; for the other types it is a query to
    // translate.
    if (nOpenType == dbOpenTable) {
        JetQuery query;
        if (!query.table.Load(db, text))
            ThrowDaoError(daoerr::kTableNotFound, CString("The table '") + text.c_str() + "' does not exist.");
        OpenOn(nOpenType, nOptions, query);
    } else {
        OpenOn(nOpenType, nOptions, TranslateJetQuery(db, text));
    }
}

void CDaoRecordset::Open(int nOpenType, LPCTSTR lpszSQL, const std::vector<COleVariant>& values, int nOptions)
{
    Close();
    if (!m_pDatabase)
        ThrowDaoNotOpen("The database");
    if (nOpenType == dbOpenTable)
        ThrowDaoError(daoerr::kNotSupported, "A table-type recordset takes no values.");
    // The values are turned into stored form first, because the translation takes them together
    // with the text and the resulting query carries its own parameters.
    std::vector<SqlValue> stored;
    stored.reserve(values.size());
    for (const COleVariant& value : values)
        stored.push_back(StoredFromParameter(value));
    sqlite3* db = m_pDatabase->GetConnection()->Handle();
    OpenOn(nOpenType, nOptions, TranslateJetQuery(db, lpszSQL ? lpszSQL : "", stored));
}

void CDaoRecordset::Open(CDaoTableDef* pTableDef, int nOpenType, int nOptions)
{
    Close();
    if (!pTableDef || !pTableDef->IsOpen())
        ThrowDaoNotOpen("The table definition");
    // The default here is the table type, settled before OpenOn, which would take the same default
    // as a dynaset.
    if (nOpenType == AFX_DAO_USE_DEFAULT_TYPE)
        nOpenType = dbOpenTable;
    // Close has already detached the recordset from its former database. Changing the pointer
    // while still attached would leave this object in the old database's list.
    m_pDatabase = pTableDef->m_pDatabase;
    JetQuery query;
    query.table = pTableDef->GetSchema();
    OpenOn(nOpenType, nOptions, query);
}

// The common end of the Open overloads. It expects a closed recordset and a database that is set,
// and attaches the recordset only once its first rows have been loaded.
void CDaoRecordset::OpenOn(int type, int options, const JetQuery& query)
{
    if (type == AFX_DAO_USE_DEFAULT_TYPE)
        type = dbOpenDynaset;
    if (type != dbOpenTable && type != dbOpenDynaset && type != dbOpenSnapshot && type != dbOpenForwardOnly)
        ThrowDaoError(daoerr::kNotSupported, "This kind of recordset is not offered.");
    // Records are fetched and deleted by row address, and even the forward-only order ends with
    // it, so a table without one cannot be served.
    if (query.table.RowId().empty())
        ThrowDaoError(daoerr::kNotSupported,
                      CString("The table '") + query.table.Name().c_str() + "' has no row addresses and cannot be opened.");

    auto state = std::make_unique<State>();
    state->connection = m_pDatabase->GetConnection();
    state->forwardOnly = type == dbOpenForwardOnly;
    // Snapshots and forward-only recordsets are kept as dynasets with `readOnly` set, so later
    // code has just two types to tell apart. The `forwardOnly` flag keeps the remaining
    // difference.
    state->type = type == dbOpenSnapshot || type == dbOpenForwardOnly ? dbOpenDynaset : type;
    state->query = query;
    // An empty field list stands for the whole table, in column order.
    if (state->query.fields.empty())
        for (std::size_t i = 0; i < state->query.table.Columns().size(); ++i)
            state->query.fields.push_back(static_cast<int>(i));
    state->readOnly = !m_pDatabase->CanUpdate() || (options & dbReadOnly) || type == dbOpenSnapshot ||
                      type == dbOpenForwardOnly;
    state->appendOnly = (options & dbAppendOnly) && state->type == dbOpenDynaset;

    std::string columns;
    for (std::size_t i = 0; i < state->query.fields.size(); ++i)
        columns += (i ? ", " : "") + state->ColumnName(state->query.fields[i]);
    // The forward-only statement is bound once and stays in progress for the life of the
    // recordset. The other one selects a single row by address and is bound anew for each record
    // that LoadCurrent reads.
    if (state->forwardOnly) {
        state->fetch = SqlStatement(state->Db(), "SELECT " + columns + " FROM " + state->query.table.QuotedName() +
                                                     state->RowsInOrder());
        state->fetch.BindAll(state->query.parameters);
    } else {
        state->fetch = SqlStatement(state->Db(), "SELECT " + columns + " FROM " + state->query.table.QuotedName() +
                                                     " WHERE " + state->query.table.RowId() + " = ?");
    }
    // The state is put in place before loading because LoadKeys and ReadForward work on m_state.
    m_state = std::move(state);
    try {
        if (m_state->forwardOnly)
            ReadForward();
        else
            LoadKeys();
    } catch (...) {
        // A failed load leaves the recordset closed. Attach has not run yet, so there is nothing
        // to detach.
        m_state.reset();
        throw;
    }
    // There is no backward move, so the beginning is reported only when loading found no record;
    // MoveNext clears the flag.
    m_state->bof = m_state->forwardOnly ? m_state->atEnd : m_state->keys.empty();
    m_pDatabase->Attach(this);
}

// Collects the addresses of all rows in order and goes to the first. Rows that others add later
// stay unseen until the next load, and rows they delete are noticed when read.
void CDaoRecordset::LoadKeys()
{
    State& s = *m_state;
    s.keys.clear();
    s.position = 0;
    s.current.reset();
    // With no keys the recordset starts at its end, and only records added through Update join it.
    if (s.appendOnly)
        return;
    const TableSchema& table = s.query.table;
    std::string sql = "SELECT " + table.RowId() + " FROM " + table.QuotedName();
    std::vector<SqlValue> parameters;
    // A table-type recordset follows its current index, or the row address alone when none is set.
    // It has no condition, so no parameters are bound.
    if (s.type == dbOpenTable) {
        sql += " ORDER BY " + s.IndexOrder(false);
    } else {
        sql += s.RowsInOrder();
        parameters = s.query.parameters;
    }
    SqlStatement keys(s.Db(), sql);
    keys.BindAll(parameters);
    while (keys.Step())
        s.keys.push_back(keys.ColumnInteger(0));
}

// Steps to the next row and counts it. OpenOn makes the first call, so with three records `read`
// is 1 after opening and 3 after two moves; the third move sets `atEnd` and leaves the count at 3.
void CDaoRecordset::ReadForward()
{
    State& s = *m_state;
    s.current.reset();
    if (!s.fetch.Step()) {
        s.atEnd = true;
        return;
    }
    ++s.read;
}

void CDaoRecordset::Close()
{
    // Returning early matters: a recordset whose opening failed has no state and was never
    // attached.
    if (!m_state)
        return;
    m_state.reset();
    if (m_pDatabase)
        m_pDatabase->Detach(this);
}

BOOL CDaoRecordset::IsOpen() const
{
    return m_state != nullptr;
}

// The check that the public methods make first. CheckField, CurrentKey, LoadCurrent, StoredValue
// and ReadField use m_state directly and rely on their caller having passed through here.
CDaoRecordset::State& CDaoRecordset::Opened() const
{
    if (!m_state)
        ThrowDaoNotOpen("The recordset");
    return *m_state;
}

BOOL CDaoRecordset::IsEOF() const
{
    const State& s = Opened();
    return s.forwardOnly ? s.atEnd : s.position >= s.keys.size();
}

BOOL CDaoRecordset::IsBOF() const
{
    return Opened().bof;
}

void CDaoRecordset::MoveNext()
{
    State& s = Opened();
    if (s.forwardOnly) {
        if (s.atEnd)
            ThrowDaoError(daoerr::kNoCurrentRecord, "No current record.");
        ReadForward();
        s.bof = false;
        return;
    }
    if (s.position >= s.keys.size())
        ThrowDaoError(daoerr::kNoCurrentRecord, "No current record.");
    // Deleted entries are stepped over: with keys {5, deleted, 9} a move from position 0 goes to
    // 2. Moving from the last record is allowed and gives the end; only a further move throws.
    do
        ++s.position;
    while (s.position < s.keys.size() && s.keys[s.position] == kDeletedRow);
    s.current.reset();
    s.bof = false;
}

LONG CDaoRecordset::GetRecordCount() const
{
    const State& s = Opened();
    // The total is not known without reading to the end, so this is the number of records reached
    // so far.
    if (s.forwardOnly)
        return static_cast<LONG>(std::min<std::size_t>(s.read, LONG_MAX));
    auto live = std::count_if(s.keys.begin(), s.keys.end(), [](std::int64_t k) { return k != kDeletedRow; });
    return static_cast<LONG>(std::min<std::ptrdiff_t>(live, LONG_MAX));
}

short CDaoRecordset::GetFieldCount() const
{
    return static_cast<short>(Opened().query.fields.size());
}

void CDaoRecordset::CheckField(int nIndex) const
{
    if (nIndex < 0 || static_cast<std::size_t>(nIndex) >= m_state->query.fields.size())
        ThrowDaoError(daoerr::kItemNotFound, "Item not found in this collection.");
}

int CDaoRecordset::FieldIndex(LPCTSTR lpszName) const
{
    const State& s = Opened();
    std::string name = lpszName ? lpszName : "";
    // The first pass wants the exact spelling, so an exactly named field wins over an earlier one
    // that only SameName accepts.
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t i = 0; i < s.query.fields.size(); ++i) {
            const std::string& field = s.Column(static_cast<int>(i)).name;
            if (pass == 0 ? field == name : SameName(field, name))
                return static_cast<int>(i);
        }
    ThrowDaoError(daoerr::kItemNotFound, CString("The field '") + name.c_str() + "' is not in the recordset.");
}

void CDaoRecordset::GetFieldInfo(int nIndex, CDaoFieldInfo& fieldinfo, DWORD) const
{
    const State& s = Opened();
    CheckField(nIndex);
    FillDaoFieldInfo(s.Column(nIndex), nIndex, fieldinfo);
}

void CDaoRecordset::GetFieldInfo(LPCTSTR lpszName, CDaoFieldInfo& fieldinfo, DWORD dwInfoOptions) const
{
    GetFieldInfo(FieldIndex(lpszName), fieldinfo, dwInfoOptions);
}

// The address of the current record, for recordsets with keys. After Delete the position still
// rests on the marked entry, so reads throw "Record is deleted." until MoveNext.
std::int64_t CDaoRecordset::CurrentKey() const
{
    const State& s = *m_state;
    if (s.position >= s.keys.size())
        ThrowDaoError(daoerr::kNoCurrentRecord, "No current record.");
    const std::int64_t key = s.keys[s.position];
    if (key == kDeletedRow)
        ThrowDaoError(daoerr::kRecordDeleted, "Record is deleted.");
    return key;
}

void CDaoRecordset::LoadCurrent()
{
    State& s = *m_state;
    if (s.current)
        return;
    const std::int64_t key = CurrentKey();
    s.fetch.BindAll({SqlValue::Integer(key)});
    // The address was valid when the keys were loaded; no row now means that it has been deleted
    // since.
    if (!s.fetch.Step())
        ThrowDaoError(daoerr::kRecordDeleted, "Record is deleted.");
    std::vector<COleVariant> values;
    values.reserve(s.query.fields.size());
    for (std::size_t i = 0; i < s.query.fields.size(); ++i)
        values.push_back(VariantFromStored(s.fetch.Column(static_cast<int>(i)), s.Column(static_cast<int>(i))));
    s.fetch.Reset();
    // Stored only after every field has been converted, so a throw on the way leaves no
    // half-filled record behind.
    s.current = std::move(values);
}

// Gives the value of a field when it can be had without a key: the pending value during AddNew,
// with null for a field not yet set, or the forward-only row's value. A null pointer tells the
// caller to read the keyed record instead.
const SqlValue* CDaoRecordset::StoredValue(int nIndex)
{
    State& s = *m_state;
    if (s.editMode == dbEditAdd) {
        static const SqlValue null;
        const auto& value = s.newValues[static_cast<std::size_t>(nIndex)];
        return value ? &*value : &null;
    }
    if (!s.forwardOnly)
        return nullptr;
    // A forward-only record is the statement's current row: each field is
    // read from it when asked.
    if (s.atEnd)
        ThrowDaoError(daoerr::kNoCurrentRecord, "No current record.");
    // Each read overwrites the same storage, so the returned pointer is good only until the next
    // forward-only field is read.
    s.fetch.Column(nIndex, s.field);
    return &s.field;
}

COleVariant CDaoRecordset::GetFieldValue(int nIndex)
{
    State& s = Opened();
    CheckField(nIndex);
    if (const SqlValue* stored = StoredValue(nIndex))
        return VariantFromStored(*stored, s.Column(nIndex));
    LoadCurrent();
    return (*s.current)[static_cast<std::size_t>(nIndex)];
}

BOOL CDaoRecordset::GetFieldText(int nIndex, CString& text)
{
    State& s = Opened();
    CheckField(nIndex);
    std::string bytes;
    // Stored text reads as text in a field of any type (TextFromStored): a
    // forward-only record's is read straight from the statement's row.
    if (s.forwardOnly && !s.atEnd && s.fetch.ColumnStoredText(nIndex, bytes)) {
        text = CString(std::move(bytes));
        return TRUE;
    }
    if (const SqlValue* stored = StoredValue(nIndex)) {
        if (!TextFromStored(*stored, s.Column(nIndex), bytes))
            return FALSE;
    } else {
        LoadCurrent();
        const COleVariant& value = (*s.current)[static_cast<std::size_t>(nIndex)];
        // A keyed record's field counts as text only if its variant is a string. For other kinds,
        // null among them, the result is FALSE and `text` keeps its former content.
        if (value.vt != VT_BSTR)
            return FALSE;
        // A null BSTR is an empty string. The byte length is used instead of a search for the
        // terminator, so zero bytes inside the text are kept.
        if (value.bstrVal)
            bytes.assign(value.bstrVal, SysStringByteLen(value.bstrVal));
    }
    text = CString(std::move(bytes));
    return TRUE;
}

COleVariant CDaoRecordset::GetFieldValue(LPCTSTR lpszName)
{
    return GetFieldValue(FieldIndex(lpszName));
}

void CDaoRecordset::GetFieldValue(LPCTSTR lpszName, COleVariant& varValue)
{
    varValue = GetFieldValue(lpszName);
}

void CDaoRecordset::GetFieldValue(int nIndex, COleVariant& varValue)
{
    varValue = GetFieldValue(nIndex);
}

BOOL CDaoRecordset::GetFieldLong(int nIndex, LONG& number)
{
    State& s = Opened();
    CheckField(nIndex);
    if (const SqlValue* stored = StoredValue(nIndex))
        return WholeNumberFromStored(*stored, s.Column(nIndex), number);
    LoadCurrent();
    const COleVariant& value = (*s.current)[static_cast<std::size_t>(nIndex)];
    // Only the integer variants that fit a LONG are taken. Null, text and fractional values give
    // FALSE and leave `number` as it was.
    switch (value.vt) {
    case VT_UI1: number = value.bVal; return TRUE;
    case VT_I2: number = value.iVal; return TRUE;
    case VT_I4: number = value.lVal; return TRUE;
    default: return FALSE;
    }
}

namespace {

// Cuts text or bytes to `maxLength` characters; true when they were longer.
bool CutTo(SqlValue& stored, LONG maxLength)
{
    const auto limit = static_cast<std::size_t>(maxLength);
    // A limit of zero or less means no limit. With a limit of 4, "abcdef" becomes "abcd" and gives
    // true, while "abcd" is left alone and gives false.
    if (maxLength <= 0 || (stored.type != SqlValue::Type::Text && stored.type != SqlValue::Type::Blob) ||
        stored.bytes.size() <= limit)
        return false;
    stored.bytes.resize(limit);
    return true;
}

// The most bytes of stored text that one character can take.
constexpr std::size_t kBytesPerCharacter = 4;

// Up to `size` first bytes of the value of a column of a row, read without
// the rest of the value.
std::string ReadValueStart(sqlite3* db, const std::string& table, const std::string& column, std::int64_t row,
                           std::size_t size)
{
    sqlite3_blob* blob = nullptr;
    int rc = sqlite3_blob_open(db, "main", table.c_str(), column.c_str(), row, 0, &blob);
    std::string bytes;
    if (rc == SQLITE_OK) {
        // The engine refuses a read past the end of a value, so the size is first held to the
        // value's own length.
        bytes.resize(std::min<std::size_t>(size, static_cast<std::size_t>(sqlite3_blob_bytes(blob))));
        rc = sqlite3_blob_read(blob, bytes.data(), static_cast<int>(bytes.size()), 0);
    }
    // The message is taken before the reader is closed, because closing it may replace the
    // connection's last error. Closing a null handle does nothing, so a failed open takes the same
    // path.
    const CString reason(sqlite3_errmsg(db));
    sqlite3_blob_close(blob);
    if (rc != SQLITE_OK)
        ThrowDaoError(EngineErrorCode(rc), reason);
    return bytes;
}

} // namespace

// Reads one field of the current record straight from the table, past the values LoadCurrent
// keeps, so a long value is not loaded whole just to show its start. Returns true when `stored`
// holds less than the full value.
bool CDaoRecordset::ReadField(int nIndex, LONG maxLength, SqlValue& stored)
{
    State& s = *m_state;
    const std::int64_t key = CurrentKey();
    const TableSchema& table = s.query.table;
    const std::string column = s.ColumnName(s.query.fields[static_cast<std::size_t>(nIndex)]);
    const std::string row = " FROM " + table.QuotedName() + " WHERE " + table.RowId() + " = ?";
    // The engine tells a value's kind without reading it.
    SqlStatement kind(s.Db(), "SELECT typeof(" + column + ")" + row);
    kind.BindAll({SqlValue::Integer(key)});
    if (!kind.Step())
        ThrowDaoError(daoerr::kRecordDeleted, "Record is deleted.");
    const std::string type = kind.ColumnText(0);
    if (maxLength <= 0 || (type != "text" && type != "blob")) {
        SqlStatement one(s.Db(), "SELECT " + column + row);
        one.BindAll({SqlValue::Integer(key)});
        if (!one.Step())
            ThrowDaoError(daoerr::kRecordDeleted, "Record is deleted.");
        stored = one.Column(0);
        return CutTo(stored, maxLength);
    }
    // Only the start of a long value is read, through the engine's reader
    // of a value's bytes.
    const std::string name = ToSqlText(table.Columns()[static_cast<std::size_t>(s.query.fields[nIndex])].name);
    const bool text = type == "text";
    // One character more than asked for is read, to tell a longer value from one that just fits.
    // For maxLength 10 that is up to 44 bytes of text or 11 bytes of a blob.
    const std::size_t wanted = (static_cast<std::size_t>(maxLength) + 1) * (text ? kBytesPerCharacter : 1);
    // The reader takes names as plain values and not as SQL, so they are passed unquoted, unlike
    // `column` above.
    std::string bytes = ReadValueStart(s.Db(), ToSqlText(table.Name()), name, key, wanted);
    // Filling `wanted` proves the value too long even if it ends right there: 44 bytes of text
    // hold at least 11 characters.
    const bool whole = bytes.size() < wanted;
    if (text) {
        std::string characters = FromSqlText(reinterpret_cast<const unsigned char*>(bytes.data()),
                                             static_cast<int>(bytes.size()));
        // The last character may have been cut in the middle.
        if (!whole && !characters.empty())
            characters.pop_back();
        stored = SqlValue::Text(std::move(characters));
    } else {
        stored = SqlValue::Blob(std::move(bytes));
    }
    // Both tests are needed. With 44 bytes of four-byte characters, 11 are read and the last is
    // dropped; the 10 left need no cut, yet the value was longer.
    return CutTo(stored, maxLength) || !whole;
}

BOOL CDaoRecordset::GetFieldValueUpTo(int nIndex, LONG maxLength, COleVariant& value)
{
    State& s = Opened();
    CheckField(nIndex);
    SqlValue read;
    bool cut = false;
    if (const SqlValue* stored = StoredValue(nIndex)) {
        // A copy is cut, so the pending or forward-only value itself keeps its full length.
        read = *stored;
        cut = CutTo(read, maxLength);
    } else {
        cut = ReadField(nIndex, maxLength, read);
    }
    value = VariantFromStored(read, s.Column(nIndex));
    return cut ? TRUE : FALSE;
}

void CDaoRecordset::SetFieldValue(int nIndex, const COleVariant& varValue)
{
    State& s = Opened();
    CheckField(nIndex);
    if (s.editMode != dbEditAdd)
        ThrowDaoError(daoerr::kUpdateWithoutAddNew, "Update or CancelUpdate without AddNew or Edit.");
    // Converted for its column at once, so Update has only stored values to bind.
    s.newValues[static_cast<std::size_t>(nIndex)] = StoredFromVariant(varValue, s.Column(nIndex));
}

void CDaoRecordset::SetFieldValue(LPCTSTR lpszName, const COleVariant& varValue)
{
    SetFieldValue(FieldIndex(lpszName), varValue);
}

void CDaoRecordset::SetFieldValue(LPCTSTR lpszName, LPCTSTR lpszValue)
{
    SetFieldValue(FieldIndex(lpszName), COleVariant(lpszValue));
}

void CDaoRecordset::SetFieldValue(int nIndex, LPCTSTR lpszValue)
{
    SetFieldValue(nIndex, COleVariant(lpszValue));
}

void CDaoRecordset::AddNew()
{
    State& s = Opened();
    if (s.readOnly)
        ThrowDaoError(daoerr::kReadOnly, "Cannot update. Database or object is read-only.");
    s.editMode = dbEditAdd;
    // Starts with every field unset, so a second AddNew discards what the first had collected. The
    // current position does not change.
    s.newValues.assign(s.query.fields.size(), std::nullopt);
}

// May be called with no record being added; it then changes nothing.
void CDaoRecordset::CancelUpdate()
{
    State& s = Opened();
    s.editMode = dbEditNone;
    s.newValues.clear();
}

int CDaoRecordset::GetEditMode() const
{
    return Opened().editMode;
}

void CDaoRecordset::Update()
{
    State& s = Opened();
    if (s.editMode != dbEditAdd)
        ThrowDaoError(daoerr::kUpdateWithoutAddNew, "Update or CancelUpdate without AddNew or Edit.");

    // A field listed twice in the statement is written once, with its last value.
    std::vector<int> columns;
    std::vector<SqlValue> values;
    // `columns` and `values` run in parallel. Fields {1, 3, 1} set to a, b and c give columns {1,
    // 3} and values {c, b}.
    for (std::size_t i = 0; i < s.newValues.size(); ++i) {
        if (!s.newValues[i])
            continue;
        int column = s.query.fields[i];
        auto it = std::find(columns.begin(), columns.end(), column);
        if (it != columns.end()) {
            values[static_cast<std::size_t>(it - columns.begin())] = *s.newValues[i];
        } else {
            columns.push_back(column);
            values.push_back(*s.newValues[i]);
        }
    }
    std::string sql = "INSERT INTO " + s.query.table.QuotedName();
    // The engine accepts no empty column list, so a record with no field set needs this form.
    if (columns.empty()) {
        sql += " DEFAULT VALUES";
    } else {
        std::string names, marks;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            names += (i ? ", " : "") + s.ColumnName(columns[i]);
            marks += i ? ", ?" : "?";
        }
        sql += " (" + names + ") VALUES (" + marks + ")";
    }
    SqlStatement insert(s.Db(), sql);
    insert.BindAll(values);
    // If the insert throws, the edit mode and the collected values remain, so the caller can
    // correct a field and call Update again, or cancel.
    insert.Step();
    // The new row joins the recordset at its end; a recordset at its end stays there.
    bool atEnd = s.position >= s.keys.size();
    // `atEnd` had to be taken before this push, as afterwards the old end position would point at
    // the new row. The address is the connection's latest insert, so it is read before any other
    // statement runs.
    s.keys.push_back(sqlite3_last_insert_rowid(s.Db()));
    if (atEnd)
        s.position = s.keys.size();
    s.editMode = dbEditNone;
    s.newValues.clear();
}

void CDaoRecordset::Delete()
{
    State& s = Opened();
    if (s.readOnly)
        ThrowDaoError(daoerr::kReadOnly, "Cannot update. Database or object is read-only.");
    if (s.position >= s.keys.size())
        ThrowDaoError(daoerr::kNoCurrentRecord, "No current record.");
    std::int64_t key = s.keys[s.position];
    if (key == kDeletedRow)
        ThrowDaoError(daoerr::kRecordDeleted, "Record is deleted.");
    SqlStatement remove(s.Db(), "DELETE FROM " + s.query.table.QuotedName() + " WHERE " + s.query.table.RowId() + " = ?");
    remove.BindAll({SqlValue::Integer(key)});
    remove.Step();
    // The count belongs to the connection's latest change, so it is read straight after the
    // delete.
    bool removed = sqlite3_changes(s.Db()) > 0;
    // The entry is marked and not erased: erasing would pull the next record into this position,
    // and MoveNext would then skip it. It is marked even when the row was already gone, before the
    // throw below.
    s.keys[s.position] = kDeletedRow;
    s.current.reset();
    if (!removed)
        ThrowDaoError(daoerr::kRecordDeleted, "Record is deleted.");
}

void CDaoRecordset::SetCurrentIndex(LPCTSTR lpszIndex)
{
    State& s = Opened();
    if (s.type != dbOpenTable)
        ThrowDaoError(daoerr::kNotSupported, "Operation is not supported for this type of object.");
    s.indexColumns = s.query.table.IndexColumns(s.Db(), lpszIndex ? lpszIndex : "");
    // The keys are loaded again in the new index's order, which puts the recordset on the first
    // record whatever was current before.
    LoadKeys();
    s.bof = s.keys.empty();
}

// Finds the nearest record by a query on the current index, then looks up its address in freshly
// loaded keys, so MoveNext carries on from there in index order.
BOOL CDaoRecordset::Seek(LPCTSTR lpszComparison, COleVariant* pKey1, COleVariant* pKey2, COleVariant* pKey3)
{
    State& s = Opened();
    if (s.type != dbOpenTable || s.indexColumns.empty())
        ThrowDaoError(daoerr::kNotSupported, "Seek needs a table-type recordset with a current index.");
    std::string op = lpszComparison ? lpszComparison : "";
    op.erase(std::remove(op.begin(), op.end(), ' '), op.end());
    // The operator becomes part of the SQL text below, so nothing but these five may pass. Spaces
    // were removed first, which lets "> =" count as ">=".
    if (op != "=" && op != "<" && op != "<=" && op != ">" && op != ">=")
        ThrowDaoError(daoerr::kSyntax, CString("'") + op.c_str() + "' is not a comparison Seek can use.");

    std::vector<SqlValue> keys;
    // Keys are taken up to the first null pointer, and any after it are ignored. Fewer keys than
    // index fields are allowed and compare the leading fields only.
    for (COleVariant* key : {pKey1, pKey2, pKey3}) {
        if (!key)
            break;
        if (keys.size() == s.indexColumns.size())
            ThrowDaoError(daoerr::kSyntax, "Seek was given more keys than the index has fields.");
        int column = s.indexColumns[keys.size()];
        keys.push_back(StoredFromVariant(*key, s.query.table.Columns()[static_cast<std::size_t>(column)]));
    }
    if (keys.empty())
        ThrowDaoError(daoerr::kSyntax, "Seek needs a key.");

    std::string names, marks;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        names += (i ? ", " : "") + s.ColumnName(s.indexColumns[i]);
        marks += i ? ", ?" : "?";
    }
    // For "<" and "<=" the nearest match is the last one in index order, so the order is reversed.
    // Among 1, 3 and 5, "<" with 5 finds 3; ascending order would give 1.
    bool backwards = op[0] == '<';
    // The engine compares the lists field by field, going on to the next only when the former are
    // equal. With ">=" and keys (3, 5), the rows (3, 7) and (4, 1) match but (3, 2) does not.
    std::string sql = "SELECT " + s.query.table.RowId() + " FROM " + s.query.table.QuotedName() + " WHERE (" + names +
                      ") " + op + " (" + marks + ") ORDER BY " + s.IndexOrder(backwards) + " LIMIT 1";
    SqlStatement seek(s.Db(), sql);
    seek.BindAll(keys);
    std::optional<std::int64_t> found;
    if (seek.Step())
        found = seek.ColumnInteger(0);

    // The table may have changed since it was opened: take its rows afresh.
    LoadKeys();
    // A search without a match leaves the recordset at its end.
    s.position = s.keys.size();
    if (found) {
        // A row deleted between the search and the reload is not in the list; the position is then
        // the end and the result FALSE.
        auto it = std::find(s.keys.begin(), s.keys.end(), *found);
        s.position = static_cast<std::size_t>(it - s.keys.begin());
    }
    return s.position < s.keys.size();
}

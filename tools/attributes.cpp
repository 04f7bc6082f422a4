#include "tools/attributes.h"

#include "platform/base/CException.h"
#include "platform/dao/CDaoDatabase.h"
#include "platform/dao/CDaoException.h"
#include "platform/dao/CDaoRecordset.h"
#include "platform/dao/CDaoWorkspace.h"
#include "platform/dao/SqliteConnection.h"

#include <sqlite3.h>

#include <cassert>
#include <cstdio>
#include <filesystem>

namespace {

const char* const kGraphicIdField = "VemOra_GraphicID";
const char* const kGraphicIdIndex = "VemORA_GraphicID";

std::string Quoted(const std::string& name)
{
    std::string out = "\"";
    for (char c : name) {
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + "\"";
}

std::vector<AttributeField> AllFields(const AttributeTable& table)
{
    std::vector<AttributeField> fields = {
        {kGraphicIdField, "LONG"}, {"Key", "TEXT(255)"}, {"Name", "TEXT(255)"}, {table.third, "TEXT(255)"}};
    fields.insert(fields.end(), table.own.begin(), table.own.end());
    if (table.media) {
        fields.push_back({"Picture", "TEXT(255)"});
        fields.push_back({"Media", "TEXT(255)"});
    }
    return fields;
}

// Declares the tables in a new file. The names are the builder's own ASCII
// names, so they need no translation into the stored form of 8-bit text.
bool CreateTables(const std::string& path, const std::vector<AttributeTable>& tables, std::string& error)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        error = "cannot create " + path + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close(db);
        return false;
    }
    std::string sql = "BEGIN;";
    for (const AttributeTable& t : tables) {
        std::string columns;
        for (const AttributeField& f : AllFields(t))
            columns += (columns.empty() ? "" : ", ") + Quoted(f.name) + " " + f.type;
        sql += "CREATE TABLE " + Quoted(t.name) + " (" + columns + ");";
        sql += "CREATE INDEX " + Quoted(std::string(kGraphicIdIndex) + "_" + t.name) + " ON " + Quoted(t.name) + " (" +
               Quoted(kGraphicIdField) + ");";
    }
    sql += "COMMIT;";
    char* message = nullptr;
    const bool ok = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK;
    if (!ok)
        error = "cannot declare the tables of " + path + ": " + (message ? message : "");
    sqlite3_free(message);
    if (sqlite3_close(db) != SQLITE_OK && ok) {
        error = "cannot write " + path;
        return false;
    }
    return ok;
}

COleVariant VariantOf(const AttributeValue& v)
{
    switch (v.kind) {
    case AttributeValue::Kind::Text: return COleVariant(v.text.c_str());
    case AttributeValue::Kind::Long: return COleVariant(v.integer);
    case AttributeValue::Kind::Double: return COleVariant(v.real);
    case AttributeValue::Kind::Null: break;
    }
    return COleVariant();
}

void SetField(CDaoRecordset& rs, int index, const AttributeValue& v)
{
    // A field left unset stays null.
    if (v.kind != AttributeValue::Kind::Null)
        rs.SetFieldValue(index, VariantOf(v));
}

void AddRows(CDaoDatabase& db, const AttributeTable& table)
{
    const int ownCount = static_cast<int>(AllFields(table).size()) - 4;
    CDaoRecordset rs(&db);
    const std::string sql = "Select * from [" + table.name + "]";
    rs.Open(dbOpenDynaset, sql.c_str(), dbAppendOnly);
    for (const AttributeRow& row : table.rows) {
        assert(static_cast<int>(row.own.size()) == ownCount && "one value per own field");
        rs.AddNew();
        rs.SetFieldValue(0, COleVariant(static_cast<LONG>(row.graphicId)));
        SetField(rs, 1, row.key);
        SetField(rs, 2, row.name);
        SetField(rs, 3, row.district);
        for (int i = 0; i < ownCount; ++i)
            SetField(rs, 4 + i, row.own[i]);
        rs.Update();
    }
    rs.Close();
}

// The search lists a table's rows ordered by field 2 in the order the DAO
// layer gives text (the JETTEXT collation of its ORDER BY). An index in that
// order lets the database hand over the first rows of a large table without
// sorting all of them first. It is made once the rows are in, on a
// connection of the DAO layer, which alone knows the collation.
void IndexNames(CDaoDatabase& db, const AttributeTable& table)
{
    const std::string name = AllFields(table)[2].name;
    db.GetConnection()->Execute("CREATE INDEX " + Quoted(name + "_" + table.name) + " ON " + Quoted(table.name) +
                                " (" + Quoted(name) + " COLLATE JETTEXT)");
}

bool AddAllRows(const std::string& path, const std::vector<AttributeTable>& tables, std::string& error)
{
    try {
        CDaoWorkspace workspace;
        workspace.Create("mapbuilder");
        CDaoDatabase db(&workspace);
        db.Open(path.c_str());
        workspace.BeginTrans();
        for (const AttributeTable& t : tables) {
            AddRows(db, t);
            IndexNames(db, t);
        }
        workspace.CommitTrans();
        db.Close();
        workspace.Close();
        return true;
    } catch (CDaoException& e) {
        error = "cannot write the rows of " + path + ": " + e.GetErrorText();
    } catch (CMemoryException&) {
        error = "out of memory while writing " + path;
    }
    return false;
}

} // namespace

bool WriteAttributeDatabase(const std::string& path, const std::vector<AttributeTable>& tables, std::string& error)
{
    std::error_code ec;
    if (std::filesystem::exists(path, ec) || ec) {
        error = path + " already exists";
        return false;
    }
    if (CreateTables(path, tables, error) && AddAllRows(path, tables, error))
        return true;
    std::remove(path.c_str());
    return false;
}

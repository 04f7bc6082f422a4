#include "app/mapfiles/attributecheck.h"

#include "platform/base/fileapi.h"
#include "platform/dao/CDaoException.h"
#include "platform/dao/SqlStatement.h"
#include "platform/dao/SqliteConnection.h"
#include "platform/dao/TableSchema.h"
#include "platform/dao/daoerror.h"
#include "platform/dao/jetsignature.h"
#include "platform/dao/sqltext.h"

#include <filesystem>

#include <strings.h>

namespace {

bool InUse(const CDaoException& e)
{
    return e.m_pErrorInfo && e.m_pErrorInfo->m_lErrorCode == daoerr::kInUse;
}

// What a table lacks for the rows of its layer, its schema loaded into
// `schema`; empty when nothing.
std::string TableProblem(sqlite3* db, const std::string& table, TableSchema& schema)
{
    if (!schema.Load(db, table))
        return "the table \"" + table + "\" is missing";
    if (schema.RowId().empty())
        return "the table \"" + table + "\" has no row ids";
    const auto& columns = schema.Columns();
    if (columns.size() < 4 || strcasecmp(columns[0].name.c_str(), "VemOra_GraphicID") != 0)
        return "the table \"" + table + "\" lacks its first fields (VemOra_GraphicID, key, name, district)";
    try {
        const std::vector<int> index = schema.IndexColumns(db, "VemORA_GraphicID");
        if (index.empty() || index[0] != 0)
            return "the index \"VemORA_GraphicID\" of the table \"" + table + "\" is not on its graphic id";
    } catch (CDaoException&) {
        return "the table \"" + table + "\" has no index \"VemORA_GraphicID\"";
    }
    return std::string();
}

// The engine's complaint about the pages of the tables and of their
// graphic-id indexes that a new row goes into: their roots and their last
// leaves. The engine checks every page it reads, so the cost follows the
// depth of the trees, not the size of the file; damage elsewhere is found
// when the map reads it. Empty when those pages hold together.
std::string EdgeDamage(sqlite3* db, const std::vector<TableSchema>& schemas)
{
    std::string probes;
    for (const TableSchema& schema : schemas) {
        const std::string from = ") FROM " + schema.QuotedName() + ")";
        probes += (probes.empty() ? "" : ", ") + std::string("(SELECT max(") + schema.RowId() + from +
                  ", (SELECT max(" + QuoteIdentifier(schema.Columns()[0].name) + from;
    }
    if (probes.empty())
        return std::string();
    try {
        SqlStatement probe(db, "SELECT " + probes);
        probe.Step();
    } catch (CDaoException& e) {
        if (InUse(e))
            throw;
        return e.GetErrorText();
    }
    return std::string();
}

// Why rows cannot be written into the file; empty when they can. The engine
// writes its journal beside the file, so its folder must take new files.
std::string WriteProblem(const SqliteConnection& connection, const std::string& path)
{
    if (connection.IsReadOnly())
        return "the file is read-only";
    const std::string folder = std::filesystem::path(path).parent_path().string();
    if (!CanWriteFolder(folder.empty() ? "." : folder))
        return "its folder is read-only";
    return std::string();
}

constexpr const char* kInUseText = "The attribute database is in use by another program.";

// The first thing wrong with the database, without its name; empty when
// nothing is, and `found` then holds the connection the file was read
// through (none for a Jet file) and the first table with rules of its own.
std::string FirstProblem(const std::string& path, const std::vector<std::string>& tables, bool writing,
                         DatabaseProblem& found, std::string& ruledTable)
{
    try {
        const auto connection = SqliteConnection::Acquire(path);
        const SqliteConnection::OneRead read(*connection);
        std::vector<TableSchema> schemas(tables.size());
        for (std::size_t i = 0; i < tables.size(); ++i) {
            if (const std::string lacking = TableProblem(connection->Handle(), tables[i], schemas[i]); !lacking.empty())
                return "The attribute database does not fit the map: " + lacking + ".";
            if (ruledTable.empty() && schemas[i].HasRulesOfItsOwn())
                ruledTable = schemas[i].Name();
        }
        if (const std::string damage = EdgeDamage(connection->Handle(), schemas); !damage.empty())
            return "The attribute database is damaged: " + damage;
        if (const std::string refused = writing ? WriteProblem(*connection, path) : ""; !refused.empty())
            return "The attribute database cannot be written: " + refused + ".";
        found.connection = connection;
    } catch (CDaoException& e) {
        switch (e.m_pErrorInfo ? e.m_pErrorInfo->m_lErrorCode : 0) {
        case daoerr::kFileNotFound: return "The attribute database is missing.";
        case daoerr::kInUse: return kInUseText;
        case daoerr::kBadFormat:
            // The file's first bytes are not a database's (a Jet file's are
            // no problem: the map window offers to convert it), or its first
            // pages cannot be read.
            if (JetVersionByte(path) >= 0)
                return std::string();
            if (e.GetErrorText().find("Unrecognized database format") != std::string::npos)
                return "The file is not an attribute database.";
            break;
        }
        return "The attribute database is damaged: " + e.GetErrorText();
    }
    return std::string();
}

} // namespace

DatabaseProblem AttributeDatabaseProblem(const std::string& path, const std::vector<std::string>& tables, bool writing)
{
    DatabaseProblem found;
    std::string ruledTable;
    const std::string problem = FirstProblem(path, tables, writing, found, ruledTable);
    if (!problem.empty()) {
        found.text = CString(path.c_str()) + "\n" + problem.c_str();
        found.inUse = problem == kInUseText;
    } else if (!ruledTable.empty()) {
        found.notice = CString(path.c_str()) + "\nThe attribute database has triggers or CHECK constraints of its "
                                               "own on the table \"" + ruledTable.c_str() +
                       "\". The program does not run them for the places it adds and deletes.";
    }
    return found;
}

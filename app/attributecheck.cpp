#include "app/attributecheck.h"

#include "platform/dao/CDaoException.h"
#include "platform/dao/SqliteConnection.h"
#include "platform/dao/TableSchema.h"
#include "platform/dao/daoerror.h"
#include "platform/dao/jetsignature.h"

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include <strings.h>

namespace {

// What a table lacks for the rows of its layer; empty when nothing.
std::string TableProblem(sqlite3* db, const std::string& table)
{
    TableSchema schema;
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

// Why rows cannot be written into the file; empty when they can. The engine
// writes its journal beside the file, so its folder must take new files.
std::string WriteProblem(const SqliteConnection& connection, const std::string& path)
{
    if (connection.IsReadOnly())
        return "the file is read-only";
    const std::string folder = std::filesystem::path(path).parent_path().string();
    if (::access(folder.empty() ? "." : folder.c_str(), W_OK | X_OK) != 0)
        return "its folder is read-only";
    return std::string();
}

constexpr const char* kInUseText = "The attribute database is in use by another program.";

// The first thing wrong with the database, without its name; empty when
// nothing is.
std::string FirstProblem(const std::string& path, const std::vector<std::string>& tables, bool writing)
{
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0)
        return "The attribute database is missing.";
    if (JetVersionByte(path) >= 0)
        return std::string();
    try {
        const auto connection = SqliteConnection::Acquire(path);
        if (const std::string damage = connection->FirstDamage(); !damage.empty())
            return "The attribute database is damaged: " + damage;
        for (const std::string& table : tables)
            if (const std::string lacking = TableProblem(connection->Handle(), table); !lacking.empty())
                return "The attribute database does not fit the map: " + lacking + ".";
        if (const std::string refused = writing ? WriteProblem(*connection, path) : ""; !refused.empty())
            return "The attribute database cannot be written: " + refused + ".";
    } catch (CDaoException& e) {
        if (e.m_pErrorInfo && e.m_pErrorInfo->m_lErrorCode == daoerr::kInUse)
            return kInUseText;
        // The file's first bytes are not a database's, or its pages cannot be read.
        const std::string text = e.GetErrorText();
        return text.find("Unrecognized database format") != std::string::npos
                   ? std::string("The file is not an attribute database.")
                   : "The attribute database is damaged: " + text;
    }
    return std::string();
}

} // namespace

DatabaseProblem AttributeDatabaseProblem(const std::string& path, const std::vector<std::string>& tables, bool writing)
{
    const std::string problem = FirstProblem(path, tables, writing);
    if (problem.empty())
        return {};
    return {CString(path.c_str()) + "\n" + problem.c_str(), problem == kInUseText};
}

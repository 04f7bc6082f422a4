#include "app/attributecheck.h"

#include "platform/dao/CDaoException.h"
#include "platform/dao/SqliteConnection.h"
#include "platform/dao/TableSchema.h"
#include "platform/dao/jetsignature.h"

#include <sys/stat.h>

#include <strings.h>

namespace {

// What a table lacks for the rows of its layer; empty when nothing.
std::string TableProblem(sqlite3* db, const std::string& table)
{
    TableSchema schema;
    if (!schema.Load(db, table))
        return "the table \"" + table + "\" is missing";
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

} // namespace

CString AttributeDatabaseProblem(const std::string& path, const std::vector<std::string>& tables)
{
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || JetVersionByte(path) >= 0)
        return CString();
    std::string problem;
    try {
        const auto connection = SqliteConnection::Acquire(path);
        problem = connection->FirstDamage();
        if (!problem.empty())
            problem = "The attribute database is damaged: " + problem;
        for (std::size_t i = 0; problem.empty() && i < tables.size(); ++i)
            if (const std::string lacking = TableProblem(connection->Handle(), tables[i]); !lacking.empty())
                problem = "The attribute database does not fit the map: " + lacking + ".";
    } catch (CDaoException& e) {
        // The file's first bytes are not a database's, or its pages cannot be read.
        const std::string text = e.GetErrorText();
        problem = text.find("Unrecognized database format") != std::string::npos
                      ? std::string("The file is not an attribute database.")
                      : "The attribute database is damaged: " + text;
    }
    return problem.empty() ? CString() : CString(path.c_str()) + "\n" + problem.c_str();
}

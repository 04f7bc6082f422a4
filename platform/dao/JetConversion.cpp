/*
 * Copies the tables of a Jet file into a new SQLite database. ConvertJetDatabase opens the source,
 * lets TargetFile start a temporary database with one open transaction, creates the tables,
 * records those with attributes, and then copies the rows table by table. Finish has to come last,
 * since it commits, closes the connection and puts the file in place. Failures are thrown as DAO
 * errors that name a file.
 */
#include "platform/dao/JetConversion.h"

#include "platform/dao/JetFile.h"
#include "platform/dao/SqlStatement.h"
#include "platform/dao/TableSchema.h"
#include "platform/dao/daoerror.h"
#include "platform/dao/sqltext.h"

#include "platform/base/CException.h"
#include "platform/base/SafeFileWriter.h"

#include <sqlite3.h>

#include <filesystem>

namespace {

constexpr const char* kGraphicIdField = "VemOra_GraphicID";
constexpr const char* kGraphicIdIndex = "VemORA_GraphicID";
// How many rows are copied between two progress reports.
constexpr unsigned long kProgressStep = 10000;

[[noreturn]] void FailTarget(const std::string& target, const std::string& reason)
{
    const std::string text = "The database '" + target + "' cannot be written: " + reason + ".";
    ThrowDaoError(daoerr::kEngine, CString(text.c_str()));
}

// The new database while it is written: a private temporary file beside the
// target (SafeFileWriter.h), removed unless it was renamed to the target.
class TargetFile {
public:
    explicit TargetFile(const std::string& target)
        : m_target(target)
    {
        if (!m_writer.Open(target.c_str(), CFile::modeCreate | CFile::modeWrite))
            FailTarget(target, "no temporary file can be made in its folder");
        // SQLITE_OPEN_CREATE is not given, so SQLite must find the file the writer has just made.
        if (sqlite3_open_v2(m_writer.TempPath().c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            FailTarget(target, m_db ? sqlite3_errmsg(m_db) : "out of memory");
        // The temporary file is thrown away on any failure, so it needs no
        // journal; the writer flushes it to the disk once, before the rename.
        Execute("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; BEGIN");
    }

    ~TargetFile()
    {
        if (m_db)
            sqlite3_close_v2(m_db);
    }

    sqlite3* Handle() const { return m_db; }

    void Execute(const std::string& sql)
    {
        char* message = nullptr;
        if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
            // Copied before sqlite3_free releases the message, because FailTarget throws and does
            // not come back.
            std::string reason = message ? message : sqlite3_errmsg(m_db);
            sqlite3_free(message);
            FailTarget(m_target, reason);
        }
    }

    // Commits, then flushes and renames the file to the target, over an
    // existing one only when `replace` is set.
    void Finish(bool replace)
    {
        Execute("COMMIT");
        // The connection has to be closed before the writer renames the file. Unlike
        // sqlite3_close_v2 in the destructor, sqlite3_close reports an error while a statement is
        // still unfinalised, and then no rename takes place.
        const int rc = sqlite3_close(m_db);
        m_db = nullptr;
        if (rc != SQLITE_OK)
            FailTarget(m_target, "the file cannot be closed");
        try {
            if (replace)
                m_writer.Close();
            else
                m_writer.CloseNoReplace();
        } catch (CFileException& e) {
            // Reached when the target appeared after the check at the start of the conversion, so
            // the message can say so instead of giving a general failure.
            const bool refused =
                !replace && e.m_cause == CFileException::accessDenied && std::filesystem::exists(m_target);
            FailTarget(m_target, refused ? "the file exists already" : "the file cannot be put in place");
        }
    }

private:
    std::string m_target;
    SafeFileWriter m_writer;
    sqlite3* m_db = nullptr;
};

void CreateTable(TargetFile& file, const JetTable& table)
{
    std::string columns;
    int graphicId = -1;
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
        const JetColumn& column = table.columns[i];
        columns += (i ? ", " : "") + QuoteIdentifier(column.name) + " " + column.declaredType;
        // Only the first matching column is remembered, so a table gets at most one such index.
        if (graphicId < 0 && SameName(column.name, kGraphicIdField))
            graphicId = static_cast<int>(i);
    }
    file.Execute("CREATE TABLE " + QuoteIdentifier(table.name) + " (" + columns + ")");
    // SQLite keeps index names unique across the whole database, not per table, so the table name
    // is appended: a table Parts gets VemORA_GraphicID_Parts.
    if (graphicId >= 0)
        file.Execute("CREATE INDEX " + QuoteIdentifier(std::string(kGraphicIdIndex) + "_" + table.name) + " ON " +
                     QuoteIdentifier(table.name) + " (" + QuoteIdentifier(table.columns[graphicId].name) + ")");
}

void CopyRows(JetFile& jet, std::size_t index, TargetFile& file, const JetConversionOptions& options)
{
    const JetTable& table = jet.Tables()[index];
    std::string sql = "INSERT INTO " + QuoteIdentifier(table.name) + " VALUES (";
    // One placeholder per column in declared order; three columns give "VALUES (?, ?, ?)".
    for (std::size_t i = 0; i < table.columns.size(); ++i)
        sql += i ? ", ?" : "?";
    SqlStatement insert(file.Handle(), sql + ")");
    unsigned long done = 0;
    jet.ReadRows(index, [&](const std::vector<SqlValue>& values) {
        insert.BindAll(values);
        insert.Step();
        // A table of 25000 rows reports at 10000 and 20000 here and at 25000 after the loop. An
        // empty table gets just the closing report, with 0 rows done.
        if (++done % kProgressStep == 0 && options.progress)
            options.progress({table.name, done, table.rowCount});
    });
    if (options.progress)
        options.progress({table.name, done, table.rowCount});
}

void RecordHiddenTables(TargetFile& file, const std::vector<JetTable>& tables)
{
    bool created = false;
    for (const JetTable& table : tables) {
        if (table.attributes == 0)
            continue;
        // Created at the first table with non-zero attributes, so a database without such tables
        // does not get this extra one.
        if (!created)
            file.Execute("CREATE TABLE " + QuoteIdentifier(kTableAttributesName) +
                         " (\"Name\" TEXT(255), \"Attributes\" LONG)");
        created = true;
        SqlStatement insert(file.Handle(), "INSERT INTO " + QuoteIdentifier(kTableAttributesName) + " VALUES (?, ?)");
        insert.BindAll({SqlValue::Text(table.name), SqlValue::Integer(table.attributes)});
        insert.Step();
    }
}

} // namespace

void ConvertJetDatabase(const std::string& source, const std::string& target, const JetConversionOptions& options)
{
    const std::optional<AnsiCodePage> codePage = AnsiCodePage::Load(options.codePage);
    if (!codePage)
        ThrowDaoError(daoerr::kNotSupported,
                      CString(("The code page " + std::to_string(options.codePage) + " is not known.").c_str()));
    std::error_code ec;
    // Checked early to spare a long copy that could not be put in place. An error while looking
    // also counts as existing; Finish guards again against a file that appears meanwhile.
    if (!options.replaceTarget && (std::filesystem::exists(target, ec) || ec))
        FailTarget(target, "the file exists already");
    // Opened before the target, so a source that is refused here leaves no temporary file behind.
    JetFile jet(source, *codePage);
    TargetFile file(target);
    try {
        for (const JetTable& table : jet.Tables())
            CreateTable(file, table);
        RecordHiddenTables(file, jet.Tables());
        for (std::size_t i = 0; i < jet.Tables().size(); ++i)
            CopyRows(jet, i, file, options);
        file.Finish(options.replaceTarget);
    } catch (const CDaoException& e) {
        // Name the Jet file too: the engine refuses what a damaged file
        // holds (a table name it reserves, values it cannot take).
        const std::string text = e.GetErrorText();
        // A message that already names the source goes on unchanged, with its own error code;
        // others are wrapped and become kEngine.
        if (text.find(source) != std::string::npos)
            throw;
        ThrowDaoError(daoerr::kEngine, CString(("'" + source + "' cannot be converted: " + text).c_str()));
    }
}

std::string ConvertedDatabasePath(const std::string& jetPath)
{
    // Only the last extension is replaced: "plant.old.mdb" becomes "plant.old.db", and a name
    // without an extension gains ".db". The folder stays the same.
    return std::filesystem::path(jetPath).replace_extension(".db").string();
}

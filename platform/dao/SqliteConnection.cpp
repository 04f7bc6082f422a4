#include "platform/dao/SqliteConnection.h"

#include "platform/dao/JetPattern.h"
#include "platform/dao/daoerror.h"
#include "platform/dao/jetsignature.h"
#include "platform/dao/sqltext.h"

#include "platform/base/faultpoint.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The first bytes of an engine database file (a Jet file is told by
// jetsignature.h).
//
// OFFSET SIZE DESCRIPTION
//      0   16 "SQLite format 3" and a NUL
constexpr char kSqliteMagic[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f', 'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};

// How long a statement waits for another process that holds the file.
constexpr int kBusyTimeoutMs = 1000;

std::map<std::string, std::weak_ptr<SqliteConnection>>& Registry()
{
    static std::map<std::string, std::weak_ptr<SqliteConnection>> registry;
    return registry;
}

std::string CanonicalPath(const std::string& path)
{
    char* resolved = realpath(path.c_str(), nullptr);
    if (!resolved)
        return path;
    std::string canonical(resolved);
    std::free(resolved);
    return canonical;
}

[[noreturn]] void ThrowNotDatabase(const std::string& path)
{
    ThrowDaoError(daoerr::kBadFormat, CString("Unrecognized database format '") + path.c_str() + "'.");
}

// Refuses what cannot be opened as a database, before the engine sees it.
// Reads the first bytes once, through one descriptor, and only while no
// connection of the process holds the file: closing any other descriptor of a
// file drops every lock the process holds on it, the engine's included.
// Gives what the file is.
struct stat CheckDatabaseFile(const std::string& path)
{
    struct stat st {};
    if (path.empty() || stat(path.c_str(), &st) != 0)
        ThrowDaoError(daoerr::kFileNotFound, CString("Could not find file '") + path.c_str() + "'.");
    if (st.st_size == 0 && S_ISREG(st.st_mode))
        return st; // the engine's empty database
    std::string head;
    if (!ReadFileHead(path, 21, head))
        ThrowNotDatabase(path);
    if (JetVersionOf(head.data(), head.size()) >= 0)
        ThrowDaoError(daoerr::kBadFormat,
                      CString("'") + path.c_str() +
                          "' is a Jet (.mdb) database. Jet files must be converted to the program's "
                          "database format before they can be opened.");
    if (head.size() < sizeof kSqliteMagic || std::memcmp(head.data(), kSqliteMagic, sizeof kSqliteMagic) != 0)
        ThrowNotDatabase(path);
    return st;
}

// jetlike(pattern, value): 1 when the value matches the engine's LIKE
// pattern, 0 when not, NULL for a NULL value or pattern.
void JetLikeFunction(sqlite3_context* context, int, sqlite3_value** args)
{
    if (sqlite3_value_type(args[0]) == SQLITE_NULL || sqlite3_value_type(args[1]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    auto textOf = [](sqlite3_value* v) {
        if (sqlite3_value_type(v) == SQLITE_BLOB) {
            const void* data = sqlite3_value_blob(v);
            return data ? std::string(static_cast<const char*>(data), static_cast<std::size_t>(sqlite3_value_bytes(v)))
                        : std::string();
        }
        const unsigned char* text = sqlite3_value_text(v);
        return FromSqlText(text, sqlite3_value_bytes(v));
    };
    // The pattern is the same for every row of a statement: compile it once.
    auto* pattern = static_cast<JetPattern*>(sqlite3_get_auxdata(context, 0));
    if (!pattern) {
        auto compiled = std::make_unique<JetPattern>();
        std::string error;
        if (!compiled->Compile(textOf(args[0]), error)) {
            sqlite3_result_error(context, error.c_str(), -1);
            return;
        }
        pattern = compiled.get();
        sqlite3_set_auxdata(context, 0, compiled.release(), [](void* p) { delete static_cast<JetPattern*>(p); });
    }
    sqlite3_result_int(context, pattern->Matches(textOf(args[1])) ? 1 : 0);
}

int JetTextCollation(void*, int lengthA, const void* a, int lengthB, const void* b)
{
    return CompareStoredNoCase(static_cast<const unsigned char*>(a), lengthA, static_cast<const unsigned char*>(b),
                               lengthB);
}

} // namespace

std::shared_ptr<SqliteConnection> SqliteConnection::Registered(const std::string& key, const std::string& path)
{
    auto& registry = Registry();
    const auto it = registry.find(key);
    std::shared_ptr<SqliteConnection> connection = it == registry.end() ? nullptr : it->second.lock();
    // A file removed or replaced since is another file: what the connection
    // reads is no longer what the path names.
    struct stat st {};
    if (connection && (::stat(path.c_str(), &st) != 0 || st.st_dev != connection->m_device ||
                       st.st_ino != connection->m_inode))
        return nullptr;
    return connection;
}

std::shared_ptr<SqliteConnection> SqliteConnection::Find(const std::string& path)
{
    return Registered(CanonicalPath(path), path);
}

std::shared_ptr<SqliteConnection> SqliteConnection::Acquire(const std::string& path)
{
    // A file the process holds open is checked already, and must not be
    // opened again outside the engine.
    std::string key = CanonicalPath(path);
    if (auto shared = Registered(key, path))
        return shared;
    const struct stat file = CheckDatabaseFile(path);
    auto& registry = Registry();
    registry.erase(key);

    // Never create a file: a missing database was refused above.
    bool readOnly = access(path.c_str(), W_OK) != 0;
    int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        ThrowNotDatabase(path);
    }
    std::shared_ptr<SqliteConnection> connection(new SqliteConnection(db, path, readOnly));
    connection->m_device = file.st_dev;
    connection->m_inode = file.st_ino;
    connection->Configure();
    registry[key] = connection;
    return connection;
}

SqliteConnection::SqliteConnection(sqlite3* db, std::string path, bool readOnly)
    : m_db(db), m_path(std::move(path)), m_readOnly(readOnly)
{
}

SqliteConnection::~SqliteConnection()
{
    // An unfinished transaction is rolled back by the engine on close.
    sqlite3_close_v2(m_db);
}

void SqliteConnection::Configure()
{
    // The file is outside input: its schema may not run our functions from
    // triggers or views, and it may not be used to corrupt itself.
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    // Nor may it act on the rows the program writes and deletes: its
    // triggers do not fire and its CHECK constraints are not enforced.
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_exec(m_db, "PRAGMA ignore_check_constraints = ON", nullptr, nullptr, nullptr);
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
    sqlite3_create_function_v2(m_db, "jetlike", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_DIRECTONLY, nullptr,
                               JetLikeFunction, nullptr, nullptr, nullptr);
    sqlite3_create_collation_v2(m_db, "JETTEXT", SQLITE_UTF8, nullptr, JetTextCollation, nullptr);

    // A file with the right header can still be damaged: read its schema now
    // so the failure names the file.
    sqlite3_stmt* probe = nullptr;
    int rc = sqlite3_prepare_v2(m_db, "SELECT count(*) FROM sqlite_master", -1, &probe, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(probe);
    sqlite3_finalize(probe);
    if (rc != SQLITE_ROW)
        ThrowDaoError(EngineErrorCode(rc) == daoerr::kInUse ? daoerr::kInUse : daoerr::kBadFormat,
                      CString("The database '") + m_path.c_str() + "' cannot be read: " + sqlite3_errmsg(m_db));
}

void SqliteConnection::Execute(const std::string& sql)
{
    char* message = nullptr;
    if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        CString text(message ? message : sqlite3_errmsg(m_db));
        sqlite3_free(message);
        ThrowDaoError(daoerr::kEngine, text);
    }
}

SqliteConnection::OneRead::OneRead(SqliteConnection& connection)
    : m_db(connection.m_db),
      m_began(sqlite3_exec(m_db, "SAVEPOINT tovrin_one_read", nullptr, nullptr, nullptr) == SQLITE_OK)
{
}

SqliteConnection::OneRead::~OneRead()
{
    // Nothing was written: the release ends a read, or a level of the
    // transaction that holds it.
    if (m_began)
        sqlite3_exec(m_db, "RELEASE tovrin_one_read", nullptr, nullptr, nullptr);
}

bool SqliteConnection::SavepointsLost()
{
    if (m_savepoints.empty() || !sqlite3_get_autocommit(m_db))
        return false;
    m_savepoints.clear();
    m_changesLost = true;
    return true;
}

void SqliteConnection::BeginSavepoint(const std::string& name)
{
    SavepointsLost();
    Execute("SAVEPOINT " + QuoteIdentifier(name));
    m_savepoints.push_back(name);
}

bool SqliteConnection::HasSavepoint(const std::string& name) const
{
    return std::find(m_savepoints.begin(), m_savepoints.end(), name) != m_savepoints.end();
}

void SqliteConnection::Forget(const std::string& name)
{
    auto it = std::find(m_savepoints.begin(), m_savepoints.end(), name);
    m_savepoints.erase(it, m_savepoints.end());
}

void SqliteConnection::ReleaseSavepoint(const std::string& name)
{
    SavepointsLost();
    if (!HasSavepoint(name)) {
        // A level the engine rolled back must not end as if it was kept.
        bool lost = m_changesLost;
        if (m_savepoints.empty())
            m_changesLost = false;
        if (lost)
            ThrowDaoError(daoerr::kEngine, CString("The changes to '") + m_path.c_str() +
                                               "' were rolled back by the database engine after an error.");
        return;
    }
    std::string quoted = QuoteIdentifier(name);
    const int rc =
        FaultPoint() ? SQLITE_IOERR : sqlite3_exec(m_db, ("RELEASE " + quoted).c_str(), nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        Forget(name);
        return;
    }
    CString reason(rc == SQLITE_IOERR ? sqlite3_errstr(rc) : sqlite3_errmsg(m_db));
    if ((rc & 0xff) == SQLITE_BUSY && !sqlite3_get_autocommit(m_db)) {
        // Another program holds the file: the changes wait, whole, for a
        // commit that can be made later.
        ThrowDaoError(daoerr::kEngine, CString("The changes to '") + m_path.c_str() +
                                           "' could not be saved now, because another program is using the "
                                           "database: " + reason);
    }
    // Leave no half-ended transaction behind: undo this level and report it.
    RollbackSavepoint(name);
    ThrowDaoError(daoerr::kEngine, CString("The changes to '") + m_path.c_str() + "' could not be saved: " + reason);
}

std::uint32_t SqliteConnection::UserVersion()
{
    if (FaultPoint())
        ThrowDaoError(daoerr::kEngine, CString("The database '") + m_path.c_str() + "' cannot be read: " +
                                           sqlite3_errstr(SQLITE_IOERR));
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(m_db, "PRAGMA user_version", -1, &statement, nullptr);
    std::uint32_t version = 0;
    if (rc == SQLITE_OK && (rc = sqlite3_step(statement)) == SQLITE_ROW)
        version = static_cast<std::uint32_t>(sqlite3_column_int64(statement, 0));
    sqlite3_finalize(statement);
    if (rc != SQLITE_ROW)
        ThrowDaoError(daoerr::kEngine, CString("The database '") + m_path.c_str() + "' cannot be read: " +
                                           sqlite3_errmsg(m_db));
    return version;
}

void SqliteConnection::SetUserVersion(std::uint32_t version)
{
    if (FaultPoint())
        ThrowDaoError(daoerr::kEngine, CString("The database '") + m_path.c_str() + "' cannot be written: " +
                                           sqlite3_errstr(SQLITE_IOERR));
    // The header field is a signed 32-bit number.
    try {
        Execute("PRAGMA user_version = " + std::to_string(static_cast<std::int32_t>(version)));
    } catch (const CDaoException& e) {
        ThrowDaoError(daoerr::kEngine,
                      CString("The database '") + m_path.c_str() + "' cannot be written: " + e.GetErrorText().c_str());
    }
}

void SqliteConnection::RollbackSavepoint(const std::string& name)
{
    SavepointsLost();
    if (!HasSavepoint(name)) {
        if (m_savepoints.empty())
            m_changesLost = false;
        return;
    }
    std::string quoted = QuoteIdentifier(name);
    int rc = sqlite3_exec(m_db, ("ROLLBACK TO " + quoted + "; RELEASE " + quoted).c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK && !sqlite3_get_autocommit(m_db) && m_savepoints.front() == name)
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    Forget(name);
}

/*
 * Runs the attribute database check and keeps its outcome for later questions, each Look replacing
 * the last. Look only reports back, while LookAndTell shows the result in message boxes. The
 * switch behind Use and Used is only stored here: Look runs whatever it says.
 */
#include "app/mapfiles/MapDatabaseCheck.h"

#include "app/mapfiles/attributecheck.h"

#include "platform/base/msgbox.h"
#include "platform/dao/SqliteConnection.h"

namespace {

// Off only while the benchmark that prices the check opens a map without it.
bool checkUsed = true;

} // namespace

void MapDatabaseCheck::Use(bool use)
{
    checkUsed = use;
}

bool MapDatabaseCheck::Used()
{
    return checkUsed;
}

CString MapDatabaseCheck::Look(const std::string& path, const std::vector<std::string>& tables, bool writing)
{
    // Cleared before the early return, so that a call without tables also drops the previous
    // problem and connection.
    m_problem.Empty();
    m_inUse = false;
    m_connection.reset();
    if (tables.empty())
        return CString();
    const DatabaseProblem problem = AttributeDatabaseProblem(path, tables, writing);
    m_problem = problem.text;
    m_inUse = problem.inUse;
    m_connection = problem.connection;
    return problem.notice;
}

void MapDatabaseCheck::LookAndTell(const std::string& path, const std::vector<std::string>& tables, bool writing)
{
    const CString notice = Look(path, tables, writing);
    // Notice and problem are independent: one look can show both boxes, or neither.
    if (!notice.IsEmpty())
        AfxMessageBox(notice, MB_OK | MB_ICONINFORMATION);
    if (m_problem.IsEmpty())
        return;
    AfxMessageBox(m_problem + (m_inUse ? "\nPlaces can be added once that program has let go of it."
                                       : "\nThe map opens without it: places cannot be added or deleted."),
                  MB_OK | MB_ICONEXCLAMATION);
}

/*
 * Turns the nested transactions of a workspace into named savepoints on its member connections.
 * m_depth counts the open levels, and a level has the same savepoint name on each member, built
 * from the session's id and the level. Join brings a new connection up to the current depth before
 * listing it, Leave lowers its count of databases, and Prune drops unused members once no
 * transaction is open.
 */
#include "platform/dao/WorkspaceSession.h"

#include "platform/dao/SqliteConnection.h"
#include "platform/dao/daoerror.h"

#include <algorithm>
#include <optional>

namespace {

int NextSessionId()
{
    // Ids start at 1 and are not reused, so two sessions that share a connection use different
    // savepoint names.
    static int next = 0;
    return ++next;
}

} // namespace

std::shared_ptr<WorkspaceSession> WorkspaceSession::Default()
{
    static const std::shared_ptr<WorkspaceSession> session = std::make_shared<WorkspaceSession>("#Default Workspace#");
    return session;
}

std::shared_ptr<WorkspaceSession> WorkspaceSession::CreatePrivate(const std::string& name)
{
    return std::make_shared<WorkspaceSession>(name);
}

WorkspaceSession::WorkspaceSession(std::string name)
    : m_name(std::move(name)), m_id(NextSessionId())
{
}

std::string WorkspaceSession::SavepointName(int level) const
{
    // Session 3 at level 2 gives "tovrin_ws3_2".
    return "tovrin_ws" + std::to_string(m_id) + "_" + std::to_string(level);
}

void WorkspaceSession::Join(const std::shared_ptr<SqliteConnection>& connection)
{
    auto it = std::find_if(m_members.begin(), m_members.end(),
                           [&](const Member& m) { return m.connection == connection; });
    if (it == m_members.end()) {
        // Catch up with the transactions already open in the workspace.
        int level = 1;
        try {
            // Levels are opened from 1 upwards so that they nest as on the other members.
            for (; level <= m_depth; ++level)
                if (!connection->HasSavepoint(SavepointName(level)))
                    connection->BeginSavepoint(SavepointName(level));
        } catch (const CDaoException&) {
            // `level` is the one that failed, so undoing starts one below it and goes from the
            // innermost outwards.
            for (int undo = level - 1; undo >= 1; --undo)
                connection->RollbackSavepoint(SavepointName(undo));
            throw;
        }
        // Listed only after its savepoints are open, so a Join that throws leaves m_members as it
        // was. The count starts at 0 because the line below the block adds this database.
        m_members.push_back({connection, 0});
        it = m_members.end() - 1;
    }
    ++it->databases;
}

void WorkspaceSession::Leave(SqliteConnection* connection)
{
    auto it = std::find_if(m_members.begin(), m_members.end(),
                           [&](const Member& m) { return m.connection.get() == connection; });
    if (it == m_members.end())
        return;
    if (it->databases > 0)
        --it->databases;
    Prune();
}

void WorkspaceSession::Prune()
{
    // A member with no databases left is still kept while a transaction is open, since CommitTrans
    // and Rollback must reach it.
    if (m_depth > 0)
        return;
    std::erase_if(m_members, [](const Member& m) { return m.databases == 0; });
}

void WorkspaceSession::ThrowNoTransaction() const
{
    ThrowDaoError(daoerr::kNoTransaction,
                  "You tried to commit or roll back a transaction without first beginning a transaction.");
}

void WorkspaceSession::BeginTrans()
{
    // The depth is raised only after every member has the savepoint. On failure the ones already
    // begun are rolled back and the depth stays unchanged.
    std::string name = SavepointName(m_depth + 1);
    std::size_t begun = 0;
    try {
        for (; begun < m_members.size(); ++begun)
            m_members[begun].connection->BeginSavepoint(name);
    } catch (const CDaoException&) {
        for (std::size_t undo = 0; undo < begun; ++undo)
            m_members[undo].connection->RollbackSavepoint(name);
        throw;
    }
    ++m_depth;
}

void WorkspaceSession::CommitTrans()
{
    if (m_depth == 0)
        ThrowNoTransaction();
    std::string name = SavepointName(m_depth);
    // Lowered in advance and raised again below if a member still has the savepoint, so a retry
    // uses the same name.
    --m_depth;
    // Every connection gets its commit even when one fails; the first failure
    // is reported afterwards.
    std::optional<CDaoException> failure;
    for (auto& member : m_members) {
        try {
            member.connection->ReleaseSavepoint(name);
        } catch (const CDaoException& e) {
            if (!failure)
                failure = e;
        }
    }
    // A commit that another program's lock kept from happening leaves the
    // transaction open, to be committed later.
    if (std::any_of(m_members.begin(), m_members.end(),
                    [&](const Member& m) { return m.connection->HasSavepoint(name); }))
        ++m_depth;
    // Must follow the final value of m_depth, because Prune does nothing above depth 0.
    Prune();
    if (failure)
        throw *failure;
}

void WorkspaceSession::Rollback()
{
    if (m_depth == 0)
        ThrowNoTransaction();
    std::string name = SavepointName(m_depth);
    --m_depth;
    for (auto& member : m_members)
        member.connection->RollbackSavepoint(name);
    Prune();
}

void WorkspaceSession::RollbackAll()
{
    // Each Rollback lowers the depth by one. At depth 0 the loop does not run, so no missing
    // transaction is reported.
    while (m_depth > 0)
        Rollback();
}

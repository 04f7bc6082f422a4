/*
 * Passes transaction calls on to a WorkspaceSession, which this object holds by shared pointer
 * together with a flag telling whether it created the session. Open and Create let go of the
 * earlier session before taking another.
 */
#include "platform/dao/CDaoWorkspace.h"

#include "platform/dao/WorkspaceSession.h"
#include "platform/dao/daoerror.h"

IMPLEMENT_DYNAMIC(CDaoWorkspace, CObject)

CDaoWorkspace::CDaoWorkspace() = default;

CDaoWorkspace::~CDaoWorkspace()
{
    Close();
}

void CDaoWorkspace::Open(LPCTSTR lpszName)
{
    CString name(lpszName);
    // Checked before Close, so a refused name leaves the session held so far in place.
    if (!name.IsEmpty() && name != "#Default Workspace#")
        ThrowDaoError(daoerr::kItemNotFound, "Workspace '" + name + "' not found.");
    Close();
    m_session = WorkspaceSession::Default();
    m_private = false;
}

void CDaoWorkspace::Create(LPCTSTR lpszName, LPCTSTR, LPCTSTR)
{
    Close();
    m_session = WorkspaceSession::CreatePrivate(lpszName ? lpszName : "");
    m_private = true;
}

void CDaoWorkspace::Close()
{
    // Only a session made by Create is rolled back; the default one may still be in use by other
    // objects.
    if (m_session && m_private)
        m_session->RollbackAll();
    m_session.reset();
    m_private = false;
}

CString CDaoWorkspace::GetName() const
{
    if (!m_session)
        ThrowDaoNotOpen("The workspace");
    return CString(m_session->Name());
}

const std::shared_ptr<WorkspaceSession>& CDaoWorkspace::GetSession() const
{
    if (!m_session)
        ThrowDaoNotOpen("The workspace");
    return m_session;
}

void CDaoWorkspace::BeginTrans()
{
    GetSession()->BeginTrans();
}

void CDaoWorkspace::CommitTrans()
{
    GetSession()->CommitTrans();
}

void CDaoWorkspace::Rollback()
{
    GetSession()->Rollback();
}

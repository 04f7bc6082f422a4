/*
 * Holds the most recently constructed application object in one pointer, which AfxGetApp returns,
 * and supplies plain base versions of the virtual hooks.
 */
#include "platform/ui/CWinApp.h"

#include "platform/ui/waitcursor.h"

namespace {

CWinApp* g_app = nullptr;

} // namespace

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

CWinApp::CWinApp(LPCSTR lpszAppName)
{
    if (lpszAppName)
        m_strAppName = lpszAppName;
    m_pszAppName = m_strAppName;
    g_app = this;
}

CWinApp::~CWinApp()
{
    // Destroying an older object must not unregister a newer one.
    if (g_app == this)
        g_app = nullptr;
}

void CWinApp::DoWaitCursor(int nCode)
{
    ApplyWaitCursor(nCode);
}

BOOL CWinApp::DoPromptFileName(CString&, UINT, DWORD, BOOL, CDocTemplate*)
{
    return FALSE;
}

void CWinApp::AddToRecentFileList(LPCSTR)
{
}

CWinApp* AfxGetApp()
{
    return g_app;
}

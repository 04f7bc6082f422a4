#pragma once

// The framework's application object: one per program, reached anywhere
// through AfxGetApp.

#include "platform/base/CString.h"
#include "platform/ui/CCmdTarget.h"
#include "platform/ui/uitypes.h"

class CDocTemplate;
class CWnd;

class CWinApp : public CCmdTarget {
    DECLARE_DYNAMIC(CWinApp)
public:
    explicit CWinApp(LPCSTR lpszAppName = nullptr);
    ~CWinApp() override;
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // 1 begins the wait cursor, -1 ends it, 0 shows it again.
    virtual void DoWaitCursor(int nCode);

    // Asks the user for a file name to open (bOpenFileDialog) or save,
    // starting from fileName; FALSE when the user cancels.
    virtual BOOL DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                                  CDocTemplate* pTemplate);

    // Puts a path at the top of the recent-file list.
    virtual void AddToRecentFileList(LPCSTR lpszPathName);

    CWnd* m_pMainWnd = nullptr;
    CString m_strAppName;
    LPCSTR m_pszAppName = nullptr;
};

// The program's application object; nullptr when there is none.
CWinApp* AfxGetApp();

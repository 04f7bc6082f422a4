#pragma once

// The framework's application object: one per program, reached anywhere
// through AfxGetApp. It starts the program (InitInstance), runs the message
// loop (messageloop.h) with idle-time processing (OnIdle: the command-UI
// updates of the main window and its bars), keeps the document templates,
// opens documents (the shell command of the command line, File New, File
// Open, the recent-file list), keeps the application profile (the
// "registry" of platform/base) and loads the program's cursors.
//
// Commands that reach the application last on every route: File New, File
// Open, the recent files, App Exit (the program's message map names them,
// as the framework's programs do).
//
// Kept: InitInstance/Run/ExitInstance through AfxWinMain, OnIdle with the
// idle update message, PreTranslateMessage along the window's parents,
// templates and OpenDocumentFile (an open document is activated instead of
// opened twice), SaveAllModified, CloseAllDocuments, ParseCommandLine and
// ProcessShellCommand, SetRegistryKey, LoadStdProfileSettings,
// GetProfileString/Int/Binary and WriteProfile*, AddToRecentFileList,
// LoadCursor, LoadStandardCursor, the wait cursor.
// Help: the help index (OnHelpFinder) opens the program's help file, the
// program's name with ".html" beside the program, in the desktop's viewer;
// without that file it says so in a message box.
// Left out: OLE, DDE, context help and help ids, printer setup (with the
// print engine).
// DoPromptFileName asks through the framework's file dialog (CFileDialog,
// with the templates' filter and extension), which answers "cancel" where
// no person can answer and no answer is queued (the tests).

#include "platform/base/CString.h"
#include "platform/ui/framework/CCmdTarget.h"
#include "platform/ui/winapi/uitypes.h"

#include <memory>
#include <vector>

class CCmdUI;
class CCommandLineInfo;
class CDocTemplate;
class CDocument;
class CRecentFileList;
class CWnd;

class CWinApp : public CCmdTarget {
    DECLARE_DYNAMIC(CWinApp)
public:
    explicit CWinApp(LPCSTR lpszAppName = nullptr);
    ~CWinApp() override;
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // ---- The program's life -------------------------------------------------------
    virtual BOOL InitApplication();
    virtual BOOL InitInstance();
    // The message loop; returns ExitInstance's code once the main window is
    // gone (or at once when there is none).
    virtual int Run();
    virtual int ExitInstance();
    // Idle-time work, asked again with a higher count while it returns TRUE.
    virtual BOOL OnIdle(LONG lCount);
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // 1 begins the wait cursor, -1 ends it, 0 shows it again.
    virtual void DoWaitCursor(int nCode);

    // ---- Documents ------------------------------------------------------------------
    void AddDocTemplate(CDocTemplate* pTemplate);
    POSITION GetFirstDocTemplatePosition() const;
    CDocTemplate* GetNextDocTemplate(POSITION& pos) const;
    virtual CDocument* OpenDocumentFile(LPCSTR lpszFileName);
    BOOL SaveAllModified();
    void CloseAllDocuments(BOOL bEndSession);
    int GetOpenDocumentCount() const;
    // Asks the user for a file name to open (bOpenFileDialog) or save,
    // starting from fileName; FALSE when the user cancels.
    virtual BOOL DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                                  CDocTemplate* pTemplate);
    void HideApplication();

    // ---- Command line -----------------------------------------------------------------
    // The program's arguments as AfxWinMain got them (argv[0] left out).
    void SetCommandLine(int argc, char** argv);
    void ParseCommandLine(CCommandLineInfo& rCmdInfo);
    BOOL ProcessShellCommand(CCommandLineInfo& rCmdInfo);

    // ---- Profile and recent files --------------------------------------------------
    void SetRegistryKey(LPCSTR lpszRegistryKey);
    void SetRegistryKey(UINT nIDRegistryKey);
    void LoadStdProfileSettings(UINT nMaxMRU = 4);
    virtual void AddToRecentFileList(LPCSTR lpszPathName);
    UINT GetProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault);
    CString GetProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault = nullptr);
    BOOL GetProfileBinary(LPCSTR lpszSection, LPCSTR lpszEntry, BYTE** ppData, UINT* pBytes);
    BOOL WriteProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nValue);
    BOOL WriteProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszValue);
    BOOL WriteProfileBinary(LPCSTR lpszSection, LPCSTR lpszEntry, LPBYTE pData, UINT nBytes);

    // ---- Resources -------------------------------------------------------------------
    HCURSOR LoadCursor(UINT nIDResource) const;
    HCURSOR LoadCursor(LPCSTR lpszResourceName) const;
    HCURSOR LoadStandardCursor(LPCSTR lpszCursorName) const;

    CWnd* m_pMainWnd = nullptr;
    CString m_strAppName;
    LPCSTR m_pszAppName = nullptr;
    LPCSTR m_pszExeName = nullptr;
    LPCSTR m_pszRegistryKey = nullptr;
    LPCSTR m_pszProfileName = nullptr;
    HINSTANCE m_hInstance = nullptr;
    int m_nCmdShow = SW_SHOWNORMAL;
    CRecentFileList* m_pRecentFileList = nullptr;

    // The framework's command handlers; the program's message map names
    // them (ON_COMMAND(ID_FILE_NEW, CWinApp::OnFileNew)).
    void OnFileNew();
    void OnFileOpen();
    BOOL OnOpenRecentFile(UINT nID);
    void OnOpenRecentFileCommand(UINT nID);
    // Puts the recent files into the File menu as it opens (recentfilemenu.h).
    void OnUpdateRecentFileMenu(CCmdUI* pCmdUI);
    void OnAppExit();
    // Help Topics: the program's help file (GetHelpFilePath) in the
    // desktop's viewer; a message box when there is none or it cannot open.
    void OnHelpFinder();
    CString GetHelpFilePath() const;

protected:
    // Runs OnIdle while the message loop is about to wait for messages.
    void RunIdle();

    std::vector<CDocTemplate*> m_templates;
    std::vector<CString> m_args;
    CString m_strRegistryKey;
    CString m_strExeName;
    std::unique_ptr<CRecentFileList> m_recentFiles;
    bool m_inIdle = false;

    DECLARE_MESSAGE_MAP()
};

// The program's application object; nullptr when there is none.
CWinApp* AfxGetApp();
// The application's main window; nullptr when there is none.
CWnd* AfxGetMainWnd();
// The program's start: starts the window system when there is none yet,
// then InitApplication, InitInstance and Run (or, when start-up fails, the
// main window's destruction and ExitInstance). The exit code.
int AfxWinMain(int argc, char** argv);

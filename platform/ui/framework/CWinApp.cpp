/*
 * Runs the program around one application object, which owns the document templates and the recent
 * file list and keeps the command line. The object must exist before AfxWinMain, which hands it
 * the arguments and then calls InitApplication, InitInstance and Run; ExitInstance comes last,
 * also after a failed start. Run mixes message dispatch with idle passes that refresh command
 * states. File names from the open dialog, the recent list and the command line all go through
 * OpenDocumentFile, which chooses the template or finds the document already open.
 */
#include "platform/ui/framework/CWinApp.h"

#include "platform/base/AppProfile.h"
#include "platform/base/CRecentFileList.h"
#include "platform/base/ModalHook.h"
#include "platform/base/appinfo.h"
#include "platform/base/msgbox.h"
#include "platform/base/resources.h"
#include "platform/ui/framework/CCmdUI.h"
#include "platform/ui/framework/CCommandLineInfo.h"
#include "platform/ui/framework/CDocTemplate.h"
#include "platform/ui/framework/CDocument.h"
#include "platform/ui/framework/CFileDialog.h"
#include "platform/ui/framework/CFrameWnd.h"
#include "platform/ui/framework/CView.h"
#include "platform/ui/framework/CWnd.h"
#include "platform/ui/winapi/cursors.h"
#include "platform/ui/winapi/messageloop.h"
#include "platform/ui/framework/recentfilemenu.h"
#include "platform/ui/winapi/shellapi.h"
#include "platform/ui/winapi/waitcursor.h"
#include "platform/ui/winapi/windowapi.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

// Set by the constructor of CWinApp and cleared by the destructor only if it still points to that
// object.
CWinApp* g_app = nullptr;

POSITION IndexToPosition(std::size_t index)
{
    // Positions are indexes plus one, because index 0 would otherwise become the null position
    // that means the end.
    return reinterpret_cast<POSITION>(static_cast<std::uintptr_t>(index + 1));
}

std::size_t PositionToIndex(POSITION pos)
{
    return static_cast<std::size_t>(reinterpret_cast<std::uintptr_t>(pos)) - 1;
}

// The file dialog's filter for a template, in the framework's form:
// "Map List File (*.QLM)|*.QLM|" and all files; the default extension is
// the template's, without its point.
std::string DialogFilter(CDocTemplate* pTemplate, std::string* defaultExtension)
{
    std::string filter;
    CString name;
    CString ext;
    // Both strings are needed for the template's own entry. If one is missing, only the entry for
    // all files remains and the default extension stays as the caller left it.
    if (pTemplate && pTemplate->GetDocString(name, CDocTemplate::filterName) && !name.IsEmpty() &&
        pTemplate->GetDocString(ext, CDocTemplate::filterExt) && !ext.IsEmpty()) {
        std::string extension = ext.GetString();
        filter = std::string(name.GetString()) + "|*" + extension + "|";
        if (defaultExtension)
            *defaultExtension = extension[0] == '.' ? extension.substr(1) : extension;
    }
    return filter + "All Files (*.*)|*.*||";
}

} // namespace

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
    ON_COMMAND_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE16, OnOpenRecentFileCommand)
    ON_UPDATE_COMMAND_UI(ID_FILE_MRU_FILE1, OnUpdateRecentFileMenu)
END_MESSAGE_MAP()

CWinApp::CWinApp(LPCSTR lpszAppName)
{
    if (lpszAppName) {
        m_strAppName = lpszAppName;
        SetAppTitle(lpszAppName);
    }
    // This points at the characters of m_strAppName, so it has to be set again after each
    // assignment to that string, as InitApplication does.
    m_pszAppName = m_strAppName;
    m_hInstance = AfxGetInstanceHandle();
    g_app = this;
}

CWinApp::~CWinApp()
{
    // Templates given to AddDocTemplate belong to the application, so callers must not delete them
    // or add one twice.
    for (CDocTemplate* t : m_templates)
        delete t;
    m_templates.clear();
    if (g_app == this)
        g_app = nullptr;
}

// ---- The program's life ---------------------------------------------------------

BOOL CWinApp::InitApplication()
{
    if (m_strAppName.IsEmpty()) {
        // Only a program that gave no name to the constructor gets here; the title resource is
        // preferred to the present title.
        const char* title = FindStringResource(AFX_IDS_APP_TITLE);
        m_strAppName = title ? title : GetAppTitle();
        m_pszAppName = m_strAppName;
    }
    SetAppTitle(m_strAppName);
    return TRUE;
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

int CWinApp::Run()
{
    // With no main window nothing would end the loop, so the quit message is posted beforehand and
    // Run goes on to ExitInstance.
    if (!m_pMainWnd)
        ::PostQuitMessage(0);
    RunMessageLoop([this] { RunIdle(); });
    return ExitInstance();
}

void CWinApp::RunIdle()
{
    // Idle work may itself dispatch messages; it is not entered twice.
    if (m_inIdle)
        return;
    m_inIdle = true;
    // The default OnIdle works at count 0 and returns FALSE at count 1, which makes two calls. The
    // limit of 16 keeps an override that always asks for more from holding up the messages.
    for (LONG count = 0; count < 16 && OnIdle(count); ++count) {
    }
    m_inIdle = false;
}

int CWinApp::ExitInstance()
{
    // The list is written here, so an override of ExitInstance has to call this one to keep it.
    if (m_recentFiles)
        m_recentFiles->WriteList();
    return 0;
}

BOOL CWinApp::OnIdle(LONG lCount)
{
    if (lCount <= 0) {
        // The main window, its bars and the active frame bring their
        // commands' enabled and checked states up to date.
        if (m_pMainWnd && m_pMainWnd->GetSafeHwnd() && m_pMainWnd->IsWindowVisible()) {
            m_pMainWnd->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
            // Tested again because a handler of the message just sent may have destroyed the main
            // window.
            if (m_pMainWnd && m_pMainWnd->GetSafeHwnd())
                m_pMainWnd->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
        }
        return TRUE;
    }
    return FALSE;
}

BOOL CWinApp::PreTranslateMessage(MSG* pMsg)
{
    // Messages posted to the thread have no window whose translation could be asked.
    if (!pMsg->hwnd)
        return FALSE;
    HWND main = HwndOf(m_pMainWnd);
    if (CWnd::WalkPreTranslateTree(main, pMsg))
        return TRUE;
    // A window outside the main window (a modeless box) gets the main
    // window's translation as a last chance.
    if (main) {
        CWnd* wnd = CWnd::FromHandle(pMsg->hwnd);
        if (wnd && wnd->GetTopLevelParent() != m_pMainWnd)
            return m_pMainWnd->PreTranslateMessage(pMsg);
    }
    return FALSE;
}

void CWinApp::DoWaitCursor(int nCode)
{
    ApplyWaitCursor(nCode);
}

// ---- Documents --------------------------------------------------------------------

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate)
{
    if (pTemplate)
        m_templates.push_back(pTemplate);
}

POSITION CWinApp::GetFirstDocTemplatePosition() const
{
    return m_templates.empty() ? nullptr : IndexToPosition(0);
}

CDocTemplate* CWinApp::GetNextDocTemplate(POSITION& pos) const
{
    std::size_t index = PositionToIndex(pos);
    // A null position makes the index wrap round to a huge value, which is never used because this
    // test comes first.
    if (!pos || index >= m_templates.size()) {
        pos = nullptr;
        return nullptr;
    }
    // The position is moved on before returning: with two templates it goes from 1 to 2 and then
    // to null, which ends the caller's loop.
    pos = index + 1 < m_templates.size() ? IndexToPosition(index + 1) : nullptr;
    return m_templates[index];
}

CDocument* CWinApp::OpenDocumentFile(LPCSTR lpszFileName)
{
    if (!lpszFileName || !*lpszFileName || m_templates.empty())
        return nullptr;
    CDocTemplate* best = nullptr;
    CDocTemplate::Confidence bestMatch = CDocTemplate::noAttempt;
    CDocument* open = nullptr;
    for (CDocTemplate* t : m_templates) {
        CDocument* match = nullptr;
        CDocTemplate::Confidence c = t->MatchDocType(lpszFileName, match);
        // The comparison is strict, so of equally good templates the one added first wins, and one
        // that answers noAttempt is never chosen.
        if (c > bestMatch) {
            bestMatch = c;
            best = t;
        }
        if (c == CDocTemplate::yesAlreadyOpen) {
            open = match;
            break;
        }
    }

    // A document already open is shown again rather than opened twice.
    if (open) {
        // The first view leads to the frame to bring forward; a document without views is returned
        // as it is.
        POSITION pos = open->GetFirstViewPosition();
        if (CView* view = open->GetNextView(pos))
            if (CFrameWnd* frame = view->GetParentFrame())
                frame->ActivateFrame();
        return open;
    }
    return best ? best->OpenDocumentFile(lpszFileName) : nullptr;
}

BOOL CWinApp::SaveAllModified()
{
    // The first refusal stops the round; documents of earlier templates may have been saved by
    // then.
    for (CDocTemplate* t : m_templates)
        if (!t->SaveAllModified())
            return FALSE;
    return TRUE;
}

void CWinApp::CloseAllDocuments(BOOL bEndSession)
{
    for (CDocTemplate* t : m_templates)
        t->CloseAllDocuments(bEndSession);
}

int CWinApp::GetOpenDocumentCount() const
{
    int count = 0;
    for (CDocTemplate* t : m_templates) {
        POSITION pos = t->GetFirstDocPosition();
        // GetNextDoc moves the position on, so the loop ends when it becomes null.
        while (pos && t->GetNextDoc(pos))
            ++count;
    }
    return count;
}

BOOL CWinApp::DoPromptFileName(CString& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                                CDocTemplate* pTemplate)
{
    std::string defaultExtension;
    std::string filter = DialogFilter(pTemplate, &defaultExtension);
    // fileName is the suggested name on the way in and the chosen path on the way out; a cancelled
    // dialog leaves it unchanged. Only the save dialog gets a default extension. The strings
    // filter and defaultExtension have to outlive DoModal, which is why they are locals of this
    // method.
    CFileDialog dialog(bOpenFileDialog, bOpenFileDialog ? nullptr : defaultExtension.c_str(), fileName,
                       OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | lFlags, filter.c_str(), nullptr);
    const char* title = nIDSTitle ? FindStringResource(nIDSTitle) : nullptr;
    if (title)
        dialog.m_ofn.lpstrTitle = title;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    fileName = dialog.GetPathName();
    return TRUE;
}

void CWinApp::HideApplication()
{
    if (m_pMainWnd && m_pMainWnd->GetSafeHwnd())
        m_pMainWnd->ShowWindow(SW_HIDE);
}

void CWinApp::OnFileNew()
{
    if (m_templates.empty())
        return;
    // The template added first decides what a new document is; the null name asks for an empty
    // one.
    m_templates.front()->OpenDocumentFile(nullptr);
}

void CWinApp::OnFileOpen()
{
    CString name;
    CDocTemplate* t = m_templates.empty() ? nullptr : m_templates.front();
    // The first template only supplies the dialog's filter; OpenDocumentFile still matches the
    // chosen name against all templates.
    if (!DoPromptFileName(name, 0, OFN_FILEMUSTEXIST, TRUE, t))
        return;
    OpenDocumentFile(name);
}

BOOL CWinApp::OnOpenRecentFile(UINT nID)
{
    if (!m_recentFiles)
        return FALSE;
    // The id ID_FILE_MRU_FILE1 + 2 gives index 2. An id below the range turns negative in the cast
    // and is refused by the next test.
    int index = static_cast<int>(nID - ID_FILE_MRU_FILE1);
    if (index < 0 || index >= m_recentFiles->GetSize())
        return FALSE;
    // Taken as a copy, so the name stays valid if opening the file changes the list.
    CString path = (*m_recentFiles)[index];
    if (path.IsEmpty())
        return FALSE;
    // A file that no longer opens leaves the list.
    if (!OpenDocumentFile(path))
        m_recentFiles->Remove(index);
    // The command counts as handled even if the file did not open.
    return TRUE;
}

void CWinApp::OnOpenRecentFileCommand(UINT nID)
{
    OnOpenRecentFile(nID);
}

void CWinApp::OnUpdateRecentFileMenu(CCmdUI* pCmdUI)
{
    if (m_recentFiles)
        UpdateRecentFileMenu(*m_recentFiles, pCmdUI);
    else
        pCmdUI->Enable(FALSE);
}

void CWinApp::OnAppExit()
{
    // Leaves the decision to the main window's WM_CLOSE handling instead of ending the message
    // loop here.
    if (m_pMainWnd && m_pMainWnd->GetSafeHwnd())
        m_pMainWnd->SendMessage(WM_CLOSE);
}

// ---- Help ---------------------------------------------------------------------------------

CString CWinApp::GetHelpFilePath() const
{
    const CString name = m_strExeName.IsEmpty() ? CString(m_pszAppName ? m_pszAppName : "") : m_strExeName;
    // No separator is added, so GetProgramFolder has to end with one. A program started as
    // "viewer" looks for "viewer.html" there.
    return CString(GetProgramFolder().c_str()) + name + ".html";
}

void CWinApp::OnHelpFinder()
{
    // Opened as a document through the shell, like any file the program
    // shows in the desktop's viewer.
    const CString path = GetHelpFilePath();
    const auto result = reinterpret_cast<UINT_PTR>(::ShellExecute(HwndOf(m_pMainWnd),
                                                                  "open", path, nullptr, nullptr, SW_SHOWNORMAL));
    // ShellExecute reports success with a value above 32; smaller values are error codes.
    if (result > 32)
        return;
    CString text;
    if (result == SE_ERR_FNF)
        text.Format("Cannot find the help file %s.", static_cast<const char*>(path));
    else if (result == SE_ERR_NOASSOC)
        text.Format("Cannot open the help page: no program on this computer is set to show it.\nThe page is %s.",
                    static_cast<const char*>(path));
    else
        text.Format("Cannot open the help file %s.", static_cast<const char*>(path));
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

// ---- Command line ---------------------------------------------------------------------

void CWinApp::SetCommandLine(int argc, char** argv)
{
    m_args.clear();
    if (argc > 0 && argv && argv[0]) {
        // The stem has neither folder nor last extension: "/opt/demo/viewer.bin" becomes "viewer".
        // The program's own name does not go into m_args.
        m_strExeName = std::filesystem::path(argv[0]).stem().string();
        m_pszExeName = m_strExeName;
    }
    for (int i = 1; i < argc; ++i)
        if (argv[i])
            m_args.emplace_back(argv[i]);
}

void CWinApp::ParseCommandLine(CCommandLineInfo& rCmdInfo)
{
    for (std::size_t i = 0; i < m_args.size(); ++i) {
        const char* arg = m_args[i];
        BOOL flag = arg[0] == '-' || arg[0] == '/';
        // A rooted Linux path is a file name, not a "/flag".
        if (arg[0] == '/' && std::strchr(arg + 1, '/'))
            flag = FALSE;
        // A flag loses its first character: "-p" arrives as "p" with flag TRUE, while
        // "/home/a.txt" arrives whole with flag FALSE. The third argument is TRUE for the last
        // parameter only.
        rCmdInfo.ParseParam(flag ? arg + 1 : arg, flag, i + 1 == m_args.size());
    }
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& rCmdInfo)
{
    switch (rCmdInfo.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        // The command is routed first, so that a handler in the program's message map takes
        // precedence; the default runs only if none took it.
        if (!OnCmdMsg(ID_FILE_NEW, CN_COMMAND, nullptr, nullptr))
            OnFileNew();
        return m_pMainWnd != nullptr;
    case CCommandLineInfo::FileOpen:
        return OpenDocumentFile(rCmdInfo.m_strFileName) != nullptr;
    case CCommandLineInfo::FilePrint:
    case CCommandLineInfo::FilePrintTo:
    case CCommandLineInfo::FileDDE:
    case CCommandLineInfo::AppUnregister:
        // These commands are not carried out, and FALSE tells the caller so.
        return FALSE;
    default:
        return TRUE;
    }
}

// ---- Profile and recent files ---------------------------------------------------

void CWinApp::SetRegistryKey(LPCSTR lpszRegistryKey)
{
    m_strRegistryKey = lpszRegistryKey ? lpszRegistryKey : "";
    m_pszRegistryKey = m_strRegistryKey;
    // Shares the pointer of m_pszAppName, so the name has to be settled first; InitApplication has
    // seen to that by the time InitInstance runs.
    m_pszProfileName = m_pszAppName;
    AppProfile::SetRegistryKey(lpszRegistryKey);
}

void CWinApp::SetRegistryKey(UINT nIDRegistryKey)
{
    const char* text = FindStringResource(nIDRegistryKey);
    SetRegistryKey(text ? text : "");
}

void CWinApp::LoadStdProfileSettings(UINT nMaxMRU)
{
    // Zero means no recent list; the methods that use m_recentFiles test for that, and the menu
    // entry is then disabled.
    if (nMaxMRU == 0)
        return;
    // The message map covers 16 ids, ID_FILE_MRU_FILE1 to ID_FILE_MRU_FILE16, so further entries
    // could not be chosen.
    if (nMaxMRU > 16)
        nMaxMRU = 16;
    m_recentFiles =
        std::make_unique<CRecentFileList>(0, RecentFileSection, RecentFileEntryFormat, static_cast<int>(nMaxMRU));
    m_recentFiles->ReadList();
    // A plain pointer to the list that m_recentFiles owns; it must not be deleted.
    m_pRecentFileList = m_recentFiles.get();
}

void CWinApp::AddToRecentFileList(LPCSTR lpszPathName)
{
    if (m_recentFiles && lpszPathName && *lpszPathName)
        m_recentFiles->Add(lpszPathName);
}

UINT CWinApp::GetProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault)
{
    return AppProfile::GetInt(lpszSection, lpszEntry, nDefault);
}

CString CWinApp::GetProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault)
{
    return AppProfile::GetString(lpszSection, lpszEntry, lpszDefault);
}

BOOL CWinApp::GetProfileBinary(LPCSTR lpszSection, LPCSTR lpszEntry, BYTE** ppData, UINT* pBytes)
{
    if (!ppData || !pBytes)
        return FALSE;
    *ppData = nullptr;
    *pBytes = 0;
    std::vector<BYTE> data;
    // The outputs were cleared before reading, so a failed read leaves null and 0. On success the
    // block is at least one byte long, even for an empty value.
    if (!AppProfile::GetBinary(lpszSection, lpszEntry, data))
        return FALSE;
    // The caller frees the block with delete[], as the framework's callers do.
    *ppData = new BYTE[data.empty() ? 1 : data.size()];
    if (!data.empty())
        std::memcpy(*ppData, data.data(), data.size());
    *pBytes = static_cast<UINT>(data.size());
    return TRUE;
}

BOOL CWinApp::WriteProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nValue)
{
    return AppProfile::WriteInt(lpszSection, lpszEntry, nValue);
}

BOOL CWinApp::WriteProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszValue)
{
    return AppProfile::WriteString(lpszSection, lpszEntry, lpszValue);
}

BOOL CWinApp::WriteProfileBinary(LPCSTR lpszSection, LPCSTR lpszEntry, LPBYTE pData, UINT nBytes)
{
    return AppProfile::WriteBinary(lpszSection, lpszEntry, pData, nBytes);
}

// ---- Resources -------------------------------------------------------------------

HCURSOR CWinApp::LoadCursor(UINT nIDResource) const
{
    return ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(nIDResource));
}

HCURSOR CWinApp::LoadCursor(LPCSTR lpszResourceName) const
{
    return ::LoadCursor(AfxGetResourceHandle(), lpszResourceName);
}

HCURSOR CWinApp::LoadStandardCursor(LPCSTR lpszCursorName) const
{
    // A null instance selects the system's cursors instead of the program's resources.
    return ::LoadCursor(nullptr, lpszCursorName);
}

// ---- The program's application object -------------------------------------------------

CWinApp* AfxGetApp()
{
    return g_app;
}

CWnd* AfxGetMainWnd()
{
    return g_app ? g_app->m_pMainWnd : nullptr;
}

void AfxDoWaitCursor(int nCode)
{
    // The wait cursor also works without an application object; with one, an override of
    // DoWaitCursor gets its say.
    if (CWinApp* app = AfxGetApp())
        app->DoWaitCursor(nCode);
    else
        ApplyWaitCursor(nCode);
}

int AfxWinMain(int argc, char** argv)
{
    // Declared first so that it is released last, after ExitInstance has run.
    WindowSystemScope windowSystem(argc, argv);
    CWinApp* app = AfxGetApp();
    if (!app)
        return -1;
    app->SetCommandLine(argc, argv);
    int code;
    if (!app->InitApplication() || !app->InitInstance()) {
        // A start that fails halfway may already have made the main window, which is destroyed
        // before ExitInstance. Run is not entered, and a failed InitApplication skips InitInstance
        // as well.
        if (app->m_pMainWnd && app->m_pMainWnd->GetSafeHwnd())
            app->m_pMainWnd->DestroyWindow();
        code = app->ExitInstance();
    } else {
        code = app->Run();
    }
    return code;
}

#include "app/shell/CTovrinApp.h"

#include "app/shell/CAboutDlg.h"
#include "app/shell/CChildFrame.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CSplashWnd.h"
#include "app/map/CTovrinDoc.h"
#include "app/views/CTovrinView.h"
#include "app/shell/appfolders.h"
#include "app/shell/programresources.h"

#include "routing/CTopoLayerProcessView.h"
#include "routing/routecursors.h"

#include "engine/views/CEditLayerView.h"
#include "engine/views/toolcursors.h"

#include "kavel/kavel.h"

#include "platform/base/CRecentFileList.h"
#include "platform/base/winpath.h"
#include "platform/ui/framework/CCommandLineInfo.h"
#include "platform/ui/framework/CMultiDocTemplate.h"
#include "platform/ui/framework/appinit.h"
#include "platform/ui/winapi/commdlg.h"
#include "platform/ui/winapi/cursors.h"
#include "platform/ui/winapi/windowapi.h"

#include <filesystem>
#include <string>
#include <system_error>

BEGIN_MESSAGE_MAP(CTovrinApp, CWinApp)
    ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
    ON_COMMAND(ID_FILE_NEW, CWinApp::OnFileNew)
    ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
    ON_COMMAND(ID_APP_EXIT, CWinApp::OnAppExit)
END_MESSAGE_MAP()

namespace {

// The class library's module-state version word of the program.
constexpr DWORD kModuleStateVersion = 0x0601;
// The recent-file list keeps this many maps.
constexpr UINT kRecentFiles = 4;

// The context-menu manager's menu and the mouse manager's view.
constexpr const char* kContextMenuName = "Test menu";
constexpr int kMouseView = 1;
constexpr const char* kMouseViewName = "Test view";

// Whether the folder lies in (or is) the other one, both of this machine.
bool IsWithin(const std::string& folder, const std::string& outer)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path inner = fs::weakly_canonical(folder, error);
    const fs::path base = fs::weakly_canonical(outer, error);
    if (error || base.empty())
        return false;
    const fs::path relative = inner.lexically_relative(base);
    return !relative.empty() && *relative.begin() != "..";
}

} // namespace

CTovrinApp::CTovrinApp() : CWinApp("Tovrin")
{
}

CTovrinApp::~CTovrinApp() = default;

BOOL CTovrinApp::InitInstance()
{
    CCommandLineInfo cmdInfo;
    ParseCommandLine(cmdInfo);
    CSplashWnd::EnableSplashScreen(cmdInfo.m_bShowSplash);

    AfxOleInit();
    AfxEnableControlContainer();
    Enable3dControls();

    SetRegistryKey(TOVRIN_REGISTRY_KEY);
    LoadStdProfileSettings(kRecentFiles);
    AfxGetModuleState()->m_dwVersion = kModuleStateVersion;

    RegisterResources();
    if (!RegisterDocTemplate())
        return FALSE;
    LoadManagerStates();

    auto* pMainFrame = new CMainFrame;
    // A frame whose creation fails has destroyed itself.
    if (!pMainFrame->LoadFrame(IDR_MAINFRAME, MAIN_FRAME_STYLE))
        return FALSE;
    m_pMainWnd = pMainFrame;
    // Maximised before a map opens, so that the map's first fit is made in
    // the window it is shown in, as it is when the map is opened again.
    pMainFrame->ShowWindow(SW_SHOWMAXIMIZED);

    ReadFolderSettings();
    LoadCursors();
    LoadLineStyles();

    CCommandLineInfo shellInfo;
    ParseCommandLine(shellInfo);
    if (!ProcessShellCommand(shellInfo))
        return FALSE;

    m_KeyboardManager.LoadState(KEYBOARD_STATE_KEY);
    pMainFrame->ShowWindow(SW_SHOWMAXIMIZED);
    pMainFrame->UpdateWindow();
    // The map is drawn: the splash has nothing more to cover.
    if (CSplashWnd::c_pSplashWnd)
        CSplashWnd::c_pSplashWnd->HideSplashScreen();
    return TRUE;
}

int CTovrinApp::ExitInstance()
{
    m_ContextMenuManager.SaveState(MENUS_STATE_KEY);
    m_MouseManager.SaveState(MOUSE_STATE_KEY);
    return CWinApp::ExitInstance();
}

// The program's strings come first, so that the views' own prompt texts
// leave the program's in place.
void CTovrinApp::RegisterResources()
{
    RegisterProgramResources();
    RegisterEditViewResources();
    RegisterRouteViewResources();
}

// Every map window: the application view on the map document in the map
// window's frame.
BOOL CTovrinApp::RegisterDocTemplate()
{
    m_pDocTemplate = new CMultiDocTemplate(IDR_MAPLISTTYPE, RUNTIME_CLASS(CTovrinDoc), RUNTIME_CLASS(CChildFrame),
                                           RUNTIME_CLASS(CTovrinView));
    AddDocTemplate(m_pDocTemplate);
    return TRUE;
}

void CTovrinApp::LoadManagerStates()
{
    m_ContextMenuManager.AddMenu(kContextMenuName, IDR_TEST_MENU);
    m_ContextMenuManager.LoadState(MENUS_STATE_KEY);
    m_MouseManager.AddView(kMouseView, kMouseViewName, IDR_MAPLISTTYPE);
    m_MouseManager.LoadState(MOUSE_STATE_KEY);
}

void CTovrinApp::LoadCursors()
{
    RegisterToolCursors();
    RegisterRouteCursors();
    m_hAddPointCursor = LoadCursor(CURSOR_ADD_POINT);
    m_hCopyMoveCursor = LoadCursor(CURSOR_MOVE_COPY);
    m_hZoomInCursor = LoadCursor(CURSOR_ZOOM_IN);
    m_hZoomOutCursor = LoadCursor(CURSOR_ZOOM_OUT);
    m_hPanCursor = LoadCursor(CURSOR_PAN);
    m_hArrowCursor = LoadStandardCursor(IDC_ARROW);
    m_hBoxSelectCursor = LoadCursor(CURSOR_BOX_SELECT);
    m_hMoveCursor = LoadCursor(CURSOR_MOVE);
    m_hTextCursor = LoadCursor(CURSOR_TEXT);
    m_hBoxSelect2Cursor = LoadCursor(CURSOR_NO_TOOL);
    m_hRouteRemoveCursor = LoadCursor(CURSOR_ROUTE_REMOVE);
    m_hRouteInfoCursor = LoadCursor(CURSOR_ROUTE_INFO);
}

// Without the file the library's styles are missing from drawing; the
// program goes on.
void CTovrinApp::LoadLineStyles()
{
    CString path;
    path.Format("%slinestyles.lnz", g_szSystemLibDir);
    QLLoadStyleLib(path);
}

void CTovrinApp::SaveKeyboardState()
{
    m_KeyboardManager.SaveState(KEYBOARD_STATE_KEY);
}

void CTovrinApp::ShowPopupMenu(UINT uiMenuResId, const CPoint& point, CWnd* pWnd)
{
    m_ContextMenuManager.ShowPopupMenu(uiMenuResId, point.x, point.y, pWnd);
}

BOOL CTovrinApp::OnViewDoubleClick(int iViewId)
{
    const UINT command = m_MouseManager.GetViewDblClickCommand(iViewId);
    if (command == 0) {
        ::MessageBeep(static_cast<UINT>(-1));
        return FALSE;
    }
    if (m_pMainWnd)
        m_pMainWnd->SendMessage(WM_COMMAND, command);
    return TRUE;
}

CString CTovrinApp::GetOpenMapFolder() const
{
    const std::string mapFolder = ResolvePath(g_szMapDir);
    if (m_recentFiles && m_recentFiles->GetSize() > 0) {
        const std::string last = ResolvePath((*m_recentFiles)[0]);
        const std::string folder = last.substr(0, FileNamePosition(last));
        std::error_code error;
        if (!folder.empty() && std::filesystem::is_directory(folder, error) && !IsWithin(folder, mapFolder))
            return CString(folder.c_str());
    }
    return CString(mapFolder.c_str());
}

void CTovrinApp::OnFileOpen()
{
    // A name that is only a folder starts the dialog there.
    CString name = GetOpenMapFolder();
    if (!DoPromptFileName(name, 0, OFN_FILEMUSTEXIST, TRUE, m_pDocTemplate))
        return;
    OpenDocumentFile(name);
}

void CTovrinApp::OnAppAbout()
{
    CAboutDlg aboutDlg;
    aboutDlg.DoModal();
}

#pragma once

// The program's application object. Its start-up registers the one
// document template (resource 129: the map document in a map window),
// restores the toolbar library's managers, makes the main frame (which
// shows the splash) and shows it maximised, reads the four folder settings,
// loads the tool cursors and the line-style library file, opens the map
// list named on the command line (a start without one opens no map) and,
// once the window and its map are drawn, closes the splash. Its exit saves the
// context-menu and mouse managers' states; the main frame saves the
// keyboard manager's through SaveKeyboardState when it closes.
//
// The toolbar library's states stand in the settings store under
// "Software\Tovrin\" followed by "Menus", "Mouse" and "Keyboard"; the
// framework's own (the recent-file list) under the registry key "Local
// AppWizard-Generated Applications".

#include "platform/base/CPoint.h"
#include "platform/ui/framework/CBCGContextMenuManager.h"
#include "platform/ui/framework/CBCGKeyboardManager.h"
#include "platform/ui/framework/CBCGMouseManager.h"
#include "platform/ui/framework/CWinApp.h"

class CMultiDocTemplate;

inline constexpr const char* TOVRIN_REGISTRY_KEY = "Local AppWizard-Generated Applications";
inline constexpr const char* MENUS_STATE_KEY = "Software\\Tovrin\\Menus";
inline constexpr const char* MOUSE_STATE_KEY = "Software\\Tovrin\\Mouse";
inline constexpr const char* KEYBOARD_STATE_KEY = "Software\\Tovrin\\Keyboard";

// The main frame's window style: overlapped window, document title added.
inline constexpr DWORD MAIN_FRAME_STYLE = 0xCF8000;

class CTovrinApp : public CWinApp {
public:
    CTovrinApp();
    ~CTovrinApp() override;

    BOOL InitInstance() override;
    int ExitInstance() override;

    // Called by the main frame as it closes.
    void SaveKeyboardState();
    // Shows the first popup of a menu resource through the context-menu manager.
    void ShowPopupMenu(UINT uiMenuResId, const CPoint& point, CWnd* pWnd);
    // Sends the command bound to a double click in the view to the main
    // window: TRUE; with none bound, the beep and FALSE.
    BOOL OnViewDoubleClick(int iViewId);
    // The folder File Open starts in: the maps folder ("MapDir"), or the
    // folder of the map opened last when that lies outside it.
    CString GetOpenMapFolder() const;

    // ---- what start-up sets up --------------------------------------------------------

    CMultiDocTemplate* m_pDocTemplate = nullptr;

    // The tool cursors of the map views, by member.
    HCURSOR m_hAddPointCursor = nullptr;   // 148 thin cross
    HCURSOR m_hCopyMoveCursor = nullptr;   // 143 moving with Ctrl held
    HCURSOR m_hZoomInCursor = nullptr;     // 140 magnifier +
    HCURSOR m_hZoomOutCursor = nullptr;    // 141 magnifier -
    HCURSOR m_hPanCursor = nullptr;        // 144 hand
    HCURSOR m_hArrowCursor = nullptr;      // the system arrow
    HCURSOR m_hBoxSelectCursor = nullptr;  // 145 thick cross
    HCURSOR m_hMoveCursor = nullptr;       // 142 four arrows
    HCURSOR m_hTextCursor = nullptr;       // 146 I-beam
    HCURSOR m_hBoxSelect2Cursor = nullptr; // 147 second box-select mode
    HCURSOR m_hRouteRemoveCursor = nullptr; // 173 removing a route position
    HCURSOR m_hRouteInfoCursor = nullptr;   // 177 route information

    CBCGContextMenuManager m_ContextMenuManager;
    CBCGMouseManager m_MouseManager;
    CBCGKeyboardManager m_KeyboardManager;

protected:
    // The steps of start-up that are the program's own.
    void RegisterResources();
    BOOL RegisterDocTemplate();
    void LoadManagerStates();
    void LoadCursors();
    void LoadLineStyles();

    void OnAppAbout();
    void OnFileOpen();

    DECLARE_MESSAGE_MAP()
};

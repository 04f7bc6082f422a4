#include "platform/ui/framework/CMDIFrameWnd.h"

#include "platform/ui/framework/CCmdUI.h"
#include "platform/ui/framework/CDocument.h"
#include "platform/ui/framework/CMDIChildWnd.h"
#include "platform/ui/framework/CMenu.h"
#include "platform/ui/framework/CWinApp.h"
#include "platform/ui/winapi/accelerators.h"
#include "platform/ui/winapi/mdiclient.h"
#include "platform/ui/winapi/menuapi.h"
#include "platform/ui/winapi/windowapi.h"
#include "platform/ui/winapi/windowclasses.h"

IMPLEMENT_DYNCREATE(CMDIFrameWnd, CFrameWnd)

namespace {

// Whether a popup holds one of the Window menu's commands (cascade, tile, ...).
bool HasWindowCommands(HMENU popup)
{
    for (int i = 0; popup && i < ::GetMenuItemCount(popup); ++i)
        if (UINT id = ::GetMenuItemID(popup, i); id >= ID_WINDOW_NEW && id <= ID_WINDOW_TILE_VERT)
            return true;
    return false;
}

} // namespace

BEGIN_MESSAGE_MAP(CMDIFrameWnd, CFrameWnd)
    ON_COMMAND_RANGE(ID_WINDOW_ARRANGE, ID_WINDOW_TILE_VERT, OnWindowCommand)
    ON_UPDATE_COMMAND_UI_RANGE(ID_WINDOW_ARRANGE, ID_WINDOW_TILE_VERT, OnUpdateWindowCommand)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    ON_WM_INITMENUPOPUP()
    ON_WM_SETFOCUS()
END_MESSAGE_MAP()

CMDIFrameWnd::CMDIFrameWnd() = default;

BOOL CMDIFrameWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!cs.lpszClass)
        cs.lpszClass = AFX_WNDMDIFRAME_CLASS;
    return CFrameWnd::PreCreateWindow(cs);
}

BOOL CMDIFrameWnd::OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext*)
{
    return CreateClient(lpcs, nullptr);
}

BOOL CMDIFrameWnd::CreateClient(LPCREATESTRUCT, CMenu*)
{
    m_hWndMDIClient = ::CreateMDIClientWindow(m_hWnd, AFX_IDW_PANE_FIRST);
    return m_hWndMDIClient ? TRUE : FALSE;
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* pbMaximized) const
{
    BOOL maximized = FALSE;
    auto active = reinterpret_cast<HWND>(
        ::SendMessage(m_hWndMDIClient, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&maximized)));
    CWnd* child = FromHandlePermanent(active);
    if (child && !child->IsKindOf(RUNTIME_CLASS(CMDIChildWnd)))
        child = nullptr;
    if (pbMaximized)
        *pbMaximized = child && maximized;
    return static_cast<CMDIChildWnd*>(child);
}

void CMDIFrameWnd::MDIActivate(CWnd* pWndActivate)
{
    ::SendMessage(m_hWndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(HwndOf(pWndActivate)), 0);
}

void CMDIFrameWnd::MDIMaximize(CWnd* pWnd)
{
    if (pWnd)
        pWnd->ShowWindow(SW_SHOWMAXIMIZED);
}

void CMDIFrameWnd::MDIRestore(CWnd* pWnd)
{
    if (pWnd)
        pWnd->ShowWindow(SW_RESTORE);
}

void CMDIFrameWnd::MDINext()
{
    ::SendMessage(m_hWndMDIClient, WM_MDINEXT, 0, 0);
}

void CMDIFrameWnd::MDICascade()
{
    ::SendMessage(m_hWndMDIClient, WM_MDICASCADE, 0, 0);
}

void CMDIFrameWnd::MDITile()
{
    ::SendMessage(m_hWndMDIClient, WM_MDITILE, MDITILE_HORIZONTAL, 0);
}

void CMDIFrameWnd::MDITile(int nType)
{
    ::SendMessage(m_hWndMDIClient, WM_MDITILE, static_cast<WPARAM>(nType), 0);
}

void CMDIFrameWnd::MDIIconArrange()
{
    ::SendMessage(m_hWndMDIClient, WM_MDIICONARRANGE, 0, 0);
}

void CMDIFrameWnd::OnSetFocus(CWnd* pOldWnd)
{
    // The keyboard goes on to the active document window, which gives it to
    // its view: activating the main window (a click on a map) leaves the
    // keys with the map.
    if (CMDIChildWnd* child = MDIGetActive(); child && child->IsWindowVisible()) {
        child->SetFocus();
        return;
    }
    CFrameWnd::OnSetFocus(pOldWnd);
}

CFrameWnd* CMDIFrameWnd::GetActiveFrame()
{
    CMDIChildWnd* child = MDIGetActive();
    return child ? static_cast<CFrameWnd*>(child) : this;
}

CWnd* CMDIFrameWnd::GetMessageBar()
{
    if (CWnd* own = GetDlgItem(AFX_IDW_STATUS_BAR))
        return own;
    CMDIChildWnd* child = MDIGetActive();
    return child ? child->GetMessageBar() : nullptr;
}

void CMDIFrameWnd::GetMessageString(UINT nID, CString& rMessage) const
{
    if (const CMDIChildWnd* child = MDIGetActive())
        child->GetMessageString(nID, rMessage);
    else
        CFrameWnd::GetMessageString(nID, rMessage);
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // A window of the Window menu's list: the MDI client activates it.
    if (nCode == CN_COMMAND && !pHandlerInfo && IsMdiWindowListId(nID)) {
        ::SendMessage(m_hWndMDIClient, WM_COMMAND, nID, 0);
        return TRUE;
    }
    // The active document window first, along its own route, which ends at
    // the application; then this frame's own map. Views are active in the
    // document windows, never in this frame.
    if (CMDIChildWnd* child = MDIGetActive())
        return child->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo) || CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CMDIFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    if (!(GetStyle() & FWS_ADDTOTITLE))
        return;
    BOOL maximized = FALSE;
    CMDIChildWnd* child = bAddToTitle ? MDIGetActive(&maximized) : nullptr;
    CDocument* doc = child ? child->GetActiveDocument() : nullptr;
    if (!doc) {
        UpdateFrameTitleForDocument(nullptr);
        return;
    }
    CString name = doc->GetTitle();
    if (child->m_nWindow > 0) {
        CString number;
        number.Format(":%d", child->m_nWindow);
        name += number;
    }
    if (maximized) {
        // A maximised document window shares the main caption, which then
        // names it in brackets after the program.
        CString title = m_strTitle + " - [" + name + "]";
        CString current;
        GetWindowText(current);
        if (current != title)
            SetWindowText(title);
        return;
    }
    int saved = m_nWindow;
    m_nWindow = -1;
    UpdateFrameTitleForDocument(name);
    m_nWindow = saved;
}

void CMDIFrameWnd::OnWindowCommand(UINT nID)
{
    switch (nID) {
    case ID_WINDOW_CASCADE: MDICascade(); break;
    case ID_WINDOW_TILE_HORZ: MDITile(MDITILE_HORIZONTAL); break;
    case ID_WINDOW_TILE_VERT: MDITile(MDITILE_VERTICAL); break;
    case ID_WINDOW_ARRANGE: MDIIconArrange(); break;
    default: break;
    }
}

void CMDIFrameWnd::OnUpdateWindowCommand(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(MDIGetActive() != nullptr);
}

BOOL CMDIFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message >= WM_KEYDOWN && pMsg->message <= WM_SYSCHAR && ::TranslateMDISysAccel(m_hWndMDIClient, pMsg))
        return TRUE;
    // The active document window's keys first (they come to this frame as
    // commands, which routes them to the child).
    if (pMsg->message >= WM_KEYDOWN && pMsg->message <= WM_SYSCHAR)
        if (CMDIChildWnd* child = MDIGetActive(); child && child->m_hAccelTable &&
                                                  ::TranslateAccelerator(m_hWnd, child->m_hAccelTable, pMsg))
            return TRUE;
    return CFrameWnd::PreTranslateMessage(pMsg);
}

void CMDIFrameWnd::OnUpdateFrameMenu(HMENU hMenuAlt)
{
    HMENU menu = hMenuAlt;
    if (!menu)
        if (CMDIChildWnd* child = MDIGetActive())
            menu = child->m_hMenuShared;
    if (!menu)
        menu = m_hMenuDefault;
    MDISetMenu(menu);
    ::SendMessage(m_hWndMDIClient, WM_MDISETMENU, reinterpret_cast<WPARAM>(menu),
                  reinterpret_cast<LPARAM>(GetWindowMenuPopup(menu)));
}

HMENU CMDIFrameWnd::GetWindowMenuPopup(HMENU hMenuBar)
{
    for (int i = ::GetMenuItemCount(hMenuBar) - 1; i >= 0; --i)
        if (HMENU popup = ::GetSubMenu(hMenuBar, i); HasWindowCommands(popup))
            return popup;
    return nullptr;
}

void CMDIFrameWnd::OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu)
{
    // The Window popup that opens lists the windows as they are now (a menu
    // bar of the toolbar library shows a copy of the frame menu's popup).
    if (!bSysMenu && pPopupMenu && HasWindowCommands(pPopupMenu->m_hMenu))
        ::SendMessage(m_hWndMDIClient, WM_MDISETMENU, 0, reinterpret_cast<LPARAM>(pPopupMenu->m_hMenu));
    CFrameWnd::OnInitMenuPopup(pPopupMenu, nIndex, bSysMenu);
}

void CMDIFrameWnd::MDISetMenu(HMENU hMenu)
{
    if (::GetMenu(m_hWnd) != hMenu)
        ::SetMenu(m_hWnd, hMenu);
}

LRESULT CMDIFrameWnd::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam)
{
    // The last document window may have gone without telling.
    if (!MDIGetActive())
        OnUpdateFrameMenu(nullptr);
    // A document window can be maximised or restored after its last size
    // message (the desktop settles the state of a window shown while the
    // frame was still hidden), so the caption is brought in line here too.
    DelayUpdateFrameTitle();
    return CFrameWnd::OnIdleUpdateCmdUI(wParam, lParam);
}

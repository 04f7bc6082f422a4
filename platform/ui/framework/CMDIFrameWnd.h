#pragma once

// The framework's MDI frame: the main window that holds the program's
// document windows (MDI child frames) in its MDI client (mdiclient.h),
// which it asks with the MDI messages for the active child and to activate
// and arrange the children. Commands go to the active child frame first, along
// the child's own route (OnCmdMsg: a child frame may take commands before
// its view), then to this frame and the application.
//
// Kept: the MDI client as the frame's pane, MDIGetActive with the maximised
// state, MDIActivate, MDIMaximize, MDIRestore, MDINext, MDICascade, MDITile,
// the Window menu's cascade and tile commands and its list of the windows
// (numbered, the active one checked; kept by the MDI client, which the
// frame gives the menu's Window popup), Ctrl+F6 and Ctrl+Shift+F6 for the
// next and the previous window, the caption "document - program", or
// "program - [document]" while the active child is maximised.
// The menu bar shows the active child's menu (its document template's) and
// the frame's own menu while no child is active; the keyboard given to the
// frame goes on to the active child (and its view); the keys of the active
// child's table are tried before the frame's. Prompts (menu items, toolbar
// buttons) are the active document window's (GetMessageString) and go to the
// frame's own status bar, or, when it has none, to that of the active
// document window.

#include "platform/ui/framework/CFrameWnd.h"

class CMDIChildWnd;
class CMenu;

class CMDIFrameWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMDIFrameWnd)
public:
    CMDIFrameWnd();

    virtual BOOL CreateClient(LPCREATESTRUCT lpCreateStruct, CMenu* pWindowMenu);
    // The active child frame; *pbMaximized tells whether it is maximised.
    CMDIChildWnd* MDIGetActive(BOOL* pbMaximized = nullptr) const;
    void MDIActivate(CWnd* pWndActivate);
    void MDIMaximize(CWnd* pWnd);
    void MDIRestore(CWnd* pWnd);
    void MDINext();
    void MDICascade();
    void MDITile();
    void MDITile(int nType);
    void MDIIconArrange();

    CFrameWnd* GetActiveFrame() override;
    CWnd* GetMessageBar() override;
    // The active document window's prompt for the command: the window may
    // say more of its own commands.
    void GetMessageString(UINT nID, CString& rMessage) const override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // The active child's menu when hMenuAlt is NULL (the frame's own menu
    // while no child is active).
    void OnUpdateFrameMenu(HMENU hMenuAlt) override;
    // Puts a menu into the frame's menu bar.
    virtual void MDISetMenu(HMENU hMenu);
    // The popup of a menu bar that lists the windows: the last one with a
    // command of the Window menu (cascade, tile, ...); nullptr when none has.
    static HMENU GetWindowMenuPopup(HMENU hMenuBar);

    HWND m_hWndMDIClient = nullptr;

protected:
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
    void OnWindowCommand(UINT nID);
    void OnUpdateWindowCommand(CCmdUI* pCmdUI);
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
    void OnSetFocus(CWnd* pOldWnd);

    DECLARE_MESSAGE_MAP()
};

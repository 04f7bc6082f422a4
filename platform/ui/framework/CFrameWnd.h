#pragma once

// The framework's frame window: a top-level or MDI child window that holds
// a view (the child with id AFX_IDW_PANE_FIRST) and control bars, keeps the
// active view, routes commands, lays its children out and shows the
// document's title in its caption.
//
// Command route (OnCmdMsg): the active view (which passes on to its
// document and the document's template), then the frame itself, then the
// application.
//
// Kept: Create, LoadFrame (title from the string resource of the frame's
// resource id), OnCreateClient/CreateView from a CCreateContext,
// InitialUpdateFrame (WM_INITIALUPDATE to the views, then showing and
// activating), SetActiveView with the views' activation notices,
// RecalcLayout through RepositionBars, titles with FWS_ADDTOTITLE and window
// numbers, closing through the document (CanCloseFrame, OnCloseDocument for
// its last frame; the main frame saves and closes every document), the idle
// update message, deleting itself after destruction.
// Menus and accelerators: LoadFrame loads the menu and the accelerator
// table of the frame's resource id (m_hMenuDefault, m_hAccelTable); the
// keys of the table become commands (PreTranslateMessage); a popup that
// opens from the frame's menus has its items brought up to date through
// the command route (OnInitMenuPopup: enabled, checked, texts; commands
// without a handler are disabled while m_bAutoMenuEnable); the item under
// the pointer shows its prompt (the first line of its string resource) in
// the status bar, and the idle prompt comes back when the menu closes.
// Control bars: the frame keeps its bars (m_listControlBars), makes its dock
// bars (EnableDocking), docks, floats, shows and hides bars, toggles a bar
// by its id (the View menu's commands, OnBarCheck) and saves and restores
// where its bars stand in the application profile (SaveBarState and
// LoadBarState: sections "<profile>-Summary" and "<profile>-Bar<n>", bars
// found by their ids; a record for a bar the frame does not have is
// passed over).
// Left out: help mode, print preview mode, OLE in-place frames.

#include "platform/ui/framework/CWnd.h"

#include "platform/ui/framework/CControlBar.h"
#include "platform/ui/framework/barstate.h"

#include <vector>

class CDockBar;
class CDocument;
class CView;

class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)
public:
    static const CRect rectDefault;

    CFrameWnd();
    ~CFrameWnd() override;

    virtual BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle = WS_OVERLAPPEDWINDOW,
                        const RECT& rect = rectDefault, CWnd* pParentWnd = nullptr, LPCSTR lpszMenuName = nullptr,
                        DWORD dwExStyle = 0, CCreateContext* pContext = nullptr);
    virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);

    CView* GetActiveView() const { return m_pViewActive; }
    // Makes a view the active one; with bNotify the old and the new view
    // hear of it (OnActivateView) and the new one takes the focus.
    void SetActiveView(CView* pViewNew, BOOL bNotify = TRUE);
    virtual CDocument* GetActiveDocument();
    // The frame whose view is active: this one, or the active MDI child.
    virtual CFrameWnd* GetActiveFrame();
    virtual void ActivateFrame(int nCmdShow = -1);
    void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);
    virtual void RecalcLayout(BOOL bNotify = TRUE);
    virtual void OnUpdateFrameTitle(BOOL bAddToTitle);
    CWnd* CreateView(CCreateContext* pContext, UINT nID = AFX_IDW_PANE_FIRST);
    // The status bar, or nullptr while there is none.
    virtual CWnd* GetMessageBar();
    void SetMessageText(LPCSTR lpszText);
    // The prompt of a command shown in the status bar: the first line of
    // its string resource (empty when it has none).
    virtual void GetMessageString(UINT nID, CString& rMessage) const;

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // ---- Menus and accelerators -------------------------------------------------
    BOOL LoadAccelTable(LPCSTR lpszResourceName);
    // Shows hMenuAlt in the frame's menu bar, or the frame's own menu for NULL.
    virtual void OnUpdateFrameMenu(HMENU hMenuAlt);
    HMENU GetDefaultMenu() const { return m_hMenuDefault; }

    // ---- Control bars and docking ---------------------------------------------
    // Makes the dock bars of the sides named (CBRS_ALIGN_...).
    void EnableDocking(DWORD dwDockStyle);
    // Docks the bar in the dock bar with that id (0: the first side it may
    // dock at), at a screen rectangle or in a new row.
    void DockControlBar(CControlBar* pBar, UINT nDockBarID = 0, LPCRECT lpRect = nullptr);
    void DockControlBar(CControlBar* pBar, CDockBar* pDockBar, LPCRECT lpRect = nullptr);
    // Floats the bar with its floating frame's top-left at a screen point,
    // laid out as for the alignment given.
    void FloatControlBar(CControlBar* pBar, CPoint point, DWORD dwStyle = CBRS_ALIGN_TOP);
    // Shows or hides the bar; with bDelay the frame lays itself out at idle time.
    void ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay);
    // The first bar with the id (dock bars included); nullptr when none.
    CControlBar* GetControlBar(UINT nID) const;
    void SaveBarState(LPCSTR lpszProfileName) const;
    void LoadBarState(LPCSTR lpszProfileName);
    BarPlacement GetBarPlacement(CControlBar* pBar) const;
    // Moves the bar where the record says, as far as the frame allows.
    void SetBarPlacement(CControlBar* pBar, const BarPlacement& placement);
    void AddControlBar(CControlBar* pBar);
    void RemoveControlBar(CControlBar* pBar);
    // Shows a hidden bar and hides a shown one; FALSE when there is no bar
    // with the id (the command goes on along its route).
    BOOL OnBarCheck(UINT nID);
    void OnUpdateControlBarMenu(CCmdUI* pCmdUI);

    std::vector<CControlBar*> m_listControlBars;

    HMENU m_hMenuDefault = nullptr;
    HACCEL m_hAccelTable = nullptr;
    // The table belongs to someone else (a document template) and stays.
    BOOL m_bSharedAccelTable = FALSE;

    CString m_strTitle;
    int m_nWindow = -1; // the frame's number among its document's frames; -1 alone
    UINT m_nIDHelp = 0;
    BOOL m_bAutoMenuEnable = TRUE;

    enum IdleFlags { idleMenu = 1, idleTitle = 2, idleNotify = 4, idleLayout = 8 };
    UINT m_nIdleFlags = 0;
    void DelayUpdateFrameTitle() { m_nIdleFlags |= idleTitle; }
    void DelayRecalcLayout(BOOL bNotify = TRUE) { m_nIdleFlags |= idleLayout | (bNotify ? idleNotify : 0); }

protected:
    // The frame's icon stands under its resource id too.
    void SetIconFromResource(UINT nIDResource);
    virtual BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext);
    int OnCreateHelper(LPCREATESTRUCT lpcs, CCreateContext* pContext);
    void UpdateFrameTitleForDocument(LPCSTR lpszDocName);
    void PostNcDestroy() override;

    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    void OnClose();
    void OnSize(UINT nType, int cx, int cy);
    void OnSetFocus(CWnd* pOldWnd);
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam);
    void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
    void OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu);

    CView* m_pViewActive = nullptr;
    BOOL m_bInRecalcLayout = FALSE;

    friend class CMDIFrameWnd;

    DECLARE_MESSAGE_MAP()
};

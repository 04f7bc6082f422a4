#pragma once

// The framework's window: the object that owns one window of the platform
// (m_hWnd) and handles its messages through its message map. Every window of
// the program is made by a CWnd (Create/CreateEx); FromHandle gives it back
// for a handle.
//
// Messages arrive at WindowProc: commands (WM_COMMAND) are routed through
// OnCmdMsg, notifications (WM_NOTIFY) through OnNotify, every other message
// to its ON_WM_... or ON_MESSAGE entry, and what no entry takes to
// DefWindowProc. A handler calls Default() (or the base class's handler,
// which does) for the platform's default handling of the message it is in.
//
// Input arrives as the window messages with their flags: mouse
// messages with MK_LBUTTON, MK_RBUTTON, MK_MBUTTON, MK_SHIFT and MK_CONTROL
// and the point in client coordinates; WM_SETCURSOR before each mouse
// message that is not captured; keys as WM_KEYDOWN, WM_CHAR and WM_KEYUP to
// the focus window.
//
// Kept: creation with PreCreateWindow, WM_CREATE (-1 fails the creation)
// and the first WM_SIZE and WM_MOVE; destruction with WM_DESTROY, the
// children's destruction, WM_NCDESTROY and PostNcDestroy; messages, timers,
// capture, focus, the caret, invalidation and painting, geometry, scroll
// bars with EnableScrollBarCtrl, text, styles, family, RepositionBars for
// frames and their bars, the window's menu bar, MessageBox; dialog items,
// data exchange, control fonts, subclassing the controls of dialog
// templates, and reflection of control notifications (WM_COMMAND,
// WM_NOTIFY, owner drawing) to the control that sent them.
// Left out: subclassing windows not made here, OLE, drag and drop.

#include "platform/base/CPoint.h"
#include "platform/base/CRect.h"
#include "platform/base/CSize.h"
#include "platform/base/CString.h"
#include "platform/ui/framework/CCmdTarget.h"
#include "platform/ui/winapi/uitypes.h"
#include "platform/ui/winapi/windowobjects.h"

class CCreateContext;
class CDataExchange;
class CDC;
class CFont;
class CFrameWnd;
class CMenu;
class CScrollBar;
struct COMPAREITEMSTRUCT;
struct DELETEITEMSTRUCT;
struct DRAWITEMSTRUCT;
struct MEASUREITEMSTRUCT;

// Rectangle that a frame lays its bars out in (WM_SIZEPARENT).
struct AFX_SIZEPARENTPARAMS {
    HDWP hDWP;
    RECT rect;
    SIZE sizeTotal;
    BOOL bStretch;
};

class CWnd;

// The window of a framework object that may be absent: nullptr for a null
// pointer and for an object without a window.
HWND HwndOf(const CWnd* pWnd);

class CWnd : public CCmdTarget, public WindowObject {
    DECLARE_DYNCREATE(CWnd)
public:
    CWnd();
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd = nullptr;
    HWND WindowHandle() const override { return m_hWnd; }
    void SetWindowHandle(HWND hWnd) override { m_hWnd = hWnd; }

    // The window, or nullptr when there is none. Through a pointer that may
    // be null ask HwndOf instead: a member call on a null pointer is undefined.
    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return GetSafeHwnd(); }
    // The framework object of a window; nullptr for a handle that is not a
    // live window.
    static CWnd* FromHandle(HWND hWnd);
    static CWnd* FromHandlePermanent(HWND hWnd);
    // The desktop as a window: its rectangles are the screen's.
    static CWnd* GetDesktopWindow();

    // ---- Creation and destruction -------------------------------------------
    virtual BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                        CWnd* pParentWnd, UINT nID, CCreateContext* pContext = nullptr);
    BOOL CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y,
                  int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam = nullptr);
    BOOL CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, LPVOID lpParam = nullptr);
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    BOOL DestroyWindow() override;

    // ---- Messages -------------------------------------------------------------
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, BOOL bDeep = TRUE,
                                  BOOL bOnlyPerm = FALSE);
    // Runs before a queued input or posted message is dispatched; TRUE
    // keeps it from being dispatched.
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // The platform's default handling of the message being handled.
    LRESULT Default();

    // ---- Family, styles, text --------------------------------------------------
    CWnd* GetParent() const;
    CWnd* SetParent(CWnd* pWndNewParent);
    CWnd* GetOwner() const;
    void SetOwner(CWnd* pOwnerWnd);
    CWnd* GetTopLevelParent() const;
    // The nearest frame window above this one (the frame of a view).
    CFrameWnd* GetParentFrame() const;
    CFrameWnd* GetTopLevelFrame() const;
    CWnd* GetWindow(UINT nCmd) const;
    CWnd* GetDlgItem(int nID) const;
    CWnd* GetDescendantWindow(int nID, BOOL bOnlyPerm = FALSE) const;
    int GetDlgCtrlID() const;
    int SetDlgCtrlID(int nID);
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    BOOL ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    void SetWindowText(LPCSTR lpszString);
    int GetWindowText(LPSTR lpszStringBuf, int nMaxCount) const;
    void GetWindowText(CString& rString) const;
    int GetWindowTextLength() const;

    // ---- Showing, enabling, geometry -------------------------------------------
    BOOL ShowWindow(int nCmdShow);
    BOOL IsWindowVisible() const;
    BOOL EnableWindow(BOOL bEnable = TRUE);
    BOOL IsWindowEnabled() const;
    BOOL IsIconic() const;
    BOOL IsZoomed() const;
    void GetClientRect(LPRECT lpRect) const;
    void GetWindowRect(LPRECT lpRect) const;
    void ClientToScreen(LPPOINT lpPoint) const;
    void ClientToScreen(LPRECT lpRect) const;
    void ScreenToClient(LPPOINT lpPoint) const;
    void ScreenToClient(LPRECT lpRect) const;
    void MapWindowPoints(CWnd* pwndTo, LPPOINT lpPoint, UINT nCount) const;
    void MapWindowPoints(CWnd* pwndTo, LPRECT lpRect) const;
    void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
    void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE);
    BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
    void CenterWindow(CWnd* pAlternateOwner = nullptr);
    void BringWindowToTop();

    // ---- Painting ---------------------------------------------------------------
    // A DC on the window's surface (see ::GetDC), released with ReleaseDC.
    CDC* GetDC();
    CDC* GetWindowDC();
    int ReleaseDC(CDC* pDC);
    CDC* BeginPaint(PAINTSTRUCT* lpPaint);
    void EndPaint(const PAINTSTRUCT* lpPaint);
    void Invalidate(BOOL bErase = TRUE);
    void InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE);
    void ValidateRect(LPCRECT lpRect);
    BOOL GetUpdateRect(LPRECT lpRect, BOOL bErase = FALSE);
    void UpdateWindow();
    BOOL RedrawWindow(LPCRECT lpRectUpdate = nullptr, HRGN hrgnUpdate = nullptr,
                      UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    void ScrollWindow(int xAmount, int yAmount, LPCRECT lpRect = nullptr, LPCRECT lpClipRect = nullptr);

    // ---- Focus, activation, capture ---------------------------------------------
    CWnd* SetFocus();
    static CWnd* GetFocus();
    CWnd* SetActiveWindow();
    static CWnd* GetActiveWindow();
    CWnd* SetCapture();
    static CWnd* GetCapture();

    // ---- Timers -------------------------------------------------------------------
    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer);
    BOOL KillTimer(UINT_PTR nIDEvent);

    // ---- Caret ------------------------------------------------------------------------
    void CreateSolidCaret(int nWidth, int nHeight);
    void CreateGrayCaret(int nWidth, int nHeight);
    void ShowCaret();
    void HideCaret();
    static void SetCaretPos(POINT point);
    static CPoint GetCaretPos();

    // ---- Scroll bars --------------------------------------------------------------
    BOOL SetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, BOOL bRedraw = TRUE);
    BOOL GetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, UINT nMask = SIF_ALL);
    int SetScrollPos(int nBar, int nPos, BOOL bRedraw = TRUE);
    int GetScrollPos(int nBar) const;
    void SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw = TRUE);
    void GetScrollRange(int nBar, LPINT lpMinPos, LPINT lpMaxPos) const;
    // The largest position the bar takes (maximum less page plus one).
    int GetScrollLimit(int nBar);
    void ShowScrollBar(UINT nBar, BOOL bShow = TRUE);
    BOOL EnableScrollBar(int nSBFlags, UINT nArrowFlags = ESB_ENABLE_BOTH);
    // The sibling scroll-bar control standing in for a bar; none here, so
    // the window's own bars are used.
    virtual CScrollBar* GetScrollBarCtrl(int nBar) const;
    // Shows or hides the window's bar (SB_HORZ, SB_VERT or SB_BOTH); the
    // client area changes and the window gets WM_SIZE again.
    void EnableScrollBarCtrl(int nBar, BOOL bEnable = TRUE);

    // ---- Frames and bars ------------------------------------------------------------
    enum RepositionFlags { reposDefault = 0, reposQuery = 1, reposExtra = 2 };
    // Lays out the child bars with ids nIDFirst..nIDLast (each takes its part
    // of the client area through WM_SIZEPARENT) and puts the child
    // nIDLeftOver in what is left.
    void RepositionBars(UINT nIDFirst, UINT nIDLast, UINT nIDLeftOver, UINT nFlag = 0, LPRECT lpRectParam = nullptr,
                        LPCRECT lpRectClient = nullptr, BOOL bStretch = TRUE);

    int MessageBox(LPCSTR lpszText, LPCSTR lpszCaption = nullptr, UINT nType = 0);

    // ---- The menu bar ------------------------------------------------------------------
    // The window's menu (a temporary wrapper unless the program's CMenu owns it).
    CMenu* GetMenu() const;
    BOOL SetMenu(CMenu* pMenu);
    void DrawMenuBar();

    // ---- Dialog items, fonts and data exchange -------------------------------------
    // The text, number and check state of the child window nID (dialogapi.h).
    void SetDlgItemText(int nID, LPCSTR lpszString);
    int GetDlgItemText(int nID, LPSTR lpStr, int nMaxCount) const;
    int GetDlgItemText(int nID, CString& rString) const;
    void SetDlgItemInt(int nID, UINT nValue, BOOL bSigned = TRUE);
    UINT GetDlgItemInt(int nID, BOOL* lpTrans = nullptr, BOOL bSigned = TRUE) const;
    void CheckDlgButton(int nIDButton, UINT nCheck);
    UINT IsDlgButtonChecked(int nIDButton) const;
    void CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton);
    // The id of the checked button of the range; 0 when none is.
    int GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton);
    LRESULT SendDlgItemMessage(int nID, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    CWnd* GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious = FALSE) const;
    CWnd* GetNextDlgGroupItem(CWnd* pWndCtl, BOOL bPrevious = FALSE) const;
    // The dialog keyboard (Tab, Enter, Escape, arrows in a group) for a
    // message meant for this window or one of its children.
    BOOL IsDialogMessage(LPMSG lpMsg);
    void SetFont(CFont* pFont, BOOL bRedraw = TRUE);
    CFont* GetFont() const;
    // Turns the repainting of a control's contents off while it is filled.
    void SetRedraw(BOOL bRedraw = TRUE);

    // The window that a pop-up for pParent belongs to: the nearest window at
    // or above it that is not a child (the main window when pParent is null).
    static CWnd* GetSafeOwner(CWnd* pParent = nullptr, HWND* pWndTop = nullptr);

    // Makes this object the framework object of an existing window, such as
    // a control of a dialog template; the window keeps its class behaviour
    // and this object's message map comes first. FALSE when this object has
    // a window already or hWnd is not a live window.
    BOOL SubclassWindow(HWND hWnd);
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    // Hands the window back to a plain object of the window layer; the window.
    HWND UnsubclassWindow();
    // Called once as this object gets its window (SubclassWindow,
    // SubclassDlgItem, DDX_Control, and CreateEx before WM_CREATE): the
    // window is attached (m_hWnd, FromHandlePermanent) but this object's
    // message map is not in place yet, so what is sent to the window here
    // gets the window class's own handling. Classes set up their window here.
    virtual void PreSubclassWindow();

    // Enables and disables the child controls by the update handlers of
    // their ids along pTarget's command route (the dialog bars' idle
    // update); with bDisableIfNoHndler, push buttons whose command has no
    // handler are disabled (other controls are not).
    void UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);

    // Moves values between the members and the controls (CDataExchange);
    // UpdateData is FALSE when a value failed its check (the user has been
    // told and the control has the focus).
    virtual void DoDataExchange(CDataExchange* pDX);
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    // ---- Overridables -------------------------------------------------------------
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // Called after the last message; windows that delete themselves do it here.
    virtual void PostNcDestroy();
    // A control hears of the notification it sent to its parent first; TRUE
    // when it handled it (ON_NOTIFY_REFLECT).
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    BOOL ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // Walks PreTranslateMessage from the window of the message up to hWndStop.
    static BOOL WalkPreTranslateTree(HWND hWndStop, MSG* pMsg);

    // ---- Message handlers with the platform's default handling -------------------------
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    void OnNcDestroy();
    void OnClose();
    void OnSize(UINT nType, int cx, int cy);
    void OnMove(int x, int y);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnShowWindow(BOOL bShow, UINT nStatus);
    void OnTimer(UINT_PTR nIDEvent);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnRButtonUp(UINT nFlags, CPoint point);
    void OnRButtonDblClk(UINT nFlags, CPoint point);
    void OnMButtonDown(UINT nFlags, CPoint point);
    void OnMButtonUp(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    UINT OnNcHitTest(CPoint point);
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnSetFocus(CWnd* pOldWnd);
    void OnKillFocus(CWnd* pNewWnd);
    void OnCaptureChanged(CWnd* pWnd);
    void OnContextMenu(CWnd* pWnd, CPoint pos);
    void OnWindowPosChanged(WINDOWPOS* lpwndpos);
    void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
    void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    void OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd);
    void OnEnable(BOOL bEnable);
    void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
    void OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu);

    // Owner-drawn controls: what a parent does not handle goes back to the
    // control that asked (its DrawItem, MeasureItem, CompareItem, DeleteItem).
    void OnDrawItem(int nIDCtl, DRAWITEMSTRUCT* lpDrawItemStruct);
    void OnMeasureItem(int nIDCtl, MEASUREITEMSTRUCT* lpMeasureItemStruct);
    int OnCompareItem(int nIDCtl, COMPAREITEMSTRUCT* lpCompareItemStruct);
    void OnDeleteItem(int nIDCtl, DELETEITEMSTRUCT* lpDeleteItemStruct);

protected:
    // Makes the window from a filled CREATESTRUCT (after PreCreateWindow).
    BOOL CreateFromStruct(CREATESTRUCT& cs);
    // Gives an owner-draw message or a control's scroll message to the
    // control it is about; TRUE when the control took it.
    BOOL ReflectToControl(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // Tells the window's class behaviour that this object now handles it.
    void AttachClassProc();
    // PreSubclassWindow with the window's messages kept from the message
    // map; FALSE when the window did not survive it.
    BOOL CallPreSubclassWindow();

    DECLARE_MESSAGE_MAP()
};

#include "platform/ui/framework/wndmsgmap.h"
#include "platform/ui/framework/ctlmsgmap.h"

#pragma once

// The framework's control bar: a child window along an edge of a frame
// (toolbars, status bars, dialog bars, the resizable docking bars) that
// takes its part of the frame's client area when the frame lays itself out,
// brings the states of its commands up to date at idle time, and, when it
// may dock, sits in one of the frame's dock bars or floats in a small frame
// window of its own.
//
// A bar that is a direct child of its frame (a status bar) takes its strip
// of the client area itself (WM_SIZEPARENT); a docked bar is laid out by
// its dock bar. Bars with a gripper (CBRS_GRIPPER) are dragged by it to
// another edge or out of the frame (floating); Ctrl held while dragging
// never docks. A double click on the gripper floats the bar, and a double
// click on the floating frame's caption docks it again where it was.
// Pressing the right button on a bar asks its parents for their context
// menu (WM_CONTEXTMENU with the bar and the screen point). Commands,
// notifications and owner-drawing requests from the bar's controls that
// the bar does not handle go on to its owner (the frame).
//
// Kept: the CBRS_ styles, EnableDocking, IsFloating, IsVisible,
// GetDockingFrame, CalcFixedLayout and CalcDynamicLayout, borders and
// gripper, idle-time updates through OnUpdateCmdUI with the docking frame
// as target, auto-deletion.
// Left out: delayed showing as a separate state (ShowControlBar's delay
// only delays the frame's layout), in-place activation, tool tips of the
// bar itself (the toolbars show their own).

#include "platform/ui/framework/CWnd.h"

class CDockBar;
class CFrameWnd;

// ---- Bar styles (m_dwStyle) ---------------------------------------------------------
inline constexpr DWORD CBRS_ALIGN_LEFT = 0x1000;
inline constexpr DWORD CBRS_ALIGN_TOP = 0x2000;
inline constexpr DWORD CBRS_ALIGN_RIGHT = 0x4000;
inline constexpr DWORD CBRS_ALIGN_BOTTOM = 0x8000;
inline constexpr DWORD CBRS_ALIGN_ANY = 0xF000;
inline constexpr DWORD CBRS_BORDER_LEFT = 0x0100;
inline constexpr DWORD CBRS_BORDER_TOP = 0x0200;
inline constexpr DWORD CBRS_BORDER_RIGHT = 0x0400;
inline constexpr DWORD CBRS_BORDER_BOTTOM = 0x0800;
inline constexpr DWORD CBRS_BORDER_ANY = 0x0F00;
inline constexpr DWORD CBRS_TOOLTIPS = 0x0010;
inline constexpr DWORD CBRS_FLYBY = 0x0020;
inline constexpr DWORD CBRS_FLOAT_MULTI = 0x0040;
inline constexpr DWORD CBRS_BORDER_3D = 0x0080;
inline constexpr DWORD CBRS_HIDE_INPLACE = 0x0008;
inline constexpr DWORD CBRS_SIZE_DYNAMIC = 0x0004;
inline constexpr DWORD CBRS_SIZE_FIXED = 0x0002;
inline constexpr DWORD CBRS_FLOATING = 0x0001;
inline constexpr DWORD CBRS_GRIPPER = 0x00400000;
inline constexpr DWORD CBRS_ORIENT_HORZ = CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM;
inline constexpr DWORD CBRS_ORIENT_VERT = CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT;
inline constexpr DWORD CBRS_ORIENT_ANY = CBRS_ORIENT_HORZ | CBRS_ORIENT_VERT;
inline constexpr DWORD CBRS_ALL = 0x0040FFFF;
inline constexpr DWORD CBRS_NOALIGN = 0x00000000;
inline constexpr DWORD CBRS_LEFT = CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT;
inline constexpr DWORD CBRS_TOP = CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM;
inline constexpr DWORD CBRS_RIGHT = CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT;
inline constexpr DWORD CBRS_BOTTOM = CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP;

// ---- CalcDynamicLayout modes ----------------------------------------------------------
inline constexpr DWORD LM_STRETCH = 0x01;
inline constexpr DWORD LM_HORZ = 0x02;
inline constexpr DWORD LM_MRUWIDTH = 0x04;
inline constexpr DWORD LM_HORZDOCK = 0x08;
inline constexpr DWORD LM_VERTDOCK = 0x10;
inline constexpr DWORD LM_LENGTHY = 0x20;
inline constexpr DWORD LM_COMMIT = 0x40;

// ---- The framework's bar ids ---------------------------------------------------------
inline constexpr UINT AFX_IDW_CONTROLBAR_FIRST = 0xE800;
inline constexpr UINT AFX_IDW_CONTROLBAR_LAST = 0xE8FF;
inline constexpr UINT AFX_IDW_DOCKBAR_TOP = 0xE81B;
inline constexpr UINT AFX_IDW_DOCKBAR_LEFT = 0xE81C;
inline constexpr UINT AFX_IDW_DOCKBAR_RIGHT = 0xE81D;
inline constexpr UINT AFX_IDW_DOCKBAR_BOTTOM = 0xE81E;
inline constexpr UINT AFX_IDW_DOCKBAR_FLOAT = 0xE81F;

class CControlBar : public CWnd {
    DECLARE_DYNAMIC(CControlBar)
public:
    ~CControlBar() override;

    // The sides (CBRS_ALIGN_...) the bar may dock at; 0 keeps it floating.
    void EnableDocking(DWORD dwDockStyle);
    DWORD GetBarStyle() const { return m_dwStyle; }
    void SetBarStyle(DWORD dwStyle);
    BOOL IsFloating() const;
    // Shown (a floating bar: shown in its floating frame).
    BOOL IsVisible() const;
    // Lies along the top or bottom edge (or floats in that shape).
    BOOL IsHorz() const;
    // The frame the bar belongs to and docks in.
    CFrameWnd* GetDockingFrame() const;
    virtual BOOL IsDockBar() const { return FALSE; }

    // The bar's size: along the whole edge (bStretch) or as its content
    // needs, laid out horizontally (bHorz) or vertically.
    virtual CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz);
    // The size for a length (-1: the bar's own) and an LM_ mode.
    virtual CSize CalcDynamicLayout(int nLength, DWORD nMode);
    // Whether the bar takes the length of its dock row that the other bars
    // leave (the resizable docking bars do).
    virtual BOOL FillsDockRow() const { return FALSE; }

    virtual void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) = 0;
    virtual void DoPaint(CDC* pDC);
    virtual void DrawBorders(CDC* pDC, CRect& rect);
    virtual void DrawGripper(CDC* pDC, const CRect& rect);
    // The client rectangle less the borders and the gripper.
    virtual void CalcInsideRect(CRect& rect, BOOL bHorz) const;
    // Where the gripper lies in the client area; empty when there is none.
    CRect GetGripperRect() const;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    DWORD m_dwStyle = 0;
    DWORD m_dwDockStyle = 0;
    CFrameWnd* m_pDockSite = nullptr;
    CDockBar* m_pDockBar = nullptr;
    BOOL m_bAutoDelete = FALSE;
    int m_cxLeftBorder = 2;
    int m_cxRightBorder = 2;
    int m_cyTopBorder = 2;
    int m_cyBottomBorder = 2;

    // Where the bar was docked last (to dock it back after floating) and
    // where it floated last.
    UINT m_nMRUDockBarID = 0;
    int m_nMRURow = 0;
    int m_nMRUPos = 0;
    CPoint m_ptMRUFloatPos{CW_USEDEFAULT, CW_USEDEFAULT};

protected:
    CControlBar();
    void PostNcDestroy() override;

    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnRButtonUp(UINT nFlags, CPoint point);
    void OnCaptureChanged(CWnd* pWnd);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};

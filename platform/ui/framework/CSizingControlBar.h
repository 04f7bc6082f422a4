#pragma once

// The resizable docking bar of the small MFC add-on of the same name: a
// control bar that keeps one size per shape (docked along the top or
// bottom, docked at the left or right, floating) and lets the user change
// them by dragging its inner edge (docked) or the edges of its floating
// frame. Docked, it fills its dock row along the edge; it shows a gripper
// with its title and a close box (which hides it) around its client area,
// so the program's children fill the client area alone. The sizes are kept
// in the application profile.
//
// Profile layout (LoadState, SaveState), section "<profile>-SCBar-<bar id>":
// "sizeHorzCX", "sizeHorzCY", "sizeVertCX", "sizeVertCY", "sizeFloatCX",
// "sizeFloatCY" (pixels); values read back are kept between the bar's
// minimum sizes and 4096.
//
// Kept: Create with a default size and a gripper, the three sizes and their
// minimums, IsHorzDocked/IsVertDocked, dragging the gripper to dock or
// float, the sizing edge, the close box, SCBS_SIZECHILD (the one child
// fills the client area), LoadState/SaveState and the frame-wide
// GlobalLoadState/GlobalSaveState.
// Left out: sizing the edges between two resizable bars of one row (they
// share the row equally), the add-on's look themes.

#include "platform/ui/framework/CControlBar.h"

// The bar's own styles (SetSCBStyle).
inline constexpr DWORD SCBS_SIZECHILD = 0x00000001;

class CSizingControlBar : public CControlBar {
    DECLARE_DYNAMIC(CSizingControlBar)
public:
    CSizingControlBar();
    ~CSizingControlBar() override;

    virtual BOOL Create(LPCSTR lpszWindowName, CWnd* pParentWnd, CSize sizeDefault, BOOL bHasGripper, UINT nID,
                        DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP);
    virtual BOOL Create(LPCSTR lpszWindowName, CWnd* pParentWnd, UINT nID,
                        DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP);

    BOOL IsHorzDocked() const;
    BOOL IsVertDocked() const;
    void SetSCBStyle(DWORD dwSCBStyle) { m_dwSCBStyle = dwSCBStyle; }
    DWORD GetSCBStyle() const { return m_dwSCBStyle; }

    virtual void LoadState(LPCSTR lpszProfileName);
    virtual void SaveState(LPCSTR lpszProfileName);
    // Every resizable bar of the frame.
    static void GlobalLoadState(CFrameWnd* pFrame, LPCSTR lpszProfileName);
    static void GlobalSaveState(CFrameWnd* pFrame, LPCSTR lpszProfileName);

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    CSize CalcDynamicLayout(int nLength, DWORD nMode) override;
    BOOL FillsDockRow() const override { return TRUE; }
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    void DoPaint(CDC* pDC) override;

    // Where the gripper, its close box and the sizing edge lie, in the
    // bar's window coordinates (empty when there is none).
    CRect GripperRect() const;
    CRect CloseBoxRect() const;
    CRect EdgeRect() const;

    CSize m_szHorz;
    CSize m_szVert;
    CSize m_szFloat;
    CSize m_szMinHorz{33, 32};
    CSize m_szMinVert{33, 32};
    CSize m_szMinFloat{37, 32};
    BOOL m_bHasGripper = TRUE;
    DWORD m_dwSCBStyle = 0;

    static constexpr int kGripper = 18;
    static constexpr int kEdge = 5;
    static constexpr int kMargin = 2;

protected:
    // The room the gripper and the edge take around the client area now.
    RECT Insets() const;
    void UpdateInsets();
    // Paints the gripper and the edge over the whole window; FALSE when the
    // bar is not docked (it has neither then).
    BOOL PaintNonClient(HDC hdc, int cx, int cy);
    // The side of the frame the bar is docked at (CBRS_ALIGN_...), 0 floating.
    DWORD DockedSide() const;

    UINT OnNcHitTest(CPoint point);
    LRESULT OnNcLButtonDown(WPARAM wParam, LPARAM lParam);
    LRESULT OnNcLButtonDblClk(WPARAM wParam, LPARAM lParam);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnCaptureChanged(CWnd* pWnd);
    void OnSize(UINT nType, int cx, int cy);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    int OnCreate(LPCREATESTRUCT lpCreateStruct);

    // Sizing by the edge: where it started and the size then.
    bool m_sizing = false;
    CPoint m_sizeStart;
    CSize m_sizeAtStart;

    DECLARE_MESSAGE_MAP()
};

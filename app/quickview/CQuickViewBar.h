#pragma once

// The quick-view bar: a dialog bar of the main frame (template 102, bar id
// 103) that shows an overview of the active map, the target view's overview
// bitmap of the whole map, with an animated frame over the part of the map
// that the map window shows. Clicking into the overview beside the frame
// centres the frame (and the map window) on the click; dragging the frame
// moves it, and the map window follows when the button is released (Escape
// or the right button puts the frame back and leaves the map where it was).
// The frame never leaves the part of the overview that the bitmap covers.
// Its animation ticks only while the overview can be seen (the bar shown,
// the main window neither hidden nor minimised).
//
// The bitmap belongs to the view (QuickViewTarget); the bar keeps only
// where it shows it. The views reach the bar as their QuickViewPanel, the
// main frame sets its target (SetView). The bar's overview area is the
// dialog's static control 1017; its zoom buttons 150 and 151 send their
// commands to the frame.
//
// The drag runs as states of the bar's own mouse and key messages while it
// holds the capture (and the keyboard focus, for Escape), with the cursor
// confined so that the frame cannot leave the bitmap's part.

#include "app/quickview/QuickViewPanel.h"
#include "app/quickview/QuickViewTarget.h"

#include "platform/base/CPoint.h"
#include "platform/base/CRect.h"
#include "platform/ui/framework/CDialogBar.h"
#include "platform/ui/framework/CStatic.h"

class CDC;
class CView;

// The overview control of the bar's template (102) and the zoom buttons'
// icons.
inline constexpr UINT IDC_QUICKVIEW_OVERVIEW = 1017;
inline constexpr UINT IDI_QUICKVIEW_ZOOM_IN = 171;
inline constexpr UINT IDI_QUICKVIEW_ZOOM_OUT = 172;
// The animation timer and its tick.
inline constexpr UINT_PTR QUICKVIEW_TIMER = 1;
inline constexpr UINT QUICKVIEW_TICK_MS = 100;

class CQuickViewBar : public CDialogBar, public QuickViewPanel {
    DECLARE_DYNAMIC(CQuickViewBar)
public:
    CQuickViewBar();
    ~CQuickViewBar() override;

    // One-time set-up of the overview area, the timer and the frame image;
    // nothing once done (the limit rectangle is no longer empty).
    void InitOverview() override;
    // Makes the view (or none) the target; a view with an overview bitmap
    // gets its frame and limit. The bar repaints.
    void SetView(CView* pView);
    CView* GetView() const { return m_pView; }
    // Moves the frame to the rectangle (overview pixels), shifted back into
    // the limit when it sticks out.
    void SetViewRect(const CRect& rect) override;
    CRect GetOverviewRect() override { return m_rcOverview; }
    CRect GetFrameRect() const { return m_rcFrame; }
    CRect GetLimitRect() const { return m_rcLimit; }
    BOOL IsDragging() const { return m_bDragging; }
    // The pattern step of the animated frame, shared by the program.
    static int GetPatternStep();
    // Starts or stops the animation's timer as the overview can be seen or
    // not: the overview set up and the bar shown over a main window that is
    // neither hidden nor minimised. Later: once the window messages being
    // handled (a show or hide) have taken effect.
    void UpdateAnimation();
    void UpdateAnimationLater();

    // Painting: the target's overview bitmap at the overview's top-left,
    // and the animated frame (kept inside the overview).
    void DrawOverviewBitmap(CDC* pDC);
    void DrawViewportFrame(CDC* pDC, const CRect& frame, const CRect& overview);

    // ---- fields ---------------------------------------------------------------
    CStatic m_wndOverview;
    CRect m_rcOverview{0, 0, 0, 0};
    CRect m_rcFrame{0, 0, 0, 0};
    CRect m_rcLimit{0, 0, 0, 0};
    CView* m_pView = nullptr;
    // Whether the bar window has the visible style, since its last move.
    int m_bVisible = 1;

    void OnPaint();
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnCaptureChanged(CWnd* pWnd);
    void OnTimer(UINT_PTR nIDEvent);
    void OnClose();
    void OnDestroy();
    void OnWindowPosChanged(WINDOWPOS* lpwndpos);
    void OnShowWindow(BOOL bShow, UINT nStatus);
    LRESULT OnUpdateAnimation(WPARAM wParam, LPARAM lParam);

protected:
    // The target while its window lives: a view that is gone (its map
    // closed before another view became the target) is no target.
    QuickViewTarget* Target() const;
    // Shifts the frame, keeping its size, so that it lies inside the limit
    // (right and bottom edges first).
    void ShiftFrameIntoLimit();
    // Centres the frame on the point, keeping its size, inside the limit.
    void CentreFrameOn(CPoint point);
    // The view's window to the frame's place.
    void ScrollTargetToFrame();
    // The bitmap and the frame on a client DC.
    void RepaintOverview();
    void BeginDrag(CPoint point);
    // Ends the drag: with bDrop the frame stays where it is and the view
    // follows, otherwise the frame returns to where the drag began.
    void EndDrag(BOOL bDrop);

    BOOL m_bDragging = FALSE;
    CPoint m_ptPress{0, 0};
    CRect m_rcDragStart{0, 0, 0, 0};
    // Where the pointer may go during the drag, in client coordinates
    // (right and bottom exclusive).
    CRect m_rcConfine{0, 0, 0, 0};
    HWND m_hWndFocusBeforeDrag = nullptr;
    HWND m_hWndView = nullptr;
    BOOL m_bAnimating = FALSE;

    DECLARE_MESSAGE_MAP()
};

#pragma once

// The small frame a floating control bar stands in: a tool window owned by
// the bar's frame, with a caption of its own (the bar's title and a close
// box) and a dock bar holding the one bar. Dragging the caption moves the
// bar (and docks it when it is dropped on an edge of the frame where it
// may dock, unless Ctrl is held); a double click on the caption docks it
// where it was docked last; the close box hides the bar. A bar that fills
// its dock row (a resizable docking bar) can be resized by the frame's
// right and bottom edges.
//
// Internal to the framework's docking (CFrameWnd::FloatControlBar).

#include "platform/ui/framework/CDockBar.h"
#include "platform/ui/framework/CWnd.h"

class CFrameWnd;

class CMiniDockFrameWnd : public CWnd {
    DECLARE_DYNAMIC(CMiniDockFrameWnd)
public:
    CMiniDockFrameWnd();
    ~CMiniDockFrameWnd() override;

    // Makes the floating frame at a screen point, hidden.
    BOOL Create(CFrameWnd* pParent, CPoint point);
    // The bar it holds, or nullptr.
    CControlBar* GetBar() const;
    // Sizes the frame to its bar and shows or hides it with the bar.
    void RecalcLayout();
    CRect CaptionRect() const;
    CRect CloseBoxRect() const;

    static constexpr int kCaptionHeight = 16;
    static constexpr int kBorder = 3;

    CDockBar m_wndDockBar;
    CFrameWnd* m_pDockSite = nullptr;

protected:
    void PostNcDestroy() override;

    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnCaptureChanged(CWnd* pWnd);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnClose();
    LRESULT OnCheckEmpty(WPARAM wParam, LPARAM lParam);

    // Resizing by an edge: the edge being dragged and where it started.
    enum class Edge { none, right, bottom, corner };
    Edge EdgeAt(CPoint point) const;
    Edge m_resizing = Edge::none;
    CPoint m_resizeStart;
    CSize m_resizeStartSize;

    DECLARE_MESSAGE_MAP()

public:
    // Posted to the floating frame when its bar went; it goes too once empty.
    static constexpr UINT WM_CHECKEMPTY = 0x037A;
};

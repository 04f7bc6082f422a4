#pragma once

// The framework's scrolling view: a view larger than its window, with the
// window's scroll bars over its total size and the line and page steps of
// each axis (m_lineDev, m_pageDev). Scroll messages become OnScroll, which
// turns the code into a change of position with those steps and calls
// OnScrollBy; OnScrollBy clamps the change to the bars' limits, moves the
// window's pixels and the bars' positions. Views that keep their own map of
// the world override OnScrollBy (and the bars) and use the steps alone.
//
// Kept: SetScrollSizes with MM_TEXT sizes (defaults: a page a tenth of the
// total, a line a tenth of the page), UpdateBars on resizing (only for a
// view that set its sizes), GetScrollPosition, ScrollToPosition,
// GetDeviceScrollSizes, OnScroll, OnScrollBy, the viewport origin in
// OnPrepareDC, ResizeParentToFit, and the mouse wheel: each notch
// (WHEEL_DELTA) scrolls three lines, or as many as make a tenth of the page
// when the lines are shorter (a map view's lines can be a pixel), at most a
// page, on the vertical bar, or
// on the horizontal one with Shift held or when it is the only bar. The
// wheel scrolls as the bar's arrows do: line scroll messages to the view,
// then SB_ENDSCROLL, so views that follow their bars at the end of a scroll
// follow the wheel too. The keyboard scrolls the same way: the arrow keys
// by lines (as far as a notch of one line), Page Up and Page Down by a page,
// Home and End to the top and the bottom; other keys go on to CView.
// Left out: other mapping modes than MM_TEXT for the sizes, scale-to-fit,
// centring, the desktop's wheel setting (three lines a notch, its default).

#include "platform/ui/framework/CView.h"

class CScrollView : public CView {
    DECLARE_DYNAMIC(CScrollView)
public:
    static const SIZE sizeDefault;

    void SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage = sizeDefault,
                        const SIZE& sizeLine = sizeDefault);
    CPoint GetScrollPosition() const;
    CPoint GetDeviceScrollPosition() const;
    CSize GetTotalSize() const { return m_totalLog; }
    void GetDeviceScrollSizes(int& nMapMode, SIZE& sizeTotal, SIZE& sizePage, SIZE& sizeLine) const;
    void ScrollToPosition(POINT pt);
    void ResizeParentToFit(BOOL bShrinkOnly = TRUE);

    // A scroll code (the horizontal one in the low byte, the vertical one
    // in the high byte; 0xFF for none) and position; TRUE when it scrolled.
    virtual BOOL OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll = TRUE);
    virtual BOOL OnScrollBy(CSize sizeScroll, BOOL bDoScroll = TRUE);
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;

    // Shows, hides and sizes the bars for the client area and total size.
    void UpdateBars();

    int m_nMapMode = 0;
    CSize m_totalLog;
    CSize m_totalDev;
    CSize m_pageDev;
    CSize m_lineDev;
    BOOL m_bCenter = FALSE;
    BOOL m_bInsideUpdate = FALSE;

protected:
    CScrollView();

    void ScrollToDevicePosition(POINT ptDev);

    void OnSize(UINT nType, int cx, int cy);
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);

    // The client area of cx by cy without the bars the window has now.
    CSize ClientAreaWithoutBars(int cx, int cy) const;
    // What a document of `document` device pixels leaves of the client area
    // `full` (without bars): a bar where the document is wider or higher, a
    // bar that comes taking room from the other axis.
    static CSize ClientAreaBesideBars(CSize full, CSize document);

    // The whole notches (WHEEL_DELTA) that `rest`, wheel movement short of a
    // notch kept from before, makes with zDelta; what is short of a notch
    // stays in `rest` for the next turn.
    static int TakeWholeNotches(int& rest, short zDelta);

    BOOL m_bSizesSet = FALSE;

private:
    // Whether the bar (SB_HORZ or SB_VERT) is there to scroll with.
    bool HasScrollBar(int nBar) const;
    // nCount scroll messages of nCode to the view for the bar, then
    // SB_ENDSCROLL.
    void SendScroll(int nBar, WORD nCode, int nCount);

    int m_nWheelRest = 0; // wheel movement short of a whole notch

    DECLARE_MESSAGE_MAP()
};

#pragma once

// The framework's scroll-bar control. The control's behaviour is the
// platform's "ScrollBar" class (ScrollBarControl); the parent hears of the
// user's presses as WM_HSCROLL/WM_VSCROLL with this control.
//
// Kept: Create, Get/SetScrollPos, Get/SetScrollRange, ShowScrollBar,
// EnableScrollBar, Get/SetScrollInfo, GetScrollLimit.
// Left out: size boxes.

#include "platform/ui/framework/CWnd.h"
#include "platform/ui/winapi/dialogtypes.h"

class CScrollBar : public CWnd {
    DECLARE_DYNAMIC(CScrollBar)
public:
    CScrollBar() = default;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    int GetScrollPos() const;
    int SetScrollPos(int nPos, BOOL bRedraw = TRUE);
    void GetScrollRange(LPINT lpMinPos, LPINT lpMaxPos) const;
    void SetScrollRange(int nMinPos, int nMaxPos, BOOL bRedraw = TRUE);
    void ShowScrollBar(BOOL bShow = TRUE);
    BOOL EnableScrollBar(UINT nArrowFlags = ESB_ENABLE_BOTH);
    BOOL SetScrollInfo(LPSCROLLINFO lpScrollInfo, BOOL bRedraw = TRUE);
    BOOL GetScrollInfo(LPSCROLLINFO lpScrollInfo, UINT nMask = SIF_ALL);
    // The largest position the bar takes (maximum less page plus one).
    int GetScrollLimit();
};

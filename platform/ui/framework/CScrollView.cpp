/*
 * Shows a document larger than its window by scrolling it with two bars. The scroll position is
 * stored in the bars alone; painting, clamping and resizing all read it from there. Bar messages,
 * wheel and keys come together in OnHScroll and OnVScroll, pass through OnScroll, which turns a
 * code into a distance, and end in OnScrollBy, which clamps and moves. UpdateBars decides which
 * bars are needed whenever the sizes or the window change, and does nothing until SetScrollSizes
 * has been called.
 */
#include "platform/ui/framework/CScrollView.h"

#include "platform/ui/framework/CFrameWnd.h"
#include "platform/ui/framework/CScrollBar.h"
#include "platform/gdi/framework/CDC.h"
#include "platform/ui/winapi/windowapi.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

IMPLEMENT_DYNAMIC(CScrollView, CView)

BEGIN_MESSAGE_MAP(CScrollView, CView)
    ON_WM_SIZE()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_WM_MOUSEWHEEL()
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

namespace {

constexpr int kWheelDelta = 120;    // one notch of the wheel
constexpr int kWheelScrollLines = 3; // lines a notch scrolls
// A notch scrolls at least this share of the page, so that a view whose
// lines are a pixel or two still moves visibly.
constexpr int kWheelPageShare = 10;

// The line scroll messages that move `steps` steps of `linesPerStep` lines
// each, a step being at least a tenth of the page, and all of them at most
// a page.
int LineMessages(int steps, int linesPerStep, int line, int page)
{
    // Without usable sizes there is nothing to measure against, so the plain line count is used.
    if (line <= 0 || page <= 0)
        return steps * linesPerStep;
    // With 3 lines a step and a page of 200, a line of 20 gives a step of 60 pixels, while a line
    // of 1 gives 20, a tenth of the page.
    const int step = std::max(linesPerStep * line, page / kWheelPageShare);
    // Rounded up to whole lines, so that a step is not cut short; 64 bits keep a large step count
    // from overflowing.
    const long long lines = (static_cast<long long>(steps) * step + line - 1) / line;
    // Five steps of 60 pixels make 15 lines of 20, cut to the 10 that fit a page of 200. The inner
    // max keeps the upper bound from falling below 1 when a line is taller than the page, which
    // std::clamp does not allow.
    return static_cast<int>(std::clamp<long long>(lines, 1, std::max(page / line, 1)));
}

} // namespace

const SIZE CScrollView::sizeDefault = {0, 0};

CScrollView::CScrollView() = default;

void CScrollView::SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage, const SIZE& sizeLine)
{
    m_nMapMode = nMapMode;
    m_totalLog = sizeTotal;
    // Only pixels (MM_TEXT) are kept for the sizes here.
    m_totalDev = sizeTotal;
    m_pageDev = sizePage;
    m_lineDev = sizeLine;
    // Heights may come in negative, as in mapping modes where y grows upwards; the scrolling
    // arithmetic needs them positive.
    if (m_totalDev.cy < 0)
        m_totalDev.cy = -m_totalDev.cy;
    if (m_pageDev.cy < 0)
        m_pageDev.cy = -m_pageDev.cy;
    if (m_lineDev.cy < 0)
        m_lineDev.cy = -m_lineDev.cy;
    // A size of zero means a tenth of the next larger one: a total of 2000 gives a page of 200 and
    // a line of 20. Pages have to be filled in first because lines are derived from them.
    if (m_pageDev.cx == 0)
        m_pageDev.cx = m_totalDev.cx / 10;
    if (m_pageDev.cy == 0)
        m_pageDev.cy = m_totalDev.cy / 10;
    if (m_lineDev.cx == 0)
        m_lineDev.cx = m_pageDev.cx / 10;
    if (m_lineDev.cy == 0)
        m_lineDev.cy = m_pageDev.cy / 10;
    m_bSizesSet = TRUE;
    // Sizes may be set before the window exists; OnSize then brings the bars up to date.
    if (m_hWnd) {
        UpdateBars();
        Invalidate(TRUE);
    }
}

CPoint CScrollView::GetScrollPosition() const
{
    return GetDeviceScrollPosition();
}

CPoint CScrollView::GetDeviceScrollPosition() const
{
    return CPoint(GetScrollPos(SB_HORZ), GetScrollPos(SB_VERT));
}

void CScrollView::GetDeviceScrollSizes(int& nMapMode, SIZE& sizeTotal, SIZE& sizePage, SIZE& sizeLine) const
{
    nMapMode = m_nMapMode;
    sizeTotal = m_totalDev;
    sizePage = m_pageDev;
    sizeLine = m_lineDev;
}

void CScrollView::ScrollToPosition(POINT pt)
{
    ScrollToDevicePosition(pt);
}

void CScrollView::ScrollToDevicePosition(POINT ptDev)
{
    int xOrig = GetScrollPos(SB_HORZ);
    SetScrollPos(SB_HORZ, ptDev.x);
    int yOrig = GetScrollPos(SB_VERT);
    SetScrollPos(SB_VERT, ptDev.y);
    // The positions are read back because a bar may clamp what it was given, and the contents must
    // move by the real change. From 100, asking for 500 with a limit of 300 scrolls the window by
    // -200.
    ScrollWindow(xOrig - GetScrollPos(SB_HORZ), yOrig - GetScrollPos(SB_VERT));
}

void CScrollView::ResizeParentToFit(BOOL bShrinkOnly)
{
    CFrameWnd* frame = GetParentFrame();
    if (!frame || !m_bSizesSet)
        return;
    CRect client;
    GetClientRect(&client);
    CRect frameRect;
    frame->GetWindowRect(&frameRect);
    // The frame changes by whatever the client area lacks or has over: a total of 500 in a client
    // of 300 widens a 320 frame to 520. With bShrinkOnly, growth is cut to 0.
    int dx = m_totalDev.cx - client.Width();
    int dy = m_totalDev.cy - client.Height();
    if (bShrinkOnly) {
        dx = std::min(dx, 0);
        dy = std::min(dy, 0);
    }
    frame->SetWindowPos(nullptr, 0, 0, frameRect.Width() + dx, frameRect.Height() + dy,
                        SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Adds back the room taken by the bars now showing, so the choice of bars does not depend on which
// ones are already there.
CSize CScrollView::ClientAreaWithoutBars(int cx, int cy) const
{
    const DWORD style = GetStyle();
    return CSize(cx + ((style & WS_VSCROLL) ? ::GetSystemMetrics(SM_CXVSCROLL) : 0),
                 cy + ((style & WS_HSCROLL) ? ::GetSystemMetrics(SM_CYHSCROLL) : 0));
}

// One bar takes room from the other direction and can make the second bar necessary. With 17-pixel
// bars, a 250 by 190 document in a 200 by 200 area needs a horizontal bar; that leaves 183 of
// height, so a vertical one follows and 183 by 183 remains.
CSize CScrollView::ClientAreaBesideBars(CSize full, CSize document)
{
    const int barWidth = ::GetSystemMetrics(SM_CXVSCROLL);
    const int barHeight = ::GetSystemMetrics(SM_CYHSCROLL);
    bool horizontal = document.cx > full.cx;
    bool vertical = document.cy > full.cy;
    if (horizontal && !vertical)
        vertical = document.cy > full.cy - barHeight;
    if (vertical && !horizontal)
        horizontal = document.cx > full.cx - barWidth;
    return CSize(full.cx - (vertical ? barWidth : 0), full.cy - (horizontal ? barHeight : 0));
}

void CScrollView::UpdateBars()
{
    // A view that never gave its sizes keeps its bars itself.
    if (m_bInsideUpdate || !m_bSizesSet || !m_hWnd)
        return;
    // Showing or hiding a bar resizes the client area, and OnSize would call back in here; the
    // flag stops that recursion.
    m_bInsideUpdate = TRUE;

    CRect client;
    GetClientRect(&client);
    const CSize full = ClientAreaWithoutBars(client.Width(), client.Height());
    const CSize visible = ClientAreaBesideBars(full, m_totalDev);
    // The axes are crossed on purpose: a horizontal bar takes height and a vertical one takes
    // width.
    const bool needH = visible.cy < full.cy;
    const bool needV = visible.cx < full.cx;

    CPoint pos = GetDeviceScrollPosition();
    pos.x = ClampByValue(pos.x, 0, std::max(m_totalDev.cx - visible.cx, 0));
    pos.y = ClampByValue(pos.y, 0, std::max(m_totalDev.cy - visible.cy, 0));
    if (!needH)
        pos.x = 0;
    if (!needV)
        pos.y = 0;
    // Done before the ranges change. A smaller range could pull the position back by itself, and
    // the contents would then not move with it.
    ScrollToDevicePosition(pos);

    EnableScrollBarCtrl(SB_HORZ, needH);
    if (needH) {
        // The range includes both ends, hence the total less one. A total of 1000 with 400 visible
        // gives 0 to 999 and a largest position of 600. SIF_POS is left out, so the position set
        // above stays.
        SCROLLINFO info{sizeof(SCROLLINFO), SIF_PAGE | SIF_RANGE, 0, m_totalDev.cx - 1,
                        static_cast<UINT>(visible.cx), 0, 0};
        SetScrollInfo(SB_HORZ, &info, TRUE);
    }
    EnableScrollBarCtrl(SB_VERT, needV);
    if (needV) {
        SCROLLINFO info{sizeof(SCROLLINFO), SIF_PAGE | SIF_RANGE, 0, m_totalDev.cy - 1,
                        static_cast<UINT>(visible.cy), 0, 0};
        SetScrollInfo(SB_VERT, &info, TRUE);
    }
    m_bInsideUpdate = FALSE;
}

// The low byte of the code is the horizontal action and the high byte the vertical one; a byte
// that matches no case leaves its axis alone. With bDoScroll FALSE nothing moves, and the result
// tells whether it would.
BOOL CScrollView::OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll)
{
    int x = GetScrollPos(SB_HORZ);
    int xOrig = x;
    switch (LOBYTE(nScrollCode)) {
    case SB_TOP: x = 0; break;
    // Stands for the far end; OnScrollBy cuts it to the bar's limit.
    case SB_BOTTOM: x = INT_MAX; break;
    case SB_LINEUP: x -= m_lineDev.cx; break;
    case SB_LINEDOWN: x += m_lineDev.cx; break;
    case SB_PAGEUP: x -= m_pageDev.cx; break;
    case SB_PAGEDOWN: x += m_pageDev.cx; break;
    // The view follows the thumb while it is dragged, so the position sent on release needs no
    // case of its own.
    case SB_THUMBTRACK: x = static_cast<int>(nPos); break;
    default: break;
    }

    int y = GetScrollPos(SB_VERT);
    int yOrig = y;
    switch (HIBYTE(nScrollCode)) {
    case SB_TOP: y = 0; break;
    case SB_BOTTOM: y = INT_MAX; break;
    case SB_LINEUP: y -= m_lineDev.cy; break;
    case SB_LINEDOWN: y += m_lineDev.cy; break;
    case SB_PAGEUP: y -= m_pageDev.cy; break;
    case SB_PAGEDOWN: y += m_pageDev.cy; break;
    case SB_THUMBTRACK: y = static_cast<int>(nPos); break;
    default: break;
    }

    // Taken in 64 bits and then clamped, so that a far target cannot overflow the subtraction.
    long long dx = static_cast<long long>(x) - xOrig;
    long long dy = static_cast<long long>(y) - yOrig;
    BOOL result = OnScrollBy(CSize(static_cast<int>(std::clamp<long long>(dx, INT_MIN, INT_MAX)),
                                   static_cast<int>(std::clamp<long long>(dy, INT_MIN, INT_MAX))),
                             bDoScroll);
    // Paints at once, so that the uncovered strip does not lag behind during a drag or a run of
    // line messages.
    if (result && bDoScroll)
        UpdateWindow();
    return result;
}

BOOL CScrollView::OnScrollBy(CSize sizeScroll, BOOL bDoScroll)
{
    DWORD style = GetStyle();
    // A direction whose bar style is missing does not scroll.
    if (!(style & WS_VSCROLL))
        sizeScroll.cy = 0;
    if (!(style & WS_HSCROLL))
        sizeScroll.cx = 0;

    int xOrig = GetScrollPos(SB_HORZ);
    long long x = static_cast<long long>(xOrig) + sizeScroll.cx;
    x = std::clamp<long long>(x, 0, std::max(GetScrollLimit(SB_HORZ), 0));
    int yOrig = GetScrollPos(SB_VERT);
    long long y = static_cast<long long>(yOrig) + sizeScroll.cy;
    y = std::clamp<long long>(y, 0, std::max(GetScrollLimit(SB_VERT), 0));

    // Already at the limit, or no distance given: FALSE reports that nothing moved, and no repaint
    // is caused.
    if (x == xOrig && y == yOrig)
        return FALSE;
    if (bDoScroll) {
        // The contents move against the position: going from 100 to 140 shifts them by -40.
        ScrollWindow(static_cast<int>(xOrig - x), static_cast<int>(yOrig - y));
        if (x != xOrig)
            SetScrollPos(SB_HORZ, static_cast<int>(x));
        if (y != yOrig)
            SetScrollPos(SB_VERT, static_cast<int>(y));
    }
    return TRUE;
}

void CScrollView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    // The paint DC shows the scrolled part: its viewport origin moves by
    // the scroll position (not when printing).
    if (pDC && m_nMapMode > 0) {
        pDC->SetMapMode(m_nMapMode);
        // At a scroll position of 40 the origin becomes -40, so what is drawn at 40 appears at the
        // window's edge. Printing keeps the origin at 0.
        CPoint origin(0, 0);
        if (!pDC->IsPrinting())
            origin = -GetDeviceScrollPosition();
        pDC->SetViewportOrg(origin.x, origin.y);
    }
    CView::OnPrepareDC(pDC, pInfo);
}

void CScrollView::OnSize(UINT nType, int cx, int cy)
{
    CView::OnSize(nType, cx, cy);
    if (m_bSizesSet)
        UpdateBars();
}

void CScrollView::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    // Messages from scroll bars that merely sit inside the view as child controls must not scroll
    // it.
    if (pScrollBar != GetScrollBarCtrl(SB_HORZ))
        return;
    // 0xFF matches no scroll code, so OnScroll leaves the vertical axis alone; OnVScroll does the
    // same the other way round.
    OnScroll(MAKEWORD(static_cast<BYTE>(nSBCode), 0xFF), nPos);
}

void CScrollView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    if (pScrollBar != GetScrollBarCtrl(SB_VERT))
        return;
    OnScroll(MAKEWORD(0xFF, static_cast<BYTE>(nSBCode)), nPos);
}

// A bar counts if it is a separate control that is enabled or, with no such control, if the window
// has the style for it.
bool CScrollView::HasScrollBar(int nBar) const
{
    const DWORD bit = nBar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL;
    CScrollBar* control = GetScrollBarCtrl(nBar);
    if (!control && !(GetStyle() & bit))
        return false;
    return !control || control->IsWindowEnabled();
}

BOOL CScrollView::OnMouseWheel(UINT nFlags, short zDelta, CPoint)
{
    // Shift turns the wheel sideways, and so does the lack of a usable vertical bar.
    const bool vertical = !(nFlags & MK_SHIFT) && HasScrollBar(SB_VERT);
    const int bar = vertical ? SB_VERT : SB_HORZ;
    if (!HasScrollBar(bar))
        return FALSE;

    const int notches = TakeWholeNotches(m_nWheelRest, zDelta);
    // Part of a notch is kept for the next message and counts as handled, though nothing moves
    // yet.
    if (notches == 0)
        return TRUE;

    // Turning the wheel away from the user scrolls up (or left).
    const int line = vertical ? m_lineDev.cy : m_lineDev.cx;
    const int page = vertical ? m_pageDev.cy : m_pageDev.cx;
    SendScroll(bar, notches > 0 ? SB_LINEUP : SB_LINEDOWN,
               LineMessages(std::abs(notches), kWheelScrollLines, line, page));
    return TRUE;
}

// Collects the small deltas of finely stepped wheels: three of 50 add up to 150, which gives one
// notch and leaves 30. Division truncates towards zero, so turning the other way works alike: -150
// gives -1 and leaves -30.
int CScrollView::TakeWholeNotches(int& rest, short zDelta)
{
    rest += zDelta;
    const int notches = rest / kWheelDelta;
    rest -= notches * kWheelDelta;
    return notches;
}

void CScrollView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    struct KeyScroll {
        UINT key;
        int bar;
        WORD code;
    };
    static constexpr KeyScroll keys[] = {
        {VK_UP, SB_VERT, SB_LINEUP},     {VK_DOWN, SB_VERT, SB_LINEDOWN}, {VK_LEFT, SB_HORZ, SB_LINEUP},
        {VK_RIGHT, SB_HORZ, SB_LINEDOWN}, {VK_PRIOR, SB_VERT, SB_PAGEUP}, {VK_NEXT, SB_VERT, SB_PAGEDOWN},
        {VK_HOME, SB_VERT, SB_TOP},      {VK_END, SB_VERT, SB_BOTTOM},
    };
    const auto* found =
        std::find_if(std::begin(keys), std::end(keys), [&](const KeyScroll& k) { return k.key == nChar; });
    // Keys outside the table, and keys for a direction without a usable bar, go to the base class.
    if (found == std::end(keys) || !HasScrollBar(found->bar)) {
        CView::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    // Page, Home and End are sent once whatever the repeat count; line keys are multiplied by it,
    // up to a page. A repeat count of 0 is taken as 1.
    int count = 1;
    if (found->code == SB_LINEUP || found->code == SB_LINEDOWN) {
        const bool vertical = found->bar == SB_VERT;
        count = LineMessages(std::max<int>(nRepCnt, 1), 1, vertical ? m_lineDev.cy : m_lineDev.cx,
                             vertical ? m_pageDev.cy : m_pageDev.cx);
    }
    SendScroll(found->bar, found->code, count);
}

// Wheel and keys scroll by sending the messages a bar would send, so derived classes that handle
// WM_HSCROLL or WM_VSCROLL see them too.
void CScrollView::SendScroll(int nBar, WORD nCode, int nCount)
{
    const UINT message = nBar == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
    CScrollBar* control = GetScrollBarCtrl(nBar);
    // Names the bar control as the sender, which the check in OnHScroll and OnVScroll compares
    // against.
    const LPARAM from = reinterpret_cast<LPARAM>(HwndOf(control));
    // m_hWnd is tested before each send, since a handler can destroy the window in between.
    for (int i = 0; i < nCount && m_hWnd; ++i)
        SendMessage(message, MAKEWPARAM(nCode, 0), from);
    // Closes the run as a real bar does after a press; OnScroll has no case for this code, so it
    // moves nothing.
    if (m_hWnd)
        SendMessage(message, MAKEWPARAM(SB_ENDSCROLL, 0), from);
}

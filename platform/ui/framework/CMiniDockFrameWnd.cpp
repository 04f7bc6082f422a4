/*
 * Runs a popup window around one floating control bar: it sizes itself from the bar, paints its
 * own caption and turns mouse input into docking, hiding or resizing. A left press is sorted into
 * close box, caption or edge; a caption press hands the drag to DockTracker, while an edge press
 * starts a resize kept in m_resizing and the two start values. Moves, button release and capture
 * loss then go to whichever of the two is running. RecalcLayout is the one place that fits window,
 * dock bar and bar together, so code that changes the bar's size, title or visibility has to call
 * it afterwards. The object deletes itself when its window is destroyed.
 */
#include "platform/ui/framework/CMiniDockFrameWnd.h"

#include "platform/gdi/framework/CDC.h"
#include "platform/gdi/framework/CFont.h"
#include "platform/gdi/framework/CPaintDC.h"
#include "platform/gdi/framework/CPen.h"
#include "platform/ui/framework/CFrameWnd.h"
#include "platform/ui/framework/DockTracker.h"
#include "platform/ui/winapi/windowapi.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CMiniDockFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CMiniDockFrameWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_CAPTURECHANGED()
    ON_WM_KEYDOWN()
    ON_WM_CLOSE()
    ON_MESSAGE(WM_CHECKEMPTY, OnCheckEmpty)
END_MESSAGE_MAP()

CMiniDockFrameWnd::CMiniDockFrameWnd() : m_wndDockBar(TRUE)
{
}

CMiniDockFrameWnd::~CMiniDockFrameWnd() = default;

// The 40 by 40 size is provisional, since RecalcLayout computes the real one. WS_VISIBLE is left
// out, so nothing shows until RecalcLayout finds the bar visible.
BOOL CMiniDockFrameWnd::Create(CFrameWnd* pParent, CPoint point)
{
    // Set before the window exists, so that handlers running during creation already see the dock
    // site.
    m_pDockSite = pParent;
    if (!CreateEx(WS_EX_TOOLWINDOW, nullptr, nullptr, WS_POPUP | WS_CLIPCHILDREN, point.x, point.y, 40, 40,
                  HwndOf(pParent), nullptr))
        return FALSE;
    return m_wndDockBar.Create(this, CBRS_ALIGN_TOP, AFX_IDW_DOCKBAR_FLOAT);
}

void CMiniDockFrameWnd::PostNcDestroy()
{
    // The frame must therefore live on the heap, and neither callers nor its own methods may touch
    // it once DestroyWindow has run.
    delete this;
}

CControlBar* CMiniDockFrameWnd::GetBar() const
{
    std::vector<CControlBar*> bars = m_wndDockBar.GetBars();
    return bars.empty() ? nullptr : bars.front();
}

// The popup has no system border or caption, so the client area is the whole window. A client 200
// wide gives a caption of (3, 3, 197, 19).
CRect CMiniDockFrameWnd::CaptionRect() const
{
    CRect client;
    GetClientRect(&client);
    return CRect(kBorder, kBorder, client.right - kBorder, kBorder + kCaptionHeight);
}

// A square inset by 2 in the caption's right end: a caption of (3, 3, 197, 19) gives (183, 5, 195,
// 17), 12 pixels a side.
CRect CMiniDockFrameWnd::CloseBoxRect() const
{
    CRect caption = CaptionRect();
    return CRect(caption.right - kCaptionHeight + 2, caption.top + 2, caption.right - 2, caption.bottom - 2);
}

void CMiniDockFrameWnd::RecalcLayout()
{
    CControlBar* bar = GetBar();
    if (!bar || !::IsWindow(m_hWnd))
        return;
    CString title;
    bar->GetWindowText(title);
    // OnPaint draws the caption from the window text, so the bar's title has to be copied here.
    SetWindowText(title);
    BOOL horz = (bar->m_dwStyle & CBRS_ORIENT_HORZ) != 0;
    // A length of -1 with LM_MRUWIDTH asks a dynamic bar for its last used size; other bars report
    // their one fixed size.
    CSize size = (bar->m_dwStyle & CBRS_SIZE_DYNAMIC) ? bar->CalcDynamicLayout(-1, (horz ? LM_HORZ : 0) | LM_MRUWIDTH)
                                                      : bar->CalcFixedLayout(FALSE, horz);
    // At least 32 wide, which leaves the caption room for its close box however narrow the bar is.
    size.cx = MaxByValue(size.cx, 2 * kCaptionHeight);
    size.cy = MaxByValue(size.cy, 1);
    CRect window;
    GetWindowRect(&window);
    // Borders on both sides and the caption are added around the bar: a 100 by 50 bar gives a 106
    // by 72 window.
    MoveWindow(window.left, window.top, size.cx + 2 * kBorder, size.cy + 2 * kBorder + kCaptionHeight);
    m_wndDockBar.MoveWindow(kBorder, kBorder + kCaptionHeight, size.cx, size.cy);
    m_wndDockBar.LayoutBars(size.cx);
    // Done after LayoutBars, so that the bar ends up filling the dock bar exactly, including the
    // minimum width applied above.
    bar->MoveWindow(0, 0, size.cx, size.cy);
    // The frame follows the bar's own visibility. It is shown without activation, so the window
    // the user works in keeps the focus.
    BOOL show = bar->IsVisible();
    if (show != IsWindowVisible())
        ShowWindow(show ? SW_SHOWNOACTIVATE : SW_HIDE);
    Invalidate();
}

BOOL CMiniDockFrameWnd::OnEraseBkgnd(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
    // TRUE tells Windows that the background is done and needs no erasing with a class brush.
    return TRUE;
}

void CMiniDockFrameWnd::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.Draw3dRect(&client, ::GetSysColor(COLOR_3DHILIGHT), ::GetSysColor(COLOR_3DDKSHADOW));
    CRect caption = CaptionRect();
    dc.FillSolidRect(&caption, ::GetSysColor(COLOR_ACTIVECAPTION));
    CString title;
    GetWindowText(title);
    CRect text = caption;
    text.left += 3;
    text.right = CloseBoxRect().left - 2;
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(::GetSysColor(COLOR_CAPTIONTEXT));
    CFont* old = dc.SelectObject(CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT))));
    dc.DrawText(title, &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS | DT_NOPREFIX);
    // The earlier font goes back before the paint DC is released.
    dc.SelectObject(old);
    // The close box: a cross on a button face.
    CRect box = CloseBoxRect();
    dc.FillSolidRect(&box, ::GetSysColor(COLOR_BTNFACE));
    dc.Draw3dRect(&box, ::GetSysColor(COLOR_3DHILIGHT), ::GetSysColor(COLOR_3DSHADOW));
    CPen pen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNTEXT));
    CPen* oldPen = dc.SelectObject(&pen);
    dc.MoveTo(box.left + 3, box.top + 3);
    dc.LineTo(box.right - 3, box.bottom - 3);
    // LineTo leaves out its end point, so this stroke is shifted by one to mirror the first. In a
    // box of (183, 5, 195, 17) the first covers x 186 to 191 going down and this one x 191 to 186,
    // both over y 8 to 13.
    dc.MoveTo(box.right - 4, box.top + 3);
    dc.LineTo(box.left + 2, box.bottom - 3);
    // The pen is declared after dc and so is destroyed first; it must be out of the DC by then.
    dc.SelectObject(oldPen);
}

// Tells which edge a client point grabs, for bars that fill their dock row. The grip is 6 pixels
// deep, twice the border: in a 200 by 100 client, x from 194 is right and y from 94 is bottom. The
// corner is tested first because it meets both conditions.
CMiniDockFrameWnd::Edge CMiniDockFrameWnd::EdgeAt(CPoint point) const
{
    CControlBar* bar = GetBar();
    if (!bar || !bar->FillsDockRow())
        return Edge::none;
    CRect client;
    GetClientRect(&client);
    bool right = point.x >= client.right - 2 * kBorder;
    bool bottom = point.y >= client.bottom - 2 * kBorder;
    if (right && bottom)
        return Edge::corner;
    if (right)
        return Edge::right;
    if (bottom)
        return Edge::bottom;
    return Edge::none;
}

void CMiniDockFrameWnd::OnLButtonDown(UINT nFlags, CPoint point)
{
    CControlBar* bar = GetBar();
    if (!bar || !m_pDockSite) {
        CWnd::OnLButtonDown(nFlags, point);
        return;
    }
    // The close box lies inside the caption, so it has to be tested first; otherwise a press on it
    // would start a drag.
    if (CloseBoxRect().PtInRect(point)) {
        m_pDockSite->ShowControlBar(bar, FALSE, FALSE);
        return;
    }
    if (CaptionRect().PtInRect(point)) {
        CPoint screen = point;
        ClientToScreen(&screen);
        DockTracker::Begin(bar, this, screen);
        return;
    }
    m_resizing = EdgeAt(point);
    if (m_resizing != Edge::none) {
        m_resizeStart = point;
        // Kept in screen coordinates, because client coordinates are relative to a window that is
        // changing during the drag.
        ClientToScreen(&m_resizeStart);
        CRect client;
        GetClientRect(&client);
        m_resizeStartSize = client.Size();
        // With the capture, moves and the button release still arrive when the mouse leaves the
        // frame.
        SetCapture();
    }
}

void CMiniDockFrameWnd::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    CControlBar* bar = GetBar();
    if (bar && m_pDockSite && CaptionRect().PtInRect(point) && bar->m_dwDockStyle) {
        // Back where it was docked last, or at the first edge it may dock at.
        BarPlacement placement = m_pDockSite->GetBarPlacement(bar);
        // The rest of the current placement is kept; only the docking fields are replaced by the
        // bar's remembered dock bar, row and position.
        placement.floating = FALSE;
        placement.visible = TRUE;
        placement.dockBarID = bar->m_nMRUDockBarID;
        placement.row = bar->m_nMRURow;
        placement.pos = bar->m_nMRUPos;
        // A zero id means that no dock bar is remembered, so the frame picks the place.
        if (placement.dockBarID)
            m_pDockSite->SetBarPlacement(bar, placement);
        else
            m_pDockSite->DockControlBar(bar);
        m_pDockSite->RecalcLayout();
        return;
    }
    CWnd::OnLButtonDblClk(nFlags, point);
}

void CMiniDockFrameWnd::OnMouseMove(UINT nFlags, CPoint point)
{
    if (CControlBar* bar = GetBar(); bar && DockTracker::IsTracking(this)) {
        ClientToScreen(&point);
        DockTracker::Move(point, (nFlags & MK_CONTROL) != 0);
        return;
    }
    if (m_resizing != Edge::none) {
        CControlBar* bar = GetBar();
        if (!bar)
            return;
        ClientToScreen(&point);
        // The size is worked out from the start of the drag each time, not from the last move, so
        // clamping at the minimum leaves no drift.
        CSize size = m_resizeStartSize;
        // A bottom drag keeps the width and a right drag keeps the height; a corner drag changes
        // both.
        if (m_resizing != Edge::bottom)
            size.cx += point.x - m_resizeStart.x;
        if (m_resizing != Edge::right)
            size.cy += point.y - m_resizeStart.y;
        // Frame parts are taken off to get the bar's own size: a client of 206 by 122 dragged 40
        // to the right gives 240 by 100. The minimum is 32 by 16.
        int cx = std::max(32, static_cast<int>(size.cx) - 2 * kBorder);
        int cy = std::max(16, static_cast<int>(size.cy) - 2 * kBorder - kCaptionHeight);
        // Width and height are handed to the bar in two committing calls; RecalcLayout then asks
        // the bar for its size and moves the windows.
        bar->CalcDynamicLayout(cx, LM_HORZ | LM_MRUWIDTH | LM_COMMIT);
        bar->CalcDynamicLayout(cy, LM_LENGTHY | LM_MRUWIDTH | LM_COMMIT);
        RecalcLayout();
        return;
    }
    CWnd::OnMouseMove(nFlags, point);
}

void CMiniDockFrameWnd::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (DockTracker::IsTracking(this)) {
        ClientToScreen(&point);
        DockTracker::End(point, (nFlags & MK_CONTROL) != 0);
        return;
    }
    if (m_resizing != Edge::none) {
        // Cleared before the capture is released, because ReleaseCapture sends WM_CAPTURECHANGED
        // back to this window at once.
        m_resizing = Edge::none;
        ::ReleaseCapture();
        return;
    }
    CWnd::OnLButtonUp(nFlags, point);
}

// pWnd is the window gaining the capture. If that is another window, or none, the button release
// may never arrive here, so both kinds of drag end now.
void CMiniDockFrameWnd::OnCaptureChanged(CWnd* pWnd)
{
    if (DockTracker::IsTracking(this) && pWnd != this)
        DockTracker::Cancel();
    if (pWnd != this)
        m_resizing = Edge::none;
    CWnd::OnCaptureChanged(pWnd);
}

void CMiniDockFrameWnd::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (nChar == VK_ESCAPE && DockTracker::IsTracking(this)) {
        DockTracker::Cancel();
        return;
    }
    CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CMiniDockFrameWnd::OnClose()
{
    // Closing a floating bar hides it; the frame stays with the bar.
    if (CControlBar* bar = GetBar(); bar && m_pDockSite) {
        m_pDockSite->ShowControlBar(bar, FALSE, FALSE);
        return;
    }
    DestroyWindow();
}

LRESULT CMiniDockFrameWnd::OnCheckEmpty(WPARAM, LPARAM)
{
    // The bar is looked up again because another may have moved in since the message was posted.
    // Posting also lets the handler that emptied the frame finish before the frame is deleted.
    if (!GetBar())
        DestroyWindow();
    return 0;
}

/*
 * A docking bar that reserves room around its client area for a gripper, a close box and a sizing
 * edge, and draws and operates them itself. DockedSide is the root of it: the insets, the three
 * rectangles, the hit test and the painting follow from the side it gives, and all of them vanish
 * when it gives 0. A press is first turned into a hit code by OnNcHitTest, then acted on by
 * OnNcLButtonDown. Dragging the edge writes m_szVert or m_szHorz and has the frame lay out again,
 * which takes the new size from the Calc...Layout methods.
 */
#include "platform/ui/framework/CSizingControlBar.h"

#include "platform/base/AppProfile.h"
#include "platform/gdi/framework/CDC.h"
#include "platform/gdi/framework/CFont.h"
#include "platform/gdi/framework/CPen.h"
#include "platform/ui/framework/CDockBar.h"
#include "platform/ui/framework/CFrameWnd.h"
#include "platform/ui/framework/DockTracker.h"
#include "platform/ui/winapi/cursors.h"
#include "platform/ui/winapi/nonclientarea.h"
#include "platform/ui/winapi/windowapi.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CSizingControlBar, CControlBar)

BEGIN_MESSAGE_MAP(CSizingControlBar, CControlBar)
    ON_WM_CREATE()
    ON_WM_NCHITTEST()
    ON_MESSAGE(WM_NCLBUTTONDOWN, OnNcLButtonDown)
    ON_MESSAGE(WM_NCLBUTTONDBLCLK, OnNcLButtonDblClk)
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_CAPTURECHANGED()
    ON_WM_SIZE()
    ON_WM_SETCURSOR()
END_MESSAGE_MAP()

CSizingControlBar::CSizingControlBar() : m_szHorz(200, 200), m_szVert(200, 200), m_szFloat(200, 200)
{
    // Insets alone decides the room around the client area, so the inherited borders are set to
    // nothing.
    m_cxLeftBorder = m_cxRightBorder = m_cyTopBorder = m_cyBottomBorder = 0;
}

CSizingControlBar::~CSizingControlBar()
{
    // The window has to go before the object: the paint callback set in OnCreate holds this, and
    // messages sent during destruction still find this class's handlers here.
    DestroyWindow();
}

BOOL CSizingControlBar::Create(LPCSTR lpszWindowName, CWnd* pParentWnd, CSize sizeDefault, BOOL bHasGripper,
                               UINT nID, DWORD dwStyle)
{
    // One size starts all three shapes. It is not held to the minimums here; dragging and
    // LoadState do that.
    m_szHorz = m_szVert = m_szFloat = sizeDefault;
    m_bHasGripper = bHasGripper;
    // The gripper is the bar's own, around its client area.
    m_dwStyle = dwStyle & CBRS_ALL & ~CBRS_GRIPPER & ~CBRS_BORDER_ANY;
    CRect none(0, 0, 0, 0);
    // The CBRS_ bits stay in m_dwStyle and are masked out of the window style. m_dwStyle is set
    // first because WM_CREATE, and so OnCreate, is handled within this call.
    return CWnd::Create(nullptr, lpszWindowName, (dwStyle & ~CBRS_ALL) | WS_CHILD | WS_CLIPCHILDREN, none, pParentWnd,
                        nID);
}

BOOL CSizingControlBar::Create(LPCSTR lpszWindowName, CWnd* pParentWnd, UINT nID, DWORD dwStyle)
{
    return Create(lpszWindowName, pParentWnd, CSize(200, 200), TRUE, nID, dwStyle);
}

int CSizingControlBar::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // Returning -1 makes the window's creation fail.
    if (CControlBar::OnCreate(lpCreateStruct) == -1)
        return -1;
    ::SetWindowNonClientPaint(m_hWnd, [this](HDC hdc, int cx, int cy) { return PaintNonClient(hdc, cx, cy); });
    UpdateInsets();
    return 0;
}

DWORD CSizingControlBar::DockedSide() const
{
    // A floating frame holds the bar in a dock bar too, so having one is not enough to count as
    // docked.
    if (!m_pDockBar || m_pDockBar->m_bFloating)
        return 0;
    // The side is read from the dock bar's style, not from the bar's own m_dwStyle.
    return m_pDockBar->m_dwStyle & CBRS_ALIGN_ANY;
}

BOOL CSizingControlBar::IsHorzDocked() const
{
    return (DockedSide() & CBRS_ORIENT_HORZ) != 0;
}

BOOL CSizingControlBar::IsVertDocked() const
{
    return (DockedSide() & CBRS_ORIENT_VERT) != 0;
}

RECT CSizingControlBar::Insets() const
{
    RECT r{kMargin, kMargin, kMargin, kMargin};
    DWORD side = DockedSide();
    if (!side)
        return RECT{0, 0, 0, 0};
    // The gripper lies across the top of a bar docked left or right, and down the left of one
    // docked top or bottom. Docked left with a gripper, the insets come to left 2, top 20, right
    // 7, bottom 2; docked at the top, to left 20, top 2, right 2, bottom 7.
    if (m_bHasGripper) {
        if (side & CBRS_ORIENT_VERT)
            r.top += kGripper;
        else
            r.left += kGripper;
    }
    // The sizing edge faces the inside of the frame.
    switch (side) {
    case CBRS_ALIGN_LEFT: r.right += kEdge; break;
    case CBRS_ALIGN_RIGHT: r.left += kEdge; break;
    case CBRS_ALIGN_TOP: r.bottom += kEdge; break;
    case CBRS_ALIGN_BOTTOM: r.top += kEdge; break;
    default: break;
    }
    return r;
}

void CSizingControlBar::UpdateInsets()
{
    ::SetWindowNonClientInsets(m_hWnd, Insets());
}

CRect CSizingControlBar::GripperRect() const
{
    DWORD side = DockedSide();
    if (!side || !m_bHasGripper || !::IsWindow(m_hWnd))
        return CRect(0, 0, 0, 0);
    CRect window;
    GetWindowRect(&window);
    // Moved to the window's own origin, the coordinates that PaintNonClient draws in and
    // OnNcHitTest tests with.
    CRect r(0, 0, window.Width(), window.Height());
    RECT in = Insets();
    // Insets keeps the gripper clear of the edge. A bar docked left, 200 wide, has its gripper at
    // (2, 2, 193, 20); docked at the bottom, the gripper starts at y 7, under the edge.
    if (side & CBRS_ORIENT_VERT)
        return CRect(in.left, kMargin, r.right - in.right, kMargin + kGripper);
    return CRect(kMargin, in.top, kMargin + kGripper, r.bottom - in.bottom);
}

CRect CSizingControlBar::CloseBoxRect() const
{
    CRect gripper = GripperRect();
    if (gripper.IsRectEmpty())
        return gripper;
    // The box sits at the right end of a lying gripper and at the top of a standing one. For the
    // gripper (2, 2, 193, 20) it is (179, 5, 191, 17), three pixels clear above and below.
    constexpr int kBox = 12;
    if (IsVertDocked())
        return CRect(gripper.right - kBox - 2, gripper.top + 3, gripper.right - 2, gripper.top + 3 + kBox);
    return CRect(gripper.left + 3, gripper.top + 2, gripper.left + 3 + kBox, gripper.top + 2 + kBox);
}

CRect CSizingControlBar::EdgeRect() const
{
    DWORD side = DockedSide();
    if (!side || !::IsWindow(m_hWnd))
        return CRect(0, 0, 0, 0);
    CRect window;
    GetWindowRect(&window);
    int w = window.Width();
    int h = window.Height();
    // The edge runs the full length of the side facing the frame's inside, margins included, and
    // is as thick as the kEdge that Insets reserves.
    switch (side) {
    case CBRS_ALIGN_LEFT: return CRect(w - kEdge, 0, w, h);
    case CBRS_ALIGN_RIGHT: return CRect(0, 0, kEdge, h);
    case CBRS_ALIGN_TOP: return CRect(0, h - kEdge, w, h);
    case CBRS_ALIGN_BOTTOM: return CRect(0, 0, w, kEdge);
    default: return CRect(0, 0, 0, 0);
    }
}

CSize CSizingControlBar::CalcFixedLayout(BOOL, BOOL bHorz)
{
    return bHorz ? m_szHorz : m_szVert;
}

CSize CSizingControlBar::CalcDynamicLayout(int nLength, DWORD nMode)
{
    // Asked as the bar is laid out at its (new) place: its gripper and edge
    // follow the side it is at before it is moved there.
    UpdateInsets();
    // Docked requests return the stored size and ignore nLength; they leave m_szFloat alone.
    if (nMode & (LM_HORZDOCK | LM_VERTDOCK))
        return (nMode & LM_HORZDOCK) ? m_szHorz : m_szVert;
    // Only a commit changes m_szFloat, and only one dimension of it: the height with LM_LENGTHY,
    // otherwise the width. A width of 20 is raised to the default minimum of 37.
    if (nMode & LM_COMMIT) {
        // The floating frame is being resized by the user.
        if (nMode & LM_LENGTHY)
            m_szFloat.cy = std::clamp(nLength, static_cast<int>(m_szMinFloat.cy), 4096);
        else
            m_szFloat.cx = std::clamp(nLength, static_cast<int>(m_szMinFloat.cx), 4096);
    }
    // Without LM_COMMIT the floating size is reported as it stands.
    return m_szFloat;
}

void CSizingControlBar::OnUpdateCmdUI(CFrameWnd*, BOOL)
{
    // The shape may have changed since the last layout.
    UpdateInsets();
}

// Empty on purpose of layout: the client area is left to the children, and PaintNonClient draws
// the rest.
void CSizingControlBar::DoPaint(CDC*)
{
}

BOOL CSizingControlBar::PaintNonClient(HDC hdc, int cx, int cy)
{
    if (!DockedSide())
        return FALSE;
    CDC dc;
    // The device context is only borrowed; the Detach at the end keeps dc's destructor from
    // disposing of it.
    dc.Attach(hdc);
    CRect all(0, 0, cx, cy);
    // The background has to come first, as the edge, title, ridges and cross are drawn over it.
    dc.FillSolidRect(&all, ::GetSysColor(COLOR_BTNFACE));
    COLORREF light = ::GetSysColor(COLOR_3DHILIGHT);
    COLORREF shadow = ::GetSysColor(COLOR_3DSHADOW);

    CRect edge = EdgeRect();
    if (!edge.IsRectEmpty())
        dc.Draw3dRect(&edge, light, shadow);

    CRect gripper = GripperRect();
    if (!gripper.IsRectEmpty()) {
        CRect close = CloseBoxRect();
        CString title;
        GetWindowText(title);
        if (IsVertDocked()) {
            // Title with two ridges after it, then the close box.
            CRect text(gripper.left + 2, gripper.top, close.left - 2, gripper.bottom);
            HGDIOBJ oldFont = ::SelectObject(dc.m_hDC, ::GetStockObject(DEFAULT_GUI_FONT));
            dc.SetBkMode(TRANSPARENT);
            dc.SetTextColor(::GetSysColor(COLOR_BTNTEXT));
            // DT_CALCRECT draws nothing and shrinks the rectangle to the title's size, so it works
            // on a copy and text keeps the full room for the real drawing.
            CRect measured = text;
            dc.DrawText(title, &measured, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
            dc.DrawText(title, &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX | DT_END_ELLIPSIS);
            ::SelectObject(dc.m_hDC, oldFont);
            // The ridges start 4 pixels after the title. A title that fills its room gives start =
            // close.left - 2, which fails the next test, so no ridges are drawn.
            int start = std::min(static_cast<int>(text.right), measured.right + 4);
            if (start < close.left - 4)
                for (int y : {gripper.top + 6, gripper.top + 10})
                    dc.Draw3dRect(start, y, close.left - 4 - start, 3, light, shadow);
        } else {
            // A standing gripper shows no title; its two ridges run from below the close box and
            // are left out when the bar is too low for them.
            int top = close.bottom + 3;
            if (top < gripper.bottom - 4)
                for (int x : {gripper.left + 5, gripper.left + 9})
                    dc.Draw3dRect(x, top, 3, gripper.bottom - 4 - top, light, shadow);
        }
        CPen pen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNTEXT));
        CPen* oldPen = dc.SelectObject(&pen);
        // LineTo leaves out its end point, hence the uneven offsets. In the box (179, 5, 191, 17)
        // both strokes cover x 181 to 188 and y 7 to 14.
        dc.MoveTo(close.left + 2, close.top + 2);
        dc.LineTo(close.right - 2, close.bottom - 2);
        dc.MoveTo(close.right - 3, close.top + 2);
        dc.LineTo(close.left + 1, close.bottom - 2);
        // The old pen goes back before pen is destroyed, since a pen still selected into a device
        // context cannot be deleted properly.
        dc.SelectObject(oldPen);
    }
    dc.Detach();
    return TRUE;
}

UINT CSizingControlBar::OnNcHitTest(CPoint point)
{
    CRect window;
    GetWindowRect(&window);
    // The point comes in screen coordinates, while the three rectangles are relative to the
    // window.
    CPoint p(point.x - window.left, point.y - window.top);
    if (EdgeRect().PtInRect(p)) {
        // The code names the border that is dragged: a bar docked left is sized by its right
        // border. The default is the bottom side, as EdgeRect is empty for anything but the four
        // sides.
        switch (DockedSide()) {
        case CBRS_ALIGN_LEFT: return HTRIGHT;
        case CBRS_ALIGN_RIGHT: return HTLEFT;
        case CBRS_ALIGN_TOP: return HTBOTTOM;
        default: return HTTOP;
        }
    }
    // Tested before the gripper, which contains the box; the other way round the box would never
    // be hit.
    if (CloseBoxRect().PtInRect(p))
        return HTCLOSE;
    if (GripperRect().PtInRect(p))
        return HTCAPTION;
    return CControlBar::OnNcHitTest(point);
}

LRESULT CSizingControlBar::OnNcLButtonDown(WPARAM wParam, LPARAM lParam)
{
    // The macros keep the sign, which coordinates on a monitor left of or above the main one need.
    CPoint screen(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    CFrameWnd* frame = GetDockingFrame();
    switch (static_cast<int>(wParam)) {
    case HTCLOSE:
        if (frame)
            frame->ShowControlBar(this, FALSE, FALSE);
        return 0;
    case HTCAPTION:
        // A bar without docking styles, or not in a dock bar, is not dragged; the press is still
        // used up.
        if (m_dwDockStyle && m_pDockBar)
            DockTracker::Begin(this, this, screen);
        return 0;
    case HTLEFT:
    case HTRIGHT:
    case HTTOP:
    case HTBOTTOM:
        m_sizing = true;
        // Start point and start size are kept so that OnMouseMove works from the whole distance
        // moved, and clamping at a limit adds up no error.
        m_sizeStart = screen;
        m_sizeAtStart = IsVertDocked() ? m_szVert : m_szHorz;
        // With the capture, the moves and the release arrive as client mouse messages even outside
        // the bar, although the press was a non-client one.
        SetCapture();
        return 0;
    default:
        return Default();
    }
}

LRESULT CSizingControlBar::OnNcLButtonDblClk(WPARAM wParam, LPARAM lParam)
{
    CFrameWnd* frame = GetDockingFrame();
    if (static_cast<int>(wParam) == HTCAPTION && frame && m_pDockBar) {
        CPoint at = m_ptMRUFloatPos;
        // CW_USEDEFAULT marks that no floating position is remembered; the bar then floats 8
        // pixels right of and below the pointer.
        if (at.x == CW_USEDEFAULT)
            at = CPoint(GET_X_LPARAM(lParam) + 8, GET_Y_LPARAM(lParam) + 8);
        frame->FloatControlBar(this, at, IsHorzDocked() ? CBRS_ALIGN_TOP : CBRS_ALIGN_LEFT);
        // Once floating, the bar has no side, so this takes the insets away.
        UpdateInsets();
        return 0;
    }
    return Default();
}

void CSizingControlBar::OnMouseMove(UINT nFlags, CPoint point)
{
    if (!m_sizing) {
        CControlBar::OnMouseMove(nFlags, point);
        return;
    }
    // Screen coordinates are needed because the bar's own origin moves while it is sized when
    // docked right or bottom.
    CPoint screen = point;
    ClientToScreen(&screen);
    int dx = screen.x - m_sizeStart.x;
    int dy = screen.y - m_sizeStart.y;
    CFrameWnd* frame = GetDockingFrame();
    CRect limit(0, 0, 4096, 4096);
    if (frame)
        frame->GetClientRect(&limit);
    // Only the thickness across the docked side changes. On the right and bottom the bar grows
    // against the axis, so the distance is subtracted: from 200 wide at the right, moving 50 to
    // the left gives 250. The upper limit leaves 16 pixels of the frame, 784 in one 800 wide.
    // std::max keeps that limit from falling below the minimum, which std::clamp does not allow: a
    // frame 40 wide would give 24 against 33.
    switch (DockedSide()) {
    case CBRS_ALIGN_LEFT:
        m_szVert.cx = std::clamp(static_cast<int>(m_sizeAtStart.cx) + dx, static_cast<int>(m_szMinVert.cx),
                                 std::max(static_cast<int>(m_szMinVert.cx), limit.Width() - 16));
        break;
    case CBRS_ALIGN_RIGHT:
        m_szVert.cx = std::clamp(static_cast<int>(m_sizeAtStart.cx) - dx, static_cast<int>(m_szMinVert.cx),
                                 std::max(static_cast<int>(m_szMinVert.cx), limit.Width() - 16));
        break;
    case CBRS_ALIGN_TOP:
        m_szHorz.cy = std::clamp(static_cast<int>(m_sizeAtStart.cy) + dy, static_cast<int>(m_szMinHorz.cy),
                                 std::max(static_cast<int>(m_szMinHorz.cy), limit.Height() - 16));
        break;
    case CBRS_ALIGN_BOTTOM:
        m_szHorz.cy = std::clamp(static_cast<int>(m_sizeAtStart.cy) - dy, static_cast<int>(m_szMinHorz.cy),
                                 std::max(static_cast<int>(m_szMinHorz.cy), limit.Height() - 16));
        break;
    default:
        // No longer docked: there is no size to change and no layout to ask for.
        return;
    }
    if (frame)
        frame->RecalcLayout();
}

void CSizingControlBar::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_sizing) {
        // Cleared before the release, which itself sends WM_CAPTURECHANGED.
        m_sizing = false;
        ::ReleaseCapture();
        return;
    }
    CControlBar::OnLButtonUp(nFlags, point);
}

void CSizingControlBar::OnCaptureChanged(CWnd* pWnd)
{
    // Losing the capture to another window ends the sizing too; the size reached so far stays.
    if (pWnd != this)
        m_sizing = false;
    CControlBar::OnCaptureChanged(pWnd);
}

BOOL CSizingControlBar::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    // The hit code is the one OnNcHitTest gave, so the arrow shows where a press starts sizing.
    // TRUE stops further cursor handling.
    if (nHitTest == HTLEFT || nHitTest == HTRIGHT) {
        ::SetCursor(::LoadCursor(nullptr, IDC_SIZEWE));
        return TRUE;
    }
    if (nHitTest == HTTOP || nHitTest == HTBOTTOM) {
        ::SetCursor(::LoadCursor(nullptr, IDC_SIZENS));
        return TRUE;
    }
    return CControlBar::OnSetCursor(pWnd, nHitTest, message);
}

void CSizingControlBar::OnSize(UINT, int cx, int cy)
{
    UpdateInsets();
    if (!(m_dwSCBStyle & SCBS_SIZECHILD))
        return;
    // Only the first child in the Z order is fitted; others keep their places.
    if (CWnd* child = GetWindow(GW_CHILD))
        child->MoveWindow(0, 0, cx, cy);
}

// ---- Sizes in the profile ----------------------------------------------------------

void CSizingControlBar::LoadState(LPCSTR lpszProfileName)
{
    CString section;
    // The control id keeps the bars apart, so bars of one frame need different ids to keep
    // separate sizes. Profile "App" and id 5 give "App-SCBar-5".
    section.Format("%s-SCBar-%d", lpszProfileName ? lpszProfileName : "", GetDlgCtrlID());
    // A missing entry falls back to the current size. What comes out is clamped either way: with
    // the default minimums a stored width of 10 becomes 33, and 9000 becomes 4096.
    auto read = [&section](const char* entry, LONG current, LONG minimum) {
        int value = static_cast<int>(AppProfile::GetInt(section, entry, static_cast<int>(current)));
        return static_cast<LONG>(std::clamp(value, static_cast<int>(minimum), 4096));
    };
    // Only the members change; the new sizes show at the next layout.
    m_szHorz.cx = read("sizeHorzCX", m_szHorz.cx, m_szMinHorz.cx);
    m_szHorz.cy = read("sizeHorzCY", m_szHorz.cy, m_szMinHorz.cy);
    m_szVert.cx = read("sizeVertCX", m_szVert.cx, m_szMinVert.cx);
    m_szVert.cy = read("sizeVertCY", m_szVert.cy, m_szMinVert.cy);
    m_szFloat.cx = read("sizeFloatCX", m_szFloat.cx, m_szMinFloat.cx);
    m_szFloat.cy = read("sizeFloatCY", m_szFloat.cy, m_szMinFloat.cy);
}

void CSizingControlBar::SaveState(LPCSTR lpszProfileName)
{
    CString section;
    section.Format("%s-SCBar-%d", lpszProfileName ? lpszProfileName : "", GetDlgCtrlID());
    // The entry names have to match those LoadState reads, or a size silently falls back to the
    // current one.
    AppProfile::WriteInt(section, "sizeHorzCX", m_szHorz.cx);
    AppProfile::WriteInt(section, "sizeHorzCY", m_szHorz.cy);
    AppProfile::WriteInt(section, "sizeVertCX", m_szVert.cx);
    AppProfile::WriteInt(section, "sizeVertCY", m_szVert.cy);
    AppProfile::WriteInt(section, "sizeFloatCX", m_szFloat.cx);
    AppProfile::WriteInt(section, "sizeFloatCY", m_szFloat.cy);
}

void CSizingControlBar::GlobalLoadState(CFrameWnd* pFrame, LPCSTR lpszProfileName)
{
    if (!pFrame)
        return;
    // A copy of the list, so the loop stays valid even if an override of LoadState changes the
    // frame's list. Bars not yet in the list are not loaded.
    std::vector<CControlBar*> bars = pFrame->m_listControlBars;
    for (CControlBar* bar : bars)
        if (bar->IsKindOf(RUNTIME_CLASS(CSizingControlBar)))
            static_cast<CSizingControlBar*>(bar)->LoadState(lpszProfileName);
}

void CSizingControlBar::GlobalSaveState(CFrameWnd* pFrame, LPCSTR lpszProfileName)
{
    if (!pFrame)
        return;
    for (CControlBar* bar : pFrame->m_listControlBars)
        if (bar->IsKindOf(RUNTIME_CLASS(CSizingControlBar)))
            static_cast<CSizingControlBar*>(bar)->SaveState(lpszProfileName);
}

/*
 * Ties a bar to its frame, cuts its strip out of the frame's client area and turns mouse input on
 * the gripper into docking drags. A bar created directly under a frame enters that frame's list,
 * and OnDestroy takes it out of the dock bar and the frame again. During layout the bars share one
 * AFX_SIZEPARENTPARAMS rectangle that shrinks as they claim room, so their order decides which
 * lies outermost. A press on the gripper starts DockTracker, and later move, release, Escape and
 * capture messages go to it while it tracks this bar.
 */
#include "platform/ui/framework/CControlBar.h"

#include "platform/gdi/framework/CDC.h"
#include "platform/gdi/framework/CPaintDC.h"
#include "platform/ui/framework/CDockBar.h"
#include "platform/ui/framework/CFrameWnd.h"
#include "platform/ui/framework/CMiniDockFrameWnd.h"
#include "platform/ui/framework/DockTracker.h"
#include "platform/ui/winapi/dialogtypes.h"
#include "platform/ui/winapi/windowapi.h"
#include "platform/ui/winapi/windowclasses.h"

IMPLEMENT_DYNAMIC(CControlBar, CWnd)

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_RBUTTONUP()
    ON_WM_CAPTURECHANGED()
    ON_WM_KEYDOWN()
    ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

namespace {

// The room a gripper takes along the bar.
constexpr int kGripperRoom = 8;

} // namespace

CControlBar::CControlBar() = default;

// The frame and the dock bar are told before the window goes, so that neither is left with a
// pointer to a freed bar.
CControlBar::~CControlBar()
{
    if (m_pDockSite)
        m_pDockSite->RemoveControlBar(this);
    if (m_pDockBar)
        m_pDockBar->RemoveControlBar(this);
    DestroyWindow();
}

BOOL CControlBar::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!cs.lpszClass)
        cs.lpszClass = AFX_WNDCONTROLBAR_CLASS;
    // Keeps the bar from painting over neighbouring child windows that overlap it while bars are
    // being moved.
    cs.style |= WS_CLIPSIBLINGS;
    return CWnd::PreCreateWindow(cs);
}

LRESULT CControlBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_COMPAREITEM: {
        // The bar's own message map comes first; a handled message stops here with the handler's
        // result.
        LRESULT result = 0;
        if (OnWndMsg(message, wParam, lParam, &result))
            return result;
        // What the bar leaves goes on to its owner (the frame).
        CWnd* owner = GetOwner();
        // A bar that is its own owner would send itself the message without end, and an owner
        // whose window is already gone can't take it; both cases end in the default handling.
        if (owner && owner != this && ::IsWindow(owner->m_hWnd))
            return owner->SendMessage(message, wParam, lParam);
        return DefWindowProc(message, wParam, lParam);
    }
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}

void CControlBar::PostNcDestroy()
{
    // With m_bAutoDelete set the bar must have been made with new, and nobody may touch it once
    // its window is destroyed.
    if (m_bAutoDelete)
        delete this;
}

int CControlBar::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    // A bar made in a frame belongs to it; its commands go there.
    CWnd* parent = GetParent();
    // Under another kind of parent, such as a dock bar, m_pDockSite and the owner are left as they
    // are.
    if (parent && parent->IsKindOf(RUNTIME_CLASS(CFrameWnd))) {
        m_pDockSite = static_cast<CFrameWnd*>(parent);
        m_pDockSite->AddControlBar(this);
        SetOwner(parent);
    }
    return 0;
}

void CControlBar::OnDestroy()
{
    // Ends a running drag first, while the window it moves still exists.
    if (DockTracker::IsTracking(this))
        DockTracker::Cancel();
    // The local copy keeps the dock bar at hand after RemoveControlBar, whatever that does to
    // m_pDockBar. The check for an empty floating frame is posted, not sent, so it runs after this
    // destruction has finished.
    CDockBar* dockBar = m_pDockBar;
    if (dockBar) {
        dockBar->RemoveControlBar(this);
        // A floating frame left empty goes too.
        if (dockBar->m_bFloating)
            if (CWnd* mini = dockBar->GetParent(); mini && ::IsWindow(mini->m_hWnd))
                mini->PostMessage(CMiniDockFrameWnd::WM_CHECKEMPTY);
    }
    if (m_pDockSite) {
        m_pDockSite->RemoveControlBar(this);
        // Cleared so that the destructor does not remove the bar from the frame a second time.
        m_pDockSite = nullptr;
    }
    CWnd::OnDestroy();
}

void CControlBar::EnableDocking(DWORD dwDockStyle)
{
    // Keeps the side bits alone: CBRS_TOP (0x2800) becomes CBRS_ALIGN_TOP (0x2000), its border bit
    // dropped.
    m_dwDockStyle = dwDockStyle & CBRS_ALIGN_ANY;
}

void CControlBar::SetBarStyle(DWORD dwStyle)
{
    if (m_dwStyle == dwStyle)
        return;
    m_dwStyle = dwStyle;
    // A new style is just repainted; changed borders or sides affect the bar's size when it is
    // next laid out.
    if (::IsWindow(m_hWnd))
        Invalidate();
}

BOOL CControlBar::IsFloating() const
{
    return m_pDockBar && m_pDockBar->m_bFloating;
}

BOOL CControlBar::IsVisible() const
{
    // Looks at the bar's own WS_VISIBLE bit and not at its parents, so a bar in a frame that is
    // still hidden already gets its room in the layout.
    return ::IsWindow(m_hWnd) && (GetStyle() & WS_VISIBLE) != 0;
}

BOOL CControlBar::IsHorz() const
{
    return (m_dwStyle & CBRS_ORIENT_HORZ) != 0;
}

CFrameWnd* CControlBar::GetDockingFrame() const
{
    return m_pDockSite ? m_pDockSite : GetParentFrame();
}

CSize CControlBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    CRect inside(0, 0, 0, 0);
    CalcInsideRect(inside, bHorz);
    // Insetting an empty rectangle turns it inside out, and its negated size is the room the edges
    // need. With the default borders of 2 and CBRS_BORDER_BOTTOM, the rectangle becomes (2, 2, -2,
    // -3), which gives 4 by 5.
    CSize size(-inside.Width(), -inside.Height());
    if (bStretch) {
        // 32767 stands for the whole edge; OnSizeParent cuts it down to the room there is.
        if (bHorz)
            size.cx = 32767;
        else
            size.cy = 32767;
    }
    return size;
}

CSize CControlBar::CalcDynamicLayout(int, DWORD nMode)
{
    // The length is ignored here. Orientation comes from LM_HORZ, so LM_HORZDOCK without it still
    // measures a vertical bar.
    return CalcFixedLayout((nMode & LM_STRETCH) != 0, (nMode & LM_HORZ) != 0);
}

void CControlBar::CalcInsideRect(CRect& rect, BOOL bHorz) const
{
    if (m_dwStyle & CBRS_BORDER_LEFT)
        rect.left += 1;
    if (m_dwStyle & CBRS_BORDER_TOP)
        rect.top += 1;
    if (m_dwStyle & CBRS_BORDER_RIGHT)
        rect.right -= 1;
    if (m_dwStyle & CBRS_BORDER_BOTTOM)
        rect.bottom -= 1;
    // These margins come on top of the one-pixel lines: a left line and the default margin make 3.
    rect.left += m_cxLeftBorder;
    rect.right -= m_cxRightBorder;
    rect.top += m_cyTopBorder;
    rect.bottom -= m_cyBottomBorder;
    // bHorz is the orientation being measured, which may differ from the present one that
    // GetGripperRect uses. A floating bar gets no gripper in either place, and the two tests must
    // stay alike.
    if ((m_dwStyle & CBRS_GRIPPER) && !IsFloating()) {
        if (bHorz)
            rect.left += kGripperRoom;
        else
            rect.top += kGripperRoom;
    }
}

CRect CControlBar::GetGripperRect() const
{
    // The empty rectangle serves as the answer "no gripper": no point lies in it, and DrawGripper
    // returns at once.
    if (!(m_dwStyle & CBRS_GRIPPER) || IsFloating() || !::IsWindow(m_hWnd))
        return CRect(0, 0, 0, 0);
    CRect client;
    GetClientRect(&client);
    // In a client area of 200 by 30 a horizontal bar's gripper is (1, 1, 9, 29).
    if (IsHorz())
        return CRect(client.left + 1, client.top + 1, client.left + 1 + kGripperRoom, client.bottom - 1);
    return CRect(client.left + 1, client.top + 1, client.right - 1, client.top + 1 + kGripperRoom);
}

void CControlBar::DrawBorders(CDC* pDC, CRect& rect)
{
    COLORREF light = ::GetSysColor(COLOR_3DHILIGHT);
    COLORREF shadow = ::GetSysColor(COLOR_3DSHADOW);
    // Each line drawn shrinks rect, so the side lines fit between the top and bottom ones, and the
    // caller gets back the area that is left. Light above and left with shadow below and right
    // makes the bar look raised.
    if (m_dwStyle & CBRS_BORDER_TOP) {
        pDC->FillSolidRect(rect.left, rect.top, rect.Width(), 1, light);
        rect.top += 1;
    }
    if (m_dwStyle & CBRS_BORDER_BOTTOM) {
        pDC->FillSolidRect(rect.left, rect.bottom - 1, rect.Width(), 1, shadow);
        rect.bottom -= 1;
    }
    if (m_dwStyle & CBRS_BORDER_LEFT) {
        pDC->FillSolidRect(rect.left, rect.top, 1, rect.Height(), light);
        rect.left += 1;
    }
    if (m_dwStyle & CBRS_BORDER_RIGHT) {
        pDC->FillSolidRect(rect.right - 1, rect.top, 1, rect.Height(), shadow);
        rect.right -= 1;
    }
}

void CControlBar::DrawGripper(CDC* pDC, const CRect& rect)
{
    CRect gripper = GetGripperRect();
    if (gripper.IsRectEmpty())
        return;
    gripper &= rect;
    COLORREF light = ::GetSysColor(COLOR_3DHILIGHT);
    COLORREF shadow = ::GetSysColor(COLOR_3DSHADOW);
    // Two raised ridges across the bar.
    if (IsHorz()) {
        // With the gripper starting at 1, the ridges cover the columns 2 to 4 and 5 to 7.
        for (int x : {gripper.left + 1, gripper.left + 4})
            pDC->Draw3dRect(x, gripper.top + 1, 3, gripper.Height() - 2, light, shadow);
    } else {
        for (int y : {gripper.top + 1, gripper.top + 4})
            pDC->Draw3dRect(gripper.left + 1, y, gripper.Width() - 2, 3, light, shadow);
    }
}

void CControlBar::DoPaint(CDC* pDC)
{
    CRect rect;
    GetClientRect(&rect);
    // Borders come first because they reduce rect, to which DrawGripper then clips.
    DrawBorders(pDC, rect);
    DrawGripper(pDC, rect);
}

void CControlBar::OnPaint()
{
    CPaintDC dc(this);
    DoPaint(&dc);
}

BOOL CControlBar::OnEraseBkgnd(CDC* pDC)
{
    CRect rect;
    GetClientRect(&rect);
    pDC->FillSolidRect(&rect, ::GetSysColor(COLOR_BTNFACE));
    // TRUE reports the background as erased, so no default brush is painted over it.
    return TRUE;
}

void CControlBar::OnLButtonDown(UINT nFlags, CPoint point)
{
    // EnableDocking(0) turns dragging off. A floating bar has no gripper, so its drags do not
    // start here.
    if (m_dwDockStyle && m_pDockBar && GetGripperRect().PtInRect(point)) {
        CPoint screen = point;
        ClientToScreen(&screen);
        DockTracker::Begin(this, this, screen);
        return;
    }
    CWnd::OnLButtonDown(nFlags, point);
}

void CControlBar::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    CFrameWnd* frame = GetDockingFrame();
    if (frame && m_pDockBar && !IsFloating() && GetGripperRect().PtInRect(point)) {
        // Floats where it floated last, or a little below the pointer.
        CPoint at = m_ptMRUFloatPos;
        // The x coordinate alone marks a bar that has never floated. A double click at the screen
        // point (300, 200) then floats it at (308, 208).
        if (at.x == CW_USEDEFAULT) {
            at = point;
            ClientToScreen(&at);
            at.Offset(8, 8);
        }
        // The side passed on keeps the bar's present shape, horizontal or vertical.
        frame->FloatControlBar(this, at, IsHorz() ? CBRS_ALIGN_TOP : CBRS_ALIGN_LEFT);
        return;
    }
    CWnd::OnLButtonDblClk(nFlags, point);
}

void CControlBar::OnMouseMove(UINT nFlags, CPoint point)
{
    // The tracker works in screen coordinates, which do not shift when the bar itself moves. Ctrl
    // is read from each message, so pressing it in the middle of a drag counts from the next move.
    if (DockTracker::IsTracking(this)) {
        ClientToScreen(&point);
        DockTracker::Move(point, (nFlags & MK_CONTROL) != 0);
        return;
    }
    CWnd::OnMouseMove(nFlags, point);
}

void CControlBar::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (DockTracker::IsTracking(this)) {
        ClientToScreen(&point);
        DockTracker::End(point, (nFlags & MK_CONTROL) != 0);
        return;
    }
    CWnd::OnLButtonUp(nFlags, point);
}

void CControlBar::OnRButtonUp(UINT nFlags, CPoint point)
{
    // The bar's parents (the frame) offer their menu for it.
    CPoint screen = point;
    ClientToScreen(&screen);
    // The casts keep the low 16 bits, so negative positions on a monitor to the left survive: -5
    // travels as 0xFFFB and reads back as -5 when taken as a signed short.
    SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_hWnd),
                MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y)));
    CWnd::OnRButtonUp(nFlags, point);
}

void CControlBar::OnCaptureChanged(CWnd* pWnd)
{
    // Capture passing to another window, or to none, means the button release may never arrive
    // here, so the drag is given up.
    if (DockTracker::IsTracking(this) && pWnd != this)
        DockTracker::Cancel();
    CWnd::OnCaptureChanged(pWnd);
}

void CControlBar::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (nChar == VK_ESCAPE && DockTracker::IsTracking(this)) {
        DockTracker::Cancel();
        return;
    }
    CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

LRESULT CControlBar::OnSizeParent(WPARAM, LPARAM lParam)
{
    auto* layout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
    DWORD align = m_dwStyle & CBRS_ALIGN_ANY;
    // A hidden bar or one without a side leaves the shared rectangle untouched, and the other bars
    // get its room.
    if (!layout || !align || !IsVisible())
        return 0;
    CRect rect(layout->rect);
    CSize available = rect.Size();
    BOOL horz = (align & CBRS_ORIENT_HORZ) != 0;
    // A dynamic bar is asked for its stretched size in any case, a fixed one as the frame's
    // bStretch says.
    CSize size = (m_dwStyle & CBRS_SIZE_DYNAMIC)
                     ? CalcDynamicLayout(horz ? available.cx : available.cy,
                                         (horz ? LM_HORZ | LM_HORZDOCK : LM_VERTDOCK) | LM_STRETCH)
                     : CalcFixedLayout(layout->bStretch, horz);
    // In an area of 800 by 600 a stretched horizontal size of (32767, 5) becomes (800, 5). At the
    // top the bar then takes the rows 0 to 5 and the next bar starts at 5.
    size.cx = MinByValue(size.cx, available.cx);
    size.cy = MinByValue(size.cy, available.cy);
    switch (align) {
    case CBRS_ALIGN_TOP:
        rect.bottom = rect.top + size.cy;
        layout->rect.top += size.cy;
        break;
    case CBRS_ALIGN_BOTTOM:
        rect.top = rect.bottom - size.cy;
        layout->rect.bottom -= size.cy;
        break;
    case CBRS_ALIGN_LEFT:
        rect.right = rect.left + size.cx;
        layout->rect.left += size.cx;
        break;
    case CBRS_ALIGN_RIGHT:
        rect.left = rect.right - size.cx;
        layout->rect.right -= size.cx;
        break;
    // Several side bits at once match no case, and the bar takes no room.
    default:
        return 0;
    }
    layout->sizeTotal.cx = MaxByValue(layout->sizeTotal.cx, size.cx);
    layout->sizeTotal.cy += size.cy;
    CRect now;
    GetWindowRect(&now);
    // The layout rectangle is in the parent's client coordinates, so the window's place is
    // converted before comparing. An unchanged bar is not moved, which saves a repaint.
    GetParent()->ScreenToClient(&now);
    if (now != rect)
        MoveWindow(&rect);
    return 0;
}

LRESULT CControlBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM)
{
    // Hidden bars skip the update; wParam carries the flag that disables commands without a
    // handler.
    if (!IsVisible())
        return 0;
    CFrameWnd* target = GetDockingFrame();
    if (target)
        OnUpdateCmdUI(target, static_cast<BOOL>(wParam));
    return 0;
}

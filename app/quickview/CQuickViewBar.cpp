/*
 * Paints the target view's overview bitmap with an animated frame over it, and turns clicks and
 * drags on it into scroll requests to that view. Rectangles from the view are in overview pixels;
 * they are shifted by the overview's top-left on the way in and shifted back on the way out.
 * InitOverview finds the overview's place, which SetView and SetViewRect build on. A press inside
 * the frame starts a drag that moves the frame alone; the view follows in EndDrag, which also
 * gives back cursor, capture and focus.
 */
#include "app/quickview/CQuickViewBar.h"

#include "app/shell/animatedframe.h"

#include "engine/views/CScrollMapView.h"

#include "platform/gdi/framework/CBitmap.h"
#include "platform/gdi/framework/CClientDC.h"
#include "platform/gdi/framework/CDC.h"
#include "platform/gdi/framework/CPaintDC.h"
#include "platform/gdi/framework/CPen.h"
#include "platform/ui/framework/CView.h"
#include "platform/ui/framework/CWinApp.h"
#include "platform/ui/winapi/cursors.h"
#include "platform/ui/winapi/dialogtypes.h"
#include "platform/ui/winapi/windowapi.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CQuickViewBar, CDialogBar)

// Posted to the bar to start or stop its animation once a show or hide has
// taken effect.
static constexpr UINT WM_QUICKVIEW_UPDATE_ANIMATION = WM_APP + 1;

BEGIN_MESSAGE_MAP(CQuickViewBar, CDialogBar)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_RBUTTONDOWN()
    ON_WM_KEYDOWN()
    ON_WM_CAPTURECHANGED()
    ON_WM_TIMER()
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_WM_WINDOWPOSCHANGED()
    ON_WM_SHOWWINDOW()
    ON_MESSAGE(WM_QUICKVIEW_UPDATE_ANIMATION, OnUpdateAnimation)
END_MESSAGE_MAP()

namespace {

// The pattern step of the animated frame; one for the program, as there is
// one bar.
int g_nPatternStep = 0;

// A magnifying glass with a plus, and with a minus.
const char* const kZoomInIcon[] = {
    "16 16 3 1",        "  c None",         "k c #000000",      "w c #FFFFFF",      "                ",
    "    kkkkk       ", "   kwwwwwk      ", "  kwwwkwwwk     ", "  kwwwkwwwk     ", "  kwkkkkkwk     ",
    "  kwwwkwwwk     ", "  kwwwkwwwk     ", "   kwwwwwk      ", "    kkkkkkk     ", "         kkk    ",
    "          kkk   ", "           kkk  ", "            kk  ", "                ", "                ",
};
const char* const kZoomOutIcon[] = {
    "16 16 3 1",        "  c None",         "k c #000000",      "w c #FFFFFF",      "                ",
    "    kkkkk       ", "   kwwwwwk      ", "  kwwwwwwwk     ", "  kwwwwwwwk     ", "  kwkkkkkwk     ",
    "  kwwwwwwwk     ", "  kwwwwwwwk     ", "   kwwwwwk      ", "    kkkkkkk     ", "         kkk    ",
    "          kkk   ", "           kkk  ", "            kk  ", "                ", "                ",
};

void RegisterQuickViewIcons()
{
    static const bool registered = [] {
        RegisterIconResources({{IDI_QUICKVIEW_ZOOM_IN, kZoomInIcon}, {IDI_QUICKVIEW_ZOOM_OUT, kZoomOutIcon}});
        return true;
    }();
    (void)registered;
}

// Clamps each edge of the rectangle into the limit.
CRect ClampEdges(CRect rect, const CRect& limit)
{
    // Each edge is clamped by itself, so a frame that sticks out is cut, not moved: in a limit
    // from 10 to 110, the edges 90 and 130 become 90 and 110. MaxByValue keeps the bounds in order
    // for an inverted limit.
    rect.left = ClampByValue(rect.left, limit.left, MaxByValue(limit.left, limit.right));
    rect.right = ClampByValue(rect.right, limit.left, MaxByValue(limit.left, limit.right));
    rect.top = ClampByValue(rect.top, limit.top, MaxByValue(limit.top, limit.bottom));
    rect.bottom = ClampByValue(rect.bottom, limit.top, MaxByValue(limit.top, limit.bottom));
    return rect;
}

} // namespace

CQuickViewBar::CQuickViewBar()
{
    RegisterQuickViewIcons();
}

CQuickViewBar::~CQuickViewBar() = default;

int CQuickViewBar::GetPatternStep()
{
    return g_nPatternStep;
}

QuickViewTarget* CQuickViewBar::Target() const
{
    // m_pView may point to a destroyed view, so it is only compared here. The cast reads the
    // object and has to wait until the permanent handle map gives this same pointer for the stored
    // handle.
    if (!m_pView || !m_hWndView || CWnd::FromHandlePermanent(m_hWndView) != m_pView)
        return nullptr;
    return dynamic_cast<QuickViewTarget*>(m_pView);
}

// ---- set-up and target ----------------------------------------------------------------

void CQuickViewBar::InitOverview()
{
    // A view set before this leaves the limit empty, as its edges are cut to those of the still
    // empty overview, so the set-up is not skipped.
    if (!m_rcLimit.IsRectEmpty() || !GetSafeHwnd())
        return;
    const HINSTANCE resources = AfxGetResourceHandle();
    SendDlgItemMessage(ID_VIEW_ZOOM_IN, BM_SETIMAGE, IMAGE_ICON,
                       reinterpret_cast<LPARAM>(::LoadIcon(resources, MAKEINTRESOURCE(IDI_QUICKVIEW_ZOOM_IN))));
    SendDlgItemMessage(ID_VIEW_ZOOM_OUT, BM_SETIMAGE, IMAGE_ICON,
                       reinterpret_cast<LPARAM>(::LoadIcon(resources, MAKEINTRESOURCE(IDI_QUICKVIEW_ZOOM_OUT))));

    // On failure the limit stays empty and the next paint tries again.
    if (!m_wndOverview.GetSafeHwnd() && !m_wndOverview.SubclassDlgItem(IDC_QUICKVIEW_OVERVIEW, this))
        return;
    CRect rect;
    m_wndOverview.GetWindowRect(&rect);
    ScreenToClient(&rect);
    // The control only marks the area: the bar paints the overview there
    // itself, and a child window would cover that painting.
    m_wndOverview.ShowWindow(SW_HIDE);
    m_rcOverview = rect;
    m_rcLimit = rect;
    m_rcFrame = rect;

    CreateFrameImage(rect.Width(), rect.Height());
    // Comes last, because UpdateAnimation takes an empty limit for an overview that cannot be
    // seen.
    UpdateAnimation();
}

void CQuickViewBar::UpdateAnimation()
{
    if (!GetSafeHwnd())
        return;
    const CWnd* main = AfxGetMainWnd();
    const bool mainSeen = !main || !main->GetSafeHwnd() || (main->IsWindowVisible() && !main->IsIconic());
    // The style bit tells of the bar alone, unlike IsWindowVisible, which also looks at the
    // parents; the main window is therefore tested apart.
    const BOOL seen = !m_rcLimit.IsRectEmpty() && (GetStyle() & WS_VISIBLE) && mainSeen;
    if (seen == m_bAnimating)
        return;
    if (seen)
        SetTimer(QUICKVIEW_TIMER, QUICKVIEW_TICK_MS, nullptr);
    else
        KillTimer(QUICKVIEW_TIMER);
    m_bAnimating = seen;
}

void CQuickViewBar::UpdateAnimationLater()
{
    if (GetSafeHwnd())
        PostMessage(WM_QUICKVIEW_UPDATE_ANIMATION);
}

void CQuickViewBar::SetView(CView* pView)
{
    m_pView = pView;
    m_hWndView = HwndOf(pView);
    QuickViewTarget* target = Target();
    if (target && target->GetQuickViewBitmap()) {
        const CSize size = target->GetQuickViewBitmapSize();
        // The limit is the bitmap's area cut to the overview: in an overview from 10 to 110, a
        // bitmap 80 wide gives 10 to 90 and one 120 wide gives 10 to 110.
        m_rcLimit = CRect(m_rcOverview.left, m_rcOverview.top, m_rcOverview.left + size.cx,
                          m_rcOverview.top + size.cy);
        m_rcLimit.right = MinByValue(m_rcLimit.right, m_rcOverview.right);
        m_rcLimit.bottom = MinByValue(m_rcLimit.bottom, m_rcOverview.bottom);
        CRect frame = target->GetQuickViewRect();
        frame.OffsetRect(m_rcOverview.left, m_rcOverview.top);
        m_rcFrame = ClampEdges(frame, m_rcLimit);
    }
    if (GetSafeHwnd())
        Invalidate(TRUE);
}

void CQuickViewBar::SetViewRect(const CRect& rect)
{
    if (!GetSafeHwnd())
        return;
    CClientDC dc(this);
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    CPen* oldPen = dc.SelectObject(&pen);
    CGdiObject* oldBrush = dc.SelectStockObject(NULL_BRUSH);
    DrawViewportFrame(&dc, m_rcFrame, m_rcOverview);
    // Copying the bitmap wipes out the old frame, so it has to come before the frame is drawn at
    // its new place.
    DrawOverviewBitmap(&dc);
    m_rcFrame = rect;
    m_rcFrame.OffsetRect(m_rcOverview.left, m_rcOverview.top);
    ShiftFrameIntoLimit();
    DrawViewportFrame(&dc, m_rcFrame, m_rcOverview);
    // The pen is destroyed before the DC, and GDI does not delete a pen that is still selected, so
    // it is taken out first.
    dc.SelectObject(oldPen);
    if (oldBrush)
        dc.SelectObject(oldBrush);
}

void CQuickViewBar::ShiftFrameIntoLimit()
{
    // The frame is moved whole, not cut as in ClampEdges: in a limit from 10 to 110, a frame from
    // 95 to 125 moves by -15 and spans 80 to 110.
    if (m_rcFrame.right > m_rcLimit.right)
        m_rcFrame.OffsetRect(m_rcLimit.right - m_rcFrame.right, 0);
    else if (m_rcFrame.left < m_rcLimit.left)
        m_rcFrame.OffsetRect(m_rcLimit.left - m_rcFrame.left, 0);
    if (m_rcFrame.bottom > m_rcLimit.bottom)
        m_rcFrame.OffsetRect(0, m_rcLimit.bottom - m_rcFrame.bottom);
    else if (m_rcFrame.top < m_rcLimit.top)
        m_rcFrame.OffsetRect(0, m_rcLimit.top - m_rcFrame.top);
}

// ---- painting -------------------------------------------------------------------------

void CQuickViewBar::DrawOverviewBitmap(CDC* pDC)
{
    QuickViewTarget* target = Target();
    CBitmap* bitmap = target ? target->GetQuickViewBitmap() : nullptr;
    if (!pDC || !bitmap)
        return;
    const CSize size = target->GetQuickViewBitmapSize();
    CDC memory;
    if (!memory.CreateCompatibleDC(pDC))
        return;
    CBitmap* old = memory.SelectObject(bitmap);
    pDC->BitBlt(m_rcOverview.left, m_rcOverview.top, size.cx, size.cy, &memory, 0, 0, SRCCOPY);
    // A bitmap can be selected into only one DC at a time, so the view's bitmap is let go again at
    // once.
    memory.SelectObject(old);
}

void CQuickViewBar::DrawViewportFrame(CDC* pDC, const CRect& frame, const CRect& overview)
{
    PaintAnimatedFrame(pDC, frame, overview, g_nPatternStep);
}

void CQuickViewBar::OnPaint()
{
    InitOverview();
    CPaintDC dc(this);
    DoPaint(&dc);

    CGdiObject* oldPen = dc.SelectStockObject(NULL_PEN);
    // With a null pen, Rectangle fills one pixel less in each direction, hence the + 1: edges 10
    // and 111 fill the pixels 10 to 109. This clears the area that a missing or smaller bitmap
    // leaves bare.
    dc.Rectangle(m_rcOverview.left, m_rcOverview.top, m_rcOverview.right + 1, m_rcOverview.bottom + 1);
    DrawOverviewBitmap(&dc);

    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    dc.SelectObject(&pen);
    CGdiObject* oldBrush = dc.SelectStockObject(NULL_BRUSH);
    DrawViewportFrame(&dc, m_rcFrame, m_rcOverview);
    if (oldPen)
        dc.SelectObject(oldPen);
    if (oldBrush)
        dc.SelectObject(oldBrush);
}

void CQuickViewBar::RepaintOverview()
{
    CClientDC dc(this);
    DrawOverviewBitmap(&dc);
    DrawViewportFrame(&dc, m_rcFrame, m_rcOverview);
}

void CQuickViewBar::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != QUICKVIEW_TIMER) {
        CDialogBar::OnTimer(nIDEvent);
        return;
    }
    g_nPatternStep = (g_nPatternStep + 1) % FRAME_PATTERN_STEPS;
    CClientDC dc(this);
    // Only the frame changes, so only the frame's area is put on the screen
    // again, not the whole bar.
    dc.IntersectClipRect(&m_rcFrame);
    DrawViewportFrame(&dc, m_rcFrame, m_rcOverview);
}

// ---- mouse --------------------------------------------------------------------------

void CQuickViewBar::CentreFrameOn(CPoint point)
{
    const int width = m_rcFrame.Width();
    const int height = m_rcFrame.Height();
    // In a limit from 10 to 110, a frame 30 wide centred on 100 would span 85 to 115 and is pulled
    // back to 80 to 110. The right edge is settled last, so it wins when the frame is wider than
    // the limit.
    int left = std::max(point.x - width / 2, static_cast<int>(m_rcLimit.left));
    int right = left + width;
    if (right > m_rcLimit.right) {
        right = m_rcLimit.right;
        left = right - width;
    }
    int top = std::max(point.y - height / 2, static_cast<int>(m_rcLimit.top));
    int bottom = top + height;
    if (bottom > m_rcLimit.bottom) {
        bottom = m_rcLimit.bottom;
        top = bottom - height;
    }
    m_rcFrame = CRect(left, top, right, bottom);
}

void CQuickViewBar::ScrollTargetToFrame()
{
    if (QuickViewTarget* target = Target())
        target->ScrollToQuickViewRect(m_rcFrame.left - m_rcOverview.left, m_rcFrame.top - m_rcOverview.top,
                                      m_rcFrame.right - m_rcOverview.left, m_rcFrame.bottom - m_rcOverview.top);
}

void CQuickViewBar::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (m_bDragging)
        return;
    if (!m_rcOverview.PtInRect(point)) {
        CDialogBar::OnLButtonDown(nFlags, point);
        return;
    }
    if (!m_rcFrame.PtInRect(point)) {
        CentreFrameOn(point);
        ScrollTargetToFrame();
        RepaintOverview();
        return;
    }
    BeginDrag(point);
}

void CQuickViewBar::BeginDrag(CPoint point)
{
    // The pointer may go as far each way as the frame has room. With a limit from 10 to 110, a
    // frame from 40 to 60 and a press at 50, the range runs from 50 - 30 = 20 to 50 + 1 + 50 =
    // 101, exclusive; at 100 the frame's right edge is at 110.
    m_rcConfine = CRect(point.x - (m_rcFrame.left - m_rcLimit.left), point.y - (m_rcFrame.top - m_rcLimit.top),
                        point.x + 1 + (m_rcLimit.right - m_rcFrame.right),
                        point.y + 1 + (m_rcLimit.bottom - m_rcFrame.bottom));
    CRect screen = m_rcConfine;
    ClientToScreen(&screen);
    ::ClipCursor(&screen);
    m_ptPress = point;
    m_rcDragStart = m_rcFrame;
    m_bDragging = TRUE;
    SetCapture();
    // Escape reaches the bar only while it has the focus.
    CWnd* previous = SetFocus();
    // Kept as a handle, since SetFocus may return a temporary CWnd and the window may be gone when
    // the drag ends.
    m_hWndFocusBeforeDrag = HwndOf(previous);
}

void CQuickViewBar::OnMouseMove(UINT nFlags, CPoint point)
{
    if (!m_bDragging) {
        CDialogBar::OnMouseMove(nFlags, point);
        return;
    }
    CClientDC dc(this);
    DrawOverviewBitmap(&dc);
    // Clamped as well as clipped, as the cursor clip is shared by the whole system and another
    // program can lift it. The - 1 is for the exclusive right and bottom.
    const int x = ClampByValue(point.x, m_rcConfine.left, MaxByValue(m_rcConfine.left, m_rcConfine.right - 1));
    const int y = ClampByValue(point.y, m_rcConfine.top, MaxByValue(m_rcConfine.top, m_rcConfine.bottom - 1));
    // Measured from the start of the drag, not from the last move, so skipped or clamped moves add
    // up to no error.
    m_rcFrame = m_rcDragStart;
    m_rcFrame.OffsetRect(x - m_ptPress.x, y - m_ptPress.y);
    DrawViewportFrame(&dc, m_rcFrame, m_rcOverview);
}

void CQuickViewBar::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (!m_bDragging) {
        CDialogBar::OnLButtonUp(nFlags, point);
        return;
    }
    EndDrag(TRUE);
}

void CQuickViewBar::OnRButtonDown(UINT nFlags, CPoint point)
{
    if (m_bDragging)
        EndDrag(FALSE);
    else
        CDialogBar::OnRButtonDown(nFlags, point);
}

void CQuickViewBar::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (m_bDragging && nChar == VK_ESCAPE)
        EndDrag(FALSE);
    else
        CDialogBar::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CQuickViewBar::OnCaptureChanged(CWnd* pWnd)
{
    // Losing the capture to another window ends the drag as Escape does.
    if (m_bDragging && pWnd != this)
        EndDrag(FALSE);
    CDialogBar::OnCaptureChanged(pWnd);
}

void CQuickViewBar::EndDrag(BOOL bDrop)
{
    // Cleared first: ReleaseCapture below sends WM_CAPTURECHANGED to the bar, and OnCaptureChanged
    // would otherwise end the drag a second time, as a cancel.
    m_bDragging = FALSE;
    if (bDrop)
        ScrollTargetToFrame();
    else
        m_rcFrame = m_rcDragStart;
    RepaintOverview();
    ::ClipCursor(nullptr);
    // When another window has taken the capture, it is no longer the bar's to release.
    if (GetCapture() == this)
        ::ReleaseCapture();
    if (m_hWndFocusBeforeDrag && ::IsWindow(m_hWndFocusBeforeDrag))
        ::SetFocus(m_hWndFocusBeforeDrag);
    m_hWndFocusBeforeDrag = nullptr;
}

// ---- life -----------------------------------------------------------------------------

void CQuickViewBar::OnClose()
{
    KillTimer(QUICKVIEW_TIMER);
    // The flag goes with the timer: left TRUE, it would make UpdateAnimation take the timer as
    // still running.
    m_bAnimating = FALSE;
    FreeFrameImage();
    CDialogBar::OnClose();
}

void CQuickViewBar::OnDestroy()
{
    // Done again here because a window destroyed along with its parent gets no WM_CLOSE.
    KillTimer(QUICKVIEW_TIMER);
    m_bAnimating = FALSE;
    FreeFrameImage();
    CDialogBar::OnDestroy();
}

void CQuickViewBar::OnShowWindow(BOOL bShow, UINT nStatus)
{
    CDialogBar::OnShowWindow(bShow, nStatus);
    // WM_SHOWWINDOW comes before the visible style changes, so UpdateAnimation would still read
    // the old state if called now.
    UpdateAnimationLater();
}

LRESULT CQuickViewBar::OnUpdateAnimation(WPARAM, LPARAM)
{
    UpdateAnimation();
    return 0;
}

void CQuickViewBar::OnWindowPosChanged(WINDOWPOS* lpwndpos)
{
    m_bVisible = (GetStyle() & WS_VISIBLE) != 0;
    CDialogBar::OnWindowPosChanged(lpwndpos);
}

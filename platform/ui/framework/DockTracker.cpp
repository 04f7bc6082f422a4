/*
 * Drags one control bar at a time from press to release, keeping the drag in a single static
 * record that the calls share. Begin fills the record and takes the capture, and Finish clears it
 * for both End and Cancel. Move and End each ask FindTarget where the bar would go, Move to draw
 * the band and End to dock or float the bar, so the drop follows the same rules as the preview.
 */
#include "platform/ui/framework/DockTracker.h"

#include "platform/ui/framework/CDockBar.h"
#include "platform/ui/framework/CFrameWnd.h"
#include "platform/ui/framework/CMiniDockFrameWnd.h"
#include "platform/ui/winapi/trackingband.h"
#include "platform/ui/winapi/windowapi.h"

#include <cstdlib>

namespace {

struct Tracking {
    CControlBar* bar = nullptr;
    CWnd* capture = nullptr;
    CPoint start;
    CPoint grab;       // the pointer less the moving window's top-left
    bool moved = false;
};

Tracking& T()
{
    static Tracking tracking;
    return tracking;
}

// The window that moves with the pointer: the floating frame of a floating
// bar, the bar itself otherwise.
CWnd* MovingWindow(CControlBar* bar)
{
    if (bar->IsFloating())
        if (CWnd* mini = bar->m_pDockBar ? bar->m_pDockBar->GetParent() : nullptr)
            return mini;
    return bar;
}

CSize DockedSize(CControlBar* bar, BOOL horz)
{
    if (bar->m_dwStyle & CBRS_SIZE_DYNAMIC)
        return bar->CalcDynamicLayout(-1, horz ? LM_HORZ | LM_HORZDOCK : LM_VERTDOCK);
    return bar->CalcFixedLayout(FALSE, horz);
}

CSize FloatingSize(CControlBar* bar)
{
    BOOL horz = (bar->m_dwStyle & CBRS_ORIENT_HORZ) != 0;
    CSize size = (bar->m_dwStyle & CBRS_SIZE_DYNAMIC) ? bar->CalcDynamicLayout(-1, (horz ? LM_HORZ : 0) | LM_MRUWIDTH)
                                                      : bar->CalcFixedLayout(FALSE, horz);
    // The layout covers only the bar, but the band must outline the whole floating frame, so both
    // borders and the caption are added.
    return CSize(size.cx + 2 * CMiniDockFrameWnd::kBorder,
                 size.cy + 2 * CMiniDockFrameWnd::kBorder + CMiniDockFrameWnd::kCaptionHeight);
}

void Finish()
{
    Tracking& t = T();
    CWnd* capture = t.capture;
    ::HideTrackingBand();
    // The record is cleared before the capture is released, because ReleaseCapture sends
    // WM_CAPTURECHANGED at once and a handler asking IsTracking must already get FALSE. A capture
    // that has passed to another window is left alone.
    t = Tracking{};
    if (capture && ::GetCapture() == capture->m_hWnd)
        ::ReleaseCapture();
}

} // namespace

void DockTracker::Begin(CControlBar* pBar, CWnd* captureWindow, CPoint screenPoint)
{
    if (T().bar)
        Cancel();
    CRect window;
    MovingWindow(pBar)->GetWindowRect(&window);
    Tracking& t = T();
    t.bar = pBar;
    t.capture = captureWindow;
    t.start = screenPoint;
    t.grab = CPoint(screenPoint.x - window.left, screenPoint.y - window.top);
    t.moved = false;
    captureWindow->SetCapture();
}

BOOL DockTracker::IsTracking(const CWnd* window)
{
    return T().bar && T().capture == window;
}

void DockTracker::Move(CPoint screenPoint, BOOL bCtrl)
{
    Tracking& t = T();
    if (!t.bar)
        return;
    // After a press at (100, 100), a move to (102, 98) is ignored and one to (103, 100) starts the
    // drag. Once started, coming back to the press point no longer counts as a click.
    if (!t.moved && std::abs(screenPoint.x - t.start.x) < 3 && std::abs(screenPoint.y - t.start.y) < 3)
        return;
    t.moved = true;
    CFrameWnd* frame = t.bar->GetDockingFrame();
    if (!frame)
        return;
    Target target = FindTarget(frame, t.bar, screenPoint, t.grab, bCtrl);
    if (target.dockBar) {
        ::ShowTrackingBand(target.rect);
    } else {
        CSize size = FloatingSize(t.bar);
        ::ShowTrackingBand(CRect(target.floatPoint, size));
    }
}

void DockTracker::End(CPoint screenPoint, BOOL bCtrl)
{
    Tracking& t = T();
    CControlBar* bar = t.bar;
    bool moved = t.moved;
    CPoint grab = t.grab;
    // Finish resets the record t refers to, so everything needed later is copied out first.
    Finish();
    if (!bar || !moved)
        return;
    CFrameWnd* frame = bar->GetDockingFrame();
    if (!frame)
        return;
    Target target = FindTarget(frame, bar, screenPoint, grab, bCtrl);
    if (target.dockBar) {
        frame->DockControlBar(bar, target.dockBar, &target.rect);
        target.dockBar->CompactRows();
    } else {
        frame->FloatControlBar(bar, target.floatPoint, bar->m_dwStyle & CBRS_ALIGN_ANY);
    }
    frame->RecalcLayout();
}

void DockTracker::Cancel()
{
    Finish();
}

DockTracker::Target DockTracker::FindTarget(CFrameWnd* pFrame, CControlBar* pBar, CPoint screenPoint, CPoint grab,
                                            BOOL bCtrl)
{
    Target target;
    // Set before any test, so every return without a dock bar already carries a floating position.
    target.floatPoint = CPoint(screenPoint.x - grab.x, screenPoint.y - grab.y);
    if (bCtrl || !pBar->m_dwDockStyle)
        return target;
    const UINT sides[] = {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_BOTTOM, AFX_IDW_DOCKBAR_LEFT, AFX_IDW_DOCKBAR_RIGHT};
    // The first side that matches wins: where the top and left zones overlap, a bar allowed on
    // both docks at the top.
    for (UINT id : sides) {
        CControlBar* found = pFrame->GetControlBar(id);
        if (!found || !found->IsDockBar())
            continue;
        auto* dockBar = static_cast<CDockBar*>(found);
        DWORD side = dockBar->m_dwStyle & CBRS_ALIGN_ANY;
        if (!(pBar->m_dwDockStyle & side))
            continue;
        // An empty dock bar is a thin strip along the frame's edge; it
        // catches the pointer a little way in.
        CRect zone;
        dockBar->GetWindowRect(&zone);
        // A top strip from y 100 to 102 is stretched to 112 and then inflated to 96..116; a
        // thicker dock bar keeps its own size before inflating.
        constexpr int kCatch = 12;
        if (side == CBRS_ALIGN_TOP)
            zone.bottom = MaxByValue(zone.bottom, zone.top + kCatch);
        else if (side == CBRS_ALIGN_BOTTOM)
            zone.top = MinByValue(zone.top, zone.bottom - kCatch);
        else if (side == CBRS_ALIGN_LEFT)
            zone.right = MaxByValue(zone.right, zone.left + kCatch);
        else
            zone.left = MinByValue(zone.left, zone.right - kCatch);
        zone.InflateRect(4, 4);
        if (!zone.PtInRect(screenPoint))
            continue;
        BOOL horz = (side & CBRS_ORIENT_HORZ) != 0;
        CSize size = DockedSize(pBar, horz);
        // The docked shape may be smaller than the one grabbed. A bar held at x 250 that docks 30
        // wide uses 29, which keeps the pointer inside the rectangle.
        int gx = MinByValue(grab.x, std::max<LONG>(0, size.cx - 1));
        int gy = MinByValue(grab.y, std::max<LONG>(0, size.cy - 1));
        target.dockBar = dockBar;
        target.rect = CRect(CPoint(screenPoint.x - gx, screenPoint.y - gy), size);
        return target;
    }
    return target;
}

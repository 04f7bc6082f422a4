/*
 * Keeps the link between a world window in map units and the client area in pixels, and makes the
 * scroll bars follow it. A client point is (world - window minimum) x scale, so the window's size
 * must equal the client size divided by the scale after every change. Zooming, fitting and
 * resizing change the window first, then size the bars, then set their positions and update the
 * visible marks. Scrolling goes the other way: the bar moves first, and FollowScrollBar takes the
 * window from it when the scroll ends.
 */
#include "engine/views/CScrollMapView.h"

#include "engine/BusyFlag.h"
#include "engine/documents/CScrollMapDoc.h"

#include "platform/ui/framework/CWaitCursor.h"
#include "platform/ui/winapi/scrollbars.h"
#include "platform/ui/winapi/windowapi.h"

#include <algorithm>
#include <cassert>
#include <cfloat>
#include <climits>
#include <cmath>

IMPLEMENT_DYNCREATE(CScrollMapView, CScrollView)

BEGIN_MESSAGE_MAP(CScrollMapView, CScrollView)
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_WM_SIZE()
    ON_WM_MOUSEWHEEL()
    ON_COMMAND(ID_VIEW_FIT_IN_WINDOW, OnFitInWindow)
    ON_COMMAND(ID_VIEW_ZOOM_IN, OnZoomIn)
    ON_COMMAND(ID_VIEW_ZOOM_OUT, OnZoomOut)
END_MESSAGE_MAP()

namespace {

// Re-entry guards shared by all views: showing or hiding a scroll bar sends
// WM_SIZE again while the bars are being sized.
bool s_updatingScrollBars = false;
bool s_syncingScrollPositions = false;
bool s_sizing = false;

// (int) of a value, saturated: a scale that makes the map wider than an int
// gives the largest bar rather than an overflow.
int SaturatedInt(double value)
{
    if (value < double(INT_MAX) && value > double(INT_MIN))
        return static_cast<int>(value);
    if (value >= double(INT_MAX))
        return INT_MAX;
    if (value <= double(INT_MIN))
        return INT_MIN;
    // Reached only by NaN, for which all the comparisons above are false.
    return 0;
}

// The bar position of a window minimum: its share of the extent times the
// range maximum, truncated.
int PositionOf(double windowMin, double extentMin, double extentSize, int rangeMax)
{
    // With an extent from 0 to 1000, a window minimum of 250 and a range maximum of 4000, the
    // position is 250 x 4000 / 1000 = 1000.
    return SaturatedInt((windowMin - extentMin) * rangeMax / extentSize);
}

} // namespace

CScrollMapView::CScrollMapView()
{
    m_nMapMode = MM_TEXT;
}

CScrollMapView::~CScrollMapView() = default;

CScrollMapDoc* CScrollMapView::GetDocument() const
{
    // The cast is unchecked: the view must be attached to a CScrollMapDoc or a class derived from
    // it.
    return static_cast<CScrollMapDoc*>(m_pDocument);
}

double CScrollMapView::GetScale() { return m_dScale; }

void CScrollMapView::SetScale(double scale) { m_dScale = scale; }

void CScrollMapView::DrawLayer(CDC*, CLayerDoc*) {}

void CScrollMapView::MarkVisibleObjects(CLayerDoc*) {}

void CScrollMapView::Refresh()
{
    // The marks are set before the window is invalidated, so that the paint finds them matching
    // the current world window.
    MarkVisibleObjects(nullptr);
    Invalidate(TRUE);
}

void CScrollMapView::OnDraw(CDC*) {}

// --- fit and zoom ------------------------------------------------------------------

void CScrollMapView::ComputeFitScale()
{
    CRect client;
    GetClientRect(&client);
    // FitToClient works from the stored rectangle, so it is read from the window first.
    m_rcClient.SetRect(0.0, 0.0, client.Width(), client.Height());
    FitToClient();
}

void CScrollMapView::FitToClient()
{
    CScrollMapDoc* doc = GetDocument();
    assert(doc && "a map view has a document");
    const double clientWidth = m_rcClient.Width();
    const double clientHeight = m_rcClient.Height();
    // An empty axis counts as exactly as large as the client area.
    double width = doc->GetExtentWidth();
    if (std::fabs(width) <= DBL_MIN)
        width = clientWidth;
    double height = doc->GetExtentHeight();
    if (std::fabs(height) <= DBL_MIN)
        height = clientHeight;
    const double byWidth = clientWidth / width;
    const double byHeight = clientHeight / height;
    // The smaller ratio lets the whole extent fit on both axes. A client area of 800 x 600 over an
    // extent of 1000 x 500 gives 0.8 and 1.2; at 0.8 the window covers 1000 x 750 map units.
    double scale = byWidth < byHeight ? byWidth : byHeight;
    // Also an empty client area over an empty extent (0 / 0).
    if (!(scale > 0.0))
        scale = 1.0;
    SetScale(scale);
    const double minX = doc->GetMinX();
    const double minY = doc->GetMinY();
    m_rcWorld.SetRect(minX, minY, minX + clientWidth / GetScale(), minY + clientHeight / GetScale());
}

// The top left corner and the scale stay; the far edges are derived from them again.
void CScrollMapView::ApplyClientSize()
{
    m_rcWorld.right = m_rcWorld.left + m_rcClient.Width() / GetScale();
    m_rcWorld.bottom = m_rcWorld.top + m_rcClient.Height() / GetScale();
}

// A resize keeps the scale and the top left corner, so a larger client area shows more map.
// m_rcClient has to be set before UpdateScrollBars, which reads it.
void CScrollMapView::FollowClientSize(int cx, int cy)
{
    m_rcWorld.right = m_rcWorld.left + cx / GetScale();
    m_rcWorld.bottom = m_rcWorld.top + cy / GetScale();
    m_rcClient.right = m_rcClient.left + cx;
    m_rcClient.bottom = m_rcClient.top + cy;
    UpdateScrollBars();
}

void CScrollMapView::OnFitInWindow()
{
    FitToClient();
    // Ranges come before positions, because a position is a share of the range maximum.
    UpdateScrollBars();
    SyncScrollPositions();
    Refresh();
}

void CScrollMapView::OnZoomIn()
{
    ZoomAboutPoint(m_rcClient.Width() / 2.0, m_rcClient.Height() / 2.0, 2.0);
}

void CScrollMapView::OnZoomOut()
{
    ZoomAboutPoint(m_rcClient.Width() / 2.0, m_rcClient.Height() / 2.0, 0.5);
}

// Moves only the window minimum; the caller must run ApplyClientSize afterwards to bring the far
// edges along.
void CScrollMapView::PinFittingAxes()
{
    // An axis on which the whole map fits starts at the extent minimum, so a
    // small map sits at the top left and does not drift on zooming out.
    CScrollMapDoc* doc = GetDocument();
    if (doc->GetExtentWidth() <= m_rcClient.Width() / GetScale())
        m_rcWorld.left = doc->GetMinX();
    if (doc->GetExtentHeight() <= m_rcClient.Height() / GetScale())
        m_rcWorld.top = doc->GetMinY();
}

void CScrollMapView::ZoomAboutPoint(double clientX, double clientY, double factor)
{
    // The map point under the client point is taken at the old scale and put back under it at the
    // new one. With left 100, scale 2 and clientX 400 it is 300; doubling the scale to 4 gives
    // left = 300 - 400 / 4 = 200.
    const double x = clientX / GetScale() + m_rcWorld.left;
    const double y = clientY / GetScale() + m_rcWorld.top;
    SetScale(GetScale() * factor);
    m_rcWorld.left = x - clientX / GetScale();
    m_rcWorld.top = y - clientY / GetScale();
    // Pinning comes after the anchoring and overrides it on an axis where the whole map fits.
    if (factor < 1.0)
        PinFittingAxes();
    ApplyClientSize();
    UpdateScrollBars();
    SyncScrollPositions();
    Refresh();
}

BOOL CScrollMapView::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
    // Without Ctrl the wheel keeps the base class's behaviour.
    if (!(nFlags & MK_CONTROL))
        return CScrollView::OnMouseWheel(nFlags, zDelta, pt);
    const int notches = TakeWholeNotches(m_nZoomWheelRest, zDelta);
    if (notches == 0)
        return TRUE;
    // The wheel's point is on the screen; turning it away from the user
    // zooms in, a step of the zoom tools (2) per notch.
    ScreenToClient(&pt);
    // Three notches give a factor of 8. The clamp holds one message to between 1/65536 and 65536.
    ZoomAboutPoint(pt.x, pt.y, std::pow(2.0, std::clamp(notches, -16, 16)));
    return TRUE;
}

// --- scroll bars ---------------------------------------------------------------------

void CScrollMapView::UpdateScrollBars()
{
    // Sizing a bar can send WM_SIZE and lead back here; the nested call leaves the work to the
    // running one.
    if (s_updatingScrollBars)
        return;
    BusyFlag busy(s_updatingScrollBars);
    CScrollMapDoc* doc = GetDocument();
    const double extents[2] = {doc->GetExtentWidth(), doc->GetExtentHeight()};
    const double clients[2] = {m_rcClient.Width(), m_rcClient.Height()};
    // SB_HORZ is 0 and SB_VERT is 1, so the bar number also indexes the arrays.
    for (int bar = SB_HORZ; bar <= SB_VERT; ++bar) {
        const int documentSize = SaturatedInt(extents[bar] * GetScale() + 0.5);
        const int clientSize = SaturatedInt(clients[bar] + 0.5);
        const int page = std::min(documentSize, clientSize);
        // A map exactly as large as the client area gets no bar.
        if (double(documentSize) > double(clientSize)) {
            EnableScrollBarCtrl(bar, TRUE);
            SCROLLINFO info{};
            info.cbSize = sizeof info;
            info.fMask = SIF_RANGE | SIF_PAGE;
            info.nMin = 0;
            info.nMax = documentSize;
            info.nPage = static_cast<UINT>(page);
            if (!SetScrollInfo(bar, &info, TRUE))
                SetScrollRange(bar, 0, documentSize, TRUE);
            // A line step is one map unit in whole pixels, at least 1 and at most a page: a scale
            // of 5.7 gives 5, a scale of 0.2 gives 1.
            const int line = std::min(page, SaturatedInt(std::max(GetScale(), 1.0)));
            if (bar == SB_HORZ) {
                m_pageDev.cx = page;
                m_lineDev.cx = line;
            } else {
                m_pageDev.cy = page;
                m_lineDev.cy = line;
            }
        } else {
            EnableScrollBarCtrl(bar, FALSE);
        }
    }
}

void CScrollMapView::SyncScrollPositions()
{
    if (s_syncingScrollPositions)
        return;
    BusyFlag busy(s_syncingScrollPositions);
    CScrollMapDoc* doc = GetDocument();
    int minPos = 0;
    int maxX = 0;
    int maxY = 0;
    GetScrollRange(SB_HORZ, &minPos, &maxX);
    GetScrollRange(SB_VERT, &minPos, &maxY);
    const double width = doc->GetExtentWidth();
    const double height = doc->GetExtentHeight();
    // PositionOf divides by the extent, so with an empty or NaN size on either axis both positions
    // are left as they are.
    if (!(std::fabs(width) > DBL_MIN && std::fabs(height) > DBL_MIN))
        return;
    SetScrollPos(SB_HORZ, PositionOf(m_rcWorld.left, doc->GetMinX(), width, maxX), TRUE);
    SetScrollPos(SB_VERT, PositionOf(m_rcWorld.top, doc->GetMinY(), height, maxY), TRUE);
}

// Moves only the bars, not the picture or the world window, and returns whether a position
// changes. With bDoScroll FALSE it just answers that question.
BOOL CScrollMapView::OnScrollBy(CSize sizeScroll, BOOL bDoScroll)
{
    const DWORD style = GetStyle();
    auto usable = [&](int bar) {
        const DWORD bit = bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL;
        if (!GetScrollBarCtrl(bar) && !(style & bit))
            return false;
        SCROLLBARINFO info{};
        info.cbSize = sizeof info;
        const LONG id = bar == SB_HORZ ? OBJID_HSCROLL : OBJID_VSCROLL;
        // A bar that is present but disabled does not scroll either.
        return !(::GetScrollBarInfo(m_hWnd, id, &info) && (info.rgstate[0] & STATE_SYSTEM_UNAVAILABLE));
    };
    const long long change[2] = {usable(SB_HORZ) ? sizeScroll.cx : 0, usable(SB_VERT) ? sizeScroll.cy : 0};

    int oldPos[2];
    int newPos[2];
    for (int bar = SB_HORZ; bar <= SB_VERT; ++bar) {
        int minPos = 0;
        int maxPos = 0;
        GetScrollRange(bar, &minPos, &maxPos);
        oldPos[bar] = GetScrollPos(bar);
        // The sum is made in long long, so a large step cannot overflow an int before it is
        // clamped to the range.
        newPos[bar] = static_cast<int>(std::clamp<long long>(oldPos[bar] + change[bar], 0, std::max(maxPos, 0)));
    }
    if (newPos[SB_HORZ] == oldPos[SB_HORZ] && newPos[SB_VERT] == oldPos[SB_VERT])
        return FALSE;
    if (bDoScroll) {
        for (int bar = SB_HORZ; bar <= SB_VERT; ++bar)
            if (newPos[bar] != oldPos[bar])
                SetScrollPos(bar, newPos[bar], TRUE);
    }
    return TRUE;
}

void CScrollMapView::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    // The scroll message carries only 16 bits of the position. The full 32-bit value is asked for,
    // since a zoomed map can have a range beyond 65535.
    if (nSBCode == SB_THUMBPOSITION || nSBCode == SB_THUMBTRACK) {
        SCROLLINFO info{};
        if (GetScrollInfo(SB_HORZ, &info, SIF_TRACKPOS))
            nPos = static_cast<UINT>(info.nTrackPos);
    }
    CScrollView::OnHScroll(nSBCode, nPos, pScrollBar);
    // While the thumb is dragged only the bar moves; the map follows once, when the scroll ends.
    if (nSBCode == SB_ENDSCROLL)
        FollowScrollBar(SB_HORZ);
}

void CScrollMapView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    if (nSBCode == SB_THUMBPOSITION || nSBCode == SB_THUMBTRACK) {
        SCROLLINFO info{};
        if (GetScrollInfo(SB_VERT, &info, SIF_TRACKPOS))
            nPos = static_cast<UINT>(info.nTrackPos);
    }
    CScrollView::OnVScroll(nSBCode, nPos, pScrollBar);
    if (nSBCode == SB_ENDSCROLL)
        FollowScrollBar(SB_VERT);
}

void CScrollMapView::FollowScrollBar(int nBar)
{
    CScrollMapDoc* doc = GetDocument();
    int minPos = 0;
    int maxPos = 0;
    GetScrollRange(nBar, &minPos, &maxPos);
    const bool horizontal = nBar == SB_HORZ;
    const double extentMin = horizontal ? doc->GetMinX() : doc->GetMinY();
    const double extentSize = horizontal ? doc->GetExtentWidth() : doc->GetExtentHeight();
    if (maxPos <= 0 || !(std::fabs(extentSize) > DBL_MIN))
        return;
    double& windowMin = horizontal ? m_rcWorld.left : m_rcWorld.top;
    double& windowMax = horizontal ? m_rcWorld.right : m_rcWorld.bottom;
    const int position = GetScrollPos(nBar);
    // A bar released where the window already stands moves nothing: the
    // position was truncated from the window minimum, so the minimum it
    // would give back differs from the present one by a fraction.
    if (position == PositionOf(windowMin, extentMin, extentSize, maxPos))
        return;
    // The inverse of PositionOf: position 1000 of 4000 over an extent from 0 to 1000 gives a
    // minimum of 250.
    const double newMin = extentMin + extentSize * position / maxPos;
    if (newMin == windowMin)
        return;
    // The far edge moves by the same distance, so the window keeps its size. It must go first,
    // while windowMin still holds the old value.
    windowMax += newMin - windowMin;
    windowMin = newMin;
    Refresh();
}

// --- initial update and size ---------------------------------------------------------

void CScrollMapView::OnInitialUpdate()
{
    // The scale must be known before the bars are sized, as their ranges are the extent times the
    // scale.
    ComputeFitScale();
    CScrollView::OnInitialUpdate();
    UpdateScrollBars();
    SyncScrollPositions();
    MarkVisibleObjects(nullptr);
    Refresh();
}

void CScrollMapView::OnSize(UINT nType, int cx, int cy)
{
    if (s_sizing)
        return;
    BusyFlag busy(s_sizing);
    CScrollView::OnSize(nType, cx, cy);
    // A minimised window keeps its world window, so restoring it shows the same place.
    if (nType == SIZE_MINIMIZED)
        return;
    CWaitCursor wait;
    const CSize client = SettledClientSize(cx, cy);
    FollowClientSize(client.cx, client.cy);
    SyncScrollPositions();
    MarkVisibleObjects(nullptr);
}

CSize CScrollMapView::SettledClientSize(int cx, int cy)
{
    CScrollMapDoc* doc = GetDocument();
    if (!doc)
        return CSize(cx, cy);
    // Rounded as in UpdateScrollBars, so that both judge alike whether the map is larger than the
    // client area.
    const CSize document(SaturatedInt(doc->GetExtentWidth() * GetScale() + 0.5),
                         SaturatedInt(doc->GetExtentHeight() * GetScale() + 0.5));
    // Starts from the area with no bars at all, then takes off what the bars needed for this
    // document size will cover.
    return ClientAreaBesideBars(ClientAreaWithoutBars(cx, cy), document);
}

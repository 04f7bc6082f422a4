/*
 * Keeps a map window and its small overview in step. The first update enlarges the fitted map,
 * then creates the overview bitmap, whose scale turns map units into overview pixels; while that
 * scale is 0 the other overview methods return at once. Input handlers let a base class change the
 * window's world rectangle and then recompute the frame from it, while a moved frame takes the
 * opposite path and sets the world rectangle. Before a click or key reaches the base classes, the
 * defaults for new points and typed text are copied from the current layer. Two file-wide flags,
 * shared by the views, drop nested clicks and remember that a view was deactivated.
 */
#include "app/views/CTovrinView.h"

#include "app/views/ActiveMapViewHost.h"
#include "app/map/CTovrinDoc.h"
#include "app/views/MapViewHost.h"
#include "app/quickview/QuickViewHost.h"
#include "app/quickview/QuickViewPanel.h"

#include "engine/blocks/BlockLock.h"
#include "engine/documents/CEditLayerDoc.h"
#include "engine/records/records.h"
#include "engine/stringutil.h"

#include "platform/base/resources.h"
#include "platform/gdi/framework/CClientDC.h"
#include "platform/gdi/framework/CDC.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

IMPLEMENT_DYNCREATE(CTovrinView, CTopoMapListView)

BEGIN_MESSAGE_MAP(CTovrinView, CTopoMapListView)
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_CHAR()
    ON_MESSAGE(WM_UNICHAR, OnUnicodeChar)
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_WM_MOUSEWHEEL()
    ON_COMMAND(ID_VIEW_FIT_IN_WINDOW, OnFitInWindow)
    ON_COMMAND(ID_VIEW_ZOOM_IN, OnZoomIn)
    ON_COMMAND(ID_VIEW_ZOOM_OUT, OnZoomOut)
END_MESSAGE_MAP()

namespace {

// The face of a text typed on a layer that has no text to take the look of.
constexpr const char* kTypedTextFace = "VNI-times";

const StringResource MethodTitles[] = {
    {IDS_METHOD_SHORTEST_PATH, "Shortest Path"},
    {IDS_METHOD_NEAREST_N_TO_ONE, "Nearest Node N - 1"},
    {IDS_METHOD_NEAREST_ONE_TO_N, "Nearest Node 1 - N"},
    {IDS_METHOD_RELATION, "Relation"},
};

// Shared by every map window: a left click that arrives while one is being
// handled (a dialog the click opened lets messages through) is dropped, and
// a map window was left since the last activation.
bool s_clickBusy = false;
bool s_viewLeft = false;

// Only the guard that finds the flag clear owns it and clears it again. A click nested in another
// finds the flag set, gets Owner() false, and its destructor leaves the flag set for the outer
// click, which clears it on return.
class ClickGuard {
public:
    // The member is initialised before the body runs, so it sees the flag as it was before this
    // guard set it.
    ClickGuard() : m_owner(!s_clickBusy) { s_clickBusy = true; }
    ~ClickGuard()
    {
        if (m_owner)
            s_clickBusy = false;
    }
    ClickGuard(const ClickGuard&) = delete;
    ClickGuard& operator=(const ClickGuard&) = delete;
    bool Owner() const { return m_owner; }

private:
    bool m_owner;
};

// Overview pixels of a map distance, truncated toward zero and kept within
// the range of an int.
int OverviewPixels(double value)
{
    // Both tests are negated comparisons, so a NaN fails the first and becomes INT_MIN instead of
    // reaching the cast, which is undefined for values an int cannot hold. In range, 12.9 gives 12
    // and -3.7 gives -3.
    if (!(value > static_cast<double>(INT_MIN)))
        return INT_MIN;
    if (!(value < static_cast<double>(INT_MAX)))
        return INT_MAX;
    return static_cast<int>(value);
}

} // namespace

void RegisterMapViewResources()
{
    RegisterRouteViewResources();
    // Each title is checked and registered by itself, so one that already exists does not hold
    // back the others.
    for (const StringResource& s : MethodTitles)
        if (!FindStringResource(s.id))
            RegisterStringResources({s});
}

CTovrinView::CTovrinView()
{
    // The static flag limits the registration to the first view constructed.
    static bool registered = false;
    if (!registered) {
        RegisterMapViewResources();
        registered = true;
    }
}

CTovrinView::~CTovrinView() = default;

// ---- overrides ----------------------------------------------------------------------

BOOL CTovrinView::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.style |= WS_BORDER;
    return CView::PreCreateWindow(cs);
}

void CTovrinView::OnDraw(CDC* pDC)
{
    // Gates painting only: RedrawBackBuffer does not test the flag, so the first update can
    // already redraw the buffer.
    if (m_bDrawingEnabled)
        CTopoMapListView::OnDraw(pDC);
}

void CTovrinView::OnInitialUpdate()
{
    CMapListView::OnInitialUpdate();
    CMapListDoc* map = GetDocument();

    // The factor 8 is relative to the fitted scale, so the fit has to be computed first.
    ComputeFitScale();
    SetScale(GetScale() * 8.0);
    if (map) {
        const double scale = GetScale();
        const double width = m_rcClient.Width();
        const double height = m_rcClient.Height();
        // Half the window's extent in map units is taken off the map's centre. For a map from 0 to
        // 1000 in a window 800 pixels wide at scale 2, left is 500 - 200 = 300 and right is 300 +
        // 400 = 700.
        const double left = (map->GetMinX() + map->GetMaxX()) / 2.0 - width / (2.0 * scale);
        const double top = (map->GetMinY() + map->GetMaxY()) / 2.0 - height / (2.0 * scale);
        m_rcWorld.SetRect(left, top, left + width / scale, top + height / scale);
    }
    // The scroll bars that the larger scale shows resize the window, which
    // draws the map anew; when none comes or goes the map is drawn here, so
    // the first paint never shows the fitted map under the enlarged window.
    const int draws = m_nBackBufferDraws;
    UpdateScrollBars();
    SyncScrollPositions();
    if (m_nBackBufferDraws == draws)
        Refresh();

    if (MapViewHost* host = GetMapViewHost()) {
        if (QuickViewPanel* panel = host->GetQuickViewPanel()) {
            // The order matters: the bitmap is sized from the panel's overview rectangle, and
            // creating it sets the overview scale that the next two calls need.
            panel->InitOverview();
            CreateQuickViewBitmap();
            UpdateQuickViewRect();
            RenderQuickViewBitmap();
        }
        host->SetQuickViewTarget(this);
    }
    // The handle test keeps a repeated initial update from creating the tip window twice.
    if (!m_dataTip.GetSafeHwnd())
        m_dataTip.Create(this);
    m_bDrawingEnabled = TRUE;
}

void CTovrinView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    if (!bActivate) {
        s_viewLeft = true;
    } else {
        if (MapViewHost* host = GetMapViewHost())
            host->SetQuickViewTarget(pActivateView);
        // The flag is shared by the views, so leaving one window and entering another counts too.
        // The very first activation, with no view left before it, skips this call.
        if (s_viewLeft) {
            if (QuickViewHost* quickView = GetQuickViewHost())
                quickView->HideQuickViewIfNoDocument(FALSE);
            s_viewLeft = false;
        }
        SyncToolModeFromMethodButton();
    }
    CMapListView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

void CTovrinView::OnBeginPrinting(CDC*, CPrintInfo*) {}

void CTovrinView::OnEndPrinting(CDC*, CPrintInfo*) {}

void CTovrinView::RedrawBackBuffer()
{
    ++m_nBackBufferDraws;
    CTopoMapListView::RedrawBackBuffer();
}

void CTovrinView::UpdateQuickViewFrame()
{
    // The frame belongs to the active map view, which need not be this one; without an active view
    // of this class nothing is updated.
    if (auto* target = dynamic_cast<CTovrinView*>(ActiveMapView()))
        target->UpdateQuickViewRect();
}

// ---- the route method and the style defaults -----------------------------------------

void CTovrinView::SyncToolModeFromMethodButton()
{
    // Without a main frame there is no button to follow: the method stays.
    MapViewHost* host = GetMapViewHost();
    if (!host)
        return;
    const CString text = host->GetMethodButtonText();
    struct Choice {
        UINT title;
        DWORD method;
    };
    static const Choice choices[] = {
        {IDS_METHOD_SHORTEST_PATH, ROUTE_METHOD_SHORTEST_PATH},
        {IDS_METHOD_NEAREST_N_TO_ONE, ROUTE_METHOD_NEAREST_N_TO_ONE},
        {IDS_METHOD_NEAREST_ONE_TO_N, ROUTE_METHOD_NEAREST_ONE_TO_N},
        {IDS_METHOD_RELATION, ROUTE_METHOD_RELATION},
    };
    // Reset before the search, so a button text that matches no title ends as no method.
    m_nRouteMethod = static_cast<int>(ROUTE_METHOD_NONE);
    for (const Choice& choice : choices) {
        CString title;
        // Compares with the string table and not with the built-in titles, so a title the program
        // registered itself is matched in its own wording. The match is exact, and a title that
        // fails to load is skipped.
        if (title.LoadString(choice.title) && text == title) {
            m_nRouteMethod = static_cast<int>(choice.method);
            break;
        }
    }
}

BOOL CTovrinView::IsAddingObject() const
{
    // The mask drops the other bits of the mode; the range is inclusive at both ends, so adding
    // text counts as adding an object.
    const DWORD add = m_dwToolMode & TOOL_ADD_MASK;
    return add >= TOOL_ADD_POINT && add <= TOOL_ADD_TEXT;
}

BOOL CTovrinView::IsAddingText() const { return (m_dwToolMode & TOOL_ADD_MASK) == TOOL_ADD_TEXT; }

void CTovrinView::CopyLayerDefaultSymbol()
{
    CEditLayerDoc* layer = GetCurrentLayerDoc();
    if (!layer || layer->m_header.dwPointStyleCount < 1)
        return;
    BlockLock styles(&layer->m_blocks[BLOCK_POINT_STYLES]);
    // The header's count is not enough: the block itself must hold a whole POINT_STYLE before one
    // is copied from it.
    if (!styles.Ok() || styles.Size() < sizeof(POINT_STYLE))
        return;
    std::memcpy(&m_newObject.pointStyle, styles.Data(), sizeof(POINT_STYLE));
    // Set only after the copy, so an early return leaves both the style and its source as they
    // were.
    m_newObject.wStyleSource = STYLE_SOURCE_OBJECT;
}

void CTovrinView::CopyLayerDefaultTextStyle()
{
    if (!IsAddingObject())
        return;
    CEditLayerDoc* layer = GetCurrentLayerDoc();
    // Without a text to copy from, only the face name is replaced; the other fields of the typing
    // header keep their values.
    if (!layer || layer->GetTextRecordCount() < 1) {
        SetFieldText(m_typingHeader.lf.lfFaceName, kTypedTextFace);
        return;
    }
    OBJECT_RECORD first;
    {
        // The first record is copied out, so this lock ends with the inner scope, before the text
        // data block is locked.
        BlockLock table(layer->GetTableBlock(TABLE_TEXTS));
        if (!table.Ok() || table.Size() < sizeof(OBJECT_RECORD))
            return;
        first = table.As<OBJECT_RECORD>()[0];
    }
    BlockLock data(&layer->m_blocks[BLOCK_TEXT_DATA]);
    // The offset is compared with the size first, because the subtraction is unsigned. With 100
    // bytes of data and offset 120, 100 - 120 would wrap to a huge number and pass the last test.
    if (!data.Ok() || first.dwOffset > data.Size() || data.Size() - first.dwOffset < sizeof(TEXT_HEADER))
        return;
    std::memcpy(&m_typingHeader, data.Data() + first.dwOffset, sizeof(TEXT_HEADER));
    // Typed text starts unrotated.
    m_typingHeader.lf.lfOrientation = 0;
}

// ---- messages -------------------------------------------------------------------------

void CTovrinView::OnSize(UINT nType, int cx, int cy)
{
    CMapPrintView::OnSize(nType, cx, cy);
    // A minimised window reports a size of 0 by 0, and before the overview exists its scale is 0;
    // the frame is left alone in both cases.
    if (cx > 0 && cy > 0 && m_dQuickViewScale > 0.0)
        UpdateQuickViewRect();
}

void CTovrinView::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (IsAddingText())
        CopyLayerDefaultTextStyle();
    // Lives until the method returns, so it also covers a modal dialog opened further down by the
    // base handler.
    ClickGuard guard;
    if (!guard.Owner())
        return;
    CMapListDoc* map = GetDocument();
    if (map && map->GetVectorLayer(map->GetCurrentLayer()))
        CTopoMapListView::OnLButtonDown(nFlags, point);
}

void CTovrinView::OnLButtonUp(UINT nFlags, CPoint point)
{
    // Has to come before the base handler, which acts on the release of the button; after it the
    // style would be too late for the point in progress.
    if ((m_dwToolMode & TOOL_ADD_MASK) == TOOL_ADD_POINT && m_bInProgress)
        CopyLayerDefaultSymbol();
    CTopoLayerProcessView::OnLButtonUp(nFlags, point);
    UpdateQuickViewRect();
}

void CTovrinView::OnRButtonDown(UINT nFlags, CPoint point)
{
    if (IsAddingText())
        CopyLayerDefaultTextStyle();
    CTopoMapListView::OnRButtonDown(nFlags, point);
}

void CTovrinView::OnRButtonUp(UINT nFlags, CPoint point)
{
    CWnd::OnRButtonUp(nFlags, point);
    UpdateQuickViewRect();
}

void CTovrinView::OnMouseMove(UINT nFlags, CPoint point) { CMapListView::OnMouseMove(nFlags, point); }

void CTovrinView::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (IsAddingText())
        CopyLayerDefaultTextStyle();
    OnTextChar(nChar, nRepCnt, nFlags);
}

LRESULT CTovrinView::OnUnicodeChar(WPARAM wParam, LPARAM)
{
    if (IsAddingText())
        CopyLayerDefaultTextStyle();
    // WM_UNICHAR carries a whole UTF-32 code point, so a character beyond 16 bits arrives in one
    // message.
    OnTextUnicodeChar(static_cast<char32_t>(wParam));
    return 0;
}

void CTovrinView::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    // The base class scrolls first; the frame is computed from the world rectangle, so updating it
    // earlier would show the old position.
    CScrollMapView::OnHScroll(nSBCode, nPos, pScrollBar);
    UpdateQuickViewRect();
}

void CTovrinView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    CScrollMapView::OnVScroll(nSBCode, nPos, pScrollBar);
    UpdateQuickViewRect();
}

BOOL CTovrinView::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
    // Scrolling reaches the quick view through the scroll messages; a zoom
    // does not.
    const BOOL handled = CScrollMapView::OnMouseWheel(nFlags, zDelta, pt);
    UpdateQuickViewRect();
    return handled;
}

void CTovrinView::OnFitInWindow()
{
    CScrollMapView::OnFitInWindow();
    UpdateQuickViewRect();
}

void CTovrinView::OnZoomIn()
{
    CScrollMapView::OnZoomIn();
    UpdateQuickViewRect();
}

void CTovrinView::OnZoomOut()
{
    CScrollMapView::OnZoomOut();
    UpdateQuickViewRect();
}

// ---- the quick view ----------------------------------------------------------------------

void CTovrinView::CreateQuickViewBitmap()
{
    MapViewHost* host = GetMapViewHost();
    QuickViewPanel* panel = host ? host->GetQuickViewPanel() : nullptr;
    CMapListDoc* map = GetDocument();
    if (!panel || !map)
        return;
    const CRect overview = panel->GetOverviewRect();
    // One pixel is held back here and added again to the bitmap's size below. An overview of 201
    // by 101 and a map of 1000 by 1000 give ratios 0.2 and 0.1; the smaller one makes a bitmap of
    // 101 by 101, which fits.
    const double width = overview.Width() - 1;
    const double height = overview.Height() - 1;
    const double mapWidth = map->GetExtentWidth();
    const double mapHeight = map->GetExtentHeight();
    // An empty axis of the map leaves the fit to the other one.
    const double across = mapWidth > 0.0 ? width / mapWidth : HUGE_VAL;
    const double down = mapHeight > 0.0 ? height / mapHeight : HUGE_VAL;
    const double scale = across < down ? across : down;
    // The old overview is discarded before anything can fail, so each return below leaves no
    // bitmap, size 0 and scale 0 together.
    m_quickViewBitmap.DeleteObject();
    m_sizeQuickView = CSize(0, 0);
    m_dQuickViewScale = 0.0;
    // Two empty axes leave the scale infinite, which is refused here.
    if (!std::isfinite(scale) || scale <= 0.0)
        return;
    const CSize size(static_cast<int>(mapWidth * scale) + 1, static_cast<int>(mapHeight * scale) + 1);
    auto* bar = dynamic_cast<CWnd*>(panel);
    CClientDC dc(bar && bar->GetSafeHwnd() ? bar : static_cast<CWnd*>(this));
    if (!m_quickViewBitmap.CreateCompatibleBitmap(&dc, size.cx, size.cy))
        return;
    m_sizeQuickView = size;
    m_dQuickViewScale = scale;
}

void CTovrinView::RenderQuickViewBitmap()
{
    CMapListDoc* map = GetDocument();
    if (!map || m_dQuickViewScale <= 0.0 || !m_quickViewBitmap.GetSafeHandle())
        return;
    // Drawing uses the view's own scale and world rectangle, so both are saved, lent to the
    // overview for the whole map, and put back at the end.
    const double scale = GetScale();
    const CDoubleRect window = m_rcWorld;
    SetScale(m_dQuickViewScale);
    m_rcWorld.SetRect(map->GetMinX(), map->GetMinY(), map->GetMaxX(), map->GetMaxY());
    MarkVisibleObjects(nullptr);
    {
        CClientDC screen(this);
        CDC memory;
        if (memory.CreateCompatibleDC(&screen)) {
            CBitmap* old = memory.SelectObject(&m_quickViewBitmap);
            memory.SetBkMode(TRANSPARENT);
            // A new bitmap has undefined contents, so it is cleared to white before the layers are
            // drawn.
            memory.PatBlt(0, 0, m_sizeQuickView.cx, m_sizeQuickView.cy, WHITENESS);
            // Layers that take no part in the overview draw nothing.
            const CTovrinDoc* doc = GetTovrinDoc();
            std::vector<std::pair<CEditLayerDoc*, WORD>> hidden;
            for (int i = 0; i < map->GetLayerArray()->GetSize(); ++i) {
                CEditLayerDoc* layer = map->GetVectorLayer(i);
                if (layer && doc && !doc->IsQuickViewLayer(i)) {
                    // The flags belong to the document's layers, not to this drawing, so each
                    // value is kept and written back right after DrawLayer. With a document of
                    // another kind no layer is hidden.
                    hidden.emplace_back(layer, layer->m_header.wDisplayFlags);
                    layer->m_header.wDisplayFlags = 0;
                }
            }
            DrawLayer(&memory, map);
            for (const auto& [layer, flags] : hidden)
                layer->m_header.wDisplayFlags = flags;
            // GDI cannot delete a bitmap that is selected into a DC, so the old one goes back
            // before the memory DC ends.
            memory.SelectObject(old);
        }
    }
    SetScale(scale);
    m_rcWorld = window;
    // The marks were made for the whole map and are made again for the restored window.
    MarkVisibleObjects(nullptr);
}

void CTovrinView::UpdateQuickViewRect()
{
    CMapListDoc* map = GetDocument();
    const double k = m_dQuickViewScale;
    if (!map || k <= 0.0)
        return;
    const double x0 = map->GetMinX();
    const double y0 = map->GetMinY();
    // With the map starting at 100 and k 0.5, a window edge at 300 becomes (300 - 100) * 0.5 =
    // 100. Right and bottom stop at the map's far edges, but left and top are not limited: an edge
    // at 80 gives -10.
    m_rcQuickView = CRect(OverviewPixels((m_rcWorld.left - x0) * k), OverviewPixels((m_rcWorld.top - y0) * k),
                          OverviewPixels((std::min(m_rcWorld.right, map->GetMaxX()) - x0) * k),
                          OverviewPixels((std::min(m_rcWorld.bottom, map->GetMaxY()) - y0) * k));
    MapViewHost* host = GetMapViewHost();
    if (QuickViewPanel* panel = host ? host->GetQuickViewPanel() : nullptr)
        panel->SetViewRect(m_rcQuickView);
}

void CTovrinView::ScrollToQuickViewRect(int left, int top, int right, int bottom)
{
    CMapListDoc* map = GetDocument();
    const double k = m_dQuickViewScale;
    if (!map || k <= 0.0)
        return;
    m_rcQuickView = CRect(left, top, right, bottom);
    const double scale = GetScale();
    CDoubleRect& w = m_rcWorld;
    // The inverse of UpdateQuickViewRect: pixel 100 at k 0.5 with the map starting at 100 gives
    // 300. Only left and top place the window; its extent comes from the client area and the
    // current scale, so moving the frame does not zoom.
    w.left = map->GetMinX() + left / k;
    w.top = map->GetMinY() + top / k;
    w.right = w.left + m_rcClient.Width() / scale;
    w.bottom = w.top + m_rcClient.Height() / scale;
    // A window that reaches more than a screen pixel past the map's far edge
    // is shifted back, but not past the map's near edge.
    const double tolerance = 1.0 / scale;
    const double maxX = map->GetMaxX();
    const double maxY = map->GetMaxY();
    // With a map from 0 to 1000, a window from 700 to 1100 moves back by 100 to 600 and 1000. A
    // window wider than the map ends with exactly the map's width, from its near edge to its far
    // one.
    if (w.right > maxX + tolerance) {
        w.left = std::max(w.left - (w.right - maxX), map->GetMinX());
        w.right = maxX;
    }
    if (w.bottom > maxY + tolerance) {
        w.top = std::max(w.top - (w.bottom - maxY), map->GetMinY());
        w.bottom = maxY;
    }
    UpdateScrollBars();
    SyncScrollPositions();
    MarkVisibleObjects(nullptr);
    // Needs the final rectangle and fresh marks, and comes before Invalidate so that the next
    // paint finds the buffer already redrawn.
    RedrawBackBuffer();
    Invalidate(TRUE);
}

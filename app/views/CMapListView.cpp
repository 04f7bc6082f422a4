/*
 * Spreads the base views' single-layer drawing, marking and selection over the layers of a map,
 * and prints that map. A print run works out an area and a factor, lends the factor to the view as
 * its scale, and registers a callback through which the print engine has its pages drawn. Each
 * page overwrites the world window and goes through the same layer code as the screen, so a run
 * saves window and scale first and puts them back last. The print options carry the area from
 * ComputePrintArea to DrawPrintPage.
 */
#include "app/views/CMapListView.h"

#include "app/map/CMapListDoc.h"
#include "app/print/mapattribution.h"
#include "app/map/maplist.h"

#include "jx/jx.h"

#include "engine/blocks/BlockLock.h"
#include "engine/documents/CLayerDoc.h"
#include "engine/geometry/geometry.h"
#include "engine/geometry/units.h"

#include "platform/gdi/framework/CDC.h"
#include "platform/gdi/framework/CFont.h"
#include "platform/ui/framework/CCmdUI.h"
#include "platform/ui/framework/CWinApp.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cmath>

IMPLEMENT_DYNCREATE(CMapListView, CTopoLayerProcessView)

BEGIN_MESSAGE_MAP(CMapListView, CTopoLayerProcessView)
    ON_WM_LBUTTONDBLCLK()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_RBUTTONDOWN()
    // The menu's Page Setup item carries the print-setup command id.
    ON_COMMAND(ID_FILE_PRINT_SETUP, OnFilePageSetup)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnFilePrintPreview)
    ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
END_MESSAGE_MAP()

namespace {

// Screen pixels of surroundings that a print of the route takes around it.
constexpr double RouteMarginPixels = 35.0;
// Page units that the fit leaves free at the far edge of each page.
constexpr int PageSlack = 2;

// A size in page units rounded to whole units; 0 when it does not fit an int.
int RoundPageUnits(double value)
{
    // Adding a half before the truncating cast rounds to nearest: 2099.5 gives 2100. The negated
    // test also catches NaN, and the range is checked first because casting a double that is out
    // of range is undefined.
    const double rounded = value + 0.5;
    if (!(rounded >= 0.0) || rounded > static_cast<double>(INT_MAX))
        return 0;
    return static_cast<int>(rounded);
}

} // namespace

CMapListView::CMapListView()
{
    JX_ShowBorder(FALSE);
    JX_ShowPageNumber(FALSE);
    InitPageSetup();
    m_printOptions = InitialMapPrintOptions();
}

CMapListView::~CMapListView() { ReleasePrinterHandles(); }

CMapListDoc* CMapListView::GetDocument() const { return dynamic_cast<CMapListDoc*>(m_pDocument); }

// ---- the view chain's operations -----------------------------------------------------

BOOL CMapListView::PreCreateWindow(CREATESTRUCT& cs) { return CEditLayerView::PreCreateWindow(cs); }

void CMapListView::OnInitialUpdate() { CEditLayerView::OnInitialUpdate(); }

// Goes straight to CView, so no view level in between takes part in activation.
void CMapListView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    CView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

void CMapListView::OnDraw(CDC* pDC) { CEditLayerView::OnDraw(pDC); }

void CMapListView::DrawLayer(CDC* pDC, CLayerDoc*)
{
    CMapListDoc* map = GetDocument();
    if (!map)
        return;
    // The block is declared before its lock and so outlives it; the entry pointer below is good
    // only while the lock stands.
    CMemBlock entries = map->GetLayerEntryBlock();
    BlockLock lock(&entries);
    if (!lock.Ok())
        return;
    const MAP_LAYER_ENTRY* entry = lock.As<MAP_LAYER_ENTRY>();
    // Layers and entries are counted separately, and the smaller count bounds the loop: 5 layers
    // with room for 4 entries draw 4.
    const int count = std::min<int>(map->GetLayerArray()->GetSize(), lock.Size() / MAP_LAYER_ENTRY_SIZE);
    for (int i = 0; i < count; ++i) {
        if (!(entry[i].wFlags & MAP_ENTRY_VISIBLE))
            continue;
        // The qualified name bypasses virtual dispatch; a plain DrawLayer call would come back to
        // this override without end.
        if (CEditLayerDoc* layer = map->GetVectorLayer(i))
            CLayerView::DrawLayer(pDC, layer);
    }
}

void CMapListView::MarkVisibleObjects(CLayerDoc* pDoc)
{
    // Null stands for the view's own document. A map is spread over its layers below, while a
    // single layer document goes to the edit view.
    CDocument* document = pDoc ? static_cast<CDocument*>(pDoc) : m_pDocument;
    auto* map = dynamic_cast<CMapListDoc*>(document);
    if (!map) {
        CEditLayerView::MarkVisibleObjects(pDoc);
        return;
    }
    const CPtrArray* layers = map->GetLayerArray();
    for (int i = 0; i < layers->GetSize(); ++i) {
        auto* layer = static_cast<CDocument*>(layers->GetAt(i));
        // Hidden layers are marked too, as visibility is tested only when drawing. The class check
        // has to come before the downcast.
        if (layer && layer->IsKindOf(RUNTIME_CLASS(CLayerDoc)))
            CLayerView::MarkVisibleObjects(static_cast<CLayerDoc*>(layer));
    }
}

BOOL CMapListView::HasSelection()
{
    CMapListDoc* map = GetDocument();
    return map && map->GetSelectedCount() > 0;
}

void CMapListView::DrawSelectedObjects(CDC* pDC, CEditLayerDoc*, OBJECT_STYLE* style)
{
    CMapListDoc* map = GetDocument();
    if (!map)
        return;
    for (int i = 0; i < map->GetLayerArray()->GetSize(); ++i) {
        if (map->IsLayerVisible(static_cast<short>(i)))
            CEditLayerView::DrawSelectedObjects(pDC, map->GetVectorLayer(i), style);
    }
}

void CMapListView::SetToolMode(DWORD mode) { CEditLayerView::SetToolMode(mode); }

void CMapListView::OnUpdateSelectTool(CCmdUI* pCmdUI) { CEditLayerView::OnUpdateSelectPointOrText(pCmdUI); }

// ---- mouse input ----------------------------------------------------------------------

void CMapListView::OnLButtonDown(UINT nFlags, CPoint point) { CEditLayerView::OnLButtonDown(nFlags, point); }

void CMapListView::OnLButtonDblClk(UINT nFlags, CPoint point) { CWnd::OnLButtonDblClk(nFlags, point); }

void CMapListView::OnMouseMove(UINT nFlags, CPoint point) { CTopoLayerProcessView::OnMouseMove(nFlags, point); }

void CMapListView::OnRButtonDown(UINT nFlags, CPoint point) { CTopoLayerProcessView::OnRButtonDown(nFlags, point); }

// ---- locating ---------------------------------------------------------------------------

void CMapListView::CenterOnRect(double minX, double minY, double maxX, double maxY)
{
    const double cx = (minX + maxX) / 2.0;
    const double cy = (minY + maxY) / 2.0;
    // A centre exactly on an edge counts as inside, and then the window does not move.
    const bool outside = cx < m_rcWorld.left || cx > m_rcWorld.right || cy < m_rcWorld.top || cy > m_rcWorld.bottom;
    if (outside) {
        const double scale = GetScale();
        // Half the client size over the scale is half the window in map units. With 800 pixels at
        // scale 2 that is 200, so a centre at 1000 and a left edge at 100 give a shift of 700 and
        // a new left edge of 800.
        const double dx = cx - (m_rcClient.Width() / 2.0) / scale - m_rcWorld.left;
        const double dy = cy - (m_rcClient.Height() / 2.0) / scale - m_rcWorld.top;
        m_rcWorld.left += dx;
        m_rcWorld.right += dx;
        m_rcWorld.top += dy;
        m_rcWorld.bottom += dy;
        // The bars follow, so that the next scroll starts from here.
        SyncScrollPositions();
        // The marks must match the moved window before the buffer is redrawn.
        MarkVisibleObjects(nullptr);
        RedrawBackBuffer();
    } else {
        // The window has not moved, so the existing buffer is copied as it is.
        BlitBackBuffer();
    }
    Invalidate(FALSE);
}

// ---- printing and preview ------------------------------------------------------------------

void CMapListView::OnFilePrintPreview() { RunPrint(TRUE); }

void CMapListView::OnFilePrint() { RunPrint(FALSE); }

CDoubleRect CMapListView::GetPrintRouteRect()
{
    if (m_shortestPath.route.GetSize() == 0)
        return CDoubleRect(0.0, 0.0, 0.0, 0.0);
    CDoubleRect rect = GetPointArrayExtent(m_shortestPath.route);
    // Pixels over the scale give map units: at scale 0.5 the margin is 70. It also gives a
    // perfectly straight horizontal or vertical route a width and height above zero, which
    // ComputePrintArea requires.
    const double margin = RouteMarginPixels / GetScale();
    rect.left -= margin;
    rect.top -= margin;
    rect.right += margin;
    rect.bottom += margin;
    return rect;
}

void CMapListView::RunPrint(BOOL preview)
{
    // Comes first because it can change the printer, margins, page counts and area mode used
    // below. The route rectangle must follow while the scale is still the screen's.
    TakeMapPageSetup();
    const CDoubleRect route = GetPrintRouteRect();
    if (m_psd.hDevMode && m_psd.hDevNames)
        JX_SetPrinterMode(&m_psd.hDevMode, &m_psd.hDevNames);
    JX_SetClippingMode(TRUE);
    JX_SetMargin(&m_rcMargin);
    JX_BegingPrintList(TRUE);

    // Drawing a page overwrites the world window and the run replaces the scale, so both are kept
    // for the end.
    const CDoubleRect window = m_rcWorld;
    const double scale = GetScale();
    double cx = 0.0;
    double cy = 0.0;
    const double factor = ComputePrintArea(route, &cx, &cy);
    const int width = RoundPageUnits(cx);
    const int height = RoundPageUnits(cy);
    // An empty area (the view beyond the map's edge) puts no map on the pages.
    if (factor > 0.0 && width > 0 && height > 0) {
        // The page callback reads this factor back through GetScale, so the screen's scale returns
        // only after the print or preview call.
        SetScale(factor);
        // The map takes the pages asked for, whole; a fixed scale takes the
        // pages its image needs.
        const bool fit = m_printOptions.nScaleMode != MAP_PRINT_FIXED_SCALE;
        SIZE page{0, 0};
        JX_GetPageSize(&page);
        m_printLayout = LayOutMapPages(width, height, page, fit ? m_printOptions.nPagesAcross : 1,
                                       fit ? m_printOptions.nPagesDown : 1);
        // The object spans the layout's whole grid, and the view passed here comes back to the
        // callback as its user data.
        JX_AddGisClass(0, 0, 0, 0, m_printLayout.grid.cx, m_printLayout.grid.cy, PrintDrawCallback, this);
    }
    CRect frame(0, 0, 0, 0);
    if (CWnd* main = AfxGetMainWnd())
        main->GetWindowRect(&frame);
    JX_SetWindowPos(frame.left, frame.top, frame.right, frame.bottom);
    JX_EndPrintList();
    if (preview)
        JX_DoPrintPreview(0);
    else
        JX_DoPrint();

    // The window goes back before the marks are renewed, since they still describe the last page
    // drawn.
    m_rcWorld = window;
    m_printLayout = MapPageLayout{};
    MarkVisibleObjects(nullptr);
    SetScale(scale);
    Invalidate(TRUE);
}

double CMapListView::ComputePrintArea(const CDoubleRect& route, double* cx, double* cy)
{
    *cx = 0.0;
    *cy = 0.0;
    CMapListDoc* map = GetDocument();
    if (!map)
        return 0.0;
    MAP_PRINT_OPTIONS& options = m_printOptions;
    // A route rectangle outranks the chosen area mode; the empty one returned without a route
    // falls through to it.
    if (route.Width() > 0.0 && route.Height() > 0.0) {
        options.dAreaX = route.left;
        options.dAreaY = route.top;
        options.dAreaWidth = route.Width();
        options.dAreaHeight = route.Height();
    } else if (options.nAreaMode == MAP_PRINT_WHOLE_MAP) {
        options.dAreaX = map->GetMinX();
        options.dAreaY = map->GetMinY();
        options.dAreaWidth = map->GetExtentWidth();
        options.dAreaHeight = map->GetExtentHeight();
    } else {
        options.dAreaX = m_rcWorld.left;
        options.dAreaY = m_rcWorld.top;
        // Only the far edge is cut at the map: a window from 100 to 500 over a map ending at 400
        // gives 300. A window starting beyond the map gives 0.
        options.dAreaWidth = std::max(0.0, std::min(m_rcWorld.right, map->GetMaxX()) - m_rcWorld.left);
        options.dAreaHeight = std::max(0.0, std::min(m_rcWorld.bottom, map->GetMaxY()) - m_rcWorld.top);
    }
    const double width = options.dAreaWidth;
    const double height = options.dAreaHeight;
    if (!(width > 0.0) || !(height > 0.0))
        return 0.0;

    double factor = 0.0;
    if (options.nScaleMode == MAP_PRINT_FIXED_SCALE) {
        BYTE system = 0;
        BYTE unit = 0;
        GetCoordSysAndUnit(&system, &unit);
        factor = GetFixedPrintFactor(unit, options.dScaleDenominator);
    } else {
        SIZE page{0, 0};
        JX_GetPageSize(&page);
        // The smaller factor makes both directions fit. Two pages across of 1902 units over a
        // width of 1000 give 3.8; one page down of 2502 over a height of 1000 gives 2.5, which is
        // taken.
        const double across = options.nPagesAcross * static_cast<double>(page.cx - PageSlack) / width;
        const double down = options.nPagesDown * static_cast<double>(page.cy - PageSlack) / height;
        factor = across < down ? across : down;
    }
    // Catches a zero denominator, which divides to infinity, and pages no larger than the slack.
    if (!std::isfinite(factor) || factor <= 0.0)
        return 0.0;
    *cx = factor * width;
    *cy = factor * height;
    return factor;
}

double CMapListView::GetFixedPrintFactor(BYTE unit, double denominator)
{
    // Page units are tenths of a millimetre: ten map units in millimetres
    // give the page units of one map unit at 1:1.
    double length = 10.0;
    // Codes 0 and 1 stay unconverted and so count as millimetres. For metres the length becomes
    // 10000, and at 1:10000 the factor is 1: one metre prints as 0.1 mm.
    if (unit != 0 && unit != 1)
        ConvertLength(&length, unit, UNIT_MILLIMETRE);
    return length / denominator;
}

int CMapListView::PrintDrawCallback(void* pUserData, CDC* pDC, int left, int top, int right, int bottom, int)
{
    if (auto* view = static_cast<CMapListView*>(pUserData))
        view->DrawPrintPage(pDC, left, top, right, bottom);
    return 0;
}

void CMapListView::DrawPrintPage(CDC* pDC, int left, int top, int right, int bottom)
{
    const double factor = GetScale();
    const CRect& image = m_printLayout.image;
    // Maps the page corner back to map units: page left 1900, image left 100, factor 2 and area
    // start 500 give 1400. Left and top come first because right and bottom build on them.
    m_rcWorld.left = (left - image.left) / factor + m_printOptions.dAreaX;
    m_rcWorld.top = (top - image.top) / factor + m_printOptions.dAreaY;
    m_rcWorld.right = (right - left) / factor + m_rcWorld.left;
    m_rcWorld.bottom = (bottom - top) / factor + m_rcWorld.top;
    // The marks follow the window, so every page needs its own before its layers are drawn.
    MarkVisibleObjects(nullptr);
    // The pages around the image stay blank: the print shows the area
    // chosen, no more.
    const int saved = pDC->SaveDC();
    // The clip is relative to the page corner: an image from 100 to 3700 on a page starting at
    // 1900 becomes -1800 to 1800.
    if (!image.IsRectEmpty())
        pDC->IntersectClipRect(image.left - left, image.top - top, image.right - left, image.bottom - top);
    pDC->SetBkMode(TRANSPARENT);
    DrawLayer(pDC, nullptr);
    DrawRoute(pDC);
    // Lifts the clip before the notice, which is placed from the page's corner and may lie outside
    // the image.
    pDC->RestoreDC(saved);
    if (CMapListDoc* map = GetDocument(); map && MapHasOsmAttribution(map->GetPathName()))
        DrawPrintAttribution(pDC, right - left, bottom - top);
}

void CMapListView::DrawPrintAttribution(CDC* pDC, int width, int height)
{
    // In page units (0.1 mm): a 3 mm line in the bottom right corner of the
    // page, on white so that it reads over the streets.
    constexpr int kTextHeight = 30;
    constexpr int kInset = 15;
    LOGFONT look{};
    // A negative height asks for the character height, without the font's internal leading.
    look.lfHeight = -kTextHeight;
    std::snprintf(look.lfFaceName, sizeof look.lfFaceName, "%s", "Arial");
    CFont font;
    if (!font.CreateFontIndirect(&look))
        return;
    CFont* oldFont = pDC->SelectObject(&font);
    // Makes the point given to TextOut the text's bottom right corner, so the line grows leftwards
    // and needs no measuring.
    const UINT oldAlign = pDC->SetTextAlign(TA_RIGHT | TA_BOTTOM);
    const int oldMode = pDC->SetBkMode(OPAQUE);
    const COLORREF oldBack = pDC->SetBkColor(RGB(255, 255, 255));
    const COLORREF oldText = pDC->SetTextColor(RGB(0, 0, 0));
    pDC->TextOut(width - kInset, height - kInset, OSM_ATTRIBUTION);
    pDC->SetTextColor(oldText);
    pDC->SetBkColor(oldBack);
    pDC->SetBkMode(oldMode);
    pDC->SetTextAlign(oldAlign);
    // The local font must leave the device context before it is destroyed on return.
    pDC->SelectObject(oldFont);
}

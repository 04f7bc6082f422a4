#pragma once

// The view level that makes the map engine's single-layer view machinery
// work on a whole map: drawing goes over every layer of the map list whose
// entry is visible, in entry order (topology layers are drawn like vector
// layers); the in-view marks are kept for every layer; the selection is
// drawn for every visible layer. Left clicks go to the edit and navigation
// tools, right clicks and mouse moves to the route view (which passes what
// it does not use on to the edit view); the route tools' own click handling
// is added by CTopoMapListView.
//
// This level also prints and previews the map through the print engine:
// the view builds a print list of one caller-drawn object, the whole map
// sized in the engine's page units (0.1 mm), and draws the part of the map
// that falls on each page the engine asks for. Page setup uses the page
// setup dialog with an "Option" button for the map print options (pages
// across and down, the whole map or the screen area). The print options and
// the page setup the user chooses are kept with the map (MapPageSetup.h),
// and come back in the map's next window.

#include "app/views/MapCentering.h"
#include "app/print/mappagelayout.h"
#include "app/print/mapprint.h"

#include "routing/CTopoLayerProcessView.h"

#include "engine/geometry/CDoubleRect.h"

#include "platform/gdi/winapi/commdlg.h"

class CCmdUI;
class CDC;
class CLayerDoc;
class CMapListDoc;
struct MapPageSetup;

class CMapListView : public CTopoLayerProcessView, public MapCentering {
    DECLARE_DYNCREATE(CMapListView)
public:
    ~CMapListView() override;

    // The view's map; nullptr when the document is not a map.
    CMapListDoc* GetDocument() const;

    // ---- overrides --------------------------------------------------------------

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void OnInitialUpdate() override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
    // The edit view's painting; the route overlay is added by CTopoMapListView.
    void OnDraw(CDC* pDC) override;
    // Every layer whose entry is visible, in entry order; the document given
    // is not used.
    void DrawLayer(CDC* pDC, CLayerDoc* pDoc) override;
    // The in-view marks of every layer of the map (NULL: the view's own map).
    void MarkVisibleObjects(CLayerDoc* pDoc) override;
    // TRUE when the map's current layer has a selected object.
    BOOL HasSelection() override;
    // The selected objects of every visible layer, in array order.
    void DrawSelectedObjects(CDC* pDC, CEditLayerDoc* pDoc, OBJECT_STYLE* style) override;
    // The edit view's; the route view's tool handling is left out here.
    void SetToolMode(DWORD mode) override;

    // Moves the world window so that the rectangle's centre lies at the
    // middle of the window, when that centre lies outside the window; the
    // window keeps its size. Called by the search form when it locates an
    // object.
    void CenterOnRect(double minX, double minY, double maxX, double maxY) override;

    // ---- printing -----------------------------------------------------------------

    // The print engine's draw callback: the page of the map for the page
    // rectangle (page units), on the view given as user data.
    static int PrintDrawCallback(void* pUserData, CDC* pDC, int left, int top, int right, int bottom, int reserved);
    // Draws the part of the map that falls on one page: the world window
    // from the page rectangle, the image's place on the pages and the run's
    // factor (the view's scale during a run), then every visible layer and
    // the route overlay, cut at the image's edges; then the notice.
    void DrawPrintPage(CDC* pDC, int left, int top, int right, int bottom);
    // The map data's source (mapattribution.h) in the bottom right corner of
    // a page, width x height page units.
    void DrawPrintAttribution(CDC* pDC, int width, int height);
    // The printed area into the print options (the route's surroundings when
    // a route rectangle is given, else by the area mode) and its width and
    // height in page units; the factor (page units per map unit) is the
    // result. 0 when the area is empty or the pages have no room.
    double ComputePrintArea(const CDoubleRect& route, double* cx, double* cy);
    // Page units per map unit at the fixed scale 1:denominator for a map
    // unit code.
    static double GetFixedPrintFactor(BYTE unit, double denominator);
    // The rectangle a print run takes for the shortest-path route: its
    // points' bounds widened by 35 screen pixels; empty without a route.
    CDoubleRect GetPrintRouteRect();
    // One print (preview FALSE) or preview run through the engine.
    void RunPrint(BOOL preview);

    MAP_PRINT_OPTIONS m_printOptions{};
    // Where a run lays the map over the pages; empty outside a run.
    MapPageLayout m_printLayout{};
    // The last accepted page setup; its handles name the printer and paper.
    PAGESETUPDLG m_psd{};
    // In thousandths of an inch.
    RECT m_rcMargin{0, 0, 0, 0};
    RECT m_rcMinMargin{0, 0, 0, 0};
    // The map's kept page setup has been taken, or replaced by the user's.
    bool m_bTookMapPageSetup = false;

protected:
    CMapListView();

    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnFilePageSetup();
    void OnFilePrintPreview();
    void OnFilePrint();
    // Bound to no command: passes the select tool's update on.
    void OnUpdateSelectTool(CCmdUI* pCmdUI);

    // Asks the default printer for its page setup, without a dialog.
    void InitPageSetup();
    // The page setup kept with the map, once, in place of the window's own
    // (the map's file is read after the window is made).
    void TakeMapPageSetup();
    // The window's page setup and print options, to be kept with the map.
    void KeepPageSetupWithMap();
    // The map's kept page setup; nullptr for a document that keeps none.
    MapPageSetup* GetMapPageSetup() const;
    // The printer handles go with the view; the engine keeps copies when it
    // still prints with them.
    void ReleasePrinterHandles();

    DECLARE_MESSAGE_MAP()
};

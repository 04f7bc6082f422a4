#pragma once

// The map-list view with the route tools joined to the map: the route view
// is told which layers hold the road graph, the streets and the other
// layers (by the application document's indexes), left clicks record route
// positions only while the map's topology layer is current (and go to the
// edit tools otherwise), the route overlay and the route's status panes are
// painted over the map, and the route commands that need the road graph
// are enabled only while it is current.
//
// It also answers what the route view asks of the map window: the display
// unit and linked layers of the application document, the status bar of
// the map window (panes 1 to 3: distance, unit, crossings), the attribute
// database of the window's search bar and the information dialogs.

#include "app/views/CMapListView.h"

class CCmdUI;
class CDaoDatabase;
class CDaoRecordset;
class CDC;
class CEditLayerDoc;
class CStatusBar;
class CTopoLayerProcessDoc;
class CTovrinDoc;

// The path information command, in no menu or toolbar.
inline constexpr UINT ID_PATH_INFORMATION = 32888;

class CTopoMapListView : public CMapListView {
    DECLARE_DYNCREATE(CTopoMapListView)
public:
    ~CTopoMapListView() override;

    // The application document of the view; nullptr when the document is
    // another kind.
    CTovrinDoc* GetTovrinDoc() const;
    // The map's current layer is a topology layer.
    BOOL IsTopologyCurrent() const;
    // The clicks go to the route tools while a topology layer is current.
    BOOL RouteToolsTakeClicks() override { return IsTopologyCurrent(); }

    // ---- overrides --------------------------------------------------------------

    // The map's layers, the route overlay and the status panes.
    void OnDraw(CDC* pDC) override;
    // The map-list view's; an adding tool switches the route tool off, and
    // the caret is hidden while a route tool is on.
    void SetToolMode(DWORD mode) override;
    // The layers the application document names (NULL for none, and for an
    // index that is no layer of the map); the map has no society layer.
    CTopoLayerProcessDoc* GetTopoLayerDoc() override;
    CEditLayerDoc* GetStreetLayerDoc() override;
    CEditLayerDoc* GetSocietyLayerDoc() override;
    CEditLayerDoc* GetLayerDocAt(BYTE index) override;

    // ---- what the route view asks of the map window ------------------------------

    int GetDisplayUnitIndex() override;
    void GetLinkedLayers(CByteArray* layers) override;
    void SetRouteStatusPane(int pane, const CString& text) override;
    CDaoDatabase* GetAttributeDatabase() override;
    void ShowStreetInfo(CDaoRecordset* pRecordset) override;
    void ShowSocietyInfo(CDaoRecordset* pRecordset) override;

    // The map window's status bar; nullptr when it has none.
    CStatusBar* GetStatusBar() const;
    // The pane's width becomes its text's extent, keeping its id and style.
    static void SetPaneTextFit(CStatusBar* bar, int pane);

    // Shown by the path information command; nothing changes them.
    double m_dRouteDistance = 0.0;
    int m_nRouteCrossings = 0;

protected:
    CTopoMapListView();

    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnUpdateChangeDirectionMap(CCmdUI* pCmdUI);
    void OnToggleShortestPathMap();
    void OnUpdateToggleShortestPathMap(CCmdUI* pCmdUI);
    void OnRemoveAllNodesMap();
    void OnUpdateRemoveAllNodesMap(CCmdUI* pCmdUI);
    void OnPathInformation();
    void OnUpdatePathInformation(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()
};

#pragma once

// The view of a map window while the application view is not there yet:
// the route view over the whole map. It draws every visible layer of the
// map, marks every layer's objects in view, gives the route tools the map's
// road graph and street layer, and on every activation makes itself the
// main frame's quick-view target and takes its route method from the main
// frame's method button, as the application view will.

#include "routing/CTopoLayerProcessView.h"

class CTovrinDoc;

class InterimMapView : public CTopoLayerProcessView {
    DECLARE_DYNCREATE(InterimMapView)
public:
    ~InterimMapView() override;

    CTovrinDoc* GetMapDocument() const;

    void DrawLayer(CDC* pDC, CLayerDoc* pDoc) override;
    void MarkVisibleObjects(CLayerDoc* pDoc) override;
    CTopoLayerProcessDoc* GetTopoLayerDoc() override;
    CEditLayerDoc* GetStreetLayerDoc() override;
    CEditLayerDoc* GetLayerDocAt(BYTE index) override;
    int GetDisplayUnitIndex() override;
    void GetLinkedLayers(CByteArray* layers) override;
    void OnInitialUpdate() override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;

protected:
    InterimMapView();

    // Route positions while the road graph is the current layer, the edit
    // tools otherwise.
    void OnLButtonDown(UINT nFlags, CPoint point);
    BOOL IsTopologyCurrent() const;
    void BecomeQuickViewTarget();

    DECLARE_MESSAGE_MAP()
};

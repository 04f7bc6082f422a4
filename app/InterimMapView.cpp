/*
 * Shows a whole map in one route view by answering the base view's questions from the map
 * document. Most overrides fetch the document with GetMapDocument and hand back the layer, unit or
 * layer list that the base class asks for, with a fallback when there is no map. Drawing and
 * marking go through the map's layers and call the base method once for each vector layer.
 * Becoming the active view also registers it with the main frame, which is looked up afresh each
 * time.
 */
#include "app/InterimMapView.h"

#include "app/CMainFrame.h"
#include "app/CTovrinDoc.h"
#include "app/maplist.h"

#include "routing/CTopoLayerProcessDoc.h"

#include "engine/BlockLock.h"
#include "engine/CMemBlock.h"

#include "platform/ui/CWinApp.h"

IMPLEMENT_DYNCREATE(InterimMapView, CTopoLayerProcessView)

BEGIN_MESSAGE_MAP(InterimMapView, CTopoLayerProcessView)
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

InterimMapView::InterimMapView() = default;

InterimMapView::~InterimMapView() = default;

CTovrinDoc* InterimMapView::GetMapDocument() const
{
    // Null both when no document is attached and when it is of another class, so callers test the
    // result before use.
    return dynamic_cast<CTovrinDoc*>(m_pDocument);
}

void InterimMapView::DrawLayer(CDC* pDC, CLayerDoc*)
{
    CTovrinDoc* map = GetMapDocument();
    if (!map)
        return;
    CMemBlock entries = map->GetLayerEntryBlock();
    BlockLock lock(&entries);
    if (!lock.Ok())
        return;
    const auto* entry = reinterpret_cast<const MAP_LAYER_ENTRY*>(lock.Data());
    // The block and the layer array can differ in length, so the loop below stops at the shorter
    // one.
    const int count = static_cast<int>(lock.Size() / sizeof(MAP_LAYER_ENTRY));
    CPtrArray* layers = map->GetLayerArray();
    for (int i = 0; i < layers->GetSize() && i < count; ++i)
        if ((entry[i].wFlags & MAP_ENTRY_VISIBLE) && map->GetVectorLayer(i))
            CTopoLayerProcessView::DrawLayer(pDC, map->GetVectorLayer(i));
}

void InterimMapView::MarkVisibleObjects(CLayerDoc* pDoc)
{
    // A null pDoc means the view's own map. A single layer document fails the cast, leaves map
    // null and is marked alone by the base class.
    CTovrinDoc* map = pDoc ? dynamic_cast<CTovrinDoc*>(pDoc) : GetMapDocument();
    if (!map) {
        CTopoLayerProcessView::MarkVisibleObjects(pDoc);
        return;
    }
    for (int i = 0; i < map->GetLayerArray()->GetSize(); ++i)
        if (CEditLayerDoc* layer = map->GetVectorLayer(i))
            CTopoLayerProcessView::MarkVisibleObjects(layer);
}

CTopoLayerProcessDoc* InterimMapView::GetTopoLayerDoc()
{
    CTovrinDoc* map = GetMapDocument();
    return map && map->GetTopoLayer() ? map->GetTopologyLayer(map->GetTopoLayer()) : nullptr;
}

CEditLayerDoc* InterimMapView::GetStreetLayerDoc()
{
    CTovrinDoc* map = GetMapDocument();
    return map && map->GetStreetLayer() >= 0 ? map->GetVectorLayer(map->GetStreetLayer()) : nullptr;
}

CEditLayerDoc* InterimMapView::GetLayerDocAt(BYTE index)
{
    CTovrinDoc* map = GetMapDocument();
    return map ? map->GetVectorLayer(index) : nullptr;
}

int InterimMapView::GetDisplayUnitIndex()
{
    CTovrinDoc* map = GetMapDocument();
    return map ? map->m_nUnitType : CTopoLayerProcessView::GetDisplayUnitIndex();
}

void InterimMapView::GetLinkedLayers(CByteArray* layers)
{
    // Cleared first, so that the caller gets an empty list, not its old one, when there is no map.
    layers->RemoveAll();
    if (CTovrinDoc* map = GetMapDocument())
        layers->Copy(map->GetLinkedLayers());
}

void InterimMapView::OnInitialUpdate()
{
    CTopoLayerProcessView::OnInitialUpdate();
    BecomeQuickViewTarget();
}

void InterimMapView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    // The framework also calls this when the view loses activation; only becoming active itself
    // may change the frame's target.
    if (bActivate && pActivateView == this) {
        BecomeQuickViewTarget();
        if (auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd()))
            m_nRouteMethod = frame->GetMethodFromButton();
    }
    CTopoLayerProcessView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

void InterimMapView::BecomeQuickViewTarget()
{
    if (auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd()))
        frame->SetQuickViewTarget(this);
}

BOOL InterimMapView::IsTopologyCurrent() const
{
    CTovrinDoc* map = GetMapDocument();
    return map && map->GetTopologyLayer(map->GetCurrentLayer()) != nullptr;
}

void InterimMapView::OnLButtonDown(UINT nFlags, CPoint point)
{
    // The other branch calls past the direct base class, so that a click does not set a route
    // position.
    if (IsTopologyCurrent())
        CTopoLayerProcessView::OnLButtonDown(nFlags, point);
    else
        CEditLayerView::OnLButtonDown(nFlags, point);
}

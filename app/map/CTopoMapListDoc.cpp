/*
 * Passes route and selection calls on to the map's current layer, looked up afresh on each call,
 * so a change of current layer takes effect at the next one. When that layer is no topology layer,
 * a call does nothing or gives a fixed value: 0, -1 or FALSE. Picking differs: it searches the
 * layers the caller lists, whichever is current.
 */
#include "app/map/CTopoMapListDoc.h"

#include "engine/geometry/objectgeometry.h"

#include <cstring>

IMPLEMENT_DYNCREATE(CTopoMapListDoc, CMapListDoc)

int CTopoMapListDoc::SelectObjects(CDWordArray* ids, BOOL add)
{
    CTopoLayerProcessDoc* layer = CurrentTopologyLayer();
    return layer ? layer->SelectObjects(ids, add) : 0;
}

int CTopoMapListDoc::SelectObject(DWORD id, int unused)
{
    CTopoLayerProcessDoc* layer = CurrentTopologyLayer();
    return layer ? layer->SelectObject(id, unused) : 0;
}

// Without a topology layer the result is -1 and the map is not marked modified; otherwise it is
// marked whatever the layer answers.
int CTopoMapListDoc::RemoveObjectStyle(DWORD id)
{
    CTopoLayerProcessDoc* layer = CurrentTopologyLayer();
    if (!layer)
        return -1;
    const int result = layer->RemoveObjectStyle(id);
    SetModifiedFlag();
    return result;
}

// Element k of hits belongs to element k of layers, not to layer number k. For layers {4, 1} with
// a hit in layer 1 only, hits becomes {{}, {id}}. A listed index without a vector layer keeps its
// empty list.
BOOL CTopoMapListDoc::PickObjectsInLayers(double* x, double* y, double scale, CDWordArray* layers,
                                          PickHitLists* hits)
{
    hits->assign(static_cast<std::size_t>(layers->GetSize()), {});
    BOOL found = FALSE;
    for (int k = 0; k < layers->GetSize(); ++k) {
        CEditLayerDoc* layer = GetVectorLayer(static_cast<int>(layers->GetAt(k)));
        if (!layer)
            continue;
        // PickObject can write through these pointers, so each layer gets its own copy of the
        // caller's point.
        double px = *x, py = *y;
        GRAPHIC_OBJECT picked;
        // The object is freed below even after a miss, so it must not hold indeterminate bytes.
        std::memset(&picked, 0, sizeof picked);
        if (layer->PickObject(&picked, &px, &py, scale, FALSE) >= 0) {
            const DWORD id = picked.record.dwId;
            (*hits)[static_cast<std::size_t>(k)].push_back(id);
            found = TRUE;
        }
        FreeGraphicObject(&picked);
    }
    return found;
}

void CTopoMapListDoc::SetLineDirection(DWORD a, DWORD b, DWORD lineId, BYTE forward, BYTE backward)
{
    if (CTopoLayerProcessDoc* layer = CurrentTopologyLayer())
        layer->SetLineDirection(a, b, lineId, forward, backward);
}

BOOL CTopoMapListDoc::FindCheapestLink(DWORD a, DWORD b, double* cost, DWORD* lineId)
{
    CTopoLayerProcessDoc* layer = CurrentTopologyLayer();
    return layer ? layer->FindCheapestLink(a, b, cost, lineId) : FALSE;
}

// Without a topology layer, path and cost stay as the caller left them.
BOOL CTopoMapListDoc::FindShortestPath(DWORD a, DWORD b, CDWordArray* path, double* cost)
{
    CTopoLayerProcessDoc* layer = CurrentTopologyLayer();
    return layer ? layer->FindShortestPath(a, b, path, cost) : FALSE;
}

void CTopoMapListDoc::PathToLineIds(const CDWordArray& path, CDWordArray* lineIds)
{
    if (CTopoLayerProcessDoc* layer = CurrentTopologyLayer())
        layer->PathToLineIds(path, lineIds);
}

int CTopoMapListDoc::FindNodeById(DWORD pointId)
{
    CTopoLayerProcessDoc* layer = CurrentTopologyLayer();
    return layer ? layer->FindNodeById(pointId) : -1;
}

int CTopoMapListDoc::FindNodeAt(double x, double y)
{
    CTopoLayerProcessDoc* layer = CurrentTopologyLayer();
    return layer ? layer->FindNodeAt(x, y) : -1;
}

BOOL CTopoMapListDoc::GetNodePoint(int node, CDoublePoint* point)
{
    CTopoLayerProcessDoc* layer = CurrentTopologyLayer();
    return layer ? layer->GetNodePoint(node, point) : FALSE;
}

// Without a topology layer the styles are not filled in, and nothing tells the caller.
void CTopoMapListDoc::GetRouteStyleSet(LINE_STYLE styles[3])
{
    if (CTopoLayerProcessDoc* layer = CurrentTopologyLayer())
        layer->GetRouteStyleSet(styles);
}

void CTopoMapListDoc::SetRouteStyleSet(const LINE_STYLE styles[3])
{
    if (CTopoLayerProcessDoc* layer = CurrentTopologyLayer())
        layer->SetRouteStyleSet(styles);
}

#pragma once

// A map whose routing operations go to its current topology layer: the
// graph queries, link directions and route styles that the map's views ask
// of "the document", the selection by id of road objects, and picking in
// several layers at once. The route searches themselves are asked of the
// topology layer document directly. With no topology layer current every
// operation gives its empty answer (FALSE, -1, 0 or nothing).
//
// The class adds no data and no operation of its own.

#include "app/map/CMapListDoc.h"

class CTopoMapListDoc : public CMapListDoc {
    DECLARE_DYNCREATE(CTopoMapListDoc)
public:
    CTopoMapListDoc() = default;
    ~CTopoMapListDoc() override = default;

    int SelectObjects(CDWordArray* ids, BOOL add) override;
    int SelectObject(DWORD id, int unused) override;
    // Marks the map modified when a topology layer is current.
    int RemoveObjectStyle(DWORD id) override;
    // Picks in each of the given layers in turn, on fresh copies of the
    // position with the layer's own tolerances: one list per layer index,
    // holding the id of the object picked there. TRUE when any layer picked
    // something.
    BOOL PickObjectsInLayers(double* x, double* y, double scale, CDWordArray* layers, PickHitLists* hits) override;

    void SetLineDirection(DWORD a, DWORD b, DWORD lineId, BYTE forward, BYTE backward) override;
    BOOL FindCheapestLink(DWORD a, DWORD b, double* cost, DWORD* lineId) override;
    BOOL FindShortestPath(DWORD a, DWORD b, CDWordArray* path, double* cost) override;
    void PathToLineIds(const CDWordArray& path, CDWordArray* lineIds) override;
    int FindNodeById(DWORD pointId) override;
    int FindNodeAt(double x, double y) override;
    BOOL GetNodePoint(int node, CDoublePoint* point) override;
    void GetRouteStyleSet(LINE_STYLE styles[3]) override;
    void SetRouteStyleSet(const LINE_STYLE styles[3]) override;
};

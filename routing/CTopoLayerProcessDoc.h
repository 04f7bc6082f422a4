#pragma once

// The routing operations on a topology layer: graph queries, link
// directions and route display styles, snapping picks to the network, and
// the route searches (shortest path, best order and round trips, nearest
// node from one to many and many to one, and what is reachable within a
// number of steps or a distance). The class adds no data.
//
// The 17 virtual operations below stand in this slot order after those of
// CTopoLayerDoc; the map list overrides some of them under the same names to
// pass them to its current topology layer. Node arguments are node indexes
// of the base graph, or for the searches that take route positions also
// temporary nodes (CTopoLayerDoc::InsertRoutePositions).
//
// Every search has a literal form and a fast form with the same results
// (routing/shortestpath.h, stoproutes.h, nearestnode.h, relation.h); the
// fast form runs where it applies (positive link costs; for the shortest
// path and the best order also paired links, as every street has them, and
// distinct ends or stops) unless SetSearchForm asks for the literal one. A
// search is given only nodes of the graph: a node that is -1 or beyond the
// graph makes it return FALSE, and so does a best order of more stops than
// the route view can place (MAX_ROUTE_STOPS).

#include "routing/CTopoLayerDoc.h"

#include "engine/geometry/CDoublePoint.h"
#include "engine/geometry/objectmeasures.h"
#include "engine/records/records.h"

#include "platform/base/CDWordArray.h"

class RouteGraph;

class CTopoLayerProcessDoc : public CTopoLayerDoc {
    DECLARE_DYNCREATE(CTopoLayerProcessDoc)
public:
    CTopoLayerProcessDoc() = default;
    ~CTopoLayerProcessDoc() override = default;

    // ---- the 17 operations, in slot order ----------------------------------

    // 1: sets the direction bits of the first link a to b and of the first
    // link b to a over that line, and of the line record: forward allows
    // travel a to b, backward b to a. A one-way setting also names the nodes
    // in travel order in the line's from-point and to-point ids. Nothing
    // changes when a has no link over the line. Not marked modified here.
    virtual void SetLineDirection(DWORD a, DWORD b, DWORD lineId, BYTE forward, BYTE backward);
    // 2: the cheapest base link a to b with bit 0 (the first of equals): TRUE
    // with its cost and line object id, FALSE with cost 0. a equal to b
    // gives FALSE and leaves the outputs alone.
    virtual BOOL FindCheapestLink(DWORD a, DWORD b, double* cost, DWORD* lineId);
    // 3: the shortest path over the base graph. FALSE at once, with the cost
    // untouched, for a graph without nodes, a equal to b, or a or b -1 (or
    // beyond the graph).
    virtual BOOL FindShortestPath(DWORD a, DWORD b, CDWordArray* path, double* cost);
    // 4: the line object ids along a node path, through FindCheapestLink.
    virtual void PathToLineIds(const CDWordArray& path, CDWordArray* lineIds);
    // 5: the node of a live point with that object id, or -1.
    virtual int FindNodeById(DWORD pointId);
    // 6: the first base node at exactly that position (relative tolerance),
    // or -1.
    virtual int FindNodeAt(double x, double y);
    // 7, 8: appends the lines reachable from a node within max level link
    // steps, or within max length (in the given unit; a max level of 0
    // means no bound by rounds), as vertex runs each followed by a
    // separator vertex of flags 1 at the run's first point. FALSE for a node
    // that is -1 or has no links; TRUE otherwise.
    virtual BOOL ReachBySteps(int node, BOOL goOut, BOOL comeIn, DWORD maxLevel, VertexArray* result);
    virtual BOOL ReachByDistance(int node, BOOL goOut, BOOL comeIn, DWORD maxLevel, double maxLength,
                                 VertexArray* result, BYTE unit);
    // 9: the position of point record i for a node i of the graph.
    virtual BOOL GetNodePoint(int node, CDoublePoint* point);
    // 10-13: the normal, closed and one-way road styles. Setting them stores
    // them in both headers, gives every closed line the closed style and
    // every one-way line the one-way style with the library pen of its
    // direction as its override (two-way lines keep theirs), and marks the
    // document modified.
    virtual void GetRouteStyleSet(LINE_STYLE styles[3]);
    virtual void GetRouteStyles(LINE_STYLE* normal, LINE_STYLE* closed, LINE_STYLE* oneWay);
    virtual void SetRouteStyleSet(const LINE_STYLE styles[3]);
    virtual void SetRouteStyles(LINE_STYLE normal, LINE_STYLE closed, LINE_STYLE oneWay);
    // 14: the cheapest route from the first stop through every middle stop
    // in the best order to the last stop (a last stop on the first's node
    // makes a round trip). The path is appended to.
    virtual BOOL FindMultiStopRoute(const RoutePositionArray& stops, CDWordArray* path, double* cost);
    // 15, 16: the nearest of positions 1, 2, ... to position 0 (many to one:
    // travelling to it) or from it (one to many); chosen counts from 0 among
    // the positions after the first. The cost is 0 on failure; path and
    // chosen are then untouched.
    virtual BOOL FindNearestNToOne(const RoutePositionArray& positions, DWORD* chosen, CDWordArray* path,
                                   double* cost);
    virtual BOOL FindNearestOneToN(const RoutePositionArray& positions, DWORD* chosen, CDWordArray* path,
                                   double* cost);
    // 17: snaps a pick to the network: 1 to a point in view within five
    // pixels (Manhattan distance; the first one below five pixels ends the
    // scan, otherwise the nearest below ten), x, y and index then those of the
    // node; else 2 to the nearest perpendicular foot on a line in view within
    // twenty pixels, x, y the foot and index the line record; else 0 with
    // nothing changed.
    virtual int SnapToNetwork(double* x, double* y, double scale, int* index);

    // ---- further operations --------------------------------------------------

    // The shortest path over the base graph and the temporary route elements.
    // FALSE (cost 0) for a or b beyond the graph.
    BOOL FindShortestPathEx(DWORD a, DWORD b, CDWordArray* path, double* cost);
    // Tries every order of the m middle stops from place k on, by exchanges
    // (for m = 3: 0 1 2, 0 2 1, 1 0 2, 1 2 0, 2 1 0, 2 0 1), keeping the
    // cheapest. In the distance rows, 0 is the start, o + 1 middle stop o and
    // m + 1 the end.
    void PermuteStopOrders(int k, int* order, const double* const* distances, int* bestOrder, double* bestCost,
                           int m);
    // TRUE when the order's total is strictly below the best cost so far; it
    // then becomes the best. An order with a leg of 0.0 (no route) is
    // rejected.
    BOOL EvaluateStopOrder(const int* order, const double* const* distances, int* bestOrder, double* bestCost,
                           int m);

private:
    BOOL RunShortestPath(const RouteGraph& graph, DWORD a, DWORD b, CDWordArray* path, double* cost);
    BOOL RunNearestNode(const RoutePositionArray& positions, WORD travelBit, DWORD* chosen, CDWordArray* path,
                        double* cost);
    // Appends the vertices of each line (layer line or temporary piece) and
    // a separator vertex after each.
    void AppendLineVertices(const std::vector<DWORD>& lines, VertexArray* result);
    // Whether this call may take the fast form.
    bool UseFastForm(bool applies);
};

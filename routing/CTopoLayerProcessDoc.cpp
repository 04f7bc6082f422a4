/*
 * Answers questions about the road graph, runs the route searches over it, and changes link
 * directions and road styles. A search opens a RouteGraph on the document, refuses start and end
 * nodes outside it, lets UseFastForm choose between two forms of the algorithm and runs the chosen
 * one inside Guarded with the scratch arrays of Workspace(). The searches that open the graph with
 * true also take temporary nodes, so positions on lines must have been spliced in by
 * InsertRoutePositions first. Node i is point record i, so an index found in one table serves in
 * the other.
 */
#include "routing/CTopoLayerProcessDoc.h"

#include "routing/RouteGraph.h"
#include "routing/RouteWorkspace.h"
#include "routing/nearestnode.h"
#include "routing/relation.h"
#include "routing/shortestpath.h"
#include "routing/stoproutes.h"

#include "engine/blocks/BlockLock.h"
#include "engine/geometry/geometry.h"
#include "engine/geometry/hittest.h"
#include "engine/geometry/objectgeometry.h"
#include "engine/geometry/units.h"

#include "platform/base/CException.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <new>
#include <vector>

IMPLEMENT_DYNCREATE(CTopoLayerProcessDoc, CTopoLayerDoc)

namespace {

// A position without a node holds -1, which becomes this value when cast to DWORD.
constexpr DWORD NoNode = 0xffffffff;

// The round limit that ReachByDistance passes for level 0, so that in practice the length alone
// bounds the search.
constexpr DWORD UnboundedRounds = 2147483647;

// Runs a search; memory the standard library cannot have becomes the
// framework's memory exception.
template <class Search>
auto Guarded(Search search)
{
    // The standard containers report a lack of memory as std::bad_alloc, while this class raises
    // the framework's exception. AfxThrowMemoryException throws by itself, so the handler needs no
    // return value.
    try {
        return search();
    } catch (std::bad_alloc&) {
        AfxThrowMemoryException();
    }
}

// Works on its own copy, because sorting the caller's list would lose the order of the stops.
// Sorting brings equal nodes together: 4, 9, 4 becomes 4, 4, 9 and gives false.
bool DistinctNodes(std::vector<DWORD> nodes)
{
    std::sort(nodes.begin(), nodes.end());
    return std::adjacent_find(nodes.begin(), nodes.end()) == nodes.end();
}

} // namespace

// The fast form runs only when the caller's conditions hold and the form is not set to Literal.
// The choice is kept for GetLastSearchForm; the entry points set Literal beforehand, so a search
// refused before it gets here does not report the form of an earlier one.
bool CTopoLayerProcessDoc::UseFastForm(bool applies)
{
    const bool fast = applies && m_searchForm == RouteSearchForm::Automatic;
    m_lastSearchForm = fast ? RouteSearchForm::Automatic : RouteSearchForm::Literal;
    return fast;
}

// ---- graph queries and link directions -------------------------------------------

void CTopoLayerProcessDoc::SetLineDirection(DWORD a, DWORD b, DWORD lineId, BYTE forward, BYTE backward)
{
    // Sets the travel directions of one line as seen from a to b, in three places that must agree:
    // a's link over the line, b's link back, and the line record. With forward 1 and backward 0,
    // a's link gets DIR_FORWARD, b's link gets DIR_BACKWARD and the line record runs from a's
    // point to b's. Only base nodes are accepted.
    const DWORD n = GetNodeCount();
    if (a >= n || b >= n)
        return;
    DWORD lineIndex = 0;
    std::vector<DWORD> changed;
    {
        BlockLock nodeLock(&m_nodeBlock);
        BlockLock linkLock(&m_linkBlock);
        const DWORD nodes = nodeLock.Size() / TOPO_RECORD_SIZE;
        // The smaller of the header's count and what the block really holds, so that neither can
        // lead the loop past the end of the block.
        const DWORD links = std::min(GetLinkCount(), linkLock.Size() / TOPO_RECORD_SIZE);
        if (a >= nodes || b >= nodes)
            return;
        TOPO_LINK* link = linkLock.As<TOPO_LINK>();
        // The first link of the node over the line gets the bits; its index,
        // or -1 when the node has none.
        auto setBits = [&](DWORD node, BYTE bit0, BYTE bit1) -> long long {
            const RouteSpan span = ClampSpan(nodeLock.As<TOPO_NODE>()[node], links);
            for (DWORD k = span.first; k < span.first + span.count; ++k) {
                if (link[k].dwLineId != lineId)
                    continue;
                // Clears just the two direction bits; the other bits of the word are kept.
                WORD bits = static_cast<WORD>(link[k].wDirection & ~WORD(DIR_FORWARD | DIR_BACKWARD));
                if (bit0)
                    bits |= DIR_FORWARD;
                if (bit1)
                    bits |= DIR_BACKWARD;
                link[k].wDirection = bits;
                changed.push_back(k);
                return k;
            }
            return -1;
        };
        // When a has no link over this line, nothing has been changed yet and the method ends
        // here, before b's link or the line record is touched.
        const long long fromA = setBits(a, forward, backward);
        if (fromA < 0)
            return;
        lineIndex = link[fromA].dwLineIndex;
        // The bits are exchanged because b sees the same street from its other end: what is
        // forward from a is backward from b.
        setBits(b, backward, forward);
    }
    // The searches read compact copies of the links, so the changed records are copied over first
    // and the mirror test is then made on the refreshed copies. Without these calls a search would
    // still follow the old directions.
    RefreshCompactLinks(changed);
    RefreshCompactDirections();
    // The line record carries the directions too, and SetRouteStyles chooses the road styles from
    // it rather than from the links.
    BlockLock pointLock(&m_blocks[BLOCK_POINTS]);
    BlockLock lineLock(&m_blocks[BLOCK_LINES]);
    const DWORD pointCount = m_header.dwPointCount;
    const DWORD points = std::min(pointCount, pointLock.Size() / DWORD(sizeof(OBJECT_RECORD)));
    const DWORD lineCount = m_header.dwLineCount;
    const DWORD lines = std::min(lineCount, lineLock.Size() / DWORD(sizeof(OBJECT_RECORD)));
    if (lineIndex >= lines || a >= points || b >= points)
        return;
    OBJECT_RECORD& line = lineLock.As<OBJECT_RECORD>()[lineIndex];
    const DWORD pa = pointLock.As<OBJECT_RECORD>()[a].dwId;
    const DWORD pb = pointLock.As<OBJECT_RECORD>()[b].dwId;
    WORD bits = static_cast<WORD>(line.wDirection & ~WORD(DIR_FORWARD | DIR_BACKWARD));
    // A one-way line also gets its from and to points in the direction of travel. The closed and
    // two-way cases below change only the bits and leave these points as they were.
    if (forward && !backward) {
        line.wDirection = bits | DIR_FORWARD;
        line.dwFromPointId = pa;
        line.dwToPointId = pb;
    } else if (!forward && backward) {
        line.wDirection = bits | DIR_BACKWARD;
        line.dwFromPointId = pb;
        line.dwToPointId = pa;
    } else if (!forward && !backward) {
        line.wDirection = bits;
    } else {
        line.wDirection = bits | DIR_FORWARD | DIR_BACKWARD;
    }
}

// Looks at the links from a to b only. When a equals b the outputs stay untouched; when there is
// no link the cost is 0 and lineId stays untouched, so callers must test the result before using
// the id.
BOOL CTopoLayerProcessDoc::FindCheapestLink(DWORD a, DWORD b, double* cost, DWORD* lineId)
{
    if (a == b)
        return FALSE;
    *cost = 0.0;
    const RouteGraph graph(*this, false);
    const TOPO_LINK* best = graph.CheapestForwardLink(a, b);
    if (!best)
        return FALSE;
    *cost = best->dCost;
    *lineId = best->dwLineId;
    return TRUE;
}

void CTopoLayerProcessDoc::PathToLineIds(const CDWordArray& path, CDWordArray* lineIds)
{
    lineIds->RemoveAll();
    // A pair without a link adds no id, so the list can be shorter than the number of steps: four
    // nodes with no link between the second and third give two ids. A path of one node or none
    // gives an empty list.
    for (int i = 0; i + 1 < path.GetSize(); ++i) {
        double cost = 0.0;
        DWORD id = 0;
        if (FindCheapestLink(path[i], path[i + 1], &cost, &id))
            lineIds->Add(id);
    }
}

int CTopoLayerProcessDoc::FindNodeById(DWORD pointId)
{
    OBJECT_RECORD record;
    // The index of the point record is also the node index. The record is only a buffer that the
    // lookup asks for.
    return FindIndexById(GetTableBlock(TABLE_POINTS), &record, pointId);
}

// Goes through the nodes in index order and returns the first whose coordinates both count as
// equal under DoublesEqual, or -1. The cost grows with the node count.
int CTopoLayerProcessDoc::FindNodeAt(double x, double y)
{
    RouteGraph graph(*this, false);
    for (DWORD i = 0; i < graph.NodeCount(); ++i) {
        const TOPO_NODE& node = graph.Node(i);
        if (DoublesEqual(node.x, x) && DoublesEqual(node.y, y))
            return static_cast<int>(i);
    }
    return -1;
}

BOOL CTopoLayerProcessDoc::GetNodePoint(int node, CDoublePoint* point)
{
    BlockLock pointLock(&m_blocks[BLOCK_POINTS]);
    const DWORD pointCount = m_header.dwPointCount;
    const DWORD points = std::min(pointCount, pointLock.Size() / DWORD(sizeof(OBJECT_RECORD)));
    // The index must lie below the node count and also inside the point block, since the
    // coordinates come from the point record and not from the node. On FALSE the point is left
    // alone.
    if (node < 0 || static_cast<DWORD>(node) >= GetNodeCount() || static_cast<DWORD>(node) >= points)
        return FALSE;
    const OBJECT_RECORD& record = pointLock.As<OBJECT_RECORD>()[node];
    *point = CDoublePoint(record.x1, record.y1);
    return TRUE;
}

// ---- route display styles -------------------------------------------------------------

void CTopoLayerProcessDoc::GetRouteStyleSet(LINE_STYLE styles[3])
{
    GetRouteStyles(&styles[0], &styles[1], &styles[2]);
}

void CTopoLayerProcessDoc::GetRouteStyles(LINE_STYLE* normal, LINE_STYLE* closed, LINE_STYLE* oneWay)
{
    *normal = m_header.lineStyle;
    *closed = m_header.closedRoadStyle;
    *oneWay = m_header.oneWayRoadStyle;
}

void CTopoLayerProcessDoc::SetRouteStyleSet(const LINE_STYLE styles[3])
{
    SetRouteStyles(styles[0], styles[1], styles[2]);
}

// Stores the three styles in both the topology header and the layer header, then gives the closed
// and one-way roads a style override of their own. GetRouteStyles reads them back from the layer
// header.
void CTopoLayerProcessDoc::SetRouteStyles(LINE_STYLE normal, LINE_STYLE closed, LINE_STYLE oneWay)
{
    m_topoHeader.normalStyle = normal;
    m_topoHeader.closedStyle = closed;
    m_topoHeader.oneWayStyle = oneWay;
    m_header.lineStyle = normal;
    m_header.closedRoadStyle = closed;
    m_header.oneWayRoadStyle = oneWay;

    // The overrides go to another block; the lines are read first.
    std::vector<std::pair<DWORD, WORD>> roads; // id, direction bits
    {
        BlockLock lineLock(&m_blocks[BLOCK_LINES]);
        const DWORD lineCount = m_header.dwLineCount;
        const DWORD lines = std::min(lineCount, lineLock.Size() / DWORD(sizeof(OBJECT_RECORD)));
        const OBJECT_RECORD* line = lineLock.As<OBJECT_RECORD>();
        for (DWORD i = 0; i < lines; ++i)
            if (line[i].wType & OBJ_SHAPE_VERTICES)
                roads.emplace_back(line[i].dwId, line[i].wDirection);
    }
    // The two direction bits decide: none gives the closed style, and a single bit gives the
    // one-way style with the pen for that direction. Two-way roads are passed over and get no
    // override here.
    for (const auto& [id, direction] : roads) {
        LINE_STYLE style = oneWay;
        switch (direction & (DIR_FORWARD | DIR_BACKWARD)) {
        case DIR_FORWARD | DIR_BACKWARD:
            continue;
        case 0:
            style = closed;
            break;
        case DIR_FORWARD:
            style.nPenStyle = ONE_WAY_FORWARD_PEN;
            break;
        default:
            style.nPenStyle = ONE_WAY_BACKWARD_PEN;
            break;
        }
        SetLineStyleOverride(&style, id);
    }
    SetModifiedFlag();
}

// ---- snapping ----------------------------------------------------------------------------

int CTopoLayerProcessDoc::SnapToNetwork(double* x, double* y, double scale, int* index)
{
    // Tries the points first and the lines only when no point is near, so a node wins over a line
    // that passes closer. The reach shrinks as the scale grows: at scale 0.5, t is 10, a point
    // must be nearer than 20 and a line at most 40 away. Returns 1 for a point, 2 for a line, or 0
    // with x, y and index unchanged.
    const double t = 5.0 / scale;
    {
        BlockLock pointLock(&m_blocks[BLOCK_POINTS]);
        const DWORD pointCount = m_header.dwPointCount;
        const DWORD points = std::min(pointCount, pointLock.Size() / DWORD(sizeof(OBJECT_RECORD)));
        const OBJECT_RECORD* point = pointLock.As<OBJECT_RECORD>();
        double best = 2.0 * t;
        int found = -1;
        // The loop ends at the first point closer than t, even if a later one would be closer
        // still. Between t and 2t it goes on and keeps the closest.
        for (DWORD i = 0; i < points && !(best < t); ++i) {
            if (!(point[i].wType & OBJ_IN_VIEW))
                continue;
            // The sum of the horizontal and vertical offsets, not the straight distance that the
            // line part below uses.
            const double d = std::fabs(point[i].x1 - *x) + std::fabs(point[i].y1 - *y);
            if (d < best) {
                best = d;
                found = static_cast<int>(i);
            }
        }
        if (found >= 0) {
            *index = found;
            *x = point[found].x1;
            *y = point[found].y1;
            return 1;
        }
    }

    const double tolerance = 4.0 * t;
    BlockLock lineLock(&m_blocks[BLOCK_LINES]);
    BlockLock vertexLock(&m_blocks[BLOCK_LINE_VERTICES]);
    const DWORD lineCount = m_header.dwLineCount;
    const DWORD lines = std::min(lineCount, lineLock.Size() / DWORD(sizeof(OBJECT_RECORD)));
    const OBJECT_RECORD* line = lineLock.As<OBJECT_RECORD>();
    const DWORD vertexBytes = vertexLock.Size();
    double best = DBL_MAX;
    int found = -1;
    double footX = 0.0, footY = 0.0;
    for (DWORD i = 0; i < lines; ++i) {
        const OBJECT_RECORD& r = line[i];
        if (!(r.wType & OBJ_IN_VIEW) || (r.wType & OBJ_DELETED) || !IsVertexList(r.wType) || r.dwCount < 2)
            continue;
        // The offset and size are added in 64 bits, so a large count cannot wrap around and pass
        // the test.
        if (r.dwOffset + static_cast<unsigned long long>(r.dwCount) * sizeof(GRAPHIC_VERTEX) > vertexBytes)
            continue;
        // A cheap test against the line's box spares the work on each segment of lines that are
        // out of reach.
        if (!IsPointInRectTol(r.x1, r.y1, r.x2, r.y2, *x, *y, tolerance))
            continue;
        const GRAPHIC_VERTEX* v = reinterpret_cast<const GRAPHIC_VERTEX*>(vertexLock.Data() + r.dwOffset);
        for (DWORD k = 1; k < r.dwCount; ++k) {
            // A vertex with this flag begins a new part, so nothing is drawn between it and the
            // vertex before.
            if (v[k].wFlags & VERTEX_PART_START)
                continue;
            double fx = 0.0, fy = 0.0;
            if (!PerpendicularFoot(v[k - 1].x, v[k - 1].y, v[k].x, v[k].y, *x, *y, fx, fy))
                continue;
            // A foot beyond either end of the segment does not count, so the position moves only
            // to a point that lies on the line.
            if (!IsPointOnSegment(fx, fy, v[k - 1].x, v[k - 1].y, v[k].x, v[k].y))
                continue;
            const double d = PointDistance(*x, *y, fx, fy);
            // With the strict comparison, the first of several equally near segments is kept.
            if (d < best && d <= tolerance) {
                best = d;
                found = static_cast<int>(i);
                footX = fx;
                footY = fy;
            }
        }
    }
    if (found < 0)
        return 0;
    *index = found;
    *x = footX;
    *y = footY;
    return 2;
}

// ---- shortest path ---------------------------------------------------------------------------

BOOL CTopoLayerProcessDoc::RunShortestPath(const RouteGraph& graph, DWORD a, DWORD b, CDWordArray* path,
                                           double* cost)
{
    if (a >= graph.NodeCount() || b >= graph.NodeCount()) {
        *cost = 0.0;
        return FALSE;
    }
    // The fast form is chosen only for two different nodes, positive costs and paired links. Any
    // other case goes to the literal form, including a equal to b, which FindShortestPathEx lets
    // through.
    const bool fast = UseFastForm(a != b && graph.CostsPositive() && graph.LinksPaired());
    return Guarded([&] {
        return fast ? FindShortestPathFast(graph, Workspace(), a, b, path, cost)
                    : FindShortestPathLiteral(graph, Workspace(), a, b, path, cost);
    });
}

// Searches the base graph only. A refused call returns before path and cost are touched, unlike
// FindShortestPathEx, which sets the cost to 0 for nodes out of range.
BOOL CTopoLayerProcessDoc::FindShortestPath(DWORD a, DWORD b, CDWordArray* path, double* cost)
{
    m_lastSearchForm = RouteSearchForm::Literal;
    const DWORD n = GetNodeCount();
    if (n == 0 || a == b || a == NoNode || b == NoNode || a >= n || b >= n)
        return FALSE;
    RouteGraph graph(*this, false);
    return RunShortestPath(graph, a, b, path, cost);
}

BOOL CTopoLayerProcessDoc::FindShortestPathEx(DWORD a, DWORD b, CDWordArray* path, double* cost)
{
    m_lastSearchForm = RouteSearchForm::Literal;
    RouteGraph graph(*this, true);
    return RunShortestPath(graph, a, b, path, cost);
}

// ---- best order -----------------------------------------------------------------------------

BOOL CTopoLayerProcessDoc::FindMultiStopRoute(const RoutePositionArray& stops, CDWordArray* path, double* cost)
{
    // Finds the cheapest order of the stops between a fixed first and last one: it first gets the
    // routes between the stops, then tries every order of the intermediate stops on the table of
    // distances. The path is appended to, not emptied, and stays untouched on FALSE.
    m_lastSearchForm = RouteSearchForm::Literal;
    *cost = 0.0;
    const int count = stops.GetSize();
    if (count < 2 || count > MAX_ROUTE_STOPS)
        return FALSE;
    RouteGraph graph(*this, true);
    std::vector<DWORD> nodes;
    for (const ROUTE_POSITION& stop : stops) {
        if (stop.nNode < 0 || static_cast<DWORD>(stop.nNode) >= graph.NodeCount())
            return FALSE;
        nodes.push_back(static_cast<DWORD>(stop.nNode));
    }
    // A last stop on the first stop's node is a round trip: it is left out
    // of the searches and takes the start's routes.
    const bool roundTrip = nodes.front() == nodes.back();
    if (roundTrip)
        nodes.pop_back();

    StopRoutes routes;
    // DistinctNodes is asked after the end of a round trip has been dropped, so A, B, C, A can
    // still take the fast form while A, B, B, C cannot.
    const bool fast = UseFastForm(graph.CostsPositive() && graph.LinksPaired() && DistinctNodes(nodes));
    const BOOL found = Guarded([&] {
        return fast ? FindStopRoutesFast(graph, Workspace(), nodes, &routes,
                                         roundTrip ? StopPairs::Round : StopPairs::Open)
                    : FindStopRoutesLiteral(graph, Workspace(), nodes, &routes);
    });
    if (!found)
        return FALSE;

    int n = routes.stops;
    // Puts the dropped end back as stop n, a copy of stop 0, so that the code below sees an
    // ordinary list with a separate start and end. For A, B, C, A a 3 x 3 table becomes 4 x 4.
    if (roundTrip) {
        StopRoutes wide;
        wide.stops = n + 1;
        wide.distance.assign(static_cast<std::size_t>(wide.stops * wide.stops), 0.0);
        wide.path.assign(static_cast<std::size_t>(wide.stops * wide.stops), {});
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                wide.Distance(i, j) = routes.Distance(i, j);
                wide.Path(i, j) = std::move(routes.Path(i, j));
            }
        for (int i = 0; i < n; ++i) {
            wide.Distance(i, n) = wide.Distance(i, 0);
            wide.Path(i, n) = wide.Path(i, 0);
        }
        // Must follow the loop above: row 0 needs its new last column before it is copied, or the
        // entry for (n, n) would not be filled from it.
        for (int j = 0; j <= n; ++j) {
            wide.Distance(n, j) = wide.Distance(0, j);
            wide.Path(n, j) = wide.Path(0, j);
        }
        routes = std::move(wide);
        n += 1;
    }

    // The number of intermediate stops. Entries of order and best count from 0 among these, so
    // entry o means stop o + 1; stop 0 is the start and stop m + 1 the end.
    const int m = n - 2;
    std::vector<int> order(static_cast<std::size_t>(std::max(m, 1)));
    std::vector<int> best(order.size(), 0);
    double bestCost = DBL_MAX;
    if (m == 0) {
        // Start and end alone: their one leg.
        if (routes.Distance(0, 1) != 0.0)
            bestCost = routes.Distance(0, 1);
    } else {
        std::vector<const double*> rows;
        for (int i = 0; i < n; ++i)
            rows.push_back(&routes.Distance(i, 0));
        for (int o = 0; o < m; ++o)
            order[static_cast<std::size_t>(o)] = o;
        PermuteStopOrders(0, order.data(), rows.data(), best.data(), &bestCost, m);
    }
    // Still at its starting value when no order has a route for each of its legs; a distance of 0
    // counts as no route.
    if (bestCost == DBL_MAX)
        return FALSE;

    // A leg ends on the node where the next one begins, so each leg but the last drops its final
    // node: 3, 7, 4 and 4, 9, 2 join to 3, 7, 4, 9, 2. The test for an empty leg keeps size() - 1
    // from wrapping around.
    auto append = [&](int from, int to, bool whole) {
        const std::vector<DWORD>& leg = routes.Path(from, to);
        const std::size_t take = whole || leg.empty() ? leg.size() : leg.size() - 1;
        for (std::size_t i = 0; i < take; ++i)
            path->Add(leg[i]);
    };
    if (m == 0) {
        append(0, 1, true);
    } else {
        append(0, best[0] + 1, false);
        for (int o = 0; o + 1 < m; ++o)
            append(best[static_cast<std::size_t>(o)] + 1, best[static_cast<std::size_t>(o) + 1] + 1, false);
        append(best[static_cast<std::size_t>(m) - 1] + 1, m + 1, true);
    }
    *cost = bestCost;
    return TRUE;
}

// Fixes position k to each of the remaining stops in turn and recurses for the rest, so all m!
// orders are evaluated: for m = 3 these are 012, 021, 102, 120, 210 and 201. The work grows very
// fast with m, which FindMultiStopRoute bounds through MAX_ROUTE_STOPS.
void CTopoLayerProcessDoc::PermuteStopOrders(int k, int* order, const double* const* distances, int* bestOrder,
                                             double* bestCost, int m)
{
    if (k == m) {
        EvaluateStopOrder(order, distances, bestOrder, bestCost, m);
        return;
    }
    std::vector<int> kept(order, order + m);
    for (int i = k; i < m; ++i) {
        std::swap(order[i], order[k]);
        PermuteStopOrders(k + 1, order, distances, bestOrder, bestCost, m);
        // Undoes the swap, so the next round starts from the same arrangement; otherwise orders
        // could be repeated or missed.
        std::copy(kept.begin(), kept.end(), order);
    }
}

// Adds up the legs of one order and keeps it when it is cheaper than the best so far. For m = 2
// and the order 1, 0 the legs are 0 to 2, 2 to 1 and 1 to 3. A leg of 0 means no route and rejects
// the order.
BOOL CTopoLayerProcessDoc::EvaluateStopOrder(const int* order, const double* const* distances, int* bestOrder,
                                             double* bestCost, int m)
{
    double total = distances[0][order[0] + 1];
    if (total == 0.0)
        return FALSE;
    for (int i = 0; i + 1 < m; ++i) {
        const double leg = distances[order[i] + 1][order[i + 1] + 1];
        if (leg == 0.0)
            return FALSE;
        total += leg;
    }
    const double last = distances[order[m - 1] + 1][m + 1];
    if (last == 0.0)
        return FALSE;
    // An equal total does not replace the best, so the order tried first wins a tie.
    if (!(total + last < *bestCost))
        return FALSE;
    *bestCost = total + last;
    std::copy(order, order + m, bestOrder);
    return TRUE;
}

// ---- nearest node --------------------------------------------------------------------------

BOOL CTopoLayerProcessDoc::RunNearestNode(const RoutePositionArray& positions, WORD travelBit, DWORD* chosen,
                                          CDWordArray* path, double* cost)
{
    // Position 0 is the fixed end and the others are the candidates. Only position 0 is checked
    // here; a candidate with node -1 is passed on as 0xffffffff.
    m_lastSearchForm = RouteSearchForm::Literal;
    *cost = 0.0;
    if (positions.GetSize() < 1)
        return FALSE;
    RouteGraph graph(*this, true);
    const LONG origin = positions[0].nNode;
    if (origin < 0 || static_cast<DWORD>(origin) >= graph.NodeCount())
        return FALSE;
    std::vector<DWORD> targets;
    for (int i = 1; i < positions.GetSize(); ++i)
        targets.push_back(static_cast<DWORD>(positions[i].nNode));
    // Positive costs are enough here; unlike the shortest path, this search does not ask for
    // paired links.
    const bool fast = UseFastForm(graph.CostsPositive());
    return Guarded([&] {
        return fast ? FindNearestNodeFast(graph, Workspace(), static_cast<DWORD>(origin), targets, travelBit, chosen,
                                          path, cost)
                    : FindNearestNodeLiteral(graph, Workspace(), static_cast<DWORD>(origin), targets, travelBit,
                                             chosen, path, cost);
    });
}

BOOL CTopoLayerProcessDoc::FindNearestNToOne(const RoutePositionArray& positions, DWORD* chosen, CDWordArray* path,
                                             double* cost)
{
    // The search starts at the common destination and follows links by their backward bit, that
    // is, against the direction of travel, so one search covers all the candidates.
    return RunNearestNode(positions, DIR_BACKWARD, chosen, path, cost);
}

BOOL CTopoLayerProcessDoc::FindNearestOneToN(const RoutePositionArray& positions, DWORD* chosen, CDWordArray* path,
                                             double* cost)
{
    return RunNearestNode(positions, DIR_FORWARD, chosen, path, cost);
}

// ---- relation -------------------------------------------------------------------------------

BOOL CTopoLayerProcessDoc::ReachBySteps(int node, BOOL goOut, BOOL comeIn, DWORD maxLevel, VertexArray* result)
{
    // Collects the lines within maxLevel link steps of the node and appends their vertices to the
    // result. A node out of range or without links gives FALSE and leaves the result as it was.
    std::vector<DWORD> lines;
    {
        RouteGraph graph(*this, true);
        if (node < 0 || static_cast<DWORD>(node) >= graph.NodeCount() || graph.Links(static_cast<DWORD>(node)).count == 0)
            return FALSE;
        m_lastSearchForm = RouteSearchForm::Literal;
        Guarded([&] {
            ReachLinesBySteps(graph, Workspace(), static_cast<DWORD>(node), goOut, comeIn, maxLevel, lines);
            return 0;
        });
    }
    AppendLineVertices(lines, result);
    return TRUE;
}

BOOL CTopoLayerProcessDoc::ReachByDistance(int node, BOOL goOut, BOOL comeIn, DWORD maxLevel, double maxLength,
                                           VertexArray* result, BYTE unit)
{
    m_lastSearchForm = RouteSearchForm::Literal;
    std::vector<DWORD> lines;
    {
        RouteGraph graph(*this, true);
        if (node < 0 || static_cast<DWORD>(node) >= graph.NodeCount() || graph.Links(static_cast<DWORD>(node)).count == 0)
            return FALSE;
        // The limit arrives in the caller's unit and is brought to the unit of the topology header
        // before the search uses it. maxLength is a parameter by value, so the caller's number
        // does not change.
        ConvertLength(&maxLength, unit, m_topoHeader.bUnit);
        const DWORD rounds = maxLevel == 0 ? UnboundedRounds : maxLevel;
        // Skipping the nodes that have not changed gives the same result on
        // any graph.
        const bool fast = UseFastForm(true);
        Guarded([&] {
            if (fast)
                ReachLinesByDistanceFast(graph, Workspace(), static_cast<DWORD>(node), goOut, comeIn, rounds,
                                         maxLength, lines);
            else
                ReachLinesByDistanceLiteral(graph, Workspace(), static_cast<DWORD>(node), goOut, comeIn, rounds,
                                            maxLength, lines);
            return 0;
        });
    }
    AppendLineVertices(lines, result);
    return TRUE;
}

// Turns line indexes into vertices. An index below the layer's line count selects a layer line,
// and one from that count on selects a temporary piece: with 100 lines, index 102 is piece 2.
// Indexes that fit neither block, and records whose vertices do not fit theirs, are skipped.
void CTopoLayerProcessDoc::AppendLineVertices(const std::vector<DWORD>& lines, VertexArray* result)
{
    BlockLock lineLock(&m_blocks[BLOCK_LINES]);
    BlockLock vertexLock(&m_blocks[BLOCK_LINE_VERTICES]);
    BlockLock pieceLock(&m_tempLineBlock);
    BlockLock pieceVertexLock(&m_tempVertexBlock);
    const DWORD base = m_header.dwLineCount;
    const DWORD layerLines = std::min(base, lineLock.Size() / DWORD(sizeof(OBJECT_RECORD)));
    const DWORD vertexBytes = vertexLock.Size();
    const DWORD pieces = pieceLock.Size() / DWORD(sizeof(OBJECT_RECORD));
    const DWORD pieceVertices = pieceVertexLock.Size() / DWORD(sizeof(GRAPHIC_VERTEX));
    for (DWORD index : lines) {
        const GRAPHIC_VERTEX* v = nullptr;
        DWORD count = 0;
        if (index < layerLines) {
            const OBJECT_RECORD& r = lineLock.As<OBJECT_RECORD>()[index];
            if (IsVertexList(r.wType)
                && r.dwOffset + static_cast<unsigned long long>(r.dwCount) * sizeof(GRAPHIC_VERTEX) <= vertexBytes) {
                v = reinterpret_cast<const GRAPHIC_VERTEX*>(vertexLock.Data() + r.dwOffset);
                count = r.dwCount;
            }
        } else if (index >= base && index - base < pieces) {
            const OBJECT_RECORD& piece = pieceLock.As<OBJECT_RECORD>()[index - base];
            // A piece's offset counts vertices, whereas a layer line's offset above counts bytes.
            // Testing the offset first keeps the subtraction from going below zero.
            if (piece.dwOffset <= pieceVertices && piece.dwCount <= pieceVertices - piece.dwOffset) {
                v = pieceVertexLock.As<GRAPHIC_VERTEX>() + piece.dwOffset;
                count = piece.dwCount;
            }
        }
        if (!v || count == 0)
            continue;
        for (DWORD k = 0; k < count; ++k) {
            GRAPHIC_VERTEX vertex = v[k];
            result->Add(vertex);
        }
        // Closes each line with an extra vertex at its first point that carries the part-start
        // flag, so a line of 3 vertices adds 4 entries.
        GRAPHIC_VERTEX separator{VERTEX_PART_START, v[0].x, v[0].y};
        result->Add(separator);
    }
}

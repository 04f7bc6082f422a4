#pragma once

// The shortest routes between every ordered pair of stops, found by one
// forward and one backward search per stop, all advanced in lock-step: each
// round runs the forward step of every stop in stop order, then the backward
// step of every stop. A search labels one node per step (the first strictly
// cheapest link out of its frontier, frontier in labelling order, then link
// order, into a node it has not labelled: a label of exactly 0.0 counts as
// none); when a forward search of s reaches a stop j's node or a node that
// j's backward search has labelled (or the mirror case), the route s to j is
// read from the cheapest joining link. Lines are not reserved: a line may
// serve several pairs and both directions. A search stops once every pair it
// serves is resolved, and the call fails as soon as a search that still
// serves an unresolved pair runs dry.
//
// A node reached at distance 0.0 keeps the label "none", yet a search never
// takes a node into its frontier twice: otherwise a link of cost 0 out of a
// stop would be chosen again at every step and the search would never end.
//
// Two forms with the same results:
//   FindStopRoutesLiteral scans every link of every frontier node of a
//     search at each of its steps;
//   FindStopRoutesFast keeps each search's candidates in a node heap keyed
//     by (value, labelling rank, link position) and joins over the targets
//     waiting in it. It needs every link cost positive and not a NaN, the
//     links paired (RouteGraph::LinksPaired) and the stops on distinct
//     nodes: then no label changes once set, every joining link leads into
//     a candidate of the search that joins, and it is found through the link
//     back.
//
// Stops are node indexes of the graph. Running out of memory raises the
// memory exception.

#include "platform/base/wintypes.h"

#include <vector>

class RouteGraph;
class RouteWorkspace;

struct StopRoutes {
    int stops = 0;
    // stops x stops, row s column j: the cost of the route from s to j
    // (0.0 for s to s).
    std::vector<double> distance;
    // The same cells: the route s to j node by node.
    std::vector<std::vector<DWORD>> path;

    double& Distance(int s, int j) { return distance[static_cast<std::size_t>(s * stops + j)]; }
    std::vector<DWORD>& Path(int s, int j) { return path[static_cast<std::size_t>(s * stops + j)]; }
};

// FALSE when some stop cannot be reached from another, or a route cannot be
// read off its predecessors (over links of cost 0 or below).
BOOL FindStopRoutesLiteral(const RouteGraph& graph, RouteWorkspace& workspace, const std::vector<DWORD>& stops,
                           StopRoutes* routes);
//
// The fast form can leave out the routes that a route from stop 0 through
// all stops cannot use: on an open route (StopPairs::Open, the last stop the
// end) those into the start, out of the end and from the start straight to
// the end, and on an open route or a round trip (StopPairs::Round, back to
// stop 0) the routes that, by bounds on their cost, no order of the middle
// stops can use any more; they stay 0.0 and empty. The best order and its
// legs stay those of all pairs; where routes chain (RouteGraph::ReachPlain)
// every stop reaches every other exactly when the legs of that order are
// found and the end reaches the start (tried apart on an open route).
// Elsewhere, and with fewer than three stops, all pairs are searched.
enum class StopPairs { All, Open, Round };
BOOL FindStopRoutesFast(const RouteGraph& graph, RouteWorkspace& workspace, const std::vector<DWORD>& stops,
                        StopRoutes* routes, StopPairs pairs = StopPairs::All);

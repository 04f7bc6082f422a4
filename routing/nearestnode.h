#pragma once

// The nearest of several places: a single-direction label-setting search
// from an origin that stops at the first step whose chosen link leads to one
// of the target nodes. With travel bit DIR_FORWARD it follows the allowed
// direction (labels are distances from the origin); with DIR_BACKWARD it
// runs against it (labels are distances to the origin). Each step chooses,
// over every link of every labelled node, the first strictly cheapest link
// into an unlabelled node over a line no extension has used (a label of
// exactly 0.0 counts as none), in labelling order and then link order.
//
// Two forms with the same results:
//   FindNearestNodeLiteral scans all links of all labelled nodes each step;
//   FindNearestNodeFast keeps every candidate in a heap ordered by (value,
//     labelling rank, link position) and drops those that no longer qualify
//     as they come to the top; it needs every link cost positive and not a
//     NaN.
//
// On success chosen is the index in targets of the first entry equal to the
// node reached, the cost the route's total and the path (appended to) the
// route in travel order: origin ... target forward, target ... origin
// backward. The cost is set to 0 at entry; FALSE leaves path and chosen alone.
// The origin must be a node of the graph; targets that are not never match.

#include "platform/base/CDWordArray.h"
#include "platform/base/wintypes.h"

#include <vector>

class RouteGraph;
class RouteWorkspace;

BOOL FindNearestNodeLiteral(const RouteGraph& graph, RouteWorkspace& workspace, DWORD origin,
                            const std::vector<DWORD>& targets, WORD travelBit, DWORD* chosen, CDWordArray* path,
                            double* cost);
BOOL FindNearestNodeFast(const RouteGraph& graph, RouteWorkspace& workspace, DWORD origin,
                         const std::vector<DWORD>& targets, WORD travelBit, DWORD* chosen, CDWordArray* path,
                         double* cost);

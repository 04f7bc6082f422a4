#pragma once

// The shortest path between two nodes: a bidirectional label-setting search.
// One search grows from the start a along the allowed travel direction, the
// other from the end b against it, one extension each in turn, until the
// forward search reaches a node that the backward search has labelled (or b),
// or the reverse; then the best joining link is chosen and the path is read
// off the two predecessor chains.
//
// Labels: 0.0 no label, above 0 the distance from a (forward), below 0 minus
// the distance to b (backward); a label of exactly 0.0 counts as none, so a
// node reached over links of cost 0 can be labelled again. A line travelled
// by an extension of either search is used and takes no further part. Each
// step chooses, among the links of its frontier, the first strictly best in
// frontier order (the order nodes were labelled) and then link order.
//
// Two forms with the same results:
//   FindShortestPathLiteral scans every link of every frontier node at each
//     step (frontier nodes whose lines are all used drop out);
//   FindShortestPathFast keeps, for each node, the best candidate link into
//     it in a heap ordered by (value, labelling rank of the owner, link
//     position). It needs a != b, every link cost positive and not a NaN
//     (labels then never change once set) and the links paired
//     (RouteGraph::LinksPaired: used lines then never matter, and a join
//     finds its links through the links back); it gives the literal form's
//     path, cost and tie-breaks.
//
// Both expect a and b to be nodes of the graph. The cost is set to 0 at entry;
// on success the path (appended to) runs from a to b in travel order and the
// cost is its total. FALSE leaves the path as it was, also when a
// predecessor chain does not lead back to its end (possible only over links
// of cost 0 or below). Running out of memory raises the memory exception.

#include "platform/base/CDWordArray.h"
#include "platform/base/wintypes.h"

class RouteGraph;
class RouteWorkspace;

BOOL FindShortestPathLiteral(const RouteGraph& graph, RouteWorkspace& workspace, DWORD a, DWORD b,
                             CDWordArray* path, double* cost);
BOOL FindShortestPathFast(const RouteGraph& graph, RouteWorkspace& workspace, DWORD a, DWORD b, CDWordArray* path,
                          double* cost);

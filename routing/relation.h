#pragma once

// What is connected to a node: the lines reachable from it within a number
// of link steps, or within a travel distance. A link is allowed when
// (goOut and its bit 0) or (comeIn and its bit 1). The lines come in the
// order they were first allowed; a line is listed once.
//
// ReachLinesBySteps is breadth-first by levels, max level levels deep.
//
// ReachLinesByDistance runs rounds over the reached nodes in the order they
// were reached, at most maxRounds and stopping after the first round that
// changes nothing: every node u within maxLength offers each allowed link
// with distance(u) + cost <= maxLength; an unseen target is appended with
// that distance, a seen one (other than the origin) takes it when it is
// strictly shorter, and the line is listed. Two forms with the same results:
//   ReachLinesByDistanceLiteral processes every reached node in every round;
//   ReachLinesByDistanceFast processes only the nodes whose distance has
//     changed (or that are new) since they were last processed, in the same
//     order; the others would change nothing.
// A round cap of the node count + 2 keeps links of negative cost, which can
// shorten a distance round after round, from running on: with costs of 0 or
// more every distance is final after at most node count - 1 rounds, so the
// cap is never reached.
//
// The origin must be a node of the graph.

#include "platform/base/wintypes.h"

#include <vector>

class RouteGraph;
class RouteWorkspace;

void ReachLinesBySteps(const RouteGraph& graph, RouteWorkspace& workspace, DWORD origin, bool goOut, bool comeIn,
                       DWORD maxLevel, std::vector<DWORD>& lines);
void ReachLinesByDistanceLiteral(const RouteGraph& graph, RouteWorkspace& workspace, DWORD origin, bool goOut,
                                 bool comeIn, DWORD maxRounds, double maxLength, std::vector<DWORD>& lines);
void ReachLinesByDistanceFast(const RouteGraph& graph, RouteWorkspace& workspace, DWORD origin, bool goOut,
                              bool comeIn, DWORD maxRounds, double maxLength, std::vector<DWORD>& lines);

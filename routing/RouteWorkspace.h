#pragma once

// The working arrays of the route searches, kept by the topology layer
// between calls so that a search does not allocate and clear arrays of the
// whole graph each time. Between searches every entry is 0: a search notes
// what it sets in the touched lists, and Clean puts exactly those entries
// back, so the cost of a search follows what it explores, not the size of
// the graph.
//
// The arrays only grow. Growing them raises the framework's memory exception
// when memory runs out.

#include "routing/RouteHeap.h"

#include "platform/base/wintypes.h"

#include <vector>

class RouteWorkspace {
public:
    // Sizes the per-node and per-line arrays for a graph of these counts.
    void Prepare(DWORD nodes, DWORD lineSlots);
    // Sizes the per-stop label and predecessor arrays: stops entries per node.
    void PrepareStops(DWORD nodes, int stops);

    // Puts every touched entry of label, mark, nodeFlag and lineFlag back to 0 and
    // empties the touched lists. Predecessors are not cleared: a search reads
    // only those it set.
    void Clean();

    // Noting an entry that is about to be set.
    void TouchNode(DWORD node) { touchedNodes.push_back(node); }
    void TouchLine(DWORD line) { touchedLines.push_back(line); }

    std::vector<double> label;    // per node: a search's label or distance
    std::vector<DWORD> pred;      // per node: the node it was reached from
    std::vector<DWORD> mark;      // per node: a search's own mark (target number, list position)
    std::vector<BYTE> nodeFlag;   // per node: a search's own state bits
    std::vector<BYTE> lineFlag;   // per line slot: used or seen
    std::vector<DWORD> touchedNodes;
    std::vector<DWORD> touchedLines;

    // Per node and stop, node-major (entry node x stops + stop), so that the
    // labels of all stops at one node lie together.
    std::vector<double> forwardLabels;
    std::vector<double> backwardLabels;
    std::vector<DWORD> forwardPreds;
    std::vector<DWORD> backwardPreds;

    // Frontiers and queues, kept for their memory only.
    std::vector<DWORD> forwardFrontier;
    std::vector<DWORD> backwardFrontier;
    RouteHeap forwardHeap;
    RouteHeap backwardHeap;
    std::vector<std::vector<DWORD>> stopFrontiers; // 2 per stop: forward, backward
    std::vector<RouteHeap> stopHeaps;              // likewise
};

// Cleans the workspace when the search that took it returns or throws.
class WorkspaceScope {
public:
    explicit WorkspaceScope(RouteWorkspace& workspace) : m_workspace(workspace) {}
    ~WorkspaceScope() { m_workspace.Clean(); }
    WorkspaceScope(const WorkspaceScope&) = delete;
    WorkspaceScope& operator=(const WorkspaceScope&) = delete;

private:
    RouteWorkspace& m_workspace;
};

// Grows a vector to at least n entries, new ones zero; the memory exception
// when that cannot be had.
template <class T>
void GrowZeroed(std::vector<T>& values, std::size_t n);

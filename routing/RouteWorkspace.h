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

#include "routing/NodeHeap.h"
#include "routing/RouteHeap.h"

#include "platform/base/wintypes.h"

#include <vector>

// What the fast shortest path keeps of a node, together so that one cache
// line serves them all: its label and its places in the forward and
// backward node heaps.
struct FastNode {
    double label;
    DWORD slot[2];
};
static_assert(sizeof(FastNode) == 16);


// What one search of the fast stop search keeps of a node, together: its
// label, its heap place (the rank once labelled) and its predecessor.
struct SearchCell {
    double label;
    DWORD slot;
    DWORD pred;
};
static_assert(sizeof(SearchCell) == 16);

class RouteWorkspace {
public:
    // Sizes the per-node and per-line arrays for a graph of these counts.
    void Prepare(DWORD nodes, DWORD lineSlots);
    // Sizes the arrays of the fast shortest path; its nodes are all zero
    // between searches (the search puts back what it sets).
    void PrepareFast(DWORD nodes);
    // Sizes the cells of the fast stop search: nodes cells for each of its
    // searches, all zero between searches.
    void PrepareSearchCells(DWORD nodes, int searches);
    void PrepareStopMasks(DWORD nodes);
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
    std::vector<BYTE> forwardTaken;  // the node is in the stop's forward frontier
    std::vector<BYTE> backwardTaken;

    // Frontiers and queues, kept for their memory only.
    std::vector<DWORD> forwardFrontier;
    std::vector<DWORD> backwardFrontier;
    RouteHeap forwardHeap;
    RouteHeap backwardHeap;
    std::vector<NodeHeapEntry> forwardNodes; // the vectors of node heaps
    std::vector<NodeHeapEntry> backwardNodes;
    std::vector<FastNode> fastNodes;         // per node, for the fast shortest path
    std::vector<std::vector<DWORD>> stopFrontiers; // 2 per stop: forward, backward
    std::vector<std::vector<NodeHeapEntry>> stopNodeHeaps; // likewise
    std::vector<SearchCell> searchCells;           // search-major: search x nodes + node
    std::vector<WORD> stopMasks[2];                // per node: a bit per stop, forward and backward labelled
    std::vector<WORD> stopNodeBits;                // per node: a bit per stop on it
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

#pragma once

// The working arrays of the route searches, kept by the topology layer
// between calls so that a search does not allocate and clear arrays of the
// whole graph each time. Between searches every entry is 0: a search puts
// back exactly what it set (the touched lists and Clean for the literal
// forms, the frontier lists and heaps for the fast ones), so the cost of a
// search follows what it explores, not the size of the graph.
//
// The arrays only grow. Growing them raises the framework's memory exception
// when memory runs out.

#include "routing/RouteHeap.h"

#include "platform/base/wintypes.h"

#include <vector>

// What the fast shortest path keeps of a node, together so that one cache
// line serves them all: its label and its places in the forward and
// backward node heaps (a search's place holds the node's rank once that
// search has labelled it).
struct FastNode {
    double label;
    DWORD slot[2];
};
static_assert(sizeof(FastNode) == 16);

// What the best candidate of a shortest path's side into a node came from:
// the node whose link it is (once the side labels the node, its
// predecessor) and the link's position.
struct FastSource {
    DWORD owner;
    DWORD position;
};

class RouteWorkspace {
public:
    // The per-node and per-line arrays of the literal forms, the nearest-node
    // and the relation searches.
    void Prepare(DWORD nodes, DWORD lineSlots);
    // The nodes of the fast shortest path.
    void PrepareFast(DWORD nodes);
    // The heap places of the fast stop search, for each of its searches, and
    // its bits per node.
    void PrepareSearchSlots(DWORD nodes, int searches);
    void PrepareStopMasks(DWORD nodes);
    // The per-stop labels, predecessors and flags of the literal stop search.
    void PrepareStops(DWORD nodes, int stops);

    // Puts every touched entry of label, mark, nodeFlag and lineFlag back to
    // 0 and empties the touched lists. Predecessors are not cleared: a search
    // reads only those it set.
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

    // The literal stop search, per node and stop, node-major (node x stops +
    // stop), so that the labels of all stops at one node lie together.
    std::vector<double> forwardLabels;
    std::vector<double> backwardLabels;
    std::vector<DWORD> forwardPreds;
    std::vector<DWORD> backwardPreds;
    std::vector<BYTE> forwardTaken; // the node is in the stop's forward frontier
    std::vector<BYTE> backwardTaken;

    // Frontier lists: the nodes a search labelled, in order.
    std::vector<DWORD> forwardFrontier;
    std::vector<DWORD> backwardFrontier;
    std::vector<std::vector<DWORD>> stopFrontiers; // 2 per stop: forward, backward

    // The fast forms.
    std::vector<RouteHeapEntry> candidates;        // the nearest-node search's heap
    std::vector<FastNode> fastNodes;               // the shortest path's nodes
    std::vector<FastSource> fastSources[2];        // per side and node: its candidate's source
    std::vector<NodeHeapEntry> forwardNodes;        // and its node heaps
    std::vector<NodeHeapEntry> backwardNodes;
    // The stop search keeps one heap place per node and search (the rank once
    // the search has labelled the node), search-major, and what it learns of
    // a labelled node by rank, beside the node itself in stopFrontiers: 4
    // bytes per node and search keep all searches in cache together.
    std::vector<DWORD> searchSlots;
    std::vector<std::vector<double>> stopLabels;   // 2 per stop: by rank, the label
    std::vector<std::vector<DWORD>> stopPreds;     // 2 per stop: by rank, the predecessor
    std::vector<std::vector<RouteHeapEntry>> stopNodeHeaps; // its node heaps, 2 per stop
    std::vector<WORD> stopMasks[2];                // per node: a bit per stop, labelled forward, backward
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

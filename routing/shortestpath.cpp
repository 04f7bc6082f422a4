#include "routing/shortestpath.h"

#include "routing/RouteGraph.h"
#include "routing/NodeHeap.h"
#include "routing/RouteWorkspace.h"
#include "routing/predchain.h"

#include <cfloat>
#include <cmath>
#include <vector>

namespace {

// One link chosen by a step or a join: from u to t over a line.
struct Choice {
    bool found = false;
    double value = 0.0;
    DWORD u = 0;
    DWORD t = 0;
    DWORD line = 0;
    double cost = 0.0;
    uint64_t order = 0; // rank << 32 | link position, for the fast form's ties
};

// The state one call shares between its steps.
struct Search {
    const RouteGraph& graph;
    RouteWorkspace& work;
    DWORD a;
    DWORD b;
    double* label;
    DWORD* pred;
    BYTE* used;

    Search(const RouteGraph& g, RouteWorkspace& w, DWORD from, DWORD to) : graph(g), work(w), a(from), b(to)
    {
        w.Prepare(g.NodeCount(), g.LineSlotCount());
        label = w.label.data();
        pred = w.pred.data();
        used = w.lineFlag.data();
        pred[a] = a;
        pred[b] = b;
    }
    void Label(DWORD t, double value, DWORD u)
    {
        work.TouchNode(t);
        label[t] = value;
        pred[t] = u;
    }
    void Use(DWORD line)
    {
        work.TouchLine(line);
        used[line] = 1;
    }

    // Joining links of the forward search: not used, bit 0, into a node with
    // a backward label or into b.
    bool JoinsForward(const RouteLink& link) const
    {
        return !used[link.line] && (link.bits & DIR_FORWARD)
               && (label[link.target] < 0.0 || link.target == b);
    }
    bool JoinsBackward(const RouteLink& link) const
    {
        return !used[link.line] && (link.bits & DIR_BACKWARD)
               && (label[link.target] > 0.0 || link.target == a);
    }
    double ForwardJoinValue(DWORD u, const RouteLink& link) const
    {
        return std::fabs(label[link.target]) + label[u] + link.cost;
    }
    double BackwardJoinValue(DWORD u, const RouteLink& link) const
    {
        return label[u] - label[link.target] - link.cost;
    }
};

Choice ChoiceOf(DWORD u, const RouteLink& link, double value, uint64_t order = 0)
{
    return Choice{true, value, u, link.target, link.line, link.cost, order};
}

// The join scan over a frontier list: the first strictly best joining link
// in frontier and link order. The link that triggered the join always
// qualifies; only a value that overflows to infinity leaves nothing better
// than DBL_MAX, and the trigger is taken then.
Choice ForwardJoinScan(const Search& s, const std::vector<DWORD>& frontier, const Choice& trigger)
{
    Choice best;
    double bestValue = DBL_MAX;
    for (DWORD u : frontier) {
        const RouteGraph::LinkSpan span = s.graph.Links(u);
        for (DWORD k = 0; k < span.count; ++k) {
            const RouteLink& link = span.links[k];
            if (!s.graph.Usable(link) || !s.JoinsForward(link))
                continue;
            const double value = s.ForwardJoinValue(u, link);
            if (value < bestValue) {
                bestValue = value;
                best = ChoiceOf(u, link, value);
            }
        }
    }
    if (!best.found) {
        best = trigger;
        best.value = std::fabs(s.label[trigger.t]) + s.label[trigger.u] + trigger.cost;
    }
    return best;
}

Choice BackwardJoinScan(const Search& s, const std::vector<DWORD>& frontier, const Choice& trigger)
{
    Choice best;
    double bestValue = -DBL_MAX;
    for (DWORD u : frontier) {
        const RouteGraph::LinkSpan span = s.graph.Links(u);
        for (DWORD k = 0; k < span.count; ++k) {
            const RouteLink& link = span.links[k];
            if (!s.graph.Usable(link) || !s.JoinsBackward(link))
                continue;
            const double value = s.BackwardJoinValue(u, link);
            if (value > bestValue) {
                bestValue = value;
                best = ChoiceOf(u, link, value);
            }
        }
    }
    if (!best.found) {
        best = trigger;
        best.value = s.label[trigger.u] - s.label[trigger.t] - trigger.cost;
    }
    return best;
}

// The path a ... u*, t* ... b of a forward join.
BOOL FinishForward(const Search& s, const Choice& join, CDWordArray* path, double* cost)
{
    std::vector<DWORD> toStart, toEnd;
    const DWORD n = s.graph.NodeCount();
    if (!FollowChain(s.pred, 1, 0, join.u, s.a, n, toStart) || !FollowChain(s.pred, 1, 0, join.t, s.b, n, toEnd))
        return FALSE;
    AppendJoinedRoute(toStart, toEnd, path);
    *cost = join.value;
    return TRUE;
}

// The path a ... t*, u* ... b of a backward join.
BOOL FinishBackward(const Search& s, const Choice& join, CDWordArray* path, double* cost)
{
    std::vector<DWORD> toStart, toEnd;
    const DWORD n = s.graph.NodeCount();
    if (!FollowChain(s.pred, 1, 0, join.t, s.a, n, toStart) || !FollowChain(s.pred, 1, 0, join.u, s.b, n, toEnd))
        return FALSE;
    AppendJoinedRoute(toStart, toEnd, path);
    *cost = std::fabs(join.value);
    return TRUE;
}

// ---- the literal form ---------------------------------------------------------

// One step over every link of every frontier node; exhausted nodes (all
// their lines used) leave the frontier.
Choice LiteralForwardStep(Search& s, std::vector<DWORD>& frontier)
{
    Choice chosen;
    double best = DBL_MAX;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < frontier.size(); ++i) {
        const DWORD u = frontier[i];
        bool exhausted = true;
        const RouteGraph::LinkSpan span = s.graph.Links(u);
        for (DWORD k = 0; k < span.count; ++k) {
            const RouteLink& link = span.links[k];
            if (!s.graph.Usable(link) || s.used[link.line])
                continue;
            exhausted = false;
            const DWORD t = link.target;
            if (s.label[t] <= 0.0 && t != s.a && (link.bits & DIR_FORWARD)) {
                const double value = s.label[u] + link.cost;
                if (value < best) {
                    best = value;
                    chosen = ChoiceOf(u, link, value);
                }
            }
        }
        if (!exhausted)
            frontier[kept++] = u;
    }
    frontier.resize(kept);
    return chosen;
}

Choice LiteralBackwardStep(Search& s, std::vector<DWORD>& frontier)
{
    Choice chosen;
    double best = -DBL_MAX;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < frontier.size(); ++i) {
        const DWORD u = frontier[i];
        bool exhausted = true;
        const RouteGraph::LinkSpan span = s.graph.Links(u);
        for (DWORD k = 0; k < span.count; ++k) {
            const RouteLink& link = span.links[k];
            if (!s.graph.Usable(link) || s.used[link.line])
                continue;
            exhausted = false;
            const DWORD t = link.target;
            if (s.label[t] >= 0.0 && t != s.b && (link.bits & DIR_BACKWARD)) {
                const double value = s.label[u] - link.cost;
                if (value > best) {
                    best = value;
                    chosen = ChoiceOf(u, link, value);
                }
            }
        }
        if (!exhausted)
            frontier[kept++] = u;
    }
    frontier.resize(kept);
    return chosen;
}

// ---- the fast form ------------------------------------------------------------

// Offers the links of a newly labelled node that can be candidates: a link
// that fails a test now fails it for good, as labels only ever get set.
//
// The fast form keeps no used lines: with a != b and every line's links
// joining one pair of nodes, a line is used only by the extension that
// labels one of its ends, or by none, so a link whose target this search has
// not labelled never runs over a used line, in a step or in a join. For the
// same reason all candidates into one node stand or fall together, and the
// node heap keeps only the best of them.
void QueueForward(Search& s, NodeHeap& heap, DWORD u, DWORD rank)
{
    const RouteGraph::LinkSpan span = s.graph.Links(u);
    const double base = s.label[u];
    for (DWORD k = 0; k < span.count; ++k) {
        const RouteLink& link = span.links[k];
        if (!s.graph.Usable(link) || !(link.bits & DIR_FORWARD))
            continue;
        const DWORD t = link.target;
        if (t == s.a || s.label[t] > 0.0)
            continue;
        const double value = base + link.cost;
        if (value < DBL_MAX)
            heap.Offer(value, rank, span.position + k, t);
    }
}

void QueueBackward(Search& s, NodeHeap& heap, DWORD u, DWORD rank)
{
    const RouteGraph::LinkSpan span = s.graph.Links(u);
    const double base = s.label[u];
    for (DWORD k = 0; k < span.count; ++k) {
        const RouteLink& link = span.links[k];
        if (!s.graph.Usable(link) || !(link.bits & DIR_BACKWARD))
            continue;
        const DWORD t = link.target;
        if (t == s.b || s.label[t] < 0.0)
            continue;
        const double value = base - link.cost;
        if (value > -DBL_MAX)
            heap.Offer(-value, rank, span.position + k, t);
    }
}

// The candidate on top of a node heap, as a literal step would choose it.
Choice TakeBest(const Search& s, NodeHeap& heap, const std::vector<DWORD>& ranked, double sign)
{
    if (heap.Empty())
        return Choice{};
    const NodeHeap::Entry top = heap.Top();
    heap.Pop();
    return ChoiceOf(ranked[top.Rank()], s.graph.LinkAt(top.Position()), sign * top.Value());
}

// Zeroes the slots of both node heaps when the search returns or throws.
class HeapsFinish {
public:
    HeapsFinish(NodeHeap& forward, NodeHeap& backward) : m_forward(forward), m_backward(backward) {}
    ~HeapsFinish()
    {
        m_forward.Finish();
        m_backward.Finish();
    }
    HeapsFinish(const HeapsFinish&) = delete;
    HeapsFinish& operator=(const HeapsFinish&) = delete;

private:
    NodeHeap& m_forward;
    NodeHeap& m_backward;
};

} // namespace

BOOL FindShortestPathLiteral(const RouteGraph& graph, RouteWorkspace& workspace, DWORD a, DWORD b,
                             CDWordArray* path, double* cost)
{
    *cost = 0.0;
    WorkspaceScope scope(workspace);
    Search s(graph, workspace, a, b);
    std::vector<DWORD>& forward = workspace.forwardFrontier;
    std::vector<DWORD>& backward = workspace.backwardFrontier;
    forward.assign(1, a);
    backward.assign(1, b);
    for (;;) {
        const Choice f = LiteralForwardStep(s, forward);
        if (!f.found)
            return FALSE;
        if (s.label[f.t] < 0.0 || f.t == b)
            return FinishForward(s, ForwardJoinScan(s, forward, f), path, cost);
        s.Label(f.t, f.value, f.u);
        forward.push_back(f.t);
        s.Use(f.line);

        const Choice r = LiteralBackwardStep(s, backward);
        if (!r.found)
            return FALSE;
        if (s.label[r.t] > 0.0 || r.t == a)
            return FinishBackward(s, BackwardJoinScan(s, backward, r), path, cost);
        s.Label(r.t, r.value, r.u);
        backward.push_back(r.t);
        s.Use(r.line);
    }
}

BOOL FindShortestPathFast(const RouteGraph& graph, RouteWorkspace& workspace, DWORD a, DWORD b, CDWordArray* path,
                          double* cost)
{
    *cost = 0.0;
    WorkspaceScope scope(workspace);
    Search s(graph, workspace, a, b);
    // Every node each search has labelled, in labelling order: its rank.
    std::vector<DWORD>& forward = workspace.forwardFrontier;
    std::vector<DWORD>& backward = workspace.backwardFrontier;
    forward.assign(1, a);
    backward.assign(1, b);
    NodeHeap& forwardHeap = workspace.forwardNodes;
    NodeHeap& backwardHeap = workspace.backwardNodes;
    forwardHeap.Start(workspace.forwardSlots.data());
    backwardHeap.Start(workspace.backwardSlots.data());
    HeapsFinish finish(forwardHeap, backwardHeap);
    QueueForward(s, forwardHeap, a, 0);
    QueueBackward(s, backwardHeap, b, 0);
    for (;;) {
        const Choice f = TakeBest(s, forwardHeap, forward, 1.0);
        if (!f.found)
            return FALSE;
        // The join scans the frontier: the heap holds only the best link
        // into each node, and a join adds the far label first.
        if (s.label[f.t] < 0.0 || f.t == b)
            return FinishForward(s, ForwardJoinScan(s, forward, f), path, cost);
        s.Label(f.t, f.value, f.u);
        forward.push_back(f.t);
        QueueForward(s, forwardHeap, f.t, static_cast<DWORD>(forward.size() - 1));

        const Choice r = TakeBest(s, backwardHeap, backward, -1.0);
        if (!r.found)
            return FALSE;
        if (s.label[r.t] > 0.0 || r.t == a)
            return FinishBackward(s, BackwardJoinScan(s, backward, r), path, cost);
        s.Label(r.t, r.value, r.u);
        backward.push_back(r.t);
        QueueBackward(s, backwardHeap, r.t, static_cast<DWORD>(backward.size() - 1));
    }
}

#include "routing/shortestpath.h"

#include "routing/RouteGraph.h"
#include "routing/RouteHeap.h"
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
    bool JoinsForward(const TOPO_LINK& link) const
    {
        return !used[link.dwLineIndex] && (link.wDirection & DIR_FORWARD)
               && (label[link.dwTarget] < 0.0 || link.dwTarget == b);
    }
    bool JoinsBackward(const TOPO_LINK& link) const
    {
        return !used[link.dwLineIndex] && (link.wDirection & DIR_BACKWARD)
               && (label[link.dwTarget] > 0.0 || link.dwTarget == a);
    }
    double ForwardJoinValue(DWORD u, const TOPO_LINK& link) const
    {
        return std::fabs(label[link.dwTarget]) + label[u] + link.dCost;
    }
    double BackwardJoinValue(DWORD u, const TOPO_LINK& link) const
    {
        return label[u] - label[link.dwTarget] - link.dCost;
    }
};

Choice ChoiceOf(DWORD u, const TOPO_LINK& link, double value, uint64_t order = 0)
{
    return Choice{true, value, u, link.dwTarget, link.dwLineIndex, link.dCost, order};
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
            const TOPO_LINK& link = span.links[k];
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
            const TOPO_LINK& link = span.links[k];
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
            const TOPO_LINK& link = span.links[k];
            if (!s.graph.Usable(link) || s.used[link.dwLineIndex])
                continue;
            exhausted = false;
            const DWORD t = link.dwTarget;
            if (s.label[t] <= 0.0 && t != s.a && (link.wDirection & DIR_FORWARD)) {
                const double value = s.label[u] + link.dCost;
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
            const TOPO_LINK& link = span.links[k];
            if (!s.graph.Usable(link) || s.used[link.dwLineIndex])
                continue;
            exhausted = false;
            const DWORD t = link.dwTarget;
            if (s.label[t] >= 0.0 && t != s.b && (link.wDirection & DIR_BACKWARD)) {
                const double value = s.label[u] - link.dCost;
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

// Queues the links of a newly labelled node that can be candidates: a link
// that fails a test now fails it for good, as labels and used lines only
// ever get set.
void QueueForward(Search& s, RouteHeap& heap, DWORD u, DWORD rank)
{
    const RouteGraph::LinkSpan span = s.graph.Links(u);
    const double base = s.label[u];
    for (DWORD k = 0; k < span.count; ++k) {
        const TOPO_LINK& link = span.links[k];
        if (!s.graph.Usable(link) || !(link.wDirection & DIR_FORWARD))
            continue;
        const DWORD t = link.dwTarget;
        if (t == s.a || s.used[link.dwLineIndex] || s.label[t] > 0.0)
            continue;
        const double value = base + link.dCost;
        if (value < DBL_MAX)
            heap.Push(value, rank, span.position + k);
    }
}

void QueueBackward(Search& s, RouteHeap& heap, DWORD u, DWORD rank)
{
    const RouteGraph::LinkSpan span = s.graph.Links(u);
    const double base = s.label[u];
    for (DWORD k = 0; k < span.count; ++k) {
        const TOPO_LINK& link = span.links[k];
        if (!s.graph.Usable(link) || !(link.wDirection & DIR_BACKWARD))
            continue;
        const DWORD t = link.dwTarget;
        if (t == s.b || s.used[link.dwLineIndex] || s.label[t] < 0.0)
            continue;
        const double value = base - link.dCost;
        if (value > -DBL_MAX)
            heap.Push(-value, rank, span.position + k);
    }
}

// The queued candidate a literal step would choose; entries that no longer
// qualify are dropped on the way.
template <class StillCandidate>
Choice TakeBest(Search& s, RouteHeap& heap, const std::vector<DWORD>& ranked, double sign, StillCandidate still)
{
    while (!heap.Empty()) {
        const RouteHeapEntry top = heap.Top();
        heap.Pop();
        const TOPO_LINK& link = s.graph.LinkAt(top.Position());
        if (!still(link))
            continue;
        return ChoiceOf(ranked[top.Rank()], link, sign * top.value, top.order);
    }
    return Choice{};
}

// The join over the queued candidates and the trigger. With a != b every
// joining link is a candidate of the same step (its target has the other
// search's label or is the far end, neither of which is the near end or
// labelled by this search), and every candidate is either queued or the
// trigger; the order of the literal scan is (rank, position).
Choice ForwardJoinQueued(const Search& s, const RouteHeap& heap, const std::vector<DWORD>& ranked,
                         const Choice& trigger)
{
    Choice best;
    auto consider = [&](DWORD u, const TOPO_LINK& link, uint64_t order) {
        if (!s.JoinsForward(link))
            return;
        const double value = s.ForwardJoinValue(u, link);
        if (best.found ? (value < best.value || (value == best.value && order < best.order)) : value < DBL_MAX)
            best = ChoiceOf(u, link, value, order);
    };
    consider(trigger.u, s.graph.LinkAt(static_cast<DWORD>(trigger.order)), trigger.order);
    for (const RouteHeapEntry& e : heap.Entries())
        consider(ranked[e.Rank()], s.graph.LinkAt(e.Position()), e.order);
    if (!best.found) {
        best = trigger;
        best.value = std::fabs(s.label[trigger.t]) + s.label[trigger.u] + trigger.cost;
    }
    return best;
}

Choice BackwardJoinQueued(const Search& s, const RouteHeap& heap, const std::vector<DWORD>& ranked,
                          const Choice& trigger)
{
    Choice best;
    auto consider = [&](DWORD u, const TOPO_LINK& link, uint64_t order) {
        if (!s.JoinsBackward(link))
            return;
        const double value = s.BackwardJoinValue(u, link);
        if (best.found ? (value > best.value || (value == best.value && order < best.order)) : value > -DBL_MAX)
            best = ChoiceOf(u, link, value, order);
    };
    consider(trigger.u, s.graph.LinkAt(static_cast<DWORD>(trigger.order)), trigger.order);
    for (const RouteHeapEntry& e : heap.Entries())
        consider(ranked[e.Rank()], s.graph.LinkAt(e.Position()), e.order);
    if (!best.found) {
        best = trigger;
        best.value = s.label[trigger.u] - s.label[trigger.t] - trigger.cost;
    }
    return best;
}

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
    RouteHeap& forwardHeap = workspace.forwardHeap;
    RouteHeap& backwardHeap = workspace.backwardHeap;
    forward.assign(1, a);
    backward.assign(1, b);
    forwardHeap.Clear();
    backwardHeap.Clear();
    QueueForward(s, forwardHeap, a, 0);
    QueueBackward(s, backwardHeap, b, 0);

    auto forwardCandidate = [&s](const TOPO_LINK& link) {
        return !s.used[link.dwLineIndex] && s.label[link.dwTarget] <= 0.0;
    };
    auto backwardCandidate = [&s](const TOPO_LINK& link) {
        return !s.used[link.dwLineIndex] && s.label[link.dwTarget] >= 0.0;
    };
    for (;;) {
        const Choice f = TakeBest(s, forwardHeap, forward, 1.0, forwardCandidate);
        if (!f.found)
            return FALSE;
        if (s.label[f.t] < 0.0 || f.t == b) {
            // From a back to a, the join may close over links into a, which
            // are no candidates; the frontier scan sees them.
            const Choice join = a == b ? ForwardJoinScan(s, forward, f) : ForwardJoinQueued(s, forwardHeap, forward, f);
            return FinishForward(s, join, path, cost);
        }
        s.Label(f.t, f.value, f.u);
        forward.push_back(f.t);
        s.Use(f.line);
        QueueForward(s, forwardHeap, f.t, static_cast<DWORD>(forward.size() - 1));

        const Choice r = TakeBest(s, backwardHeap, backward, -1.0, backwardCandidate);
        if (!r.found)
            return FALSE;
        if (s.label[r.t] > 0.0 || r.t == a) {
            const Choice join =
                a == b ? BackwardJoinScan(s, backward, r) : BackwardJoinQueued(s, backwardHeap, backward, r);
            return FinishBackward(s, join, path, cost);
        }
        s.Label(r.t, r.value, r.u);
        backward.push_back(r.t);
        s.Use(r.line);
        QueueBackward(s, backwardHeap, r.t, static_cast<DWORD>(backward.size() - 1));
    }
}

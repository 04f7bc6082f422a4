#include "routing/shortestpath.h"

#include "routing/NodeHeap.h"
#include "routing/RouteGraph.h"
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
};

Choice ChoiceOf(DWORD u, const RouteLink& link, double value)
{
    return Choice{true, value, u, link.target, link.line, link.cost};
}

// The labels of the literal form: one array.
struct PlainLabels {
    double* values;
    double& operator[](DWORD t) const { return values[t]; }
};

// The fast form keeps each node's label beside its places in the two node
// heaps (FastNode), so one cache line serves a link's target for all three.
struct PackedLabels {
    FastNode* nodes;
    double& operator[](DWORD t) const { return nodes[t].label; }
};

// The place of a node in the forward (side 0) or backward (side 1) node heap.
struct PackedSlots {
    FastNode* nodes;
    int side;
    DWORD& operator()(DWORD t) const { return nodes[t].slot[side]; }
};

// The state one call shares between its steps. The fast form keeps no used
// lines (used is then null).
template <class Labels>
struct Search {
    const RouteGraph& graph;
    DWORD a;
    DWORD b;
    Labels label;
    DWORD* pred;
    BYTE* used;

    bool Used(const RouteLink& link) const { return used && used[link.line]; }

    // Joining links of the forward search: not used, bit 0, into a node with
    // a backward label or into b.
    bool JoinsForward(const RouteLink& link) const
    {
        return !Used(link) && (link.bits & DIR_FORWARD) && (label[link.target] < 0.0 || link.target == b);
    }
    bool JoinsBackward(const RouteLink& link) const
    {
        return !Used(link) && (link.bits & DIR_BACKWARD) && (label[link.target] > 0.0 || link.target == a);
    }
    double ForwardJoinValue(DWORD u, DWORD t, double cost) const { return std::fabs(label[t]) + label[u] + cost; }
    double BackwardJoinValue(DWORD u, DWORD t, double cost) const { return label[u] - label[t] - cost; }
};

// The join scan over a frontier list: the first strictly best joining link
// in frontier and link order. The link that triggered the join always
// qualifies; only a value that overflows to infinity leaves nothing better
// than DBL_MAX, and the trigger is taken then.
template <class Labels>
Choice ForwardJoinScan(const Search<Labels>& s, const std::vector<DWORD>& frontier, const Choice& trigger)
{
    Choice best;
    double bestValue = DBL_MAX;
    for (DWORD u : frontier) {
        const RouteGraph::LinkSpan span = s.graph.Links(u);
        for (DWORD k = 0; k < span.count; ++k) {
            const RouteLink& link = span.links[k];
            if (!s.graph.Usable(link) || !s.JoinsForward(link))
                continue;
            const double value = s.ForwardJoinValue(u, link.target, link.cost);
            if (value < bestValue) {
                bestValue = value;
                best = ChoiceOf(u, link, value);
            }
        }
    }
    if (!best.found) {
        best = trigger;
        best.value = s.ForwardJoinValue(trigger.u, trigger.t, trigger.cost);
    }
    return best;
}

template <class Labels>
Choice BackwardJoinScan(const Search<Labels>& s, const std::vector<DWORD>& frontier, const Choice& trigger)
{
    Choice best;
    double bestValue = -DBL_MAX;
    for (DWORD u : frontier) {
        const RouteGraph::LinkSpan span = s.graph.Links(u);
        for (DWORD k = 0; k < span.count; ++k) {
            const RouteLink& link = span.links[k];
            if (!s.graph.Usable(link) || !s.JoinsBackward(link))
                continue;
            const double value = s.BackwardJoinValue(u, link.target, link.cost);
            if (value > bestValue) {
                bestValue = value;
                best = ChoiceOf(u, link, value);
            }
        }
    }
    if (!best.found) {
        best = trigger;
        best.value = s.BackwardJoinValue(trigger.u, trigger.t, trigger.cost);
    }
    return best;
}

// The path a ... u*, t* ... b of a forward join.
template <class Labels>
BOOL FinishForward(const Search<Labels>& s, const Choice& join, CDWordArray* path, double* cost)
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
template <class Labels>
BOOL FinishBackward(const Search<Labels>& s, const Choice& join, CDWordArray* path, double* cost)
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

using LiteralSearch = Search<PlainLabels>;

void LiteralLabel(LiteralSearch& s, RouteWorkspace& w, const Choice& c)
{
    w.TouchNode(c.t);
    s.label[c.t] = c.value;
    s.pred[c.t] = c.u;
    w.TouchLine(c.line);
    s.used[c.line] = 1;
}

// One step over every link of every frontier node; exhausted nodes (all
// their lines used) leave the frontier.
Choice LiteralForwardStep(LiteralSearch& s, std::vector<DWORD>& frontier)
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

Choice LiteralBackwardStep(LiteralSearch& s, std::vector<DWORD>& frontier)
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

using FastSearch = Search<PackedLabels>;
using FastHeap = NodeHeap<PackedSlots>;

// Offers the links of a newly labelled node that can be candidates: a link
// that fails a test now fails it for good, as labels only ever get set.
//
// The fast form keeps no used lines: with a != b and every line's links
// joining one pair of nodes, a line is used only by the extension that
// labels one of its ends, or by none, so a link whose target this search has
// not labelled never runs over a used line, in a step or in a join. For the
// same reason all candidates into one node stand or fall together, and the
// node heap keeps only the best of them.
void QueueForward(const FastSearch& s, FastHeap& heap, std::vector<FastOffer>& log, DWORD u, DWORD rank)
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
        if (value < DBL_MAX) {
            heap.Offer(value, u, rank, span.position + k, t);
            log.push_back(FastOffer{rank, span.position + k, t});
        }
    }
}

void QueueBackward(const FastSearch& s, FastHeap& heap, std::vector<FastOffer>& log, DWORD u, DWORD rank)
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
        if (value > -DBL_MAX) {
            heap.Offer(-value, u, rank, span.position + k, t);
            log.push_back(FastOffer{rank, span.position + k, t});
        }
    }
}

// The candidate on top of a node heap, as a literal step would choose it.
// Its link is read only when a join needs its cost (Completed).
Choice TakeBest(const FastSearch& s, FastHeap& heap, double sign, DWORD* position)
{
    if (heap.Empty())
        return Choice{};
    const NodeHeapEntry top = heap.Top();
    heap.Pop();
    *position = top.Position();
    return Choice{true, sign * top.Value(), top.owner, top.target, 0, 0.0};
}

// A join needs every joining link, not only the best one into each node
// that the heap keeps: its value adds the far label first. Every joining
// link was offered as a candidate when its owner was labelled (its target
// was not labelled by that search then, nor is it now), so each search logs
// its offers in (rank, position) order, the literal scan order, and a join
// scans the log for offers into nodes that the other search has labelled,
// or into the far end.
Choice JoinOffers(const FastSearch& s, const std::vector<FastOffer>& log, const std::vector<DWORD>& ranked,
                  bool forward, const Choice& trigger)
{
    Choice best;
    double bestValue = forward ? DBL_MAX : -DBL_MAX;
    for (const FastOffer& offer : log) {
        const DWORD t = offer.target;
        const double far = s.label[t];
        if (forward ? !(far < 0.0 || t == s.b) : !(far > 0.0 || t == s.a))
            continue;
        const DWORD u = ranked[offer.rank];
        const RouteLink& link = s.graph.LinkAt(offer.position);
        const double value = forward ? s.ForwardJoinValue(u, t, link.cost) : s.BackwardJoinValue(u, t, link.cost);
        if (forward ? value < bestValue : value > bestValue) {
            bestValue = value;
            best = ChoiceOf(u, link, value);
        }
    }
    if (!best.found) {
        best = trigger;
        best.value = forward ? s.ForwardJoinValue(trigger.u, trigger.t, trigger.cost)
                             : s.BackwardJoinValue(trigger.u, trigger.t, trigger.cost);
    }
    return best;
}

Choice Completed(const FastSearch& s, Choice c, DWORD position)
{
    const RouteLink& link = s.graph.LinkAt(position);
    c.line = link.line;
    c.cost = link.cost;
    return c;
}

// Puts the fast form's node states back to zero when the search returns or
// throws: the labels of every node labelled (the frontier lists), the heap
// places of every node still queued.
class FastCleanup {
public:
    FastCleanup(FastSearch& s, FastHeap& forward, FastHeap& backward, std::vector<DWORD>& forwardNodes,
                std::vector<DWORD>& backwardNodes)
        : m_s(s), m_forward(forward), m_backward(backward), m_forwardNodes(forwardNodes),
          m_backwardNodes(backwardNodes)
    {
    }
    ~FastCleanup()
    {
        m_forward.Finish();
        m_backward.Finish();
        for (DWORD node : m_forwardNodes)
            m_s.label[node] = 0.0;
        for (DWORD node : m_backwardNodes)
            m_s.label[node] = 0.0;
    }
    FastCleanup(const FastCleanup&) = delete;
    FastCleanup& operator=(const FastCleanup&) = delete;

private:
    FastSearch& m_s;
    FastHeap& m_forward;
    FastHeap& m_backward;
    std::vector<DWORD>& m_forwardNodes;
    std::vector<DWORD>& m_backwardNodes;
};

} // namespace

BOOL FindShortestPathLiteral(const RouteGraph& graph, RouteWorkspace& workspace, DWORD a, DWORD b,
                             CDWordArray* path, double* cost)
{
    *cost = 0.0;
    WorkspaceScope scope(workspace);
    workspace.Prepare(graph.NodeCount(), graph.LineSlotCount());
    LiteralSearch s{graph, a, b, PlainLabels{workspace.label.data()}, workspace.pred.data(),
                    workspace.lineFlag.data()};
    s.pred[a] = a;
    s.pred[b] = b;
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
        LiteralLabel(s, workspace, f);
        forward.push_back(f.t);

        const Choice r = LiteralBackwardStep(s, backward);
        if (!r.found)
            return FALSE;
        if (s.label[r.t] > 0.0 || r.t == a)
            return FinishBackward(s, BackwardJoinScan(s, backward, r), path, cost);
        LiteralLabel(s, workspace, r);
        backward.push_back(r.t);
    }
}

BOOL FindShortestPathFast(const RouteGraph& graph, RouteWorkspace& workspace, DWORD a, DWORD b, CDWordArray* path,
                          double* cost)
{
    *cost = 0.0;
    workspace.PrepareFast(graph.NodeCount());
    FastNode* nodes = workspace.fastNodes.data();
    FastSearch s{graph, a, b, PackedLabels{nodes}, workspace.pred.data(), nullptr};
    s.pred[a] = a;
    s.pred[b] = b;
    // Every node each search has labelled, in labelling order: its rank.
    std::vector<DWORD>& forward = workspace.forwardFrontier;
    std::vector<DWORD>& backward = workspace.backwardFrontier;
    forward.assign(1, a);
    backward.assign(1, b);
    FastHeap forwardHeap(workspace.forwardNodes, PackedSlots{nodes, 0});
    FastHeap backwardHeap(workspace.backwardNodes, PackedSlots{nodes, 1});
    FastCleanup cleanup(s, forwardHeap, backwardHeap, forward, backward);
    std::vector<FastOffer>& forwardLog = workspace.forwardOffers;
    std::vector<FastOffer>& backwardLog = workspace.backwardOffers;
    forwardLog.clear();
    backwardLog.clear();
    QueueForward(s, forwardHeap, forwardLog, a, 0);
    QueueBackward(s, backwardHeap, backwardLog, b, 0);
    DWORD position = 0;
    for (;;) {
        const Choice f = TakeBest(s, forwardHeap, 1.0, &position);
        if (!f.found)
            return FALSE;
        if (s.label[f.t] < 0.0 || f.t == b)
            return FinishForward(s, JoinOffers(s, forwardLog, forward, true, Completed(s, f, position)), path, cost);
        s.label[f.t] = f.value;
        s.pred[f.t] = f.u;
        forward.push_back(f.t);
        QueueForward(s, forwardHeap, forwardLog, f.t, static_cast<DWORD>(forward.size() - 1));

        const Choice r = TakeBest(s, backwardHeap, -1.0, &position);
        if (!r.found)
            return FALSE;
        if (s.label[r.t] > 0.0 || r.t == a)
            return FinishBackward(s, JoinOffers(s, backwardLog, backward, false, Completed(s, r, position)), path,
                                  cost);
        s.label[r.t] = r.value;
        s.pred[r.t] = r.u;
        backward.push_back(r.t);
        QueueBackward(s, backwardHeap, backwardLog, r.t, static_cast<DWORD>(backward.size() - 1));
    }
}

#include "routing/shortestpath.h"

#include "routing/RouteHeap.h"
#include "routing/RouteGraph.h"
#include "routing/RouteWorkspace.h"
#include "routing/predchain.h"

#include <cfloat>
#include <cmath>
#include <optional>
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

    // Side 0 is the forward search, side 1 the backward one: whether the
    // side has taken x (labelled it, or its own end).
    bool Taken(int side, DWORD x) const { return side == 0 ? label[x] > 0.0 || x == a : label[x] < 0.0 || x == b; }

    // Joining links of a side: not used, of the side's direction, into a
    // node the other side has taken.
    bool Joins(int side, const RouteLink& link) const
    {
        return !Used(link) && (link.bits & SideBit(side)) && Taken(1 - side, link.target);
    }
    double ForwardJoinValue(DWORD u, DWORD t, double cost) const { return std::fabs(label[t]) + label[u] + cost; }
    double BackwardJoinValue(DWORD u, DWORD t, double cost) const { return label[u] - label[t] - cost; }
    double JoinValue(int side, DWORD u, DWORD t, double cost) const
    {
        return side == 0 ? ForwardJoinValue(u, t, cost) : BackwardJoinValue(u, t, cost);
    }

    static constexpr WORD SideBit(int side) { return side == 0 ? DIR_FORWARD : DIR_BACKWARD; }
};

// What a side's values start from, and whether one is better than another:
// the forward search looks for the smallest, the backward one (its labels
// negated) for the largest.
constexpr double Worst(int side)
{
    return side == 0 ? DBL_MAX : -DBL_MAX;
}
constexpr bool Better(int side, double value, double than)
{
    return side == 0 ? value < than : value > than;
}

// The join scan of a side over its frontier list: the first strictly best
// joining link in frontier and link order. The link that triggered the join
// always qualifies; only a value that overflows to infinity leaves nothing
// better than the worst, and the trigger is taken then.
template <int side, class Labels>
Choice JoinScan(const Search<Labels>& s, const std::vector<DWORD>& frontier, const Choice& trigger)
{
    Choice best;
    double bestValue = Worst(side);
    for (DWORD u : frontier) {
        const RouteGraph::LinkSpan span = s.graph.Links(u);
        for (DWORD k = 0; k < span.count; ++k) {
            const RouteLink& link = span.links[k];
            if (!s.graph.Usable(link) || !s.Joins(side, link))
                continue;
            const double value = s.JoinValue(side, u, link.target, link.cost);
            if (Better(side, value, bestValue)) {
                bestValue = value;
                best = ChoiceOf(u, link, value);
            }
        }
    }
    if (!best.found) {
        best = trigger;
        best.value = s.JoinValue(side, trigger.u, trigger.t, trigger.cost);
    }
    return best;
}

// The path a ... first, second ... b where the two searches met, and its cost.
template <class Labels>
BOOL FinishJoin(const Search<Labels>& s, DWORD first, DWORD second, double joinCost, CDWordArray* path,
                double* cost)
{
    std::vector<DWORD> toStart, toEnd;
    const DWORD n = s.graph.NodeCount();
    if (!FollowChain(s.pred, 1, 0, first, s.a, n, toStart) || !FollowChain(s.pred, 1, 0, second, s.b, n, toEnd))
        return FALSE;
    AppendJoinedRoute(toStart, toEnd, path);
    *cost = joinCost;
    return TRUE;
}

// The path of a side's join: a ... u*, t* ... b of a forward join, a ... t*,
// u* ... b of a backward one, whose value is negated.
template <int side, class Labels>
BOOL FinishSide(const Search<Labels>& s, const Choice& join, CDWordArray* path, double* cost)
{
    if (side == 0)
        return FinishJoin(s, join.u, join.t, join.value, path, cost);
    return FinishJoin(s, join.t, join.u, std::fabs(join.value), path, cost);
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

// One step of a side over every link of every frontier node; exhausted
// nodes (all their lines used) leave the frontier.
template <int side>
Choice LiteralStep(LiteralSearch& s, std::vector<DWORD>& frontier)
{
    Choice chosen;
    double best = Worst(side);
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
            if (!s.Taken(side, t) && (link.bits & s.SideBit(side))) {
                const double value = side == 0 ? s.label[u] + link.cost : s.label[u] - link.cost;
                if (Better(side, value, best)) {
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

// A side's turn: it labels its next node (nullopt), or the search ends, with
// the join the step met or with FALSE when the side has nothing left.
template <int side>
std::optional<BOOL> LiteralTurn(LiteralSearch& s, RouteWorkspace& workspace, std::vector<DWORD>& frontier,
                                CDWordArray* path, double* cost)
{
    const Choice c = LiteralStep<side>(s, frontier);
    if (!c.found)
        return FALSE;
    if (s.Taken(1 - side, c.t))
        return FinishSide<side>(s, JoinScan<side>(s, frontier, c), path, cost);
    LiteralLabel(s, workspace, c);
    frontier.push_back(c.t);
    return std::nullopt;
}

// ---- the fast form ------------------------------------------------------------

using FastHeap = RouteHeap<PackedSlots>;

// The fast form keeps no used lines: with a != b and every line's links
// joining one pair of nodes, a line is used only by the extension that
// labels one of its ends, or by none, so a link whose target a search has
// not labelled never runs over a used line, in a step or in a join. For the
// same reason all candidates into one node stand or fall together, and the
// node heap keeps only the best of them.
//
// A join needs every joining link, though, not only the best one into each
// node, as its value adds the far label first. A joining link of the forward
// join runs from a node the forward search has taken (labelled, or a) into
// one the backward search has taken (or b); that target is a forward
// candidate, so it waits in the forward heap, or it is the target just
// taken from it. The join therefore looks at those targets alone and finds
// the links into each through its links back (every link has one, the graph
// being mirrored). Likewise for the backward join. A node a search has
// labelled keeps its rank in its heap place, which it no longer needs.
class FastSearch : public Search<PackedLabels> {
public:
    FastSearch(const RouteGraph& graph, RouteWorkspace& work, DWORD a, DWORD b)
        : Search<PackedLabels>{graph, a, b, PackedLabels{work.fastNodes.data()}, work.pred.data(), nullptr},
          m_nodes(work.fastNodes.data())
    {
    }

    DWORD Rank(int side, DWORD x) const { return m_nodes[x].slot[side]; }

    void Label(int side, DWORD t, double value, DWORD u, DWORD rank)
    {
        label[t] = value;
        pred[t] = u;
        m_nodes[t].slot[side] = rank;
    }

    // Offers node u's links as candidates of its side (u just labelled, with
    // this rank): links into nodes this side has not labelled (a link that
    // fails this test fails it for good).
    template <int side>
    void Queue(FastHeap& heap, DWORD u, DWORD rank) const
    {
        constexpr WORD bit = SideBit(side);
        const DWORD near = side == 0 ? a : b;
        const DWORD nodeCount = graph.NodeCount();
        const DWORD lineSlots = graph.LineSlotCount();
        const FastNode* nodes = label.nodes;
        const RouteGraph::LinkSpan span = graph.Links(u);
        const double base = nodes[u].label;
        for (DWORD k = 0; k < span.count; ++k) {
            const RouteLink& link = span.links[k];
            if (!RouteGraph::Usable(link, nodeCount, lineSlots) || !(link.bits & bit))
                continue;
            const DWORD t = link.target;
            const double far = nodes[t].label;
            if (t == near || (side == 0 ? far > 0.0 : far < 0.0))
                continue;
            const double value = side == 0 ? base + link.cost : base - link.cost;
            if (Better(side, value, Worst(side)))
                heap.Offer(side == 0 ? value : -value, u, rank, span.position + k, t);
        }
    }

    // The joining link of a side's join: the smallest value (forward) or
    // largest (backward), ties going to the smaller (rank, position) as in
    // the literal scan. Only a value that overflows to infinity leaves
    // nothing, and the trigger is taken then.
    Choice Join(int side, const FastHeap& heap, const Choice& trigger) const
    {
        JoinScan state{*this, side, Choice{}};
        state.Into(trigger.t);
        heap.ForEach([&](const RouteHeapEntry& e) {
            if (Taken(1 - side, e.target))
                state.Into(e.target);
        });
        Choice best = state.best;
        if (!best.found) {
            best = trigger;
            best.value = JoinValue(side, trigger.u, trigger.t, trigger.cost);
        }
        return best;
    }

private:
    struct JoinScan {
        const FastSearch& s;
        int side;
        Choice best;
        uint64_t bestOrder = 0;

        // Every link of this side into t: from each node taken by this side
        // that t links back to (each once).
        void Into(DWORD t)
        {
            const RouteGraph::LinkSpan back = s.graph.Links(t);
            for (DWORD k = 0; k < back.count; ++k) {
                const DWORD x = back.links[k].target;
                if (x != t && s.graph.Usable(back.links[k]) && s.Taken(side, x) && s.FirstLinkTo(back, k))
                    From(x, t);
            }
        }
        void From(DWORD x, DWORD t)
        {
            const WORD bit = s.SideBit(side);
            const RouteGraph::LinkSpan span = s.graph.Links(x);
            for (DWORD k = 0; k < span.count; ++k) {
                const RouteLink& link = span.links[k];
                if (link.target != t || !(link.bits & bit) || !s.graph.Usable(link))
                    continue;
                const double value = s.JoinValue(side, x, t, link.cost);
                const uint64_t order = (static_cast<uint64_t>(s.Rank(side, x)) << 32) | (span.position + k);
                if (best.found ? Better(side, value, best.value) || (value == best.value && order < bestOrder)
                               : Better(side, value, Worst(side))) {
                    best = ChoiceOf(x, link, value);
                    bestOrder = order;
                }
            }
        }
    };

    // TRUE when link k is the first usable link of the span to its target.
    bool FirstLinkTo(const RouteGraph::LinkSpan& span, DWORD k) const
    {
        for (DWORD j = 0; j < k; ++j)
            if (span.links[j].target == span.links[k].target && graph.Usable(span.links[j]))
                return false;
        return true;
    }

    FastNode* m_nodes;
};

// The candidate on top of a node heap, as a literal step would choose it.
// Its link is read only when a join needs its cost (Completed).
Choice TakeBest(FastHeap& heap, double sign, DWORD* position)
{
    if (heap.Empty())
        return Choice{};
    const RouteHeapEntry top = heap.Top();
    heap.Pop();
    *position = top.Position();
    return Choice{true, sign * top.Value(), top.owner, top.target, 0, 0.0};
}

Choice Completed(const FastSearch& s, Choice c, DWORD position)
{
    const RouteLink& link = s.graph.LinkAt(position);
    c.line = link.line;
    c.cost = link.cost;
    return c;
}

// A side's turn, as the literal form's: the candidate on top is labelled,
// or it ends the search in a join; the labelled list gives each node its
// rank.
template <int side>
std::optional<BOOL> FastTurn(FastSearch& s, FastHeap& heap, std::vector<DWORD>& labelled, CDWordArray* path,
                             double* cost)
{
    DWORD position = 0;
    const Choice c = TakeBest(heap, side == 0 ? 1.0 : -1.0, &position);
    if (!c.found)
        return FALSE;
    if (s.Taken(1 - side, c.t))
        return FinishSide<side>(s, s.Join(side, heap, Completed(s, c, position)), path, cost);
    const DWORD rank = static_cast<DWORD>(labelled.size());
    s.Label(side, c.t, c.value, c.u, rank);
    labelled.push_back(c.t);
    s.Queue<side>(heap, c.t, rank);
    return std::nullopt;
}

// Puts the fast form's node states back to zero when the search returns or
// throws: every node it offered a link into is labelled (in a frontier
// list) or still queued.
class FastCleanup {
public:
    FastCleanup(FastNode* nodes, FastHeap& forward, FastHeap& backward, std::vector<DWORD>& forwardNodes,
                std::vector<DWORD>& backwardNodes)
        : m_nodes(nodes), m_forward(forward), m_backward(backward), m_labelled{&forwardNodes, &backwardNodes}
    {
    }
    ~FastCleanup()
    {
        m_forward.Finish();
        m_backward.Finish();
        for (std::vector<DWORD>* list : m_labelled)
            for (DWORD node : *list)
                m_nodes[node] = FastNode{};
    }
    FastCleanup(const FastCleanup&) = delete;
    FastCleanup& operator=(const FastCleanup&) = delete;

private:
    FastNode* m_nodes;
    FastHeap& m_forward;
    FastHeap& m_backward;
    std::vector<DWORD>* m_labelled[2];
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
        if (std::optional<BOOL> done = LiteralTurn<0>(s, workspace, forward, path, cost))
            return *done;
        if (std::optional<BOOL> done = LiteralTurn<1>(s, workspace, backward, path, cost))
            return *done;
    }
}

BOOL FindShortestPathFast(const RouteGraph& graph, RouteWorkspace& workspace, DWORD a, DWORD b, CDWordArray* path,
                          double* cost)
{
    *cost = 0.0;
    workspace.PrepareFast(graph.NodeCount());
    FastNode* nodes = workspace.fastNodes.data();
    FastSearch s(graph, workspace, a, b);
    s.pred[a] = a;
    s.pred[b] = b;
    // Every node each search has labelled, in labelling order: its rank.
    std::vector<DWORD>& forward = workspace.forwardFrontier;
    std::vector<DWORD>& backward = workspace.backwardFrontier;
    forward.assign(1, a);
    backward.assign(1, b);
    FastHeap forwardHeap(workspace.forwardNodes, PackedSlots{nodes, 0});
    FastHeap backwardHeap(workspace.backwardNodes, PackedSlots{nodes, 1});
    FastCleanup cleanup(nodes, forwardHeap, backwardHeap, forward, backward);
    s.Queue<0>(forwardHeap, a, 0);
    s.Queue<1>(backwardHeap, b, 0);
    for (;;) {
        if (std::optional<BOOL> done = FastTurn<0>(s, forwardHeap, forward, path, cost))
            return *done;
        if (std::optional<BOOL> done = FastTurn<1>(s, backwardHeap, backward, path, cost))
            return *done;
    }
}

#include "routing/shortestpath.h"

#include "routing/RouteHeap.h"
#include "routing/RouteGraph.h"
#include "routing/RouteWorkspace.h"
#include "routing/predchain.h"

#include <bit>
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
template <int side>
struct PackedSlots {
    FastNode* nodes;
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
    // The node a side's search reached x from.
    DWORD Pred(int, DWORD x) const { return pred[x]; }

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
template <class S>
BOOL FinishJoin(const S& s, DWORD first, DWORD second, double joinCost, CDWordArray* path, double* cost)
{
    std::vector<DWORD> toStart, toEnd;
    const DWORD n = s.graph.NodeCount();
    if (!FollowChainOf([&](DWORD x) { return s.Pred(0, x); }, first, s.a, n, toStart)
        || !FollowChainOf([&](DWORD x) { return s.Pred(1, x); }, second, s.b, n, toEnd))
        return FALSE;
    AppendJoinedRoute(toStart, toEnd, path);
    *cost = joinCost;
    return TRUE;
}

// The path of a side's join: a ... u*, t* ... b of a forward join, a ... t*,
// u* ... b of a backward one, whose value is negated.
template <int side, class S>
BOOL FinishSide(const S& s, const Choice& join, CDWordArray* path, double* cost)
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

template <int side>
using FastHeap = RouteHeap<PackedSlots<side>, NodeHeapEntry>;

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
//
// A heap entry holds the candidate's value, the number of candidates its
// side met before it and its target; the node it came from and its link's
// position wait beside the nodes (FastSource), as each node has at most
// one entry a side.
class FastSearch : public Search<PackedLabels> {
public:
    FastSearch(const RouteGraph& graph, RouteWorkspace& work, DWORD a, DWORD b)
        : Search<PackedLabels>{graph, a, b, PackedLabels{work.fastNodes.data()}, nullptr, nullptr},
          m_nodes(work.fastNodes.data()), m_sources{work.fastSources[0].data(), work.fastSources[1].data()}
    {
    }

    const FastSource& Source(int side, DWORD t) const { return m_sources[side][t]; }
    // The source of the candidate that labelled x stays its predecessor.
    DWORD Pred(int side, DWORD x) const { return m_sources[side][x].owner; }

    DWORD Rank(int side, DWORD x) const { return m_nodes[x].slot[side]; }

    void Label(int side, DWORD t, double value, DWORD rank)
    {
        label[t] = value;
        m_nodes[t].slot[side] = rank;
    }

    // Offers the links u's side travels (RouteGraph::Travel) as candidates
    // of that side (u just labelled, with this rank): links into nodes this
    // side has not labelled (a link that fails this test fails it for good).
    template <int side>
    void Queue(FastHeap<side>& heap, DWORD u, DWORD rank)
    {
        const DWORD near = side == 0 ? a : b;
        const DWORD nodeCount = graph.NodeCount();
        const FastNode* nodes = label.nodes;
        FastSource* sources = m_sources[side];
        const TravelLinks::Span links = graph.Travel(side, u);
        const double base = nodes[u].label;
        DWORD met = m_met[side]; // in a register through the heap's writes
        for (const TravelLink* link = links.begin; link != links.end; ++link) {
            const DWORD t = link->target;
            if (t >= nodeCount)
                continue;
            const double far = nodes[t].label;
            if (t == near || (side == 0 ? far > 0.0 : far < 0.0))
                continue;
            const double value = side == 0 ? base + link->cost : base - link->cost;
            if (!Better(side, value, Worst(side)))
                continue;
            const NodeHeapEntry e{std::bit_cast<uint64_t>(side == 0 ? value : -value), met++, t};
            if (heap.Offer(e))
                sources[t] = FastSource{u, link->position};
        }
        m_met[side] = met;
    }

    // The joining link of a side's join: the smallest value (forward) or
    // largest (backward), ties going to the smaller (rank, position) as in
    // the literal scan. Only a value that overflows to infinity leaves
    // nothing, and the trigger is taken then.
    template <int side>
    Choice Join(const FastHeap<side>& heap, const Choice& trigger) const
    {
        JoinScan state{*this, side, Choice{}};
        state.Into(trigger.t);
        heap.ForEach([&](const NodeHeapEntry& e) {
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
    FastSource* m_sources[2];
    DWORD m_met[2] = {0, 0}; // candidates met by each side
};

// The candidate on top of a side's node heap, as a literal step would
// choose it. Its link is read only when a join needs its cost (Completed).
template <int side>
Choice TakeBest(const FastSearch& s, FastHeap<side>& heap, DWORD* position)
{
    if (heap.Empty())
        return Choice{};
    const NodeHeapEntry top = heap.Top();
    heap.Pop();
    const FastSource& source = s.Source(side, top.target);
    *position = source.position;
    return Choice{true, side == 0 ? top.Value() : -top.Value(), source.owner, top.target, 0, 0.0};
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
std::optional<BOOL> FastTurn(FastSearch& s, FastHeap<side>& heap, std::vector<DWORD>& labelled, CDWordArray* path,
                             double* cost)
{
    DWORD position = 0;
    const Choice c = TakeBest<side>(s, heap, &position);
    if (!c.found)
        return FALSE;
    if (s.Taken(1 - side, c.t))
        return FinishSide<side>(s, s.template Join<side>(heap, Completed(s, c, position)), path, cost);
    const DWORD rank = static_cast<DWORD>(labelled.size());
    s.Label(side, c.t, c.value, rank);
    labelled.push_back(c.t);
    s.Queue<side>(heap, c.t, rank);
    return std::nullopt;
}

// Puts the fast form's node states back to zero when the search returns or
// throws: every node it offered a link into is labelled (in a frontier
// list) or still queued.
class FastCleanup {
public:
    FastCleanup(FastNode* nodes, FastHeap<0>& forward, FastHeap<1>& backward, std::vector<DWORD>& forwardNodes,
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
    FastHeap<0>& m_forward;
    FastHeap<1>& m_backward;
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
    // Every node each search has labelled, in labelling order: its rank.
    std::vector<DWORD>& forward = workspace.forwardFrontier;
    std::vector<DWORD>& backward = workspace.backwardFrontier;
    forward.assign(1, a);
    backward.assign(1, b);
    FastHeap<0> forwardHeap(workspace.forwardNodes, PackedSlots<0>{nodes});
    FastHeap<1> backwardHeap(workspace.backwardNodes, PackedSlots<1>{nodes});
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

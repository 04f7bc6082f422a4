#include "routing/stoproutes.h"

#include "routing/RouteHeap.h"
#include "routing/RouteGraph.h"
#include "routing/RouteWorkspace.h"
#include "routing/predchain.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <deque>
#include <numeric>
#include <vector>

namespace {

// A link chosen by a step or a join: from u to t.
struct Choice {
    bool found = false;
    double value = 0.0;
    DWORD u = 0;
    DWORD t = 0;
    double cost = 0.0;
    DWORD position = 0; // of the link
};

enum class StepResult { Idle, Ran, Fail };

// The lock-step rounds, the steps and the resolution of stop pairs, the same
// for both forms. The form (Search, a class derived from this one) chooses
// each step's link, joins, labels, and reads routes back:
//   unsigned MeetsBackward(DWORD t) const  bit j set when t is stop j's node
//                                          or has a backward label of j below 0
//   unsigned MeetsForward(DWORD t) const   the same with forward labels above 0
//   Choice ChooseForward(int s), ChooseBackward(int s)
//   Choice JoinForward(int s, int j, const Choice& trigger), JoinBackward(...)
//   void LabelForward(int s, const Choice& c), LabelBackward(...)
//   bool ReadRoute(DWORD first, int firstStop, DWORD second, int secondStop, route)
//   void BeforeRound()                     called at the start of every round
template <class Search>
class StopRounds {
public:
    StopRounds(const std::vector<DWORD>& stops, StopRoutes* routes)
        : m_stops(stops), m_routes(*routes), m_n(static_cast<int>(stops.size()))
    {
        m_resolved.assign(static_cast<std::size_t>(m_n * m_n), 0);
        m_alive.assign(static_cast<std::size_t>(2 * m_n), 1);
        m_routes.stops = m_n;
        m_routes.distance.assign(static_cast<std::size_t>(m_n * m_n), 0.0);
        m_routes.path.assign(static_cast<std::size_t>(m_n * m_n), {});
    }

    // Counts the pairs of an open route that no order reads as resolved from
    // the start: into the start, out of the end, start to end. The searches
    // that serve only those never run.
    void LeaveOpen()
    {
        const int end = m_n - 1;
        for (int s = 0; s < m_n; ++s) {
            Resolve(s, 0);
            Resolve(end, s);
        }
        Resolve(0, end);
        for (int s = 0; s < m_n; ++s) {
            if (ResolvedFromAll(s))
                Stop(s, true);
            if (ResolvedToAll(s))
                Stop(s, false);
        }
    }

    BOOL Run()
    {
        for (;;) {
            Self().BeforeRound();
            bool ran = false;
            for (int s = 0; s < m_n; ++s) {
                const StepResult r = ForwardStep(s);
                if (r == StepResult::Fail)
                    return FALSE;
                ran = ran || r == StepResult::Ran;
            }
            for (int s = 0; s < m_n; ++s) {
                const StepResult r = BackwardStep(s);
                if (r == StepResult::Fail)
                    return FALSE;
                ran = ran || r == StepResult::Ran;
            }
            if (!ran)
                return TRUE;
        }
    }

protected:
    bool Resolved(int from, int to) const { return m_resolved[static_cast<std::size_t>(from * m_n + to)] != 0; }
    // Gives up the route from s to j unfound, as no result can use it.
    void Drop(int s, int j)
    {
        Resolve(s, j);
        if (ResolvedFromAll(s))
            Stop(s, true);
        if (ResolvedToAll(j))
            Stop(j, false);
    }
    bool Alive(int s, bool forward) const { return m_alive[static_cast<std::size_t>(2 * s + (forward ? 0 : 1))] != 0; }

    const std::vector<DWORD>& m_stops;
    StopRoutes& m_routes;
    const int m_n;

private:
    Search& Self() { return static_cast<Search&>(*this); }
    void Resolve(int from, int to) { m_resolved[static_cast<std::size_t>(from * m_n + to)] = 1; }
    void Stop(int s, bool forward) { m_alive[static_cast<std::size_t>(2 * s + (forward ? 0 : 1))] = 0; }
    // s to every other stop.
    bool ResolvedFromAll(int s) const
    {
        for (int j = 0; j < m_n; ++j)
            if (j != s && !Resolved(s, j))
                return false;
        return true;
    }
    // Every other stop to j.
    bool ResolvedToAll(int j) const
    {
        for (int s = 0; s < m_n; ++s)
            if (s != j && !Resolved(s, j))
                return false;
        return true;
    }

    StepResult ForwardStep(int s)
    {
        if (!Alive(s, true))
            return StepResult::Idle;
        const Choice c = Self().ChooseForward(s);
        if (!c.found) {
            Stop(s, true);
            if (!ResolvedFromAll(s))
                return StepResult::Fail;
            Stop(s, false);
            return StepResult::Ran;
        }
        std::vector<int> marked;
        const unsigned meets = Self().MeetsBackward(c.t);
        for (int j = 0; j < m_n; ++j)
            if (j != s && !Resolved(s, j) && ((meets >> j) & 1))
                marked.push_back(j);
        for (int j : marked) {
            const Choice join = Self().JoinForward(s, j, c);
            m_routes.Distance(s, j) = join.value;
            Resolve(s, j);
            if (ResolvedFromAll(s))
                Stop(s, true);
            if (ResolvedToAll(j))
                Stop(j, false);
            if (!Self().ReadRoute(join.u, s, join.t, j, m_routes.Path(s, j)))
                return StepResult::Fail;
        }
        if (Alive(s, true))
            Self().LabelForward(s, c);
        return StepResult::Ran;
    }

    StepResult BackwardStep(int s)
    {
        if (!Alive(s, false))
            return StepResult::Idle;
        const Choice c = Self().ChooseBackward(s);
        if (!c.found) {
            Stop(s, false);
            return ResolvedToAll(s) ? StepResult::Ran : StepResult::Fail;
        }
        std::vector<int> marked;
        const unsigned meets = Self().MeetsForward(c.t);
        for (int j = 0; j < m_n; ++j)
            if (j != s && !Resolved(j, s) && ((meets >> j) & 1))
                marked.push_back(j);
        for (int j : marked) {
            const Choice join = Self().JoinBackward(s, j, c);
            m_routes.Distance(j, s) = std::fabs(join.value);
            Resolve(j, s);
            if (ResolvedFromAll(j))
                Stop(j, true);
            if (ResolvedToAll(s))
                Stop(s, false);
            if (!Self().ReadRoute(join.t, j, join.u, s, m_routes.Path(j, s)))
                return StepResult::Fail;
        }
        if (Alive(s, false))
            Self().LabelBackward(s, c);
        return StepResult::Ran;
    }

    std::vector<char> m_resolved;
    std::vector<char> m_alive; // 2 per stop: forward, backward frontier holds nodes
};

// ---- the literal form ---------------------------------------------------------

class LiteralStops : public StopRounds<LiteralStops> {
public:
    LiteralStops(const RouteGraph& graph, RouteWorkspace& work, const std::vector<DWORD>& stops, StopRoutes* routes)
        : StopRounds(stops, routes), m_graph(graph), m_work(work)
    {
        work.PrepareStops(graph.NodeCount(), m_n);
        if (work.stopFrontiers.size() < static_cast<std::size_t>(2 * m_n))
            work.stopFrontiers.resize(static_cast<std::size_t>(2 * m_n));
        m_fwd = work.forwardLabels.data();
        m_bwd = work.backwardLabels.data();
        m_fpred = work.forwardPreds.data();
        m_bpred = work.backwardPreds.data();
        m_ftaken = work.forwardTaken.data();
        m_btaken = work.backwardTaken.data();
        for (int s = 0; s < m_n; ++s) {
            const DWORD node = m_stops[s];
            m_fpred[Cell(node, s)] = node;
            m_bpred[Cell(node, s)] = node;
            m_ftaken[Cell(node, s)] = 1;
            m_btaken[Cell(node, s)] = 1;
            Frontier(s, true).assign(1, node);
            Frontier(s, false).assign(1, node);
        }
    }
    ~LiteralStops()
    {
        // Every label a search set belongs to a node of its frontier list.
        for (int s = 0; s < m_n; ++s) {
            for (DWORD node : Frontier(s, true)) {
                m_fwd[Cell(node, s)] = 0.0;
                m_ftaken[Cell(node, s)] = 0;
            }
            for (DWORD node : Frontier(s, false)) {
                m_bwd[Cell(node, s)] = 0.0;
                m_btaken[Cell(node, s)] = 0;
            }
        }
    }
    LiteralStops(const LiteralStops&) = delete;
    LiteralStops& operator=(const LiteralStops&) = delete;

    double Forward(DWORD node, int s) const { return m_fwd[Cell(node, s)]; }
    double Backward(DWORD node, int s) const { return m_bwd[Cell(node, s)]; }
    unsigned MeetsBackward(DWORD t) const
    {
        unsigned meets = 0;
        for (int j = 0; j < m_n; ++j)
            if (t == m_stops[j] || Backward(t, j) < 0.0)
                meets |= 1u << j;
        return meets;
    }
    unsigned MeetsForward(DWORD t) const
    {
        unsigned meets = 0;
        for (int j = 0; j < m_n; ++j)
            if (t == m_stops[j] || Forward(t, j) > 0.0)
                meets |= 1u << j;
        return meets;
    }

    // Over every link of every frontier node into a node this search has
    // not taken into its frontier: a label of exactly 0.0 counts as none, but
    // a node reached at distance 0.0 is not taken again (a link of cost 0 out
    // of a stop would otherwise be chosen at every step).
    // Every pair is searched to its end.
    void BeforeRound() {}

    Choice ChooseForward(int s) const { return Choose(s, true); }
    Choice ChooseBackward(int s) const { return Choose(s, false); }

    // The cheapest link out of s's forward frontier into j's node or a node
    // that j's backward search has labelled: first strictly smallest in
    // frontier and link order. A value that overflows to infinity leaves
    // nothing below DBL_MAX; the trigger is taken then.
    Choice JoinForward(int s, int j, const Choice& trigger) const
    {
        const DWORD target = m_stops[j];
        Choice best;
        double bestValue = DBL_MAX;
        for (DWORD u : Frontier(s, true)) {
            const RouteGraph::LinkSpan span = m_graph.Links(u);
            for (DWORD k = 0; k < span.count; ++k) {
                const RouteLink& link = span.links[k];
                if (!m_graph.Usable(link) || !(link.bits & DIR_FORWARD)
                    || !(link.target == target || Backward(link.target, j) < 0.0))
                    continue;
                const double v = Forward(u, s) + link.cost + std::fabs(Backward(link.target, j));
                if (v < bestValue) {
                    bestValue = v;
                    best = Choice{true, v, u, link.target, link.cost, span.position + k};
                }
            }
        }
        if (!best.found) {
            best = trigger;
            best.value = Forward(trigger.u, s) + trigger.cost + std::fabs(Backward(trigger.t, j));
        }
        return best;
    }

    // The mirror image: into s's backward frontier from j's node or a node
    // that j's forward search has labelled, first strictly largest value.
    Choice JoinBackward(int s, int j, const Choice& trigger) const
    {
        const DWORD target = m_stops[j];
        Choice best;
        double bestValue = -DBL_MAX;
        for (DWORD u : Frontier(s, false)) {
            const RouteGraph::LinkSpan span = m_graph.Links(u);
            for (DWORD k = 0; k < span.count; ++k) {
                const RouteLink& link = span.links[k];
                if (!m_graph.Usable(link) || !(link.bits & DIR_BACKWARD)
                    || !(link.target == target || Forward(link.target, j) > 0.0))
                    continue;
                const double v = Backward(u, s) - link.cost - Forward(link.target, j);
                if (v > bestValue) {
                    bestValue = v;
                    best = Choice{true, v, u, link.target, link.cost, span.position + k};
                }
            }
        }
        if (!best.found) {
            best = trigger;
            best.value = Backward(trigger.u, s) - trigger.cost - Forward(trigger.t, j);
        }
        return best;
    }

    void LabelForward(int s, const Choice& c)
    {
        m_fwd[Cell(c.t, s)] = c.value;
        m_fpred[Cell(c.t, s)] = c.u;
        m_ftaken[Cell(c.t, s)] = 1;
        Frontier(s, true).push_back(c.t);
    }
    void LabelBackward(int s, const Choice& c)
    {
        m_bwd[Cell(c.t, s)] = c.value;
        m_bpred[Cell(c.t, s)] = c.u;
        m_btaken[Cell(c.t, s)] = 1;
        Frontier(s, false).push_back(c.t);
    }

    // The route firstStop's node ... first, second ... secondStop's node.
    bool ReadRoute(DWORD first, int firstStop, DWORD second, int secondStop, std::vector<DWORD>& route) const
    {
        std::vector<DWORD> toFirst, fromSecond;
        const DWORD n = m_graph.NodeCount();
        const std::size_t stride = static_cast<std::size_t>(m_n);
        if (!FollowChain(m_fpred, stride, static_cast<std::size_t>(firstStop), first, m_stops[firstStop], n, toFirst)
            || !FollowChain(m_bpred, stride, static_cast<std::size_t>(secondStop), second, m_stops[secondStop], n,
                            fromSecond))
            return false;
        route.assign(toFirst.rbegin(), toFirst.rend());
        route.insert(route.end(), fromSecond.begin(), fromSecond.end());
        return true;
    }

private:
    std::size_t Cell(DWORD node, int s) const { return static_cast<std::size_t>(node) * m_n + s; }
    std::vector<DWORD>& Frontier(int s, bool forward) const
    {
        return m_work.stopFrontiers[static_cast<std::size_t>(2 * s + (forward ? 0 : 1))];
    }

    Choice Choose(int s, bool forward) const
    {
        const DWORD own = m_stops[s];
        const double* label = forward ? m_fwd : m_bwd;
        const BYTE* taken = forward ? m_ftaken : m_btaken;
        const WORD bit = forward ? DIR_FORWARD : DIR_BACKWARD;
        Choice chosen;
        double best = forward ? DBL_MAX : -DBL_MAX;
        for (DWORD u : Frontier(s, forward)) {
            const RouteGraph::LinkSpan span = m_graph.Links(u);
            const double base = label[Cell(u, s)];
            for (DWORD k = 0; k < span.count; ++k) {
                const RouteLink& link = span.links[k];
                if (!m_graph.Usable(link))
                    continue;
                const DWORD t = link.target;
                if (label[Cell(t, s)] == 0.0 && !taken[Cell(t, s)] && t != own && (link.bits & bit)) {
                    const double value = forward ? base + link.cost : base - link.cost;
                    if (forward ? value < best : value > best) {
                        best = value;
                        chosen = Choice{true, value, u, t, link.cost, span.position + k};
                    }
                }
            }
        }
        return chosen;
    }

    const RouteGraph& m_graph;
    RouteWorkspace& m_work;
    double* m_fwd;
    double* m_bwd;
    DWORD* m_fpred;
    DWORD* m_bpred;
    BYTE* m_ftaken;
    BYTE* m_btaken;
};

// ---- the fast form ------------------------------------------------------------

// The place of a node in one search's node heap.
struct SearchSlots {
    DWORD* slots; // the search's own places
    DWORD& operator()(DWORD t) const { return slots[t]; }
};
using StopHeap = RouteHeap<SearchSlots>;

// Each search keeps its candidates in a node heap, one entry per target
// (costs are positive, so all candidates into a node stand or fall together
// with the node's label). Per node it has only its heap place, which turns
// into the node's rank once labelled; the label and the predecessor of a
// labelled node lie by rank beside it in its frontier list, so the per-node
// arrays of all searches stay small enough to share the cache.
//
// A join needs every joining link, though: its value adds the far label. A
// joining link of s's forward search runs from a node s has taken
// (labelled, or s's node) into one that qualifies for j; with distinct stops
// that target is a forward candidate of s, so it waits in the heap, or it is
// the target just taken. The join looks at those targets alone and finds the
// links into each through its links back (the graph being mirrored).
class FastStops : public StopRounds<FastStops> {
public:
    FastStops(const RouteGraph& graph, RouteWorkspace& work, const std::vector<DWORD>& stops, StopRoutes* routes)
        : StopRounds(stops, routes), m_graph(graph), m_work(work)
    {
        m_nodeCount = graph.NodeCount();
        const std::size_t searches = static_cast<std::size_t>(2 * m_n);
        work.PrepareSearchSlots(m_nodeCount, 2 * m_n);
        for (auto* lists : {&work.stopFrontiers, &work.stopPreds})
            if (lists->size() < searches)
                lists->resize(searches);
        if (work.stopLabels.size() < searches)
            work.stopLabels.resize(searches);
        if (work.stopNodeHeaps.size() < searches)
            work.stopNodeHeaps.resize(searches);
        m_slots = work.searchSlots.data();
        work.PrepareStopMasks(graph.NodeCount());
        m_masks[0] = work.stopMasks[0].data();
        m_masks[1] = work.stopMasks[1].data();
        m_stopBits = work.stopNodeBits.data();
        for (int s = 0; s < m_n; ++s)
            m_stopBits[m_stops[s]] |= static_cast<WORD>(1u << s);
        for (int s = 0; s < m_n; ++s)
            for (bool forward : {true, false})
                m_heaps.emplace_back(work.stopNodeHeaps[Index(s, forward)], SearchSlots{Slots(s, forward)});
        // A stop's own node has rank 0, label 0.0 and itself as predecessor;
        // it never enters its own search's heap, so its place stays 0.
        for (int s = 0; s < m_n; ++s) {
            const DWORD node = m_stops[s];
            for (bool forward : {true, false}) {
                Frontier(s, forward).assign(1, node);
                Labels(s, forward).assign(1, 0.0);
                Preds(s, forward).assign(1, node);
            }
            QueueSide<true>(s, node, 0, 0.0);
            QueueSide<false>(s, node, 0, 0.0);
        }
    }
    // Zeroes what the searches set: node by node where they labelled few,
    // else whole arrays, which is quicker than scattered writes.
    ~FastStops()
    {
        std::size_t labelled = 0;
        for (int s = 0; s < m_n; ++s)
            for (bool forward : {true, false}) {
                Heap(s, forward).Finish();
                const std::vector<DWORD>& frontier = Frontier(s, forward);
                labelled += frontier.size();
                DWORD* slots = Slots(s, forward);
                if (frontier.size() * 8 > m_nodeCount) {
                    std::fill(slots, slots + m_nodeCount, DWORD(0));
                } else {
                    for (DWORD node : frontier)
                        slots[node] = 0;
                }
            }
        for (WORD* masks : m_masks) {
            if (labelled * 4 > m_nodeCount) {
                std::fill(masks, masks + m_nodeCount, WORD(0));
            } else {
                for (int s = 0; s < m_n; ++s)
                    for (bool forward : {true, false})
                        for (DWORD node : Frontier(s, forward))
                            masks[node] = 0;
            }
        }
        for (int s = 0; s < m_n; ++s)
            m_stopBits[m_stops[s]] = 0;
    }
    FastStops(const FastStops&) = delete;
    FastStops& operator=(const FastStops&) = delete;

    // On a route from stop 0 through all others to the end stop (the last
    // one of an open route, LeaveOpen, or stop 0 again on a round trip) with
    // two middle stops or more: gives up, every few rounds, the routes that
    // no order of the middle stops can use any more. A route from s to j not yet found has a least cost from
    // what the two searches have reached (DropHopeless; less a margin for
    // the rounding of sums); an order whose legs, found or bounded so, add up to
    // more than the cost of an order whose legs are all found cannot be the
    // best, and a route that only such orders use need not be found. An
    // order whose legs are all found is never given up, so the best order
    // is found whole; its legs lead through every stop to the end, so with
    // the end reaching the start every stop reaches every other.
    void BoundOrders(int end)
    {
        m_end = end;
        m_middles = end == 0 ? m_n - 1 : m_n - 2;
        m_bounded = m_middles >= 2;
    }
    void BeforeRound()
    {
        if (m_bounded && ++m_rounds % BoundEvery() == 0)
            DropHopeless();
    }

    // Labels of nodes the search has taken (labelled, or its stop's node).
    double Forward(DWORD node, int s) const { return Labels(s, true)[Rank(node, s, true)]; }
    double Backward(DWORD node, int s) const { return Labels(s, false)[Rank(node, s, false)]; }
    // With positive costs a label is set exactly when the node is labelled,
    // so a bit per stop and node tells it, in arrays that stay in cache.
    unsigned MeetsBackward(DWORD t) const { return m_masks[1][t] | m_stopBits[t]; }
    unsigned MeetsForward(DWORD t) const { return m_masks[0][t] | m_stopBits[t]; }

    Choice ChooseForward(int s) { return Choose(s, true); }
    Choice ChooseBackward(int s) { return Choose(s, false); }

    Choice JoinForward(int s, int j, const Choice& trigger) const
    {
        JoinScan scan{*this, s, j, true, Choice{}, 0};
        scan.Target(trigger.t);
        Heap(s, true).ForEach([&](const RouteHeapEntry& e) { scan.Target(e.target); });
        Choice best = scan.best;
        if (!best.found) {
            best = trigger;
            best.cost = m_graph.LinkAt(trigger.position).cost;
            best.value = Forward(trigger.u, s) + best.cost + std::fabs(Backward(trigger.t, j));
        }
        return best;
    }
    Choice JoinBackward(int s, int j, const Choice& trigger) const
    {
        JoinScan scan{*this, s, j, false, Choice{}, 0};
        scan.Target(trigger.t);
        Heap(s, false).ForEach([&](const RouteHeapEntry& e) { scan.Target(e.target); });
        Choice best = scan.best;
        if (!best.found) {
            best = trigger;
            best.cost = m_graph.LinkAt(trigger.position).cost;
            best.value = Backward(trigger.u, s) - best.cost - Forward(trigger.t, j);
        }
        return best;
    }

    void LabelForward(int s, const Choice& c) { Label(s, true, c); }
    void LabelBackward(int s, const Choice& c) { Label(s, false, c); }

    bool ReadRoute(DWORD first, int firstStop, DWORD second, int secondStop, std::vector<DWORD>& route) const
    {
        std::vector<DWORD> toFirst, fromSecond;
        const DWORD n = m_graph.NodeCount();
        auto forwardPred = [&](DWORD x) { return Preds(firstStop, true)[Rank(x, firstStop, true)]; };
        auto backwardPred = [&](DWORD x) { return Preds(secondStop, false)[Rank(x, secondStop, false)]; };
        if (!FollowChainOf(forwardPred, first, m_stops[firstStop], n, toFirst)
            || !FollowChainOf(backwardPred, second, m_stops[secondStop], n, fromSecond))
            return false;
        route.assign(toFirst.rbegin(), toFirst.rend());
        route.insert(route.end(), fromSecond.begin(), fromSecond.end());
        return true;
    }

private:
    // The join over the targets of s's queued candidates that qualify for
    // j, each seen through its links back to the nodes s has taken.
    struct JoinScan {
        const FastStops& search;
        int s;
        int j;
        bool forward;
        Choice best;
        uint64_t bestOrder;

        void Target(DWORD t)
        {
            const FastStops& f = search;
            if (!(((forward ? f.MeetsBackward(t) : f.MeetsForward(t)) >> j) & 1))
                return;
            const RouteGraph::LinkSpan back = f.m_graph.Links(t);
            for (DWORD k = 0; k < back.count; ++k) {
                const RouteLink& link = back.links[k];
                if (link.target != t && f.m_graph.Usable(link) && f.Taken(link.target, s, forward)
                    && f.FirstLinkTo(back, k))
                    From(link.target, t);
            }
        }
        void From(DWORD x, DWORD t)
        {
            const FastStops& f = search;
            const WORD bit = forward ? DIR_FORWARD : DIR_BACKWARD;
            const RouteGraph::LinkSpan span = f.m_graph.Links(x);
            for (DWORD k = 0; k < span.count; ++k) {
                const RouteLink& link = span.links[k];
                if (link.target != t || !(link.bits & bit) || !f.m_graph.Usable(link))
                    continue;
                const double v = forward ? f.Forward(x, s) + link.cost + std::fabs(f.Backward(t, j))
                                         : f.Backward(x, s) - link.cost - f.Forward(t, j);
                const uint64_t order = (static_cast<uint64_t>(f.Rank(x, s, forward)) << 32) | (span.position + k);
                const bool better = forward ? v < best.value : v > best.value;
                if (best.found ? better || (v == best.value && order < bestOrder)
                               : (forward ? v < DBL_MAX : v > -DBL_MAX)) {
                    best = Choice{true, v, x, t, link.cost, span.position + k};
                    bestOrder = order;
                }
            }
        }
    };

    // Rounds between two bounds: a bound looks at every heap entry, so it
    // comes rarely on large graphs, at every round on small ones.
    int BoundEvery() const { return static_cast<int>(std::clamp<DWORD>(m_nodeCount / 400, 1, 256)); }

    // A leg's cost as far as known: found, a bound, or 0.0 for a route given
    // up or not searched (an order with such a leg is never taken).
    double Leg(int s, int j) const { return m_legs[static_cast<std::size_t>(s * m_n + j)]; }

    void DropHopeless()
    {
        const int m = m_middles;
        const int end = m_end;
        // Rounded sums over at most 2^32 links stray far less than this.
        constexpr double margin = 1.0 - 1e-5;
        m_legs.assign(static_cast<std::size_t>(m_n * m_n), 0.0);
        for (int s = 0; s < m_n; ++s)
            for (int j = 0; j < m_n; ++j) {
                if (j == s)
                    continue;
                double& leg = m_legs[static_cast<std::size_t>(s * m_n + j)];
                if (Resolved(s, j)) {
                    leg = m_routes.Distance(s, j);
                    continue;
                }
                // A search about to run dry ends the call soon anyway.
                if (!Alive(s, true) || !Alive(j, false) || Heap(s, true).Empty() || Heap(j, false).Empty())
                    return;
                leg = Heap(s, true).Top().Value() + Heap(j, false).Top().Value();
            }
        // A route still to be found either runs through a node neither
        // search has taken, costing at least both heap tops, or over a link
        // into a node j's search has taken that is a candidate of s's: the
        // candidate's value and j's label.
        for (int s = 0; s < m_n; ++s) {
            if (!Alive(s, true))
                continue;
            Heap(s, true).ForEach([&](const RouteHeapEntry& e) {
                const unsigned meets = MeetsBackward(e.target);
                if (meets == 0)
                    return;
                for (int j = 0; j < m_n; ++j)
                    if (((meets >> j) & 1) && j != s && !Resolved(s, j)) {
                        double& leg = m_legs[static_cast<std::size_t>(s * m_n + j)];
                        leg = std::min(leg, e.Value() + std::fabs(Backward(e.target, j)));
                    }
            });
        }
        for (int s = 0; s < m_n; ++s)
            for (int j = 0; j < m_n; ++j)
                if (j != s && !Resolved(s, j))
                    m_legs[static_cast<std::size_t>(s * m_n + j)] *= margin;
        // The sums run as the order search adds them, so a bound adds up to
        // no more than the found legs will.
        double best = DBL_MAX;
        m_useful.assign(static_cast<std::size_t>(m_n * m_n), DBL_MAX);
        std::vector<int> order(static_cast<std::size_t>(m));
        std::iota(order.begin(), order.end(), 1);
        do {
            double total = Leg(0, order[0]);
            bool found = total != 0.0 && Resolved(0, order[0]);
            bool usable = total != 0.0;
            for (int i = 0; usable && i + 1 < m; ++i) {
                const double leg = Leg(order[i], order[i + 1]);
                usable = leg != 0.0;
                found = found && Resolved(order[i], order[i + 1]);
                total += leg;
            }
            const double last = Leg(order[m - 1], end);
            if (!usable || last == 0.0)
                continue;
            const double cost = total + last;
            if (found && Resolved(order[m - 1], end))
                best = std::min(best, cost);
            auto use = [&](int from, int to) {
                double& useful = m_useful[static_cast<std::size_t>(from * m_n + to)];
                useful = std::min(useful, cost);
            };
            use(0, order[0]);
            for (int i = 0; i + 1 < m; ++i)
                use(order[i], order[i + 1]);
            use(order[m - 1], end);
        } while (std::next_permutation(order.begin(), order.end()));
        for (int s = 0; s < m_n; ++s)
            for (int j = 0; j < m_n; ++j)
                if (j != s && !Resolved(s, j) && m_useful[static_cast<std::size_t>(s * m_n + j)] > best)
                    Drop(s, j);
    }

    // Searches are numbered 2 per stop: forward, backward.
    static std::size_t Index(int s, bool forward) { return static_cast<std::size_t>(2 * s + (forward ? 0 : 1)); }
    DWORD* Slots(int s, bool forward) const { return m_slots + Index(s, forward) * m_nodeCount; }
    // The rank of a node the search has taken: its place, 0 for the stop's
    // own node.
    DWORD Rank(DWORD node, int s, bool forward) const { return Slots(s, forward)[node]; }
    StopHeap& Heap(int s, bool forward) { return m_heaps[Index(s, forward)]; }
    const StopHeap& Heap(int s, bool forward) const { return m_heaps[Index(s, forward)]; }
    std::vector<DWORD>& Frontier(int s, bool forward) const { return m_work.stopFrontiers[Index(s, forward)]; }
    std::vector<double>& Labels(int s, bool forward) const { return m_work.stopLabels[Index(s, forward)]; }
    std::vector<DWORD>& Preds(int s, bool forward) const { return m_work.stopPreds[Index(s, forward)]; }
    // Labelled by s's search of that direction, or s's own node.
    bool Taken(DWORD x, int s, bool forward) const { return x == m_stops[s] || Labelled(x, s, forward); }
    bool Labelled(DWORD x, int s, bool forward) const { return (m_masks[forward ? 0 : 1][x] >> s) & 1; }
    // TRUE when link k is the first usable link of the span to its target.
    bool FirstLinkTo(const RouteGraph::LinkSpan& span, DWORD k) const
    {
        for (DWORD i = 0; i < k; ++i)
            if (span.links[i].target == span.links[k].target && m_graph.Usable(span.links[i]))
                return false;
        return true;
    }

    // Offers the links of node u (just taken, with this rank and label) into
    // nodes this search has not labelled. The bounds and arrays are held in
    // locals: the heap writes memory in the loop, and they would be read
    // again at every link otherwise.
    template <bool forward>
    void QueueSide(int s, DWORD u, DWORD rank, double base)
    {
        const DWORD own = m_stops[s];
        constexpr WORD bit = forward ? DIR_FORWARD : DIR_BACKWARD;
        const WORD mask = static_cast<WORD>(1u << s);
        const WORD* labelled = m_masks[forward ? 0 : 1];
        const DWORD nodeCount = m_graph.NodeCount();
        const DWORD lineSlots = m_graph.LineSlotCount();
        StopHeap& heap = Heap(s, forward);
        const RouteGraph::LinkSpan span = m_graph.Links(u);
        for (DWORD k = 0; k < span.count; ++k) {
            const RouteLink& link = span.links[k];
            if (!RouteGraph::Usable(link, nodeCount, lineSlots) || !(link.bits & bit))
                continue;
            const DWORD t = link.target;
            if (t == own || (labelled[t] & mask))
                continue;
            const double value = forward ? base + link.cost : base - link.cost;
            if (forward ? value < DBL_MAX : value > -DBL_MAX)
                heap.Offer(forward ? value : -value, u, rank, span.position + k, t);
        }
    }

    Choice Choose(int s, bool forward)
    {
        StopHeap& heap = Heap(s, forward);
        if (heap.Empty())
            return Choice{};
        const RouteHeapEntry top = heap.Top();
        heap.Pop();
        // The link itself is read only if a join falls back on it.
        const double value = forward ? top.Value() : -top.Value();
        return Choice{true, value, top.owner, top.target, 0.0, top.Position()};
    }

    void Label(int s, bool forward, const Choice& c)
    {
        std::vector<DWORD>& frontier = Frontier(s, forward);
        const DWORD rank = static_cast<DWORD>(frontier.size());
        Slots(s, forward)[c.t] = rank;
        m_masks[forward ? 0 : 1][c.t] |= static_cast<WORD>(1u << s);
        frontier.push_back(c.t);
        Labels(s, forward).push_back(c.value);
        Preds(s, forward).push_back(c.u);
        if (forward)
            QueueSide<true>(s, c.t, rank, c.value);
        else
            QueueSide<false>(s, c.t, rank, c.value);
    }

    const RouteGraph& m_graph;
    RouteWorkspace& m_work;
    DWORD* m_slots = nullptr;
    DWORD m_nodeCount = 0;
    WORD* m_masks[2] = {nullptr, nullptr}; // per node: the stops whose forward / backward search labelled it
    WORD* m_stopBits = nullptr;            // per node: the stops on it
    std::deque<StopHeap> m_heaps;
    bool m_bounded = false;
    int m_end = 0;     // the stop a bounded route ends at
    int m_middles = 0; // and the number of stops it orders: 1, 2, ...
    int m_rounds = 0;
    std::vector<double> m_legs;   // stops x stops: DropHopeless's legs
    std::vector<double> m_useful; // stops x stops: the cheapest order bound using the leg
};

// TRUE when a route leads from a to b (a != b): a breadth-first search
// forward from a and one backward from b, a node at a time each, until they
// meet. The workspace's node flags hold 1 for reached from a, 2 for
// reaching b.
bool Reaches(const RouteGraph& graph, RouteWorkspace& work, DWORD a, DWORD b)
{
    work.Prepare(graph.NodeCount(), graph.LineSlotCount());
    WorkspaceScope scope(work);
    BYTE* flag = work.nodeFlag.data();
    std::vector<DWORD>& forward = work.forwardFrontier;
    std::vector<DWORD>& backward = work.backwardFrontier;
    forward.assign(1, a);
    backward.assign(1, b);
    work.TouchNode(a);
    work.TouchNode(b);
    flag[a] = 1;
    flag[b] = 2;
    // Takes the next node of one side; false once that side is used up.
    auto expand = [&](std::vector<DWORD>& queue, std::size_t& next, BYTE own, WORD bit, bool& met) {
        if (next == queue.size())
            return false;
        const RouteGraph::LinkSpan span = graph.Links(queue[next++]);
        for (DWORD k = 0; k < span.count && !met; ++k) {
            const RouteLink& link = span.links[k];
            if (!graph.Usable(link) || !(link.bits & bit))
                continue;
            const BYTE seen = flag[link.target];
            if (seen == own)
                continue;
            if (seen != 0) {
                met = true;
            } else {
                work.TouchNode(link.target);
                flag[link.target] = own;
                queue.push_back(link.target);
            }
        }
        return true;
    };
    std::size_t nextForward = 0, nextBackward = 0;
    bool met = false;
    while (!met) {
        if (!expand(forward, nextForward, 1, DIR_FORWARD, met) || met)
            break;
        if (!expand(backward, nextBackward, 2, DIR_BACKWARD, met))
            break;
    }
    return met;
}

} // namespace

BOOL FindStopRoutesLiteral(const RouteGraph& graph, RouteWorkspace& workspace, const std::vector<DWORD>& stops,
                           StopRoutes* routes)
{
    LiteralStops search(graph, workspace, stops, routes);
    return search.Run();
}

BOOL FindStopRoutesFast(const RouteGraph& graph, RouteWorkspace& workspace, const std::vector<DWORD>& stops,
                        StopRoutes* routes, StopPairs pairs)
{
    const bool bounded = pairs != StopPairs::All && stops.size() >= 3 && graph.ReachPlain();
    const bool open = bounded && pairs == StopPairs::Open;
    {
        FastStops search(graph, workspace, stops, routes);
        if (open)
            search.LeaveOpen();
        if (bounded)
            search.BoundOrders(open ? static_cast<int>(stops.size()) - 1 : 0);
        if (!search.Run())
            return FALSE;
    }
    // The legs of the best order lead from the start through every stop to
    // the end; a round trip ends at the start.
    return !open || Reaches(graph, workspace, stops.back(), stops.front());
}

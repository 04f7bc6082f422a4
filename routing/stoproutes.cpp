#include "routing/stoproutes.h"

#include "routing/RouteGraph.h"
#include "routing/RouteHeap.h"
#include "routing/RouteWorkspace.h"
#include "routing/predchain.h"

#include <cfloat>
#include <cmath>
#include <vector>

namespace {

// A link chosen by a step or a join: from u to t.
struct Choice {
    bool found = false;
    double value = 0.0;
    DWORD u = 0;
    DWORD t = 0;
    double cost = 0.0;
    uint64_t order = 0; // rank << 32 | link position (fast form)
};

enum class StepResult { Idle, Ran, Fail };

class StopSearch {
public:
    StopSearch(const RouteGraph& graph, RouteWorkspace& work, const std::vector<DWORD>& stops, StopRoutes* routes,
               bool fast);
    ~StopSearch();
    StopSearch(const StopSearch&) = delete;
    StopSearch& operator=(const StopSearch&) = delete;

    BOOL Run();

private:
    std::size_t Cell(DWORD node, int s) const { return static_cast<std::size_t>(node) * m_n + s; }
    double Forward(DWORD node, int s) const { return m_fwd[Cell(node, s)]; }
    double Backward(DWORD node, int s) const { return m_bwd[Cell(node, s)]; }
    std::vector<DWORD>& Frontier(int s, bool forward) { return m_work.stopFrontiers[2 * s + (forward ? 0 : 1)]; }
    RouteHeap& Heap(int s, bool forward) { return m_work.stopHeaps[2 * s + (forward ? 0 : 1)]; }
    bool Resolved(int from, int to) const { return m_resolved[static_cast<std::size_t>(from * m_n + to)] != 0; }
    bool ResolvedFromAll(int s) const; // s to every other stop
    bool ResolvedToAll(int j) const;   // every other stop to j

    StepResult ForwardStep(int s);
    StepResult BackwardStep(int s);
    Choice ChooseForward(int s);
    Choice ChooseBackward(int s);
    Choice JoinForward(int s, int j, const Choice& trigger);
    Choice JoinBackward(int s, int j, const Choice& trigger);
    void QueueForward(int s, DWORD u, DWORD rank);
    void QueueBackward(int s, DWORD u, DWORD rank);
    bool ReadRoute(DWORD first, int firstStop, DWORD second, int secondStop, std::vector<DWORD>& route);

    const RouteGraph& m_graph;
    RouteWorkspace& m_work;
    const std::vector<DWORD>& m_stops;
    StopRoutes& m_routes;
    const bool m_fast;
    const int m_n;
    double* m_fwd;
    double* m_bwd;
    DWORD* m_fpred;
    DWORD* m_bpred;
    std::vector<char> m_resolved;
    std::vector<char> m_alive; // 2 per stop: forward, backward frontier holds nodes
};

StopSearch::StopSearch(const RouteGraph& graph, RouteWorkspace& work, const std::vector<DWORD>& stops,
                       StopRoutes* routes, bool fast)
    : m_graph(graph), m_work(work), m_stops(stops), m_routes(*routes), m_fast(fast), m_n(static_cast<int>(stops.size()))
{
    work.PrepareStops(graph.NodeCount(), m_n);
    if (work.stopFrontiers.size() < static_cast<std::size_t>(2 * m_n))
        work.stopFrontiers.resize(static_cast<std::size_t>(2 * m_n));
    if (work.stopHeaps.size() < static_cast<std::size_t>(2 * m_n))
        work.stopHeaps.resize(static_cast<std::size_t>(2 * m_n));
    m_fwd = work.forwardLabels.data();
    m_bwd = work.backwardLabels.data();
    m_fpred = work.forwardPreds.data();
    m_bpred = work.backwardPreds.data();
    m_resolved.assign(static_cast<std::size_t>(m_n * m_n), 0);
    m_alive.assign(static_cast<std::size_t>(2 * m_n), 1);
    m_routes.stops = m_n;
    m_routes.distance.assign(static_cast<std::size_t>(m_n * m_n), 0.0);
    m_routes.path.assign(static_cast<std::size_t>(m_n * m_n), {});
    for (int s = 0; s < m_n; ++s) {
        const DWORD node = m_stops[s];
        m_fpred[Cell(node, s)] = node;
        m_bpred[Cell(node, s)] = node;
        for (bool forward : {true, false}) {
            Frontier(s, forward).assign(1, node);
            Heap(s, forward).Clear();
        }
        if (m_fast) {
            QueueForward(s, node, 0);
            QueueBackward(s, node, 0);
        }
    }
}

StopSearch::~StopSearch()
{
    // Every label a search set belongs to a node of its frontier list.
    for (int s = 0; s < m_n; ++s) {
        for (DWORD node : Frontier(s, true))
            m_fwd[Cell(node, s)] = 0.0;
        for (DWORD node : Frontier(s, false))
            m_bwd[Cell(node, s)] = 0.0;
    }
}

bool StopSearch::ResolvedFromAll(int s) const
{
    for (int j = 0; j < m_n; ++j)
        if (j != s && !Resolved(s, j))
            return false;
    return true;
}

bool StopSearch::ResolvedToAll(int j) const
{
    for (int s = 0; s < m_n; ++s)
        if (s != j && !Resolved(s, j))
            return false;
    return true;
}

BOOL StopSearch::Run()
{
    for (;;) {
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

// ---- choosing the next link ----------------------------------------------------

Choice StopSearch::ChooseForward(int s)
{
    const DWORD own = m_stops[s];
    if (m_fast) {
        RouteHeap& heap = Heap(s, true);
        const std::vector<DWORD>& ranked = Frontier(s, true);
        while (!heap.Empty()) {
            const RouteHeapEntry top = heap.Top();
            heap.Pop();
            const TOPO_LINK& link = m_graph.LinkAt(top.Position());
            if (Forward(link.dwTarget, s) != 0.0)
                continue;
            return Choice{true, top.value, ranked[top.Rank()], link.dwTarget, link.dCost, top.order};
        }
        return Choice{};
    }
    Choice chosen;
    double best = DBL_MAX;
    for (DWORD u : Frontier(s, true)) {
        const RouteGraph::LinkSpan span = m_graph.Links(u);
        const double base = Forward(u, s);
        for (DWORD k = 0; k < span.count; ++k) {
            const TOPO_LINK& link = span.links[k];
            if (!m_graph.Usable(link))
                continue;
            const DWORD t = link.dwTarget;
            if (Forward(t, s) == 0.0 && t != own && (link.wDirection & DIR_FORWARD)) {
                const double value = base + link.dCost;
                if (value < best) {
                    best = value;
                    chosen = Choice{true, value, u, t, link.dCost, 0};
                }
            }
        }
    }
    return chosen;
}

Choice StopSearch::ChooseBackward(int s)
{
    const DWORD own = m_stops[s];
    if (m_fast) {
        RouteHeap& heap = Heap(s, false);
        const std::vector<DWORD>& ranked = Frontier(s, false);
        while (!heap.Empty()) {
            const RouteHeapEntry top = heap.Top();
            heap.Pop();
            const TOPO_LINK& link = m_graph.LinkAt(top.Position());
            if (Backward(link.dwTarget, s) != 0.0)
                continue;
            return Choice{true, -top.value, ranked[top.Rank()], link.dwTarget, link.dCost, top.order};
        }
        return Choice{};
    }
    Choice chosen;
    double best = -DBL_MAX;
    for (DWORD u : Frontier(s, false)) {
        const RouteGraph::LinkSpan span = m_graph.Links(u);
        const double base = Backward(u, s);
        for (DWORD k = 0; k < span.count; ++k) {
            const TOPO_LINK& link = span.links[k];
            if (!m_graph.Usable(link))
                continue;
            const DWORD t = link.dwTarget;
            if (Backward(t, s) == 0.0 && t != own && (link.wDirection & DIR_BACKWARD)) {
                const double value = base - link.dCost;
                if (value > best) {
                    best = value;
                    chosen = Choice{true, value, u, t, link.dCost, 0};
                }
            }
        }
    }
    return chosen;
}

void StopSearch::QueueForward(int s, DWORD u, DWORD rank)
{
    const DWORD own = m_stops[s];
    const RouteGraph::LinkSpan span = m_graph.Links(u);
    const double base = Forward(u, s);
    RouteHeap& heap = Heap(s, true);
    for (DWORD k = 0; k < span.count; ++k) {
        const TOPO_LINK& link = span.links[k];
        if (!m_graph.Usable(link) || !(link.wDirection & DIR_FORWARD))
            continue;
        const DWORD t = link.dwTarget;
        if (t == own || Forward(t, s) != 0.0)
            continue;
        const double value = base + link.dCost;
        if (value < DBL_MAX)
            heap.Push(value, rank, span.position + k);
    }
}

void StopSearch::QueueBackward(int s, DWORD u, DWORD rank)
{
    const DWORD own = m_stops[s];
    const RouteGraph::LinkSpan span = m_graph.Links(u);
    const double base = Backward(u, s);
    RouteHeap& heap = Heap(s, false);
    for (DWORD k = 0; k < span.count; ++k) {
        const TOPO_LINK& link = span.links[k];
        if (!m_graph.Usable(link) || !(link.wDirection & DIR_BACKWARD))
            continue;
        const DWORD t = link.dwTarget;
        if (t == own || Backward(t, s) != 0.0)
            continue;
        const double value = base - link.dCost;
        if (value > -DBL_MAX)
            heap.Push(-value, rank, span.position + k);
    }
}

// ---- joins -----------------------------------------------------------------------

// The cheapest link out of s's forward frontier into j's node or a node that
// j's backward search has labelled: first strictly smallest in frontier and
// link order. The fast form finds it among the queued candidates and the
// trigger: with distinct stops and positive costs, every such link leads to a
// node that s has not labelled yet (s and j would be resolved otherwise).
// A value that overflows to infinity leaves nothing below DBL_MAX; the
// trigger is taken then.
Choice StopSearch::JoinForward(int s, int j, const Choice& trigger)
{
    const DWORD target = m_stops[j];
    auto joins = [&](const TOPO_LINK& link) {
        return (link.wDirection & DIR_FORWARD) && (link.dwTarget == target || Backward(link.dwTarget, j) < 0.0);
    };
    auto value = [&](DWORD u, const TOPO_LINK& link) {
        return Forward(u, s) + link.dCost + std::fabs(Backward(link.dwTarget, j));
    };
    Choice best;
    if (m_fast) {
        auto consider = [&](DWORD u, const TOPO_LINK& link, uint64_t order) {
            if (Forward(link.dwTarget, s) != 0.0 || !joins(link))
                return;
            const double v = value(u, link);
            if (best.found ? (v < best.value || (v == best.value && order < best.order)) : v < DBL_MAX)
                best = Choice{true, v, u, link.dwTarget, link.dCost, order};
        };
        const std::vector<DWORD>& ranked = Frontier(s, true);
        consider(trigger.u, m_graph.LinkAt(static_cast<DWORD>(trigger.order)), trigger.order);
        for (const RouteHeapEntry& e : Heap(s, true).Entries())
            consider(ranked[e.Rank()], m_graph.LinkAt(e.Position()), e.order);
    } else {
        double bestValue = DBL_MAX;
        for (DWORD u : Frontier(s, true)) {
            const RouteGraph::LinkSpan span = m_graph.Links(u);
            for (DWORD k = 0; k < span.count; ++k) {
                const TOPO_LINK& link = span.links[k];
                if (!m_graph.Usable(link) || !joins(link))
                    continue;
                const double v = value(u, link);
                if (v < bestValue) {
                    bestValue = v;
                    best = Choice{true, v, u, link.dwTarget, link.dCost, 0};
                }
            }
        }
    }
    if (!best.found) {
        best = trigger;
        best.value = Forward(trigger.u, s) + trigger.cost + std::fabs(Backward(trigger.t, j));
    }
    return best;
}

// The mirror image: the link into s's backward frontier from j's node or a
// node that j's forward search has labelled, first strictly largest value.
Choice StopSearch::JoinBackward(int s, int j, const Choice& trigger)
{
    const DWORD target = m_stops[j];
    auto joins = [&](const TOPO_LINK& link) {
        return (link.wDirection & DIR_BACKWARD) && (link.dwTarget == target || Forward(link.dwTarget, j) > 0.0);
    };
    auto value = [&](DWORD u, const TOPO_LINK& link) {
        return Backward(u, s) - link.dCost - Forward(link.dwTarget, j);
    };
    Choice best;
    if (m_fast) {
        auto consider = [&](DWORD u, const TOPO_LINK& link, uint64_t order) {
            if (Backward(link.dwTarget, s) != 0.0 || !joins(link))
                return;
            const double v = value(u, link);
            if (best.found ? (v > best.value || (v == best.value && order < best.order)) : v > -DBL_MAX)
                best = Choice{true, v, u, link.dwTarget, link.dCost, order};
        };
        const std::vector<DWORD>& ranked = Frontier(s, false);
        consider(trigger.u, m_graph.LinkAt(static_cast<DWORD>(trigger.order)), trigger.order);
        for (const RouteHeapEntry& e : Heap(s, false).Entries())
            consider(ranked[e.Rank()], m_graph.LinkAt(e.Position()), e.order);
    } else {
        double bestValue = -DBL_MAX;
        for (DWORD u : Frontier(s, false)) {
            const RouteGraph::LinkSpan span = m_graph.Links(u);
            for (DWORD k = 0; k < span.count; ++k) {
                const TOPO_LINK& link = span.links[k];
                if (!m_graph.Usable(link) || !joins(link))
                    continue;
                const double v = value(u, link);
                if (v > bestValue) {
                    bestValue = v;
                    best = Choice{true, v, u, link.dwTarget, link.dCost, 0};
                }
            }
        }
    }
    if (!best.found) {
        best = trigger;
        best.value = Backward(trigger.u, s) - trigger.cost - Forward(trigger.t, j);
    }
    return best;
}

// The route firstStop's node ... first, second ... secondStop's node, read off
// firstStop's forward and secondStop's backward predecessors.
bool StopSearch::ReadRoute(DWORD first, int firstStop, DWORD second, int secondStop, std::vector<DWORD>& route)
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

// ---- steps -------------------------------------------------------------------------

StepResult StopSearch::ForwardStep(int s)
{
    if (!m_alive[2 * s])
        return StepResult::Idle;
    const Choice c = ChooseForward(s);
    if (!c.found) {
        m_alive[2 * s] = 0;
        if (!ResolvedFromAll(s))
            return StepResult::Fail;
        m_alive[2 * s + 1] = 0;
        return StepResult::Ran;
    }
    std::vector<int> marked;
    for (int j = 0; j < m_n; ++j)
        if (j != s && !Resolved(s, j) && (c.t == m_stops[j] || Backward(c.t, j) < 0.0))
            marked.push_back(j);
    for (int j : marked) {
        const Choice join = JoinForward(s, j, c);
        m_routes.Distance(s, j) = join.value;
        m_resolved[static_cast<std::size_t>(s * m_n + j)] = 1;
        if (ResolvedFromAll(s))
            m_alive[2 * s] = 0;
        if (ResolvedToAll(j))
            m_alive[2 * j + 1] = 0;
        if (!ReadRoute(join.u, s, join.t, j, m_routes.Path(s, j)))
            return StepResult::Fail;
    }
    if (m_alive[2 * s]) {
        std::vector<DWORD>& frontier = Frontier(s, true);
        m_fwd[Cell(c.t, s)] = c.value;
        m_fpred[Cell(c.t, s)] = c.u;
        frontier.push_back(c.t);
        if (m_fast)
            QueueForward(s, c.t, static_cast<DWORD>(frontier.size() - 1));
    }
    return StepResult::Ran;
}

StepResult StopSearch::BackwardStep(int s)
{
    if (!m_alive[2 * s + 1])
        return StepResult::Idle;
    const Choice c = ChooseBackward(s);
    if (!c.found) {
        m_alive[2 * s + 1] = 0;
        return ResolvedToAll(s) ? StepResult::Ran : StepResult::Fail;
    }
    std::vector<int> marked;
    for (int j = 0; j < m_n; ++j)
        if (j != s && !Resolved(j, s) && (c.t == m_stops[j] || Forward(c.t, j) > 0.0))
            marked.push_back(j);
    for (int j : marked) {
        const Choice join = JoinBackward(s, j, c);
        m_routes.Distance(j, s) = std::fabs(join.value);
        m_resolved[static_cast<std::size_t>(j * m_n + s)] = 1;
        if (ResolvedFromAll(j))
            m_alive[2 * j] = 0;
        if (ResolvedToAll(s))
            m_alive[2 * s + 1] = 0;
        if (!ReadRoute(join.t, j, join.u, s, m_routes.Path(j, s)))
            return StepResult::Fail;
    }
    if (m_alive[2 * s + 1]) {
        std::vector<DWORD>& frontier = Frontier(s, false);
        m_bwd[Cell(c.t, s)] = c.value;
        m_bpred[Cell(c.t, s)] = c.u;
        frontier.push_back(c.t);
        if (m_fast)
            QueueBackward(s, c.t, static_cast<DWORD>(frontier.size() - 1));
    }
    return StepResult::Ran;
}

} // namespace

BOOL FindStopRoutesLiteral(const RouteGraph& graph, RouteWorkspace& workspace, const std::vector<DWORD>& stops,
                           StopRoutes* routes)
{
    StopSearch search(graph, workspace, stops, routes, false);
    return search.Run();
}

BOOL FindStopRoutesFast(const RouteGraph& graph, RouteWorkspace& workspace, const std::vector<DWORD>& stops,
                        StopRoutes* routes)
{
    StopSearch search(graph, workspace, stops, routes, true);
    return search.Run();
}
